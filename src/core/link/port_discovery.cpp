/*
 * Offers the enumerator's port names sorted as plain strings, whatever order the platform returned
 * them in.
 */
#include "link/port_discovery.h"

#include <algorithm>

namespace karvelon {

std::vector<std::string> ListSerialPorts(PortEnumerator& enumerator) {
    std::vector<std::string> names = enumerator.enumerate();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace karvelon
