#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "runtime/virtual_clock.h"
#include "sim/virtual_controller.h"

namespace karvelon::sim {

// A serial port inside the process, on the clock it is given (virtual time in the tests, the
// real clock behind the programs' demo mode): the host side of a line whose other
// end is a VirtualController (or nothing). It behaves as the real port does where the
// exchanges can tell: bytes take their time on the wire (10 bits per byte at the line's
// speed), a blocking read moves time on without running events, received data reaches the
// receive handler from the event loop in arrival order, and a speed mismatch between the
// two ends garbles the bytes away.
//
// The simulated system has a set of named ports; Port() chooses which one OpenPort opens, so
// a connection probe can walk several ports of which only some answer.
class SimulatedPort final : public SerialPort {
public:
    // The codes the simulated system reports with a failed open.
    static constexpr int kFileNotFound = 2;
    static constexpr int kAccessDenied = 5;

    enum class Line { Dtr, Rts, Break };
    struct LineChange {
        Millis at;
        Line line;
        bool on;
    };

    explicit SimulatedPort(Clock& clock, PortSettings settings = PortSettings::ComPort1());
    ~SimulatedPort() override;
    SimulatedPort(const SimulatedPort&) = delete;
    SimulatedPort& operator=(const SimulatedPort&) = delete;

    // A port wired to `device`, which must outlive the port.
    void attach(const std::string& name, VirtualController& device);
    // A port that opens but has nothing on the other end: it never answers.
    void addEmptyPort(const std::string& name);
    // A port the system lists but cannot open (in use, or gone since it was listed).
    void addFailingPort(const std::string& name, int errorCode = kAccessDenied);
    // Every port the simulated system has, for a port enumerator.
    std::vector<std::string> portNames() const;

    void OpenPort() override;
    void ClosePort() override;
    bool Connected() const override { return open_; }

    const std::string& Port() const override { return settings_.port; }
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

    // The modem-control lines as the host last set them, and every change with its time.
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    bool breakOn() const { return break_; }
    const std::vector<LineChange>& lineChanges() const { return lineChanges_; }

private:
    using Nanos = std::int64_t;

    struct Endpoint {
        VirtualController* device = nullptr;
        int openError = 0;  // non-zero: opening fails with this code
    };
    // One byte on the line: when its last bit arrives, and the speed it was sent at.
    struct WireByte {
        Nanos at;
        char byte;
        int baud;
    };
    struct ArrivedByte {
        Nanos at;
        char byte;
    };

    Nanos nowNs() const;
    static Nanos wireTime(std::size_t bytes, int baud);
    void requireOpen() const;

    // Puts bytes on a line that is busy until `lineFree`, starting no earlier than `start`.
    void transmit(std::deque<WireByte>& line, Nanos& lineFree, Nanos start, BytesView bytes,
                  int baud);
    // The device's answers to what it took in at `at`, sent after their delays.
    void sendToHost(Nanos at, const std::vector<Emission>& emissions);
    // Plays the line up to `until`: the device takes in every byte that has reached it (and
    // answers), and bytes that have reached the host join the receive queue.
    void land(Nanos until);
    // Tells the device about a line change the host made.
    void changeLine(Line line, bool on);

    // The event loop's view of the line: once `at` has come, land what arrived and hand it
    // to the receive handler.
    void scheduleTick(Nanos at);
    void tick();

    Clock& clock_;
    PortSettings settings_;
    std::map<std::string, Endpoint> endpoints_;

    bool open_ = false;
    VirtualController* device_ = nullptr;
    std::deque<WireByte> toDevice_;
    std::deque<WireByte> toHost_;
    std::deque<ArrivedByte> received_;
    Nanos deviceLineFree_ = 0;  // the host's transmitter is busy until then
    Nanos hostLineFree_ = 0;    // the device's transmitter is busy until then

    bool dtr_ = false;
    bool rts_ = false;
    bool break_ = false;
    std::vector<LineChange> lineChanges_;

    ReceiveHandler handler_;
    std::set<Clock::EventId> scheduled_;
};

}  // namespace karvelon::sim
