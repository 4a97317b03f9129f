#pragma once
#include "exchanges/device_session.h"
#include "exchanges/reply_timers.h"
#include "exchanges/remote_table.h"
#include "exchanges/window_controls.h"

namespace karvelon {

// Deleting every remote ("Удалить пульты"): after the person confirms, "@RCD" (mode 12); the
// controller answers "!44 RC table is removed", and its now empty table is read back.
//
//   idle --press, "Да"--> 12 --"!44 RC table is removed"--> 13 (table read) --> idle
//                           --other reply or no reply--> idle, deletion error shown
class RemoteDeletion {
public:
    RemoteDeletion(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window, RemotePage& page, RemoteTableReader& table);
    ~RemoteDeletion();
    RemoteDeletion(const RemoteDeletion&) = delete;
    RemoteDeletion& operator=(const RemoteDeletion&) = delete;

    // DelPyltClick (the button pressed).
    void DelPyltClick();

    static constexpr const char* kDeletionError = "Ошибка удаления пультов. сбой инициализации адресов памяти!!! ";

private:
    void onReply(const Bytes& packet);  // mode 12
    // The reply timer shows the deletion error and ends the dialogue; the controls come back.
    bool openPort();
    void giveControlsBack();

    DeviceSession& s_;
    ReplyTimers& replyTimers_;
    WindowControls& window_;
    RemotePage& page_;
    RemoteTableReader& table_;
};

}  // namespace karvelon
