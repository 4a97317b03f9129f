#pragma once
#include <functional>
#include <string>
#include <vector>

#include "exchanges/device_session.h"
#include "exchanges/window_controls.h"

namespace karvelon {

// Where wireless input z's ten sensor codes (60 bytes at 0x1780 + 60(z-1)) lie in the
// controller's flash, and what a sensor table exchange of the input touches. The flash is
// erased in segments of four blocks, so a write rewrites every block of the segments the
// codes lie in, from what was read of them.
struct SensorTableLayout {
    std::vector<int> blocks;    // in request order: the code block(s), then the rest of the segment(s) ascending
    int codeBlocks = 1;         // 1, or 2 when the codes straddle a block boundary
    int offset = 1;             // 1-based position of the first code byte in the first two requests' data joined
    std::vector<int> segments;  // the flash segments (4, 5, 6) a write erases, ascending
};
SensorTableLayout sensorTableLayout(int input);

// A block reply of the sensor table is good when it has at least 131 bytes (two header
// bytes, the 128 data bytes, the checksum) and the checksum is the data's.
bool goodSensorBlockReply(BytesView reply);

// The sensor table panel "Зарегистрированные датчики" of the wireless input on screen: reads
// the input's codes from the controller's memory ("Датчики") and writes the five rows back
// ("Записать"), without a full configuration read or write. Both are blocking dialogues that
// read the port themselves.
//
// Reading: "@CNFG" -> "Update Config: start" -> "R" n for each block of the layout (a bad
// reply steps back one block) -> rows 1..5 -> "E".
// Writing: "@CLRF n" for each segment -> "@CNFG" -> "W" n data checksum for every block read
// -> "E" -> "Update Config: stop". A write rewrites whole erased segments from the last
// reading, so it is refused unless the last reading of this input delivered every block.
class SensorTable {
public:
    enum class Outcome {
        NotRun,
        Done,
        NoConnection,       // the port could not be opened; nothing sent
        Refused,            // nothing sent: a short or garbled code, or no complete reading to write from
        NoConfigMode,       // the controller did not enter configuration mode
        Failed,             // blocks not delivered, a segment or block not confirmed
        DoneWithoutStop,    // every block confirmed, but no "Update Config: stop"
    };

    // One block request and the data the controller delivered for it.
    struct Request {
        int block = 0;
        Bytes data;  // 128 bytes once delivered
    };

    SensorTable(DeviceSession& session, WindowControls& window);

    // BitBtn11Click ("Датчики"): shows the panel and reads the input on screen.
    Outcome BitBtn11Click();
    // BitBtn12Click ("Записать").
    Outcome BitBtn12Click();
    // BitBtn13Click ("Удалить все"): empties rows and slots 1..5 here; the controller keeps
    // them until "Записать".
    void BitBtn13Click();
    // BitBtn10Click ("Закрыть").
    void BitBtn10Click();

    bool Panel_BP_Datchik = false;  // the panel is shown
    bool Panel_BP0 = true;          // the wireless input page is enabled
    int selectedRow = 0;            // the row a refusal selected, 1..5; 0 for none

    // The last reading: which input, its requests, and whether every block came.
    int readingInput() const { return readingInput_; }
    const std::vector<Request>& requests() const { return requests_; }
    bool readingComplete() const { return readingComplete_; }

    static constexpr const char* kNoCompleteReading =
        "Запись датчиков невозможна: датчики этого входа не считаны из прибора полностью.";

private:
    enum class Confirmation { Confirmed, RefusedTooOften, Unconfirmed };

    bool commonStart();
    bool enterConfigMode();
    bool readBlocks();
    void showRows(int input, const SensorTableLayout& layout);
    bool rowsAreWritable();
    void storeRows(int input);
    Outcome eraseSegments(const SensorTableLayout& layout);
    Outcome writeBlocks(int input, const SensorTableLayout& layout);
    Outcome leaveConfigMode();
    // Sends with `send` until the controller confirms "!00 OK": an "ERROR" sends again, at
    // most ten times more; eleven reads `readGap` apart without an answer give up.
    Confirmation sendConfirmed(const std::function<bool()>& send, Millis readGap);
    Outcome fail(const std::string& text);
    void exitConfigMode();

    DeviceSession& s_;
    WindowControls& window_;
    int readingInput_ = 0;
    std::vector<Request> requests_;
    bool readingComplete_ = false;
};

}  // namespace karvelon
