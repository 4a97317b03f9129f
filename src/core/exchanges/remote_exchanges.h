#pragma once
#include "exchanges/remote_deletion.h"
#include "exchanges/remote_registration.h"
#include "exchanges/remote_table.h"

namespace karvelon {

// The remote page's dialogues over their shared controls: registration and deletion both
// end by reading the controller's table back.
struct RemoteExchanges {
    RemoteExchanges(DeviceSession& session, ReplyTimers& replyTimers, WindowControls& window)
        : table(session, window, page),
          registration(session, replyTimers, window, page, table),
          deletion(session, replyTimers, window, page, table) {}

    RemotePage page;
    RemoteTableReader table;
    RemoteRegistration registration;
    RemoteDeletion deletion;
};

}  // namespace karvelon
