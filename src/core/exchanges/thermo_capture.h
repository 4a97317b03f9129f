#pragma once
#include "exchanges/device_session.h"

namespace karvelon {

// Capturing a temperature sensor's code ("читать" beside sensor k): "@GTTM" (mode 4); the
// controller reports the sensor on its bus in a code line and then the temperature it
// measures.
//
//   idle --click--> 4 --"Термометр ...: code"--> 4 --"Температура...: t град"--> idle
class ThermoCapture {
public:
    explicit ThermoCapture(DeviceSession& session);
    ~ThermoCapture();
    ThermoCapture(const ThermoCapture&) = delete;
    ThermoCapture& operator=(const ThermoCapture&) = delete;

    // Button1Click .. Button6Click: sensor k (1..6).
    void start(int k);

    // The sensor whose button started the capture.
    int target() const { return target_; }
    // True once a code line and a temperature line came for the target.
    bool codeCaptured() const { return codeCaptured_; }
    bool temperatureMeasured() const { return temperatureMeasured_; }

private:
    void onReply(const Bytes& packet);  // mode 4

    DeviceSession& s_;
    int target_ = 0;
    bool codeCaptured_ = false;
    bool temperatureMeasured_ = false;
};

}  // namespace karvelon
