#pragma once
#include <optional>
#include <string>

#include "exchanges/device_session.h"
#include "exchanges/window_controls.h"

namespace karvelon {

// Page 3's remote controls and the registration panel "Регистрация беспроводных пультов".
struct RemotePage {
    std::string Label_Status_Pylt = "Ожидание ответа";  // "Статус процесса:"
    std::string Label_ColPylt = "0";                     // "Кол-во обнаруженных пультов"
    std::string Label_INFO_PYLT;
    bool Panel_RegPult = false;                          // shown while registration runs
    ToggleButton Rec_Pylt;                               // "Записать пульты"
    ToggleButton DelPylt;                                // "Удалить пульты"
};

// What a remote table dump gives.
struct RemoteDump {
    enum class Status {
        Read,       // `area` holds the table
        NoTable,    // no dump in the reply: nothing to take
        Refused,    // a dump with a character that is not a hexadecimal digit, or an odd digit
    };
    Status status = Status::NoTable;
    Bytes area;
};

// Reads the controller's answer to "@RC?": after the first LF CR and up to the first 0x00,
// the lines labelled "1090:", "10A0:", "10B0:" and "10C0:" each give the 49 characters after
// their label (what has arrived of them), which joined without blanks are hexadecimal digit
// pairs, first pair first byte; at most 100 bytes are kept. An absent label gives nothing,
// so a dump without "10C0:" gives 48 bytes. A reply without any label is no table: an empty
// area would erase every remote at the next write.
RemoteDump readRemoteDump(BytesView received);

// READ_REMOTE_TABLE: reads the controller's remote table directly from the port into the
// remote registration area, then gives the controls back. Shared by the end of a
// registration and by a deletion.
class RemoteTableReader {
public:
    enum class Release { RegisterButton, DeleteButton };

    RemoteTableReader(DeviceSession& session, WindowControls& window, RemotePage& page);

    // Runs the whole read (it blocks for the device's 700 ms); `completionMessage` adds
    // "Регистрация пультов завершена" after a table was taken. A reply without a table, or
    // with a garbled one, keeps the previous area and says so. Gives what the reply held.
    RemoteDump::Status read(bool completionMessage, Release release);

    // The dump of the last read as it arrived, for diagnostics, and what it held; nothing
    // before the first read.
    const Bytes& lastReply() const { return lastReply_; }
    std::optional<RemoteDump::Status> lastStatus() const { return lastStatus_; }

private:
    void restoreControls(Release release);

    DeviceSession& s_;
    WindowControls& window_;
    RemotePage& page_;
    Bytes lastReply_;
    std::optional<RemoteDump::Status> lastStatus_;
};

}  // namespace karvelon
