/*
 * Holds the fixed connection and balance-request values of the preset operators, built once as a
 * function-local static and returned by reference to the service page rules.
 */
#include "editor/operator_presets.h"

namespace karvelon {

// Entry i answers to radio-group item i; ServiceRules indexes this array with that item directly,
// so both orders must match.
const std::array<OperatorPreset, kOperatorPresetCount>& operatorPresets() {
    // The operators' published MMS settings; every gateway listens on port 8080.
    static const std::array<OperatorPreset, kOperatorPresetCount> presets{{
        {"МТС", "mms.mts.ru", "http://mmsc", "192.168.192.192:8080", "*100#", "Баланс"},
        {"Мегафон", "mms", "http://mmsc:8002", "10.10.10.10:8080", "*100#", "Баланс"},
        {"Билайн", "mms.beeline.ru", "http://mms/", "192.168.94.23:8080", "*102#", "Баланс"},
        {"Теле2", "mms.tele2.ru", "http://mmsc.tele2.ru", "193.12.40.65:8080", "*105#", "ОСТАТОК"},
    }};
    return presets;
}

}  // namespace karvelon
