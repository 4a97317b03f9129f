#pragma once
#include <array>
#include <optional>
#include <string>

namespace karvelon {

// Which firmware version a controller runs, by its module type and the release date its
// firmware prints after the banner. The controller reports only the date, and each module
// type has had its own line of versions.
class FirmwareVersionTable {
public:
    struct Slot {
        std::string releaseDate;  // "Dec 29 2015"
        std::string model;        // "M95"
        std::string version;      // "5.6"
    };
    static constexpr std::size_t kSlots = 100;

    // The releases known to this program; the remaining slots stay empty.
    FirmwareVersionTable();

    // The version of the first slot whose model is `moduleModel` and whose release date is
    // the first eleven characters of `firmwareDate` (the date line reads "Dec 29 2015 - ...").
    std::optional<std::string> lookup(const std::string& moduleModel, const std::string& firmwareDate) const;

    const std::array<Slot, kSlots>& slots() const { return slots_; }

private:
    std::array<Slot, kSlots> slots_;
};

}  // namespace karvelon
