#include "window/demo_device.h"

namespace karvelon::app {

DemoDevice::DemoDevice(Clock& clock) : port_(clock), bootstrapPort_(clock, PortSettings::ComPort2()) { port_.attach(kPortName, controller_); }

}  // namespace karvelon::app
