/*
 * The program entry point parses the command line with CLI11 and requires exactly one subcommand.
 * The shared options fill one CommonOptions that every subcommand holds by reference. Each
 * subcommand's callback runs inside parse and stores its result in exitCode, which main then
 * returns.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <thread>

#include "commands.h"

namespace karvelon::cli {

// The pause blocks the calling thread for the whole time, so Configuration's pauses really wait
// here.
Configuration::Pause realPause() {
    return [](Millis ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

}  // namespace karvelon::cli

int main(int argc, char** argv) {
    using namespace karvelon::cli;
    CLI::App app{"karvelon-cli: configure the KARVELON 8x8 controller from a shell"};
    app.require_subcommand(1);
    app.fallthrough();  // --force may stand after the command too
    CommonOptions common;
    app.add_flag("--force", common.force,
                 "answer every question so that the operation goes on (without it, so that it stops)");
    addDeviceOptions(app, common);
    int exitCode = kDone;
    addImageCommand(app, common, exitCode);
    addDecodeCommand(app, common, exitCode);
    addPortsCommand(app, common, exitCode);
    addIdentifyCommand(app, common, exitCode);
    addDeviceDialogueCommands(app, common, exitCode);
    addReadCommand(app, common, exitCode);
    addWriteCommand(app, common, exitCode);
    addFlashCommand(app, common, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help text or the parse error and returns the error's exit code.
        const int printed = app.exit(e, std::cout, std::cerr);
        return printed == 0 ? kDone : kUsage;  // --help is no error
    }
    return exitCode;
}
