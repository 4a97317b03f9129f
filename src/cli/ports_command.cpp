// karvelon-cli ports: the serial ports a connection would probe, one a line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli_ui.h"
#include "commands.h"
#include "link/port_discovery.h"
#include "link/serial_port.h"
#include "qtport/qt_port_enumerator.h"

namespace karvelon::cli {
namespace {

int runPorts(const CommonOptions& common) {
    CliUi ui(common.force, std::cerr);
    QtPortEnumerator enumerator;
    std::vector<std::string> ports;
    // A PortError from the listing is handled like an empty list, so both cases end in the one
    // message and kExchangeFailed.
    try {
        ports = ListSerialPorts(enumerator);
    } catch (const PortError&) {
        ports.clear();
    }
    if (ports.empty()) {
        ui.ShowMessage_MY("В системе не найдены активные ComPort`s\r\nПроверьте подключение прибора.", 1);
        return kExchangeFailed;
    }
    for (const std::string& port : ports) std::cout << port << '\n';
    return kDone;
}

}  // namespace

// The callback writes through references to common and exitCode, so both must outlive app.parse,
// as they do in main.
void addPortsCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand("ports", "List the serial ports of the system, in the order a connection probes them");
    cmd->callback([&common, &exitCode] { exitCode = runPorts(common); });
}

}  // namespace karvelon::cli
