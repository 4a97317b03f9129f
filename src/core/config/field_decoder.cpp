/*
 * Dispatches decoded values to handlers registered per parameter id. It also reads a single-byte
 * field, in either its plain hexadecimal form or its file form, as a number.
 */
#include "config/field_decoder.h"

#include "config/conversions.h"

namespace karvelon {

void FieldDecoder::on(int first, int last, Handler handler) {
    // Each id in the range gets its own copy of the handler. A range with last below first
    // registers nothing.
    for (int id = first; id <= last; ++id) handlers_[id] = handler;
}

void FieldDecoder::LOAD_INTERFACE(int id, BytesView value) const {
    auto it = handlers_.find(id);
    if (it != handlers_.end()) it->second(id, value);
}

bool FieldDecoder::handles(int id) const { return handlers_.count(id) != 0; }

std::optional<std::uint8_t> singleByteValue(BytesView value) {
    BytesView digits = value;
    // "0X00: 0A" has 8 characters, so its digits are "0A", which gives 10. A value of 3 to 7
    // characters has no digits to read and gives nullopt.
    if (value.size() > 2) digits = value.size() >= 8 ? value.substr(6, 2) : BytesView{};
    if (digits.empty()) return std::nullopt;
    unsigned v = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return static_cast<std::uint8_t>(v);
}

std::optional<std::uint8_t> flagByteValue(BytesView value) {
    auto v = singleByteValue(value);
    if (v && *v == 0xFF) return std::nullopt;
    return v;
}

}  // namespace karvelon
