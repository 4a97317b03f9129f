#include "exchanges/thermo_capture.h"

#include "config/cp1251.h"
#include "config/sections/thermo_codec.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

// The device's lines are Windows-1251: the heads are compared as its bytes.
const Bytes kCodeHead = toCp1251("Термометр ");
const Bytes kTemperatureHead = toCp1251("Температур");
const Bytes kDegrees = toCp1251("град");

}  // namespace

ThermoCapture::ThermoCapture(DeviceSession& session) : s_(session) {
    s_.dispatcher.setBranch(mode::ThermoCode, [this](const Bytes& p) { onReply(p); });
}

ThermoCapture::~ThermoCapture() { s_.dispatcher.setBranch(mode::ThermoCode, {}); }

void ThermoCapture::start(int k) {
    if (k < 1 || k > 6) return;
    s_.setDelimiters("\n\r", "\r\n");
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    if (!s_.openForExchange()) return;
    s_.mode() = mode::ThermoCode;
    codeCaptured_ = temperatureMeasured_ = false;
    sendCommand(s_, "@GTTM");
    s_.timers.Timer3.start();
    target_ = k;
}

void ThermoCapture::onReply(const Bytes& packet) {
    s_.timers.Timer3.stop();
    s_.timers.Timer_control.stop();
    const BytesView head = packet.size() >= 10 ? BytesView(packet).substr(0, 10) : BytesView{};
    if (head == kCodeHead) {
        const std::optional<Bytes> code = after(packet, ":");
        DECODE_TERMODATCHIK(s_.config.model(), kCapturedThermoCode, target_, fromCp1251(trimmed(code.value_or(""))));
        codeCaptured_ = true;
    } else if (head == kTemperatureHead) {
        Bytes value = after(packet, ":").value_or("");
        const std::size_t degrees = value.find(kDegrees);
        // Without the unit the value cannot be told from the rest of the line.
        value = degrees == Bytes::npos ? Bytes{} : value.substr(0, degrees);
        DECODE_TERMODATCHIK(s_.config.model(), kMeasuredTemperature, target_, fromCp1251(trimmed(value)));
        temperatureMeasured_ = true;
        s_.timers.Timer4.start();
        s_.mode() = mode::Idle;
        return;
    }
    // The temperature line is still to come: the watchdog keeps guarding it, so a controller
    // that never sends it cannot leave the capture (and the port) open for good.
    s_.timers.Timer3.start();
}

}  // namespace karvelon
