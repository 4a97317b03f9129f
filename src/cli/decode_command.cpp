// karvelon-cli decode IMAGE --out FILE: a 3072-byte image decoded as a device read decodes
// it, saved as a configuration file.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli_ui.h"
#include "commands.h"
#include "config/configuration.h"
#include "files/atomic_file.h"
#include "files/config_file.h"

namespace karvelon::cli {
namespace {

int runDecode(const std::string& imagePath, const std::string& out, const CommonOptions& common) {
    CliUi ui(common.force, std::cerr);
    std::string error;
    const auto bytes = readWholeFile(imagePath, kImageSize, error);
    if (!bytes || bytes->size() != kImageSize) {
        ui.ShowMessage_MY("Файл " + imagePath + " не является образом конфигурации (нужно ровно " +
                              std::to_string(kImageSize) + " байта)" + (bytes ? "" : ": " + error),
                          1);
        return kRefused;
    }
    ConfigurationImage image;
    std::copy(bytes->begin(), bytes->end(), image.begin());

    ExchangeMode sessionMode = mode::Idle;
    // Like a device read, the image is appended to the read image log in the current folder.
    Configuration config(sessionMode, ui, realPause(), std::filesystem::current_path());
    config.applyRead(image);
    if (!saveConfigurationFile(config, out)) return kRefused;
    return kDone;
}

}  // namespace

void addDecodeCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "decode", "Decode a 3072-byte image as a device read does and save it as a configuration file "
                  "(the image is also appended to Read_Loader.log in the current folder)");
    auto image = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    cmd->add_option("IMAGE", *image, "image file (3072 bytes)")->required();
    cmd->add_option("--out", *out, "configuration file to write")->required();
    cmd->callback([image, out, &common, &exitCode] { exitCode = runDecode(*image, *out, common); });
}

}  // namespace karvelon::cli
