#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"

namespace karvelon {

// The six temperature sensors: their codes at 0x1380 (8 bytes each), the three flag bytes
// at 0x13B0 and the 25-byte settings of sensor k at 0x13B3 + 25*(k-1).
void defineThermoSlots(ParameterTable& table);

// The sensor-on, temperature-control and auto-regulation bytes; never refuses.
bool INIT_TERMO_0(EncodeContext& ctx, EditorModel& m);
// Sensor k (1..6); false when its page refuses (the write or save must not go on).
bool INIT_TERMO(EncodeContext& ctx, EditorModel& m, int k);

// Sensor k's typed code as its code bytes (the write's and the save's direction); nothing
// when the code is refused, the person told why.
std::optional<Bytes> CONVERT_CODE_TERMO(EncodeContext& ctx, int k, std::string_view digits);
// A delivered code as the editor's digits (the read's and the load's direction).
std::string CONVERT_CODE_TERMO(BytesView codeBytes);

// What the capture exchange brings: kind 1 a code for sensor k, kind 2 a measured
// temperature for sensor k.
inline constexpr int kCapturedThermoCode = 1;
inline constexpr int kMeasuredTemperature = 2;
void DECODE_TERMODATCHIK(EditorModel& m, int kind, int k, std::string_view text);

void registerThermoDecoders(FieldDecoder& decoder, EditorModel& m);

}  // namespace karvelon
