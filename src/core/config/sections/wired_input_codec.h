#pragma once
#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"

namespace karvelon {

// The eight 48-byte wired input records at 0x1200 + 48*(n-1), and the 24-hour control byte
// at 0x1080 that holds one bit per input.
void defineWiredInputSlots(ParameterTable& table);
// Encodes input n (1..8); false when the input's page refuses (the write must not go on).
bool INIT_Port(EncodeContext& ctx, EditorModel& m, int n);
bool INIT_Control_and_AutoStart_all_input(EncodeContext& ctx, EditorModel& m);
void registerWiredInputDecoders(FieldDecoder& decoder, EditorModel& m);

}  // namespace karvelon
