/*
 * Turns the controller's answer to "@RC?" into the remote registration area. readRemoteDump only
 * parses text. RemoteTableReader::read sends the request, waits, and reads the reply straight from
 * the port. It then parses that reply and stores the area only when the status is Read. Last,
 * restoreControls gives the window back and returns the session to idle, whatever the outcome.
 */
#include "exchanges/remote_table.h"

#include <algorithm>

#include "config/conversions.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

constexpr const char* kDumpLabels[] = {"1090:", "10A0:", "10B0:", "10C0:"};
constexpr std::size_t kLineCharacters = 49;  // " XX" sixteen times and a blank
constexpr std::size_t kMaxArea = 100;
constexpr std::size_t kMaxReply = 300;
constexpr Millis kDumpTime = 700;

}  // namespace

RemoteDump readRemoteDump(BytesView received) {
    RemoteDump dump;
    const std::size_t start = received.find("\n\r");
    if (start == BytesView::npos) return dump;
    BytesView text = received.substr(start + 2);
    text = text.substr(0, text.find('\0'));

    Bytes digits;
    bool anyLabel = false;
    for (const char* label : kDumpLabels) {
        const std::size_t at = text.find(label);
        if (at == BytesView::npos) continue;
        anyLabel = true;
        // Each label is five characters long, so the piece starts just past it. substr clamps when
        // fewer than 49 characters have arrived. A full line holds sixteen pairs, so four complete
        // lines give 64 bytes.
        digits += text.substr(at + 5, kLineCharacters);
    }
    if (!anyLabel) return dump;
    // Line ends inside a piece are layout, like the blanks between the pairs.
    digits = trimmed(digits);
    digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c == ' ' || c == '\r' || c == '\n'; }),
                 digits.end());
    const std::optional<Bytes> bytes = HexToBytes(digits);
    // One character that is not a hex digit, or an odd number of digits, refuses the whole dump;
    // the caller then leaves the stored area as it was.
    if (!bytes || digits.size() % 2 != 0) {
        dump.status = RemoteDump::Status::Refused;
        return dump;
    }
    dump.status = RemoteDump::Status::Read;
    dump.area = bytes->substr(0, kMaxArea);
    return dump;
}

RemoteTableReader::RemoteTableReader(DeviceSession& session, WindowControls& window, RemotePage& page)
    : s_(session), window_(window), page_(page) {}

RemoteDump::Status RemoteTableReader::read(bool completionMessage, Release release) {
    s_.mode() = mode::RemoteTable;
    // Timer3 is stopped during setup and started again only once the request is out, so the reply
    // timeout covers the 700 ms wait rather than the purge.
    s_.timers.Timer3.stop();
    s_.setDelimiters("\n\r", "\n(");
    {
        // The dump is read here, whole: the framer must not take lines of it.
        DirectReadScope direct(s_);
        lastReply_.clear();
        try {
            // Bytes left over from the registration dialogue would otherwise be read as part of
            // the dump. A port error here is ignored, because the send below reports its own
            // failure.
            s_.ComPort1.PurgeBuffers(true, true);
        } catch (const PortError&) {
        }
        s_.clock.sleep(10);
        const bool sent = sendCommand(s_, "@RC?\r");
        s_.timers.Timer3.start();
        s_.clock.sleep(kDumpTime);
        // An unsent request leaves lastReply_ empty, which readRemoteDump turns into NoTable.
        if (sent) lastReply_ = readSome(s_, kMaxReply);
    }
    const RemoteDump dump = readRemoteDump(lastReply_);
    lastStatus_ = dump.status;
    if (dump.status == RemoteDump::Status::Read) s_.config.setRemoteArea(dump.area);
    restoreControls(release);
    if (dump.status != RemoteDump::Status::Read)
        s_.ui.ShowMessage_MY("Ошибка чтения таблицы пультов.", 0);
    else if (completionMessage)
        s_.ui.ShowMessage_MY("Регистрация пультов завершена", 0);
    return dump.status;
}

void RemoteTableReader::restoreControls(Release release) {
    page_.Panel_RegPult = false;
    window_.TreeView1 = true;
    window_.BitBtn2 = true;
    window_.BitBtn3 = true;
    window_.PageControl1 = true;
    s_.timers.Timer4.start();
    s_.timers.Timer_Pylt.stop();
    // Only the button that started the exchange is released and re-enabled.
    ToggleButton& button = release == Release::RegisterButton ? page_.Rec_Pylt : page_.DelPylt;
    button.down = false;
    button.enabled = true;
    // Idle with Timer4 running lets the closing timer shut the port. Timer3 is stopped last, so
    // the reply timeout cannot fire on an exchange that has already ended.
    s_.mode() = mode::Idle;
    s_.timers.Timer3.stop();
}

}  // namespace karvelon
