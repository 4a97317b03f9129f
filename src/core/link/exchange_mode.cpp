/*
 * Answers whether a mode has a dispatcher branch: values outside 0..111 are refused at once, the
 * rest are looked up in a fixed 24-entry list.
 */
#include "link/exchange_mode.h"

#include <algorithm>
#include <array>

namespace karvelon {

bool isDispatchedMode(ExchangeMode m) {
    static constexpr std::array<ExchangeMode, 24> dispatched = {
        1, 4, 5, 7, 9, 10, 12, 15, 16, 20, 30, 31, 77, 91, 92, 93, 94, 96, 98, 99, 100, 101, 110, 111};
    if (m < 0 || m > 111) return false;
    return std::find(dispatched.begin(), dispatched.end(), m) != dispatched.end();
}

}  // namespace karvelon
