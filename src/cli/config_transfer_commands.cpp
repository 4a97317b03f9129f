// karvelon-cli [--port P | --demo] read --out FILE: the controller's configuration into a
// configuration file.
// karvelon-cli [--port P | --demo] write FILE [--force]: a configuration file into the
// controller.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli_ui.h"
#include "commands.h"
#include "device_frame.h"
#include "exchanges/clock_exchange.h"
#include "exchanges/config_read.h"
#include "exchanges/config_write.h"
#include "files/config_file.h"

namespace karvelon::cli {
namespace {

// Passes on what stops an operation (refusals wait for the user) and keeps quiet about the
// notices that only say it went on.
class RefusalsOnlyUi final : public Ui {
public:
    explicit RefusalsOnlyUi(Ui& inner) : inner_(inner) {}
    void ShowMessage_MY(const std::string& text, int wait) override {
        if (wait != 0) inner_.ShowMessage_MY(text, wait);
    }
    void closeMessage() override {}
    Answer ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) override {
        return inner_.ask(kind, text, buttons);
    }
    std::optional<std::string> chooseFile(const FileChoice& choice) override { return inner_.chooseFile(choice); }

private:
    Ui& inner_;
};

int runRead(const std::string& out, const CommonOptions& common) {
    DeviceFrame frame(common);
    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    if (ConfigRead(s).Button36Click() != ConfigRead::Outcome::Read) return kExchangeFailed;
    // The file is written only now, whole, and atomically: a read that failed half-way never
    // leaves a file behind, nor spoils the one that was there.
    return saveConfigurationFile(s.config, out) ? kDone : kRefused;
}

int runWrite(const std::string& file, const CommonOptions& common) {
    DeviceFrame frame(common);
    {
        // A file that cannot be loaded is refused before the port is touched.
        ExchangeMode scratchMode = mode::Idle;
        RefusalsOnlyUi refusals(frame.ui());
        Configuration check(scratchMode, refusals, realPause(), std::nullopt);
        if (!loadConfigurationFile(check, file)) return kRefused;
    }
    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    // Identification sets some of the editor (the clock fields, the operator's preset); what
    // goes into the controller is the file's configuration.
    if (!loadConfigurationFile(s.config, file)) return kRefused;
    // The controller's clock is set from the computer's, as the window does while its clock
    // fields follow the computer.
    GeneralSettings& g = s.config.model().general;
    g.syncWithPc.set(true);
    followComputerClock(g, computerTime());

    switch (ConfigWrite(s).Button35Click()) {
        case ConfigWrite::Outcome::Written:
            return kDone;
        case ConfigWrite::Outcome::Refused:
            return kRefused;
        default:
            return kExchangeFailed;
    }
}

}  // namespace

void addReadCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand("read",
                                   "Connect, read the controller's whole configuration and save it as a configuration "
                                   "file (written only once the read is complete; the image is also appended to "
                                   "Read_Loader.log in the current folder)");
    auto out = std::make_shared<std::string>();
    cmd->add_option("--out", *out, "configuration file to write")->required();
    cmd->callback([out, &common, &exitCode] { exitCode = runRead(*out, common); });
}

void addWriteCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "write",
        "Load a configuration file, check it as the window does before a write, connect and write it into the "
        "controller; the controller's clock is set from the computer's. Questions stop the write unless --force");
    auto file = std::make_shared<std::string>();
    cmd->add_option("FILE", *file, "configuration file")->required();
    cmd->callback([file, &common, &exitCode] { exitCode = runWrite(*file, common); });
}

}  // namespace karvelon::cli
