#include "exchanges/remote_deletion.h"

#include "config/configuration_image.h"
#include "exchanges/dialogue_port.h"

namespace karvelon {

namespace {

// What the program holds once the controller has emptied its table.
constexpr std::size_t kErasedAreaSize = 46;

}  // namespace

RemoteDeletion::RemoteDeletion(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window,
                               RemotePage& page, RemoteTableReader& table)
    : s_(session), replyTimers_(replyTimers), window_(window), page_(page), table_(table) {
    s_.dispatcher.setBranch(mode::RemoteDeletion, [this](const Bytes& p) { onReply(p); });
    replyTimers_.setTimeoutHook(mode::RemoteDeletion, [this] { giveControlsBack(); });
}

RemoteDeletion::~RemoteDeletion() {
    s_.dispatcher.setBranch(mode::RemoteDeletion, {});
    replyTimers_.setTimeoutHook(mode::RemoteDeletion, {});
}

bool RemoteDeletion::openPort() {
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    s_.ComPort1.SetBaudRate(BaudRate::br38400);
    return s_.openForExchange();
}

void RemoteDeletion::DelPyltClick() {
    page_.DelPylt.down = true;
    if (!openPort()) {
        page_.DelPylt.down = false;
        return;
    }
    // The port was only tried: it stays closed while the person decides.
    s_.ComPort1.ClosePort();
    s_.clock.sleep(10);
    window_.BitBtn2 = false;
    window_.BitBtn3 = false;
    window_.TreeView1 = false;
    page_.DelPylt.enabled = false;

    if (s_.ui.ask(DialogKind::Confirmation, "Вы действительно хотите удалить пульты?", {Answer::Yes, Answer::No}) !=
        Answer::Yes) {
        giveControlsBack();
        return;
    }
    if (!s_.openForExchange()) {
        giveControlsBack();
        return;
    }
    s_.mode() = mode::RemoteDeletion;
    sendCommand(s_, "@RCD\r");
    // Without an answer the reply timer ends the deletion with its error.
    s_.timers.Timer3.start();
}

void RemoteDeletion::onReply(const Bytes& packet) {
    s_.timers.Timer3.stop();
    Bytes text(packet);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    if (text == "!44 RC table is removed") {
        s_.config.setRemoteArea(Bytes(kErasedAreaSize, static_cast<char>(kErased)));
        table_.read(false, RemoteTableReader::Release::DeleteButton);
        window_.BitBtn2 = window_.BitBtn3 = window_.TreeView1 = true;
        s_.mode() = mode::Idle;
        s_.timers.Timer3.start();
        s_.timers.Timer4.start();
        return;
    }
    // The controller did not say its table is gone: what it holds now is unknown.
    s_.ui.ShowMessage_MY(kDeletionError, 0);
    giveControlsBack();
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
}

void RemoteDeletion::giveControlsBack() {
    page_.DelPylt.down = false;
    page_.DelPylt.enabled = true;
    window_.BitBtn2 = window_.BitBtn3 = window_.TreeView1 = true;
}

}  // namespace karvelon
