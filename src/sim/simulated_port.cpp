#include "sim/simulated_port.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "link/port_errors.h"

namespace karvelon::sim {

namespace {

constexpr std::int64_t kNanosPerMilli = 1'000'000;
// Ten bits per byte on the line: start bit, eight data bits, stop bit.
constexpr std::int64_t kBitNanosTimesBaud = 10 * 1'000'000'000LL;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

Millis ceilMillis(std::int64_t ns) { return (ns + kNanosPerMilli - 1) / kNanosPerMilli; }

}  // namespace

SimulatedPort::SimulatedPort(Clock& clock, PortSettings settings)
    : clock_(clock), settings_(std::move(settings)) {}

SimulatedPort::~SimulatedPort() {
    // The clock outlives the port in most tests; no event may call back into a dead port.
    for (Clock::EventId id : scheduled_) clock_.cancel(id);
}

void SimulatedPort::attach(const std::string& name, VirtualController& device) {
    endpoints_[name] = Endpoint{&device, 0};
}

void SimulatedPort::addEmptyPort(const std::string& name) { endpoints_[name] = Endpoint{}; }

void SimulatedPort::addFailingPort(const std::string& name, int errorCode) {
    endpoints_[name] = Endpoint{nullptr, errorCode};
}

std::vector<std::string> SimulatedPort::portNames() const {
    std::vector<std::string> names;
    for (const auto& [name, endpoint] : endpoints_) names.push_back(name);
    return names;
}

SimulatedPort::Nanos SimulatedPort::nowNs() const { return clock_.now() * kNanosPerMilli; }

SimulatedPort::Nanos SimulatedPort::wireTime(std::size_t bytes, int baud) {
    return static_cast<Nanos>(bytes) * kBitNanosTimesBaud / baud;
}

void SimulatedPort::requireOpen() const {
    if (!open_) throw portError(port_message::kNotOpen);
}

void SimulatedPort::OpenPort() {
    if (open_) return;
    auto found = endpoints_.find(settings_.port);
    if (found == endpoints_.end()) throw portError(port_message::kOpenFailed, kFileNotFound);
    if (found->second.openError != 0) {
        throw portError(port_message::kOpenFailed, found->second.openError);
    }
    open_ = true;
    device_ = found->second.device;
    deviceLineFree_ = hostLineFree_ = nowNs();
    // The port keeps DTR and RTS inactive from the moment it opens; a device that still saw
    // them raised from an earlier session sees them drop.
    dtr_ = rts_ = break_ = false;
    if (device_ != nullptr) {
        if (device_->dtr()) sendToHost(nowNs(), device_->setDtr(false));
        if (device_->rts()) sendToHost(nowNs(), device_->setRts(false));
        if (device_->breakOn()) sendToHost(nowNs(), device_->setBreak(false));
    }
}

void SimulatedPort::ClosePort() {
    if (!open_) return;
    // Closing cancels whatever is still queued either way.
    open_ = false;
    device_ = nullptr;
    toDevice_.clear();
    toHost_.clear();
    received_.clear();
}

void SimulatedPort::SetBaudRate(BaudRate rate) {
    // Bytes that reached the port at the old speed were read at the old speed.
    if (open_) land(nowNs());
    settings_.baudRate = rate;
}

std::size_t SimulatedPort::WriteCommand(BytesView data) {
    requireOpen();
    if (data.empty()) return 0;
    land(nowNs());
    transmit(toDevice_, deviceLineFree_, nowNs(), data, baudValue(settings_.baudRate));
    scheduleTick(deviceLineFree_);
    return data.size();
}

void SimulatedPort::transmit(std::deque<WireByte>& line, Nanos& lineFree, Nanos start,
                             BytesView bytes, int baud) {
    const Nanos begin = std::max(start, lineFree);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        line.push_back({begin + wireTime(i + 1, baud), bytes[i], baud});
    }
    lineFree = begin + wireTime(bytes.size(), baud);
}

void SimulatedPort::sendToHost(Nanos at, const std::vector<Emission>& emissions) {
    if (device_ == nullptr) return;
    for (const Emission& e : emissions) {
        if (e.bytes.empty()) continue;
        transmit(toHost_, hostLineFree_, at + std::max<Millis>(e.delay, 0) * kNanosPerMilli, e.bytes,
                 device_->baud());
        scheduleTick(hostLineFree_);
    }
}

void SimulatedPort::land(Nanos until) {
    while (!toDevice_.empty() && toDevice_.front().at <= until) {
        const WireByte b = toDevice_.front();
        toDevice_.pop_front();
        if (device_ == nullptr || b.baud != device_->baud()) continue;
        // Byte by byte, so each answer leaves from the moment its command was complete.
        sendToHost(b.at, device_->receive(BytesView(&b.byte, 1)));
    }
    const int hostBaud = baudValue(settings_.baudRate);
    while (!toHost_.empty() && toHost_.front().at <= until) {
        const WireByte b = toHost_.front();
        toHost_.pop_front();
        if (b.baud != hostBaud) continue;
        received_.push_back({b.at, b.byte});
    }
}

Bytes SimulatedPort::ReadAvailable(std::size_t count) {
    requireOpen();
    land(nowNs());
    Bytes out;
    const PortTimeouts t = settings_.timeouts;
    if (t.readReturnsAtOnce()) {
        while (out.size() < count && !received_.empty()) {
            out.push_back(received_.front().byte);
            received_.pop_front();
        }
        return out;
    }

    // A blocking read: virtual time moves on, as a real read keeps the caller waiting, and
    // no event runs meanwhile. The device on the other end goes on regardless.
    const Nanos start = nowNs();
    const std::uint64_t totalMs = t.readTotal(count);
    // Beyond a few centuries of virtual time there is nothing left to tell apart.
    constexpr std::uint64_t kLongestMs = std::uint64_t{1} << 42;
    const Nanos totalDeadline =
        totalMs == 0 ? kNever
                     : start + static_cast<Nanos>(std::min(totalMs, kLongestMs)) * kNanosPerMilli;
    const bool intervalUsed = t.readIntervalUsed();
    const Nanos interval = Nanos{t.readInterval} * kNanosPerMilli;
    Nanos lastByte = -1;

    while (out.size() < count) {
        bool expired = false;
        while (out.size() < count && !received_.empty() && received_.front().at <= nowNs()) {
            // Bytes queued before the call count as received when it starts.
            const Nanos at = std::max(received_.front().at, start);
            if ((intervalUsed && lastByte >= 0 && at > lastByte + interval) || at > totalDeadline) {
                expired = true;
                break;
            }
            out.push_back(received_.front().byte);
            received_.pop_front();
            lastByte = at;
        }
        if (expired || out.size() == count) break;

        Nanos end = totalDeadline;
        if (intervalUsed && lastByte >= 0) end = std::min(end, lastByte + interval);
        Nanos next = kNever;
        if (!toHost_.empty()) next = toHost_.front().at;
        if (!toDevice_.empty()) next = std::min(next, toDevice_.front().at);
        const Nanos wake = std::min(end, next);
        // With no total timeout and nothing on the line a real read would wait forever;
        // returning empty-handed lets a test fail instead of hang.
        if (wake == kNever || end <= nowNs()) break;
        clock_.sleep(ceilMillis(wake) - clock_.now());
        land(nowNs());
    }
    return out;
}

void SimulatedPort::PurgeBuffers(bool input, bool output) {
    requireOpen();
    land(nowNs());
    // Only what has arrived is in the receive queue; bytes still on the wire come later.
    if (input) received_.clear();
    if (output) {
        // Bytes the transmitter has not started on are dropped; one half sent goes out.
        const Nanos now = nowNs();
        std::erase_if(toDevice_, [&](const WireByte& b) { return b.at - wireTime(1, b.baud) > now; });
        deviceLineFree_ = toDevice_.empty() ? now : std::max(now, toDevice_.back().at);
    }
}

void SimulatedPort::SetDtrLine(bool on) { changeLine(Line::Dtr, on); }
void SimulatedPort::SetRtsLine(bool on) { changeLine(Line::Rts, on); }
void SimulatedPort::SetBreakLine(bool on) { changeLine(Line::Break, on); }

void SimulatedPort::changeLine(Line line, bool on) {
    requireOpen();
    land(nowNs());
    lineChanges_.push_back({clock_.now(), line, on});
    std::vector<Emission> answer;
    switch (line) {
        case Line::Dtr:
            dtr_ = on;
            if (device_ != nullptr) answer = device_->setDtr(on);
            break;
        case Line::Rts:
            rts_ = on;
            if (device_ != nullptr) answer = device_->setRts(on);
            break;
        case Line::Break:
            break_ = on;
            if (device_ != nullptr) answer = device_->setBreak(on);
            break;
    }
    sendToHost(nowNs(), answer);
}

void SimulatedPort::scheduleTick(Nanos at) {
    const Millis delay = std::max<Millis>(ceilMillis(at) - clock_.now(), 0);
    // The id is known only once scheduled; the event finds it through the shared slot.
    auto id = std::make_shared<Clock::EventId>(0);
    *id = clock_.schedule(delay, [this, id] {
        scheduled_.erase(*id);
        tick();
    });
    scheduled_.insert(*id);
}

void SimulatedPort::tick() {
    if (!open_) return;
    land(nowNs());
    if (!handler_ || received_.empty()) return;
    Bytes chunk;
    for (const ArrivedByte& b : received_) chunk.push_back(b.byte);
    received_.clear();
    // The handler may replace itself (or close the port) while it runs.
    ReceiveHandler handler = handler_;
    handler(chunk);
}

}  // namespace karvelon::sim
