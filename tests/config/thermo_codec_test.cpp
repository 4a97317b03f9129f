/*
 * Tests the thermosensor section codec through a SectionHarness built from one general encoder,
 * six per-sensor encoders, and the thermo slot and decoder registrations. Each test sets sensors
 * in the editor model, runs a pass in Writing, FileEncoding or Reading mode, and then checks one
 * of three things: image bytes at fixed addresses, the lines emitted for each id, or the questions
 * and messages recorded by the harness UI. A fresh harness reads the written image back to close
 * the loop. File text is saved, reloaded and saved again to show it comes back unchanged. The
 * fixture resets the model with ThermoRules before every test, so any sensor a test leaves alone
 * starts from those defaults.
 */
#include "config/sections/thermo_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "config/cp1251.h"
#include "config/section_file.h"
#include "config/section_harness.h"
#include "editor/thermo_rules.h"

namespace karvelon {
namespace {

using test::Encoder;
using test::imageBytes;
using test::SectionHarness;
using test::settingValues;

// Each sensor owns a 25-byte settings block starting at 0x13B3. The name fills the first 20 bytes,
// then come output at +20, alarm minimum at +21, alarm maximum at +22 and comfort at +24. Sensor
// 2's block therefore starts at 0x13CC.
constexpr std::uint16_t settingsOf(int k) { return static_cast<std::uint16_t>(0x13B3 + 25 * (k - 1)); }
// Each sensor's code takes 8 bytes starting at 0x1380, one byte per pair of hex digits. Sensor 6's
// code starts at 0x13A8 and ends just before the flag bytes at 0x13B0.
constexpr std::uint16_t codeOf(int k) { return static_cast<std::uint16_t>(0x1380 + 8 * (k - 1)); }

std::vector<Encoder> thermoEncoders() {
    // INIT_TERMO_0 comes first. Each lambda captures k by value, so sensor k's encoder keeps its
    // own number after the loop ends.
    std::vector<Encoder> encoders{INIT_TERMO_0};
    for (int k = 1; k <= 6; ++k)
        encoders.push_back([k](EncodeContext& ctx, EditorModel& m) { return INIT_TERMO(ctx, m, k); });
    return encoders;
}

// The write side and every read side are built by this one function, so a readback decodes with
// the same slots and decoders that wrote the image.
SectionHarness thermoHarness() { return SectionHarness(thermoEncoders(), defineThermoSlots, registerThermoDecoders); }

class ThermoCodec : public ::testing::Test {
protected:
    // The defaults are applied before any test touches the model.
    ThermoCodec() : h(thermoHarness()) { ThermoRules().reset(h.model); }

    // A sensor in use, with a name and a code, so that a write asks nothing.
    ThermoSensorSettings& use(int k, const std::string& code = "28FF4A1B00000012") {
        ThermoSensorSettings& s = h.model.thermoSensor(k);
        s.on.set(true);
        // A non-blank name avoids the empty-name question in a write, and the default 16-digit
        // code passes the write's length and hex checks.
        s.name.set("Датчик" + std::to_string(k));
        s.code.set(code);
        return s;
    }

    // Every sensor on and set away from its defaults.
    void useAllSensors() {
        // Sensor 6's empty code is accepted and written as a lone terminator. The other five are
        // full 16-digit codes, some with 0x00 and 0xFF bytes.
        const char* codes[] = {"28FF4A1B00000012", "28000000000000FF", "1000A1B2C3D4E5F6",
                               "2800FFFFFFFFFF00", "22FFFFFFFFFFFFFF", ""};
        for (int k = 1; k <= 6; ++k) {
            ThermoSensorSettings& s = use(k, codes[k - 1]);
            // Sensor 2's name has 19 characters, the longest that still leaves room for the
            // terminator in the 20-byte field.
            s.name.set(k == 2 ? "Девятнадцать знаков" : "Котёл " + std::to_string(k));
            // The values stay within -55..125, the range the layout cases store as one signed
            // byte.
            s.alarmMin.set(-55 + k);
            s.alarmMax.set(125 - k);
            s.control.set(k % 2 == 1);
            s.autoControl.set(k % 3 == 0);
            s.output.set(k + 1);
            s.economy.set(-k);
            s.comfort.set(20 + k);
        }
        // A cleared output is written as the erased byte 0xFF and reads back as index -1.
        h.model.thermoSensor(6).output.clear();
    }

    SectionHarness h;
};

// Lists the sensors to switch on, to control and to auto-regulate, together with the three flag
// bytes a write should produce.
struct FlagCase {
    const char* name;
    std::vector<int> on, controlled, autoRegulated;
    std::uint8_t expected[3];  // 0x13B0, 0x13B1, 0x13B2
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

class ThermoFlags : public ThermoCodec, public ::testing::WithParamInterface<FlagCase> {};

// Each flag byte holds sensor k at bit k-1, and a 0 bit means set. For example, sensors 1 and 3 on
// clear bits 0 and 2: 0xFF minus 0x05 gives 0xFA.
TEST_P(ThermoFlags, areActiveLowOneBitPerSensorAndReadBack) {
    const FlagCase& c = GetParam();
    for (int k : c.on) use(k);
    for (int k : c.controlled) h.model.thermoSensor(k).control.set(true);
    for (int k : c.autoRegulated) h.model.thermoSensor(k).autoControl.set(true);
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, 0x13B0, 3), Bytes(reinterpret_cast<const char*>(c.expected), 3));

    // A separate harness decodes the image, so nothing can carry over from the model that wrote
    // it.
    SectionHarness read = thermoHarness();
    h.readBack(img, read.model);
    for (const ThermoSensorSettings& s : read.model.thermo) {
        // Tells whether this sensor's number appears in the given list.
        const auto in = [&s](const std::vector<int>& ks) { return std::find(ks.begin(), ks.end(), s.number) != ks.end(); };
        EXPECT_EQ(s.on.value(), in(c.on)) << s.number;
        EXPECT_EQ(s.control.value(), in(c.controlled)) << s.number;
        EXPECT_EQ(s.autoControl.value(), in(c.autoRegulated)) << s.number;
    }
}

// With all six sensors set, bits 0-5 are clear, giving 0xC0. Auto-regulation on sensor 6 alone
// clears only bit 5, giving 0xDF.
INSTANTIATE_TEST_SUITE_P(
    Examples, ThermoFlags,
    ::testing::Values(FlagCase{"sensors1And3On1Controlled", {1, 3}, {1}, {}, {0xFA, 0xFE, 0xFF}},
                      FlagCase{"noSensor", {}, {}, {}, {0xFF, 0xFF, 0xFF}},
                      // Bits 6 and 7 stay 1 whatever the sensors.
                      FlagCase{"allSix", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {6}, {0xC0, 0xC0, 0xDF}}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds one field change applied to a used sensor, the bytes expected at one address, and a check
// run on the sensor after it is read back.
struct LayoutCase {
    const char* name;
    int sensor;
    std::function<void(ThermoSensorSettings&)> set;
    std::uint16_t address;
    Bytes expected;
    std::function<void(const ThermoSensorSettings&)> checkReadBack;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class ThermoLayout : public ThermoCodec, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ThermoLayout, writeLaysTheFieldAtItsAddressAndAReadGivesItBack) {
    const LayoutCase& c = GetParam();
    c.set(use(c.sensor));
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage img = h.image();
    EXPECT_EQ(imageBytes(img, c.address, c.expected.size()), c.expected);

    SectionHarness read = thermoHarness();
    h.readBack(img, read.model);
    c.checkReadBack(read.model.thermoSensor(c.sensor));
}

// Temperatures are one two's-complement byte: -10 is 0xF6 (256-10), -55 is 0xC9 and 125 is 0x7D. A
// short name ends with 0x00 and the byte after it stays 0xFF. Codes are 8 raw bytes, a lower-case
// code reads back upper case, and an empty code is 0x00 followed by erased bytes. The output byte
// is the output index, and a cleared output stays 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Examples, ThermoLayout,
    ::testing::Values(
        LayoutCase{"alarmMinMinus10", 2, [](ThermoSensorSettings& s) { s.alarmMin.set(-10); }, settingsOf(2) + 21,
                   "\xF6", [](const ThermoSensorSettings& s) { EXPECT_EQ(s.alarmMin.value(), -10); }},
        LayoutCase{"lowestTemperature", 3, [](ThermoSensorSettings& s) { s.comfort.set(-55); }, settingsOf(3) + 24,
                   "\xC9", [](const ThermoSensorSettings& s) { EXPECT_EQ(s.comfort.value(), -55); }},
        LayoutCase{"highestTemperature", 6, [](ThermoSensorSettings& s) { s.alarmMax.set(125); }, settingsOf(6) + 22,
                   "\x7D", [](const ThermoSensorSettings& s) { EXPECT_EQ(s.alarmMax.value(), 125); }},
        LayoutCase{"nameKotel", 1, [](ThermoSensorSettings& s) { s.name.set("Kotel"); }, 0x13B3,
                   Bytes("Kotel\0\xFF", 7), [](const ThermoSensorSettings& s) { EXPECT_EQ(s.name.value(), "Kotel"); }},
        LayoutCase{"nineteenCharacterName", 4, [](ThermoSensorSettings& s) { s.name.set("Котельная подвал 19"); },
                   settingsOf(4), toCp1251("Котельная подвал 19") + '\0',
                   [](const ThermoSensorSettings& s) { EXPECT_EQ(s.name.value(), "Котельная подвал 19"); }},
        // A file may bring a longer name: it stops at the field's end, before the output byte.
        LayoutCase{"longNameCutToItsField", 5,
                   [](ThermoSensorSettings& s) {
                       // This name has 21 characters, one more than the 20-byte field, so only its
                       // first 20 are written, directly followed by output byte 0x02.
                       s.name.set("Котельная подвал дома");
                       s.output.set(2);
                   },
                   settingsOf(5), toCp1251("Котельная подвал дом") + '\x02',
                   [](const ThermoSensorSettings& s) { EXPECT_EQ(s.name.value(), "Котельная подвал дом"); }},
        LayoutCase{"codeBothWays", 1, [](ThermoSensorSettings&) {}, 0x1380, Bytes("\x28\xFF\x4A\x1B\0\0\0\x12", 8),
                   [](const ThermoSensorSettings& s) { EXPECT_EQ(s.code.value(), "28FF4A1B00000012"); }},
        LayoutCase{"lowerCaseCode", 6, [](ThermoSensorSettings& s) { s.code.set("28ff4a1b00000012"); }, codeOf(6),
                   Bytes("\x28\xFF\x4A\x1B\0\0\0\x12", 8),
                   [](const ThermoSensorSettings& s) { EXPECT_EQ(s.code.value(), "28FF4A1B00000012"); }},
        LayoutCase{"emptyCodeIsItsTerminator", 3, [](ThermoSensorSettings& s) { s.code.set(""); }, codeOf(3),
                   Bytes("\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8),
                   [](const ThermoSensorSettings& s) { EXPECT_EQ(s.code.value(), ""); }},
        LayoutCase{"relay", 2, [](ThermoSensorSettings& s) { s.output.set(7); }, settingsOf(2) + 20, "\x07",
                   [](const ThermoSensorSettings& s) { EXPECT_EQ(s.output.index(), 7); }},
        LayoutCase{"noOutputStaysErased", 2, [](ThermoSensorSettings& s) { s.output.clear(); }, settingsOf(2) + 20,
                   "\xFF", [](const ThermoSensorSettings& s) { EXPECT_EQ(s.output.index(), -1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Sensor 5 is switched off while its control and auto flags stay set.
TEST_F(ThermoCodec, sensorSwitchedOffLeavesNoLinesButTheFlagsAreWritten) {
    for (int k = 1; k <= 6; ++k) {
        use(k).control.set(true);
        h.model.thermoSensor(k).autoControl.set(true);
    }
    // Its boxes below "включен" stay as they were; only the sensor-on bit tells it is off.
    h.model.thermoSensor(5).on.set(false);
    for (ExchangeMode m : {mode::FileEncoding, mode::Writing}) {
        SCOPED_TRACE(m);
        ASSERT_TRUE(h.pass(m)) << h.ui.transcript();
        // Sensor 5's code (35), name (64) and five single bytes (65-69) produce no lines. Each of
        // the three flag bytes (37-39) still gets exactly one line.
        for (int id : {35, 64, 65, 66, 67, 68, 69}) EXPECT_TRUE(h.linesOf(id).empty()) << id;
        for (int id : {37, 38, 39}) EXPECT_EQ(h.linesOf(id).size(), 1u) << id;
        // The neighbouring fields, sensor 4's code and sensor 6's name, are still written.
        EXPECT_FALSE(h.linesOf(34).empty());
        EXPECT_FALSE(h.linesOf(70).empty());
    }
    // Sensors 1-4 and 6 on clear bits 0-3 and 5, giving 0xD0. The control and auto bytes still
    // clear sensor 5's bit, giving 0xC0.
    EXPECT_EQ(imageBytes(h.image(), 0x13B0, 3), "\xD0\xC0\xC0");
    // Sensor 5's settings block and code block keep their erased 0xFF bytes.
    EXPECT_EQ(imageBytes(h.image(), settingsOf(5), 25), Bytes(25, '\xFF'));
    EXPECT_EQ(imageBytes(h.image(), codeOf(5), 8), Bytes(8, '\xFF'));
}

TEST_F(ThermoCodec, multiByteFieldsCarryTheirReadLineOnTheFirstByteOnly) {
    use(2).name.set("Kotel");
    ASSERT_TRUE(h.pass(mode::Writing));
    // Sensor 2's name id is 46. Five characters plus a terminator give six lines, and only the
    // first line carries the read command for 0x13CC.
    const auto name = h.linesOf(46);
    ASSERT_EQ(name.size(), 6u);
    EXPECT_EQ(name[0]->readLine, "@RDBF 0X13CC");
    for (std::size_t i = 0; i < name.size(); ++i) {
        EXPECT_TRUE(name[i]->multiByte);
        EXPECT_EQ(name[i]->readLine.empty(), i > 0) << i;
    }
    // Sensor 2's code id is 32, and its first line writes the code's first byte 0x28 at 0x1388.
    EXPECT_EQ(h.linesOf(32).front()->writeLine, "@WRBF 0X1388 0X28");
    EXPECT_EQ(h.linesOf(47).front()->writeLine, "@WRBF 0X13E0 0X00");  // output "Выход1"
    // Name, code, then the single bytes, in the device's order.
    const std::vector<int> sensor2 = {46, 32, 47, 48, 49, 50, 51};
    // Sensor 2's ids must appear as one contiguous run, in this order, among all emitted ids.
    const auto ids = h.idsInOrder();
    EXPECT_TRUE(std::search(ids.begin(), ids.end(), sensor2.begin(), sensor2.end()) != ids.end());
}

// Holds the sensor to test, the answer given to the question, and the exact question text
// expected.
struct QuestionCase {
    int sensor;
    Answer answer;
    const char* question;
};

class EmptyName : public ThermoCodec, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(EmptyName, inAWriteAsksWhetherToCancel) {
    const QuestionCase& c = GetParam();
    // A name made only of blanks counts as empty.
    use(c.sensor).name.set("   ");
    h.ui.answers.push_back(c.answer);
    const bool accepted = h.pass(mode::Writing);
    ASSERT_EQ(h.ui.questions.size(), 1u);
    EXPECT_EQ(h.ui.questions[0], c.question);
    // Answering Yes cancels the write: the pass fails and the session returns to Idle.
    if (c.answer == Answer::Yes) {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(h.session, mode::Idle);
        // 40 + 6*(k-1) is sensor k's name id, and a cancelled write leaves it with no lines.
        EXPECT_TRUE(h.linesOf(40 + 6 * (c.sensor - 1)).empty());
    } else {
        EXPECT_TRUE(accepted);
        EXPECT_EQ(h.session, mode::Writing);
        // Answering No writes the blanks as they stand, followed by the terminator.
        EXPECT_EQ(imageBytes(h.image(), settingsOf(c.sensor), 4), "   " + Bytes(1, '\0'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sensors, EmptyName,
    ::testing::Values(
        QuestionCase{1, Answer::Yes, "НЕ заполнено поле НАЗВАНИЕ ТЕРМОДАТЧИКА1.\r\n     Отменить запись?"},
        QuestionCase{4, Answer::Yes, "НЕ заполнено поле НАЗВАНИЕ ТЕРМОДАТЧИКА 4.\r\n     Отменить запись?"},
        QuestionCase{6, Answer::No, "НЕ заполнено поле НАЗВАНИЕ ТЕРМОДАТЧИКА6.\r\n     Отменить запись?"}));

// A file save does not ask about an empty name. Sensor 3's name (id 52) becomes a single
// terminator at 0x13E5, which is settingsOf(3).
TEST_F(ThermoCodec, fileSaveAsksNothingAboutAnEmptyName) {
    use(3).name.set("");
    ASSERT_TRUE(h.pass(mode::FileEncoding));
    EXPECT_TRUE(h.ui.questions.empty());
    ASSERT_EQ(h.linesOf(52).size(), 1u);
    EXPECT_EQ(h.linesOf(52)[0]->writeLine, "@WRBF 0X13E5 0X00");
}

struct RefusedCodeCase {
    const char* name;
    ExchangeMode pass;
    std::string code;
    const char* message;
    friend void PrintTo(const RefusedCodeCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedCode : public ThermoCodec, public ::testing::WithParamInterface<RefusedCodeCase> {};

// Sensor 1 is valid, so the refusal comes only from sensor 2's code.
TEST_P(RefusedCode, stopsThePassWithAMessageNamingTheSensor) {
    const RefusedCodeCase& c = GetParam();
    use(1);
    use(2, c.code);
    EXPECT_FALSE(h.pass(c.pass));
    EXPECT_TRUE(h.ui.saw(c.message)) << h.ui.transcript();
    EXPECT_EQ(h.session, mode::Idle);
    // Once sensor 2's code is refused, none of sensor 2's ids produce a line.
    for (int id : {32, 46, 47, 48, 49, 50, 51}) EXPECT_TRUE(h.linesOf(id).empty()) << id;
}

// A write refuses a code shorter than 16 digits and any non-hex character. A file save refuses
// blanks and Cyrillic letters, but, as the next test shows, it accepts a short code.
INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedCode,
    ::testing::Values(
        RefusedCodeCase{"sixDigitsInAWrite", mode::Writing, "28FF4A",
                        "Длина кода термодатчика №2менее 8 символов(в 16-м коде)"},
        RefusedCodeCase{"letterInAWrite", mode::Writing, "28FF4A1B0000001G",
                        "Код термодатчика №2 содержит символы, отличные от 16-х цифр (0-9, A-F)"},
        RefusedCodeCase{"blanksInAFile", mode::FileEncoding, "28 FF 4A 1B 00 00",
                        "Код термодатчика №2 содержит символы, отличные от 16-х цифр (0-9, A-F)"},
        RefusedCodeCase{"cyrillicInAFile", mode::FileEncoding, "28FF4A1B000000АВ",
                        "Код термодатчика №2 содержит символы, отличные от 16-х цифр (0-9, A-F)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file save keeps the 6-digit code that a write refuses, and a load restores it unchanged.
TEST_F(ThermoCodec, shortCodeSurvivesAFileSaveAndLoad) {
    use(2, "ABCD00");
    ASSERT_TRUE(h.pass(mode::FileEncoding)) << h.ui.transcript();
    const Bytes saved = test::sectionFileText(h);

    SectionHarness loaded = thermoHarness();
    test::loadSectionFile(saved, loaded);
    EXPECT_EQ(loaded.model.thermoSensor(2).code.value(), "ABCD00");
    ASSERT_TRUE(loaded.pass(mode::FileEncoding));
    // Saving the loaded model reproduces the saved text exactly.
    EXPECT_EQ(test::sectionFileText(loaded), saved);
}

TEST_F(ThermoCodec, listingNamesEveryFieldAndChangesNothing) {
    use(1).name.set("Kotel");
    const auto before = settingValues(h.model);
    // A Reading pass only lists fields and leaves every setting as it was.
    ASSERT_TRUE(h.pass(mode::Reading));
    EXPECT_EQ(settingValues(h.model), before);

    // Three flag bytes plus seven ids per sensor (code, name and five single bytes) give 45 lines,
    // with ids 31 to 75.
    EXPECT_EQ(h.lines.size(), 3u + 6 * 7);
    for (int id = 31; id <= 75; ++id) {
        const auto lines = h.linesOf(id);
        ASSERT_EQ(lines.size(), 1u) << id;
        EXPECT_TRUE(lines[0]->writeLine.empty());
        // Codes (31-36) and names (40, 46, ..., 70) are multi-byte; the flag bytes 37-39 and the
        // single bytes are not.
        EXPECT_EQ(lines[0]->multiByte, id <= 36 || (id >= 40 && (id - 40) % 6 == 0)) << id;
    }
}

TEST_F(ThermoCodec, erasedImageReadsAsSensorsOffWithEmptyCodesAndNames) {
    useAllSensors();
    // With every byte at 0xFF, the active-low flags read as off, code and name read as empty,
    // output reads as -1, and alarmMin reads 0xFF as signed -1.
    h.readBack(blankImage(), h.model);
    for (const ThermoSensorSettings& s : h.model.thermo) {
        EXPECT_FALSE(s.on.value());
        EXPECT_EQ(s.code.value(), "");
        EXPECT_EQ(s.name.value(), "");
        EXPECT_EQ(s.output.index(), -1);
        EXPECT_EQ(s.alarmMin.value(), -1);
    }
}

TEST_F(ThermoCodec, writeReadWriteOfAllSixSensorsIsByteIdentical) {
    useAllSensors();
    ASSERT_TRUE(h.pass(mode::Writing)) << h.ui.transcript();
    const ConfigurationImage first = h.image();

    SectionHarness read = thermoHarness();
    // The read model starts from the same defaults as h.model before the image is decoded into it.
    ThermoRules().reset(read.model);
    h.readBack(first, read.model);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(read.model.thermoSensor(k).code.value(), h.model.thermoSensor(k).code.value()) << k;
        EXPECT_EQ(read.model.thermoSensor(k).name.value(), h.model.thermoSensor(k).name.value()) << k;
    }
    ASSERT_TRUE(read.pass(mode::Writing)) << read.ui.transcript();
    // A second write from the decoded model gives the same image.
    EXPECT_EQ(read.image(), first);

    // And through a file.
    ASSERT_TRUE(read.pass(mode::FileEncoding));
    const Bytes saved = test::sectionFileText(read);
    SectionHarness loaded = thermoHarness();
    test::loadSectionFile(saved, loaded);
    ASSERT_TRUE(loaded.pass(mode::FileEncoding));
    EXPECT_EQ(test::sectionFileText(loaded), saved);
    // After the file round trip, a write from the loaded model still produces the first image.
    ASSERT_TRUE(loaded.pass(mode::Writing));
    EXPECT_EQ(loaded.image(), first);
}

// Holds the report kind, the reported text, and the code and temperature expected for the sensor
// afterwards.
struct CaptureCase {
    const char* name;
    int kind;
    std::string text;
    std::string code;         // termo_kod after the capture
    std::string temperature;  // tempo_tem after the capture
    friend void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }
};

class Capture : public ThermoCodec, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(Capture, placesWhatTheDeviceReported) {
    const CaptureCase& c = GetParam();
    ThermoSensorSettings& s = use(3, "1111111111111111");
    s.temperature.set("?");
    // Kind 1 treats the text as a code and kind 2 as a temperature. Either way, only sensor 3 is
    // changed.
    DECODE_TERMODATCHIK(h.model, c.kind, 3, c.text);
    EXPECT_EQ(s.code.value(), c.code);
    EXPECT_EQ(s.temperature.value(), c.temperature);
    EXPECT_EQ(h.model.thermoSensor(2).code.value(), "") << "only the sensor asked for";
}

// Blanks between pairs are dropped. A report shorter than 16 digits empties the code. A
// temperature is stored exactly as it came, blanks included.
INSTANTIATE_TEST_SUITE_P(
    Reports, Capture,
    ::testing::Values(CaptureCase{"pairsWithBlanks", 1, "28 FF 4A 1B 00 00 00 12", "28FF4A1B00000012", "?"},
                      CaptureCase{"sixDigitsEmptyTheCode", 1, "28 FF 4A", "", "?"},
                      CaptureCase{"temperatureAsItCame", 2, " -10.5 ", "1111111111111111", " -10.5 "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvelon
