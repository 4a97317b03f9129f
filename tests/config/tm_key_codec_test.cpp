/*
 * Tests the TM key section codec through a SectionHarness with a single encoder. The section
 * covers fifteen keys, each with a name and a code, plus night-mode key bits and wired and
 * wireless zone bits. Tests set keys in the model, run Writing, FileEncoding or Reading passes,
 * and check image bytes, emitted lines by id, or refusal messages. A fresh harness reads the image
 * back, and file text is saved and reloaded to show it comes back unchanged. The fixture applies
 * TmKeyRules defaults before each test.
 */
#include "config/sections/tm_key_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "config/cp1251.h"
#include "config/section_file.h"
#include "config/section_harness.h"
#include "editor/tm_key_rules.h"

namespace karvelon {
namespace {

using test::imageBytes;
using test::SectionHarness;
using test::settingValues;

// Codes take 8 bytes each starting at 0x1450, so key 3's code starts at 0x1460.
constexpr std::uint16_t codeOf(int k) { return static_cast<std::uint16_t>(0x1450 + 8 * (k - 1)); }
// Names take 10 bytes each starting at 0x14C8 and keep no byte in reserve for a terminator. Key
// 3's name starts at 0x14DC.
constexpr std::uint16_t nameOf(int k) { return static_cast<std::uint16_t>(0x14C8 + 10 * (k - 1)); }

SectionHarness keyHarness() { return SectionHarness({INIT_key_TM}, defineTmKeySlots, registerTmKeyDecoders); }

class TmKeyCodec : public ::testing::Test {
protected:
    TmKeyCodec() : h(keyHarness()) { TmKeyRules().reset(h.model); }

    TmKeySettings& key(int k) { return h.model.tmKeys.key(k); }

    // Every key named and coded, night keys and zones set.
    void useAllKeys() {
        for (int k = 1; k <= 15; ++k) {
            // Key 15's name has 9 characters, so it still ends with a terminator.
            key(k).name.set(k == 15 ? "Девять зн" : "Ключ " + std::to_string(k));
            char code[17];
            // Builds 16 hex digits from k and 0xF0+k so every key's code differs; for example, key
            // 1 gets 010100A1B2C3D4F1. The 17-char buffer leaves room for snprintf's terminator.
            std::snprintf(code, sizeof code, "01%02X00A1B2C3D4%02X", k, 0xF0 + k);
            key(k).code.set(code);
            // Night mode goes to keys 1, 5, 9 and 13.
            key(k).night.set(k % 4 == 1);
        }
        // Keys 7 and 8 get codes made mostly of 0x00 and 0xFF bytes, to show these are stored as
        // ordinary data.
        key(7).code.set("0100000000000000");
        key(8).code.set("01FFFFFFFFFFFF00");
        for (int z : {1, 4, 8}) h.model.tmKeys.wiredZone(z).set(true);
        for (int z : {2, 9, 16}) h.model.tmKeys.wirelessZone(z).set(true);
    }

    SectionHarness h;
};

// Holds the night keys and zones to set and the six bytes expected from 0x155E.
struct BitsCase {
    const char* name;
    std::vector<int> nightKeys, wiredZones, wirelessZones;
    Bytes expected;  // 0x155E..0x1563
    friend void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.name; }
};

class NightMode : public TmKeyCodec, public ::testing::WithParamInterface<BitsCase> {};

// All bits are active-low. Wired zone z sits at bit z-1 of 0x155E, wireless zones 1-16 fill
// 0x1560-0x1561, and night keys 1-15 fill 0x1562-0x1563. For example, wired zones 2 and 8 clear
// bits 1 and 7, giving 0x7D.
TEST_P(NightMode, boxesAreActiveLowBitsAndReadBack) {
    const BitsCase& c = GetParam();
    for (int k : c.nightKeys) key(k).night.set(true);
    for (int z : c.wiredZones) h.model.tmKeys.wiredZone(z).set(true);
    for (int z : c.wirelessZones) h.model.tmKeys.wirelessZone(z).set(true);
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    EXPECT_EQ(imageBytes(h.image(), 0x155E, 6), c.expected);

    SectionHarness read = keyHarness();
    h.readBack(h.image(), read.model);
    // Every setting, not just the bits, must survive the readback.
    EXPECT_EQ(settingValues(read.model), settingValues(h.model));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NightMode,
    ::testing::Values(BitsCase{"keys1And9", {1, 9}, {}, {}, "\xFF\xFF\xFF\xFF\xFE\xFE"},
                      BitsCase{"noNightKeys", {}, {}, {}, "\xFF\xFF\xFF\xFF\xFF\xFF"},
                      // Bit 7 of the second key byte has no key behind it.
                      BitsCase{"keys8And15", {8, 15}, {}, {}, "\xFF\xFF\xFF\xFF\x7F\xBF"},
                      BitsCase{"wiredZones2And8", {}, {2, 8}, {}, "\x7D\xFF\xFF\xFF\xFF\xFF"},
                      // 0x155F lies between the two zone bytes and is never written.
                      BitsCase{"wirelessZones1And16", {}, {}, {1, 16}, "\xFF\xFF\xFE\x7F\xFF\xFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TmKeyCodec, key3DverWithItsCode) {
    key(3).name.set("Dver");
    key(3).code.set("01A2B3C4D5E6F708");
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, 0x14DC, 6), Bytes("Dver\0\xFF", 6));
    EXPECT_EQ(imageBytes(img, 0x1460, 8), "\x01\xA2\xB3\xC4\xD5\xE6\xF7\x08");
    // Key 3's name id is 987 and its code id is 968; each first line reads from the field's start
    // address.
    EXPECT_EQ(h.linesOf(987).front()->readLine, "@RDBF 0X14DC");
    EXPECT_EQ(h.linesOf(968).front()->readLine, "@RDBF 0X1460");

    SectionHarness read = keyHarness();
    h.readBack(img, read.model);
    EXPECT_EQ(read.model.tmKeys.key(3).name.value(), "Dver");
    EXPECT_EQ(read.model.tmKeys.key(3).code.value(), "01A2B3C4D5E6F708");
}

TEST_F(TmKeyCodec, nameFillsItsTenBytesWithoutTerminatorAndNoMore) {
    key(1).name.set("Девять зн");  // 9 characters: room for the 0x00
    key(2).name.set("Десять зна");
    key(3).name.set("Одиннадцать");  // from a file: cut at the field's end
    ASSERT_TRUE(h.pass(mode::Writing));
    const ConfigurationImage img = h.image();
    // A 9-character name gets 0x00. A 10-character name fills the field with no terminator. An
    // 11-character name is cut to 10, and the next byte, key 4's first name byte, stays 0xFF.
    EXPECT_EQ(imageBytes(img, nameOf(1), 10), toCp1251("Девять зн") + '\0');
    EXPECT_EQ(imageBytes(img, nameOf(2), 10), toCp1251("Десять зна"));
    EXPECT_EQ(imageBytes(img, nameOf(3), 11), toCp1251("Одиннадцат") + '\xFF');

    SectionHarness read = keyHarness();
    h.readBack(img, read.model);
    EXPECT_EQ(read.model.tmKeys.key(2).name.value(), "Десять зна");
    EXPECT_EQ(read.model.tmKeys.key(3).name.value(), "Одиннадцат");
}

TEST_F(TmKeyCodec, keyWithANameAndNoCode) {
    key(4).name.set("Гость");
    ASSERT_TRUE(h.pass(mode::Writing));
    EXPECT_EQ(imageBytes(h.image(), codeOf(4), 8), Bytes(8, '\xFF')) << "the code stays erased";
    EXPECT_EQ(imageBytes(h.image(), nameOf(4), 6), toCp1251("Гость") + '\0');
    // Key 4's code id is 969 and key 5's name id is 989; a write emits neither.
    EXPECT_TRUE(h.linesOf(969).empty());
    EXPECT_TRUE(h.linesOf(989).empty()) << "key 5 is unused: nothing written";

    // A file keeps both empty fields as their terminators, so a load empties them.
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    ASSERT_EQ(h.linesOf(969).size(), 1u);
    // In a file, key 4's empty code becomes a lone 0x00 at 0x1468, its codeOf(4) address.
    EXPECT_EQ(h.linesOf(969)[0]->writeLine, "@WRBF 0X1468 0X00");
    EXPECT_EQ(h.linesOf(989).size(), 1u);
}

// Holds the pass mode, the key to break, its name and code, and the exact message expected.
struct RefusalCase {
    const char* name;
    ExchangeMode pass;
    int key;
    std::string keyName;
    std::string code;
    const char* message;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedKey : public TmKeyCodec, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedKey, stopsThePassWithAMessageNamingTheKeyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    // Key 1 is valid, which shows that one refused key stops the whole pass.
    key(1).name.set("Первый");
    key(1).code.set("0102030405060708");
    key(c.key).name.set(c.keyName);
    key(c.key).code.set(c.code);
    EXPECT_FALSE(h.pass(c.pass));
    EXPECT_TRUE(h.ui.saw(c.message)) << h.ui.transcript();
    EXPECT_EQ(h.session, mode::Idle);
    // Not even key 1's valid fields produce a line.
    EXPECT_EQ(h.lines.size(), 0u);
}

// A code without a name is refused in both modes. A short code is refused only in a write. A
// non-hex character is refused in both.
INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedKey,
    ::testing::Values(
        RefusalCase{"key15CodeWithoutNameInAWrite", mode::Writing, 15, "", "01A2B3C4D5E6F708",
                    "Не задано имя ключа № 15"},
        RefusalCase{"key15CodeWithoutNameInAFile", mode::FileEncoding, 15, "", "01A2B3C4D5E6F708",
                    "Не задано имя ключа № 15"},
        RefusalCase{"twelveDigitsInAWrite", mode::Writing, 6, "Шесть", "01A2B3C4D5E6",
                    "Длина кода ключа ТМ №6менее 8 символов(в 16-м коде)"},
        RefusalCase{"letterInAWrite", mode::Writing, 9, "Девять", "01A2B3C4D5E6F7X8",
                    "Код ключа ТМ №9 содержит символы, отличные от 16-х цифр (0-9, A-F)"},
        RefusalCase{"letterInAFile", mode::FileEncoding, 2, "Два", "O1",
                    "Код ключа ТМ №2 содержит символы, отличные от 16-х цифр (0-9, A-F)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TmKeyCodec, listingNamesEveryFieldAndChangesNothing) {
    useAllKeys();
    const auto before = settingValues(h.model);
    ASSERT_TRUE(h.pass(mode::Reading));
    EXPECT_EQ(settingValues(h.model), before);
    // Fifteen names and fifteen codes give 30 lines, plus five single-byte lines.
    EXPECT_EQ(h.lines.size(), 30u + 5);
    for (int id : {966, 980, 985, 999, 982, 983, 984, 1011, 1012}) {
        const auto lines = h.linesOf(id);
        ASSERT_EQ(lines.size(), 1u) << id;
        EXPECT_TRUE(lines[0]->writeLine.empty());
        // Spot checks cover the first and last code (966, 980), the first and last name (985,
        // 999), and the five single-byte ids 982-984, 1011 and 1012.
        EXPECT_EQ(lines[0]->multiByte, id < 1000 && id != 982 && id != 983 && id != 984) << id;
    }
    // Id 985 is key 1's name, so listing starts with a name rather than a code.
    EXPECT_EQ(h.idsInOrder().front(), 985) << "each key's name before its code";
}

TEST_F(TmKeyCodec, erasedImageReadsAsUnusedKeys) {
    useAllKeys();
    // An erased image empties every name and code and clears night mode and the wireless zones.
    h.readBack(blankImage(), h.model);
    for (const TmKeySettings& k : h.model.tmKeys.keys) {
        EXPECT_EQ(k.code.value(), "") << k.number;
        EXPECT_EQ(k.name.value(), "") << k.number;
        EXPECT_FALSE(k.night.value());
    }
    for (const CheckSetting& z : h.model.tmKeys.wirelessZones) EXPECT_FALSE(z.value());
}

TEST_F(TmKeyCodec, writeReadWriteOfAllFifteenKeysIsByteIdentical) {
    useAllKeys();
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage first = h.image();

    SectionHarness read = keyHarness();
    h.readBack(first, read.model);
    // Decoding must give back every setting that was written.
    EXPECT_EQ(settingValues(read.model), settingValues(h.model));
    ASSERT_TRUE(read.pass(mode::Writing)) << read.ui.transcript();
    EXPECT_EQ(read.image(), first);

    ASSERT_TRUE(read.pass(mode::FileEncoding));
    const Bytes saved = test::sectionFileText(read);
    SectionHarness loaded = keyHarness();
    test::loadSectionFile(saved, loaded);
    EXPECT_EQ(settingValues(loaded.model), settingValues(h.model));
    ASSERT_TRUE(loaded.pass(mode::FileEncoding));
    EXPECT_EQ(test::sectionFileText(loaded), saved);
}

TEST_F(TmKeyCodec, fileSaveAndLoadKeepEmptyAndShortFields) {
    key(2).name.set("Без кода");
    key(5).name.set("Короткий");
    // The 4-digit code is accepted in a file even though a write would refuse it.
    key(5).code.set("ABCD");  // a file takes what a write would refuse
    ASSERT_TRUE(h.pass(mode::FileEncoding)) << h.ui.transcript();
    const Bytes saved = test::sectionFileText(h);

    SectionHarness loaded = keyHarness();
    // This stale code proves the load overwrites it with the saved terminator rather than skipping
    // the empty field.
    loaded.model.tmKeys.key(2).code.set("FFFFFFFFFFFFFFFF");  // what the editor held before
    test::loadSectionFile(saved, loaded);
    EXPECT_EQ(loaded.model.tmKeys.key(2).code.value(), "");
    EXPECT_EQ(loaded.model.tmKeys.key(5).code.value(), "ABCD");
    ASSERT_TRUE(loaded.pass(mode::FileEncoding));
    EXPECT_EQ(test::sectionFileText(loaded), saved);
}

// Holds the reported text and the code expected for key 7 afterwards.
struct CaptureCase {
    const char* name;
    std::string text;
    std::string code;
    friend void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }
};

class CapturedKey : public TmKeyCodec, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CapturedKey, replacesTheKeysCode) {
    key(7).code.set("1111111111111111");
    // Blanks between pairs are dropped, and a 12-digit report empties the code. Key 6 stays
    // untouched.
    DECODE_KEY_TM(h.model, 7, GetParam().text);
    EXPECT_EQ(key(7).code.value(), GetParam().code);
    EXPECT_EQ(key(6).code.value(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Reports, CapturedKey,
    ::testing::Values(CaptureCase{"pairsWithBlanks", "01 A2 B3 C4 D5 E6 F7 08", "01A2B3C4D5E6F708"},
                      CaptureCase{"twelveDigitsEmptyTheCode", "01A2B3C4D5E6", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvelon
