#include "exchanges/identification.h"

#include "config/cp1251.h"
#include "exchanges/banner_table.h"
#include "exchanges/clock_exchange.h"
#include "exchanges/framer_reset.h"
#include "exchanges/operator_rules.h"

namespace karvelon {
namespace {

constexpr std::size_t kInfoFieldLength = 60;  // the device-information fields are short strings
constexpr int kModuleReads = 10;
constexpr std::size_t kModuleReadSize = 100;

std::string withoutLineEnds(BytesView packet) {
    std::string clean;
    for (char c : packet)
        if (c != '\r' && c != '\n') clean += c;
    return clean;
}

}  // namespace

std::optional<ModuleRevision> findModuleRevision(BytesView gathered) {
    const std::size_t p = gathered.find("Revision");
    if (p == BytesView::npos) return std::nullopt;
    const std::size_t lineEnd = gathered.find_first_of("\r\n", p);
    if (lineEnd == BytesView::npos) return std::nullopt;
    const std::size_t from = p + 10;  // past "Revision: "
    const BytesView line = gathered.substr(0, lineEnd);
    const auto part = [&](std::size_t length) {
        return from >= line.size() ? std::string() : std::string(line.substr(from, length));
    };
    return ModuleRevision{part(3), part(10)};
}

Identification::Identification(DeviceSession& session) : s_(session) {
    s_.dispatcher.setBranch(mode::PostBanner, [this](const Bytes& p) { postBannerLine(p); });
    s_.dispatcher.setBranch(mode::Operator, [this](const Bytes& p) { operatorAnswer(p); });
    s_.dispatcher.setBranch(mode::VersionBanner, [this](const Bytes& p) { versionBanner(p); });
    s_.dispatcher.setBranch(mode::VersionModule, [this](const Bytes& p) { versionLine(p); });
}

Identification::~Identification() {
    for (ExchangeMode m : {mode::PostBanner, mode::Operator, mode::VersionBanner, mode::VersionModule})
        s_.dispatcher.setBranch(m, {});
}

void Identification::begin() {
    IdentLineCount = 0;
    clockAsked_ = false;
    operatorAsked_ = false;
    chosenOperator.reset();
}

void Identification::notice(const std::string& text) {
    s_.ui.ShowMessage_MY(text, 0);
    s_.clock.sleep(100);
}

bool Identification::send(BytesView command) {
    try {
        s_.ComPort1.WriteCommand(command);
        return true;
    } catch (const PortError& e) {
        s_.ui.ShowMessage_MY(e.what(), 0);
        endDialogue();
        return false;
    }
}

void Identification::endDialogue() {
    s_.timers.Timer3.stop();
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
}

// Every command of the dialogue starts from a clean line: what is left of an earlier answer
// (the closing "OK" of the clock's answer, information lines the controller is still
// printing) must not be read as the beginning of the next one.
void Identification::askClock() {
    try {
        s_.ComPort1.PurgeBuffers(true, true);
    } catch (const PortError&) {
    }
    freshDelimiters(s_, "\r\n", "\n\r");
    clockAsked_ = true;
    if (!send("AT+CCLK?\r")) return;
    s_.timers.Timer3.start();
    s_.timers.Timer4.start();
}

void Identification::askOperator() {
    try {
        s_.ComPort1.PurgeBuffers(true, true);
    } catch (const PortError&) {
    }
    freshDelimiters(s_, "\r\n", "\n\r");
    s_.mode() = mode::Operator;
    operatorAsked_ = true;
    if (!send("AT+QSPN?\r")) return;
    s_.timers.Timer3.start();
    s_.timers.Timer4.start();
}

bool Identification::takeClockAnswer(const std::string& clean) {
    GeneralSettings& g = s_.config.model().general;
    if (!applyClockReply(g, clean)) return false;
    // Until the module names itself, the field shows the module's clock.
    s_.info.ModuleModel = g.date.value() + " " + g.time.value();
    s_.info.ModuleInfo = "01.01";
    return true;
}

void Identification::postBannerLine(const Bytes& packet) {
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    const std::string clean = withoutLineEnds(packet);
    if (clean.size() < 5) {
        labels = s_.info;
        s_.clock.sleep(5);
        // The controller's closing "OK": its information is complete.
        if (packet == "\nOK") askOperator();
    }
    const bool clockAnswer = takeClockAnswer(clean);
    if (!clockAnswer && packet.find('-') != Bytes::npos)
        s_.info.FirmwareDate = fromCp1251(BytesView(packet).substr(0, kInfoFieldLength));

    notice("Соединение установлено. Порт: " + s_.ConnectedPortName);
    ++IdentLineCount;
    if (IdentLineCount < 4) {
        // More lines are due; a controller that falls silent before them must not hold the
        // port for ever, so the reply timeout watches the gap.
        s_.timers.Timer3.start();
        return;
    }
    // The clock is asked once, and only while the operator has not been asked: its answer
    // would land in the operator's branch and its clean start would throw the operator's
    // answer away.
    if (!clockAsked_ && s_.mode() == mode::PostBanner) {
        askClock();
    } else if (clockAnswer && !operatorAsked_) {
        askOperator();
    }
}

void Identification::selectOperator(int entry) {
    ChoiceSetting& group = s_.config.model().service.operatorPreset;
    group.set(entry);
    // Choosing an entry applies that operator's preset, as a click on it does.
    s_.config.rules().clicked(group.name());
    chosenOperator = entry;
}

void Identification::operatorAnswer(const Bytes& packet) {
    s_.setDelimiters("\n\r", "\r\n");
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    if (packet.size() >= 6 && (packet.starts_with("+QSPN") || packet.starts_with("+COPS"))) {
        if (packet == "+COPS: 0\r" || packet == "+QSPN: 0\r") {
            selectOperator(kOperatorOther);
            s_.ui.inform("Ошибка определение оператора связи. Проверьте SIM-карту.");
            s_.timers.Timer4.start();
            s_.mode() = mode::Idle;
            return;
        }
        if (packet.size() >= 12) {
            const std::optional<Bytes> name = quotedText(packet);
            if (!name) {
                selectOperator(kOperatorOther);
                s_.timers.Timer4.start();
                s_.mode() = mode::Idle;
                return;
            }
            selectOperator(operatorPresetFor(*name));
        }
    }
    queryModule();
}

void Identification::queryModule() {
    std::optional<ModuleRevision> found;
    {
        // The module's answer is read here, byte by byte as it comes, not framed.
        DirectReadScope direct(s_);
        if (!send("ATI\r")) return;
        s_.clock.sleep(100);
        Bytes gathered;
        for (int i = 0; i < kModuleReads; ++i) {
            try {
                gathered += s_.ComPort1.ReadAvailable(kModuleReadSize);
            } catch (const PortError&) {
                break;
            }
            found = findModuleRevision(gathered);
            if (found) break;
            s_.clock.sleep(100);
        }
    }
    if (found) {
        const std::string& model = found->model;
        if (model == "M33" || model == "U10" || model == "M95") {
            s_.info.ModuleModel = model;
            s_.info.ModuleInfo = "Quectel" + model + " (" + found->revision + ")";
            hiding_.apply(s_.config.model().registry, model);
        }
        if (auto version = versions_.lookup(s_.info.ModuleModel, s_.info.FirmwareDate))
            s_.info.FirmwareVersion = *version;
        labels = s_.info;
    } else {
        notice("Ошибка определения модуля...\r\nПожалуйста, проверьте подключение.");
    }
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
}

void Identification::BitBtn9Click() {
    s_.timers.Timer4.stop();
    s_.timers.Timer3.stop();
    // This button tells its port troubles in a plain message box.
    if (s_.ConnectedPortName.empty()) {
        s_.ui.inform("Нет соединения с устройством. Проверьте подключение");
        return;
    }
    s_.ComPort1.SetPort(s_.ConnectedPortName);
    try {
        s_.ComPort1.OpenPort();
    } catch (const PortError&) {
        s_.ui.inform("Ошибка соединения с устройством. Проверьте подключение");
        return;
    }
    if (!s_.ComPort1.Connected()) {
        s_.ui.inform("Ошибка соединения с портом. Проверьте подключение");
        return;
    }
    s_.mode() = mode::VersionBanner;
    if (!send("@INIT")) return;
    s_.timers.Timer3.start();
}

void Identification::versionBanner(const Bytes& packet) {
    s_.timers.Timer3.stop();
    // Only the 8x8 controller's own banner is taken here.
    static const Bytes kBanner = toCp1251("*** КАРВЕЛО-1М-8х8 ***");
    if (packet != kBanner) return;
    s_.ConnectedPortName = s_.ComPort1.Port();
    s_.timers.Timer1.stop();
    s_.info.DeviceName = kAcceptedDeviceName;
    s_.clock.sleep(10);
    s_.mode() = mode::VersionModule;
    s_.timers.Timer3.start();
    s_.timers.Timer4.start();
}

void Identification::versionLine(const Bytes& packet) {
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    const std::string clean = withoutLineEnds(packet);
    if (clean.size() < 5) {
        labels = s_.info;
        s_.clock.sleep(5);
        endDialogue();
    }
    if (takeClockAnswer(clean)) {
        queryModule();
        return;
    }
    if (packet.find('-') != Bytes::npos) s_.info.FirmwareDate = fromCp1251(BytesView(packet).substr(0, kInfoFieldLength));
}

}  // namespace karvelon
