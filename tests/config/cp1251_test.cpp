/*
 * Checks toCp1251 and fromCp1251 as a round trip on Russian and plain text and on every single
 * byte. It also checks that characters the code page lacks, and broken UTF-8, become "?".
 */
#include <gtest/gtest.h>

#include "config/cp1251.h"

using namespace karvelon;

TEST(Cp1251, RussianTextCrossesBothWays) {
    struct Case { const char* utf8; const char* cp1251; };
    const Case cases[] = {
        {"Котел", "\xCA\xEE\xF2\xE5\xEB"},
        {"йуй#", "\xE9\xF3\xE9\x23"},
        {"Ёё№", "\xA8\xB8\xB9"},
        {"ABC 123", "ABC 123"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toCp1251(c.utf8), c.cp1251) << c.utf8;
        EXPECT_EQ(fromCp1251(c.cp1251), c.utf8) << c.utf8;
    }
}

TEST(Cp1251, EveryByteDecodesAndAssignedOnesComeBack) {
    // Every byte must decode, and re-encoding must give the same byte back; 0x98 alone comes back
    // as "?".
    for (int b = 0; b < 256; ++b) {
        const Bytes one(1, static_cast<char>(b));
        const std::string utf8 = fromCp1251(one);
        if (b == 0x98) {
            EXPECT_EQ(toCp1251(utf8), "?");
        } else {
            EXPECT_EQ(toCp1251(utf8), one) << b;
        }
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(toCp1251("日"), "?");
    // A lone lead byte 0xD0 and a stray 0xFF are each replaced by one "?", and the ASCII around
    // them is kept.
    EXPECT_EQ(toCp1251("a\xD0"), "a?");
    EXPECT_EQ(toCp1251("\xFF" "b"), "?b");
}
