/*
 * Serves the virtual controller on a pseudo-terminal: start() opens the master and a raw slave,
 * links the slave's path to the requested name and runs serve() on a thread. That thread polls the
 * master and a wake pipe, feeds host bytes to the device under deviceMutex_, and queues each
 * answer with its due time in outgoing_. writeDue() releases the queue in order, either at once or
 * paced at options_.paceBaud, tracking when the simulated line is free. stop() wakes and joins the
 * thread, and closeAll() removes only the link it made.
 */
#include "sim/pty_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

namespace karvelon::sim {

namespace {

std::system_error systemError(const std::string& what) {
    // errno is read here, so this must be built straight after the failing call.
    return std::system_error(errno, std::generic_category(), what);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // Resetting to -1 makes repeated closes harmless.
    fd = -1;
}

void makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) throw systemError("tcgetattr");
    ::cfmakeraw(&t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) throw systemError("tcsetattr");
}

}  // namespace

PtyLink::PtyLink(VirtualController& device, Options options)
    : device_(device), options_(std::move(options)) {}

PtyLink::~PtyLink() { stop(); }

void PtyLink::start() {
    if (running_) return;
    stop();  // a link whose pseudo-terminal failed is cleaned up before it starts afresh
    try {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0) throw systemError("posix_openpt");
        if (::grantpt(master_) != 0) throw systemError("grantpt");
        if (::unlockpt(master_) != 0) throw systemError("unlockpt");
        char name[PATH_MAX];
        if (::ptsname_r(master_, name, sizeof name) != 0) throw systemError("ptsname");
        slaveName_ = name;
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) throw systemError("open " + slaveName_);
        // No echo and no line discipline: the host's bytes reach the device untouched, and
        // the device's bytes are not echoed back to it.
        makeRaw(slave_);
        const int flags = ::fcntl(master_, F_GETFL);
        // A nonblocking master lets takeFromHost read until EAGAIN, and makes a full slave queue
        // show up as EAGAIN on write instead of stalling the thread.
        if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
            throw systemError("fcntl");
        }
        // The wake pipe is how stop() interrupts a ppoll that may be waiting with no timeout.
        if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw systemError("pipe");

        struct stat st{};
        if (::lstat(options_.linkPath.c_str(), &st) == 0) {
            // Only a symbolic link is replaced; a regular file or directory at the path makes
            // start fail.
            if (!S_ISLNK(st.st_mode)) {
                throw std::runtime_error(options_.linkPath + " exists and is not a symbolic link");
            }
            ::unlink(options_.linkPath.c_str());
        }
        if (::symlink(slaveName_.c_str(), options_.linkPath.c_str()) != 0) {
            throw systemError("symlink " + options_.linkPath);
        }
        linked_ = true;
    } catch (...) {
        // Everything opened so far is closed, and the link removed, before the error propagates.
        closeAll();
        throw;
    }
    // The flags are set before the thread starts, so serve() never sees a stale stop request.
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { serve(); });
}

void PtyLink::stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        const char wake = 1;
        // The write's result is ignored; a full pipe still holds a pending wake.
        [[maybe_unused]] auto n = ::write(wakePipe_[1], &wake, 1);
        thread_.join();
    }
    closeAll();
}

void PtyLink::closeAll() {
    if (linked_) {
        // Only our own link goes: someone may have put another file there meanwhile.
        char target[PATH_MAX];
        // readlink adds no terminator, so the target is built from its length n.
        const ssize_t n = ::readlink(options_.linkPath.c_str(), target, sizeof target - 1);
        if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == slaveName_) {
            ::unlink(options_.linkPath.c_str());
        }
        linked_ = false;
    }
    closeFd(wakePipe_[0]);
    closeFd(wakePipe_[1]);
    closeFd(slave_);
    closeFd(master_);
    outgoing_.clear();
    running_ = false;
}

void PtyLink::withDevice(const std::function<void(VirtualController&)>& inspect) {
    std::lock_guard lock(deviceMutex_);
    inspect(device_);
}

std::chrono::nanoseconds PtyLink::byteTime(std::size_t bytes) const {
    // Ten bit times per byte: at 38400 baud one byte takes 10,000,000,000 ns / 38400, about
    // 260,417 ns. A paceBaud below 1 counts as 1.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(bytes) * 10'000'000'000LL /
                                    std::max(options_.paceBaud, 1));
}

void PtyLink::serve() {
    while (!stopping_) {
        bool blocked = false;
        const Clock::time_point next = writeDue(blocked);

        pollfd fds[2] = {{master_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        // With the master's buffer full, the loop waits for it to drain instead of waiting on a
        // timer.
        if (blocked) fds[0].events |= POLLOUT;
        timespec timeout{};
        timespec* wait = nullptr;
        // With nothing due there is no timeout (nullptr), so ppoll sleeps until input or a wake.
        if (next != Clock::time_point::max() && !blocked) {
            const auto ns = std::max<std::int64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count(), 0);
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            wait = &timeout;
        }
        if (::ppoll(fds, 2, wait, nullptr) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // The pipe is emptied so an old wake does not keep ppoll returning.
        if (fds[1].revents & POLLIN) {
            char drain[16];
            while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) takeFromHost();
        // Holding the slave open ourselves, the master should never hang up; if it does,
        // the pseudo-terminal is gone and there is nothing left to serve.
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
    }
    running_ = false;
}

void PtyLink::takeFromHost() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        // Zero (no data) also ends the loop.
        if (n <= 0) return;  // EAGAIN: all taken
        std::vector<Emission> answers;
        {
            std::lock_guard lock(deviceMutex_);
            // The lock shares the device with withDevice callers on other threads.
            answers = device_.receive(BytesView(buffer, static_cast<std::size_t>(n)));
        }
        const Clock::time_point now = Clock::now();
        for (Emission& e : answers) {
            // Empty answers are dropped and negative delays count as zero; due times are measured
            // from after the device answered.
            if (e.bytes.empty()) continue;
            Outgoing o;
            o.due = now + std::chrono::milliseconds(std::max<Millis>(e.delay, 0));
            o.bytes = std::move(e.bytes);
            outgoing_.push_back(std::move(o));
        }
    }
}

PtyLink::Clock::time_point PtyLink::writeDue(bool& blocked) {
    blocked = false;
    while (!outgoing_.empty()) {
        Outgoing& o = outgoing_.front();
        const Clock::time_point now = Clock::now();
        if (!o.started) {
            if (now < o.due) return o.due;
            // Answers leave in the order they were made; a later one waits for the line.
            o.start = options_.baudPace ? std::max(o.due, lineFree_) : now;
            o.started = true;
        }
        std::size_t allowed = o.bytes.size();
        if (options_.baudPace) {
            // A byte may go once its last bit would have left the device's transmitter.
            const auto elapsed = now - o.start;
            // Bytes allowed so far are elapsed ns × baud / 10^10; 10 ms at 38400 baud allows 38
            // bytes.
            allowed = std::min<std::size_t>(
                o.bytes.size(),
                elapsed.count() <= 0 ? 0
                                     : static_cast<std::size_t>(
                                           std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)
                                               .count() *
                                           std::max(options_.paceBaud, 1) / 10'000'000'000LL));
            // Nothing new may go yet, so the loop wakes when the next byte's time has passed.
            if (allowed <= o.written) return o.start + byteTime(o.written + 1);
        }
        const ssize_t n = ::write(master_, o.bytes.data() + o.written, allowed - o.written);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                blocked = true;  // the slave's input queue is full: wait until it drains
                return Clock::time_point::max();
            }
            outgoing_.pop_front();  // the line is gone; nothing can be done with this answer
            continue;
        }
        o.written += static_cast<std::size_t>(n);
        if (o.written < o.bytes.size()) {
            // Unpaced, a short write means the slave queue is full; paced, the loop recomputes how
            // many bytes the clock now allows.
            if (!options_.baudPace) {
                blocked = true;
                return Clock::time_point::max();
            }
            continue;
        }
        // The next paced answer may start once this one's last byte would have left the line.
        lineFree_ = options_.baudPace ? o.start + byteTime(o.bytes.size()) : now;
        outgoing_.pop_front();
    }
    return Clock::time_point::max();
}

}  // namespace karvelon::sim
