/*
 * Reads and writes one wireless input's sensor codes block by block in the controller's
 * configuration mode. sensorTableLayout finds the blocks and segments that hold the input's 60
 * code bytes. BitBtn11Click reads each of those blocks into requests_ and shows the rows.
 * BitBtn12Click then requires that complete reading for the same input. It erases the segments,
 * writes the edited code blocks and the untouched neighbours back, and waits for the stop line.
 * Every command that must be confirmed goes through sendConfirmed.
 */
#include "exchanges/sensor_table.h"

#include <algorithm>

#include "config/configuration_image.h"
#include "config/conversions.h"
#include "config/sections/wireless_codec.h"
#include "exchanges/dialogue_port.h"
#include "exchanges/reply_text.h"

namespace karvelon {

namespace {

constexpr std::size_t kCodesAddress = 0x1780;
constexpr std::size_t kCodesPerInput = 60;  // ten slots of six bytes
constexpr std::size_t kCodeWidth = 6;
constexpr int kBlocksPerSegment = 4;
constexpr std::size_t kGoodReply = 131;      // 2 header bytes, 128 data bytes, the checksum
constexpr int kMostBadReplies = 10;
constexpr int kMostRepeats = 10;             // "ERROR" answers a command may get and still be sent again
constexpr int kConfirmationReads = 11;
// Long enough for "E\r" to leave the line: the port may be closed right after a dialogue
// that ends in idle, and a controller left in configuration mode answers nothing else.
constexpr Millis kExitDrain = 10;

// BlockChecksum takes only a pointer, so data must hold a whole block.
Bytes blockWrite(int block, BytesView data) {
    Bytes command = "W";
    command += static_cast<char>(block);
    command += data;
    command += static_cast<char>(BlockChecksum(reinterpret_cast<const std::uint8_t*>(data.data())));
    return command;
}

}  // namespace

// The checksum is computed over the data from byte 2 and compared with byte 130. Any bytes past
// the checksum are ignored.
bool goodSensorBlockReply(BytesView reply) {
    if (reply.size() < kGoodReply) return false;
    return BlockChecksum(reinterpret_cast<const std::uint8_t*>(reply.data()) + 2) == byteAt(reply, 130);
}

// first is the input's code offset in the image, and offset is its 1-based position inside the
// first block. blocks lists the code blocks first, then the other blocks of each touched segment,
// sorted. Every segment has four blocks, so there are always at least four entries. With 128-byte
// blocks and first = 250: firstBlock 1, lastBlock 309/128 = 2, offset 123, codeBlocks 2, segment
// 1, blocks [1, 2, 0, 3].
SensorTableLayout sensorTableLayout(int input) {
    SensorTableLayout layout;
    const std::size_t first = kCodesAddress - kImageBase + kCodesPerInput * static_cast<std::size_t>(input - 1);
    const int firstBlock = static_cast<int>(first / kBlockSize);
    const int lastBlock = static_cast<int>((first + kCodesPerInput - 1) / kBlockSize);
    layout.offset = static_cast<int>(first % kBlockSize) + 1;
    layout.codeBlocks = lastBlock - firstBlock + 1;
    for (int b = firstBlock; b <= lastBlock; ++b) layout.blocks.push_back(b);
    for (int n = firstBlock / kBlocksPerSegment + 1; n <= lastBlock / kBlocksPerSegment + 1; ++n) {
        layout.segments.push_back(n);
        for (int b = kBlocksPerSegment * (n - 1); b < kBlocksPerSegment * n; ++b)
            if (b < firstBlock || b > lastBlock) layout.blocks.push_back(b);
    }
    // Only the non-code blocks are sorted; the code blocks stay at the front, where showRows and
    // writeBlocks expect them.
    std::sort(layout.blocks.begin() + layout.codeBlocks, layout.blocks.end());
    return layout;
}

SensorTable::SensorTable(DeviceSession& session, WindowControls& window) : s_(session), window_(window) {}

bool SensorTable::commonStart() {
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    return s_.openForExchange();
}

bool SensorTable::enterConfigMode() {
    // Timer3 is armed only once @CNFG has gone out, and its 10 seconds run over the block exchange
    // that follows.
    if (!sendCommand(s_, "@CNFG\r")) return false;
    s_.timers.Timer3.setInterval(10'000);
    s_.timers.Timer3.start();
    return true;
}

SensorTable::Outcome SensorTable::BitBtn11Click() {
    const int input = s_.config.model().wireless.CurrentWirelessInput;
    if (input < 1 || input > kWirelessInputCount) return Outcome::Refused;
    if (!commonStart()) return Outcome::NoConnection;
    // A new reading clears readingComplete_ until every block has arrived.
    readingInput_ = input;
    requests_.clear();
    readingComplete_ = false;
    Panel_BP_Datchik = true;
    window_.Panel3 = false;
    window_.TreeView1 = false;
    Panel_BP0 = false;

    // Every byte the controller sends from here on is this dialogue's to read.
    DirectReadScope direct(s_);
    const bool sent = enterConfigMode();
    s_.ui.ShowMessage_MY("Чтение датчиков из прибора...", 0);
    s_.clock.sleep(100);
    // Config mode counts as entered only when the start line is within 300 bytes read after 100
    // ms. Otherwise E is sent so the controller is not left in it.
    if (!sent || !holds(readSome(s_, 300), "Update Config: start")) {
        exitConfigMode();
        s_.ui.ShowMessage_MY("Ошибка чтения датчиков.", 0);
        return Outcome::NoConfigMode;
    }
    s_.clock.sleep(50);
    const SensorTableLayout layout = sensorTableLayout(input);
    for (int block : layout.blocks) requests_.push_back({block, {}});
    // On failure readBlocks has already left config mode and shown its message.
    if (!readBlocks()) return Outcome::Failed;
    readingComplete_ = true;
    showRows(input, layout);

    sendCommand(s_, "E\r");
    s_.ui.ShowMessage_MY("Чтение завершено.", 0);
    s_.clock.sleep(100);
    s_.ui.closeMessage();
    s_.timers.Timer3.stop();
    s_.timers.Timer4.start();
    return Outcome::Done;
}

bool SensorTable::readBlocks() {
    // A bad reply steps back one request, so the block before the failed one is read again
    // first. Bad replies are counted over the whole reading: a block that always fails after
    // a good one must still end it.
    int bad = 0;
    // Example: after good replies for i = 0..2, a bad reply at i = 3 drops i to 2, so block 2 is
    // read again before 3.
    std::size_t i = 0;
    while (i < requests_.size()) {
        Request& r = requests_[i];
        purgeSequence(s_, 10, 10, 10);
        Bytes command = "R";
        command += static_cast<char>(r.block);
        sendCommand(s_, command);
        s_.clock.sleep(300);
        const Bytes reply = readSome(s_, 150);
        if (goodSensorBlockReply(reply)) {
            r.data = reply.substr(2, kBlockSize);
            ++i;
            continue;
        }
        if (++bad > kMostBadReplies) {
            exitConfigMode();
            // The number shown is the 1-based position in requests_, not the block number.
            s_.ui.ShowMessage_MY("Ошибка при чтении датчиков. " + std::to_string(i + 1), 0);
            return false;
        }
        if (i > 0) --i;
    }
    return true;
}

void SensorTable::showRows(int input, const SensorTableLayout& layout) {
    // The codes may straddle the first two requests, so the two are joined before the 60 bytes are
    // cut at the 1-based offset.
    const Bytes joined = requests_[0].data + requests_[1].data;
    const Bytes codes = joined.substr(static_cast<std::size_t>(layout.offset - 1), kCodesPerInput);
    EditorModel& m = s_.config.model();
    for (int row = 1; row <= kSensorTableRows; ++row) {
        const Bytes bytes = codes.substr(kCodeWidth * static_cast<std::size_t>(row - 1), kCodeWidth);
        SensorCodeSlot& slot = m.wireless.record(input).codes[static_cast<std::size_t>(row - 1)];
        // An erased slot is an empty one, as a configuration read makes it.
        if (bytes == Bytes(kCodeWidth, static_cast<char>(kErased))) {
            slot = SensorCodeSlot{};
        } else {
            slot.bytes = bytes;
            slot.text = BytesToHex(bytes);
        }
        // The model record is always updated; the visible cells only when this input is still on
        // screen.
        if (m.wireless.CurrentWirelessInput == input)
            m.wireless.page.sensorCells[static_cast<std::size_t>(row - 1)].set(slot.text);
    }
}

SensorTable::Outcome SensorTable::BitBtn12Click() {
    const int input = s_.config.model().wireless.CurrentWirelessInput;
    // Cleared so that a refused write marks only the row found below.
    selectedRow = 0;
    // The segments are erased whole and rewritten from the last reading: without every
    // block of this input's segments in hand, the write would wipe what it could not put back.
    if (input < 1 || input != readingInput_ || !readingComplete_) {
        s_.ui.ShowMessage_MY(kNoCompleteReading, 0);
        return Outcome::Refused;
    }
    if (!rowsAreWritable()) return Outcome::Refused;
    s_.mode() = mode::FileEncoding;
    if (!commonStart()) {
        s_.mode() = mode::Idle;
        return Outcome::NoConnection;
    }
    // The cells are stored into the model before anything reaches the device, so the model keeps
    // the edit even if the write fails.
    storeRows(input);

    DirectReadScope direct(s_);
    const SensorTableLayout layout = sensorTableLayout(input);
    // Segments are erased before @CNFG is sent. A failed erase has already gone through fail.
    if (const Outcome erased = eraseSegments(layout); erased != Outcome::Done) return erased;

    const bool sent = enterConfigMode();
    s_.ui.ShowMessage_MY("запись датчиков в прибор...", 0);
    s_.clock.sleep(100);
    if (!sent || !holds(readSome(s_, 300), "Update Config: start")) {
        exitConfigMode();
        s_.ui.ShowMessage_MY("Ошибка записи датчиков.", 0);
        s_.mode() = mode::Idle;
        s_.timers.Timer4.start();
        return Outcome::NoConfigMode;
    }
    s_.clock.sleep(50);
    if (const Outcome written = writeBlocks(input, layout); written != Outcome::Done) return written;
    return leaveConfigMode();
}

bool SensorTable::rowsAreWritable() {
    const auto& cells = s_.config.model().wireless.page.sensorCells;
    for (int row = 1; row <= kSensorTableRows; ++row) {
        const std::string& cell = cells[static_cast<std::size_t>(row - 1)].value();
        if (cell.empty()) continue;
        // Longer cells pass this check; writeBlocks later keeps only the first six bytes of the
        // stored code.
        if (cell.size() < 2 * kCodeWidth) {
            selectedRow = row;
            s_.ui.ShowMessage_MY("Длина менее 12 символов", 0);
            return false;
        }
        // A stray character would bind no sensor at all, and the slot would be lost.
        if (!HexToBytes(cell)) {
            selectedRow = row;
            s_.ui.ShowMessage_MY("Код БПД №" + std::to_string(row) +
                                     " содержит символы, не являющиеся шестнадцатеричными цифрами (0-9, A-F)",
                                 0);
            return false;
        }
    }
    return true;
}

void SensorTable::storeRows(int input) {
    EditorModel& m = s_.config.model();
    for (int row = 1; row <= kSensorTableRows; ++row) {
        const std::string& cell = m.wireless.page.sensorCells[static_cast<std::size_t>(row - 1)].value();
        SensorCodeSlot& slot = m.wireless.record(input).codes[static_cast<std::size_t>(row - 1)];
        if (cell.empty())
            slot = SensorCodeSlot{};
        else
            setSensorCode(slot, s_.ui, row, cell);
    }
}

SensorTable::Outcome SensorTable::eraseSegments(const SensorTableLayout& layout) {
    for (int n : layout.segments) {
        // The segment number is sent in decimal, e.g. "@CLRF 1" then CR.
        const Bytes command = "@CLRF " + std::to_string(n) + "\r";
        const Confirmation c = sendConfirmed(
            [&] {
                purgeSequence(s_, 10, 10, 20);
                const bool sent = sendCommand(s_, command);
                s_.clock.sleep(250);
                return sent;
            },
            100);
        if (c == Confirmation::RefusedTooOften) {
            fail("Ошибка при записи в прибор.");
            s_.ui.ShowMessage_MY("Ошибка предварительной очистки при записи в прибор.", 0);
            return Outcome::Failed;
        }
        if (c == Confirmation::Unconfirmed)
            return fail("Ошибка при записи в прибор. Нет подтверждения записи. блок:" + std::to_string(n));
    }
    return Outcome::Done;
}

SensorTable::Outcome SensorTable::writeBlocks(int input, const SensorTableLayout& layout) {
    // The new codes of slots 1..5 over the joined data of the first two requests; slots
    // 6..10 and everything around them go back as they were read.
    Bytes joined = requests_[0].data + requests_[1].data;
    Bytes codes;
    for (int row = 1; row <= kSensorTableRows; ++row) {
        const SensorCodeSlot& slot = s_.config.model().wireless.record(input).codes[static_cast<std::size_t>(row - 1)];
        // An empty slot is written as six kErased bytes, the same pattern showRows reads back as
        // empty.
        codes += slot.empty() ? Bytes(kCodeWidth, static_cast<char>(kErased)) : slot.bytes.substr(0, kCodeWidth);
    }
    // With offset 123, the new codes overwrite joined from index 122, across the border of the two
    // blocks.
    joined.replace(static_cast<std::size_t>(layout.offset - 1), codes.size(), codes);

    for (std::size_t i = 0; i < requests_.size(); ++i) {
        // Only the first two requests take the edited data; every other block goes back exactly as
        // it was read.
        const Bytes data = i < 2 ? joined.substr(i * kBlockSize, kBlockSize) : requests_[i].data;
        const Bytes command = blockWrite(requests_[i].block, data);
        const Confirmation c = sendConfirmed(
            [&] {
                purgeSequence(s_, 10, 10, 20);
                const bool sent = sendPaced(s_, command, 3);
                s_.clock.sleep(250);
                return sent;
            },
            50);
        if (c == Confirmation::RefusedTooOften) return fail("Ошибка при записи в прибор.");
        if (c == Confirmation::Unconfirmed)
            return fail("Ошибка при записи в прибор. Нет подтверждения записи. блок:" + std::to_string(i + 1));
        s_.clock.sleep(100);
    }
    // The controller now holds what was written: a second "Записать" starts from it.
    requests_[0].data = joined.substr(0, kBlockSize);
    requests_[1].data = joined.substr(kBlockSize, kBlockSize);
    return Outcome::Done;
}

SensorTable::Outcome SensorTable::leaveConfigMode() {
    sendCommand(s_, "E\r");
    s_.clock.sleep(100);
    // The stop line may arrive over several reads.
    Bytes gathered;
    bool stopped = false;
    // At most ten reads, spread over about a second, look for the stop line.
    for (int read = 0; read < 10 && !stopped; ++read) {
        if (read > 0) s_.clock.sleep(100);
        gathered += readSome(s_, 100);
        stopped = holds(gathered, "Update Config: stop");
    }
    if (stopped) {
        s_.ui.ShowMessage_MY("Запись конфигурации успешно завершена:", 0);
        s_.clock.sleep(500);
        s_.ui.closeMessage();
    } else {
        s_.ui.ShowMessage_MY("НЕт ответа о снятии режима чтения/записи", 0);
        // Without the stop line, E is sent once more and the result is DoneWithoutStop, not
        // Failed.
        exitConfigMode();
    }
    s_.mode() = mode::Idle;
    s_.timers.Timer4.start();
    return stopped ? Outcome::Done : Outcome::DoneWithoutStop;
}

SensorTable::Confirmation SensorTable::sendConfirmed(const std::function<bool()>& send, Millis readGap) {
    // Each ERROR answer resends the command. With kMostRepeats at 10, a command is sent at most
    // eleven times before RefusedTooOften.
    for (int repeats = 0;; ++repeats) {
        if (!send()) return Confirmation::Unconfirmed;
        // The answer is looked for in everything gathered since the command went out, so one
        // that straddles two reads still counts.
        Bytes gathered;
        bool refused = false;
        for (int read = 0; read < kConfirmationReads; ++read) {
            if (read > 0) s_.clock.sleep(readGap);
            gathered += readSome(s_, 30);
            // ERROR is checked before OK, so gathered text that holds both counts as refused.
            if (holds(gathered, "ERROR")) {
                refused = true;
                break;
            }
            if (holds(gathered, "!00 OK")) return Confirmation::Confirmed;
        }
        // Eleven reads with neither answer give Unconfirmed without a resend. With a readGap of
        // 100 that is ten 100 ms gaps.
        if (!refused) return Confirmation::Unconfirmed;
        if (repeats == kMostRepeats) return Confirmation::RefusedTooOften;
    }
}

// Leaves the session idle with Timer4 armed after telling the controller to leave config mode.
SensorTable::Outcome SensorTable::fail(const std::string& text) {
    s_.ui.ShowMessage_MY(text, 0);
    s_.mode() = mode::Idle;
    exitConfigMode();
    s_.timers.Timer4.start();
    return Outcome::Failed;
}

void SensorTable::exitConfigMode() {
    sendCommand(s_, "E\r");
    s_.clock.sleep(kExitDrain);
}

// Clears only the current input's model slots and cells; nothing is sent to the controller.
void SensorTable::BitBtn13Click() {
    EditorModel& m = s_.config.model();
    const int input = m.wireless.CurrentWirelessInput;
    if (input < 1 || input > kWirelessInputCount) return;
    for (int row = 1; row <= kSensorTableRows; ++row) {
        m.wireless.record(input).codes[static_cast<std::size_t>(row - 1)] = SensorCodeSlot{};
        m.wireless.page.sensorCells[static_cast<std::size_t>(row - 1)].set("");
    }
}

void SensorTable::BitBtn10Click() {
    Panel_BP_Datchik = false;
    window_.Panel3 = true;
    window_.TreeView1 = true;
    window_.PageControl1 = true;
    Panel_BP0 = true;
}

}  // namespace karvelon
