/*
 * Tests the wired-input part of the configuration encoder and its field decoders. A fixture runs
 * encoding passes over inputs 1 to 8 and the shared 24-hour control byte, collecting byte lines.
 * The write lines are laid into a blank image so that bytes in each input's 48-byte record can be
 * checked. An image is fed back through an Editor's decoders at the addresses a reading pass
 * lists. readBack replaces the fixture's lines, so image() has to be taken before it.
 */
#include "config/sections/wired_input_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "config/byte_lines.h"
#include "config/configuration_image.h"
#include "config/cp1251.h"
#include "editor/wired_input_rules.h"
#include "runtime/diagnostic_log.h"
#include "support/scripted_ui.h"

namespace karvelon {
namespace {

using test::ScriptedUi;

// Each input owns a 48-byte (0x30) record starting at 0x1200: input 1 at 0x1200, input 3 at
// 0x1260, input 8 at 0x1200 + 7 * 48 = 0x1350.
std::uint16_t recordOf(int n) { return static_cast<std::uint16_t>(0x1200 + 48 * (n - 1)); }

// Formats a byte as the two uppercase hex digits a device read delivers, high nibble first; for
// example 0xFA gives "FA".
std::string hex2(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 0x0F]};
}

// An editor page with its decoders, and the machinery of one encoding pass around it.
struct Editor {
    EditorModel model;
    FieldDecoder decoder;
    Editor() {
        // Decoders are registered against this Editor's own model, so LOAD_INTERFACE on it sets
        // fields of that model. The rules are reset before any test changes a field.
        registerWiredInputDecoders(decoder, model);
        WiredInputRules().reset(model);
        // A non-empty general address keeps the e-mail check from stopping passes that turn on
        // e-mail notification. The e-mail tests clear it to reach that check.
        model.general.email.set("alarm@example.org");
    }
    WiredInputSettings& input(int n) { return model.wiredInput(n); }
};

class WiredInputCodec : public ::testing::Test {
protected:
    // Maps field ids to image addresses (see slotsLieInTheirRecords); every pass of this fixture
    // uses the same table.
    WiredInputCodec() { defineWiredInputSlots(table); }

    // The wired-input part of an encoding pass: inputs 1..8, then the 24-hour byte. A write
    // stops at the first input that refuses; the other passes go on.
    bool pass(Editor& e, ExchangeMode mode) {
        lines.clear();
        session = mode;
        // The context refers to session, lines, table, ui and log, so the tests see afterwards
        // what the encoder did to them; for example, session returns to mode::Idle on a cancelled
        // write.
        EncodeContext ctx(mode, session, lines, table, ui, &log);
        bool ok = true;
        for (int n = 1; n <= 8; ++n) {
            // INIT_Port stands before && so it still runs for every input after a failure. Outside
            // a write, all eight inputs are encoded and ok only records that one failed.
            ok = INIT_Port(ctx, e.model, n) && ok;
            // A write stops at once, so later inputs and the control byte are not encoded.
            if (!ok && mode == mode::Writing) return false;
        }
        // The 24-hour byte (id 103 at 0x1080) comes after all records, which is why it is the last
        // line of a read listing.
        return INIT_Control_and_AutoStart_all_input(ctx, e.model) && ok;
    }

    bool encodeInput(Editor& e, int n, ExchangeMode mode) {
        lines.clear();
        session = mode;
        EncodeContext ctx(mode, session, lines, table, ui, &log);
        // One input alone, without the control byte, starting from empty lines.
        return INIT_Port(ctx, e.model, n);
    }

    // The write lines laid into a blank image, a later line winning.
    ConfigurationImage image() const {
        // Index is address minus kImageBase. A line that does not parse is skipped, and untouched
        // bytes keep the blank value, which the erased-record test expects to be 0xFF.
        ConfigurationImage img = blankImage();
        for (const ByteLine& line : lines.lines()) {
            std::uint16_t address = 0;
            std::uint8_t value = 0;
            if (parseWriteLine(line.writeLine, address, value)) img[address - kImageBase] = value;
        }
        return img;
    }

    // What a device read does with an image: the listing says which fields to take; a single
    // byte arrives as two hexadecimal digits, a text as its bytes up to the terminator or the
    // field's 20 bytes.
    void readBack(const ConfigurationImage& img, Editor& target) {
        Editor lister;
        // A fresh Editor's reading pass supplies the listing. This replaces the fixture's lines
        // and sets session to Reading. ASSERT_TRUE here leaves only readBack, not the calling
        // test.
        ASSERT_TRUE(pass(lister, mode::Reading));
        for (const ByteLine& line : lines.lines()) {
            // Only the first byte line of a text carries a read line; its other lines are skipped.
            if (line.readLine.empty()) continue;
            // The address is the hex text of the read line; for example, "@RDBF 0X1201" gives
            // 0x1201, then minus kImageBase.
            const std::size_t offset = std::stoul(readLineAddressText(line.readLine), nullptr, 16) - kImageBase;
            if (!line.multiByte) {
                target.decoder.LOAD_INTERFACE(line.id, hex2(img[offset]));
                continue;
            }
            Bytes value;
            // A text ends at its first 0x00 or after 20 bytes, so a 20-letter text with no
            // terminator still stops at the field's edge.
            for (std::size_t i = offset; i < offset + 20 && img[i] != 0x00; ++i) value += static_cast<char>(img[i]);
            target.decoder.LOAD_INTERFACE(line.id, value);
        }
    }

    // The pointers point into lines and are valid only until the next pass clears it.
    std::vector<const ByteLine*> linesOf(int id) const {
        std::vector<const ByteLine*> found;
        for (const ByteLine& l : lines.lines())
            if (l.id == id) found.push_back(&l);
        return found;
    }

    ParameterTable table;
    ByteLineList lines;
    ScriptedUi ui;
    DiagnosticLog log;
    // Each pass sets it to its mode. The encoder may change it through the context, and tests
    // check it afterwards.
    ExchangeMode session = mode::Idle;
};

// An input with a text, so that a write asks nothing.
void activate(WiredInputSettings& in, int type = 0) {
    in.activate.set(true);
    in.type.set(type);
    // A non-blank text keeps a write from asking the empty-text question.
    in.smsText.set("Тревога");
}

TEST_F(WiredInputCodec, writeLeavesTheRecordOfAnInactiveInputErased) {
    Editor e;
    activate(e.input(2), 1);
    activate(e.input(4), 2);
    e.input(3).smsText.set("остаток");  // left behind: not activated, so never written
    e.input(3).outputs[0].use.set(true);
    ASSERT_TRUE(pass(e, mode::Writing));
    const ConfigurationImage img = image();

    // Input 3's whole record, 0x1260 through 0x128F, must stay 0xFF, including the text and output
    // flag set above.
    for (std::uint16_t a = 0x1260; a <= 0x128F; ++a) EXPECT_EQ(img[a - kImageBase], 0xFF) << std::hex << a;
    EXPECT_EQ(img[0x1230 - kImageBase], 0x01);  // input 2's type, just below
    EXPECT_EQ(img[0x1290 - kImageBase], 0x02);  // input 4's type, just above
    EXPECT_TRUE(ui.questions.empty()) << ui.transcript();
}

// The bytes the written text field must hold, and how many byte lines the text takes.
struct SmsTextCase {
    const char* name;
    std::string text;        // UTF-8, as the editor holds it
    Bytes expectedField;     // offsets 0x01..0x14 of the written record
    std::size_t lineCount;   // lines of the text field
};

class SmsTextField : public WiredInputCodec, public ::testing::WithParamInterface<SmsTextCase> {};

TEST_P(SmsTextField, occupiesItsTwentyBytesAndNoMore) {
    const SmsTextCase& c = GetParam();
    Editor e;
    activate(e.input(1));
    e.input(1).smsText.set(c.text);
    // A distinct arm delay at offset 0x15, the byte right after the text, shows whether a text
    // overran its 20 bytes.
    e.input(1).armDelay.set(7);
    ASSERT_TRUE(encodeInput(e, 1, mode::Writing));
    const ConfigurationImage img = image();

    // img[0x201] indexes the image directly, so it is address 0x1201 only while kImageBase is
    // 0x1000, as the read line checked below implies.
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(&img[0x201]), 20), c.expectedField);
    EXPECT_EQ(img[0x215], 7) << "the arming delay right after the text";
    const auto text = linesOf(106);
    // One byte line per written byte, terminator included, at most 20; for example, five letters
    // give 6 lines.
    ASSERT_EQ(text.size(), c.lineCount);
    EXPECT_EQ(text.front()->readLine, "@RDBF 0X1201");
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](const ByteLine* l) { return l->multiByte; }));
    // Only the first line carries the read command for the whole field.
    EXPECT_TRUE(std::all_of(text.begin() + 1, text.end(), [](const ByteLine* l) { return l->readLine.empty(); }));

    // And back: the delivered text is the editor's text, cut to the field.
    Editor read;
    readBack(img, read);
    // When the field holds no 0x00, find returns npos and substr keeps all 20 bytes.
    EXPECT_EQ(read.input(1).smsText.value(), fromCp1251(c.expectedField.substr(0, c.expectedField.find('\0'))));
}

// Five letters leave 14 erased bytes after the terminator. Twenty fill the field with no
// terminator, and nineteen end with one. A longer text is cut to 20, and an embedded 0x00 ends the
// text after two letters in 3 lines.
INSTANTIATE_TEST_SUITE_P(
    Texts, SmsTextField,
    ::testing::Values(
        SmsTextCase{"fiveLetters", "Пожар", Bytes("\xCF\xEE\xE6\xE0\xF0", 5) + '\0' + Bytes(14, '\xFF'), 6},
        SmsTextCase{"twentyLetters", "Открыта дверь гаража",  // no room for a terminator
                    toCp1251("Открыта дверь гаража"), 20},
        SmsTextCase{"nineteen", "Открыта дверь гараж", toCp1251("Открыта дверь гараж") + '\0', 20},
        SmsTextCase{"longerFromAFile", "Открыта дверь гаража и склада", toCp1251("Открыта дверь гаража"), 20},
        SmsTextCase{"embeddedTerminator", std::string("ab\0cd", 5), Bytes("ab\0", 3) + Bytes(17, '\xFF'), 3}),
    [](const auto& info) { return std::string(info.param.name); });

// One record byte: the input, how to set it, the offset within that input's record and the value
// expected there.
struct ByteCase {
    const char* name;
    int input;
    std::function<void(WiredInputSettings&)> set;
    std::uint16_t offset;
    std::uint8_t expected;
};

class RecordByte : public WiredInputCodec, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(RecordByte, isWrittenAsTheDeviceExpects) {
    const ByteCase& c = GetParam();
    Editor e;
    // Inputs 1 to 6 become type 1 and inputs 7 and 8 type 0, so 7 and 8 are smoke inputs only when
    // a case sets type 3.
    activate(e.input(c.input), c.input >= 7 ? 0 : 1);
    c.set(e.input(c.input));
    ASSERT_TRUE(encodeInput(e, c.input, mode::Writing));
    // For example, input 3 at offset 0x1F is 0x1260 + 0x1F = 0x127F.
    EXPECT_EQ(image()[recordOf(c.input) + c.offset - kImageBase], c.expected);
}

// Flag bytes are active low: 0x7E clears bits 0 and 7 for outputs 1 and 8, and 0xFF - 15 - 32 =
// 0xD0. An output byte is 0x00 when always on, its time when used, and 0xFF when unused. On smoke
// inputs 7 and 8, byte 0x16 gives 0xFE, 0xFD or 0xFC.
INSTANTIATE_TEST_SUITE_P(
    Examples, RecordByte,
    ::testing::Values(
        ByteCase{"notificationsSmsCallPhoto", 1,
                 [](WiredInputSettings& in) {
                     in.alarmSms.set(true);
                     in.alarmRing.set(true);
                     in.alarmSdCard.set(true);
                     in.sdPhoto.set(true);
                 },
                 0x17, 0xE6},
        ByteCase{"photoFrames", 1,
                 [](WiredInputSettings& in) {
                     in.alarmSdCard.set(true);
                     in.sdPhoto.set(true);
                     // Frames go to offset 0x18, the byte video time also uses.
                     in.sdPhotoFrames.set(4);
                 },
                 0x18, 4},
        ByteCase{"notificationsAllAndVideo", 2,
                 [](WiredInputSettings& in) {
                     for (CheckSetting* b : {&in.alarmSms, &in.alarmMms, &in.alarmEmail, &in.alarmRing}) b->set(true);
                     in.alarmSdCard.set(true);
                     in.sdVideo.set(true);
                 },
                 0x17, 0xFF - 15 - 32},
        ByteCase{"instantOutput1AndRelay", 1,
                 [](WiredInputSettings& in) {
                     in.outputs[0].momento.set(true);
                     in.outputs[7].momento.set(true);
                 },
                 0x22, 0x7E},
        ByteCase{"output2AlwaysOn", 1,
                 [](WiredInputSettings& in) {
                     in.outputs[1].use.set(true);
                     in.outputs[1].time.set(40);
                     // Once powerAll is set, the time of 40 is not written; the byte is 0x00.
                     in.outputs[1].powerAll.set(true);
                 },
                 0x1A, 0x00},
        ByteCase{"sirenOnTime", 3,
                 [](WiredInputSettings& in) {
                     in.outputs[6].use.set(true);
                     in.outputs[6].time.set(250);
                 },
                 0x1F, 250},
        ByteCase{"relayUnused", 3, [](WiredInputSettings& in) { in.outputs[7].time.set(9); }, 0x20, 0xFF},
        ByteCase{"disarmDelay", 5, [](WiredInputSettings& in) { in.disarmDelay.set(254); }, 0x21, 254},
        ByteCase{"autostartOn", 6, [](WiredInputSettings& in) { in.autoStart.set(true); }, 0x16, 0x00},
        ByteCase{"autostartOff", 6, [](WiredInputSettings& in) { in.smokeRequery.set(true); }, 0x16, 0xFF},
        ByteCase{"input7NotSmokeAutostart", 7,
                 [](WiredInputSettings& in) {
                     in.autoStart.set(true);
                     in.smokeRequery.set(true);  // no meaning without a smoke sensor
                 },
                 0x16, 0x00},
        ByteCase{"input7SmokeAutostart", 7,
                 [](WiredInputSettings& in) {
                     in.type.set(3);
                     in.autoStart.set(true);
                 },
                 0x16, 0xFE},
        ByteCase{"input8SmokeRequery", 8,
                 [](WiredInputSettings& in) {
                     in.type.set(3);
                     in.smokeRequery.set(true);
                 },
                 0x16, 0xFD},
        ByteCase{"input8SmokeBoth", 8,
                 [](WiredInputSettings& in) {
                     in.type.set(3);
                     in.autoStart.set(true);
                     in.smokeRequery.set(true);
                 },
                 0x16, 0xFC}),
    [](const auto& info) { return std::string(info.param.name); });

// Seconds set on the page, the byte stored at offset 0x18, and the seconds a read gives back.
struct VideoCase {
    int seconds;
    std::uint8_t stored;
    int readBack;
};

class VideoTime : public WiredInputCodec, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoTime, isStoredInFiveSecondUnits) {
    const VideoCase& c = GetParam();
    Editor e;
    activate(e.input(4));
    e.input(4).alarmSdCard.set(true);
    e.input(4).sdVideo.set(true);
    e.input(4).sdVideoSeconds.set(c.seconds);
    ASSERT_TRUE(encodeInput(e, 4, mode::Writing));
    const ConfigurationImage img = image();
    // The byte holds the seconds over 5 rounded to nearest. 600 gives 120, 7 gives 1 (read back as
    // 5) and 8 gives 2 (read back as 10).
    EXPECT_EQ(img[recordOf(4) + 0x18 - kImageBase], c.stored);

    Editor read;
    readBack(img, read);
    EXPECT_TRUE(read.input(4).sdVideo.value());
    EXPECT_FALSE(read.input(4).sdPhoto.value());
    EXPECT_TRUE(read.input(4).alarmSdCard.value());
    EXPECT_EQ(read.input(4).sdVideoSeconds.value(), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Seconds, VideoTime,
                         ::testing::Values(VideoCase{600, 120, 600}, VideoCase{5, 1, 5}, VideoCase{125, 25, 125},
                                           VideoCase{7, 1, 5}, VideoCase{8, 2, 10}));

// Decoding single fields as a read (two hex digits) or a file ("0X00: " form, raw bytes
// with the terminator) delivers them.
struct DecodeCase {
    const char* name;
    int id;
    Bytes value;
    std::function<void(WiredInputSettings&)> prepare;
    std::function<void(const WiredInputSettings&)> check;
};

// Needs no fixture, only an Editor's decoders.
class FieldDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FieldDecoding, setsThePage) {
    const DecodeCase& c = GetParam();
    Editor e;
    // Ids 1000 to 1009 carry the input in the last digit (1002 gives 2). Other ids of 1000 or more
    // carry it in the thousands (6050 gives 6). The rest carry it in the hundreds (481 gives 4).
    const int n = c.id >= 1000 && c.id < 1010 ? c.id - 1000 : (c.id >= 1000 ? c.id / 1000 : c.id / 100);
    if (c.prepare) c.prepare(e.input(n));
    // The value arrives as-is: two hex digits as a read sends them, the "0X00: " file form, or raw
    // text bytes.
    e.decoder.LOAD_INTERFACE(c.id, c.value);
    c.check(e.input(n));
}

// Empty, so setsThePage skips preparation.
auto noPrep = std::function<void(WiredInputSettings&)>{};

// An erased 0xFF resets a field: text empty, output unused, delay 0, type deactivated. An empty
// output value does the same, and empty frames fall to 1 and video to 5 seconds. A type beyond the
// list activates but keeps the index. Non-hex input changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldDecoding,
    ::testing::Values(
        DecodeCase{"erasedSmsTextIsEmpty", 106, Bytes(20, '\xFF'), [](WiredInputSettings& in) { in.smsText.set("x"); },
                   [](const WiredInputSettings& in) { EXPECT_EQ(in.smsText.value(), ""); }},
        DecodeCase{"textOfLettersYaIsKept", 206, Bytes(3, '\xFF') + '\0', noPrep,
                   [](const WiredInputSettings& in) { EXPECT_EQ(in.smsText.value(), "яяя"); }},
        DecodeCase{"textEndsAtItsTerminator", 306, Bytes("\xC4\xE2\xE5\xF0\xFC\0\xFF\x41", 8), noPrep,
                   [](const WiredInputSettings& in) { EXPECT_EQ(in.smsText.value(), "Дверь"); }},
        DecodeCase{"output2AlwaysOn", 121, "00", noPrep,
                   [](const WiredInputSettings& in) {
                       EXPECT_TRUE(in.outputs[1].use.value());
                       EXPECT_TRUE(in.outputs[1].powerAll.value());
                       // An always-on output comes back with time 1, since the 0x00 byte carries
                       // no time.
                       EXPECT_EQ(in.outputs[1].time.value(), 1);
                   }},
        DecodeCase{"outputTimeFromAFile", 481, "0X00: 2D", noPrep,
                   [](const WiredInputSettings& in) {
                       EXPECT_TRUE(in.outputs[7].use.value());
                       EXPECT_FALSE(in.outputs[7].powerAll.value());
                       // 0x2D in the file form is 45.
                       EXPECT_EQ(in.outputs[7].time.value(), 45);
                   }},
        DecodeCase{"outputErased", 511, "FF",
                   [](WiredInputSettings& in) {
                       in.outputs[0].use.set(true);
                       in.outputs[0].powerAll.set(true);
                   },
                   [](const WiredInputSettings& in) {
                       EXPECT_FALSE(in.outputs[0].use.value());
                       EXPECT_FALSE(in.outputs[0].powerAll.value());
                   }},
        DecodeCase{"outputEmptyValue", 531, "",
                   [](WiredInputSettings& in) {
                       in.outputs[2].use.set(true);
                       in.outputs[2].time.set(80);
                   },
                   [](const WiredInputSettings& in) {
                       EXPECT_FALSE(in.outputs[2].use.value());
                       EXPECT_EQ(in.outputs[2].time.value(), 1);
                   }},
        DecodeCase{"input7ZeroAutostartTicksRequeryToo", 704, "00", noPrep,
                   [](const WiredInputSettings& in) {
                       // 0x00 clears both low bits, so both smoke flags are set, mirroring 0xFE,
                       // 0xFD and 0xFC on the write side.
                       EXPECT_TRUE(in.autoStart.value());
                       EXPECT_TRUE(in.smokeRequery.value());
                   }},
        DecodeCase{"input8SmokeFlags", 804, "FE", noPrep,
                   [](const WiredInputSettings& in) {
                       EXPECT_TRUE(in.autoStart.value());
                       // 0xFE clears only bit 0, the autostart bit.
                       EXPECT_FALSE(in.smokeRequery.value());
                   }},
        DecodeCase{"input1AutostartOnlyAtZero", 104, "FE", [](WiredInputSettings& in) { in.autoStart.set(true); },
                   [](const WiredInputSettings& in) { EXPECT_FALSE(in.autoStart.value()); }},
        DecodeCase{"typeErasedDeactivates", 202, "FF",
                   [](WiredInputSettings& in) {
                       in.activate.set(true);
                       in.type.set(2);
                   },
                   [](const WiredInputSettings& in) {
                       EXPECT_FALSE(in.activate.value());
                       EXPECT_EQ(in.type.index(), 0);
                   }},
        DecodeCase{"typeFromAFileActivates", 302, "0X00: 02", noPrep,
                   [](const WiredInputSettings& in) {
                       EXPECT_TRUE(in.activate.value());
                       EXPECT_EQ(in.type.index(), 2);
                   }},
        DecodeCase{"typeBeyondTheListKeepsTheList", 102, "04", [](WiredInputSettings& in) { in.type.set(1); },
                   [](const WiredInputSettings& in) {
                       EXPECT_TRUE(in.activate.value());
                       EXPECT_EQ(in.type.index(), 1);
                   }},
        DecodeCase{"erasedDelayIsZero", 605, "FF", [](WiredInputSettings& in) { in.armDelay.set(9); },
                   [](const WiredInputSettings& in) { EXPECT_EQ(in.armDelay.value(), 0); }},
        DecodeCase{"disarmDelay", 6050, "1E", noPrep,
                   [](const WiredInputSettings& in) { EXPECT_EQ(in.disarmDelay.value(), 30); }},
        DecodeCase{"erasedNotificationsSwitchAllOff", 107, "FF",
                   [](WiredInputSettings& in) {
                       in.alarmSms.set(true);
                       in.alarmSdCard.set(true);
                   },
                   [](const WiredInputSettings& in) {
                       EXPECT_FALSE(in.alarmSms.value());
                       EXPECT_FALSE(in.alarmSdCard.value());
                   }},
        DecodeCase{"notificationsE6", 207, "E6", noPrep,
                   [](const WiredInputSettings& in) {
                       // 0xE6 is the byte notificationsSmsCallPhoto writes, so the same flags come
                       // back.
                       EXPECT_TRUE(in.alarmSms.value());
                       EXPECT_FALSE(in.alarmMms.value());
                       EXPECT_FALSE(in.alarmEmail.value());
                       EXPECT_TRUE(in.alarmRing.value());
                       EXPECT_TRUE(in.alarmSdCard.value());
                       EXPECT_TRUE(in.sdPhoto.value());
                       EXPECT_FALSE(in.sdVideo.value());
                   }},
        DecodeCase{"noSdRecordingUnselectsBoth", 307, "F0", [](WiredInputSettings& in) { in.sdPhoto.set(true); },
                   [](const WiredInputSettings& in) {
                       // 0xF0 leaves bits 4 and 5 set, so neither photo nor video is selected. SD
                       // recording turns off and the earlier photo choice is cleared.
                       EXPECT_FALSE(in.alarmSdCard.value());
                       EXPECT_FALSE(in.sdPhoto.value());
                       EXPECT_FALSE(in.sdVideo.value());
                   }},
        DecodeCase{"emptyFramesGoToTheirLowest", 117, "",
                   [](WiredInputSettings& in) {
                       in.sdPhotoFrames.set(4);
                       in.sdVideoSeconds.set(300);
                   },
                   [](const WiredInputSettings& in) {
                       EXPECT_EQ(in.sdPhotoFrames.value(), 1);
                       EXPECT_EQ(in.sdVideoSeconds.value(), 5);
                   }},
        DecodeCase{"instantBits", 1002, "7E", noPrep,
                   [](const WiredInputSettings& in) {
                       // 0x7E clears only bits 0 and 7: outputs 1 and 8.
                       for (int j = 0; j < 8; ++j)
                           EXPECT_EQ(in.outputs[static_cast<std::size_t>(j)].momento.value(), j == 0 || j == 7) << j;
                   }},
        DecodeCase{"instantErased", 1008, "FF", [](WiredInputSettings& in) { in.outputs[3].momento.set(true); },
                   [](const WiredInputSettings& in) { EXPECT_FALSE(in.outputs[3].momento.value()); }},
        DecodeCase{"notHexadecimalIsIgnored", 402, "ZZ", [](WiredInputSettings& in) { in.activate.set(true); },
                   [](const WiredInputSettings& in) { EXPECT_TRUE(in.activate.value()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WiredInputCodec, control24ByteHasOneActiveLowBitPerActiveInput) {
    Editor e;
    for (int n : {1, 2, 3}) activate(e.input(n));
    e.input(1).control24.set(true);
    e.input(3).control24.set(true);
    e.input(5).control24.set(true);  // not activated: does not count
    ASSERT_TRUE(pass(e, mode::Writing));
    // Bit k-1 stands for input k and is cleared when set: 0xFF - 1 - 4 = 0xFA.
    EXPECT_EQ(image()[0x1080 - kImageBase], 0xFA);

    Editor read;
    // Decoding the same byte sets control24 only on inputs 1 and 3.
    read.decoder.LOAD_INTERFACE(103, "FA");
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(read.input(k).control24.value(), k == 1 || k == 3) << k;
}

TEST_F(WiredInputCodec, control24ByteIsNotWrittenWithoutAnActiveInput) {
    Editor e;
    e.input(2).control24.set(true);
    ASSERT_TRUE(pass(e, mode::Writing));
    EXPECT_TRUE(linesOf(103).empty());
    // With no active input a write emits no line at all, not even the control byte.
    EXPECT_TRUE(lines.lines().empty()) << "no input is written at all";

    // A file encoding still writes the control byte, with every bit set.
    ASSERT_TRUE(pass(e, mode::FileEncoding));
    const auto control = linesOf(103);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0]->writeLine, "@WRBF 0X1080 0XFF");
}

// Every input set away from its defaults, each differently: what a write sends comes back
// from a read and is written again unchanged.
void setFully(WiredInputSettings& in) {
    // Values differ from input to input through its number.
    const int n = in.number;
    in.activate.set(true);
    // n % 4 makes input 7 type 3, a smoke input, and input 8 type 0.
    in.type.set(n % 4);
    in.smsText.set("Вход " + std::to_string(n) + (n % 2 ? " открыт" : ": тревога!"));
    in.armDelay.set(10 * n);
    in.disarmDelay.set(254 - n);
    // With re-query off, input 7's autostart writes 0xFE, checked again at the end of the round
    // trip.
    in.autoStart.set(n % 2 == 1);
    in.smokeRequery.set(false);
    in.control24.set(n % 3 == 0);
    in.alarmSms.set(n % 2 == 0);
    in.alarmMms.set(n % 3 != 0);
    in.alarmEmail.set(n > 4);
    in.alarmRing.set(n % 4 == 1);
    // Input 5 has no SD recording, so its photo or video choice is not compared after the round
    // trip.
    in.alarmSdCard.set(n != 5);
    if (n % 2) {
        in.sdVideo.set(true);
        // Multiples of 5 seconds, 75 to 525, so the five-second units give the exact value back:
        // 525 is stored as 105.
        in.sdVideoSeconds.set(75 * n);
    } else {
        in.sdPhoto.set(true);
        in.sdPhotoFrames.set(1 + n % 5);
    }
    for (int j = 1; j <= 8; ++j) {
        WiredOutputSettings& o = in.outputs[static_cast<std::size_t>(j - 1)];
        o.use.set((j + n) % 3 != 0);
        // Output times 20j + n run from 21 to 168, all within a byte.
        o.time.set(20 * j + n);
        o.powerAll.set((j * n) % 5 == 0);
        o.momento.set((j + n) % 2 == 0);
    }
}

TEST_F(WiredInputCodec, everyFieldSurvivesWriteReadAndWriteAgain) {
    Editor written;
    for (int n = 1; n <= 8; ++n) setFully(written.input(n));
    ASSERT_TRUE(pass(written, mode::Writing)) << ui.transcript();
    // Taken before readBack, which replaces lines with a read listing.
    const ConfigurationImage first = image();

    Editor read;
    readBack(first, read);
    // A read ends by re-applying the enabling rules; they must not alter what was read.
    WiredInputRules().applyAll(read.model, ui);
    ASSERT_TRUE(pass(read, mode::Writing)) << ui.transcript();
    const ConfigurationImage second = image();

    // Equal images mean the read lost or changed nothing the write encodes.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
    for (int n = 1; n <= 8; ++n) {
        const WiredInputSettings& a = written.input(n);
        const WiredInputSettings& b = read.input(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(b.smsText.value(), a.smsText.value());
        EXPECT_EQ(b.type.index(), a.type.index());
        EXPECT_EQ(b.armDelay.value(), a.armDelay.value());
        EXPECT_EQ(b.disarmDelay.value(), a.disarmDelay.value());
        EXPECT_EQ(b.control24.value(), a.control24.value());
        EXPECT_EQ(b.alarmEmail.value(), a.alarmEmail.value());
        EXPECT_EQ(b.alarmSdCard.value(), a.alarmSdCard.value());
        // Photo and video are compared only with SD recording on; without it, a write leaves their
        // byte out.
        if (a.alarmSdCard.value()) {
            EXPECT_EQ(b.sdVideo.value(), a.sdVideo.value());
            EXPECT_EQ(a.sdVideo.value() ? b.sdVideoSeconds.value() : b.sdPhotoFrames.value(),
                      a.sdVideo.value() ? a.sdVideoSeconds.value() : a.sdPhotoFrames.value());
        }
    }
    EXPECT_FALSE(read.input(7).smokeRequery.value()) << "a smoke sensor read without re-query keeps it off";
}

TEST_F(WiredInputCodec, emptySmsTextAsksAndYesCancelsTheWrite) {
    Editor e;
    activate(e.input(2));
    // Spaces only count as empty.
    e.input(2).smsText.set("   ");
    ui.answers = {Answer::Yes};
    EXPECT_FALSE(encodeInput(e, 2, mode::Writing));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "НЕ заполнено поле ТЕКСТ SMS (Вход2).\r\n     Отменить запись?");
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, "Запись отменена пользователем");
    EXPECT_EQ(ui.shown[1].wait, 1);
    // A cancelled write sets session back to Idle and leaves no lines.
    EXPECT_EQ(session, mode::Idle);
    EXPECT_TRUE(lines.lines().empty());
}

TEST_F(WiredInputCodec, emptySmsTextAnsweredNoWritesJustTheTerminator) {
    Editor e;
    activate(e.input(2));
    e.input(2).smsText.set("");
    ui.answers = {Answer::No};
    EXPECT_TRUE(encodeInput(e, 2, mode::Writing));
    EXPECT_EQ(session, mode::Writing);
    const ConfigurationImage img = image();
    // Answering No writes a lone terminator at input 2's text offset, 0x1230 + 1; the rest of the
    // field stays erased.
    EXPECT_EQ(img[0x1231 - kImageBase], 0x00);
    EXPECT_EQ(img[0x1232 - kImageBase], 0xFF);
}

TEST_F(WiredInputCodec, emptySmsTextIsAskedAboutOnlyForAWrite) {
    Editor e;
    activate(e.input(2));
    e.input(2).smsText.set("");
    EXPECT_TRUE(encodeInput(e, 2, mode::FileEncoding));
    EXPECT_TRUE(encodeInput(e, 2, mode::Reading));
    // Neither a file encoding nor a read listing asks or shows anything for an empty text.
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();
}

TEST_F(WiredInputCodec, emailNotificationWithoutAnAddressStopsWriteAndSave) {
    const std::string message =
        "Вход5: отправка e-mail невозможна(адрес e-mail пуст).\r\nзаполните поле адреса e-Mail на вкладке "
        "\"Общие параметры\"";
    // Unlike the empty-text question, a missing address stops both a write and a file save, with
    // one message and no lines.
    for (ExchangeMode passMode : {mode::Writing, mode::FileEncoding}) {
        SCOPED_TRACE(passMode);
        Editor e;
        activate(e.input(5));
        e.input(5).alarmEmail.set(true);
        e.model.general.email.set("");
        // ui outlives the loop, so its shown list is cleared for each mode.
        ui.shown.clear();
        EXPECT_FALSE(encodeInput(e, 5, passMode));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, message);
        EXPECT_EQ(ui.shown[0].wait, 1);
        EXPECT_EQ(session, mode::Idle);
        EXPECT_TRUE(lines.lines().empty());
    }
}

TEST_F(WiredInputCodec, emailCheckDoesNotStopTheReadListing) {
    Editor e;
    activate(e.input(5));
    e.input(5).alarmEmail.set(true);
    e.model.general.email.set("");
    EXPECT_TRUE(encodeInput(e, 5, mode::Reading));
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();
    EXPECT_EQ(session, mode::Reading);
    // A read listing still lists all 16 fields of the input and shows nothing.
    EXPECT_EQ(lines.size(), 16u);
}

// Every setting's value and flags, to show that a pass left the editor alone.
std::string snapshot(const EditorModel& m) {
    // Writes each setting's name, enabled flag and value by kind, so any change of value or
    // enabled state alters the string.
    std::string s;
    for (const Setting* setting : m.registry.all()) {
        s += setting->name() + (setting->enabled() ? "+" : "-");
        // A setting of none of the four kinds adds only its name and flag.
        if (auto* c = dynamic_cast<const CheckSetting*>(setting)) s += c->value() ? "1" : "0";
        if (auto* n = dynamic_cast<const NumberSetting*>(setting)) s += std::to_string(n->value());
        if (auto* t = dynamic_cast<const TextSetting*>(setting)) s += t->value();
        if (auto* ch = dynamic_cast<const ChoiceSetting*>(setting)) s += std::to_string(ch->index());
        s += ';';
    }
    return s;
}

TEST_F(WiredInputCodec, readListingNamesEveryFieldAndChangesNothing) {
    Editor e;
    setFully(e.input(1));
    e.input(3).smsText.set("");  // not activated, empty: listed all the same
    const std::string before = snapshot(e.model);
    ASSERT_TRUE(pass(e, mode::Reading));
    EXPECT_EQ(snapshot(e.model), before);
    EXPECT_TRUE(ui.shown.empty()) << ui.transcript();

    // Sixteen read lines per input, with a text counting as one, for all eight inputs active or
    // not, plus the control byte: 129.
    ASSERT_EQ(lines.size(), 8u * 16 + 1);
    // Input 1's order: instant flags at 0x1222, then type, text, arm delay, disarm delay,
    // autostart, notifications, and frames or video. Outputs 1 to 8 follow at 0x1219 to 0x1220.
    const std::vector<std::string> input1 = {
        "@RDBF 0X1222", "@RDBF 0X1200", "@RDBF 0X1201", "@RDBF 0X1215", "@RDBF 0X1221", "@RDBF 0X1216",
        "@RDBF 0X1217", "@RDBF 0X1218", "@RDBF 0X1219", "@RDBF 0X121A", "@RDBF 0X121B", "@RDBF 0X121C",
        "@RDBF 0X121D", "@RDBF 0X121E", "@RDBF 0X121F", "@RDBF 0X1220"};
    for (std::size_t i = 0; i < input1.size(); ++i) EXPECT_EQ(lines.lines()[i].readLine, input1[i]) << i;
    // Index 34 is the third line of input 3, whose record starts at 0x1260.
    EXPECT_EQ(lines.lines()[16 * 2 + 2].readLine, "@RDBF 0X1261") << "input 3's text";
    EXPECT_EQ(lines.lines().back().readLine, "@RDBF 0X1080");
    for (const ByteLine& l : lines.lines()) {
        EXPECT_TRUE(l.writeLine.empty()) << l.id;
        // Only text ids (n * 100 + 6) are multi-byte. id < 1000 excludes 1006, input 6's instant
        // flags.
        EXPECT_EQ(l.multiByte, l.id % 100 == 6 && l.id < 1000) << l.id;
    }
}

TEST_F(WiredInputCodec, framesWithoutSdRecordingKeepThePreviousPassValue) {
    Editor e;
    activate(e.input(1));
    e.input(1).alarmSdCard.set(true);
    e.input(1).sdPhoto.set(true);
    e.input(1).sdPhotoFrames.set(4);
    ASSERT_TRUE(encodeInput(e, 1, mode::FileEncoding));

    e.input(1).alarmSdCard.set(false);
    e.input(1).sdPhotoFrames.set(2);
    // With SD recording off, a file pass still writes the frames byte, but with the 4 from the
    // earlier pass, not the 2 now on the page.
    ASSERT_TRUE(encodeInput(e, 1, mode::FileEncoding));
    auto frames = linesOf(117);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->writeLine, "@WRBF 0X1218 0X04");

    ASSERT_TRUE(encodeInput(e, 1, mode::Writing));
    EXPECT_TRUE(linesOf(117).empty()) << "a write without SD recording leaves the frames byte erased";
}

TEST_F(WiredInputCodec, typeAndDelayLinesGoToTheExchangeLog) {
    Editor e;
    activate(e.input(1), 1);
    e.input(1).armDelay.set(10);
    e.input(1).disarmDelay.set(0);
    ASSERT_TRUE(encodeInput(e, 1, mode::Writing));
    const std::vector<std::string> expected = {
        "1вход - \"Тип входа\" :@WRBF 0X1200 0X01", "1вход - \"Тип входа(R)\" :@RDBF 0X1200",
        "1вход - \"Задержка \" :@WRBF 0X1215 0X0A", "1вход - \"Задержка(R)\" :@RDBF 0X1215",
        "1вход - \"Задержка \" :@WRBF 0X1221 0X00", "1вход - \"Задержка(R)\" :@RDBF 0X1221"};
    // Each write line is followed by its read line, for type, arm delay and disarm delay in that
    // order; 10 becomes 0X0A.
    EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()), expected);
}

TEST_F(WiredInputCodec, slotsLieInTheirRecords) {
    // Input 8's record starts at 0x1350: type at offset 0, text at 1, output 8 at 0x20, disarm
    // delay at 0x21 and instant flags at 0x22. 691 is offset 0x28 of input 6's record at 0x12F0.
    EXPECT_EQ(table.address(802), 0x1350);
    EXPECT_EQ(table.address(806), 0x1351);
    EXPECT_EQ(table.address(8050), 0x1371);
    EXPECT_EQ(table.address(1008), 0x1372);
    EXPECT_EQ(table.address(881), 0x1370);
    EXPECT_EQ(table.address(691), 0x1318);
    EXPECT_EQ(table.address(103), 0x1080);
    EXPECT_FALSE(table.has(791)) << "inputs 7 and 8 have no analogue settings";
}

}  // namespace
}  // namespace karvelon
