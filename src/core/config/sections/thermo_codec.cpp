/*
 * Encodes and decodes the settings of six temperature sensors, numbered 1 to 6; every id and
 * address is derived from that number. defineThermoSlots maps ids to addresses. INIT_TERMO_0 packs
 * three flag rows into active-low bytes, and INIT_TERMO lists or emits one sensor's name, code and
 * single-byte settings. registerThermoDecoders installs handlers that write read or loaded values
 * back into the model. DECODE_TERMODATCHIK separately takes a captured code or a measured
 * temperature.
 */
#include "config/sections/thermo_codec.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "config/sections/device_code.h"
#include "config/sections/field_text.h"

namespace karvelon {
namespace {

constexpr int kSensorCount = 6;
constexpr int kFirstCodeId = 31;
// Codes lie back to back, 8 bytes each: sensor 6's code starts at 0x1380 + 8*5 = 0x13A8 and ends
// at 0x13AF, just before the flag rows at 0x13B0.
constexpr std::uint16_t kFirstCodeAddress = 0x1380;
constexpr std::size_t kCodeWidth = 8;
constexpr int kFirstSettingId = 40;
constexpr std::uint16_t kFirstSettingsAddress = 0x13B3;
// Each sensor's block is the 20-byte name plus five single bytes at offsets 20 to 24.
constexpr std::uint16_t kSettingsSize = 25;
constexpr std::size_t kNameWidth = 20;
constexpr int kOutputItems = 8;  // Выход1..Выход6, Сирена, Реле
constexpr std::uint8_t kErasedByte = 0xFF;
// Bytes from 126 up read back as negative: the fields go down to -55 but never above 125.
constexpr int kFirstNegativeByte = 126;

// One bit per sensor in each byte, active low.
struct FlagRow {
    int id;
    std::uint16_t address;
    CheckSetting ThermoSensorSettings::*box;
};

constexpr FlagRow kFlagRows[] = {
    {37, 0x13B0, &ThermoSensorSettings::on},
    {38, 0x13B1, &ThermoSensorSettings::control},
    {39, 0x13B2, &ThermoSensorSettings::autoControl},
};

// A sensor's settings in the order they lie (and go out, after the code): the name, then
// single bytes. The ids run 40 + 6*(k-1) onwards in the same order.
enum class Field { Name, Output, Temperature };

struct SensorField {
    Field field;
    std::uint16_t offset;
    NumberSetting ThermoSensorSettings::*temperature;
};

constexpr SensorField kSettings[] = {
    {Field::Name, 0, nullptr},
    {Field::Output, 20, nullptr},
    {Field::Temperature, 21, &ThermoSensorSettings::alarmMin},
    {Field::Temperature, 22, &ThermoSensorSettings::alarmMax},
    {Field::Temperature, 23, &ThermoSensorSettings::economy},
    {Field::Temperature, 24, &ThermoSensorSettings::comfort},
};
constexpr int kSettingsPerSensor = static_cast<int>(std::size(kSettings));

int codeId(int k) { return kFirstCodeId + k - 1; }
// Sensor 2, index 3 (alarmMax) gives id 40 + 6*1 + 3 = 49; settingsAddress(3) is 0x13B3 + 25*2 =
// 0x13E5.
int settingId(int k, int index) { return kFirstSettingId + kSettingsPerSensor * (k - 1) + index; }
std::uint16_t settingsAddress(int k) { return static_cast<std::uint16_t>(kFirstSettingsAddress + kSettingsSize * (k - 1)); }

std::uint8_t lowByte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string sensorNumber(int k) { return std::to_string(k); }

// Sensor 4's question has always carried a blank before its number.
std::string emptyNameQuestion(int k) {
    return "НЕ заполнено поле НАЗВАНИЕ ТЕРМОДАТЧИКА" + std::string(k == 4 ? " " : "") + sensorNumber(k) +
           ".\r\n     Отменить запись?";
}

CodeRefusalTexts codeRefusal(int k) {
    return {"Длина кода термодатчика №" + sensorNumber(k) + "менее 8 символов(в 16-м коде)",
            "Код термодатчика №" + sensorNumber(k) + " содержит символы, отличные от 16-х цифр (0-9, A-F)"};
}

// The listing order matches emitSensor: name, code, then the five single bytes; only the first two
// are multi-byte.
void listSensor(EncodeContext& ctx, int k) {
    ctx.emitListing(settingId(k, 0), true);
    ctx.emitListing(codeId(k), true);
    for (int i = 1; i < kSettingsPerSensor; ++i) ctx.emitListing(settingId(k, i), false);
}

void emitSensor(EncodeContext& ctx, const ThermoSensorSettings& s, BytesView code) {
    const int k = s.number;
    ctx.emitBytes(settingId(k, 0), textFieldBytes(s.name.value(), kNameWidth));
    // An empty code goes out as its terminator alone.
    ctx.emitBytes(codeId(k), codeFieldBytes(code, kCodeWidth));
    for (int i = 1; i < kSettingsPerSensor; ++i) {
        const SensorField& f = kSettings[i];
        // No selection (-1) keeps its low 8 bits, the erased byte.
        const int value = f.field == Field::Output ? s.output.index() : (s.*f.temperature).value();
        // A temperature of -55 goes out as -55 & 0xFF = 0xC9 (201), which temperatureFromByte
        // turns back into -55.
        ctx.emitByte(settingId(k, i), lowByte(value));
    }
}

int temperatureFromByte(std::optional<std::uint8_t> v) {
    if (!v) return 0;
    // A missing byte gives 0; 125 stays 125, and 201 gives 201 - 256 = -55.
    return *v < kFirstNegativeByte ? *v : *v - 256;
}

void decodeSetting(ThermoSensorSettings& s, const SensorField& f, BytesView value) {
    switch (f.field) {
        case Field::Name: s.name.set(textFromField(value, kNameWidth)); break;
        case Field::Output: {
            const auto v = singleByteValue(value);
            // Only indices below the eight output items are taken; any other byte, 0xFF included,
            // leaves the output unselected, which is how emitSensor writes an unselected output.
            if (v && *v < kOutputItems)
                s.output.set(*v);
            else
                s.output.clear();
            break;
        }
        case Field::Temperature: (s.*f.temperature).set(temperatureFromByte(singleByteValue(value))); break;
    }
}

}  // namespace

void defineThermoSlots(ParameterTable& table) {
    for (int k = 1; k <= kSensorCount; ++k) {
        table.define(codeId(k), static_cast<std::uint16_t>(kFirstCodeAddress + kCodeWidth * (k - 1)));
        for (int i = 0; i < kSettingsPerSensor; ++i)
            table.define(settingId(k, i), static_cast<std::uint16_t>(settingsAddress(k) + kSettings[i].offset));
    }
    for (const FlagRow& row : kFlagRows) table.define(row.id, row.address);
}

// Each flag row is one byte in which sensor k's box, when ticked, clears bit k-1. With only sensor
// 3 on, the byte is 0xFF & ~0x04 = 0xFB. The bit comes from each sensor's number, not its position
// in m.thermo.
bool INIT_TERMO_0(EncodeContext& ctx, EditorModel& m) {
    for (const FlagRow& row : kFlagRows) {
        // A listing names the three rows and emits nothing.
        if (ctx.listing()) {
            ctx.emitListing(row.id, false);
            continue;
        }
        std::uint8_t flags = kErasedByte;
        for (const ThermoSensorSettings& s : m.thermo)
            if ((s.*row.box).value()) flags = static_cast<std::uint8_t>(flags & ~(1u << (s.number - 1)));
        ctx.emitByte(row.id, flags);
    }
    return true;
}

bool INIT_TERMO(EncodeContext& ctx, EditorModel& m, int k) {
    if (ctx.listing()) {
        listSensor(ctx, k);
        return true;
    }
    const ThermoSensorSettings& s = m.thermoSensor(k);
    // A sensor that is off leaves no trace: erased in the device, absent from a file. Its
    // code is not looked at either, since nothing of it is written.
    if (!s.on.value()) return true;

    // The code is converted before the name question, so a bad code ends the pass with false
    // before the person is asked anything.
    const auto code = CONVERT_CODE_TERMO(ctx, k, s.code.value());
    if (!code) return false;

    // Only a write asks, and only when the name holds nothing but blanks; answering Yes cancels
    // the write, No goes on with the empty name.
    if (ctx.writing() && trimBlanks(s.name.value()).empty()) {
        const Answer a = ctx.ui().ask(DialogKind::Confirmation, emptyNameQuestion(k), {Answer::Yes, Answer::No});
        if (a == Answer::Yes) {
            ctx.fail();
            return false;
        }
    }
    emitSensor(ctx, s, *code);
    return true;
}

// Typed hex digits to the code bytes, with this sensor's refusal texts.
std::optional<Bytes> CONVERT_CODE_TERMO(EncodeContext& ctx, int k, std::string_view digits) {
    return codeBytesFromDigits(ctx, digits, kCodeWidth, codeRefusal(k));
}

// The stored code field back to its digits.
std::string CONVERT_CODE_TERMO(BytesView codeBytes) { return codeDigitsFromField(codeBytes, kCodeWidth); }

void DECODE_TERMODATCHIK(EditorModel& m, int kind, int k, std::string_view text) {
    // Sensor numbers outside 1..6 are dropped, and a kind other than the two named ones changes
    // nothing.
    if (k < 1 || k > kSensorCount) return;
    ThermoSensorSettings& s = m.thermoSensor(k);
    if (kind == kCapturedThermoCode)
        s.code.set(capturedCodeDigits(text, kCodeWidth));
    else if (kind == kMeasuredTemperature)
        s.temperature.set(std::string(text));
}

void registerThermoDecoders(FieldDecoder& decoder, EditorModel& m) {
    for (const FlagRow& row : kFlagRows)
        decoder.on(row.id, [&m, box = row.box](int, BytesView value) {
            const auto v = flagByteValue(value);
            for (ThermoSensorSettings& s : m.thermo) (s.*box).set(v && (*v & (1u << (s.number - 1))) == 0);
        });
    for (int k = 1; k <= kSensorCount; ++k) {
        // The handlers keep references to m, so the model must outlive the decoder.
        decoder.on(codeId(k), [&m, k](int, BytesView value) { m.thermoSensor(k).code.set(CONVERT_CODE_TERMO(value)); });
        for (int i = 0; i < kSettingsPerSensor; ++i)
            decoder.on(settingId(k, i), [&m, k, f = kSettings[i]](int, BytesView value) {
                decodeSetting(m.thermoSensor(k), f, value);
            });
    }
}

}  // namespace karvelon
