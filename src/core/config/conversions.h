#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/ui.h"

namespace karvelon {

// Small conversions the section codecs share.

// The value of one hexadecimal digit (either case), -1 for any other character.
int hexDigit(char c);

// Every byte as two upper-case hexadecimal digits, no separators: "\x01\xAB" gives "01AB".
std::string BytesToHex(BytesView bytes);

// Every two characters read as one hexadecimal byte; an odd last character is read alone
// ("ABC" gives 0xAB 0x0C). Either case is accepted. nullopt when a character is not a
// hexadecimal digit: a code typed or loaded with a stray letter must not turn into a
// different code.
std::optional<Bytes> HexToBytes(std::string_view hex);

// The number in base 2, most significant digit first, at least 8 digits: 5 gives "00000101".
std::string ByteToBits(std::uint32_t number);

// A text of "0" and "1" read in base 2, the first character most significant (only the
// low 32 bits are kept). Any other character tells the user
// "Ошибка преобразования 2-го числа в 10-ю форму", waiting, and gives 0.
std::uint32_t BitsToNumber(std::string_view bits, Ui& ui);

// A phone number as it goes into its 16-byte field. Works on Windows-1251 bytes, not on
// the editor's UTF-8 text: the field's limits count device characters, and in the code
// page one character is one byte (convert with toCp1251 first). Blanks and control bytes
// are trimmed at both ends; nothing, "+" and any two characters ("+7" among them) mean
// "not set" and give the empty text, so an emptied field stays unwritten like one left at
// "+7"; a shorter number gets its 0x00 terminator, a number of 16 or more characters is
// returned as it stands (the encoder cuts it to the field).
Bytes NormalisePhone(BytesView cp1251);

// The device clock command's argument from the editor's date ("dd.mm.yyyy", edit_date)
// and time ("hh:mm:ss", Edit_time): "\"yy/mm/dd,hh:mm:ss+00\"". A "_" left by the edit
// mask reads as "0"; a part that is missing or short is padded with "0" on the left; only
// the last two digits of the year are kept. A date of "00/00/00" (nothing typed) gives the
// empty text.
std::string MakeClockText(std::string_view date, std::string_view time);

}  // namespace karvelon
