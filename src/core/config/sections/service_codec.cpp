#include "config/sections/service_codec.h"

#include <cstdint>
#include <optional>
#include <string>

#include "config/sections/field_text.h"

namespace karvelon {
namespace {

enum Id : int {
    kApnId = 93,
    kMmscId = 94,
    kProxyId = 95,
    kUssdId = 96,
    kKeyWordId = 97,
    kAutoBalanceId = 98,
    kMinimalBalanceId = 99,
    kOutputId = 1013,
    kOutputTimeId = 1014,
};

constexpr std::uint8_t kErasedByte = 0xFF;
constexpr int kOtherOperator = 4;  // "Другой": the person types the settings in

// The service texts in the order they go out (and are decoded).
struct ServiceText {
    int id;
    std::uint16_t address;
    std::size_t width;
    TextSetting ServiceSettings::*field;
};

constexpr ServiceText kTexts[] = {
    {kKeyWordId, 0x11A0, 16, &ServiceSettings::keyWord}, {kUssdId, 0x1190, 16, &ServiceSettings::ussd},
    {kApnId, 0x1130, 32, &ServiceSettings::apn},          {kMmscId, 0x1150, 32, &ServiceSettings::mmsc},
    {kProxyId, 0x1170, 32, &ServiceSettings::proxy},
};

constexpr std::uint16_t kAutoBalanceAddress = 0x11B0;
constexpr std::uint16_t kMinimalBalanceAddress = 0x11B1;
constexpr std::size_t kMinimalBalanceWidth = 2;
constexpr std::uint16_t kOutputAddress = 0x11B3;
constexpr std::uint16_t kOutputTimeAddress = 0x11B4;
// Two erased bytes stand for an empty minimal balance, so it can hold at most one less.
constexpr unsigned kLargestBalance = 0xFFFE;

// The minimal balance as the field holds it; nothing when the field is empty or holds no
// number the two bytes can carry.
std::optional<std::uint16_t> minimalBalance(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    unsigned value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > kLargestBalance) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

int emptyServiceFields(const ServiceSettings& s) {
    int empty = 0;
    const auto count = [&empty](bool isEmpty) { empty += isEmpty ? 1 : 0; };
    count(s.ussd.value().empty());
    if (s.autoBalance.value()) {
        count(s.keyWord.value().empty());
        count(!minimalBalance(s.minimalBalance.value()));
    }
    count(s.apn.value().empty());
    count(s.mmsc.value().empty());
    count(s.proxy.value().empty());
    return empty;
}

// Before a write: the device needs the data-connection settings to send MMS and e-mail, and
// the balance settings to watch the account. A preset operator fills them itself, so a gap
// there is refused; for "Другой" the person may go on knowingly.
bool serviceFieldsAccepted(EncodeContext& ctx, const ServiceSettings& s) {
    if (emptyServiceFields(s) == 0) return true;
    const int op = s.operatorPreset.index();
    if (op >= 0 && op < kOtherOperator) {
        // The write exchange sees mode 0 and drops its reply timer.
        ctx.setSessionMode(mode::PortClosed);
        ctx.ui().ShowMessage_MY("Не заполнены поля раздела \"Контроль баланса\"", 1);
        return false;
    }
    const Answer answer = ctx.ui().ask(
        DialogKind::Confirmation,
        "Не заполнено одно или несколько полей\r\nраздела \"Служебная информация\". Продолжить?",
        {Answer::Yes, Answer::No});
    if (answer == Answer::Yes) return true;
    ctx.fail();
    ctx.ui().ShowMessage_MY("Операция прервана пользователем", 1);
    return false;
}

void listService(EncodeContext& ctx) {
    for (const ServiceText& t : kTexts) ctx.emitListing(t.id, true);
    ctx.emitListing(kMinimalBalanceId, true);
    ctx.emitListing(kAutoBalanceId, false);
}

std::string minimalBalanceFromField(BytesView value) {
    if (value.empty()) return "1";
    if (isErasedField(value, kMinimalBalanceWidth)) return {};
    const unsigned low = byteAt(value, 0);
    const unsigned high = value.size() > 1 ? byteAt(value, 1) : 0;
    return std::to_string(low | (high << 8));
}

void decodeAutoBalance(ServiceSettings& s, std::optional<std::uint8_t> v) {
    if (!v) return;
    if (*v == 0x00) s.autoBalance.set(false);
    if (*v == kErasedByte) s.autoBalance.set(true);
}

void decodeOutput(OutputControlSettings& o, std::optional<std::uint8_t> v) {
    if (v && *v < o.output.items().size())
        o.output.set(*v);
    else
        o.output.set(0);  // "нет"
}

void decodeOutputTime(OutputControlSettings& o, std::optional<std::uint8_t> v) {
    if (!v) {
        o.trigger.set(false);
        o.time.set(1);
    } else if (*v == 0x00) {
        o.time.set(1);
        o.trigger.set(true);
    } else if (*v == kErasedByte) {
        o.trigger.set(false);
    } else {
        o.time.set(*v);
    }
}

}  // namespace

void defineServiceSlots(ParameterTable& table) {
    for (const ServiceText& t : kTexts) table.define(t.id, t.address);
    table.define(kAutoBalanceId, kAutoBalanceAddress);
    table.define(kMinimalBalanceId, kMinimalBalanceAddress);
    table.define(kOutputId, kOutputAddress);
    table.define(kOutputTimeId, kOutputTimeAddress);
}

bool INIT_SYS_INFO(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        listService(ctx);
        return true;
    }
    const ServiceSettings& s = m.service;
    if (ctx.writing() && !serviceFieldsAccepted(ctx, s)) return false;

    for (const ServiceText& t : kTexts) {
        const std::string& text = (s.*t.field).value();
        if (!text.empty() || !ctx.writing()) ctx.emitBytes(t.id, textFieldBytes(text, t.width));
    }

    // Low byte first. A write leaves an empty balance erased; a file keeps it as two erased
    // bytes, so that a load gives the empty field back rather than the default.
    if (const auto balance = minimalBalance(s.minimalBalance.value())) {
        const Bytes bytes{static_cast<char>(*balance & 0xFF), static_cast<char>(*balance >> 8)};
        ctx.emitBytes(kMinimalBalanceId, bytes);
    } else if (!ctx.writing()) {
        ctx.emitBytes(kMinimalBalanceId, Bytes(2, static_cast<char>(kErasedByte)));
    }

    ctx.emitByte(kAutoBalanceId, s.autoBalance.value() ? kErasedByte : 0x00);
    return true;
}

bool INIT_CONTROL_OUTPUT(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        ctx.emitListing(kOutputId, false);
        ctx.emitListing(kOutputTimeId, false);
        return true;
    }
    const OutputControlSettings& o = m.outputControl;
    if (o.output.index() >= 0)
        ctx.emitByte(kOutputId, static_cast<std::uint8_t>(o.output.index()));
    else
        ctx.emitStoredByte(kOutputId);  // nothing chosen: the previous pass's byte
    ctx.emitByte(kOutputTimeId, o.trigger.value() ? 0x00 : static_cast<std::uint8_t>(o.time.value() & 0xFF));
    return true;
}

void registerServiceDecoders(FieldDecoder& decoder, EditorModel& m) {
    ServiceSettings& s = m.service;
    OutputControlSettings& o = m.outputControl;
    for (const ServiceText& t : kTexts) {
        TextSetting& field = s.*t.field;
        decoder.on(t.id, [&field, width = t.width](int, BytesView v) { field.set(textFromField(v, width)); });
    }
    decoder.on(kAutoBalanceId, [&s](int, BytesView v) { decodeAutoBalance(s, singleByteValue(v)); });
    decoder.on(kMinimalBalanceId, [&s](int, BytesView v) { s.minimalBalance.set(minimalBalanceFromField(v)); });
    decoder.on(kOutputId, [&o](int, BytesView v) { decodeOutput(o, singleByteValue(v)); });
    decoder.on(kOutputTimeId, [&o](int, BytesView v) { decodeOutputTime(o, singleByteValue(v)); });
}

}  // namespace karvelon
