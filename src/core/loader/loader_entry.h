#pragma once
#include <functional>
#include <optional>
#include <string>

#include "exchanges/device_session.h"
#include "exchanges/reply_timers.h"
#include "loader/block_commands.h"
#include "loader/firmware_transfer.h"

namespace karvelon::loader {

// The firmware update from its button to the block transfer: the firmware is prepared, the
// person fits the loader jumper, a pulse on DTR restarts the controller into its loader, the
// line goes to 115200 baud and the loader is hailed every 100 ms (Timer_Prog) until it says
// which update mode it is in.
//
//   idle --button, OK--> 90 --hail--> 91 --"update firmware"/"update firware"--> 93 (transfer)
//                                        --"update config"--> reset sequence, idle
//                                        --other--> idle at the next hail tick
//                                        --nothing within 1 s--> "LOADER. Нет активизации!!! "
//        --button, No--> idle, nothing sent
class LoaderEntry {
public:
    // Prepares the block commands (reads the firmware file); nullopt when it refused, having
    // said why.
    using Prepare = std::function<std::optional<BlockCommands>()>;

    static constexpr BytesView kBanner = "\n\rKARVELON_8x8\r\n";
    static constexpr const char* kJumperQuestion =
        "Установите перемычку между контактами \"Пост\" и \"ТМ\" прибора. Затем нажмите \"Ok\" ";

    LoaderEntry(DeviceSession& session, ReplyTimers& replyTimers);
    ~LoaderEntry();
    LoaderEntry(const LoaderEntry&) = delete;
    LoaderEntry& operator=(const LoaderEntry&) = delete;

    // "Сменить прошивку в приборе".
    void BitBtn6Click(const Prepare& prepare);
    // The hail.
    void Timer_ProgTimer();
    // Leaves the loader.
    void DeInit_Loader();

    // Status panel 1 once the loader is ready ("соединен с " + port).
    std::function<void(const std::string&)> onConnected;

    FirmwareTransfer& transfer() { return transfer_; }
    UpdateOutcome outcome() const { return transfer_.outcome(); }

private:
    void onLoaderAnswer(const Bytes& packet);  // mode 91
    // The exchange preamble, its messages in plain message boxes.
    bool openPort();
    void ended(UpdateOutcome o);

    DeviceSession& s_;
    ReplyTimers& replyTimers_;
    FirmwareTransfer transfer_;
};

}  // namespace karvelon::loader
