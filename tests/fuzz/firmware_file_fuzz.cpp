// The firmware file reader on arbitrary bytes. Besides the sanitizers' findings it holds the
// reader to its promises: a refused file says why; an accepted one is whole records of
// blocks 0..111, and each of its block numbers has the command of its first record, every
// other command empty; the log dumps exactly the filled blocks; scrambling undoes itself.
// Each input is read as it is and, to reach accepted files often, as records built from it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "loader/firmware_file.h"

using namespace karvelon;
using namespace karvelon::loader;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Random bytes are seldom whole records: every 4 input bytes also make one record, its block
// number the first byte read as signed (so numbers below 0 and above 111 come up too), its
// other bytes the next three repeated.
Bytes recordsFrom(BytesView input) {
    Bytes file;
    for (std::size_t i = 0; i + 4 <= input.size() && file.size() < 16 * FirmwareRecordSize; i += 4) {
        const auto number = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(input[i])));
        Bytes record(FirmwareRecordSize, '\0');
        for (std::size_t b = 0; b < 4; ++b) record[b] = static_cast<char>(number >> (8 * b));
        for (std::size_t b = 4; b < record.size(); ++b) record[b] = input[i + 1 + b % 3];
        file += record;
    }
    return file;
}

void checkReader(BytesView content, const Bytes& key) {
    std::string error;
    const auto commands = ReadFirmwareFile(content, error);
    if (!commands) {
        check(!error.empty());
        return;
    }
    check(!content.empty() && content.size() % FirmwareRecordSize == 0);

    std::vector<bool> seen(BlockCount, false);
    for (std::size_t at = 0; at < content.size(); at += FirmwareRecordSize) {
        const std::int32_t number = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(byteAt(content, at)) | static_cast<std::uint32_t>(byteAt(content, at + 1)) << 8 |
            static_cast<std::uint32_t>(byteAt(content, at + 2)) << 16 |
            static_cast<std::uint32_t>(byteAt(content, at + 3)) << 24);
        check(number >= 0 && number < BlockCount);
        const auto m = static_cast<std::size_t>(number);
        if (seen[m]) continue;
        seen[m] = true;
        const Bytes& command = (*commands)[m];
        check(command.size() == 2 + BlockSize && command[0] == 'W' && byteAt(command, 1) == m);
        for (std::size_t k = 0; k < BlockSize; ++k) check(command[2 + k] == content[at + 6 + 4 * k]);
    }
    std::size_t filled = 0;
    for (std::size_t m = 0; m < seen.size(); ++m) {
        check(seen[m] != (*commands)[m].empty());
        filled += seen[m] ? 1 : 0;
    }

    // A header and 32 lines of 16 numbers (50 characters with CR LF) for each filled block.
    const std::string log = FirmwareLogText(*commands, key);
    std::size_t headers = 0;
    for (std::size_t m = 0; m < seen.size(); ++m)
        if (seen[m]) headers += std::to_string(m).size() + 6;
    check(log.size() == headers + filled * 32 * 50);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BytesView content(reinterpret_cast<const char*>(data), size);
    static const Bytes key = BuildScramblingKey();
    check(Scramble(Scramble(content, key), key) == content);
    checkReader(content, key);
    checkReader(recordsFrom(content), key);
    return 0;
}
