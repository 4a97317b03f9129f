/*
 * Converts each of the eight wired input pages into its 48-byte device record and back, together
 * with the shared 24-hour control byte. For encoding, inputBytes packs a page into an InputBytes
 * value, and emitInput then sends its fields in kEmissionOrder. That same table supplies each
 * field's offset, and fieldId supplies its id, so the slot definitions, the read listing, the
 * encoder and the decoders all agree. For decoding, each registered id leads to decodeField, which
 * writes the value back into the editor model through the set*FromByte helpers. Flag bytes are
 * active low throughout: a cleared bit means the option is on.
 */
#include "config/sections/wired_input_codec.h"

#include <optional>
#include <string>

#include "config/sections/field_text.h"
#include "runtime/diagnostic_log.h"

namespace karvelon {
namespace {

constexpr std::uint16_t kFirstRecord = 0x1200;
constexpr std::uint16_t kRecordSize = 48;
constexpr std::uint16_t kControl24Address = 0x1080;
constexpr int kControl24Id = 103;
constexpr std::size_t kSmsTextWidth = 20;
constexpr std::uint8_t kErasedByte = 0xFF;
// Only inputs whose smokeCapable() is true read the auto-start byte as two flags; for them, type
// index 3 also makes autoStartByte write both flags.
constexpr int kSmokeType = 3;  // inputs 7, 8: the two-wire smoke sensor

// The fields of a record, in the order the device expects them to be written (the instant
// byte first, the relay last). The listing and the write follow this one order.
enum class Field { Instant, Type, SmsText, ArmDelay, DisarmDelay, AutoStart, Notifications, Frames, Output };

struct RecordField {
    Field field;
    int output;            // 1..8 for Field::Output (7 siren, 8 relay)
    std::uint16_t offset;  // from the record's first byte
};

// Each entry's offset is added to the record base. For input 3 (base 0x1200 + 48*2 = 0x1260), the
// type goes to 0x1260 and the instant byte to 0x1282.
constexpr RecordField kEmissionOrder[] = {
    {Field::Instant, 0, 0x22},
    {Field::Type, 0, 0x00},
    {Field::SmsText, 0, 0x01},
    {Field::ArmDelay, 0, 0x15},
    {Field::DisarmDelay, 0, 0x21},
    {Field::AutoStart, 0, 0x16},
    {Field::Notifications, 0, 0x17},
    {Field::Frames, 0, 0x18},
    {Field::Output, 1, 0x19},
    {Field::Output, 2, 0x1A},
    {Field::Output, 3, 0x1B},
    {Field::Output, 4, 0x1C},
    {Field::Output, 5, 0x1D},
    {Field::Output, 6, 0x1E},
    {Field::Output, 7, 0x1F},  // siren
    {Field::Output, 8, 0x20},  // relay
};

// Offsets 0x28..0x2B of inputs 1..6 are kept for the analogue sensor's settings; no encoder
// writes them, but the slots exist so that the addresses are known.
constexpr int kAnalogFieldCount = 4;
constexpr std::uint16_t kAnalogOffset = 0x28;

// Ids for input 3: Instant 1003, Type 302, SmsText 306, ArmDelay 305, DisarmDelay 3050, AutoStart
// 304, Notifications 307, Frames 317, and outputs 311, 321 … 381 (100*3 + 10*j + 1).
int fieldId(const RecordField& f, int n) {
    switch (f.field) {
        case Field::Instant: return 1000 + n;
        case Field::Type: return 100 * n + 2;
        case Field::SmsText: return 100 * n + 6;
        case Field::ArmDelay: return 100 * n + 5;
        case Field::DisarmDelay: return 1000 * n + 50;
        case Field::AutoStart: return 100 * n + 4;
        case Field::Notifications: return 100 * n + 7;
        case Field::Frames: return 100 * n + 17;
        case Field::Output: return 100 * n + 10 * f.output + 1;
    }
    return 0;
}

std::uint16_t recordAddress(int n) { return static_cast<std::uint16_t>(kFirstRecord + kRecordSize * (n - 1)); }

// Only spaces are trimmed, so "  ab " gives "ab". A string of nothing but spaces gives an empty
// string, which INIT_Port treats as an empty SMS text.
std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Keeps the low 8 bits, so -1 becomes 0xFF and 300 becomes 44; nothing is clamped.
std::uint8_t lowByte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// The record's bytes as the editor's page of input n gives them.
struct InputBytes {
    std::uint8_t instant = kErasedByte;
    std::uint8_t type = kErasedByte;
    Bytes smsText;
    std::uint8_t armDelay = 0;
    std::uint8_t disarmDelay = 0;
    std::uint8_t autoStart = kErasedByte;
    std::uint8_t notifications = kErasedByte;
    bool sdRecording = false;
    std::optional<std::uint8_t> frames;  // unset: the frames byte keeps the previous pass's value
    std::uint8_t outputs[kOutputCount] = {};
};

// On a smoke-capable input set to the smoke type, bit 0 carries auto-start and bit 1 carries
// re-query. With both ticked the byte is 0xFC. Every other input gets the whole byte, 0x00 or
// 0xFF.
std::uint8_t autoStartByte(const WiredInputSettings& in) {
    if (in.smokeCapable() && in.type.index() == kSmokeType) {
        std::uint8_t flags = kErasedByte;
        if (in.autoStart.value()) flags &= static_cast<std::uint8_t>(~0x01);
        if (in.smokeRequery.value()) flags &= static_cast<std::uint8_t>(~0x02);
        return flags;
    }
    return in.autoStart.value() ? 0x00 : kErasedByte;
}

InputBytes inputBytes(const WiredInputSettings& in) {
    InputBytes b;
    // An unselected type (-1) keeps its low 8 bits, 0xFF, as the device has always seen it.
    b.type = in.activate.value() ? lowByte(in.type.index()) : kErasedByte;
    b.smsText = textFieldBytes(in.smsText.value(), kSmsTextWidth);
    b.armDelay = lowByte(in.armDelay.value());
    b.disarmDelay = lowByte(in.disarmDelay.value());
    b.autoStart = autoStartByte(in);

    // Active low: a cleared bit switches the notification on.
    int notify = 0xFF;
    // Example: SMS and ring ticked, no SD recording: 0xFF - 1 - 8 = 0xF6.
    if (in.alarmSms.value()) notify -= 1;
    if (in.alarmMms.value()) notify -= 2;
    if (in.alarmEmail.value()) notify -= 4;
    if (in.alarmRing.value()) notify -= 8;
    b.sdRecording = in.alarmSdCard.value();
    if (b.sdRecording) {
        // Photo is checked first, so when both photo and video are ticked only the photo bit is
        // cleared. With SD ticked but neither kind chosen, frames stays unset.
        if (in.sdPhoto.value()) {
            notify -= 16;
            b.frames = lowByte(in.sdPhotoFrames.value());
        } else if (in.sdVideo.value()) {
            notify -= 32;
            // The device counts video in units of 5 seconds.
            b.frames = lowByte((in.sdVideoSeconds.value() + 2) / 5);
        }
    }
    b.notifications = static_cast<std::uint8_t>(notify);

    int instant = 0xFF;
    for (int j = 0; j < kOutputCount; ++j) {
        const WiredOutputSettings& o = in.outputs[static_cast<std::size_t>(j)];
        if (!o.use.value())
            b.outputs[j] = kErasedByte;
        else if (o.powerAll.value())
            b.outputs[j] = 0x00;  // on for the whole alarm
        else
            b.outputs[j] = lowByte(o.time.value());
        // Bit j of the instant byte is cleared for each momentary output, whether or not that
        // output is in use.
        if (o.momento.value()) instant -= 1 << j;
    }
    b.instant = static_cast<std::uint8_t>(instant);
    return b;
}

// The exchange log shows the type and delay lines as they go out.
void logLastLine(EncodeContext& ctx, std::size_t linesBefore, int n, const char* label) {
    // Logs nothing when there is no log or when the emit added no line, which can depend on the
    // pass. Otherwise it logs the write line under the label, then the read line under the trimmed
    // label with "(R)". Both delays share the label "Задержка ".
    DiagnosticLog* log = ctx.log();
    if (!log || ctx.lines().size() == linesBefore) return;
    const ByteLine& line = ctx.lines().lines().back();
    const std::string prefix = std::to_string(n) + "вход - \"";
    log->append(prefix + label + "\" :" + line.writeLine);
    log->append(prefix + trimBlanks(label) + "(R)\" :" + line.readLine);
}

void emitInput(EncodeContext& ctx, int n, const InputBytes& b) {
    for (const RecordField& f : kEmissionOrder) {
        const int id = fieldId(f, n);
        const std::size_t before = ctx.lines().size();
        switch (f.field) {
            case Field::Instant: ctx.emitByte(id, b.instant); break;
            case Field::Type:
                ctx.emitByte(id, b.type);
                logLastLine(ctx, before, n, "Тип входа");
                break;
            case Field::SmsText: ctx.emitBytes(id, b.smsText); break;
            case Field::ArmDelay:
            case Field::DisarmDelay:
                ctx.emitByte(id, f.field == Field::ArmDelay ? b.armDelay : b.disarmDelay);
                logLastLine(ctx, before, n, "Задержка ");
                break;
            case Field::AutoStart: ctx.emitByte(id, b.autoStart); break;
            case Field::Notifications: ctx.emitByte(id, b.notifications); break;
            case Field::Frames:
                // Without SD recording a write leaves the frames byte alone.
                if (!b.sdRecording && ctx.writing()) break;
                if (b.frames)
                    ctx.emitByte(id, *b.frames);
                else
                    ctx.emitStoredByte(id);
                break;
            case Field::Output: ctx.emitByte(id, b.outputs[f.output - 1]); break;
        }
    }
}

// The read preparation names every field of the record, whatever the page holds now: the
// page is about to be replaced by what the device has.
void listInput(EncodeContext& ctx, int n) {
    // Only the SMS text, the record's one multi-byte field, is listed with the flag set.
    for (const RecordField& f : kEmissionOrder) ctx.emitListing(fieldId(f, n), f.field == Field::SmsText);
}

// Missing value: output off, time 1. 0x00: on for the whole alarm. 0xFF: off, with the time left
// as it was. Any other value is the time, so 0x1E gives 30.
void setOutputFromByte(WiredOutputSettings& o, std::optional<std::uint8_t> v) {
    if (!v) {
        o.use.set(false);
        o.powerAll.set(false);
        o.time.set(1);
    } else if (*v == 0x00) {
        o.use.set(true);
        o.time.set(1);
        o.powerAll.set(true);
    } else if (*v == kErasedByte) {
        o.use.set(false);
        o.powerAll.set(false);
    } else {
        o.use.set(true);
        o.time.set(*v);
    }
}

// 0xFF is an unset delay, not 255 seconds.
int delayFromByte(std::optional<std::uint8_t> v) { return v && *v != kErasedByte ? *v : 0; }

// A missing byte clears the five boxes but leaves the photo and video choices unchanged. If bits 4
// and 5 are both clear, both photo and video are ticked.
void setNotificationsFromByte(WiredInputSettings& in, std::optional<std::uint8_t> v) {
    if (!v) {
        for (CheckSetting* box : {&in.alarmSms, &in.alarmMms, &in.alarmEmail, &in.alarmRing, &in.alarmSdCard})
            box->set(false);
        return;
    }
    const auto clear = [&](int bit) { return (*v & (1 << bit)) == 0; };
    in.alarmSdCard.set(false);
    in.alarmSms.set(clear(0));
    in.alarmMms.set(clear(1));
    in.alarmEmail.set(clear(2));
    in.alarmRing.set(clear(3));
    if (clear(4)) {
        in.sdPhoto.set(true);
        in.alarmSdCard.set(true);
    } else {
        in.sdPhoto.set(false);
    }
    if (clear(5)) {
        in.sdVideo.set(true);
        in.alarmSdCard.set(true);
    } else {
        in.sdVideo.set(false);
    }
}

// Reads the sdPhoto/sdVideo boxes as they stand, so the result depends on the notifications byte
// having been decoded first. Example: a byte of 3 with video ticked gives 15 seconds. With neither
// box ticked, a present byte changes nothing.
void setFramesFromByte(WiredInputSettings& in, std::optional<std::uint8_t> v) {
    if (!v) {
        in.sdPhotoFrames.set(0);
        in.sdVideoSeconds.set(0);
        return;
    }
    const int count = *v == kErasedByte ? 0 : *v;
    if (in.sdPhoto.value())
        in.sdPhotoFrames.set(count);
    else if (in.sdVideo.value())
        in.sdVideoSeconds.set(count * 5);
}

void setAutoStartFromByte(WiredInputSettings& in, std::optional<std::uint8_t> v) {
    // For these inputs only 0x00 ticks auto-start; any other value, or a missing byte, clears it.
    if (!in.smokeCapable()) {
        in.autoStart.set(v && *v == 0x00);
        return;
    }
    // Inputs 7, 8 read the byte as flags whatever the type; 0x00 therefore also ticks the
    // re-query box, which only a smoke sensor uses.
    in.autoStart.set(v && (*v & 0x01) == 0);
    in.smokeRequery.set(v && (*v & 0x02) == 0);
}

void setTypeFromByte(WiredInputSettings& in, std::optional<std::uint8_t> v) {
    // A missing type byte leaves both the type and the activation as they are.
    if (!v) return;
    if (*v == kErasedByte) {
        in.type.set(0);
        in.activate.set(false);
        return;
    }
    in.activate.set(true);
    // Entries the list does not have (4 and up) leave it as it is.
    in.type.set(*v);
}

void decodeField(EditorModel& m, int n, Field field, int output, BytesView value) {
    WiredInputSettings& in = m.wiredInput(n);
    switch (field) {
        // Sets momentary on output j when bit j is clear. A missing byte clears all of them.
        case Field::Instant: {
            const auto v = flagByteValue(value);
            for (int j = 0; j < kOutputCount; ++j)
                in.outputs[static_cast<std::size_t>(j)].momento.set(v && (*v & (1 << j)) == 0);
            break;
        }
        case Field::Type: setTypeFromByte(in, singleByteValue(value)); break;
        case Field::SmsText: in.smsText.set(textFromField(value, kSmsTextWidth)); break;
        case Field::ArmDelay: in.armDelay.set(delayFromByte(singleByteValue(value))); break;
        case Field::DisarmDelay: in.disarmDelay.set(delayFromByte(singleByteValue(value))); break;
        case Field::AutoStart: setAutoStartFromByte(in, singleByteValue(value)); break;
        case Field::Notifications: setNotificationsFromByte(in, flagByteValue(value)); break;
        case Field::Frames: setFramesFromByte(in, singleByteValue(value)); break;
        case Field::Output:
            setOutputFromByte(in.outputs[static_cast<std::size_t>(output - 1)], singleByteValue(value));
            break;
    }
}

}  // namespace

void defineWiredInputSlots(ParameterTable& table) {
    // Input n's analogue slots get ids 100n+91 to 100n+94 (391 to 394 for input 3) at the record
    // base plus 0x28 to 0x2B. Inputs 7 and 8 get none.
    for (int n = 1; n <= 8; ++n) {
        const std::uint16_t base = recordAddress(n);
        for (const RecordField& f : kEmissionOrder)
            table.define(fieldId(f, n), static_cast<std::uint16_t>(base + f.offset));
        if (n <= 6)
            for (int k = 0; k < kAnalogFieldCount; ++k)
                table.define(100 * n + 91 + k, static_cast<std::uint16_t>(base + kAnalogOffset + k));
    }
    table.define(kControl24Id, kControl24Address);
}

bool INIT_Port(EncodeContext& ctx, EditorModel& m, int n) {
    if (ctx.listing()) {
        listInput(ctx, n);
        return true;
    }
    const WiredInputSettings& in = m.wiredInput(n);
    // A write leaves an input that is not in use erased: the device sees no record at all.
    if (ctx.writing() && !in.activate.value()) return true;

    const std::string input = "Вход" + std::to_string(n);
    // Only a write asks about an empty SMS text. Answering No goes on with the encoding; answering
    // Yes ends the pass as a failure.
    if (ctx.writing() && trimBlanks(in.smsText.value()).empty()) {
        const Answer a = ctx.ui().ask(DialogKind::Confirmation,
                                      "НЕ заполнено поле ТЕКСТ SMS (" + input + ").\r\n     Отменить запись?",
                                      {Answer::Yes, Answer::No});
        if (a == Answer::Yes) {
            ctx.ui().ShowMessage_MY("Запись отменена пользователем", 1);
            ctx.fail();
            return false;
        }
    }
    // This check runs in every encoding pass, not just writes: ticking e-mail with no address on
    // the general page stops a save as well.
    if (in.alarmEmail.value() && m.general.email.value().empty()) {
        ctx.ui().ShowMessage_MY(input +
                                    ": отправка e-mail невозможна(адрес e-mail пуст).\r\nзаполните поле адреса "
                                    "e-Mail на вкладке \"Общие параметры\"",
                                1);
        ctx.fail();
        return false;
    }

    // By the time this runs, both refusals have been passed, so a refused input emits none of its
    // fields.
    emitInput(ctx, n, inputBytes(in));
    return true;
}

bool INIT_Control_and_AutoStart_all_input(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        ctx.emitListing(kControl24Id, false);
        return true;
    }
    // Bit k-1 is cleared for each active input with 24-hour control; inactive inputs keep their
    // bit at 1. Example: inputs 1 and 3 active and controlled give 0xFF - 1 - 4 = 0xFA.
    int flags = 0xFF;
    bool anyActive = false;
    for (int k = 1; k <= 8; ++k) {
        const WiredInputSettings& in = m.wiredInput(k);
        if (!in.activate.value()) continue;
        anyActive = true;
        if (in.control24.value()) flags -= 1 << (k - 1);
    }
    // A write with no active input leaves the device's byte untouched; every other pass emits it.
    if (anyActive || !ctx.writing()) ctx.emitByte(kControl24Id, static_cast<std::uint8_t>(flags));
    return true;
}

void registerWiredInputDecoders(FieldDecoder& decoder, EditorModel& m) {
    for (int n = 1; n <= 8; ++n)
        for (const RecordField& f : kEmissionOrder)
            decoder.on(fieldId(f, n), [&m, n, field = f.field, output = f.output](int, BytesView value) {
                decodeField(m, n, field, output, value);
            });
    decoder.on(kControl24Id, [&m](int, BytesView value) {
        const auto v = singleByteValue(value);
        // Every one of the eight inputs is set from the one byte, active or not. A missing byte
        // clears all of them.
        for (int k = 1; k <= 8; ++k) m.wiredInput(k).control24.set(v && (*v & (1 << (k - 1))) == 0);
    });
}

}  // namespace karvelon
