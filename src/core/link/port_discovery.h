#pragma once
#include <string>
#include <vector>

namespace karvelon {

// Lists the serial ports of the system. Implementations return the names in any order and
// throw PortError("Registry error") when the system cannot be asked.
class PortEnumerator {
public:
    virtual ~PortEnumerator() = default;
    virtual std::vector<std::string> enumerate() = 0;
};

// The port list offered to the user: the enumerated names sorted as plain strings, so COM10
// comes before COM2. Throws PortError on an enumeration failure.
std::vector<std::string> ListSerialPorts(PortEnumerator& enumerator);

}  // namespace karvelon
