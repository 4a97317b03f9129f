#pragma once
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "sim/virtual_controller.h"

namespace karvelon::sim {

// Serves a VirtualController on a pseudo-terminal in real time, so the program's real serial
// stack can talk to it: the slave side looks like a serial device and a symbolic link gives
// it a stable name. The device's answers are written after their delays; with pacing on they
// trickle out at the line's real rate, in the small chunks a real UART delivers.
//
// A pseudo-terminal has no modem-control lines: DTR, RTS and break never reach the device
// this way.
class PtyLink {
public:
    struct Options {
        // The symbolic link made to the slave device; an existing link there is replaced, any
        // other file is left alone and refused.
        std::string linkPath;
        // Pace the device's output at `paceBaud` (10 bits per byte) instead of writing each
        // answer at once.
        bool baudPace = false;
        int paceBaud = 38400;
    };

    PtyLink(VirtualController& device, Options options);
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // Opens the pseudo-terminal, makes the link and starts serving on a thread of its own.
    // Throws std::system_error (or std::runtime_error for a path in the way) on failure,
    // leaving nothing behind.
    void start();
    // Stops serving, closes the pseudo-terminal and removes the link. Harmless when stopped.
    void stop();
    bool running() const { return running_; }

    // The slave device the link points to, such as /dev/pts/3.
    const std::string& slaveName() const { return slaveName_; }
    const std::string& linkPath() const { return options_.linkPath; }

    // Runs `inspect` on the device while the serving thread keeps its hands off it.
    void withDevice(const std::function<void(VirtualController&)>& inspect);

private:
    using Clock = std::chrono::steady_clock;

    // One answer waiting to go out; `start` is set once the line is free for it.
    struct Outgoing {
        Clock::time_point due;
        Bytes bytes;
        std::size_t written = 0;
        bool started = false;
        Clock::time_point start;
    };

    void serve();
    void takeFromHost();
    // Writes what is due; returns when the next write is due (max() when nothing waits).
    Clock::time_point writeDue(bool& blocked);
    std::chrono::nanoseconds byteTime(std::size_t bytes) const;
    void closeAll();

    VirtualController& device_;
    std::mutex deviceMutex_;
    Options options_;
    std::string slaveName_;
    int master_ = -1;
    // The link keeps the slave side open itself, so the master never sees a hangup while no
    // client has the device open.
    int slave_ = -1;
    int wakePipe_[2] = {-1, -1};
    bool linked_ = false;

    std::deque<Outgoing> outgoing_;
    Clock::time_point lineFree_{};

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
};

}  // namespace karvelon::sim
