#include "config/sections/general_codec.h"

#include <cstdint>
#include <optional>
#include <string>

#include "config/conversions.h"
#include "config/cp1251.h"
#include "config/sections/field_text.h"

namespace karvelon {
namespace {

constexpr int kFirstPhoneId = 11;
constexpr int kPhoneCount = 8;
constexpr std::uint16_t kFirstPhoneAddress = 0x1000;
constexpr std::size_t kPhoneWidth = 16;
constexpr std::size_t kEmailWidth = 30;
constexpr std::size_t kShortFieldWidth = 4;  // password, PIN, the two hhmm times

enum Id : int {
    kFlagsId = 19,
    kEmailId = 20,
    kReportTimeId = 21,
    kPasswordId = 22,
    kPinId = 23,
    kArmingModeId = 24,
    kArmingMessagesId = 25,
    kCallActionsId = 26,
    kStateOutputId = 27,
    kLifeSignalTimeId = 28,
    kFramesId = 29,
    kSerialShootingId = 1010,
    kPhotoSizeId = 1015,
};

struct SlotAddress {
    int id;
    std::uint16_t address;
};

constexpr SlotAddress kSlots[] = {
    {kPasswordId, 0x1081},       {kFlagsId, 0x1100},        {kArmingMessagesId, 0x1101}, {kEmailId, 0x1102},
    {kReportTimeId, 0x1120},     {kPinId, 0x1124},          {kArmingModeId, 0x1128},     {kFramesId, 0x1129},
    {kCallActionsId, 0x112A},    {kStateOutputId, 0x112B},  {kLifeSignalTimeId, 0x112C}, {kSerialShootingId, 0x11B5},
    {kPhotoSizeId, 0x11B6},
};

// The order the fields go out in; a read decodes them in the same order, so the frames byte
// (29) comes after the byte (25) that says whether it counts photos or video.
struct ListedField {
    int id;
    bool multiByte;
};

constexpr ListedField kFieldsAfterPhones[] = {
    {kEmailId, true},           {kReportTimeId, true},     {kPasswordId, true},    {kPinId, true},
    {kLifeSignalTimeId, true},  {kFlagsId, false},         {kArmingModeId, false}, {kArmingMessagesId, false},
    {kFramesId, false},         {kCallActionsId, false},   {kStateOutputId, false}, {kSerialShootingId, false},
    {kPhotoSizeId, false},
};

// A check box behind one bit of an active-low flag byte.
struct FlagBox {
    int bit;
    CheckSetting GeneralSettings::*box;
};

// Byte 19; its bit 2 is the answer "Да" of "SMS в упр. сообщении".
constexpr FlagBox kGeneralFlags[] = {
    {0, &GeneralSettings::smsToAll},   {1, &GeneralSettings::dailyReport}, {3, &GeneralSettings::soundSiren},
    {4, &GeneralSettings::controlPower}, {5, &GeneralSettings::timeInSms}, {6, &GeneralSettings::lifeSignal},
    {7, &GeneralSettings::mmsToAll},
};
constexpr int kControlSmsBit = 2;
constexpr int kControlSmsYes = 0;
constexpr int kControlSmsNo = 1;

// Byte 24: how the arming input is driven, one of three.
constexpr FlagBox kArmingModes[] = {
    {0, &GeneralSettings::armingInpuls}, {1, &GeneralSettings::armingLow}, {2, &GeneralSettings::armingHigh}};

// Byte 25: the message kinds of arming and disarming, each counted only while its box is on.
struct MessageChoice {
    int bit;
    CheckSetting GeneralSettings::*box;
    CheckSetting GeneralSettings::*choice;
};
constexpr MessageChoice kArmingMessages[] = {
    {0, &GeneralSettings::messagesOnArming, &GeneralSettings::armingSms},
    {1, &GeneralSettings::messagesOnArming, &GeneralSettings::armingMms},
    {2, &GeneralSettings::messagesOnDisarming, &GeneralSettings::disarmingSms},
    {3, &GeneralSettings::messagesOnDisarming, &GeneralSettings::disarmingMms},
};
constexpr int kSdPhotoBit = 4;
constexpr int kSdVideoBit = 5;
constexpr int kExternalUpsBit = 6;

constexpr std::uint8_t kErasedByte = 0xFF;

std::uint8_t withBitCleared(std::uint8_t byte, int bit) { return static_cast<std::uint8_t>(byte & ~(1u << bit)); }
bool bitCleared(std::uint8_t byte, int bit) { return (byte & (1u << bit)) == 0; }
std::uint8_t lowByte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

std::uint8_t generalFlags(const GeneralSettings& g) {
    std::uint8_t flags = kErasedByte;
    for (const FlagBox& f : kGeneralFlags)
        if ((g.*f.box).value()) flags = withBitCleared(flags, f.bit);
    if (g.controlSms.index() == kControlSmsYes) flags = withBitCleared(flags, kControlSmsBit);
    return flags;
}

std::uint8_t armingModeByte(const GeneralSettings& g) {
    std::uint8_t byte = kErasedByte;
    for (const FlagBox& f : kArmingModes)
        if ((g.*f.box).value()) byte = withBitCleared(byte, f.bit);
    return byte;
}

std::uint8_t armingMessagesByte(const GeneralSettings& g) {
    std::uint8_t byte = kErasedByte;
    for (const MessageChoice& c : kArmingMessages)
        if ((g.*c.box).value() && (g.*c.choice).value()) byte = withBitCleared(byte, c.bit);
    if (g.recordSdCard.value()) byte = withBitCleared(byte, g.recordPhoto.value() ? kSdPhotoBit : kSdVideoBit);
    if (g.useExternalUps.value()) byte = withBitCleared(byte, kExternalUpsBit);
    return byte;
}

// The frames byte of the arming recording: photo frames, or video in units of 5 seconds to
// the nearest unit. Nothing while SD recording is off: the byte then keeps what the
// previous pass gave it.
std::optional<std::uint8_t> armingFramesByte(const GeneralSettings& g) {
    if (!g.recordSdCard.value()) return std::nullopt;
    if (g.recordPhoto.value()) return lowByte(g.recordPhotoFrames.value());
    return lowByte((g.recordVideoSeconds.value() + 2) / 5);
}

std::uint8_t callActionsByte(const GeneralSettings& g) {
    std::uint8_t byte = kErasedByte;
    for (std::size_t i = 0; i < g.callActions.size(); ++i)
        if (g.callActions[i].value()) byte = withBitCleared(byte, static_cast<int>(i));
    return byte;
}

std::uint8_t serialShootingByte(const GeneralSettings& g) {
    return g.serialShooting.value() ? lowByte(g.serialCount.value()) : kErasedByte;
}

// "hh:mm" as the device keeps it: the four digits, the colon left out.
Bytes clockDigits(const std::string& editText) {
    const Bytes text = toCp1251(editText);
    Bytes digits;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (i < text.size()) digits += text[i];
    return digits;
}

// A time sent only while its feature is on. A write refuses a time shorter than its four
// digits: the device would take the erased rest of the field for minutes. A file keeps an
// empty time as its terminator, so that loading it gives the empty time back rather than
// the editor's default.
bool emitClock(EncodeContext& ctx, int id, bool featureOn, const TextSetting& time, const char* shortMessage) {
    if (!featureOn) return true;
    const Bytes digits = clockDigits(time.value());
    if (ctx.writing() && digits.size() < kShortFieldWidth) {
        ctx.ui().ShowMessage_MY(shortMessage, 1);
        ctx.fail();
        return false;
    }
    ctx.emitBytes(id, digits.empty() ? Bytes(1, '\0') : digits);
    return true;
}

// The read preparation names every field whatever the page holds: the page is about to be
// replaced by what the device has, and nothing in it changes until the image is in.
void listGeneral(EncodeContext& ctx) {
    for (int k = 0; k < kPhoneCount; ++k) ctx.emitListing(kFirstPhoneId + k, true);
    for (const ListedField& f : kFieldsAfterPhones) ctx.emitListing(f.id, f.multiByte);
}

// "hh:mm" from the digits a read or a file delivers. A time never written is midnight, the
// editor's default, rather than letters.
BytesView clockDigitsFromField(BytesView value) { return value.substr(0, value.find('\0')); }

std::string withColon(BytesView digits) {
    return fromCp1251(digits.substr(0, 2)) + ":" + fromCp1251(digits.substr(2, 2));
}

// Anything but four digits is shown as it came.
std::string reportTimeFromField(BytesView value) {
    if (isErasedField(value, kShortFieldWidth)) return "00:00";
    const BytesView digits = clockDigitsFromField(value);
    return digits.size() == 4 ? withColon(digits) : fromCp1251(digits);
}

std::string lifeSignalTimeFromField(BytesView value) {
    if (isErasedField(value, kShortFieldWidth)) return "00:00";
    const BytesView digits = clockDigitsFromField(value);
    return digits.size() >= 4 ? withColon(digits) : "00:00";
}

void decodeGeneralFlags(GeneralSettings& g, std::optional<std::uint8_t> v) {
    for (const FlagBox& f : kGeneralFlags) (g.*f.box).set(v && bitCleared(*v, f.bit));
    g.controlSms.set(v && bitCleared(*v, kControlSmsBit) ? kControlSmsYes : kControlSmsNo);
}

void decodeArmingMode(GeneralSettings& g, std::optional<std::uint8_t> v) {
    for (const FlagBox& f : kArmingModes) (g.*f.box).set(v && bitCleared(*v, f.bit));
}

void decodeArmingMessages(GeneralSettings& g, std::optional<std::uint8_t> v) {
    for (CheckSetting GeneralSettings::*box :
         {&GeneralSettings::messagesOnArming, &GeneralSettings::messagesOnDisarming, &GeneralSettings::recordSdCard,
          &GeneralSettings::useExternalUps})
        (g.*box).set(false);
    // A choice whose bit is set is unchosen, so the page shows only what the device does.
    for (const MessageChoice& c : kArmingMessages) {
        const bool chosen = v && bitCleared(*v, c.bit);
        (g.*c.choice).set(chosen);
        if (chosen) (g.*c.box).set(true);
    }
    const bool photo = v && bitCleared(*v, kSdPhotoBit);
    const bool video = v && bitCleared(*v, kSdVideoBit);
    g.recordPhoto.set(photo);
    g.recordVideo.set(video);
    if (photo || video) g.recordSdCard.set(true);
    if (v && bitCleared(*v, kExternalUpsBit)) g.useExternalUps.set(true);
}

void decodeArmingFrames(GeneralSettings& g, std::optional<std::uint8_t> v) {
    if (!v) {
        g.recordPhotoFrames.set(0);
        g.recordVideoSeconds.set(0);
        return;
    }
    const int count = *v == kErasedByte ? 0 : *v;
    if (g.recordPhoto.value())
        g.recordPhotoFrames.set(count);
    else if (g.recordVideo.value())
        g.recordVideoSeconds.set(count * 5);
}

void decodeCallActions(GeneralSettings& g, std::optional<std::uint8_t> v) {
    for (std::size_t i = 0; i < g.callActions.size(); ++i)
        g.callActions[i].set(v && bitCleared(*v, static_cast<int>(i)));
}

void decodeStateOutput(GeneralSettings& g, std::optional<std::uint8_t> v) {
    if (!v) return;
    if (*v == kErasedByte)
        g.stateOutput.clear();
    else if (*v < g.stateOutput.items().size())
        g.stateOutput.set(*v);
}

void decodeSerialShooting(GeneralSettings& g, std::optional<std::uint8_t> v) {
    if (!v) {
        g.serialShooting.set(false);
        return;
    }
    if (*v == kErasedByte) {
        g.serialShooting.set(false);
        g.serialCount.set(1);
        return;
    }
    g.serialShooting.set(true);
    g.serialCount.set(*v);
}

void decodePhotoSize(GeneralSettings& g, std::optional<std::uint8_t> v) {
    if (v && *v < g.photoSize.items().size()) g.photoSize.set(*v);
}

}  // namespace

void defineGeneralSlots(ParameterTable& table) {
    for (int k = 0; k < kPhoneCount; ++k)
        table.define(kFirstPhoneId + k, static_cast<std::uint16_t>(kFirstPhoneAddress + kPhoneWidth * k));
    for (const SlotAddress& s : kSlots) table.define(s.id, s.address);
}

bool INIT_PARAM(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        listGeneral(ctx);
        return true;
    }
    GeneralSettings& g = m.general;

    if (g.email.value().empty() && g.dailyReport.value()) {
        ctx.ui().ShowMessage_MY("Не заполнено поле Адрес E-mail", 1);
        ctx.fail();
        return false;
    }

    // A number left at "+7" (or emptied) is not written at all.
    for (int k = 0; k < kPhoneCount; ++k) {
        const Bytes phone = NormalisePhone(toCp1251(g.phones[static_cast<std::size_t>(k)].value()));
        if (!phone.empty()) ctx.emitBytes(kFirstPhoneId + k, phone.substr(0, kPhoneWidth));
    }

    // Even an empty address is written, as its terminator.
    ctx.emitBytes(kEmailId, textFieldBytes(g.email.value(), kEmailWidth));

    if (!emitClock(ctx, kReportTimeId, g.dailyReport.value(), g.reportTime,
                   "Ошибка. Общие параметры.\r\nНеправильный формат времени отправления отчета на E-Mail"))
        return false;

    // A short password is not written: the device keeps no half password. A file keeps an
    // empty one as its terminator, so that loading it gives the empty password back rather
    // than the editor's default.
    const Bytes password = textBytes(g.smsPassword.value(), kShortFieldWidth);
    if (!password.empty() && (password.size() == kShortFieldWidth || !ctx.writing()))
        ctx.emitBytes(kPasswordId, password);
    else if (password.empty() && ctx.passMode() == mode::FileEncoding)
        ctx.emitBytes(kPasswordId, Bytes(1, '\0'));

    const Bytes pin = textBytes(g.pin.value(), kShortFieldWidth);
    if (ctx.writing() && pin.size() < kShortFieldWidth) {
        ctx.ui().ShowMessage_MY("Ошибка. Общие параметры.\r\nДлина PIN-Кода менее 4 символов", 1);
        ctx.fail();
        return false;
    }
    if (!pin.empty()) ctx.emitBytes(kPinId, pin);

    if (!emitClock(ctx, kLifeSignalTimeId, g.lifeSignal.value(), g.lifeSignalTime,
                   "Ошибка. Общие параметры.\r\nформат времени контрольного сигнала менее 4 символов"))
        return false;

    // All flags off is 0xFF: a write leaves the byte erased, a file keeps it so that a load
    // does not bring back the defaults' ticked boxes.
    ctx.emitByte(kFlagsId, generalFlags(g));
    ctx.emitByte(kArmingModeId, armingModeByte(g));
    ctx.emitByte(kArmingMessagesId, armingMessagesByte(g));
    if (const auto frames = armingFramesByte(g))
        ctx.emitByte(kFramesId, *frames);
    else
        ctx.emitStoredByte(kFramesId);
    ctx.emitByte(kCallActionsId, callActionsByte(g));
    ctx.emitByte(kStateOutputId, lowByte(g.stateOutput.index()));
    ctx.emitByte(kSerialShootingId, serialShootingByte(g));
    ctx.emitByte(kPhotoSizeId, lowByte(g.photoSize.index()));
    return true;
}

void registerGeneralDecoders(FieldDecoder& decoder, EditorModel& m) {
    GeneralSettings& g = m.general;
    decoder.on(kFirstPhoneId, kFirstPhoneId + kPhoneCount - 1, [&g](int id, BytesView v) {
        const std::string phone = textFromField(v, kPhoneWidth);
        g.phones[static_cast<std::size_t>(id - kFirstPhoneId)].set(phone.empty() ? "+7" : phone);
    });
    decoder.on(kEmailId, [&g](int, BytesView v) { g.email.set(textFromField(v, kEmailWidth)); });
    decoder.on(kPasswordId, [&g](int, BytesView v) { g.smsPassword.set(textFromField(v, kShortFieldWidth)); });
    decoder.on(kPinId, [&g](int, BytesView v) { g.pin.set(textFromField(v, kShortFieldWidth)); });
    decoder.on(kReportTimeId, [&g](int, BytesView v) { g.reportTime.set(reportTimeFromField(v)); });
    decoder.on(kLifeSignalTimeId, [&g](int, BytesView v) { g.lifeSignalTime.set(lifeSignalTimeFromField(v)); });
    decoder.on(kFlagsId, [&g](int, BytesView v) { decodeGeneralFlags(g, flagByteValue(v)); });
    decoder.on(kArmingModeId, [&g](int, BytesView v) { decodeArmingMode(g, flagByteValue(v)); });
    decoder.on(kArmingMessagesId, [&g](int, BytesView v) { decodeArmingMessages(g, flagByteValue(v)); });
    decoder.on(kFramesId, [&g](int, BytesView v) { decodeArmingFrames(g, singleByteValue(v)); });
    decoder.on(kCallActionsId, [&g](int, BytesView v) { decodeCallActions(g, flagByteValue(v)); });
    decoder.on(kStateOutputId, [&g](int, BytesView v) { decodeStateOutput(g, singleByteValue(v)); });
    decoder.on(kSerialShootingId, [&g](int, BytesView v) { decodeSerialShooting(g, singleByteValue(v)); });
    decoder.on(kPhotoSizeId, [&g](int, BytesView v) { decodePhotoSize(g, singleByteValue(v)); });
}

}  // namespace karvelon
