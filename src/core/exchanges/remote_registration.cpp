/*
 * Registers remotes one by one. Pressing Rec_Pylt opens the port, sends "@RC+" in the registration
 * mode, locks the window's controls and starts the Timer_Pylt window. Each reply stops that
 * window, and only a count of 1..9 starts it again. "Stop registration", a release of the button,
 * or the window expiring in this mode reads the table back. Expiry also restores every control and
 * returns to idle. The page and table reader are shared with deletion.
 */
#include "exchanges/remote_registration.h"

#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

constexpr const char* kRegistering = "Идет регистрация ...(Вкл. пульт)";

// The controller may put four characters before a reply: each test is made on the packet
// and on the packet from its fifth character on.
bool says(BytesView packet, BytesView text) {
    // Example: "xxxxStart registration" matches "Start registration" through its fifth character
    // on.
    return packet == text || (packet.size() > 4 && packet.substr(4) == text);
}

// The count of a "RC" line ("RC3", or "RCA" for ten), from either form of the packet.
std::optional<Bytes> countOf(BytesView packet) {
    // Examples: "RC3" gives "3"; "abcdRCA" gives "A". "RC present" would give "present", which is
    // why onReply tests it first.
    if (packet.starts_with("RC")) return trimmed(packet.substr(2));
    if (packet.size() >= 6 && packet.substr(4, 2) == "RC") return trimmed(packet.substr(6));
    return std::nullopt;
}

}  // namespace

RemoteRegistration::RemoteRegistration(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window,
                                       RemotePage& page, RemoteTableReader& table)
    : s_(session), replyTimers_(replyTimers), window_(window), page_(page), table_(table) {
    // The window's length and handler are set once, for the life of this object.
    s_.timers.Timer_Pylt.setInterval(kWindow);
    s_.timers.Timer_Pylt.setHandler([this] { onWindowExpired(); });
    s_.dispatcher.setBranch(mode::RemoteRegistration, [this](const Bytes& p) { onReply(p); });
    replyTimers_.setTimeoutHook(mode::RemoteRegistration, [this] { onReplyTimeout(); });
}

RemoteRegistration::~RemoteRegistration() {
    s_.dispatcher.setBranch(mode::RemoteRegistration, {});
    replyTimers_.setTimeoutHook(mode::RemoteRegistration, {});
    s_.timers.Timer_Pylt.stop();
    s_.timers.Timer_Pylt.setHandler({});
}

void RemoteRegistration::Rec_PyltClick(bool down) {
    // The button is disabled while a registration runs, so a release then only raises it.
    // Otherwise the window stops and the table is read.
    if (!down) {
        page_.Rec_Pylt.down = false;
        if (!page_.Rec_Pylt.enabled) return;
        s_.timers.Timer_Pylt.stop();
        table_.read(true, RemoteTableReader::Release::RegisterButton);
        return;
    }
    page_.Rec_Pylt.down = true;
    s_.setDelimiters("\n\r", "\r\n");
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    s_.ComPort1.SetBaudRate(BaudRate::br38400);
    // With no port, the button comes back up, nothing is sent and the mode is unchanged.
    if (!s_.openForExchange()) {
        page_.Rec_Pylt.down = false;
        return;
    }
    page_.Label_ColPylt = "0";
    s_.mode() = mode::RemoteRegistration;
    window_.BitBtn2 = false;
    window_.BitBtn3 = false;
    window_.TreeView1 = false;
    page_.Panel_RegPult = true;
    sendCommand(s_, "@RC+\r");
    // Disabling the button after sending is what makes a release during registration do nothing
    // but raise it.
    page_.Rec_Pylt.enabled = false;
    s_.timers.Timer_Pylt.start();
}

void RemoteRegistration::Button32Click() { sendCommand(s_, "@RCE"); }

void RemoteRegistration::onReply(const Bytes& packet) {
    // Every packet stops the window; only showCount restarts it.
    s_.timers.Timer_Pylt.stop();
    // In this order: "RC present" must not be read as a count.
    if (says(packet, "Start registration")) {
        page_.Label_Status_Pylt = kRegistering;
        page_.Label_INFO_PYLT.clear();
    } else if (says(packet, "No more space")) {
        page_.Label_INFO_PYLT = "Достигнуто макс. кол-во зарегистрированных пультов.";
        page_.Label_Status_Pylt = "Завершение регистрации(нет свободного места)";
        // The message panel holds the window for a second after the notice.
        s_.ui.ShowMessage_MY("Зарегистрировано 10 пультов. ", 0);
        s_.clock.sleep(1000);
    } else if (says(packet, "RC present")) {
        page_.Label_INFO_PYLT = "Данный пульт уже зарегистрирован.";
        page_.Label_Status_Pylt = kRegistering;
    } else if (const std::optional<Bytes> count = countOf(packet)) {
        showCount(*count);
    } else if (says(packet, "Stop registration")) {
        table_.read(false, RemoteTableReader::Release::RegisterButton);
    }
}

void RemoteRegistration::showCount(BytesView count) {
    // The controller counts ten as "A".
    page_.Label_ColPylt = count == "A" ? "10" : std::string(count);
    page_.Label_INFO_PYLT.clear();
    s_.clock.sleep(1000);
    try {
        // A failing purge is ignored, so the count still shows and the window can still restart.
        s_.ComPort1.PurgeBuffers(true, false);
    } catch (const PortError&) {
    }
    // Room is left for more remotes: wait for the next one.
    if (count.size() == 1 && count[0] >= '1' && count[0] <= '9') s_.timers.Timer_Pylt.start();
}

void RemoteRegistration::onWindowExpired() {
    // Outside the registration mode nothing is read and no message appears, but the controls and
    // the idle mode still come back.
    if (s_.mode() == mode::RemoteRegistration) {
        table_.read(true, RemoteTableReader::Release::RegisterButton);
        s_.ui.inform("Превышен период ожидания ответа о регистрации пульта.");
    }
    window_.TreeView1 = true;
    window_.BitBtn2 = true;
    window_.BitBtn3 = true;
    window_.PageControl1 = true;
    page_.Panel_RegPult = false;
    page_.Rec_Pylt.down = false;
    page_.Rec_Pylt.enabled = true;  // a released button left disabled could never start again
    s_.timers.Timer_Pylt.stop();
    s_.mode() = mode::Idle;
}

// The reply timer gives back only the tree; the button stays as it is.
void RemoteRegistration::onReplyTimeout() { window_.TreeView1 = true; }

}  // namespace karvelon
