#pragma once
#include <optional>
#include <vector>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The controller's radio-remote receiver and its table of learned remotes, which lives in the
// configuration memory at 0x1090: ten remotes of five bytes, erased while unused.
//
// "@RC+\r" starts a registration: "Start registration", then one line per remote pressed
// ("RC" + the new count, "A" for ten; "RC present" for one already known; "No more space" and
// the end once ten are known), and "Stop registration" when the controller gives up waiting
// or the host sends "@RCE". "@RC?\r" dumps the table (0x1090..0x10CF) as four lines of
// sixteen bytes; "@RCD\r" erases it and says "!44 RC table is removed".
class RemoteReceiver final : public DeviceFeature {
public:
    static constexpr std::size_t kRemoteSize = 5;
    static constexpr int kMaxRemotes = 10;
    static constexpr std::size_t kTableOffset = 0x90;  // 0x1090 in the memory
    static constexpr std::size_t kDumpSize = 64;

    // A remote pressed during the next registration, `after` ms after the line before.
    struct Press {
        Millis after = 2000;
        Bytes code;  // five bytes
    };
    // The remotes pressed in the next registration, played out when it starts; the list is
    // used up by it.
    std::vector<Press> presses;
    // After the last press the controller ends the registration by itself this much later;
    // nothing: it waits for "@RCE".
    std::optional<Millis> stopAfterLastPress = 5000;
    // Four characters the controller puts before each registration line, as some firmware does.
    Bytes linePrefix;
    Millis responseDelay = 20;

    // Named faults:
    // the dump leaves out the line of this address (0x1090, 0x10A0, 0x10B0, 0x10C0);
    std::optional<int> dumpWithoutLine;
    // the whole answer to "@RC?\r" in place of the dump (a garbled table);
    std::optional<Bytes> dumpOverride;
    // "@RC?\r" gets no answer;
    bool silentOnTableRead = false;
    // "@RCD\r" answers this line and erases nothing;
    std::optional<Bytes> deletionAnswerOverride;
    // "@RCD\r" gets no answer and erases nothing.
    bool silentOnDelete = false;

    bool registering() const { return registering_; }
    int registrations() const { return registrations_; }

    // The remotes the table holds.
    int count(const VirtualController& device) const;
    // Puts a remote into the first free place of the table, as a registration would.
    bool learn(VirtualController& device, BytesView code) const;

    Taken take(VirtualController& device, BytesView pending) override;

private:
    Emissions startRegistration(VirtualController& device);
    Emissions dump(const VirtualController& device) const;
    Emissions deleteAll(VirtualController& device) const;
    Bytes line(BytesView text) const { return deviceLine(linePrefix + Bytes(text)); }

    bool registering_ = false;
    int registrations_ = 0;
};

}  // namespace karvelon::sim
