#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "exchanges/gauge.h"
#include "link/packet_framer.h"
#include "link/port_discovery.h"
#include "link/reply_dispatcher.h"
#include "link/serial_port.h"
#include "runtime/clock.h"
#include "runtime/named_timers.h"
#include "runtime/session.h"
#include "runtime/ui.h"

namespace karvelon {

// What identification learns about the controller (the "Параметры прибора" box).
struct DeviceInfo {
    std::string DeviceName;       // "Устройство:"
    std::string FirmwareDate;     // "Дата выпуска прошивки"
    std::string FirmwareVersion;  // "Версия прошивки:"
    std::string ModuleInfo;       // "Аппаратная версия"
    std::string ModuleModel;      // "M33", "U10", "M95" (or the clock text until the module answers)
};

// Everything the device dialogues share, as the main window holds it without a window: the
// port with its framer and dispatcher, the exchange mode, the timers, the configuration and
// the connection state. The window, the command line and the tests each build one over
// their own port, clock and Ui.
class DeviceSession {
public:
    DeviceSession(Clock& clock, Ui& ui, SerialPort& port, PortEnumerator& ports,
                  std::optional<std::filesystem::path> programFolder);
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;
    ~DeviceSession();

    Clock& clock;
    Ui& ui;
    SerialPort& ComPort1;
    PortEnumerator& portEnumerator;
    std::optional<std::filesystem::path> programFolder;

    Session session;                    // the exchange mode and the hidden log Memo1
    PacketFramer ComDataPacket1;
    ReplyDispatcher dispatcher;
    NamedTimers timers;
    Configuration config;

    std::vector<std::string> ComboBox1;  // the port list
    std::string ConnectedPortName;       // the port a supported controller answered on
    DeviceInfo info;
    Gauge Gauge1;                        // progress of the block transfers
    int LoaderStep = 0;
    int LoaderRequest = 0;

    ExchangeMode& mode() { return session.mode; }

    // The framer's start and stop strings for the next reply (a change drops any half reply).
    void setDelimiters(BytesView start, BytesView stop);

    // The one point where a blocking dialogue lets the window breathe: timers, received data
    // and repaints get their turn.
    void breathe() { clock.processEvents(); }

    // The exchange preamble every exchange button runs first: opens the port of the
    // identified controller, or says why it cannot and answers false.
    bool openForExchange();

    // Received bytes go to the framer, except while a dialogue reads the port itself.
    void feedFramer(bool on);

    // Readers beside the framer (the terminal view) get every chunk the framer gets, from
    // the same delivery and before it. Bytes a dialogue reads directly reach neither.
    // Answers an id for removeReceiveObserver; an observer may remove itself while called.
    using ReceiveObserver = std::function<void(const Bytes& chunk)>;
    int addReceiveObserver(ReceiveObserver observer);
    void removeReceiveObserver(int id);

private:
    void onReceived(const Bytes& chunk);
    bool feedFramer_ = true;
    std::vector<std::pair<int, ReceiveObserver>> observers_;
    int nextObserverId_ = 1;
};

// While alive, the bytes the device sends belong to the dialogue reading the port
// directly (block transfers, the module query, table reads): the framer sees none of them.
class DirectReadScope {
public:
    explicit DirectReadScope(DeviceSession& s) : s_(s) { s_.feedFramer(false); }
    ~DirectReadScope() { s_.feedFramer(true); }
    DirectReadScope(const DirectReadScope&) = delete;
    DirectReadScope& operator=(const DirectReadScope&) = delete;

private:
    DeviceSession& s_;
};

}  // namespace karvelon
