/*
 * Checks the wireless-input section of the configuration codec against exact image bytes, file
 * text and decoded editor state. Each test builds a SectionHarness over the section's slot
 * definitions and decoders, fills WirelessInputRecord entries of its EditorModel, runs a pass in
 * one exchange mode, and then inspects the image, the listed lines or a model read back. Writes,
 * file encodings and read preparations are compared side by side, because the same field is
 * written, kept or only listed depending on the mode. The last tests call the code conversion and
 * sensor registration helpers directly, with a ScriptedUi that records every message shown.
 */
#include "config/sections/wireless_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "config/conversions.h"
#include "config/cp1251.h"
#include "config/section_harness.h"
#include "files/config_file_format.h"

namespace karvelon {
namespace {

using test::hex2;
using test::imageBytes;
using test::SectionHarness;

// Each input owns 33 bytes from its text base: 20 bytes of SMS text, then the entry delay, exit
// delay, alarm byte, frame byte, eight output bytes and the momentary byte, as the worked example
// lays out. Input 14 starts at 0x1570 + 33 × 13 = 0x171D.
std::uint16_t textBase(int z) { return static_cast<std::uint16_t>(0x1570 + 33 * (z - 1)); }
// Each input's ten six-byte sensor codes fill 60 bytes, so input 16 starts at 0x1780 + 60 × 15 =
// 0x1B04 and its last code byte is 0x1B3F.
std::uint16_t codeBase(int z) { return static_cast<std::uint16_t>(0x1780 + 60 * (z - 1)); }
// Gives the line id of a field of input z. Field 1 is the text, fields 2 to 14 are the single
// bytes in image order, and fields 15 to 24 are the ten codes. For example, id(9, 8) is 1908, the
// byte of output 3.
int id(int z, int field) { return (10 + z) * 100 + field; }

// Builds a byte string from small integers, so that values such as 0x00 and 0xFF can be written
// inline; each int is narrowed to a char.
Bytes raw(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

// A filled slot keeps both of its forms in step: the bytes, and the hex digits the editor shows
// for them.
SensorCodeSlot code(const Bytes& bytes) {
    SensorCodeSlot slot;
    slot.bytes = bytes;
    slot.text = BytesToHex(bytes);
    return slot;
}

// The wireless part of a pass in the device's order: the inputs, then their in-use bytes.
SectionHarness wirelessHarness() {
    return SectionHarness({INIT_BESPROVODKA_new, INIT_BESPROVODKA}, defineWirelessSlots, registerWirelessDecoders);
}

// The file save runs the two encoders the other way round.
SectionHarness wirelessFileHarness() {
    return SectionHarness({INIT_BESPROVODKA, INIT_BESPROVODKA_new}, defineWirelessSlots, registerWirelessDecoders);
}

// A file's text made from the harness's last pass, loaded into `target` as the program's
// file load delivers it: a single byte as "0X00: " and its digits, a multi-byte field raw.
void saveAndLoad(const SectionHarness& source, SectionHarness& target) {
    // The formatted file is parsed back before loading, so the test covers the text format as well
    // as the decoders. A parse failure yields the other variant alternative and stops the test.
    const auto parsed = parseConfigurationFile(formatConfigurationFile(source.lines, Bytes(50, '\xFF')));
    ASSERT_TRUE(std::holds_alternative<ParsedConfigurationFile>(parsed));
    // Each parsed parameter goes to the target's decoder under its id, in the order the file lists
    // them.
    for (const FileParameter& p : std::get<ParsedConfigurationFile>(parsed).parameters)
        target.decoder.LOAD_INTERFACE(p.id, p.bytes.size() == 1 && !p.raw ? "0X00: " + BytesToHex(p.bytes) : p.bytes);
}

// Input 1 of the worked example: "ABC", delays 10 and 0, SMS and call, no SD card, output 2
// for 30 s and momentary, the relay always on.
void fillWorkedExample(WirelessInputRecord& r) {
    // Setting active is what clears the input's bit in the in-use byte. Without it, the record
    // produces no write or file lines at all.
    r.active = true;
    r.smsText = "ABC";
    r.entryDelay = 10;
    r.exitDelay = 0;
    r.sms = true;
    r.call = true;
    // With the expected bytes below, output 2 writes its time 30 as 0x1E and is momentary. Output
    // 8, which is always on, writes 0x00 whatever its time.
    r.outputs[1] = {true, 30, false, true};
    r.outputs[7] = {true, 1, true, false};
}

TEST(WirelessCodec, workedExampleOfInputOneByteForByte) {
    SectionHarness h = wirelessHarness();
    fillWorkedExample(h.model.wireless.record(1));
    ASSERT_TRUE(h.pass(mode::Writing));

    // The test starts from the blank image, so every byte not put below must keep its blank value.
    // That includes the 16 text bytes after "ABC" and its 0x00 terminator.
    ConfigurationImage expected = blankImage();
    const auto put = [&](std::uint16_t address, const Bytes& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) expected[address - kImageBase + i] = byteAt(bytes, i);
    };
    put(0x1570, raw({'A', 'B', 'C', 0x00}));
    // From 0x1584: entry delay 10, exit delay 0, then alarm byte 0xF6 with bits 0 and 3 cleared
    // for SMS and call. Next come the erased frame byte and outputs 1 to 8, where only output 2 is
    // timed (0x1E) and output 8 is always on (0x00). Last is momentary byte 0xFD, with bit 1
    // cleared for output 2.
    put(0x1584, raw({0x0A, 0x00, 0xF6, 0xFF, 0xFF, 0x1E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFD}));
    // The first in-use byte has bit 0 cleared for input 1; a set bit marks an input as unused.
    put(0x1086, raw({0xFE}));
    EXPECT_EQ(h.image(), expected);
    EXPECT_TRUE(h.ui.shown.empty()) << h.ui.transcript();
}

TEST(WirelessCodec, smsTextFillsItsTwentyBytesWithoutTerminatorAndNeverMore) {
    SectionHarness h = wirelessHarness();
    WirelessInputRecord& r = h.model.wireless.record(2);
    r.active = true;
    // Twenty Cyrillic letters become twenty bytes in code page 1251. They fill the text field
    // exactly, so no terminator fits.
    r.smsText = "Датчик движения холл";  // 20 letters
    r.entryDelay = 7;
    ASSERT_TRUE(h.pass(mode::Writing));
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, textBase(2), 20), toCp1251("Датчик движения холл"));
    EXPECT_EQ(img[textBase(2) + 20 - kImageBase], 7);  // the entry delay follows at once

    // A longer text (from a file) is cut to the field: the delay byte stays the delay.
    r.smsText = "Датчик движения холла";
    ASSERT_TRUE(h.pass(mode::Writing));
    // With 21 letters, the last one would land on the entry delay at textBase + 20. The codec cuts
    // the text at 20 bytes, so byte 21 is still the delay 7.
    EXPECT_EQ(imageBytes(h.image(), textBase(2), 21), toCp1251("Датчик движения холл") + '\x07');
}

// Holds one SD-recording choice, the two bytes it must produce, and what decoding those bytes
// gives back.
struct SdCase {
    bool photo;
    int photoFrames;
    int videoLength;
    std::uint8_t alarm;   // SD bits only
    std::uint8_t sdByte;
    int framesBack;       // what the read gives back
    int lengthBack;
};

TEST(WirelessCodec, sdRecordingAsAlarmBitsAndFrameByte) {
    // Video length is stored in units of 5 s, rounded to the nearest unit. 7 s gives 1 unit and
    // reads back as 5 s; 13 s gives 13 / 5 = 2.6, so 3 units and 15 s; 600 s gives 120. Photo
    // clears bit 4 of the alarm byte and stores the frame count, while video clears bit 5.
    const SdCase cases[] = {
        {true, 3, 5, 0xEF, 3, 3, 0},       // photo: bit 4, the frame count
        {false, 1, 7, 0xDF, 1, 0, 5},      // video 7 s: one unit of 5 s, read back as 5 s
        {false, 1, 600, 0xDF, 120, 0, 600},
        {false, 1, 5, 0xDF, 1, 0, 5},
        {false, 1, 13, 0xDF, 3, 0, 15},    // to the nearest unit
    };
    for (const SdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "photo " << c.photo << " length " << c.videoLength);
        // Each case gets a fresh harness, so one case's bytes never reach the next case's image.
        SectionHarness h = wirelessHarness();
        WirelessInputRecord& r = h.model.wireless.record(5);
        r.active = true;
        r.smsText = "SD";
        r.sdRecording = true;
        r.photo = c.photo;
        r.video = !c.photo;
        r.photoFrames = c.photoFrames;
        r.videoLength = c.videoLength;
        ASSERT_TRUE(h.pass(mode::Writing));
        const ConfigurationImage img = h.image();
        // Offset 22 is the alarm byte and offset 23 the frame byte. No other alarm is set, so only
        // the SD bit differs from 0xFF.
        EXPECT_EQ(img[textBase(5) + 22 - kImageBase], c.alarm);
        EXPECT_EQ(img[textBase(5) + 23 - kImageBase], c.sdByte);

        EditorModel back;
        // readBack decodes into a separate model, so the round trip cannot pass merely because the
        // original model still holds the values.
        h.readBack(img, back);
        const WirelessInputRecord& b = back.wireless.record(5);
        EXPECT_TRUE(b.sdRecording);
        EXPECT_EQ(b.photo, c.photo);
        EXPECT_EQ(b.video, !c.photo);
        if (c.photo) {
            EXPECT_EQ(b.photoFrames, c.framesBack);
        } else {
            EXPECT_EQ(b.videoLength, c.lengthBack);
        }
    }
}

TEST(WirelessCodec, withoutSdRecordingTheFrameByteIsNeverWritten) {
    SectionHarness h = wirelessHarness();
    WirelessInputRecord& r = h.model.wireless.record(3);
    r.active = true;
    r.smsText = "x";
    r.photo = true;
    r.photoFrames = 4;  // chosen earlier, SD recording since switched off
    ASSERT_TRUE(h.pass(mode::Writing));
    // With SD recording off, the photo choice is ignored: neither the frame byte nor the alarm bit
    // is written.
    EXPECT_EQ(h.image()[textBase(3) + 23 - kImageBase], 0xFF);
    EXPECT_EQ(h.image()[textBase(3) + 22 - kImageBase], 0xFF);
}

TEST(WirelessCodec, erasedOutputBytesAreLeftOutOfAWriteButKeptInAFile) {
    SectionHarness h = wirelessHarness();
    fillWorkedExample(h.model.wireless.record(1));
    ASSERT_TRUE(h.pass(mode::Writing));
    // In a write, an output that is off gives no line at all.
    EXPECT_TRUE(h.linesOf(id(1, 6)).empty());   // output 1 off
    EXPECT_EQ(h.linesOf(id(1, 7)).size(), 1u);  // output 2 on

    // A file encoding keeps every field of an active input, writing 0xFF for output 1 at 0x1588
    // and for the unset frame byte at 0x1587.
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    const auto off = h.linesOf(id(1, 6));
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0]->writeLine, "@WRBF 0X1588 0XFF");
    EXPECT_EQ(h.linesOf(id(1, 5)).at(0)->writeLine, "@WRBF 0X1587 0XFF");  // the unset frame byte too
}

TEST(WirelessCodec, everyInputHasItsOutputBytesAtItsOwnAddresses) {
    SectionHarness h = wirelessHarness();
    WirelessInputRecord& r = h.model.wireless.record(14);
    r.active = true;
    r.smsText = "14";
    for (int j = 0; j < 8; ++j) r.outputs[static_cast<std::size_t>(j)] = {true, 101 + j, false, j % 2 == 0};
    ASSERT_TRUE(h.pass(mode::Writing));
    const ConfigurationImage img = h.image();
    EXPECT_EQ(textBase(14) + 24, 0x1735);
    EXPECT_EQ(imageBytes(img, 0x1735, 8), raw({101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(img[0x173D - kImageBase], 0xAA);  // momentary groups 1, 3, 5 and 7
    EXPECT_EQ(img[0x1087 - kImageBase], 0xDF);  // input 14 is bit 5 of the second in-use byte
}

TEST(WirelessCodec, unusedInputsAreLeftOutOfWriteAndFileButListedForARead) {
    SectionHarness h = wirelessHarness();
    WirelessInputRecord& unused = h.model.wireless.record(4);
    // An inactive input keeps its text and codes in the editor, even though none of it is encoded.
    unused.smsText = "kept in the editor";
    unused.codes[0] = code(raw({1, 2, 3, 4, 5, 6}));

    for (ExchangeMode m : {mode::Writing, mode::FileEncoding}) {
        ASSERT_TRUE(h.pass(m));
        for (int f = 1; f <= 24; ++f) EXPECT_TRUE(h.linesOf(id(4, f)).empty()) << f;
    }
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    // The in-use byte itself is still encoded; 0xFF there marks all of inputs 1 to 8 as unused.
    EXPECT_EQ(h.linesOf(901).at(0)->writeLine, "@WRBF 0X1086 0XFF");

    // The read preparation names every field of every input once, and changes nothing.
    h.model.wireless.record(9).active = true;
    const std::string textBefore = unused.smsText;
    ASSERT_TRUE(h.pass(mode::Reading));
    // 16 inputs × 24 fields, plus the two in-use bytes, gives 386 listed lines, each with a read
    // line and an empty write line.
    EXPECT_EQ(h.lines.size(), 16u * 24u + 2u);
    for (int f = 1; f <= 24; ++f) {
        const auto listed = h.linesOf(id(4, f));
        ASSERT_EQ(listed.size(), 1u);
        // Only the text and the ten codes span several bytes; fields 2 to 14 are single bytes.
        EXPECT_EQ(listed[0]->multiByte, f == 1 || f >= 15) << f;
        EXPECT_TRUE(listed[0]->writeLine.empty());
    }
    // Input 4's first code is at codeBase(4) = 0x1780 + 180 = 0x1834.
    EXPECT_EQ(h.linesOf(id(4, 15)).at(0)->readLine, "@RDBF 0X1834");
    EXPECT_EQ(unused.smsText, textBefore);
    EXPECT_EQ(unused.codes[0].bytes, raw({1, 2, 3, 4, 5, 6}));
}

TEST(WirelessCodec, aWriteRefusesAnInputInUseWithoutSmsText) {
    SectionHarness h = wirelessHarness();
    fillWorkedExample(h.model.wireless.record(1));
    h.model.wireless.record(6).active = true;
    // An active input with empty SMS text stops the whole write, and the session falls back to
    // idle.
    EXPECT_FALSE(h.pass(mode::Writing));
    EXPECT_TRUE(h.ui.saw("Беспроводные датчики. Не заполнено поле \"ТЕКСТ SMS\" БПВхода 6")) << h.ui.transcript();
    EXPECT_EQ(h.session, mode::Idle);

    // A file keeps such an input as it is.
    h.ui.shown.clear();
    // The file encoding does not require the text, so the same model encodes without any message.
    EXPECT_TRUE(h.pass(mode::FileEncoding));
    EXPECT_TRUE(h.ui.shown.empty());
}

TEST(WirelessCodec, aCodeThatIsNotHexadecimalIsRefusedInWriteAndFile) {
    for (ExchangeMode m : {mode::Writing, mode::FileEncoding}) {
        SectionHarness h = wirelessHarness();
        WirelessInputRecord& r = h.model.wireless.record(11);
        r.active = true;
        r.smsText = "x";
        r.codes[2].text = "12AB34CD56GZ";  // typed; its bytes never converted
        // The bytes field holds a well-formed six-byte value, so the refusal checked below must
        // come from checking the typed text.
        r.codes[2].bytes = Bytes(6, '\xFF');
        EXPECT_FALSE(h.pass(m));
        EXPECT_TRUE(h.ui.saw("Беспроводные датчики. Код БПД №3 БПВхода 11 содержит символы, не являющиеся "
                             "шестнадцатеричными цифрами (0-9, A-F)"))
            << h.ui.transcript();
        EXPECT_EQ(h.session, mode::Idle);

        // The read preparation does not look at codes.
        EXPECT_TRUE(h.pass(mode::Reading));
    }
}

TEST(WirelessCodec, sensorCodesTakeExactlySixBytesAndUnusedSlotsReadAsEmpty) {
    SectionHarness h = wirelessHarness();
    WirelessInputRecord& r = h.model.wireless.record(16);
    r.active = true;
    r.smsText = "codes";
    // A 0x00 inside a code is data, not a terminator; all six bytes are written as given.
    r.codes[0] = code(raw({0x1B, 0x00, 0x4A, 0x00, 0x39, 0x39}));  // 0x00 inside a code
    r.codes[7] = code(raw({0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x00}));  // slot 8, last byte 0x00
    r.codes[9] = code(raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    ASSERT_TRUE(h.pass(mode::Writing));
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, codeBase(16), 6), r.codes[0].bytes);
    // Empty slot 2 is written as six 0xFF bytes.
    EXPECT_EQ(imageBytes(img, codeBase(16) + 6, 6), Bytes(6, '\xFF'));
    // Slot 8 starts at codeBase + 7 × 6 = codeBase + 42.
    EXPECT_EQ(imageBytes(img, codeBase(16) + 42, 6), r.codes[7].bytes);
    EXPECT_EQ(codeBase(16) + 59, 0x1B3F);  // the last code byte of the image

    EditorModel back;
    // A stale code in slot 2 shows that decoding an erased slot clears the slot rather than
    // leaving the old value.
    back.wireless.record(16).codes[1] = code(raw({9, 9, 9, 9, 9, 9}));  // to be overwritten
    h.readBack(img, back);
    const auto& codes = back.wireless.record(16).codes;
    EXPECT_EQ(codes[0].text, "1B004A003939");
    EXPECT_EQ(codes[0].bytes, r.codes[0].bytes);
    // Six 0xFF bytes decode to an empty slot with empty text. FFFFFFFFFF01, which is not all 0xFF,
    // remains a code.
    EXPECT_TRUE(codes[1].empty());
    EXPECT_EQ(codes[1].text, "");
    EXPECT_EQ(codes[7].text, "A1B2C3D4E500");
    EXPECT_EQ(codes[9].text, "FFFFFFFFFF01");
}

// Sixteen inputs in use, each different, reaching every kind of value their fields hold:
// texts of every length up to 20, delays, each alarm, photo, video and no SD card, outputs
// off, timed and always on, momentary groups, and codes in all ten slots.
void fillAllInputs(EditorModel& m) {
    // The sixteen texts run from 1 to 20 characters; input 5 gets the 20-letter one that fills its
    // field.
    const char* texts[] = {"A", "Окно", "Дверь гаража", "Подвал", "Датчик движения холл", "Кухня 2", "Ворота",
                           "Балкон", "Детская", "Спальня #1", "Кладовая", "Чердак", "Котельная", "Терраса",
                           "Баня", "Периметр участка"};
    for (int z = 1; z <= 16; ++z) {
        WirelessInputRecord& r = m.wireless.record(z);
        r.active = true;
        r.smsText = texts[z - 1];
        // Inputs 5, 10 and 15 control 24 hours and have both delays at 0. The others get entry
        // delays (z × 15) mod 255, from 15 to 240, and exit delays 254 − z, from 238 to 253.
        r.control24 = z % 5 == 0;
        r.entryDelay = r.control24 ? 0 : (z * 15) % 255;
        r.exitDelay = r.control24 ? 0 : 254 - z;
        r.sms = z % 2 == 1;
        r.mms = z % 3 == 0;
        r.email = z % 4 == 1;
        r.call = z % 3 != 0;
        r.sdRecording = z % 3 != 2;
        r.photo = z % 2 == 0;
        r.video = !r.photo;
        r.photoFrames = 1 + z % 5;
        // Lengths are multiples of 5 s, from 40 s for input 1 to 565 s for input 16, so the 5 s
        // units lose nothing on the way back.
        r.videoLength = 5 * (1 + z * 7);
        for (int j = 0; j < 8; ++j) {
            WirelessOutput& o = r.outputs[static_cast<std::size_t>(j)];
            o.on = (z + j) % 3 != 0;
            o.alwaysOn = (z + j) % 4 == 0;
            o.time = 1 + (z * 31 + j * 17) % 250;
            o.momentary = (z * j) % 5 == 1;
        }
        for (int k = 0; k < 10; ++k) {
            if ((z + k) % 4 == 3) continue;  // some slots stay empty
            // Each code mixes 0x00 with bytes from 0xA0 up, and slot 10 ends in 0x00.
            r.codes[static_cast<std::size_t>(k)] =
                code(raw({z, k, 0x00, 0xA0 + k, 0x39, k == 9 ? 0x00 : 0x39}));
        }
    }
}

TEST(WirelessCodec, writeReadWriteOfAllSixteenInputsIsByteIdentical) {
    SectionHarness h = wirelessHarness();
    fillAllInputs(h.model);
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    // This image is the reference that a write from the decoded model must reproduce byte for
    // byte.
    const ConfigurationImage first = h.image();

    SectionHarness again = wirelessHarness();
    // Decoding into a second harness and writing again catches any field whose encoding loses
    // information.
    h.readBack(first, again.model);
    for (int z = 1; z <= 16; ++z) {
        SCOPED_TRACE(z);
        const WirelessInputRecord& a = h.model.wireless.record(z);
        const WirelessInputRecord& b = again.model.wireless.record(z);
        EXPECT_TRUE(b.active);
        EXPECT_EQ(b.smsText, a.smsText);
        for (int k = 5; k < 10; ++k) EXPECT_EQ(b.codes[static_cast<std::size_t>(k)].bytes, a.codes[static_cast<std::size_t>(k)].bytes);
    }
    ASSERT_TRUE(again.pass(mode::Writing)) << again.ui.transcript();
    EXPECT_EQ(again.image(), first);
}

TEST(WirelessCodec, fileSaveLoadSaveOfAllSixteenInputsIsByteIdentical) {
    SectionHarness h = wirelessFileHarness();
    fillAllInputs(h.model);
    h.model.wireless.record(7).active = false;  // an unused input is not in the file
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    // The first save's formatted text is the reference the second save must match.
    const Bytes first = formatConfigurationFile(h.lines, Bytes(50, '\xFF'));

    SectionHarness loaded = wirelessFileHarness();
    saveAndLoad(h, loaded);
    // Input 7 was left out of the file, and the loaded in-use byte marks it unused.
    EXPECT_FALSE(loaded.model.wireless.record(7).active);
    EXPECT_EQ(loaded.model.wireless.record(16).smsText, "Периметр участка");
    ASSERT_TRUE(loaded.pass(mode::FileEncoding));
    EXPECT_EQ(formatConfigurationFile(loaded.lines, Bytes(50, '\xFF')), first);
}

TEST(WirelessCodec, decodersOfTheRecordFields) {
    SectionHarness h = wirelessHarness();
    WirelessInputRecord& r = h.model.wireless.record(9);

    // An erased delay byte, 0xFF, decodes to 0, while 0x2D decodes as 45.
    h.decode(id(9, 2), 0xFF);
    EXPECT_EQ(r.entryDelay, 0);
    h.decode(id(9, 3), 0x2D);
    EXPECT_EQ(r.exitDelay, 45);

    // An erased alarm byte clears the alarms but keeps the recording kind chosen.
    r.sms = r.control24 = r.sdRecording = true;
    r.photo = false;
    r.video = true;
    // 0xFF clears every alarm flag, SD recording included, but keeps the photo-or-video choice.
    h.decode(id(9, 4), 0xFF);
    EXPECT_FALSE(r.sms || r.control24 || r.sdRecording);
    EXPECT_TRUE(r.video);
    h.decode(id(9, 4), 0xA2);  // 1010 0010: SMS, e-mail, call, photo, 24 hours
    EXPECT_TRUE(r.sms && r.email && r.call && r.photo && r.sdRecording && r.control24);
    EXPECT_FALSE(r.mms || r.video);

    const struct {
        std::string value;
        bool on, alwaysOn;
        int time;
    } outputs[] = {{"FF", false, false, 17}, {"00", true, true, 1}, {"0X00: 2A", true, false, 42}, {"", false, false, 1}};
    r.outputs[2].time = 17;
    for (const auto& c : outputs) {
        // LOAD_INTERFACE takes the value as text, so the cases cover plain hex digits, the file's
        // prefixed form and the empty string.
        h.decoder.LOAD_INTERFACE(id(9, 8), c.value);
        EXPECT_EQ(r.outputs[2].on, c.on) << c.value;
        EXPECT_EQ(r.outputs[2].alwaysOn, c.alwaysOn) << c.value;
        EXPECT_EQ(r.outputs[2].time, c.time) << c.value;
    }

    // 0x7E has bits 0 and 7 cleared, which makes outputs 1 and 8 momentary; set bits leave the
    // other outputs non-momentary.
    h.decode(id(9, 14), 0x7E);
    EXPECT_TRUE(r.outputs[0].momentary && r.outputs[7].momentary);
    EXPECT_FALSE(r.outputs[1].momentary);

    // A text from a file arrives with its terminator; an erased field is no text at all.
    h.decode(id(9, 1), toCp1251("Гараж") + '\0');
    EXPECT_EQ(r.smsText, "Гараж");
    // Twenty 0xFF bytes are an erased field and give empty text.
    h.decode(id(9, 1), Bytes(20, '\xFF'));
    EXPECT_EQ(r.smsText, "");

    // Id 91 is the in-use byte of inputs 9 to 16. 0x81 sets bits 0 and 7, so inputs 9 and 16
    // become unused and input 10 becomes in use.
    h.decode(91, 0x81);  // inputs 9 and 16 not in use
    EXPECT_FALSE(h.model.wireless.record(9).active);
    EXPECT_TRUE(h.model.wireless.record(10).active);
    EXPECT_FALSE(h.model.wireless.record(16).active);
    // An empty value leaves input 10 unused as well.
    h.decoder.LOAD_INTERFACE(91, "");
    EXPECT_FALSE(h.model.wireless.record(10).active);

    // Ids outside the inputs' fields are not theirs.
    EXPECT_FALSE(h.decoder.handles(1125));
    EXPECT_FALSE(h.decoder.handles(2701));
    EXPECT_TRUE(h.decoder.handles(2624));
}

TEST(WirelessCodec, zoneRowsAreDecodedFromTheirIds) {
    SectionHarness h = wirelessHarness();
    ZoneSettings& z = h.model.wireless.zone(3);  // ids 914 .. 917
    // For the row type, 1 selects MMS and 0xFF selects SMS; an unknown value such as 5 changes
    // nothing.
    h.decode(914, 1);
    EXPECT_TRUE(z.typeMms.value());
    h.decode(914, 5);  // unknown: left as it was
    EXPECT_TRUE(z.typeMms.value());
    h.decode(914, 0xFF);
    EXPECT_TRUE(z.typeSms.value());

    h.decode(915, toCp1251("Сарай") + '\0');
    EXPECT_EQ(z.name.value(), "Сарай");

    // An output choice of 8 is kept, while 9 falls back to index 0.
    h.decode(916, 8);
    EXPECT_EQ(z.output.index(), 8);
    h.decode(916, 9);
    EXPECT_EQ(z.output.index(), 0);

    h.decode(917, 40);
    EXPECT_EQ(z.actionTime.value(), 40);
    z.power.set(true);
    // An erased action time gives 1 and sets the all flag; an empty value gives 0.
    h.decode(917, 0xFF);
    EXPECT_EQ(z.actionTime.value(), 1);
    EXPECT_TRUE(z.all.value());
    h.decoder.LOAD_INTERFACE(917, "");
    EXPECT_EQ(z.actionTime.value(), 0);

    EXPECT_TRUE(h.decoder.handles(965));  // zone 15's last id
    EXPECT_FALSE(h.table.has(914));        // no address: a file carries them, no image does
}

TEST(WirelessCodec, convertCodeBetweenDigitsAndBytes) {
    test::ScriptedUi ui;
    // With 1 as the first argument, twelve hex digits in either case become six bytes. With 2, six
    // bytes become upper-case digits, leading zeros included.
    EXPECT_EQ(CONVERT_CODE_BPD(1, 2, "1b2C3d4E5f60", ui), raw({0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60}));
    EXPECT_EQ(CONVERT_CODE_BPD(2, 2, raw({0x01, 0xAB, 0x00, 0x0F, 0x10, 0xFF}), ui), "01AB000F10FF");
    EXPECT_TRUE(ui.shown.empty());

    // Fewer than twelve digits give an empty result and a message naming the slot number passed as
    // the second argument.
    EXPECT_EQ(CONVERT_CODE_BPD(1, 4, "12345", ui), "");
    EXPECT_TRUE(ui.saw("Длина кода БПД №4менее 12 символов(в 10-м коде)")) << ui.transcript();
    ui.shown.clear();
    // Empty input, or a single NUL, counts as no code in both directions and shows no message.
    for (const std::string& nothing : {std::string{}, std::string(1, '\0')}) {
        EXPECT_EQ(CONVERT_CODE_BPD(1, 1, nothing, ui), "");
        EXPECT_EQ(CONVERT_CODE_BPD(2, 1, nothing, ui), "");
    }
    // Non-hex digits also give an empty result, and this conversion shows nothing.
    EXPECT_EQ(CONVERT_CODE_BPD(1, 1, "12AB34CD56GZ", ui), "");
    EXPECT_TRUE(ui.shown.empty());
}

// The registration tests work on a bare model and ScriptedUi, with no harness or image.
class RegistrationTest : public ::testing::Test {
protected:
    WirelessInputRecord& input(int n) { return model.wireless.record(n); }
    EditorModel model;
    test::ScriptedUi ui;
};

TEST_F(RegistrationTest, aCodeGoesIntoTheFirstFreeSlotAndA1BCodeEndsIn3939) {
    input(2).codes[0] = code(raw({1, 1, 1, 1, 1, 1}));
    input(2).codes[2] = code(raw({3, 3, 3, 3, 3, 3}));
    // DECODE_BPD puts the code into the first empty slot, here slot 2 between two taken ones. A
    // code starting 1B has its last two bytes replaced by 0x39 0x39.
    ASSERT_TRUE(DECODE_BPD(model, ui, 2, "1B4A7C2E0512"));
    EXPECT_EQ(input(2).codes[1].text, "1B4A7C2E3939");
    EXPECT_EQ(input(2).codes[1].bytes, raw({0x1B, 0x4A, 0x7C, 0x2E, 0x39, 0x39}));

    // This code does not start with 1B and is stored unchanged in slot 4, the next free slot after
    // the taken slot 3.
    ASSERT_TRUE(DECODE_BPD(model, ui, 2, "2A0000000001"));
    EXPECT_EQ(input(2).codes[3].text, "2A0000000001");
    EXPECT_EQ(input(2).codes[2].text, "030303030303");  // taken slots are left alone
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(RegistrationTest, aSixthSensorIsRefusedAndTheSlotsStayAsTheyWere) {
    // Five registrations fill slots 1 to 5.
    for (int k = 1; k <= 5; ++k) ASSERT_TRUE(DECODE_BPD(model, ui, 7, "A0000000000" + std::to_string(k)));
    const auto before = input(7).codes;
    // A sixth registration is refused with a message, and every slot keeps its text and bytes.
    EXPECT_FALSE(DECODE_BPD(model, ui, 7, "B00000000006"));
    EXPECT_TRUE(ui.saw("Нет свободного места. Зарегистрировано 5 датчиков"));
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(input(7).codes[k].text, before[k].text);
        EXPECT_EQ(input(7).codes[k].bytes, before[k].bytes);
    }
    EXPECT_TRUE(input(7).codes[5].empty());  // slots 6..10 are not the registration's
}

TEST_F(RegistrationTest, withoutAnInputNothingIsRegistered) {
    // For input 0, the call fails without a message, and no record gains a code.
    EXPECT_FALSE(DECODE_BPD(model, ui, 0, "A00000000001"));
    EXPECT_TRUE(ui.shown.empty());
    for (const WirelessInputRecord& r : model.wireless.records)
        for (const SensorCodeSlot& s : r.codes) EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace karvelon
