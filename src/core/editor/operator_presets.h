#pragma once
#include <array>
#include <string>

namespace karvelon {

// What the service page fills in for an operator of the group "Оператор": the data
// connection the controller sends MMS and e-mail through, and how it asks the balance.
struct OperatorPreset {
    std::string name;     // as the group shows it
    std::string apn;      // MMS access point
    std::string mmsc;     // MMS centre address
    std::string proxy;    // WAP gateway, host:port
    std::string ussd;     // balance request
    std::string keyWord;  // the word before the amount in the operator's answer
};

inline constexpr int kOperatorPresetCount = 4;

// The four operators in the order of the group's entries 0..3; entry 4, "Другой", has no
// preset.
const std::array<OperatorPreset, kOperatorPresetCount>& operatorPresets();

}  // namespace karvelon
