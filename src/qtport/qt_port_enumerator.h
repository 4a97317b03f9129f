#pragma once
#include "link/port_discovery.h"

namespace karvelon {

// The serial ports the system knows, by the names the port accepts (ttyUSB0, COM3).
class QtPortEnumerator final : public PortEnumerator {
public:
    std::vector<std::string> enumerate() override;
};

}  // namespace karvelon
