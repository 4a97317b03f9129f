/*
 * Turns a firmware file into the loader's per-block write commands and records an unscrambled hex
 * dump of them. ReadFirmwareFile checks every fixed-size record's block number, then builds one
 * command per block number. BuildScramblingKey and Scramble provide a repeating-XOR key and
 * transform, which FirmwareLogText applies to each half block. Program_HARD ties these together:
 * it picks or checks the file, reads it under a size cap and parses it. When a program folder is
 * given, it writes the log atomically before returning the commands.
 */
#include "loader/firmware_file.h"

#include <system_error>

#include "config/conversions.h"
#include "config/cp1251.h"
#include "files/atomic_file.h"

namespace karvelon::loader {
namespace {

// Data byte k of a record sits at kDataOffset + kDataStride * k, so the 512 data bytes span record
// offsets 6 to 2050.
constexpr std::size_t kDataOffset = 6;
constexpr std::size_t kDataStride = 4;
// The key is the seed followed by fifteen shifted copies of it: sixteen pieces in all.
constexpr std::size_t kKeyPieces = 16;

// A firmware file holds 112 records (230 KB); records may repeat, but a file thousands of
// times that size is not a firmware file and is not read into memory.
constexpr std::uintmax_t kMaxFirmwareFileSize = 64u * 1024u * 1024u;

// Reads the first four record bytes as a little-endian number: bytes 05 00 00 00 give block 5.
std::int32_t blockNumberOf(BytesView record) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | byteAt(record, static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(n);
}

// Copies the path's UTF-8 form into a std::string so it can be joined into the messages.
std::string displayPath(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

// The seed is the CP1251 bytes of the fixed phrase plus one zero byte; a seed of n bytes yields a
// key of 16n bytes.
Bytes BuildScramblingKey() {
    Bytes seed = toCp1251("Пароходики Луна");
    seed.push_back('\0');
    Bytes key = seed;
    // Each further piece is the seed with one of its own first fifteen bytes added to every
    // byte.
    for (std::size_t piece = 1; piece < kKeyPieces; ++piece) {
        // The addition wraps modulo 256 through the uint8_t cast.
        const std::uint8_t shift = byteAt(seed, piece - 1);
        for (std::size_t i = 0; i < seed.size(); ++i)
            key.push_back(static_cast<char>(static_cast<std::uint8_t>(byteAt(seed, i) + shift)));
    }
    return key;
}

// XORs byte i with key byte i modulo the key length, so a second pass with the same key restores
// the data; an empty key leaves it unchanged.
Bytes Scramble(BytesView data, BytesView key) {
    Bytes out(data);
    if (key.empty()) return out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

// Returns nullopt with a user message in error for an empty file, a length that is not a whole
// number of records, or a block number outside 0..111.
std::optional<BlockCommands> ReadFirmwareFile(BytesView content, std::string& error) {
    if (content.empty()) {
        error = "Файл с текстом программы пуст.";
        return std::nullopt;
    }
    if (content.size() % FirmwareRecordSize != 0) {
        error = "Файл с текстом программы повреждён: его длина " + std::to_string(content.size()) +
                " байт не кратна длине записи " + std::to_string(FirmwareRecordSize) + " байт.";
        return std::nullopt;
    }
    const std::size_t records = content.size() / FirmwareRecordSize;
    // Every record is checked before any is used, so a damaged file is refused whole.
    for (std::size_t r = 0; r < records; ++r) {
        const std::int32_t number = blockNumberOf(content.substr(r * FirmwareRecordSize, FirmwareRecordSize));
        if (number < 0 || number >= BlockCount) {
            error = "Файл с текстом программы повреждён: в записи " + std::to_string(r + 1) + " номер блока " +
                    std::to_string(number) + ", а блоки нумеруются от 0 до " + std::to_string(BlockCount - 1) + ".";
            return std::nullopt;
        }
    }
    BlockCommands commands;
    for (std::size_t r = 0; r < records; ++r) {
        const BytesView record = content.substr(r * FirmwareRecordSize, FirmwareRecordSize);
        const std::int32_t number = blockNumberOf(record);
        // Block numbers with no record keep an empty command.
        Bytes& command = commands[static_cast<std::size_t>(number)];
        if (!command.empty()) continue;  // the first record of a number wins
        command.reserve(2 + BlockSize);
        command += 'W';
        command += static_cast<char>(number);
        // Takes every fourth byte from offset 6: data byte 0 is record byte 6, byte 1 is byte 10
        // and byte 511 is byte 2050.
        for (std::size_t k = 0; k < BlockSize; ++k) command += record[kDataOffset + kDataStride * k];
    }
    return commands;
}

// Dumps the data of every full-length command as hex under a --m-- header; shorter or empty
// commands are left out.
std::string FirmwareLogText(const BlockCommands& commands, BytesView key) {
    std::string text;
    for (int m = 0; m < BlockCount; ++m) {
        const Bytes& command = commands[static_cast<std::size_t>(m)];
        if (command.size() < 2 + BlockSize) continue;
        text += "--" + std::to_string(m) + "--\r\n";
        // The key is as long as half a block: each half is unscrambled with it from its start.
        const BytesView data = BytesView(command).substr(2, BlockSize);
        // Because Scramble is its own inverse, XORing the stored bytes again gives the plain data.
        const Bytes plain = Scramble(data.substr(0, BlockSize / 2), key) + Scramble(data.substr(BlockSize / 2), key);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            text += BytesToHex(plain.substr(i, 1));
            text += ' ';
            // A CR LF follows every 16th byte, so a 512-byte block gives 32 lines.
            if ((i + 1) % 16 == 0) text += "\r\n";
        }
    }
    return text;
}

// Edit2 is both input and output: an empty name is filled from the file dialog. Every failure
// shows a message and returns nullopt.
std::optional<BlockCommands> Program_HARD(Ui& ui, std::string& Edit2,
                                          const std::optional<std::filesystem::path>& programFolder) {
    const Bytes key = BuildScramblingKey();
    if (Edit2.empty()) {
        FileChoice choice;
        if (auto chosen = ui.chooseFile(choice)) Edit2 = *chosen;
    }
    if (Edit2.empty()) {
        ui.ShowMessage_MY("не задано имя файла с текстом программы", 1);
        return std::nullopt;
    }
    const std::filesystem::path path(Edit2);
    std::error_code ec;
    // With the error_code overload, a failed check returns false and counts as a missing file.
    if (!std::filesystem::exists(path, ec)) {
        ui.ShowMessage_MY("Ошибка открытия файда с тесктом программы", 1);
        return std::nullopt;
    }
    std::string error;
    // Reads under the kMaxFirmwareFileSize cap; on failure the message names the path and the
    // reason left in error.
    const auto content = readWholeFile(path, kMaxFirmwareFileSize, error);
    if (!content) {
        ui.ShowMessage_MY("Не удалось прочитать файл с текстом программы " + displayPath(path) + ": " + error, 1);
        return std::nullopt;
    }
    auto commands = ReadFirmwareFile(*content, error);
    if (!commands) {
        ui.ShowMessage_MY(error, 1);
        return std::nullopt;
    }
    // Without a program folder no log is written. A failed log write aborts the load, so commands
    // are returned only when the log is in place.
    if (programFolder) {
        const std::filesystem::path log = *programFolder / kFirmwareLogName;
        if (!writeFileAtomically(log, FirmwareLogText(*commands, key), error)) {
            ui.ShowMessage_MY("Не удалось записать файл " + displayPath(log) + ": " + error, 1);
            return std::nullopt;
        }
    }
    return commands;
}

}  // namespace karvelon::loader
