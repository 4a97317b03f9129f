// The configuration write and read end to end over the real serial stack: karvelon-sim
// serves the virtual controller on a pseudo-terminal, pacing its answers at 38400 baud, and
// the dialogues talk to it through the Qt serial port on the real clock.
//
// Each dialogue's time is reported against its floor: the fixed pauses it makes (every
// sleep it asks the clock for) plus the time its bytes take on the wire at 38400 baud, ten
// bits a byte (every byte written and every byte read). Goal: at most 1.15.
//
// Usage: config_transfer_bench [rounds]   (default 3; the best round of each is reported)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "exchanges/clock_exchange.h"
#include "exchanges/config_read.h"
#include "exchanges/config_write.h"
#include "exchanges/device_session.h"
#include "files/config_file.h"
#include "qtport/qt_clock.h"
#include "qtport/qt_serial_port.h"

extern char** environ;

using namespace karvelon;

namespace {

constexpr double kBitsPerByte = 10;
constexpr double kBaud = 38400;

const std::filesystem::path kGolden =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "golden.cfg";

// The real clock, adding up the pauses the dialogue asks for.
class PauseCountingClock final : public Clock {
public:
    explicit PauseCountingClock(Clock& inner) : inner_(inner) {}
    Millis now() const override { return inner_.now(); }
    EventId schedule(Millis delay, Callback callback) override { return inner_.schedule(delay, std::move(callback)); }
    void cancel(EventId id) override { inner_.cancel(id); }
    void sleep(Millis ms) override {
        paused += ms;
        inner_.sleep(ms);
    }
    void processEvents() override { inner_.processEvents(); }

    Millis paused = 0;

private:
    Clock& inner_;
};

// The real port, counting the bytes that cross the line either way.
class ByteCountingPort final : public SerialPort {
public:
    explicit ByteCountingPort(SerialPort& inner) : inner_(inner) {}
    void OpenPort() override { inner_.OpenPort(); }
    void ClosePort() override { inner_.ClosePort(); }
    bool Connected() const override { return inner_.Connected(); }
    const std::string& Port() const override { return inner_.Port(); }
    void SetPort(const std::string& name) override { inner_.SetPort(name); }
    BaudRate GetBaudRate() const override { return inner_.GetBaudRate(); }
    void SetBaudRate(BaudRate rate) override { inner_.SetBaudRate(rate); }
    std::size_t WriteCommand(BytesView data) override {
        const std::size_t n = inner_.WriteCommand(data);
        bytes += n;
        return n;
    }
    Bytes ReadAvailable(std::size_t count) override {
        Bytes got = inner_.ReadAvailable(count);
        bytes += got.size();
        return got;
    }
    void PurgeBuffers(bool input, bool output) override { inner_.PurgeBuffers(input, output); }
    void SetTimeouts(const PortTimeouts& timeouts) override { inner_.SetTimeouts(timeouts); }
    PortTimeouts Timeouts() const override { return inner_.Timeouts(); }
    void SetDtrLine(bool on) override { inner_.SetDtrLine(on); }
    void SetRtsLine(bool on) override { inner_.SetRtsLine(on); }
    void SetBreakLine(bool on) override { inner_.SetBreakLine(on); }
    void SetReceiveHandler(ReceiveHandler handler) override {
        // Bytes handed to the framer crossed the line as well.
        if (!handler) return inner_.SetReceiveHandler({});
        inner_.SetReceiveHandler([this, handler](const Bytes& chunk) {
            bytes += chunk.size();
            handler(chunk);
        });
    }

    std::size_t bytes = 0;

private:
    SerialPort& inner_;
};

class QuietUi final : public Ui {
public:
    void ShowMessage_MY(const std::string& text, int) override { last = text; }
    void closeMessage() override {}
    Answer ask(DialogKind, const std::string&, const std::vector<Answer>& buttons) override {
        return buttons.empty() ? Answer::Ok : buttons.front();
    }
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
    std::string last;
};

class NoPorts final : public PortEnumerator {
public:
    std::vector<std::string> enumerate() override { return {}; }
};

// karvelon-sim on a link of its own, for as long as this object lives.
class SimProcess {
public:
    explicit SimProcess(const std::string& link) : link_(link) {
        std::string program = KARVELON_SIM_PROGRAM;
        std::vector<char*> argv = {program.data(), const_cast<char*>("--link"), const_cast<char*>(link_.c_str()),
                                   const_cast<char*>("--baud-pace"), nullptr};
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        for (int i = 0; i < 200 && !std::filesystem::exists(link_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SimProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool running() const { return pid_ > 0 && std::filesystem::exists(link_); }

private:
    std::string link_;
    pid_t pid_ = -1;
};

struct Measurement {
    double seconds = 0;
    double pausedSeconds = 0;
    double wireSeconds = 0;
    double floor() const { return pausedSeconds + wireSeconds; }
    double ratio() const { return seconds / floor(); }
};

Measurement measure(PauseCountingClock& clock, ByteCountingPort& port, const std::function<bool()>& dialogue,
                    bool& ok) {
    clock.paused = 0;
    port.bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    ok = dialogue();
    Measurement m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.pausedSeconds = static_cast<double>(clock.paused) / 1000.0;
    m.wireSeconds = static_cast<double>(port.bytes) * kBitsPerByte / kBaud;
    return m;
}

void report(const char* name, const Measurement& m) {
    std::printf("%-6s %8.3f s   floor %8.3f s (pauses %7.3f s + wire %6.3f s)   ratio %.3f %s\n", name, m.seconds,
                m.floor(), m.pausedSeconds, m.wireSeconds, m.ratio(), m.ratio() <= 1.15 ? "" : "  ABOVE 1.15");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    const std::string link =
        (std::filesystem::temp_directory_path() / ("karvelon-bench-" + std::to_string(::getpid()))).string();
    SimProcess sim(link);
    if (!sim.running()) {
        std::cerr << "config_transfer_bench: karvelon-sim did not come up on " << link << "\n";
        return 1;
    }

    QtClock realClock;
    PauseCountingClock clock(realClock);
    QtSerialPort realPort;
    ByteCountingPort port(realPort);
    QuietUi ui;
    NoPorts ports;
    DeviceSession session(clock, ui, port, ports, std::nullopt);
    session.ConnectedPortName = link;
    if (!loadConfigurationFile(session.config, kGolden)) {
        std::cerr << "config_transfer_bench: " << kGolden << ": " << ui.last << "\n";
        return 1;
    }
    followComputerClock(session.config.model().general, computerTime());

    Measurement bestWrite, bestRead;
    for (int round = 0; round < rounds; ++round) {
        bool ok = false;
        const Measurement w = measure(
            clock, port, [&] { return ConfigWrite(session).Button35Click() == ConfigWrite::Outcome::Written; }, ok);
        if (!ok) {
            std::cerr << "config_transfer_bench: the write failed: " << ui.last << "\n";
            return 1;
        }
        // The closing timer releases the port between the dialogues, as in the program.
        port.ClosePort();
        const Measurement r =
            measure(clock, port, [&] { return ConfigRead(session).Button36Click() == ConfigRead::Outcome::Read; }, ok);
        if (!ok) {
            std::cerr << "config_transfer_bench: the read failed: " << ui.last << "\n";
            return 1;
        }
        port.ClosePort();
        if (round == 0 || w.ratio() < bestWrite.ratio()) bestWrite = w;
        if (round == 0 || r.ratio() < bestRead.ratio()) bestRead = r;
        report("write", w);
        report("read", r);
    }
    std::printf("best of %d rounds:\n", rounds);
    report("write", bestWrite);
    report("read", bestRead);
    return 0;
}
