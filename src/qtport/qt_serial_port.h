#pragma once
#include <QSerialPort>

#include "link/serial_port.h"

namespace karvelon {

// The real serial port. The port name may be a system name (ttyUSB0, COM3) or a device path,
// such as the symbolic link karvelon-sim makes to its pseudo-terminal.
//
// Received data reaches the receive handler from the event loop. While a blocking call is
// inside the port (a write waiting for the system, a read waiting for bytes) the handler gets
// nothing: those bytes belong to the blocking read, and whatever it leaves is handed over
// from the event loop afterwards, in order.
class QtSerialPort final : public SerialPort {
public:
    explicit QtSerialPort(PortSettings settings = PortSettings::ComPort1());
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    void OpenPort() override;
    void ClosePort() override;
    bool Connected() const override { return port_.isOpen(); }

    const std::string& Port() const override { return settings_.port; }
    // Takes effect at the next OpenPort.
    void SetPort(const std::string& name) override { settings_.port = name; }
    BaudRate GetBaudRate() const override { return settings_.baudRate; }
    void SetBaudRate(BaudRate rate) override;

    std::size_t WriteCommand(BytesView data) override;
    Bytes ReadAvailable(std::size_t count) override;
    void PurgeBuffers(bool input, bool output) override;

    void SetTimeouts(const PortTimeouts& timeouts) override { settings_.timeouts = timeouts; }
    PortTimeouts Timeouts() const override { return settings_.timeouts; }

    void SetDtrLine(bool on) override;
    void SetRtsLine(bool on) override;
    void SetBreakLine(bool on) override;

    void SetReceiveHandler(ReceiveHandler handler) override { handler_ = std::move(handler); }

private:
    // Marks a blocking call for its whole length, and on the way out has the event loop hand
    // over whatever the call left queued.
    class BlockingCall;

    void requireOpen() const;
    [[noreturn]] void fail(std::string_view message);
    void applyLineSettings();
    // Moves what the system has received into the port's queue, waiting up to `ms`
    // (0: only what is there); false when nothing came.
    bool pull(int ms);
    void deliver();
    void deliverLater();

    QSerialPort port_;
    PortSettings settings_;
    ReceiveHandler handler_;
    int blocking_ = 0;
    bool delivering_ = false;
    bool deliveryQueued_ = false;
};

}  // namespace karvelon
