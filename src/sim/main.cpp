// karvelon-sim: the virtual controller on a pseudo-terminal, so the configurator's real serial
// stack can be tried without hardware.
#include <signal.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "sim/pty_link.h"
#include "sim/virtual_controller.h"

namespace {

// Printed to stdout for --help, and to stderr after a rejected command line.
constexpr std::string_view kUsage =
    "usage: karvelon-sim --link PATH [--baud-pace]\n"
    "\n"
    "Serves a virtual KARVELON 8x8 controller on a pseudo-terminal until interrupted.\n"
    "\n"
    "  --link PATH   make PATH a symbolic link to the pseudo-terminal; open PATH as the\n"
    "                serial port (an existing symbolic link there is replaced)\n"
    "  --baud-pace   send the controller's answers at the line's real rate (38400 baud)\n"
    "                instead of all at once\n"
    "  --help        show this text\n";

struct Arguments {
    std::string link;
    bool baudPace = false;
};

// Returns nothing (after saying why) when the arguments make no sense.
std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--link") {
            // A missing or empty value after --link is refused rather than taking the next option
            // as the path.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << "karvelon-sim: --link needs a path\n";
                return std::nullopt;
            }
            args.link = argv[++i];
        } else if (a.starts_with("--link=") && a.size() > 7) {
            args.link = std::string(a.substr(7));
        } else if (a == "--baud-pace") {
            args.baudPace = true;
        } else {
            std::cerr << "karvelon-sim: unknown argument '" << a << "'\n";
            return std::nullopt;
        }
    }
    // The link path is the only required argument.
    if (args.link.empty()) {
        std::cerr << "karvelon-sim: --link PATH is required\n";
        return std::nullopt;
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    // --help or -h anywhere wins before parsing, so it works even beside arguments parse would
    // reject.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    }
    const std::optional<Arguments> args = parse(argc, argv);
    if (!args) {
        std::cerr << '\n' << kUsage;
        // Exit status 2 marks a bad command line; 1 marks a link that could not start or that
        // failed while serving.
        return 2;
    }

    // The signals are taken synchronously below, so the link is always torn down (and its
    // symbolic link removed) by this thread; the serving thread inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    karvelon::sim::VirtualController device;
    karvelon::sim::PtyLink link(device, {args->link, args->baudPace});
    try {
        // A start failure has already closed whatever it opened, so returning needs no cleanup.
        link.start();
    } catch (const std::exception& e) {
        std::cerr << "karvelon-sim: cannot serve on " << args->link << ": " << e.what() << '\n';
        return 1;
    }
    std::cout << "karvelon-sim: virtual controller on " << link.linkPath() << " -> "
              << link.slaveName() << (args->baudPace ? " (paced at 38400 baud)" : "") << std::endl;

    // The wait wakes every 200 ms, so a failed pseudo-terminal is noticed even when no signal
    // comes.
    const timespec poll{0, 200'000'000};
    int status = 0;
    for (;;) {
        // sigtimedwait returns -1 on timeout or interruption, which just loops again.
        const int sig = sigtimedwait(&stopSignals, nullptr, &poll);
        if (sig > 0) break;
        if (!link.running()) {
            std::cerr << "karvelon-sim: the pseudo-terminal failed\n";
            status = 1;
            break;
        }
    }
    // Stopping joins the serving thread and removes the symbolic link before exit.
    link.stop();
    return status;
}
