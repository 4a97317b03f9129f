/*
 * Fills a fixed table of known releases by model and date, and looks up a version by exact match
 * on both.
 */
#include "exchanges/firmware_versions.h"

namespace karvelon {

FirmwareVersionTable::FirmwareVersionTable() {
    const Slot releases[] = {
        {"Nov 01 2014", "M95", "5.0"}, {"Feb 03 2015", "M95", "5.1"}, {"Mar 20 2015", "M95", "5.2"},
        {"May 29 2015", "M95", "5.3"}, {"Oct 21 2015", "M95", "5.4"}, {"Nov 18 2015", "M95", "5.5"},
        {"Dec 29 2015", "M95", "5.6"}, {"Mar 14 2016", "M95", "5.7"}, {"Sep 21 2016", "M95", "5.8"},
        {"Oct 26 2016", "M95", "6.0"},
        {"Nov 01 2014", "U10", "5.0"}, {"Dec 12 2014", "U10", "5.1"}, {"Feb 03 2015", "U10", "5.2"},
        {"Mar 20 2015", "U10", "5.3"}, {"May 29 2015", "U10", "5.4"}, {"Oct 21 2015", "U10", "5.5"},
        {"Nov 18 2015", "U10", "5.6"}, {"Dec 29 2015", "U10", "5.7"}, {"Mar 14 2016", "U10", "5.8"},
        {"Sep 28 2016", "U10", "5.9"},
    };
    // The 20 releases take slots 0 to 19 in the order listed. The other 80 slots keep empty
    // strings.
    std::size_t i = 0;
    for (const Slot& release : releases) slots_[i++] = release;
}

std::optional<std::string> FirmwareVersionTable::lookup(const std::string& moduleModel,
                                                        const std::string& firmwareDate) const {
    // An empty slot must not answer for a controller that told us nothing.
    if (moduleModel.empty()) return std::nullopt;
    // "Dec 29 2015 - build" becomes "Dec 29 2015". A shorter string is kept whole and can only
    // match a date of the same length.
    const std::string date = firmwareDate.substr(0, 11);
    for (const Slot& slot : slots_)
        if (slot.model == moduleModel && slot.releaseDate == date) return slot.version;
    return std::nullopt;
}

}  // namespace karvelon
