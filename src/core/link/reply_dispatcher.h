#pragma once
#include <array>
#include <functional>

#include "link/exchange_mode.h"
#include "runtime/bytes.h"
#include "runtime/diagnostic_log.h"

namespace karvelon {

// The one entry point for the device's replies. What a reply means depends on what was
// last asked, so each packet goes to the branch of the current exchange mode; the dialogues
// register their branches here.
class ReplyDispatcher {
public:
    using Branch = std::function<void(const Bytes& packet)>;

    // `mode` and `log` belong to the session and outlive the dispatcher.
    ReplyDispatcher(ExchangeMode& mode, DiagnosticLog& log);

    // Installs (or with an empty branch removes) the handler of a dispatched mode. Throws
    // std::invalid_argument for a mode that is never dispatched: a branch there could never
    // run, so registering one is a wiring mistake.
    void setBranch(ExchangeMode mode, Branch branch);
    bool hasBranch(ExchangeMode mode) const;

    // The framer's OnPacket: logs the packet, then runs the current mode's branch to
    // completion. A branch that moves the dialogue on sets the mode, and the next packet,
    // even one from the same chunk, is read under the new one.
    void ComDataPacket1Packet(const Bytes& packet);

private:
    static constexpr ExchangeMode kHighestDispatched = 111;

    ExchangeMode& mode_;
    DiagnosticLog& log_;
    std::array<Branch, kHighestDispatched + 1> branches_;
};

}  // namespace karvelon
