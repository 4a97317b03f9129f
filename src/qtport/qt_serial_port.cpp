#include "qtport/qt_serial_port.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

#include "link/port_errors.h"

namespace karvelon {

namespace {

// The system's own error code when it left one, otherwise the nearest one for Qt's verdict.
int systemErrorCode(QSerialPort::SerialPortError error) {
    if (errno != 0) return errno;
    switch (error) {
        case QSerialPort::DeviceNotFoundError: return ENOENT;
        case QSerialPort::PermissionError: return EACCES;
        case QSerialPort::OpenError: return EBUSY;
        case QSerialPort::NotOpenError: return EBADF;
        case QSerialPort::TimeoutError: return ETIMEDOUT;
        case QSerialPort::UnsupportedOperationError: return ENOTSUP;
        default: return EIO;
    }
}

using SteadyClock = std::chrono::steady_clock;

int msUntil(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

}  // namespace

class QtSerialPort::BlockingCall {
public:
    explicit BlockingCall(QtSerialPort& port) : port_(port) { ++port_.blocking_; }
    ~BlockingCall() {
        if (--port_.blocking_ == 0) port_.deliverLater();
    }
    BlockingCall(const BlockingCall&) = delete;
    BlockingCall& operator=(const BlockingCall&) = delete;

private:
    QtSerialPort& port_;
};

QtSerialPort::QtSerialPort(PortSettings settings) : settings_(std::move(settings)) {
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
        // Inside a blocking call the bytes are that call's; it hands the rest over later.
        if (blocking_ == 0) deliver();
    });
}

QtSerialPort::~QtSerialPort() { ClosePort(); }

void QtSerialPort::requireOpen() const {
    if (!port_.isOpen()) throw portError(port_message::kNotOpen);
}

void QtSerialPort::fail(std::string_view message) {
    const int code = systemErrorCode(port_.error());
    port_.clearError();
    throw portError(message, code);
}

void QtSerialPort::OpenPort() {
    if (port_.isOpen()) return;
    port_.setPortName(QString::fromStdString(settings_.port));
    errno = 0;
    if (!port_.open(QIODevice::ReadWrite)) fail(port_message::kOpenFailed);
    try {
        applyLineSettings();
    } catch (...) {
        port_.close();
        throw;
    }
    // DTR and RTS stay inactive until an exchange moves them: on the controller's cable DTR
    // restarts the device. A pseudo-terminal has no such lines, which is no failure.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
    // A freshly opened port starts with empty queues; nothing from an earlier user of the
    // device may reach this one's framer.
    port_.clear(QSerialPort::AllDirections);
}

void QtSerialPort::applyLineSettings() {
    errno = 0;
    const bool ok =
        port_.setBaudRate(baudValue(settings_.baudRate)) && port_.setDataBits(QSerialPort::Data8) &&
        port_.setParity(settings_.parity == Parity::Even ? QSerialPort::EvenParity
                                                         : QSerialPort::NoParity) &&
        port_.setStopBits(QSerialPort::OneStop) && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) fail(port_message::kSetCommStateFailed);
}

void QtSerialPort::ClosePort() {
    if (!port_.isOpen()) return;
    port_.close();
    port_.clearError();
}

void QtSerialPort::SetBaudRate(BaudRate rate) {
    settings_.baudRate = rate;
    if (!port_.isOpen()) return;
    errno = 0;
    if (!port_.setBaudRate(baudValue(rate))) fail(port_message::kSetCommStateFailed);
}

std::size_t QtSerialPort::WriteCommand(BytesView data) {
    requireOpen();
    if (data.empty()) return 0;
    BlockingCall blocking(*this);
    errno = 0;
    const qint64 queued = port_.write(data.data(), static_cast<qint64>(data.size()));
    if (queued != static_cast<qint64>(data.size())) fail(port_message::kWriteFailed);

    // The write returns once the system has taken every byte, as the exchanges expect.
    const PortTimeouts& t = settings_.timeouts;
    const std::uint64_t limitMs = std::uint64_t{t.writeConstant} + std::uint64_t{t.writeMultiplier} * data.size();
    const bool unlimited = t.writeConstant == PortTimeouts::kMaxTimeout ||
                           t.writeMultiplier == PortTimeouts::kMaxTimeout || limitMs == 0;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(unlimited ? 0 : limitMs);
    while (port_.bytesToWrite() > 0) {
        errno = 0;
        if (!port_.waitForBytesWritten(unlimited ? -1 : msUntil(deadline))) {
            fail(port_message::kWriteFailed);
        }
    }
    return data.size();
}

bool QtSerialPort::pull(int ms) {
    errno = 0;
    if (port_.waitForReadyRead(ms)) return true;
    // Nothing arriving in time is the normal end of a wait, not a port failure.
    if (port_.error() == QSerialPort::TimeoutError) {
        port_.clearError();
        return false;
    }
    if (port_.error() != QSerialPort::NoError) fail(port_message::kReadFailed);
    return false;
}

Bytes QtSerialPort::ReadAvailable(std::size_t count) {
    requireOpen();
    BlockingCall blocking(*this);
    Bytes out;
    auto take = [&] {
        const QByteArray got = port_.read(static_cast<qint64>(count - out.size()));
        out.append(got.constData(), static_cast<std::size_t>(got.size()));
        return !got.isEmpty();
    };

    const PortTimeouts& t = settings_.timeouts;
    if (t.readReturnsAtOnce()) {
        // What the system has received but not yet handed to the port is queued too.
        while (port_.bytesAvailable() < static_cast<qint64>(count) && pull(0)) {
        }
        take();
        return out;
    }

    const auto start = SteadyClock::now();
    const std::uint64_t totalMs = t.readTotal(count);
    const auto totalDeadline =
        totalMs == 0 ? SteadyClock::time_point::max()
                     : start + std::chrono::milliseconds(
                                   std::min<std::uint64_t>(totalMs, std::numeric_limits<int>::max()));
    auto lastByte = SteadyClock::time_point::min();
    if (take()) lastByte = SteadyClock::now();
    while (out.size() < count) {
        auto end = totalDeadline;
        if (t.readIntervalUsed() && lastByte != SteadyClock::time_point::min()) {
            end = std::min(end, lastByte + std::chrono::milliseconds(t.readInterval));
        }
        if (SteadyClock::now() >= end) break;
        // No total limit and no byte yet: the read waits as long as it takes.
        const int waitMs = end == SteadyClock::time_point::max() ? -1 : msUntil(end);
        if (pull(waitMs) && take()) lastByte = SteadyClock::now();
    }
    return out;
}

void QtSerialPort::PurgeBuffers(bool input, bool output) {
    requireOpen();
    QSerialPort::Directions directions;
    if (input) directions |= QSerialPort::Input;
    if (output) directions |= QSerialPort::Output;
    if (!directions) return;
    errno = 0;
    if (!port_.clear(directions)) fail(port_message::kPurgeFailed);
}

void QtSerialPort::SetDtrLine(bool on) {
    requireOpen();
    errno = 0;
    if (!port_.setDataTerminalReady(on)) fail(port_message::kEscapeFailed);
}

void QtSerialPort::SetRtsLine(bool on) {
    requireOpen();
    errno = 0;
    if (!port_.setRequestToSend(on)) fail(port_message::kEscapeFailed);
}

void QtSerialPort::SetBreakLine(bool on) {
    requireOpen();
    errno = 0;
    if (!port_.setBreakEnabled(on)) fail(port_message::kEscapeFailed);
}

void QtSerialPort::deliver() {
    // A handler that writes may see more data come in; it is handed over when the handler
    // returns, never nested inside it.
    if (delivering_) return;
    delivering_ = true;
    while (handler_ && port_.isOpen() && port_.bytesAvailable() > 0) {
        const QByteArray chunk = port_.readAll();
        ReceiveHandler handler = handler_;  // it may replace itself while it runs
        try {
            handler(Bytes(chunk.constData(), static_cast<std::size_t>(chunk.size())));
        } catch (...) {
            delivering_ = false;
            throw;
        }
    }
    delivering_ = false;
}

void QtSerialPort::deliverLater() {
    if (deliveryQueued_ || !handler_ || !port_.isOpen() || port_.bytesAvailable() == 0) return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        &port_,
        [this] {
            deliveryQueued_ = false;
            if (blocking_ == 0) deliver();
        },
        Qt::QueuedConnection);
}

}  // namespace karvelon
