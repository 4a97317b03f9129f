// karvelon-cli image FILE --out IMAGE: the 3072 bytes a device write would send for a
// configuration file.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli_ui.h"
#include "commands.h"
#include "config/configuration.h"
#include "files/atomic_file.h"
#include "files/config_file.h"

namespace karvelon::cli {
namespace {

int runImage(const std::string& file, const std::string& out, const CommonOptions& common) {
    CliUi ui(common.force, std::cerr);
    ExchangeMode sessionMode = mode::Idle;
    // No read happens here, so there is no read image to log.
    Configuration config(sessionMode, ui, realPause(), std::nullopt);
    if (!loadConfigurationFile(config, file)) return kRefused;
    if (!config.runPass(mode::Writing)) return kRefused;
    const ConfigurationImage image = config.AssembleWriteImage();
    std::string error;
    if (!writeFileAtomically(out, BytesView(reinterpret_cast<const char*>(image.data()), image.size()), error)) {
        ui.ShowMessage_MY("Не удалось записать файл " + out + ": " + error, 1);
        return kRefused;
    }
    return kDone;
}

}  // namespace

void addImageCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand("image", "Encode a configuration file into the 3072-byte image a device write sends");
    auto file = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    cmd->add_option("FILE", *file, "configuration file")->required();
    cmd->add_option("--out", *out, "image file to write")->required();
    cmd->callback([file, out, &common, &exitCode] { exitCode = runImage(*file, *out, common); });
}

}  // namespace karvelon::cli
