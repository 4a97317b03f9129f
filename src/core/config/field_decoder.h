#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "runtime/bytes.h"

namespace karvelon {

// LOAD_INTERFACE: the field decoder, one case per parameter id. A single-byte field arrives
// as two hexadecimal digits ("0A"), or from a file as "0X00: 0A"; a multi-byte field as its
// gathered bytes.
class FieldDecoder {
public:
    using Handler = std::function<void(int id, BytesView value)>;

    // Registers the handler of the ids first..last (inclusive); later registrations of the
    // same id replace earlier ones.
    void on(int first, int last, Handler handler);
    void on(int id, Handler handler) { on(id, id, std::move(handler)); }

    // Runs the id's case; an id without a case is ignored.
    void LOAD_INTERFACE(int id, BytesView value) const;
    bool handles(int id) const;

private:
    std::map<int, Handler> handlers_;
};

// The value of a single-byte field as a number: one or two characters are read as
// hexadecimal as they stand, a longer value from its characters 7 and 8 (the file form
// "0X00: 0A"). nullopt for an empty value or one that is not hexadecimal.
std::optional<std::uint8_t> singleByteValue(BytesView value);
// As singleByteValue, but for flag bytes: the erased byte "FF" counts as an empty value.
std::optional<std::uint8_t> flagByteValue(BytesView value);

}  // namespace karvelon
