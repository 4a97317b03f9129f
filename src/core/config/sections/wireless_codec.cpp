/*
 * Converts the wireless input records into device bytes and back, along with the two bytes that
 * mark which inputs are active and the decode-only zone rows. Each input has a 33-byte text block
 * and a 60-byte block of ten 6-byte sensor codes. wirelessFieldId and fieldAddress map a field
 * number to its id and address, and defineWirelessSlots, listInput, emitInput, setSlotValues and
 * the decoders all walk the same range of field numbers. Encoding first commits the input on
 * screen into its record, then builds an InputBytes value from each record. Decoding writes
 * straight into the records; the alarm byte must come before the SD byte, because the SD byte is
 * read according to the photo flag.
 */
#include "config/sections/wireless_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "config/conversions.h"
#include "config/cp1251.h"
#include "config/sections/field_text.h"
#include "editor/wireless_page.h"

namespace karvelon {
namespace {

constexpr std::uint16_t kFirstTextBase = 0x1570;
constexpr std::uint16_t kTextStride = 33;
constexpr std::uint16_t kFirstCodeBase = 0x1780;
constexpr std::uint16_t kCodeStride = 60;
constexpr std::size_t kCodeWidth = 6;
constexpr std::size_t kSmsTextWidth = 20;
constexpr std::size_t kZoneNameWidth = 20;
constexpr std::uint8_t kErasedByte = 0xFF;

constexpr int kActiveLowId = 901;  // inputs 1..8
constexpr int kActiveHighId = 91;  // inputs 9..16
constexpr std::uint16_t kActiveLowAddress = 0x1086;
constexpr std::uint16_t kActiveHighAddress = 0x1087;

// The fields of an input, by their number in its ids.
enum Field : int {
    SmsText = 1,
    EntryDelay = 2,
    ExitDelay = 3,
    Alarm = 4,
    SdByte = 5,
    FirstOutput = 6,  // outputs 1..6, siren, relay: 6..13
    LastOutput = 13,
    Momentary = 14,
    FirstCode = 15,  // sensor code slots 1..10: 15..24
    LastCode = 24,
};

// The zone rows of page 3: four ids per zone from 902, decoded only.
constexpr int kFirstZoneId = 902;
constexpr int kZoneCount = kWirelessInputCount;

// Alarm byte bits, active low.
constexpr int kSmsBit = 0, kMmsBit = 1, kEmailBit = 2, kCallBit = 3, kPhotoBit = 4, kVideoBit = 5,
              kControl24Bit = 6;

std::uint16_t textBase(int z) { return static_cast<std::uint16_t>(kFirstTextBase + kTextStride * (z - 1)); }
std::uint16_t codeBase(int z) { return static_cast<std::uint16_t>(kFirstCodeBase + kCodeStride * (z - 1)); }

std::uint16_t fieldAddress(int z, int field) {
    if (field == SmsText) return textBase(z);
    // Fields 2 to 14 occupy offsets 20 to 32 of the text block, right after the 20-byte SMS text.
    // Example: input 2's entry delay is at 0x1591 + 20 = 0x15A5.
    if (field < FirstCode) return static_cast<std::uint16_t>(textBase(z) + 18 + field);  // 20..32
    // Example: input 2's code slot 3 (field 17) is at 0x1780 + 60 + 6*2 = 0x17C8.
    return static_cast<std::uint16_t>(codeBase(z) + kCodeWidth * (field - FirstCode));
}

// Clamps instead of truncating: 300 becomes 255 and -5 becomes 0.
std::uint8_t byteOf(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

bool bitClear(std::uint8_t v, int bit) { return (v & (1 << bit)) == 0; }

std::uint8_t clearBit(std::uint8_t v, int bit) { return static_cast<std::uint8_t>(v & ~(1 << bit)); }

// An empty slot, or one whose text never converted, is written erased: the device then binds
// no sensor there.
Bytes slotFieldBytes(const SensorCodeSlot& slot) {
    // A slot whose text is filled but failed to convert has fewer than six bytes, so it is written
    // as six 0xFF bytes, the same as an empty slot.
    if (slot.text.empty() || slot.bytes.size() < kCodeWidth) return Bytes(kCodeWidth, static_cast<char>(kErasedByte));
    return slot.bytes.substr(0, kCodeWidth);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The record's fields as the device holds them.
struct InputBytes {
    Bytes smsText;
    std::uint8_t entryDelay = kErasedByte;
    std::uint8_t exitDelay = kErasedByte;
    std::uint8_t alarm = kErasedByte;
    std::uint8_t sd = kErasedByte;  // unset without SD recording: never written
    std::array<std::uint8_t, kOutputCount> outputs{};
    std::uint8_t momentary = kErasedByte;
    std::array<Bytes, kSensorCodeSlots> codes;
};

InputBytes inputBytes(const WirelessInputRecord& r) {
    InputBytes b;
    b.outputs.fill(kErasedByte);
    // An inactive record has an empty text, 0xFF for every single byte and erased code slots.
    // setSlotValues still stores all of these.
    if (!r.active) {
        b.codes.fill(Bytes(kCodeWidth, static_cast<char>(kErasedByte)));
        return b;
    }
    b.smsText = textFieldBytes(r.smsText, kSmsTextWidth);
    b.entryDelay = byteOf(r.entryDelay);
    b.exitDelay = byteOf(r.exitDelay);

    std::uint8_t alarm = kErasedByte;
    if (r.sms) alarm = clearBit(alarm, kSmsBit);
    if (r.mms) alarm = clearBit(alarm, kMmsBit);
    if (r.email) alarm = clearBit(alarm, kEmailBit);
    if (r.call) alarm = clearBit(alarm, kCallBit);
    if (r.sdRecording) {
        // One recording kind only: photo wins when both are set.
        if (r.photo)
            alarm = clearBit(alarm, kPhotoBit);
        else if (r.video)
            alarm = clearBit(alarm, kVideoBit);
        // The device counts video in units of 5 seconds.
        b.sd = r.photo ? byteOf(r.photoFrames) : byteOf((r.videoLength + 2) / 5);
    }
    // Bit 6 carries 24-hour control. Bit 7 is never cleared and always stays 1.
    if (r.control24) alarm = clearBit(alarm, kControl24Bit);
    b.alarm = alarm;

    std::uint8_t momentary = kErasedByte;
    for (std::size_t j = 0; j < r.outputs.size(); ++j) {
        const WirelessOutput& o = r.outputs[j];
        if (!o.on)
            b.outputs[j] = kErasedByte;
        else if (o.alwaysOn)
            b.outputs[j] = 0x00;  // on for the whole alarm
        else
            b.outputs[j] = byteOf(o.time);
        // Bit j of the momentary byte is cleared for each momentary output, whether or not that
        // output is on.
        if (o.momentary) momentary = clearBit(momentary, static_cast<int>(j));
    }
    b.momentary = momentary;

    for (std::size_t k = 0; k < r.codes.size(); ++k) b.codes[k] = slotFieldBytes(r.codes[k]);
    return b;
}

// The slot values of an input, whether or not its lines are emitted.
void setSlotValues(ParameterTable& table, int z, const InputBytes& b) {
    table.setValue(wirelessFieldId(z, SmsText), b.smsText);
    const std::uint8_t singles[] = {b.entryDelay, b.exitDelay, b.alarm, b.sd};
    for (int f = EntryDelay; f <= SdByte; ++f)
        table.setValue(wirelessFieldId(z, f), Bytes(1, static_cast<char>(singles[f - EntryDelay])));
    for (int j = 0; j < kOutputCount; ++j)
        table.setValue(wirelessFieldId(z, FirstOutput + j), Bytes(1, static_cast<char>(b.outputs[static_cast<std::size_t>(j)])));
    table.setValue(wirelessFieldId(z, Momentary), Bytes(1, static_cast<char>(b.momentary)));
    for (int k = 0; k < kSensorCodeSlots; ++k) table.setValue(wirelessFieldId(z, FirstCode + k), b.codes[static_cast<std::size_t>(k)]);
}

void emitInput(EncodeContext& ctx, int z, const InputBytes& b) {
    ctx.emitBytes(wirelessFieldId(z, SmsText), b.smsText);
    ctx.emitByte(wirelessFieldId(z, EntryDelay), b.entryDelay);
    ctx.emitByte(wirelessFieldId(z, ExitDelay), b.exitDelay);
    ctx.emitByte(wirelessFieldId(z, Alarm), b.alarm);
    ctx.emitByte(wirelessFieldId(z, SdByte), b.sd);
    for (int j = 0; j < kOutputCount; ++j)
        ctx.emitByte(wirelessFieldId(z, FirstOutput + j), b.outputs[static_cast<std::size_t>(j)]);
    ctx.emitByte(wirelessFieldId(z, Momentary), b.momentary);
    for (int k = 0; k < kSensorCodeSlots; ++k)
        ctx.emitBytes(wirelessFieldId(z, FirstCode + k), b.codes[static_cast<std::size_t>(k)]);
}

// The read preparation names every field of every input, in use or not: the records are
// about to be replaced by what the device holds.
void listInput(EncodeContext& ctx, int z) {
    // Both the SMS text and the ten code slots are listed with the flag set; every other field is
    // a single byte.
    for (int f = SmsText; f <= LastCode; ++f) ctx.emitListing(wirelessFieldId(z, f), f == SmsText || f >= FirstCode);
}

// A code the person typed with a stray character would be written as some other code (or as
// nothing), and the sensor would silently stop working: such a write is refused.
bool codesAreHexadecimal(EncodeContext& ctx, int z, const WirelessInputRecord& r) {
    for (int k = 0; k < kSensorCodeSlots; ++k) {
        const std::string& text = r.codes[static_cast<std::size_t>(k)].text;
        // An empty code passes, because all_of holds on an empty string. Lower-case digits a to f
        // are accepted too.
        if (std::all_of(text.begin(), text.end(), isHexDigit)) continue;
        ctx.ui().ShowMessage_MY("Беспроводные датчики. Код БПД №" + std::to_string(k + 1) + " БПВхода " +
                                    std::to_string(z) +
                                    " содержит символы, не являющиеся шестнадцатеричными цифрами (0-9, A-F)",
                                1);
        ctx.fail();
        return false;
    }
    return true;
}

std::string cutToCharacters(const std::string& utf8, std::size_t count) {
    // Passes the decoded text through textBytes at the given width and back through fromCp1251, so
    // the editor holds no more than textBytes keeps for that width.
    return fromCp1251(textBytes(utf8, count));
}

int delayFromByte(std::optional<std::uint8_t> v) { return v && *v != kErasedByte ? *v : 0; }

void decodeAlarm(WirelessInputRecord& r, std::optional<std::uint8_t> v) {
    if (!v) {
        // A missing byte leaves the photo and video flags as they were, and so leaves the SD
        // byte's later reading unchanged.
        r.control24 = r.sms = r.mms = r.email = r.call = r.sdRecording = false;
        return;
    }
    // Example: 0xAF has only bits 4 and 6 clear, so it ticks photo (and SD recording) and 24-hour
    // control, and leaves the SMS, MMS, e-mail, call and video boxes unticked.
    r.sms = bitClear(*v, kSmsBit);
    r.mms = bitClear(*v, kMmsBit);
    r.email = bitClear(*v, kEmailBit);
    r.call = bitClear(*v, kCallBit);
    r.photo = bitClear(*v, kPhotoBit);
    r.video = bitClear(*v, kVideoBit);
    r.sdRecording = r.photo || r.video;
    r.control24 = bitClear(*v, kControl24Bit);
}

void decodeSdByte(WirelessInputRecord& r, std::optional<std::uint8_t> v) {
    if (!v) {
        r.photoFrames = 0;
        r.videoLength = 0;
        return;
    }
    const int count = *v == kErasedByte ? 0 : *v;
    // Relies on r.photo already being decoded from the alarm byte. Any record without photo gets
    // the count as video, so 4 becomes 20 seconds.
    if (r.photo)
        r.photoFrames = count;
    else
        r.videoLength = count * 5;
}

void decodeOutput(WirelessOutput& o, std::optional<std::uint8_t> v) {
    if (!v) {
        o.on = false;
        o.alwaysOn = false;
        o.time = 1;
    } else if (*v == kErasedByte) {
        o.on = false;
        o.alwaysOn = false;
    } else if (*v == 0x00) {
        o.on = true;
        o.alwaysOn = true;
        o.time = 1;
    } else {
        o.on = true;
        o.alwaysOn = false;
        o.time = *v;
    }
}

void decodeCode(SensorCodeSlot& slot, BytesView value) {
    // An empty value, a single zero byte or an all-erased field clears the slot. Otherwise the
    // first six bytes are kept, padded with 0xFF if shorter, and their hex is shown as the slot's
    // text.
    if (value.empty() || value == BytesView("\0", 1) || isErasedField(value, kCodeWidth)) {
        slot = SensorCodeSlot{};
        return;
    }
    Bytes bytes(value.substr(0, kCodeWidth));
    bytes.resize(kCodeWidth, static_cast<char>(kErasedByte));
    slot.bytes = bytes;
    slot.text = BytesToHex(bytes);
}

void decodeField(EditorModel& m, int z, int field, BytesView value) {
    WirelessInputRecord& r = m.wireless.record(z);
    switch (field) {
        case SmsText: r.smsText = cutToCharacters(textFromField(value, kSmsTextWidth), kSmsTextWidth); break;
        case EntryDelay: r.entryDelay = delayFromByte(singleByteValue(value)); break;
        case ExitDelay: r.exitDelay = delayFromByte(singleByteValue(value)); break;
        case Alarm: decodeAlarm(r, flagByteValue(value)); break;
        case SdByte: decodeSdByte(r, singleByteValue(value)); break;
        case Momentary: {
            const auto v = flagByteValue(value);
            for (std::size_t j = 0; j < r.outputs.size(); ++j)
                r.outputs[j].momentary = v && bitClear(*v, static_cast<int>(j));
            break;
        }
        default:
            // Field numbers outside the outputs and the code slots have no decoder here and are
            // ignored.
            if (field >= FirstOutput && field <= LastOutput)
                decodeOutput(r.outputs[static_cast<std::size_t>(field - FirstOutput)], singleByteValue(value));
            else if (field >= FirstCode && field <= LastCode)
                decodeCode(r.codes[static_cast<std::size_t>(field - FirstCode)], value);
            break;
    }
}

void decodeActiveByte(EditorModel& m, int firstInput, BytesView value) {
    const auto v = flagByteValue(value);
    // Bit k clear makes input firstInput+k active. A missing byte makes all eight inactive.
    for (int k = 0; k < 8; ++k) m.wireless.record(firstInput + k).active = v && bitClear(*v, k);
}

void registerZoneDecoders(FieldDecoder& decoder, EditorModel& m) {
    for (int k = 0; k < kZoneCount; ++k) {
        // Zone index 2 uses ids 910 to 913: type, name, output and action time, in that order.
        const int base = kFirstZoneId + 4 * k;
        decoder.on(base, [&m, k](int, BytesView value) {
            ZoneSettings& z = m.wireless.zone(k);
            const auto v = singleByteValue(value);
            if (!v) return;
            // 1 ticks MMS, while 0 or 0xFF ticks SMS; no value clears the other box, and any other
            // value leaves both alone.
            if (*v == 1)
                z.typeMms.set(true);
            else if (*v == 0 || *v == kErasedByte)
                z.typeSms.set(true);
        });
        decoder.on(base + 1, [&m, k](int, BytesView value) { m.wireless.zone(k).name.set(textFromField(value, kZoneNameWidth)); });
        decoder.on(base + 2, [&m, k](int, BytesView value) {
            const auto v = singleByteValue(value);
            // A missing value, or one above 8, gives output 0.
            m.wireless.zone(k).output.set(v && *v <= 8 ? *v : 0);
        });
        decoder.on(base + 3, [&m, k](int, BytesView value) {
            ZoneSettings& z = m.wireless.zone(k);
            const auto v = singleByteValue(value);
            if (!v) {
                z.actionTime.set(0);
            } else if (*v == kErasedByte) {
                z.actionTime.set(1);
                z.all.set(z.power.value());
            } else {
                z.actionTime.set(*v);
            }
        });
    }
}

}  // namespace

// Example: input 1's SMS text is 1101, and input 16's last code slot is 2624.
int wirelessFieldId(int z, int field) { return (10 + z) * 100 + field; }

void defineWirelessSlots(ParameterTable& table) {
    for (int z = 1; z <= kWirelessInputCount; ++z)
        for (int f = SmsText; f <= LastCode; ++f) table.define(wirelessFieldId(z, f), fieldAddress(z, f));
    table.define(kActiveLowId, kActiveLowAddress);
    table.define(kActiveHighId, kActiveHighAddress);
}

bool INIT_BESPROVODKA_new(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        // A listing changes nothing in the editor: the input on screen is stored by the read
        // itself before it starts.
        for (int z = 1; z <= kWirelessInputCount; ++z) listInput(ctx, z);
        return true;
    }
    // Copies the input shown on screen into its record before any record is read, so edits still
    // on the page are encoded.
    commitCurrentWirelessInput(m);

    // Writes and file encodings skip inactive inputs. Other passes emit every input, active or
    // not, with no text or code checks.
    const bool skipUnused = ctx.writing() || ctx.passMode() == mode::FileEncoding;
    for (int z = 1; z <= kWirelessInputCount; ++z) {
        const WirelessInputRecord& r = m.wireless.record(z);
        const InputBytes b = inputBytes(r);
        // Runs before the skip, so the table holds every input's current bytes even when its lines
        // are not emitted.
        setSlotValues(ctx.table(), z, b);
        if (skipUnused && !r.active) continue;
        if (ctx.writing() && r.smsText.empty()) {
            ctx.ui().ShowMessage_MY(
                "Беспроводные датчики. Не заполнено поле \"ТЕКСТ SMS\" БПВхода " + std::to_string(z), 1);
            ctx.fail();
            // Inputs before this one have already emitted their lines; the failure stops the pass,
            // not only this input.
            return false;
        }
        if (skipUnused && !codesAreHexadecimal(ctx, z, r)) return false;
        emitInput(ctx, z, b);
    }
    return true;
}

bool INIT_BESPROVODKA(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        ctx.emitListing(kActiveLowId, false);
        ctx.emitListing(kActiveHighId, false);
        return true;
    }
    // A file save may run this before INIT_BESPROVODKA_new: the input on screen must count.
    commitCurrentWirelessInput(m);
    // Example: only inputs 1 and 2 active gives low = 0xFC and high = 0xFF. Both bytes are emitted
    // in every non-listing pass, even when nothing is active.
    std::uint8_t low = kErasedByte, high = kErasedByte;
    for (int k = 0; k < 8; ++k) {
        if (m.wireless.record(1 + k).active) low = clearBit(low, k);
        if (m.wireless.record(9 + k).active) high = clearBit(high, k);
    }
    ctx.emitByte(kActiveLowId, low);
    ctx.emitByte(kActiveHighId, high);
    return true;
}

void registerWirelessDecoders(FieldDecoder& decoder, EditorModel& m) {
    for (int z = 1; z <= kWirelessInputCount; ++z)
        for (int f = SmsText; f <= LastCode; ++f)
            decoder.on(wirelessFieldId(z, f), [&m, z, f](int, BytesView value) { decodeField(m, z, f, value); });
    decoder.on(kActiveLowId, [&m](int, BytesView value) { decodeActiveByte(m, 1, value); });
    decoder.on(kActiveHighId, [&m](int, BytesView value) { decodeActiveByte(m, 9, value); });
    registerZoneDecoders(decoder, m);
}

std::string CONVERT_CODE_BPD(int direction, int row, const std::string& text, Ui& ui) {
    if (text.empty() || text == std::string(1, '\0')) return {};
    // Direction 2 turns bytes into hex text. Direction 1 turns hex text into bytes and needs at
    // least 12 characters; if HexToBytes fails, the result is empty. Any other direction returns
    // nothing.
    if (direction == 2) return BytesToHex(text);
    if (direction != 1) return {};
    if (text.size() < 2 * kCodeWidth) {
        ui.ShowMessage_MY("Длина кода БПД №" + std::to_string(row) + "менее 12 символов(в 10-м коде)", 0);
        return {};
    }
    return HexToBytes(text).value_or(Bytes{});
}

void setSensorCode(SensorCodeSlot& slot, Ui& ui, int row, const std::string& code) {
    slot.text = code;
    // The slot keeps the typed text even when conversion fails; its bytes then become six 0xFF,
    // and codesAreHexadecimal catches the text on the next write.
    const Bytes bytes = CONVERT_CODE_BPD(1, row, code, ui);
    slot.bytes = bytes.size() >= kCodeWidth ? bytes.substr(0, kCodeWidth) : Bytes(kCodeWidth, static_cast<char>(kErasedByte));
}

bool DECODE_BPD(EditorModel& m, Ui& ui, int input, std::string code) {
    if (input < 1 || input > kWirelessInputCount) return false;
    WirelessInputRecord& r = m.wireless.record(input);
    for (int row = 1; row <= kSensorTableRows; ++row) {
        SensorCodeSlot& slot = r.codes[static_cast<std::size_t>(row - 1)];
        // Takes the first empty slot among the first kSensorTableRows, and only that one slot per
        // call.
        if (!slot.empty()) continue;
        // The device expects a sensor of the 1B family bound with 0x39 0x39 as its last two
        // bytes, whatever the sensor reported there when it was registered.
        if (code.starts_with("1B")) code = code.substr(0, code.size() >= 4 ? code.size() - 4 : 0) + "3939";
        setSensorCode(slot, ui, row, code);
        // The grid cell is updated only when this input is the one on screen; other inputs change
        // in their record alone.
        if (m.wireless.CurrentWirelessInput == input)
            m.wireless.page.sensorCells[static_cast<std::size_t>(row - 1)].set(code);
        return true;
    }
    ui.ShowMessage_MY("Нет свободного места. Зарегистрировано 5 датчиков", 0);
    return false;
}

}  // namespace karvelon
