#pragma once
#include <string>
#include <string_view>

#include "link/serial_port.h"

namespace karvelon {

// The port's own failure messages. Callers match none of them; they are shown to the user
// and logged, so every port implementation uses the same words.
namespace port_message {
inline constexpr std::string_view kOpenFailed = "Unable to open com port";
inline constexpr std::string_view kSetCommStateFailed = "SetCommState function failed";
inline constexpr std::string_view kSetupCommFailed = "SetupComm function failed";
inline constexpr std::string_view kWriteFailed = "WriteFile function failed";
inline constexpr std::string_view kReadFailed = "ReadFile function failed";
inline constexpr std::string_view kPurgeFailed = "PurgeComm function failed";
inline constexpr std::string_view kEscapeFailed = "EscapeCommFunction function failed";
inline constexpr std::string_view kNotOpen = "Com port is not open";
}  // namespace port_message

// A port error carrying the platform's error code: message + " (win error code: N)".
inline PortError portError(std::string_view message, int errorCode) {
    return PortError(std::string(message) + " (win error code: " + std::to_string(errorCode) +
                     ")");
}

// A port error with no platform code behind it (an operation on a closed port).
inline PortError portError(std::string_view message) { return PortError(std::string(message)); }

}  // namespace karvelon
