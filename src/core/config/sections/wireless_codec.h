#pragma once
#include <string>

#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"
#include "runtime/ui.h"

namespace karvelon {

// The sixteen wireless inputs: input z (1..16) keeps its settings in 33 bytes at
// 0x1570 + 33*(z-1) and its ten sensor codes in 60 bytes at 0x1780 + 60*(z-1), under the ids
// (10 + z)*100 + 1 .. + 24; the inputs in use are flagged in 0x1086 (inputs 1..8, id 901) and
// 0x1087 (9..16, id 91). The zone ids of page 3 (902 + 4k .. 905 + 4k) have no address: only a
// configuration file carries them.
void defineWirelessSlots(ParameterTable& table);

// The parameter id of field `field` (1..24) of wireless input z.
int wirelessFieldId(int z, int field);

// Encodes the sixteen inputs from their records, after storing the input on screen. A write
// refuses an input in use without an SMS text; a write and a file save refuse a sensor code
// holding a character that is not a hexadecimal digit. A refusal shows its message first.
bool INIT_BESPROVODKA_new(EncodeContext& ctx, EditorModel& m);
// The two bytes that say which inputs are in use (ids 901, 91). Never refuses.
bool INIT_BESPROVODKA(EncodeContext& ctx, EditorModel& m);
void registerWirelessDecoders(FieldDecoder& decoder, EditorModel& m);

// A sensor code between its two forms. direction 1: twelve hexadecimal digits to the code's
// six bytes (a shorter text tells the user "Длина кода БПД №<row>менее 12 символов(в 10-м
// коде)" and gives nothing, and so does a text that is not hexadecimal); direction 2: bytes to
// upper-case digits. An empty text, or the lone 0x00 a file keeps for one, gives nothing.
std::string CONVERT_CODE_BPD(int direction, int row, const std::string& text, Ui& ui);

// Puts a code into a sensor code slot: the text as given, and its bytes when it converts;
// otherwise the slot's bytes are those of an empty slot, so no half code is ever written.
void setSensorCode(SensorCodeSlot& slot, Ui& ui, int row, const std::string& code);

// A sensor registered on `input` (1..16) goes into the input's first free slot among 1..5
// and, when the input is on screen, into that row of the sensor table. A code beginning with
// "1B" ends in "3939" instead of its last four digits. With all five slots taken: "Нет
// свободного места. Зарегистрировано 5 датчиков" and false. Without an input (0, none on
// screen) nothing happens and false is returned.
bool DECODE_BPD(EditorModel& m, Ui& ui, int input, std::string code);

}  // namespace karvelon
