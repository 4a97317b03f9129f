#pragma once
#include <string>

#include "editor/setting.h"

namespace karvelon::test {

// A setting's value as text: boxes "1"/"0", numbers and list indexes in decimal, texts as they
// stand; a group holds no value.
inline std::string settingText(const Setting& s) {
    switch (s.kind()) {
        case Setting::Kind::Check: return static_cast<const CheckSetting&>(s).value() ? "1" : "0";
        case Setting::Kind::Number: return std::to_string(static_cast<const NumberSetting&>(s).value());
        case Setting::Kind::Text: return static_cast<const TextSetting&>(s).value();
        case Setting::Kind::Choice: return std::to_string(static_cast<const ChoiceSetting&>(s).index());
        case Setting::Kind::Group: return {};
    }
    return {};
}

// A setting given its value in the same terms.
inline void setSetting(Setting& s, const std::string& v) {
    switch (s.kind()) {
        case Setting::Kind::Check: static_cast<CheckSetting&>(s).set(v == "1"); break;
        case Setting::Kind::Number: static_cast<NumberSetting&>(s).set(std::stoi(v)); break;
        case Setting::Kind::Text: static_cast<TextSetting&>(s).set(v); break;
        case Setting::Kind::Choice: static_cast<ChoiceSetting&>(s).set(std::stoi(v)); break;
        case Setting::Kind::Group: break;
    }
}

}  // namespace karvelon::test
