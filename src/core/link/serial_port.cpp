/*
 * Maps baud-rate enumerators to bit rates and builds the two preset port settings; fields not set
 * here keep the PortSettings defaults.
 */
#include "link/serial_port.h"

namespace karvelon {

int baudValue(BaudRate rate) {
    // Indexed by the enumerator's value, so the entries follow the enum order; brCustom maps to 0.
    static constexpr int values[] = {0,    110,   300,   600,   1200,  2400,   4800,   9600,
                                     14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return values[static_cast<int>(rate)];
}

PortSettings PortSettings::ComPort1() {
    PortSettings s;
    s.port = "COM1";
    s.baudRate = BaudRate::br38400;
    s.parity = Parity::None;
    s.inputQueue = 256;
    s.outputQueue = 256;
    return s;
}

PortSettings PortSettings::ComPort2() {
    PortSettings s;
    s.port = "COM7";
    s.baudRate = BaudRate::br9600;
    s.parity = Parity::Even;
    s.inputQueue = 1024;
    s.outputQueue = 1024;
    s.timeouts.writeMultiplier = 100;
    s.timeouts.writeConstant = 1000;
    return s;
}

}  // namespace karvelon
