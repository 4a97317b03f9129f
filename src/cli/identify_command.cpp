// karvelon-cli [--port P | --demo] identify: what the controller says about itself.
#include <CLI/CLI.hpp>
#include <iostream>

#include "commands.h"
#include "device_frame.h"

namespace karvelon::cli {
namespace {

int runIdentify(const CommonOptions& common) {
    DeviceFrame frame(common);
    if (const int failed = frame.connect()) return failed;
    const Identification& id = frame.connection().identification;
    // Caption, a tab, the value: the captions as the window shows them beside the fields.
    const DeviceInfo& shown = id.labels;
    std::cout << "Устройство:\t" << shown.DeviceName << '\n'
              << "Дата выпуска прошивки\t" << shown.FirmwareDate << '\n'
              << "Версия прошивки:\t" << shown.FirmwareVersion << '\n'
              << "Аппаратная версия\t" << shown.ModuleInfo << '\n';
    if (id.chosenOperator) {
        const ChoiceSetting& group = frame.session().config.model().service.operatorPreset;
        std::cout << "Оператор\t" << group.items().at(static_cast<std::size_t>(*id.chosenOperator)) << '\n';
    }
    return kDone;
}

}  // namespace

void addIdentifyCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand("identify",
                                   "Connect and print what the controller tells about itself: device, firmware date "
                                   "and version, GSM module, and the operator preset its SIM card chose");
    cmd->callback([&common, &exitCode] { exitCode = runIdentify(common); });
}

}  // namespace karvelon::cli
