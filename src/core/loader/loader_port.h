#pragma once
#include <string>

#include "exchanges/device_session.h"

namespace karvelon::loader {

// Runs a port operation whose failure the update survives: the step it belongs to is not
// done, the failure goes to the log, and what follows says what went wrong. False on failure.
template <class F>
bool tryPort(DeviceSession& s, F&& op) {
    try {
        op();
        return true;
    } catch (const PortError& e) {
        s.session.Memo1.append(std::string("ошибка порта: ") + e.what());
        return false;
    }
}

}  // namespace karvelon::loader
