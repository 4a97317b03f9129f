// karvelon-cli [--port P | --demo] flash FIRMWARE [--force]: new firmware into the controller
// through its loader.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "commands.h"
#include "device_frame.h"
#include "loader/firmware_file.h"
#include "loader/loader_entry.h"

namespace karvelon::cli {
namespace {

using loader::UpdateOutcome;

// Past every limit of the update itself: a block has a second to be answered and may be sent
// eleven times, and the restart waits up to 1000 s for the configuration mode.
constexpr Millis kUpdateLimit = 3'600'000;

int exitCodeOf(UpdateOutcome o) {
    switch (o) {
        case UpdateOutcome::Completed:
            return kDone;
        case UpdateOutcome::PreparationFailed:
        case UpdateOutcome::Declined:
            return kRefused;
        default:
            return kExchangeFailed;
    }
}

// Why the update ended, where the system's own messages do not say it.
const char* explanation(UpdateOutcome o) {
    switch (o) {
        case UpdateOutcome::Declined:
            return "Запись программы отменена: перемычка не установлена, в прибор ничего не отправлено";
        case UpdateOutcome::LoaderInConfigMode:
            return "Загрузчик прибора в режиме записи конфигурации: программа не записана";
        case UpdateOutcome::UnexpectedAnswer:
            return "Неизвестный ответ загрузчика: программа не записана";
        default:
            return nullptr;
    }
}

int runFlash(const std::string& file, const CommonOptions& common) {
    DeviceFrame frame(common);
    // Without --force the person at the terminal fits and removes the jumper and says so.
    frame.ui().askOn(std::cin);
    // The file is read and checked before the port is touched; its log goes to the current
    // folder.
    std::string edit2 = file;
    std::optional<loader::BlockCommands> blocks =
        loader::Program_HARD(frame.ui(), edit2, frame.session().programFolder);
    if (!blocks) return kRefused;

    if (const int failed = frame.connect()) return failed;
    DeviceSession& s = frame.session();
    loader::LoaderEntry entry(s, frame.replyTimers());
    entry.onConnected = [&](const std::string& text) { frame.connection().statusPanel1 = text; };
    entry.BitBtn6Click([&] { return std::move(blocks); });
    if (!frame.waitFor([&] { return loader::updateEnded(entry.outcome()); }, kUpdateLimit)) {
        std::cerr << "Запись программы не завершилась за отведенное время\n";
        return kExchangeFailed;
    }
    // The closing timer lets the port go.
    const NamedTimers& t = s.timers;
    frame.waitFor([&] { return !t.Timer3.enabled() && !t.Timer4.enabled(); }, 15'000);

    const UpdateOutcome outcome = entry.outcome();
    if (const char* why = explanation(outcome)) std::cerr << why << '\n';
    if (outcome == UpdateOutcome::Completed) {
        int sent = 0;
        for (const Bytes& command : entry.transfer().blocks()) sent += command.empty() ? 0 : 1;
        std::cout << "Записано блоков: " << sent << '\n';
    }
    return exitCodeOf(outcome);
}

}  // namespace

void addFlashCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "flash",
        "Connect, then write a firmware file into the controller through its loader: the loader jumper is asked for "
        "on the terminal (--force answers for you), each block is read back and checked, and the controller is "
        "restarted with its configuration cleared. The readable dump goes to Hard_Soft.txt in the current folder");
    auto file = std::make_shared<std::string>();
    cmd->add_option("FIRMWARE", *file, "firmware file")->required();
    cmd->callback([file, &common, &exitCode] { exitCode = runFlash(*file, common); });
}

}  // namespace karvelon::cli
