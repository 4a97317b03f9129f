#pragma once
#include "exchanges/device_session.h"
#include "exchanges/reply_timers.h"
#include "exchanges/window_controls.h"

namespace karvelon {

// Capturing a TM key's code ("Читать" beside key k): "@GTIB" (mode 5); the controller says
// it waits for a key, any number of times, and reports the key touched to its reader.
//
//   idle --click--> 5 --"Ожидание ключа ..."--> 5 (watchdog from now) --"Ключ ТМ...: code"--> idle
//                     --"Отмена"--> port closed (0)
class KeyCapture {
public:
    KeyCapture(DeviceSession& session, ReplyTimers& replyTimers);
    ~KeyCapture();
    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;

    // Button7Click .. Button16Click, Button23Click .. Button26Click, Button17Click: key k (1..15).
    void start(int k);
    // Button19Click ("Отмена").
    void cancel();

    int target() const { return target_; }
    bool codeCaptured() const { return codeCaptured_; }

    bool Panel_keyRead = false;  // "Поднесите ключ к считывателю"
    bool TabSheet5 = true;       // the TM key page is enabled

private:
    void onReply(const Bytes& packet);  // mode 5
    // The reply timer has asked its question: the reading panel goes, the key page comes back.
    void onReplyTimeout();

    DeviceSession& s_;
    ReplyTimers& replyTimers_;
    int target_ = 0;
    bool codeCaptured_ = false;
};

}  // namespace karvelon
