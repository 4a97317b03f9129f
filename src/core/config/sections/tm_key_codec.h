#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"

namespace karvelon {

// The fifteen TM keys: codes at 0x1450 (8 bytes each), names at 0x14C8 (10 bytes each), the
// night-mode zone bytes at 0x155E, 0x1560, 0x1561 and the night-key bytes at 0x1562, 0x1563.
void defineTmKeySlots(ParameterTable& table);

// The whole page; false when a key is refused (the write or save must not go on).
bool INIT_key_TM(EncodeContext& ctx, EditorModel& m);

// Key k's typed code as its code bytes (the write's and the save's direction); nothing when
// the code is refused, the person told why.
std::optional<Bytes> CONVERT_CODE_TM(EncodeContext& ctx, int k, std::string_view digits);
// A delivered code as the editor's digits (the read's and the load's direction).
std::string CONVERT_CODE_TM(BytesView codeBytes);

// A code the capture exchange brought for key k.
void DECODE_KEY_TM(EditorModel& m, int k, std::string_view text);

void registerTmKeyDecoders(FieldDecoder& decoder, EditorModel& m);

}  // namespace karvelon
