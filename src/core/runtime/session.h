#pragma once
#include "link/exchange_mode.h"
#include "runtime/diagnostic_log.h"

namespace karvelon {

// The exchange state the main window owns and every exchange, branch and timer shares.
struct Session {
    // What the next reply means; idle between dialogues.
    ExchangeMode mode = mode::Idle;
    // The hidden log every received packet is appended to.
    DiagnosticLog Memo1;
};

}  // namespace karvelon
