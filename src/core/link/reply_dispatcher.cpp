/*
 * Logs each framed reply and routes it to the branch registered for the session's current exchange
 * mode. Branches live in an array indexed by mode number, and only dispatched modes may hold one.
 */
#include "link/reply_dispatcher.h"

#include <stdexcept>
#include <string>

#include "config/cp1251.h"

namespace karvelon {

ReplyDispatcher::ReplyDispatcher(ExchangeMode& mode, DiagnosticLog& log) : mode_(mode), log_(log) {}

void ReplyDispatcher::setBranch(ExchangeMode mode, Branch branch) {
    if (!isDispatchedMode(mode))
        throw std::invalid_argument("no replies are dispatched in exchange mode " + std::to_string(mode));
    branches_[static_cast<std::size_t>(mode)] = std::move(branch);
}

bool ReplyDispatcher::hasBranch(ExchangeMode mode) const {
    // isDispatchedMode is checked first, so a negative or undispatched mode never indexes the
    // array.
    return isDispatchedMode(mode) && static_cast<bool>(branches_[static_cast<std::size_t>(mode)]);
}

void ReplyDispatcher::ComDataPacket1Packet(const Bytes& packet) {
    log_.append("входная строка: " + fromCp1251(packet));
    if (!hasBranch(mode_)) return;
    // A copy runs, so a branch that re-registers its own mode does not destroy itself.
    const Branch branch = branches_[static_cast<std::size_t>(mode_)];
    branch(packet);
}

}  // namespace karvelon
