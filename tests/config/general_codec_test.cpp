/*
 * Checks the general page's codec through a SectionHarness built from INIT_PARAM,
 * defineGeneralSlots and registerGeneralDecoders. A pass in one mode turns the page into byte
 * lines and, for writes, into the harness image, or refuses with one waiting message. readBack and
 * decode carry image bytes or delivered values back into a model. The parameterised suites pin
 * where each field lands and in what form, which settings stop a write, and how single bytes
 * decode. The other tests cover line order, what a write leaves out, round trips, file forms,
 * terminators and the code page of texts.
 */
#include "config/sections/general_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/cp1251.h"
#include "config/section_harness.h"
#include "editor/general_rules.h"

namespace karvelon {
namespace {

using test::imageBytes;
using test::SectionHarness;
using test::settingValues;

// Four bytes of 0xFF are what a four-byte field holds when a write leaves it untouched, as for a
// time or password that is not sent.
const Bytes kErased4(4, '\xFF');

class GeneralCodec : public ::testing::Test {
protected:
    // Every test starts from the page's defaults with a PIN; a second harness or model gets
    // prepare called on it the same way.
    GeneralCodec() : h({INIT_PARAM}, defineGeneralSlots, registerGeneralDecoders) { prepare(h.model); }

    // The page at its defaults with a PIN, so that a write asks nothing.
    static void prepare(EditorModel& m) {
        GeneralRules().reset(m);
        // Without this every write would stop, since a PIN shorter than four characters is refused
        // (see GeneralRefusal).
        m.general.pin.set("1234");
    }

    GeneralSettings& g() { return h.model.general; }

    SectionHarness h;
};

// One layout example: name becomes the test name, set changes the prepared page, and expected is
// the run of bytes that must start at address after a write.
struct LayoutCase {
    const char* name;
    std::function<void(GeneralSettings&)> set;
    std::uint16_t address;
    Bytes expected;
};

class GeneralLayout : public GeneralCodec, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GeneralLayout, writeLaysTheFieldAtItsAddress) {
    const LayoutCase& c = GetParam();
    c.set(g());
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    // Only expected.size() bytes from address are compared. A case thereby pins the erased bytes
    // after a short text, but nothing beyond them.
    EXPECT_EQ(imageBytes(h.image(), c.address, c.expected.size()), c.expected);
}

// Phones lie 16 bytes apart from 0x1000 (phone 3 at 0x1020, phone 8 at 0x1070). The e-mail has the
// 30 bytes from 0x1102 up to the report time at 0x1120. Flag bytes are 0xFF with every choice off,
// and choices clear bits. The defaults give 0xDF at 0x1100 because only timeInSms differs from the
// all-off case. Call actions 0 and 3 clear bits 0 and 3 of 0x112A, giving 0xF6.
INSTANTIATE_TEST_SUITE_P(
    Examples, GeneralLayout,
    ::testing::Values(
        // The mask leaves trailing blanks; they are not part of the number.
        LayoutCase{"twelveCharacterPhone", [](GeneralSettings& s) { s.phones[2].set("+79161234567   "); }, 0x1020,
                   Bytes("+79161234567") + '\0' + Bytes(3, '\xFF')},
        LayoutCase{"phoneLeftAtPlus7IsNotWritten", [](GeneralSettings& s) { s.phones[0].set("+7"); }, 0x1000,
                   Bytes(16, '\xFF')},
        LayoutCase{"emptiedPhoneIsNotWritten", [](GeneralSettings& s) { s.phones[7].set(""); }, 0x1070,
                   Bytes(16, '\xFF')},
        LayoutCase{"reportTimeHalfPastSeven",
                   [](GeneralSettings& s) {
                       // The address is needed here because a daily report without one stops the
                       // write.
                       s.email.set("a@b.ru");
                       // The report time is written only while the daily report is on; the next
                       // case shows its four bytes left erased otherwise.
                       s.dailyReport.set(true);
                       s.reportTime.set("07:30");
                   },
                   0x1120, "0730"},
        LayoutCase{"reportTimeOfAReportSwitchedOff",
                   [](GeneralSettings& s) { s.reportTime.set("07:30"); }, 0x1120, kErased4},
        LayoutCase{"lifeSignalTime",
                   [](GeneralSettings& s) {
                       // The time is stored as four digits without its colon, so 23:05 becomes
                       // 2305.
                       s.lifeSignal.set(true);
                       s.lifeSignalTime.set("23:05");
                   },
                   0x112C, "2305"},
        LayoutCase{"fourCharacterPassword", [](GeneralSettings& s) { s.smsPassword.set("9876"); }, 0x1081, "9876"},
        LayoutCase{"threeCharacterPasswordIsNotWritten", [](GeneralSettings& s) { s.smsPassword.set("123"); },
                   0x1081, kErased4},
        LayoutCase{"pin", [](GeneralSettings& s) { s.pin.set("0042"); }, 0x1124, "0042"},
        LayoutCase{"email", [](GeneralSettings& s) { s.email.set("a@b.ru"); }, 0x1102,
                   Bytes("a@b.ru") + '\0' + '\xFF'},
        LayoutCase{"emptyEmailIsItsTerminator", [](GeneralSettings&) {}, 0x1102, Bytes("\0\xFF", 2)},
        // A loaded file may hold more than the field: the rest must not reach the report time.
        LayoutCase{"emailLongerThanItsField",
                   [](GeneralSettings& s) { s.email.set("abcdefghij.klmnopqrst@uvwxyz.example.org"); }, 0x1102,
                   Bytes("abcdefghij.klmnopqrst@uvwxyz.e") + kErased4},
        LayoutCase{"allFlagsOffAndNoIsErased", [](GeneralSettings& s) { s.timeInSms.set(false); }, 0x1100,
                   "\xFF"},
        LayoutCase{"flagsSmsYesAndMms",
                   [](GeneralSettings& s) {
                       s.timeInSms.set(false);
                       s.smsToAll.set(true);
                       // Index 0 of controlSms is the "yes" choice. With timeInSms off, these
                       // three choices clear bits 7, 2 and 0, turning 0xFF into 0x7A.
                       s.controlSms.set(0);
                       s.mmsToAll.set(true);
                   },
                   0x1100, "\x7A"},
        LayoutCase{"defaultFlagsTimeInSms", [](GeneralSettings&) {}, 0x1100, "\xDF"},
        LayoutCase{"armingModeLow", [](GeneralSettings& s) { s.armingLow.set(true); }, 0x1128, "\xFD"},
        LayoutCase{"armingMmsDisarmingSms",
                   [](GeneralSettings& s) {
                       s.messagesOnArming.set(true);
                       s.armingMms.set(true);
                       // Together these clear bits 1 and 2 of 0x1101, giving 0xF9. The next case
                       // shows that armingMms alone, without its box, clears nothing.
                       s.messagesOnDisarming.set(true);
                   },
                   0x1101, "\xF9"},
        LayoutCase{"messageChoicesWithoutTheirBoxes", [](GeneralSettings& s) { s.armingMms.set(true); }, 0x1101,
                   "\xFF"},
        LayoutCase{"sdVideo600Seconds",
                   [](GeneralSettings& s) {
                       s.recordSdCard.set(true);
                       s.recordVideo.set(true);
                       // The byte at 0x1129 counts video in steps of five seconds: 600 / 5 = 120 =
                       // 0x78. Likewise 5 seconds gives 1, and 13 rounds to 3 (13 / 5 = 2.6).
                       s.recordVideoSeconds.set(600);
                   },
                   0x1129, "\x78"},
        LayoutCase{"sdVideoFlag",
                   [](GeneralSettings& s) {
                       s.recordSdCard.set(true);
                       // Video recording clears bit 5 of 0x1101 (0xDF); photo clears bit 4 (0xEF)
                       // and the external UPS clears bit 6 (0xBF).
                       s.recordVideo.set(true);
                   },
                   0x1101, "\xDF"},
        LayoutCase{"sdVideo5Seconds",
                   [](GeneralSettings& s) {
                       s.recordSdCard.set(true);
                       s.recordVideo.set(true);
                       s.recordVideoSeconds.set(5);
                   },
                   0x1129, "\x01"},
        LayoutCase{"sdVideoRoundedToNearestFiveSeconds",
                   [](GeneralSettings& s) {
                       s.recordSdCard.set(true);
                       s.recordVideo.set(true);
                       s.recordVideoSeconds.set(13);
                   },
                   0x1129, "\x03"},
        LayoutCase{"sdPhotoThreeFrames",
                   [](GeneralSettings& s) {
                       s.recordSdCard.set(true);
                       // For photo recording the same 0x1129 byte holds the frame count, as the
                       // later frames test shows; this case checks only the kind bit.
                       s.recordPhotoFrames.set(3);
                   },
                   0x1101, Bytes("\xEF", 1)},
        LayoutCase{"externalUps", [](GeneralSettings& s) { s.useExternalUps.set(true); }, 0x1101, "\xBF"},
        LayoutCase{"callMicrophoneAndPhotoToEmail",
                   [](GeneralSettings& s) {
                       s.callActions[0].set(true);
                       // Action k clears bit k of 0x112A, matching the decode cases, where 0xEF
                       // sets action 4.
                       s.callActions[3].set(true);
                   },
                   0x112A, "\xF6"},
        LayoutCase{"stateOutputLed", [](GeneralSettings&) {}, 0x112B, Bytes(1, '\0')},
        LayoutCase{"stateOutputExternal", [](GeneralSettings& s) { s.stateOutput.set(1); }, 0x112B, "\x01"},
        LayoutCase{"serialShootingOff", [](GeneralSettings&) {}, 0x11B5, "\xFF"},
        LayoutCase{"serialShootingFour",
                   [](GeneralSettings& s) {
                       s.serialShooting.set(true);
                       // Serial shooting stores its count as the byte itself; with shooting off
                       // the byte stays 0xFF.
                       s.serialCount.set(4);
                   },
                   0x11B5, "\x04"},
        LayoutCase{"photoSizeLargest", [](GeneralSettings& s) { s.photoSize.set(3); }, 0x11B6, "\x03"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a write the ids follow the device's order, not their addresses. The flags byte 19 at 0x1100
// goes after the e-mail 20 at 0x1102 and the PIN 23 at 0x1124. Phones 3 to 8 (ids 13 to 18) and
// both times (21, 28) give no lines here.
TEST_F(GeneralCodec, fieldsGoOutInTheDevicesOrder) {
    g().phones[0].set("+79160000001");
    g().phones[1].set("+79160000002");
    g().useExternalUps.set(true);
    g().callActions[1].set(true);
    g().serialShooting.set(true);
    ASSERT_TRUE(h.pass(mode::Writing));
    EXPECT_EQ(h.idsInOrder(), (std::vector<int>{11, 12, 20, 22, 23, 19, 24, 25, 29, 26, 27, 1010, 1015}));
    // 29 has no value yet (SD recording off, no earlier pass): its line writes nothing.
    ASSERT_EQ(h.linesOf(29).size(), 1u);
    EXPECT_TRUE(h.linesOf(29)[0]->writeLine.empty());
}

// With the prepared defaults the bytes of ids 25, 26 and 1010 are all 0xFF. A write sends no line
// for them at all, rather than one writing 0xFF.
TEST_F(GeneralCodec, erasedSingleBytesAreLeftOutOfAWrite) {
    ASSERT_TRUE(h.pass(mode::Writing));
    for (int id : {25, 26, 1010}) EXPECT_TRUE(h.linesOf(id).empty()) << id;
}

// Every general field away from its default survives write -> read -> write unchanged.
TEST_F(GeneralCodec, everyFieldSurvivesAReadAndTheSecondWriteIsIdentical) {
    GeneralSettings& s = g();
    for (int k = 0; k < 8; ++k) s.phones[static_cast<std::size_t>(k)].set("+7916555000" + std::to_string(k));
    s.phones[5].set("+380441234567890");  // sixteen characters: the whole field, no terminator
    s.email.set("ohrana@example.org");
    s.dailyReport.set(true);
    s.reportTime.set("07:30");
    s.lifeSignal.set(true);
    s.lifeSignalTime.set("23:05");
    s.smsPassword.set("5555");
    s.pin.set("9012");
    s.smsToAll.set(true);
    s.mmsToAll.set(true);
    s.controlSms.set(0);
    s.soundSiren.set(true);
    s.controlPower.set(true);
    s.timeInSms.set(false);
    s.armingHigh.set(true);
    s.messagesOnArming.set(true);
    s.armingMms.set(true);
    s.messagesOnDisarming.set(true);
    s.disarmingMms.set(true);
    s.recordSdCard.set(true);
    s.recordVideo.set(true);
    s.recordVideoSeconds.set(600);
    s.useExternalUps.set(true);
    for (CheckSetting& action : s.callActions) action.set(true);
    s.stateOutput.set(1);
    s.serialShooting.set(true);
    s.serialCount.set(6);
    s.photoSize.set(1);
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    // This first image is the reference for both the read and the second write below.
    const ConfigurationImage first = h.image();
    EXPECT_EQ(imageBytes(first, 0x1050, 16), "+380441234567890");

    EditorModel read;
    prepare(read);
    // The read model starts with no PIN, so the PIN compared below must come from the image.
    read.general.pin.set({});
    h.readBack(first, read);
    // settingValues covers the whole model, so any field the read skips or reshapes fails here.
    EXPECT_EQ(settingValues(read), settingValues(h.model));

    // A fresh harness has no earlier pass. It reads the image into its own model and writes again,
    // and the result must match byte for byte.
    SectionHarness again({INIT_PARAM}, defineGeneralSlots, registerGeneralDecoders);
    prepare(again.model);
    again.readBack(first, again.model);
    ASSERT_TRUE(again.pass(mode::Writing)) << again.ui.transcript();
    EXPECT_EQ(again.image(), first);
}

TEST_F(GeneralCodec, neverWrittenFieldsReadAsEmpty) {
    // These values are set before the read so that it must replace them, not keep them; both read
    // back empty.
    g().pin.set("1234");
    g().email.set("keep@example.org");
    h.readBack(blankImage(), h.model);
    const GeneralSettings& s = g();
    // An erased phone shows the prefix "+7" and erased times show "00:00", while the password and
    // PIN become empty.
    for (const TextSetting& phone : s.phones) EXPECT_EQ(phone.value(), "+7");
    EXPECT_EQ(s.email.value(), "");
    EXPECT_EQ(s.smsPassword.value(), "");
    EXPECT_EQ(s.pin.value(), "");
    EXPECT_EQ(s.reportTime.value(), "00:00");
    EXPECT_EQ(s.lifeSignalTime.value(), "00:00");
    // Byte 19 is read even though it is 0xFF: every flag off, "Нет".
    EXPECT_FALSE(s.timeInSms.value());
    EXPECT_EQ(s.controlSms.index(), 1);
    EXPECT_FALSE(s.serialShooting.value());
    EXPECT_EQ(s.serialCount.value(), 1);
    // Here -1 means no state output is chosen, whereas the defaults hold index 0.
    EXPECT_EQ(s.stateOutput.index(), -1);
    EXPECT_EQ(s.photoSize.index(), 0);
    EXPECT_FALSE(s.armingInpuls.value() || s.armingLow.value() || s.armingHigh.value());
}

// The four digits 0730 in the image regain their colon on the read.
TEST_F(GeneralCodec, halfPastSevenReadsBackWithItsColon) {
    g().email.set("a@b.ru");
    g().dailyReport.set(true);
    g().reportTime.set("07:30");
    ASSERT_TRUE(h.pass(mode::Writing));
    EditorModel read;
    prepare(read);
    h.readBack(h.image(), read);
    EXPECT_EQ(read.general.reportTime.value(), "07:30");
}

// The count of 5 is not written while shooting is off. The read model's own 4 must not survive
// either: the erased byte reads as shooting off with count 1.
TEST_F(GeneralCodec, serialShootingOffReadsBackWithCountOne) {
    g().serialCount.set(5);
    ASSERT_TRUE(h.pass(mode::Writing));
    EditorModel read;
    prepare(read);
    read.general.serialShooting.set(true);
    read.general.serialCount.set(4);
    h.readBack(h.image(), read);
    EXPECT_FALSE(read.general.serialShooting.value());
    EXPECT_EQ(read.general.serialCount.value(), 1);
}

TEST_F(GeneralCodec, listingNamesEveryFieldAndChangesNothing) {
    // A page whose flags are all off and whose password is empty: a write would leave both
    // out, a read must still take them.
    g().timeInSms.set(false);
    g().smsPassword.set({});
    g().phones[0].set("+79161234567");
    const auto before = settingValues(h.model);
    // A Reading pass only prepares read lines, so it must leave the model unchanged and show
    // nothing.
    ASSERT_TRUE(h.pass(mode::Reading));
    EXPECT_EQ(settingValues(h.model), before);
    EXPECT_TRUE(h.ui.shown.empty()) << h.ui.transcript();

    // Reading also lists ids 13 to 18, 21 and 28, which a write can leave out, and places 21 after
    // 20 and 28 after 23.
    EXPECT_EQ(h.idsInOrder(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 28, 19, 24, 25, 29,
                                                 26, 27, 1010, 1015}));
    for (const ByteLine& line : h.lines.lines()) {
        // Phones (11 to 18), e-mail, report time, password, PIN and life signal time are
        // multi-byte; every other id is a single byte.
        const bool multi = line.id <= 18 || line.id == 20 || line.id == 21 || line.id == 22 || line.id == 23 ||
                           line.id == 28;
        EXPECT_EQ(line.multiByte, multi) << line.id;
        EXPECT_TRUE(line.writeLine.empty()) << line.id;
        EXPECT_FALSE(line.readLine.empty()) << line.id;
    }
    // A read line names the field's first address, the same address the write uses.
    EXPECT_EQ(h.linesOf(21)[0]->readLine, "@RDBF 0X1120");
    EXPECT_EQ(h.linesOf(1015)[0]->readLine, "@RDBF 0X11B6");
}

// A refusal example: a change that must stop the write and the exact message it must show.
struct RefusalCase {
    const char* name;
    std::function<void(GeneralSettings&)> set;
    std::string message;
};

class GeneralRefusal : public GeneralCodec, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal returns false, drops the session back to Idle and shows exactly one message, one that
// waits.
TEST_P(GeneralRefusal, stopsTheWriteWithItsMessage) {
    const RefusalCase& c = GetParam();
    c.set(g());
    EXPECT_FALSE(h.pass(mode::Writing));
    EXPECT_EQ(h.session, mode::Idle);
    ASSERT_EQ(h.ui.shown.size(), 1u) << h.ui.transcript();
    EXPECT_EQ(h.ui.shown[0].text, c.message);
    EXPECT_EQ(h.ui.shown[0].wait, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, GeneralRefusal,
    ::testing::Values(
        RefusalCase{"threeCharacterPin", [](GeneralSettings& s) { s.pin.set("123"); },
                    "Ошибка. Общие параметры.\r\nДлина PIN-Кода менее 4 символов"},
        RefusalCase{"emptyPin", [](GeneralSettings& s) { s.pin.set(""); },
                    "Ошибка. Общие параметры.\r\nДлина PIN-Кода менее 4 символов"},
        RefusalCase{"shortReportTime",
                    [](GeneralSettings& s) {
                        s.email.set("a@b.ru");
                        s.dailyReport.set(true);
                        s.reportTime.set("7:3");
                    },
                    "Ошибка. Общие параметры.\r\nНеправильный формат времени отправления отчета на E-Mail"},
        RefusalCase{"shortLifeSignalTime",
                    [](GeneralSettings& s) {
                        s.lifeSignal.set(true);
                        s.lifeSignalTime.set("");
                    },
                    "Ошибка. Общие параметры.\r\nформат времени контрольного сигнала менее 4 символов"},
        RefusalCase{"dailyReportWithoutAddress", [](GeneralSettings& s) { s.dailyReport.set(true); },
                    "Не заполнено поле Адрес E-mail"}),
    [](const auto& info) { return std::string(info.param.name); });

// A daily report with no address is refused when saving to a file too. A Reading pass skips that
// check and still prepares the e-mail's one read line.
TEST_F(GeneralCodec, missingAddressAlsoStopsAFileSaveButNotAReadPreparation) {
    g().dailyReport.set(true);
    EXPECT_FALSE(h.pass(mode::FileEncoding));
    EXPECT_TRUE(h.ui.saw("Не заполнено поле Адрес E-mail"));
    EXPECT_EQ(h.session, mode::Idle);

    h.ui.shown.clear();
    EXPECT_TRUE(h.pass(mode::Reading));
    EXPECT_TRUE(h.ui.shown.empty()) << h.ui.transcript();
    EXPECT_EQ(h.linesOf(20).size(), 1u);
}

// The PIN length check applies to device writes only. A file save keeps "12" as two write lines,
// one per character; the second puts 0x32 at 0x1125.
TEST_F(GeneralCodec, shortPinDoesNotStopAFileSave) {
    g().pin.set("12");
    EXPECT_TRUE(h.pass(mode::FileEncoding));
    ASSERT_EQ(h.linesOf(23).size(), 2u);
    EXPECT_EQ(h.linesOf(23)[1]->writeLine, "@WRBF 0X1125 0X32");
}

// What a file load hands the decoders: consecutive lines of one id are one parameter; a
// lone byte of a single-byte field arrives as "0X00: " and two digits.
void loadLikeAFile(const ByteLineList& lines, FieldDecoder& decoder) {
    std::size_t i = 0;
    const auto& all = lines.lines();
    while (i < all.size()) {
        const int id = all[i].id;
        const bool multi = all[i].multiByte;
        Bytes value;
        // Collect every consecutive line of this id. A line parseWriteLine rejects, such as the
        // empty line of id 29, adds no byte.
        for (; i < all.size() && all[i].id == id; ++i) {
            std::uint16_t address = 0;
            std::uint8_t byte = 0;
            if (parseWriteLine(all[i].writeLine, address, byte)) value += static_cast<char>(byte);
        }
        // Only a lone byte of a single-byte field takes the file form; a multi-byte field of one
        // byte, or a group with no bytes, goes through raw.
        if (value.size() == 1 && !multi)
            decoder.LOAD_INTERFACE(id, "0X00: " + test::hex2(static_cast<std::uint8_t>(value[0])));
        else
            decoder.LOAD_INTERFACE(id, value);
    }
}

// A file save, unlike a device write, sends the all-off flags byte 0xFF and an empty password as
// its lone 0x00 terminator. Loading the file therefore restores both.
TEST_F(GeneralCodec, aFileKeepsAllFlagsOffAndAnEmptyPassword) {
    g().timeInSms.set(false);
    g().smsPassword.set({});
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    ASSERT_EQ(h.linesOf(19).size(), 1u);
    EXPECT_EQ(h.linesOf(19)[0]->writeLine, "@WRBF 0X1100 0XFF");
    ASSERT_EQ(h.linesOf(22).size(), 1u);
    EXPECT_EQ(h.linesOf(22)[0]->writeLine, "@WRBF 0X1081 0X00");

    SectionHarness loaded({INIT_PARAM}, defineGeneralSlots, registerGeneralDecoders);
    prepare(loaded.model);
    loadLikeAFile(h.lines, loaded.decoder);
    EXPECT_FALSE(loaded.model.general.timeInSms.value());
    // Index 1 of controlSms is what an all-off flags byte decodes to.
    EXPECT_EQ(loaded.model.general.controlSms.index(), 1);
    EXPECT_EQ(loaded.model.general.smsPassword.value(), "");
}

// An empty report time is saved as the single terminator 0x00, and it must load as empty, not as
// "00:00".
TEST_F(GeneralCodec, aFileKeepsAnEmptyReportTimeEmpty) {
    g().email.set("a@b.ru");
    g().dailyReport.set(true);
    g().reportTime.set({});  // as a field that begins with 0x00 decodes
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    ASSERT_EQ(h.linesOf(21).size(), 1u);
    EXPECT_EQ(h.linesOf(21)[0]->writeLine, "@WRBF 0X1120 0X00");

    SectionHarness loaded({INIT_PARAM}, defineGeneralSlots, registerGeneralDecoders);
    prepare(loaded.model);
    loadLikeAFile(h.lines, loaded.decoder);
    EXPECT_EQ(loaded.model.general.reportTime.value(), "");
}

// The harness keeps its image between passes. Once SD recording is off, 0x1101 returns to 0xFF,
// but 0x1129 is not rewritten and still holds the 3 frames of the first pass.
TEST_F(GeneralCodec, theFramesByteKeepsThePreviousPassWhileSdRecordingIsOff) {
    g().recordSdCard.set(true);
    g().recordPhotoFrames.set(3);
    ASSERT_TRUE(h.pass(mode::Writing));
    g().recordSdCard.set(false);
    ASSERT_TRUE(h.pass(mode::Writing));
    const ConfigurationImage img = h.image();
    EXPECT_EQ(img[0x1101 - kImageBase], 0xFF);
    EXPECT_EQ(img[0x1129 - kImageBase], 0x03);
}

TEST_F(GeneralCodec, textsEndAtTheirFirstTerminator) {
    // A file delivers a text with its terminator and whatever followed it.
    h.decode(20, Bytes("a@b.ru\0\xFF\xFF", 9));
    // The text ends at its first 0x00, so the "xyz" after it is dropped.
    h.decode(11, Bytes("+7916\0xyz", 9));
    // A phone that starts with its terminator is empty, and it shows as "+7".
    h.decode(12, Bytes("\0+7916", 6));
    h.decode(22, Bytes("12\0", 3));
    // Four erased bytes give an empty PIN rather than four letters.
    h.decode(23, Bytes(4, '\xFF'));
    EXPECT_EQ(g().email.value(), "a@b.ru");
    EXPECT_EQ(g().phones[0].value(), "+7916");
    EXPECT_EQ(g().phones[1].value(), "+7");
    EXPECT_EQ(g().smsPassword.value(), "12");
    EXPECT_EQ(g().pin.value(), "");
}

// The two times decode differently. The report time keeps three digits as they came. The life
// signal time gets its colon from four digits and shows "00:00" for two.
TEST_F(GeneralCodec, timesOfOtherLengths) {
    h.decode(21, Bytes("730", 3));
    EXPECT_EQ(g().reportTime.value(), "730") << "shown as it came";
    h.decode(28, Bytes("2305", 4));
    EXPECT_EQ(g().lifeSignalTime.value(), "23:05");
    h.decode(28, Bytes("12", 2));
    EXPECT_EQ(g().lifeSignalTime.value(), "00:00");
}

// The fifteen characters take fifteen bytes in Windows-1251, and the terminator makes the sixteen
// compared. The read converts them back to UTF-8.
TEST_F(GeneralCodec, textsAreWindows1251OnTheDevice) {
    g().email.set("почта@пример.рф");
    ASSERT_TRUE(h.pass(mode::Writing));
    EXPECT_EQ(imageBytes(h.image(), 0x1102, 16), toCp1251("почта@пример.рф") + '\0');
    EditorModel read;
    prepare(read);
    h.readBack(h.image(), read);
    EXPECT_EQ(read.general.email.value(), "почта@пример.рф");
}

// Each case holds a value as delivered, with holds checking the page after it is decoded.
struct ByteDecodeCase {
    const char* name;
    int id;
    std::string value;  // as delivered: two digits, or the file form
    std::function<bool(const GeneralSettings&)> holds;
};

class GeneralByteDecode : public GeneralCodec, public ::testing::WithParamInterface<ByteDecodeCase> {};

TEST_P(GeneralByteDecode, setsThePage) {
    const ByteDecodeCase& c = GetParam();
    h.decode(c.id, c.value);
    EXPECT_TRUE(c.holds(g()));
}

// Flag bytes decode with cleared bits as choices: 0xBB at id 19 clears bits 6 and 2, giving
// lifeSignal and controlSms index 0. An all-0xFF byte unchooses everything. Unknown codes for the
// state output or photo size leave the defaults in place.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralByteDecode,
    ::testing::Values(
        ByteDecodeCase{"flagsFileFormErased", 19, "0X00: FF",
                       [](const GeneralSettings& s) { return !s.timeInSms.value() && s.controlSms.index() == 1; }},
        ByteDecodeCase{"flagsYesAndLifeSignal", 19, "BB",
                       [](const GeneralSettings& s) {
                           return s.controlSms.index() == 0 && s.lifeSignal.value() && !s.smsToAll.value() &&
                                  !s.timeInSms.value();
                       }},
        ByteDecodeCase{"armingHigh", 24, "FB",
                       [](const GeneralSettings& s) { return s.armingHigh.value() && !s.armingInpuls.value(); }},
        ByteDecodeCase{"armingErasedUnchoosesAll", 24, "FF",
                       [](const GeneralSettings& s) {
                           return !s.armingInpuls.value() && !s.armingLow.value() && !s.armingHigh.value();
                       }},
        ByteDecodeCase{"upsOnly", 25, "BF",
                       [](const GeneralSettings& s) {
                           return s.useExternalUps.value() && !s.recordSdCard.value() &&
                                  !s.messagesOnArming.value();
                       }},
        ByteDecodeCase{"disarmingMms", 25, "F7",
                       [](const GeneralSettings& s) {
                           return s.messagesOnDisarming.value() && s.disarmingMms.value() &&
                                  !s.disarmingSms.value() && !s.messagesOnArming.value();
                       }},
        ByteDecodeCase{"callActionsErased", 26, "FF",
                       [](const GeneralSettings& s) {
                           for (const CheckSetting& a : s.callActions)
                               if (a.value()) return false;
                           return true;
                       }},
        ByteDecodeCase{"videoCall", 26, "EF", [](const GeneralSettings& s) { return s.callActions[4].value(); }},
        ByteDecodeCase{"stateOutputExternal", 27, "01",
                       [](const GeneralSettings& s) { return s.stateOutput.index() == 1; }},
        ByteDecodeCase{"stateOutputErased", 27, "FF",
                       [](const GeneralSettings& s) { return s.stateOutput.index() == -1; }},
        ByteDecodeCase{"stateOutputUnknownChangesNothing", 27, "05",
                       [](const GeneralSettings& s) { return s.stateOutput.index() == 0; }},
        ByteDecodeCase{"serialShootingThree", 1010, "0X00: 03",
                       [](const GeneralSettings& s) { return s.serialShooting.value() && s.serialCount.value() == 3; }},
        ByteDecodeCase{"photoSize1280", 1015, "02", [](const GeneralSettings& s) { return s.photoSize.index() == 2; }},
        ByteDecodeCase{"photoSizeUnknownChangesNothing", 1015, "07",
                       [](const GeneralSettings& s) { return s.photoSize.index() == 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The 0x1129 byte is read by the kind chosen in the last 0x1101 byte. After 0xDF (video), 0x78
// means 120 × 5 = 600 seconds. After 0xEF (photo), 0x04 means four frames, and the video seconds
// stay at 600.
TEST_F(GeneralCodec, framesByteFollowsTheChosenKind) {
    h.decode(25, std::string("DF"));  // video
    h.decode(29, std::string("78"));
    EXPECT_TRUE(g().recordSdCard.value());
    EXPECT_TRUE(g().recordVideo.value());
    EXPECT_EQ(g().recordVideoSeconds.value(), 600);

    h.decode(25, std::string("EF"));  // photo
    h.decode(29, std::string("04"));
    EXPECT_TRUE(g().recordPhoto.value());
    EXPECT_EQ(g().recordPhotoFrames.value(), 4);
    EXPECT_EQ(g().recordVideoSeconds.value(), 600);
}

}  // namespace
}  // namespace karvelon
