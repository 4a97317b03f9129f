#pragma once
#include "exchanges/device_session.h"
#include "exchanges/reply_timers.h"
#include "exchanges/window_controls.h"

namespace karvelon {

// Registering one wireless sensor into the input on screen ("Считать" on the sensor table):
// the controller is put into its test state ("@TEST1", mode 77) and reports the first sensor
// it hears as a 13-character line; the code goes into the input's first free slot.
//
//   idle --click--> 77 --13-character line--> idle ("@TEST0")
//                      --"Отмена"--> idle ("@TEST0")
class SensorRegistration {
public:
    SensorRegistration(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window);
    ~SensorRegistration();
    SensorRegistration(const SensorRegistration&) = delete;
    SensorRegistration& operator=(const SensorRegistration&) = delete;

    // BP_WritePyltClick.
    void start();
    // Button37Click ("Отмена").
    void cancel();

    // "Ожидание регистрации датчика", shown while the controller listens.
    bool Panel_REG_BP_Datchik = false;

private:
    void onReply(const Bytes& packet);  // mode 77
    // The reply timer shows its notice and ends the dialogue; the waiting panel goes.
    void onReplyTimeout();

    DeviceSession& s_;
    ReplyTimers& replyTimers_;
    WindowControls& window_;
};

}  // namespace karvelon
