#pragma once
#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"

namespace karvelon {

// Service information (data connection, balance control) and the radio remotes' output
// control.
void defineServiceSlots(ParameterTable& table);
bool INIT_SYS_INFO(EncodeContext& ctx, EditorModel& m);
bool INIT_CONTROL_OUTPUT(EncodeContext& ctx, EditorModel& m);
void registerServiceDecoders(FieldDecoder& decoder, EditorModel& m);

}  // namespace karvelon
