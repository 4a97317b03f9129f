/*
 * Exercises the service and output-control section codecs through a SectionHarness. A write pass
 * turns the editor's settings into byte lines, and the lines are assembled into an image. A read
 * back lists the fields, cuts them from the image and feeds them to the registered decoders. The
 * fixture fills every field the write check inspects, so each test changes only what it is about.
 * Parameterised suites cover minimal-balance bytes, the check before a write, and output-control
 * bytes.
 */
#include "config/sections/service_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/cp1251.h"
#include "config/section_harness.h"

namespace karvelon {
namespace {

using test::imageBytes;
using test::SectionHarness;
using test::settingValues;

constexpr int kOther = 4;  // "Другой"

class ServiceCodec : public ::testing::Test {
protected:
    // The encoders run in this order on every pass, so a refusal from the service check keeps the
    // output-control lines from being produced.
    ServiceCodec() : h({INIT_SYS_INFO, INIT_CONTROL_OUTPUT}, defineServiceSlots, registerServiceDecoders) {
        fill(h.model.service);
    }

    // Every field the write check looks at, filled in.
    static void fill(ServiceSettings& s) {
        s.operatorPreset.set(kOther);
        s.apn.set("internet.example");
        s.mmsc.set("http://mmsc.example");
        s.proxy.set("10.0.0.1:8080");
        s.ussd.set("*100#");
        s.keyWord.set("Баланс");
        s.autoBalance.set(true);
        s.minimalBalance.set("50");
    }

    ServiceSettings& s() { return h.model.service; }
    OutputControlSettings& out() { return h.model.outputControl; }

    SectionHarness h;
};

// The balance is two bytes, low byte first. 300 is 0x012C and is stored as 0x2C 0x01, 1000 is
// 0x03E8 and is stored as 0xE8 0x03, and 256 is stored as 0x00 0x01.
struct BalanceCase {
    const char* name;
    std::string field;
    Bytes image;  // 0x11B1..0x11B2 after a write
    std::string readBack;
};

class MinimalBalance : public ServiceCodec, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(MinimalBalance, isTwoBytesLowFirstAndReadsBackWhole) {
    const BalanceCase& c = GetParam();
    s().autoBalance.set(false);  // an empty balance is then no gap for the write check
    s().minimalBalance.set(c.field);
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, 0x11B1, 2), c.image);

    // A fresh model shows that the value comes from the image, not from the writer's settings.
    EditorModel read;
    h.readBack(img, read);
    EXPECT_EQ(read.service.minimalBalance.value(), c.readBack);
}

// An empty or non-numeric balance writes nothing, so both bytes stay erased and read back as an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Values, MinimalBalance,
    ::testing::Values(BalanceCase{"threeHundred", "300", "\x2C\x01", "300"},
                      BalanceCase{"zero", "0", Bytes(2, '\0'), "0"},
                      BalanceCase{"twoHundredFiftySix", "256", Bytes("\0\x01", 2), "256"},
                      BalanceCase{"thousand", "1000", "\xE8\x03", "1000"},
                      BalanceCase{"emptyIsNotWritten", "", "\xFF\xFF", ""},
                      BalanceCase{"notANumberIsNotWritten", "12a", "\xFF\xFF", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each balance byte gets its own write line. Only the first line carries the read line, and both
// are multi-byte so a read delivers the two bytes together.
TEST_F(ServiceCodec, minimalBalanceLinesAreFlaggedMultiByte) {
    s().minimalBalance.set("300");
    ASSERT_TRUE(h.pass(mode::Writing));
    const auto lines = h.linesOf(99);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->writeLine, "@WRBF 0X11B1 0X2C");
    EXPECT_EQ(lines[0]->readLine, "@RDBF 0X11B1");
    EXPECT_EQ(lines[1]->writeLine, "@WRBF 0X11B2 0X01");
    EXPECT_TRUE(lines[1]->readLine.empty());
    EXPECT_TRUE(lines[0]->multiByte && lines[1]->multiByte);
}

// Texts are stored in Windows-1251 and end with a 0x00. Seven Cyrillic letters take seven bytes
// plus the terminator, leaving the ninth byte erased. The 19-character MMSC plus its terminator
// fills 20 bytes. The empty USSD request leaves all 16 of its bytes erased and adds no id 96.
TEST_F(ServiceCodec, textsLieInTheirFieldsInWindows1251) {
    s().keyWord.set("ОСТАТОК");
    s().apn.set(std::string(30, 'a'));
    s().ussd.set("");
    s().autoBalance.set(false);
    h.ui.defaultAnswer = Answer::Yes;  // the empty USSD request is asked about
    ASSERT_TRUE(h.pass(mode::Writing));
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, 0x11A0, 9), toCp1251("ОСТАТОК") + '\0' + '\xFF');
    EXPECT_EQ(imageBytes(img, 0x1190, 16), Bytes(16, '\xFF')) << "an empty text is not written";
    EXPECT_EQ(imageBytes(img, 0x1130, 32), std::string(30, 'a') + '\0' + '\xFF');
    EXPECT_EQ(imageBytes(img, 0x1150, 20), "http://mmsc.example" + Bytes(1, '\0'));
    EXPECT_EQ(imageBytes(img, 0x1170, 14), "10.0.0.1:8080" + Bytes(1, '\0'));
    EXPECT_EQ(img[0x11B0 - kImageBase], 0x00) << "automatic balance off";
    EXPECT_EQ(h.idsInOrder(), (std::vector<int>{97, 93, 94, 95, 99, 98, 1013, 1014}));
}

// The operator preset is not stored in the image, so both models set it to 0 first. After that,
// every setting read back must match, and a second write must rebuild the image byte for byte.
TEST_F(ServiceCodec, everyFieldSurvivesAReadAndTheSecondWriteIsIdentical) {
    s().operatorPreset.set(0);  // not in the image: compare with what a read starts from
    out().output.set(7);
    out().time.set(30);
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage first = h.image();

    SectionHarness again({INIT_SYS_INFO, INIT_CONTROL_OUTPUT}, defineServiceSlots, registerServiceDecoders);
    again.readBack(first, again.model);
    again.model.service.operatorPreset.set(0);
    EXPECT_EQ(settingValues(again.model), settingValues(h.model));
    ASSERT_TRUE(again.pass(mode::Writing)) << again.ui.transcript();
    EXPECT_EQ(again.image(), first);
}

TEST_F(ServiceCodec, erasedTextsReadAsEmptyAndAutomaticBalanceAsOn) {
    h.readBack(blankImage(), h.model);
    for (const TextSetting* t : {&s().apn, &s().mmsc, &s().proxy, &s().ussd, &s().keyWord})
        EXPECT_EQ(t->value(), "") << t->name();
    EXPECT_EQ(s().minimalBalance.value(), "");
    EXPECT_TRUE(s().autoBalance.value());
    EXPECT_EQ(out().output.index(), 0);
    EXPECT_FALSE(out().trigger.value());
}

TEST_F(ServiceCodec, textsEndAtTheirFirstTerminator) {
    h.decode(93, Bytes("mms\0junk", 8));
    h.decode(97, toCp1251("ОСТАТОК") + '\0');
    EXPECT_EQ(s().apn.value(), "mms");
    EXPECT_EQ(s().keyWord.value(), "ОСТАТОК");
}

// Decoding follows the length received. Two bytes combine low byte first, and a lone byte is taken
// as the low byte. An empty value gives "1", and 0xFF 0xFF gives an empty balance.
TEST_F(ServiceCodec, minimalBalanceDecodesWhatArrives) {
    h.decode(99, Bytes("\x2C\x01", 2));
    EXPECT_EQ(s().minimalBalance.value(), "300");
    h.decode(99, Bytes("\x05", 1));  // a file with a single line: the low byte alone
    EXPECT_EQ(s().minimalBalance.value(), "5");
    h.decode(99, Bytes());
    EXPECT_EQ(s().minimalBalance.value(), "1");
    h.decode(99, Bytes("\xFF\xFF", 2));
    EXPECT_EQ(s().minimalBalance.value(), "");
}

// The filled fixture has automatic balance on, which is written as 0xFF. Only 0x00 and 0xFF change
// the setting.
TEST_F(ServiceCodec, automaticBalanceByte) {
    ASSERT_TRUE(h.pass(mode::Writing));
    EXPECT_EQ(h.image()[0x11B0 - kImageBase], 0xFF);
    h.decode(98, std::uint8_t{0x00});
    EXPECT_FALSE(s().autoBalance.value());
    h.decode(98, std::uint8_t{0x17});
    EXPECT_FALSE(s().autoBalance.value()) << "other values change nothing";
    h.decode(98, std::uint8_t{0xFF});
    EXPECT_TRUE(s().autoBalance.value());
}

// A reading pass lists every field, including the empty balance and key word, and changes no
// setting and shows nothing. Its lines have no write part, and among the ids only 93 to 99, except
// 98, are multi-byte.
TEST_F(ServiceCodec, listingNamesEveryFieldAndChangesNothing) {
    s().minimalBalance.set("");
    s().keyWord.set("");
    const auto before = settingValues(h.model);
    ASSERT_TRUE(h.pass(mode::Reading));
    EXPECT_EQ(settingValues(h.model), before);
    EXPECT_TRUE(h.ui.shown.empty());
    EXPECT_EQ(h.idsInOrder(), (std::vector<int>{97, 96, 93, 94, 95, 99, 98, 1013, 1014}));
    for (const ByteLine& line : h.lines.lines()) {
        EXPECT_EQ(line.multiByte, line.id >= 93 && line.id <= 99 && line.id != 98) << line.id;
        EXPECT_TRUE(line.writeLine.empty());
    }
    EXPECT_EQ(h.linesOf(99)[0]->readLine, "@RDBF 0X11B1");
}

// A file pass skips the write check and keeps empty fields. The balance is written as erased 0xFF
// bytes, and the empty proxy as its terminator alone.
TEST_F(ServiceCodec, aFileKeepsEmptyFields) {
    s().minimalBalance.set("");
    s().proxy.set("");
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    EXPECT_TRUE(h.ui.questions.empty()) << "the write check is for writes only";
    ASSERT_EQ(h.linesOf(99).size(), 2u);
    EXPECT_EQ(h.linesOf(99)[0]->writeLine, "@WRBF 0X11B1 0XFF");
    ASSERT_EQ(h.linesOf(95).size(), 1u);
    EXPECT_EQ(h.linesOf(95)[0]->writeLine, "@WRBF 0X1170 0X00");
}

// answers are given to the scripted questions in order. sessionAfter is the exchange mode left
// after the pass, and texts lists what was shown or asked.
struct CheckCase {
    const char* name;
    int operatorIndex;
    std::function<void(ServiceSettings&)> set;
    std::vector<Answer> answers;
    bool accepted;
    ExchangeMode sessionAfter;
    std::vector<std::string> texts;  // shown or asked, in order
};

const char* const kBalanceMessage = "Не заполнены поля раздела \"Контроль баланса\"";
const char* const kQuestion = "Не заполнено одно или несколько полей\r\nраздела \"Служебная информация\". Продолжить?";

class ServiceCheck : public ServiceCodec, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ServiceCheck, beforeAWrite) {
    const CheckCase& c = GetParam();
    s().operatorPreset.set(c.operatorIndex);
    c.set(s());
    h.ui.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(h.pass(mode::Writing), c.accepted);
    EXPECT_EQ(h.session, c.sessionAfter);
    std::vector<std::string> texts;
    for (const auto& shown : h.ui.shown) texts.push_back(shown.text);
    EXPECT_EQ(texts, c.texts);
    // Output control is encoded after the service section, so its id 1014 lines exist only when
    // the check lets the pass go on.
    EXPECT_EQ(h.linesOf(1014).empty(), !c.accepted) << "a refused check writes nothing";
}

// A preset operator (index 0 or 2) with an empty USSD request, or with an empty balance while
// automatic balance is on, is refused with kBalanceMessage and closes the port. Preset 3 with an
// empty key word and automatic balance off passes silently. For kOther, an empty field raises
// kQuestion. A No answer stops the pass, shows a second text and returns the session to idle.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ServiceCheck,
    ::testing::Values(
        CheckCase{"allFilled", kOther, [](ServiceSettings&) {}, {}, true, mode::Writing, {}},
        CheckCase{"presetWithEmptyUssd", 0, [](ServiceSettings& s) { s.ussd.set(""); }, {}, false,
                  mode::PortClosed, {kBalanceMessage}},
        CheckCase{"presetWithEmptyBalanceWhileWatched", 2, [](ServiceSettings& s) { s.minimalBalance.set(""); }, {},
                  false, mode::PortClosed, {kBalanceMessage}},
        CheckCase{"presetWithEmptyKeyWordUnwatched", 3,
                  [](ServiceSettings& s) {
                      s.autoBalance.set(false);
                      s.keyWord.set("");
                  },
                  {}, true, mode::Writing, {}},
        CheckCase{"otherGoesOnWhenTold", kOther, [](ServiceSettings& s) { s.apn.set(""); }, {Answer::Yes}, true,
                  mode::Writing, {kQuestion}},
        CheckCase{"otherStopsWhenTold", kOther, [](ServiceSettings& s) { s.mmsc.set(""); }, {Answer::No}, false,
                  mode::Idle, {kQuestion, "Операция прервана пользователем"}}),
    [](const auto& info) { return std::string(info.param.name); });

// image holds the output index at 0x11B3 and the time at 0x11B4; the time byte is 0 when the
// output is triggered.
struct OutputCase {
    const char* name;
    int output;
    bool trigger;
    int time;
    Bytes image;  // 0x11B3..0x11B4
};

class OutputControl : public ServiceCodec, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputControl, roundTrips) {
    const OutputCase& c = GetParam();
    out().output.set(c.output);
    out().trigger.set(c.trigger);
    out().time.set(c.time);
    ASSERT_TRUE(h.pass(mode::Writing));
    EXPECT_EQ(imageBytes(h.image(), 0x11B3, 2), c.image);

    EditorModel read;
    // The time starts at 77, so the read must overwrite it. A triggered output reads back with
    // time 1, whatever time was set.
    read.outputControl.time.set(77);
    h.readBack(h.image(), read);
    EXPECT_EQ(read.outputControl.output.index(), c.output);
    EXPECT_EQ(read.outputControl.trigger.value(), c.trigger);
    EXPECT_EQ(read.outputControl.time.value(), c.trigger ? 1 : c.time);
}

// Times of 30 and 250 are stored as 0x1E and 0xFA. The triggered relay stores 0x00 in place of 45.
INSTANTIATE_TEST_SUITE_P(Values, OutputControl,
                         ::testing::Values(OutputCase{"none", 0, false, 1, Bytes("\0\x01", 2)},
                                           OutputCase{"sirenFor30", 7, false, 30, "\x07\x1E"},
                                           OutputCase{"relayTriggered", 8, true, 45, Bytes("\x08\0", 2)},
                                           OutputCase{"output3Longest", 3, false, 250, "\x03\xFA"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no output chosen, the second pass leaves byte 0x11B3 at the 0x05 from the first pass.
TEST_F(ServiceCodec, outputWithNothingChosenKeepsThePreviousPass) {
    out().output.set(5);
    ASSERT_TRUE(h.pass(mode::Writing));
    out().output.clear();
    ASSERT_TRUE(h.pass(mode::Writing));
    EXPECT_EQ(h.image()[0x11B3 - kImageBase], 0x05);
}

// An output byte of 0x09 or 0xFF selects index 0. For the time byte, 0xFF clears only the trigger.
// An empty value clears the trigger and sets the time to 1. The file form "0X00: 64" is read as
// hex 0x64, so the time becomes 100.
TEST_F(ServiceCodec, outputBytesFromOddValues) {
    out().output.set(4);
    h.decode(1013, std::uint8_t{0x09});
    EXPECT_EQ(out().output.index(), 0) << "unknown output is \"нет\"";
    out().output.set(4);
    h.decode(1013, std::uint8_t{0xFF});
    EXPECT_EQ(out().output.index(), 0);

    out().trigger.set(true);
    out().time.set(12);
    h.decode(1014, std::uint8_t{0xFF});
    EXPECT_FALSE(out().trigger.value());
    EXPECT_EQ(out().time.value(), 12) << "0xFF changes nothing else";
    out().trigger.set(true);
    h.decode(1014, Bytes());
    EXPECT_FALSE(out().trigger.value());
    EXPECT_EQ(out().time.value(), 1);
    h.decode(1014, "0X00: 64");
    EXPECT_EQ(out().time.value(), 100);
}

}  // namespace
}  // namespace karvelon
