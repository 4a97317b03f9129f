/*
 * Checks the text conversions in config/conversions against fixed inputs: bytes to hex and back,
 * bits as text, phone normalisation and the clock text. HexToBytes reports bad input as an empty
 * optional. BitsToNumber instead returns 0 and shows a message through the ScriptedUi, whose shown
 * list the tests inspect.
 */
#include <gtest/gtest.h>

#include "config/conversions.h"
#include "support/scripted_ui.h"

using namespace karvelon;
using karvelon::test::ScriptedUi;

TEST(Conversions, BytesToHexAndBack) {
    struct Case { Bytes bytes; std::string hex; };
    // Each case is checked in both directions, so the hex must be uppercase; the zero byte needs
    // an explicit length or the literal would end at it.
    const Case cases[] = {
        {"", ""},
        {Bytes("\x00", 1), "00"},
        {"\x01\xAB\xFF", "01ABFF"},
        {"\x0A\x0D", "0A0D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesToHex(c.bytes), c.hex);
        EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex;
    }
}

TEST(Conversions, HexToBytesReadsAnOddLastCharacterAloneAndRefusesNonHex) {
    // An odd last digit becomes a byte of its own: "ABC" gives 0xAB then 0x0C. Lowercase digits
    // are accepted, a space is not.
    EXPECT_EQ(HexToBytes("ABC"), Bytes("\xAB\x0C"));
    EXPECT_EQ(HexToBytes("f"), Bytes("\x0F"));
    EXPECT_EQ(HexToBytes("abcd"), Bytes("\xAB\xCD"));
    EXPECT_EQ(HexToBytes("0G"), std::nullopt);
    EXPECT_EQ(HexToBytes("12 4"), std::nullopt);
    EXPECT_EQ(HexToBytes("12Z"), std::nullopt);
}

TEST(Conversions, ByteToBitsPadsToEightDigits) {
    EXPECT_EQ(ByteToBits(5), "00000101");
    EXPECT_EQ(ByteToBits(0), "00000000");
    EXPECT_EQ(ByteToBits(0xFF), "11111111");
    // Eight digits is a minimum, not a cut: 0x1FF keeps all nine.
    EXPECT_EQ(ByteToBits(0x1FF), "111111111");
}

TEST(Conversions, BitsToNumberReadsBaseTwo) {
    ScriptedUi ui;
    EXPECT_EQ(BitsToNumber("00000101", ui), 5u);
    EXPECT_EQ(BitsToNumber("11111110", ui), 0xFEu);
    EXPECT_EQ(BitsToNumber("1", ui), 1u);
    // An empty string reads as 0 and is not an error, so nothing is shown.
    EXPECT_EQ(BitsToNumber("", ui), 0u);
    EXPECT_TRUE(ui.shown.empty());
}

TEST(Conversions, BitsToNumberRefusesOtherCharactersWithAWaitingMessage) {
    ScriptedUi ui;
    EXPECT_EQ(BitsToNumber("0102", ui), 0u);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Ошибка преобразования 2-го числа в 10-ю форму");
    EXPECT_EQ(ui.shown[0].wait, 1);
}

TEST(Conversions, NormalisePhone) {
    struct Case { Bytes in; Bytes out; };
    // Blank input, the bare "+7" and short inputs such as "89" give nothing, and leading and
    // trailing blanks are dropped. A result of up to 15 characters gains a 0x00 terminator; one of
    // 16 or more comes back unchanged.
    const Case cases[] = {
        {"+7", ""},
        {"+7             ", ""},
        {"+", ""},
        {"89", ""},
        {"  ", ""},
        {"", ""},
        {"+79161234567   ", Bytes("+79161234567\0", 13)},      // twelve characters and the terminator
        {"  112", Bytes("112\0", 4)},
        {"123456789012345", Bytes("123456789012345\0", 16)},    // 15: still fits its terminator
        {"1234567890123456", "1234567890123456"},               // 16: as it stands
        {"12345678901234567", "12345678901234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalisePhone(c.in), c.out) << "'" << c.in << "'";
}

TEST(Conversions, MakeClockText) {
    struct Case { const char* date; const char* time; const char* text; };
    // The result is the quoted "YY/MM/DD,HH:MM:SS+00". A mask blank "_" counts as 0 in its place
    // ("9_" becomes 90), short parts are zero padded, and a blank or zero day and month gives an
    // empty text.
    const Case cases[] = {
        {"07.03.2024", "09:05:01", "\"24/03/07,09:05:01+00\""},
        {"31.12.1999", "23:59:59", "\"99/12/31,23:59:59+00\""},
        {"_7.03.2024", "9_:__:01", "\"24/03/07,90:00:01+00\""},
        {"__.__.____", "12:00:00", ""},
        {"00.00.2000", "12:00:00", ""},
        {"", "", ""},
        {"1.2.24", "1:2:3", "\"24/02/01,01:02:03+00\""},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeClockText(c.date, c.time), c.text) << c.date << " " << c.time;
}
