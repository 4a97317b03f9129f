/*
 * Holds one address and value slot per parameter id. define alone creates slots, and every other
 * lookup or update of an unknown id throws instead of creating one.
 */
#include "config/parameter_table.h"

#include <stdexcept>
#include <string>

namespace karvelon {

// The map's operator[] creates the slot with an empty value the first time; redefining an id
// changes only its address.
void ParameterTable::define(int id, std::uint16_t address) { slots_[id].address = address; }

std::uint16_t ParameterTable::address(int id) const {
    auto it = slots_.find(id);
    if (it == slots_.end()) throw std::out_of_range("no parameter slot " + std::to_string(id));
    return it->second.address;
}

const Bytes& ParameterTable::value(int id) const {
    auto it = slots_.find(id);
    if (it == slots_.end()) throw std::out_of_range("no parameter slot " + std::to_string(id));
    return it->second.value;
}

// Unlike define, setValue never creates a slot, so encoders can store values only for ids that
// were defined earlier.
void ParameterTable::setValue(int id, Bytes value) {
    auto it = slots_.find(id);
    if (it == slots_.end()) throw std::out_of_range("no parameter slot " + std::to_string(id));
    it->second.value = std::move(value);
}

}  // namespace karvelon
