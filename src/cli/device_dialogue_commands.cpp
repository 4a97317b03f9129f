// The short device dialogues from a shell, each after the connection probe:
//   karvelon-cli [--port P | --demo] signal
//   karvelon-cli [--port P | --demo] remotes register | delete [--force] | list
//   karvelon-cli [--port P | --demo] sensors read --input N
//   karvelon-cli [--port P | --demo] sensors write --input N [--clear] [--row R=CODE ...]
//   karvelon-cli [--port P | --demo] capture thermo K | key K
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>

#include "commands.h"
#include "config/conversions.h"
#include "device_frame.h"
#include "editor/wireless_page.h"
#include "exchanges/key_capture.h"
#include "exchanges/remote_exchanges.h"
#include "exchanges/sensor_table.h"
#include "exchanges/signal_check.h"
#include "exchanges/thermo_capture.h"

namespace karvelon::cli {
namespace {

// Longer than any dialogue here takes by itself: the reply timer ends every one of them
// well before.
constexpr Millis kDialogueLimit = 120'000;
// A registration waits for the person at the controller: it ends when the controller says
// so, or 32 s after the last remote; past this limit the configurator asks it to end.
constexpr Millis kRegistrationLimit = 600'000;

// True while the session is in any of the listed modes. The waits below use it to tell when a
// dialogue has left its modes.
bool inMode(DeviceSession& s, std::initializer_list<ExchangeMode> modes) {
    for (ExchangeMode m : modes)
        if (s.mode() == m) return true;
    return false;
}

// Lets the closing timer release the port, as the window does a second after a dialogue.
void letThePortGo(DeviceFrame& frame) {
    const NamedTimers& t = frame.session().timers;
    // Waits up to 15 s for both closing timers to stop. The result is not checked, so the command
    // goes on to report even if the limit passes.
    frame.waitFor([&] { return !t.Timer3.enabled() && !t.Timer4.enabled(); }, 15'000);
}

// Probes, starts the signal check, and waits while the session stays in registration or
// signal-level mode. It then lets the port go and maps the outcome. Only a shown level or a
// foreign network prints the signal label on stdout and exits 0; every other outcome writes to
// stderr and exits 1.
int runSignal(const CommonOptions& common) {
    DeviceFrame frame(common);
    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    SignalCheck check(s);
    check.start();
    // The wait's result is ignored. If the limit passes, the outcome is whatever the check holds
    // at that point, and Waiting reports "Нет ответа".
    frame.waitFor([&] { return !inMode(s, {mode::Registration, mode::SignalLevel}); }, kDialogueLimit);
    letThePortGo(frame);
    switch (check.outcome()) {
        case SignalCheck::Outcome::LevelShown:
        case SignalCheck::Outcome::ForeignNetwork:
            std::cout << check.display().Label_Signal << '\n';
            return kDone;
        case SignalCheck::Outcome::NotHomeNetwork:
            std::cerr << "Модуль не в домашней сети (+CREG: " << check.registration()
                      << "): уровень сигнала не запрашивался\n";
            return kExchangeFailed;
        case SignalCheck::Outcome::UnreadableLevel:
            std::cerr << "Уровень сигнала не распознан в ответе модуля\n";
            return kExchangeFailed;
        case SignalCheck::Outcome::Waiting:
            std::cerr << "Нет ответа от модуля\n";
            return kExchangeFailed;
        // Any outcome not listed above counts as a failed exchange.
        default:
            return kExchangeFailed;
    }
}

// The remote area as the configuration carries it, sixteen bytes a line.
void printArea(const Bytes& area) {
    // Sixteen bytes per line; the last line is shorter when the size is not a multiple of 16.
    for (std::size_t at = 0; at < area.size(); at += 16) {
        char address[8];
        // Each line's label is 0x1090 plus its offset, so the second line reads "10A0:". The
        // buffer fits four hex digits, the colon and the terminator.
        std::snprintf(address, sizeof address, "%04X:", static_cast<unsigned>(0x1090 + at));
        std::cout << address;
        const std::string hex = BytesToHex(BytesView(area).substr(at, 16));
        // The hex string is split into pairs with a space before each, so "0A1B" prints as " 0A
        // 1B".
        for (std::size_t i = 0; i < hex.size(); i += 2) std::cout << ' ' << hex.substr(i, 2);
        std::cout << '\n';
    }
}

// Each action ends with the controller's table read back, and the exit code comes from that read's
// status: without a successful read, nothing is printed and the exit code is 1.
int runRemotes(const std::string& action, const CommonOptions& common) {
    DeviceFrame frame(common);
    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    WindowControls window;
    RemoteExchanges remotes(s, frame.replyTimers(), window);

    if (action == "register") {
        remotes.registration.Rec_PyltClick(true);
        // The page's Rec_Pylt button stays down only if registration began. If it is not down, the
        // command fails at once.
        if (!remotes.page.Rec_Pylt.down) return kExchangeFailed;
        std::cerr << "Регистрация: нажимайте кнопки пультов у прибора\n";
        // The count label is compared on each poll, and each change is printed once as the person
        // presses remotes.
        std::string count = remotes.page.Label_ColPylt;
        auto registering = [&] { return inMode(s, {mode::RemoteRegistration, mode::RemoteTable}); };
        const bool ended = frame.waitFor(
            [&] {
                if (remotes.page.Label_ColPylt != count) {
                    count = remotes.page.Label_ColPylt;
                    std::cerr << "Кол-во обнаруженных пультов: " << count << '\n';
                }
                return !registering();
            },
            kRegistrationLimit);
        // If the 600 s limit passed while registration was still running, the command presses
        // "Завершить регистрацию" and then waits up to 120 s more for the modes to end.
        if (!ended) {
            remotes.registration.Button32Click();  // "Завершить регистрацию"
            frame.waitFor([&] { return !registering(); }, kDialogueLimit);
        }
    } else if (action == "delete") {
        remotes.deletion.DelPyltClick();
        // Deletion asks first. Without --force CliUi picks the stopping answer, so stopped() is
        // true and the command exits with 3 before any waiting.
        if (frame.ui().stopped()) return kRefused;
        frame.waitFor([&] { return !inMode(s, {mode::RemoteDeletion, mode::RemoteTable}); }, kDialogueLimit);
    } else {
        // The table as the controller holds it, read the way registration reads it back.
        s.timers.Timer3.stop();
        s.timers.Timer4.stop();
        // The port is opened again for the list read; if it cannot be opened, the exit code is 1.
        if (!s.openForExchange()) return kExchangeFailed;
        remotes.table.read(false, RemoteTableReader::Release::RegisterButton);
    }
    letThePortGo(frame);
    // Each action ends by reading the controller's table; without it nothing is known.
    if (remotes.table.lastStatus() != RemoteDump::Status::Read) return kExchangeFailed;
    // Prints the remote area that the session's configuration holds after the read.
    printArea(s.config.remoteArea());
    return kDone;
}

// Rows are numbered from 1, each followed by a tab and the cell's value.
void printRows(DeviceSession& s) {
    const auto& cells = s.config.model().wireless.page.sensorCells;
    for (std::size_t row = 0; row < cells.size(); ++row) std::cout << row + 1 << '\t' << cells[row].value() << '\n';
}

// Done maps to 0 and Refused to 3; every other outcome maps to 1.
int sensorTableExit(SensorTable::Outcome o) {
    switch (o) {
        case SensorTable::Outcome::Done:
            return kDone;
        case SensorTable::Outcome::Refused:
            return kRefused;
        default:
            return kExchangeFailed;
    }
}

int runSensors(const std::string& action, int input, bool clear, const std::vector<std::string>& rows,
               const CommonOptions& common) {
    // Rows are checked before the port is touched: "R=CODE", R 1..5, CODE empty or twelve
    // hexadecimal digits.
    std::vector<std::pair<int, std::string>> edits;
    for (const std::string& r : rows) {
        // R is taken only when '=' is the second character. "3=..." gives 3, while "12=...",
        // "a=..." or a text without '=' fall outside 1..5 and exit 2.
        const std::size_t eq = r.find('=');
        const int row = eq == 1 ? r[0] - '0' : 0;
        if (row < 1 || row > kSensorTableRows) {
            std::cerr << "--row ожидает R=КОД, R от 1 до 5: " << r << '\n';
            return kUsage;
        }
        const std::string code = r.substr(eq + 1);
        // The code must be exactly twelve characters and HexToBytes must accept it. "0123456789AZ"
        // fails with exit 3, not 2.
        if (!code.empty() && (code.size() != 12 || !HexToBytes(code))) {
            std::cerr << "Код датчика строки " << row << " должен состоять из 12 шестнадцатеричных цифр: " << code << '\n';
            return kRefused;
        }
        // Edits keep their order, so when the same row is given twice the later --row wins.
        edits.emplace_back(row, code);
    }
    DeviceFrame frame(common);
    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    EditorModel& m = s.config.model();
    bp_interface(m, frame.ui(), 1, input);
    WindowControls window;
    SensorTable table(s, window);

    // Both actions read the table first. A write goes on only after a read that returned Done, so
    // rows not named by --clear or --row keep the controller's values.
    SensorTable::Outcome outcome = table.BitBtn11Click();
    if (outcome == SensorTable::Outcome::Done && action == "write") {
        // Clearing comes before the edits, so the --row values survive it.
        if (clear) table.BitBtn13Click();
        // The rows as the person would type them into the table; "Записать" takes them from there.
        for (const auto& [row, code] : edits) m.wireless.page.sensorCells[static_cast<std::size_t>(row - 1)].set(code);
        // The write's outcome replaces the read's, and both the printing and the exit code follow
        // it.
        outcome = table.BitBtn12Click();
    }
    letThePortGo(frame);
    // The rows are printed only on Done. For a write, they are the table as it stood when the
    // write was made.
    if (outcome == SensorTable::Outcome::Done) printRows(s);
    return sensorTableExit(outcome);
}

// "thermo" waits while the session is in thermo-code mode and prints the code and temperature
// separated by a tab. "key" waits in key-code mode and prints the key's code. Without a captured
// code, the exit code is 1.
int runCapture(const std::string& what, int k, const CommonOptions& common) {
    DeviceFrame frame(common);
    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    EditorModel& m = s.config.model();
    if (what == "thermo") {
        ThermoCapture capture(s);
        capture.start(k);
        frame.waitFor([&] { return s.mode() != mode::ThermoCode; }, kDialogueLimit);
        letThePortGo(frame);
        if (!capture.codeCaptured()) return kExchangeFailed;
        std::cout << m.thermoSensor(k).code.value() << '\t' << m.thermoSensor(k).temperature.value() << '\n';
        return kDone;
    }
    KeyCapture capture(s, frame.replyTimers());
    capture.start(k);
    // The prompt goes to stderr so that stdout carries only the captured code.
    std::cerr << "Поднесите ключ к считывателю\n";
    frame.waitFor([&] { return s.mode() != mode::KeyCode; }, kDialogueLimit);
    letThePortGo(frame);
    if (!capture.codeCaptured()) return kExchangeFailed;
    std::cout << m.tmKeys.key(k).code.value() << '\n';
    return kDone;
}

}  // namespace

void addDeviceDialogueCommands(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* signal = app.add_subcommand("signal", "Connect and print the GSM signal level (\"-77 dBm\", \"нет связи\", "
                                                "\"чужая сеть\")");
    signal->callback([&common, &exitCode] { exitCode = runSignal(common); });

    auto* remotes = app.add_subcommand(
        "remotes",
        "Radio remotes: 'register' lets the controller learn remotes and prints its table; 'delete' erases every remote "
        "(asked first: only with --force); 'list' prints the controller's table");
    // Option values live in shared_ptr objects that the callbacks capture by value, so they
    // outlive this function. common and exitCode are captured by reference and must outlive the
    // parse and the run.
    auto action = std::make_shared<std::string>();
    remotes->add_option("ACTION", *action, "register, delete or list")
        ->required()
        ->check(CLI::IsMember({"register", "delete", "list"}));
    remotes->callback([action, &common, &exitCode] { exitCode = runRemotes(*action, common); });

    auto* sensors = app.add_subcommand(
        "sensors",
        "Wireless sensor table of one wireless input: 'read' prints rows 1..5; 'write' reads them, applies --clear and "
        "--row, and writes the table back into the controller");
    auto sensorAction = std::make_shared<std::string>();
    auto input = std::make_shared<int>(0);
    auto clear = std::make_shared<bool>(false);
    auto rows = std::make_shared<std::vector<std::string>>();
    sensors->add_option("ACTION", *sensorAction, "read or write")->required()->check(CLI::IsMember({"read", "write"}));
    sensors->add_option("--input", *input, "wireless input, 1..16")->required()->check(CLI::Range(1, kWirelessInputCount));
    sensors->add_flag("--clear", *clear, "write: empty rows 1..5 first");
    sensors->add_option("--row", *rows, "write: row R (1..5) takes CODE, twelve hexadecimal digits; R= empties it");
    // [=] copies the four shared_ptr objects; common and exitCode are still taken by reference.
    sensors->callback([=, &common, &exitCode] {
        exitCode = runSensors(*sensorAction, *input, *clear, *rows, common);
    });

    auto* capture = app.add_subcommand(
        "capture", "Read a code from the controller's bus: 'thermo K' the temperature sensor for sensor K (1..6, prints "
                   "code and temperature), 'key K' a TM key touched to the reader for key K (1..15)");
    auto what = std::make_shared<std::string>();
    auto number = std::make_shared<int>(0);
    capture->add_option("WHAT", *what, "thermo or key")->required()->check(CLI::IsMember({"thermo", "key"}));
    // One range, 1..15, serves both kinds. The narrower limit for thermo is checked in the
    // callback, so "thermo 7" exits with 2.
    capture->add_option("K", *number, "sensor 1..6 or key 1..15")->required()->check(CLI::Range(1, 15));
    capture->callback([what, number, &common, &exitCode] {
        if (*what == "thermo" && *number > 6) {
            std::cerr << "capture thermo: K от 1 до 6\n";
            exitCode = kUsage;
            return;
        }
        exitCode = runCapture(*what, *number, common);
    });
}

}  // namespace karvelon::cli
