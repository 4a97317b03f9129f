#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "link/exchange_mode.h"
#include "runtime/bytes.h"

namespace karvelon {

// One byte of a field as an encoder emits it: the device address and value as the write
// line "@WRBF 0X1200 0X01", and on a field's first byte the read line "@RDBF 0X1200".
struct ByteLine {
    std::int32_t id = 0;
    std::string writeLine;
    std::string readLine;
    bool multiByte = false;
};

// The encoders' output of one pass, in emission order.
class ByteLineList {
public:
    static constexpr std::size_t kMaxLines = 10000;

    void clear() { lines_.clear(); }
    // Appends unless the list is full; false when it is.
    bool append(ByteLine line);
    const std::vector<ByteLine>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }

private:
    std::vector<ByteLine> lines_;
};

// The write line of a value's first byte. Kind 2 is the only kind; any other gives "".
// Also "" when the value is missing, or when it is the single erased byte 0xFF and the pass
// encodes for a write (mode 2).
std::string MakeWriteLine(int kind, std::uint8_t addressHigh, std::uint8_t addressLow, BytesView value,
                          ExchangeMode mode);
std::string MakeReadLine(std::uint8_t addressHigh, std::uint8_t addressLow);

// Address and value back from a write line ("@WRBF 0X1200 0X01"): characters 9..12 and
// 16..17 read as hexadecimal. False when the line is not of that form.
bool parseWriteLine(const std::string& line, std::uint16_t& address, std::uint8_t& value);
// Characters 9..12 of a read line, the address text the read image is searched by.
std::string readLineAddressText(const std::string& readLine);

}  // namespace karvelon
