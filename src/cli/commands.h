#pragma once
#include <filesystem>
#include <string>

#include "config/configuration.h"

namespace CLI { class App; }

namespace karvelon::cli {

// What a shell sees of the outcome.
enum ExitCode : int {
    kDone = 0,
    kExchangeFailed = 1,  // a device exchange failed
    kUsage = 2,           // the command line itself is wrong
    kRefused = 3,         // invalid input, a validation that refused, or an output that could not be written
};

// Options every command shares.
struct CommonOptions {
    bool force = false;
    // Where the device commands find the controller: a port name or device path (--port), the
    // virtual controller (--demo), or, with neither, every port of the system.
    std::string port;
    bool demo = false;
};

// --port and --demo, for every device command.
void addDeviceOptions(CLI::App& app, CommonOptions& common);

// Each command adds itself to the parser and runs when chosen; `exitCode` holds its result.
void addImageCommand(CLI::App& app, const CommonOptions& common, int& exitCode);
void addDecodeCommand(CLI::App& app, const CommonOptions& common, int& exitCode);
void addPortsCommand(CLI::App& app, const CommonOptions& common, int& exitCode);
void addIdentifyCommand(CLI::App& app, const CommonOptions& common, int& exitCode);
// signal, remotes, sensors, capture.
void addDeviceDialogueCommands(CLI::App& app, const CommonOptions& common, int& exitCode);
void addReadCommand(CLI::App& app, const CommonOptions& common, int& exitCode);
void addWriteCommand(CLI::App& app, const CommonOptions& common, int& exitCode);
void addFlashCommand(CLI::App& app, const CommonOptions& common, int& exitCode);

// A fixed pause of a dialogue, in real time.
Configuration::Pause realPause();

}  // namespace karvelon::cli
