#pragma once
#include "exchanges/device_session.h"
#include "exchanges/reply_timers.h"
#include "exchanges/remote_table.h"
#include "exchanges/window_controls.h"

namespace karvelon {

// Remote registration ("Записать пульты"): the controller learns the remotes itself while
// the configurator shows its progress; afterwards the controller's table is read back into
// the remote registration area.
//
//   idle --press--> 7 ("@RC+", 32-s window) --"Start registration"/"RC present"/"RCn"--> 7
//        7 --"Stop registration", window expired, release--> 13 (table read) --> idle
//
// Every reply stops the 32-second window; only a count of 1..9 opens it again, so the
// controller's own "Stop registration" (or "Завершить регистрацию") ends the rest.
class RemoteRegistration {
public:
    static constexpr Millis kWindow = 32'000;

    RemoteRegistration(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window, RemotePage& page,
                       RemoteTableReader& table);
    ~RemoteRegistration();
    RemoteRegistration(const RemoteRegistration&) = delete;
    RemoteRegistration& operator=(const RemoteRegistration&) = delete;

    // Rec_PyltClick: `down` is the button's state after the click. Pressing starts a
    // registration; a release while the button is enabled ends it and reads the table.
    void Rec_PyltClick(bool down);
    // "Завершить регистрацию": asks the controller to end the registration.
    void Button32Click();

private:
    // What is left to this dialogue when the reply timer expires in mode 7 (the timer's own
    // handler shows its notice and stops the window): the page tree comes back.
    void onReplyTimeout();

    void onReply(const Bytes& packet);  // mode 7
    void onWindowExpired();              // Timer_Pylt
    void showCount(BytesView count);

    DeviceSession& s_;
    ReplyTimers& replyTimers_;
    WindowControls& window_;
    RemotePage& page_;
    RemoteTableReader& table_;
};

}  // namespace karvelon
