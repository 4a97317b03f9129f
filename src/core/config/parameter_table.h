#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "runtime/bytes.h"

namespace karvelon {

// Every field the program knows, by parameter id: its device address and the value bytes
// its encoder last produced. Addresses are set by BuildParameterTable; values live for the
// whole run, so a field an encoder leaves alone keeps the previous pass's value.
class ParameterTable {
public:
    struct Slot {
        std::uint16_t address = 0;
        Bytes value;
    };

    // Sets the id's address, keeping any value it already holds.
    void define(int id, std::uint16_t address);
    bool has(int id) const { return slots_.count(id) != 0; }
    // The id's address; throws std::out_of_range for an unknown id (a programming error).
    std::uint16_t address(int id) const;
    const Bytes& value(int id) const;
    void setValue(int id, Bytes value);
    std::size_t size() const { return slots_.size(); }
    const std::map<int, Slot>& slots() const { return slots_; }

private:
    std::map<int, Slot> slots_;
};

}  // namespace karvelon
