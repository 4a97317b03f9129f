/*
 * Turns field values into byte lines for one pass. Each emit call first records the value in the
 * parameter table slot, then appends lines at the field's device address. Write lines are built
 * for the pass's mode, and read lines are added where a read must find the field.
 */
#include "config/encode_context.h"

namespace karvelon {

void EncodeContext::appendLine(int id, std::uint16_t address, BytesView value, bool multiByte, bool withReadLine) {
    // For example, address 0x1A3C splits into 0x1A and 0x3C for the line builders.
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address & 0xFF);
    ByteLine line;
    line.id = id;
    line.writeLine = MakeWriteLine(2, high, low, value, passMode_);
    if (withReadLine) line.readLine = MakeReadLine(high, low);
    line.multiByte = multiByte;
    lines_.append(std::move(line));
}

void EncodeContext::emitByte(int id, std::uint8_t value) {
    const Bytes one(1, static_cast<char>(value));
    table_.setValue(id, one);
    // The slot is updated before the skip, so the table still holds 0xFF for a field whose write
    // line is left out.
    if (writing() && value == 0xFF) return;
    appendLine(id, table_.address(id), one, false, true);
}

void EncodeContext::emitStoredByte(int id) {
    const Bytes stored = table_.value(id);
    if (writing() && stored.size() == 1 && static_cast<std::uint8_t>(stored[0]) == 0xFF) return;
    // Only the first byte of the stored value is used, so a longer stored value contributes a
    // single byte.
    appendLine(id, table_.address(id), stored.substr(0, 1), false, true);
}

void EncodeContext::emitBytes(int id, BytesView bytes) {
    table_.setValue(id, Bytes(bytes));
    std::uint16_t address = table_.address(id);
    for (std::size_t i = 0; i < bytes.size(); ++i, ++address)
        appendLine(id, address, bytes.substr(i, 1), true, i == 0);
}

void EncodeContext::emitListing(int id, bool multiByte) {
    const std::uint16_t address = table_.address(id);
    ByteLine line;
    line.id = id;
    line.readLine = MakeReadLine(static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF));
    line.multiByte = multiByte;
    lines_.append(std::move(line));
}

}  // namespace karvelon
