#pragma once
#include <cstdint>
#include <string>

#include "config/byte_lines.h"
#include "config/parameter_table.h"
#include "link/exchange_mode.h"
#include "runtime/bytes.h"
#include "runtime/ui.h"

namespace karvelon {

class DiagnosticLog;

// What a section encoder works with during one pass: the pass's purpose (mode 2 write,
// 3 listing for a read, 22 file or sensor table), the session's exchange mode (set to idle
// when an encoder fails), the byte line list, the parameter table and the person at the
// screen.
class EncodeContext {
public:
    EncodeContext(ExchangeMode passMode, ExchangeMode& sessionMode, ByteLineList& lines, ParameterTable& table,
                  Ui& ui, DiagnosticLog* log = nullptr)
        : passMode_(passMode), sessionMode_(sessionMode), lines_(lines), table_(table), ui_(ui), log_(log) {}

    ExchangeMode passMode() const { return passMode_; }
    bool writing() const { return passMode_ == mode::Writing; }
    bool listing() const { return passMode_ == mode::Reading; }

    // A single-byte field: stores the value in its slot and appends its line, except in a
    // write pass when the value is the erased byte (it then stays 0xFF in the image).
    void emitByte(int id, std::uint8_t value);
    // A single-byte field whose value is whatever its slot holds from an earlier pass; an
    // empty slot gives a line with an empty write line.
    void emitStoredByte(int id);
    // A multi-byte field: one line per byte from the field's address on, every line flagged.
    void emitBytes(int id, BytesView bytes);
    // A listing line: the field's read line and an empty write line, flagged multi-byte
    // when the field is, so that a read delivers the whole field.
    void emitListing(int id, bool multiByte);

    ParameterTable& table() { return table_; }
    const ByteLineList& lines() const { return lines_; }
    Ui& ui() { return ui_; }
    DiagnosticLog* log() { return log_; }

    // An encoder that refuses ends the dialogue: the session goes back to idle.
    void fail() { sessionMode_ = mode::Idle; }
    // Some refusals leave the session in another mode (the service check's preset branch
    // drops to 0).
    void setSessionMode(ExchangeMode m) { sessionMode_ = m; }

private:
    void appendLine(int id, std::uint16_t address, BytesView value, bool multiByte, bool withReadLine);

    ExchangeMode passMode_;
    ExchangeMode& sessionMode_;
    ByteLineList& lines_;
    ParameterTable& table_;
    Ui& ui_;
    DiagnosticLog* log_;
};

}  // namespace karvelon
