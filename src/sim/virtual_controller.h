#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/clock.h"
#include "sim/device_feature.h"
#include <memory>

namespace karvelon::sim {

// Ways the virtual controller can misbehave on purpose, so the host's timeouts, retries and
// refusals can be exercised.
enum class Fault {
    SilentDevice,  ///< takes every byte in (and records it) but never answers
};

// Who the device says it is when asked with "@INIT". Texts are the device's own bytes
// (Windows-1251).
struct DeviceIdentity {
    // The banner line; the host compares it as a whole.
    Bytes banner;
    // Information lines sent after the banner, each framed like the banner.
    std::vector<Bytes> infoLines;
    // How long the device takes to start answering a command.
    Millis responseDelay = 5;
    // A device that talks a format of its own answers "@INIT" with these bytes as they
    // stand, unframed, in place of the banner and information lines; empty for ours.
    Bytes foreignAnswer;

    // The controller this configurator is made for, with an M95 module.
    static DeviceIdentity Karvelo8x8();
    // The same controller announcing itself with an older banner (for example
    // "***KARVELON***, v0.1"); everything else as Karvelo8x8().
    static DeviceIdentity WithBanner(BytesView banner);
};

// The virtual controller's core: a request -> response machine over the device's byte
// stream, holding the device's configuration memory. It knows nothing of time or ports; the
// in-process port and karvelon-sim put it on a line.
class VirtualController {
public:
    static constexpr std::size_t kConfigSize = 3072;
    explicit VirtualController(DeviceIdentity identity = DeviceIdentity::Karvelo8x8());

    // Takes bytes from the host (they may arrive split anywhere) and returns the device's
    // answers to every command they complete.
    std::vector<Emission> receive(BytesView fromHost);

    // Modem-control lines and break as the host drives them. The loader is entered through
    // them, so they may make the device answer too.
    std::vector<Emission> setDtr(bool on);
    std::vector<Emission> setRts(bool on);
    std::vector<Emission> setBreak(bool on);
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    bool breakOn() const { return break_; }

    // The line speed the device listens at, in baud (the loader runs at 115200).
    int baud() const { return baud_; }

    const DeviceIdentity& identity() const { return identity_; }
    void setIdentity(DeviceIdentity identity) { identity_ = std::move(identity); }

    void setFault(Fault fault, bool on = true);
    bool hasFault(Fault fault) const { return faults_.count(fault) != 0; }

    // Adds a part of the device's behaviour; features are asked in the order they were added.
    template <class F, class... Args>
    F& addFeature(Args&&... args) {
        auto f = std::make_unique<F>(std::forward<Args>(args)...);
        F& ref = *f;
        features_.push_back(std::move(f));
        return ref;
    }
    // The feature of type F, or nullptr.
    template <class F>
    F* feature() {
        for (auto& f : features_)
            if (auto* typed = dynamic_cast<F*>(f.get())) return typed;
        return nullptr;
    }
    // The line speed changes with the loader.
    void setBaud(int baud) { baud_ = baud; }

    // Every byte the host sent, in order, whether or not it made sense to the device.
    const Bytes& received() const { return received_; }

    const std::array<std::uint8_t, kConfigSize>& memory() const { return memory_; }
    std::array<std::uint8_t, kConfigSize>& memory() { return memory_; }

private:
    // A command is complete as soon as its word is in: "@INIT" carries no line end, and
    // the CR or LF that follows other words is line noise to the device. Commands that take
    // an argument (clock settings, memory blocks) will say here how their argument ends.
    // Runs the command at the front of the input and removes it, or tells why it cannot.
    Taken::Match takeCommand(std::vector<Emission>& out);
    std::vector<Emission> answerInit();
    std::vector<Emission> lineChanged();

    DeviceIdentity identity_;
    Bytes pending_;
    Bytes received_;
    std::set<Fault> faults_;
    int baud_ = 38400;
    bool dtr_ = false;
    bool rts_ = false;
    bool break_ = false;
    std::array<std::uint8_t, kConfigSize> memory_{};
    std::vector<std::unique_ptr<DeviceFeature>> features_;
};

}  // namespace karvelon::sim
