/*
 * Builds the status bar's five texts from the session. texts reads the mode, the emitted byte-line
 * list and the port, activityText turns the mode into panel 0's progress phrase, and timeOfDayText
 * formats the clock. The read and write percentages divide the lines emitted so far by the total
 * that texts last saw while no pass ran, so that base is current only if texts is called between
 * passes.
 */
#include "exchanges/status_bar.h"

#include <cstdio>

namespace karvelon {

std::string activityText(ExchangeMode mode, std::size_t linesEmitted, std::size_t lastPassTotal, int loaderBlock) {
    const auto percentOfLines = [&] {
        // A zero total gives 0% instead of a division by zero, and 30 of 120 lines give 25%.
        return lastPassTotal == 0 ? std::size_t{0} : linesEmitted * 100 / lastPassTotal;
    };
    const auto percent = [](int part) { return std::to_string(part); };
    switch (mode) {
        case mode::Banner: return " Поиск порта...";
        case mode::Writing:
        case mode::FileEncoding: return " Идет запись (" + std::to_string(percentOfLines()) + "%)...";
        case mode::Reading: return " Идет чтение (" + std::to_string(percentOfLines()) + "%)...";
        // Config writing counts from block 1, so block 4 gives 3 * 100 / 6 = 50%. The program
        // percentages divide by 111, so block 56 gives 50.
        case mode::LoaderConfigWrite: return "Запись конфигурации (" + percent((loaderBlock - 1) * 100 / 6) + "%)...";
        case mode::LoaderFirmwareWrite: return "Запись программы (" + percent(loaderBlock * 100 / 111) + "%)...";
        case mode::LoaderConfigRead: return "Чтение конфигурации (" + percent(loaderBlock * 100 / 6) + "%)...";
        case mode::LoaderFirmwareRead: return "Чтение программы (" + percent(loaderBlock * 100 / 111) + "%)...";
        case mode::BlockConfirmations: return " Идет запись";
        default: return "";
    }
}

std::string timeOfDayText(int secondsOfDay) {
    // Wraps into one day first: -1 prints "23:59:59" and 90000 prints "01:00:00".
    const int s = ((secondsOfDay % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::array<std::string, 5> StatusBar::texts(const DeviceSession& s, const Inputs& in) {
    const ExchangeMode m = s.session.mode;
    const std::size_t emitted = s.config.lines().size();
    // Outside an encoding pass the list holds the last completed pass.
    const bool passRunning = m == mode::Writing || m == mode::Reading || m == mode::FileEncoding;
    if (!passRunning) lastPassTotal_ = emitted;

    const std::string& port = s.ComPort1.Port();
    std::array<std::string, 5> panels;
    panels[0] = s.ComPort1.Connected()
                    ? "Открыт (Com=" + port + "). " + activityText(m, emitted, lastPassTotal_, in.loaderBlock)
                    : "Закрыт (Com=" + port + ")";
    panels[1] = in.connectedText;
    panels[2] = std::to_string(m) + " : " + std::to_string(s.LoaderStep) + " : " + std::to_string(s.LoaderRequest);
    panels[3] = s.timers.runningMarks();
    panels[4] = timeOfDayText(in.secondsOfDay);
    return panels;
}

}  // namespace karvelon
