#pragma once
#include <string>

#include "exchanges/device_session.h"
#include "loader/block_commands.h"

namespace karvelon::loader {

// How a firmware update went, for callers that report it (the command line, the tests).
enum class UpdateOutcome {
    NotStarted,
    PreparationFailed,   // the firmware file was refused
    NoConnection,        // the port could not be opened, or no port was connected
    DtrFailed,           // DTR could not be moved
    Declined,            // "No" to the jumper question
    Hailing,             // waiting for the loader to answer the hail
    Transferring,        // blocks on their way
    NoLoader,            // the loader never answered the hail
    LoaderInConfigMode,  // the loader answered "update config"
    UnexpectedAnswer,    // the loader answered something else
    WriteRejected,       // a block was not answered "OK"
    BlockNeverRight,     // a block still read back wrong after every resend
    TimedOut,            // a block got no answer at all
    ConfigNotCleared,    // firmware written; the configuration mode was not entered
    ClearFailed,         // firmware written; the configuration memory was not cleared
    NoStopAnswer,        // firmware written and cleared; the controller did not confirm leaving
    Completed,
};

// True once the update has ended one way or the other.
bool updateEnded(UpdateOutcome o);

// Every way out of the loader leaves the line as the other dialogues expect it: 38400 baud,
// the break released, the reply timeout back at ten seconds.
void returnToIdleLine(DeviceSession& s);

// The block transfer once the loader is ready for firmware: a pacer (Timer_Prog_Write, every
// 200 ms) sends one block command, the loader answers "OK", the block is read back and
// compared, and a block that came back different is sent again (at most kMaxResends times).
// After the last block the controller is restarted without its loader and its configuration
// memory is cleared.
class FirmwareTransfer {
public:
    static constexpr int kMaxResends = 10;
    static constexpr std::size_t kReadBackSize = BlockSize + 4;

    explicit FirmwareTransfer(DeviceSession& session);
    ~FirmwareTransfer();
    FirmwareTransfer(const FirmwareTransfer&) = delete;
    FirmwareTransfer& operator=(const FirmwareTransfer&) = delete;

    // The prepared commands; the block counter starts again.
    void setBlocks(BlockCommands blocks);
    const BlockCommands& blocks() const { return blocks_; }

    // One pacing step.
    void Timer_Prog_WriteTimer();

    // The number of the block being sent, counted from 1.
    int LoaderBlockIndex = 0;

    UpdateOutcome outcome() const { return outcome_; }
    void setOutcome(UpdateOutcome o) { outcome_ = o; }

private:
    void onBlockAnswer(const Bytes& packet);  // mode 93
    // The loader's answer to the read-back request of block k, gathered over every read
    // since the request.
    Bytes readBack(int k);
    void finish();
    // Reads until the gathered bytes contain `text`, at most `attempts` reads 100 ms apart.
    bool awaitText(BytesView text, int attempts);
    // Ends the update: idle, the closing timer started, the line back to normal.
    void end(UpdateOutcome o);

    DeviceSession& s_;
    BlockCommands blocks_;
    int failures_ = 0;  // read-backs of the current block that came back wrong
    UpdateOutcome outcome_ = UpdateOutcome::NotStarted;
};

// "Идет запись программы..." with the share of block n (counted from 1) in whole per cent.
std::string progressNotice(int n);

}  // namespace karvelon::loader
