#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "runtime/bytes.h"

namespace karvelon {

// Baud rates, in the order of the port's enumeration (br9600 is 7, br38400 is 10,
// br115200 is 13).
enum class BaudRate : int {
    brCustom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200,
    br38400, br56000, br57600, br115200, br128000, br256000
};
int baudValue(BaudRate rate);

enum class Parity { None, Even };

// Read and write timeouts in milliseconds. A read interval of kMaxTimeout with zero
// multiplier and constant makes a read return at once with what is queued.
struct PortTimeouts {
    static constexpr std::uint32_t kMaxTimeout = 0xFFFFFFFFu;
    std::uint32_t readInterval = kMaxTimeout;
    std::uint32_t readMultiplier = 0;
    std::uint32_t readConstant = 0;
    std::uint32_t writeMultiplier = 0;
    std::uint32_t writeConstant = kMaxTimeout;

    bool readReturnsAtOnce() const {
        return readInterval == kMaxTimeout && readMultiplier == 0 && readConstant == 0;
    }
    // A finite read ends once no byte has come for readInterval ms after the first; 0 and
    // kMaxTimeout leave the interval unused.
    bool readIntervalUsed() const { return readInterval != 0 && readInterval != kMaxTimeout; }
    // The longest a finite read of `count` bytes may take, in ms; 0 means no total limit.
    std::uint64_t readTotal(std::size_t count) const {
        return std::uint64_t{readConstant} + std::uint64_t{readMultiplier} * count;
    }
};

// Line settings fixed when a port object is made.
struct PortSettings {
    std::string port;
    BaudRate baudRate = BaudRate::br38400;
    Parity parity = Parity::None;  // 8 data bits and one stop bit always
    int inputQueue = 256;
    int outputQueue = 256;
    PortTimeouts timeouts;

    // The port every conversation with the controller runs over.
    static PortSettings ComPort1();
    // The terminal window's second port for the bootstrap-loader buttons.
    static PortSettings ComPort2();
};

// A port failure; the text is one of the port's messages followed by " (win error code: N)"
// where the platform gave a code.
class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The serial port as the exchanges use it. Every operation runs on the caller's thread;
// received data is handed to the receive handler from the event loop, in arrival order.
// Flow control is off and DTR/RTS are inactive after opening.
class SerialPort {
public:
    using ReceiveHandler = std::function<void(const Bytes&)>;

    virtual ~SerialPort() = default;

    // Opens the device named by Port() with the line settings; harmless when already open.
    // Throws PortError and leaves the port closed on failure.
    virtual void OpenPort() = 0;
    // Cancels pending I/O and closes; harmless when closed.
    virtual void ClosePort() = 0;
    virtual bool Connected() const = 0;

    virtual const std::string& Port() const = 0;
    virtual void SetPort(const std::string& name) = 0;
    virtual BaudRate GetBaudRate() const = 0;
    // Applied at once when open (the loader switches speed without reopening).
    virtual void SetBaudRate(BaudRate rate) = 0;

    // Writes every byte and returns the count once the system has taken them all; an empty
    // command writes nothing and returns 0. Throws PortError.
    virtual std::size_t WriteCommand(BytesView data) = 0;

    // Reads up to `count` bytes. Under the idle timeouts it returns at once with what is
    // queued (possibly nothing). Under finite ones it waits until `count` bytes are in, or the
    // read interval passes without a byte after the first, or readConstant +
    // readMultiplier * count ms have passed, whichever comes first.
    virtual Bytes ReadAvailable(std::size_t count) = 0;

    // Discards the receive queue and/or the transmit queue. Throws PortError.
    virtual void PurgeBuffers(bool input, bool output) = 0;

    virtual void SetTimeouts(const PortTimeouts& timeouts) = 0;
    virtual PortTimeouts Timeouts() const = 0;

    virtual void SetDtrLine(bool on) = 0;
    virtual void SetRtsLine(bool on) = 0;
    virtual void SetBreakLine(bool on) = 0;

    // Receives every chunk delivered by the event loop. While no handler is set, received
    // bytes stay queued for ReadAvailable (a dialogue reading the port directly owns them).
    virtual void SetReceiveHandler(ReceiveHandler handler) = 0;
};

}  // namespace karvelon
