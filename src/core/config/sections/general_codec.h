#pragma once
#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"

namespace karvelon {

// Phones, passwords, reports and the other general parameters.
void defineGeneralSlots(ParameterTable& table);
bool INIT_PARAM(EncodeContext& ctx, EditorModel& m);
void registerGeneralDecoders(FieldDecoder& decoder, EditorModel& m);

}  // namespace karvelon
