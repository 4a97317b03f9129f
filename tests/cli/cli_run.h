#pragma once
// karvelon-cli run as a shell runs it: in a folder of its own, with its output kept.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/atomic_file.h"
#include "support/temp_folder.h"

namespace karvelon::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string contentOf(const std::filesystem::path& path) {
    std::string error;
    return readWholeFile(path, 1 << 20, error).value_or("(unreadable: " + error + ")");
}

// Runs the program with `args` in `folder`, `input` on its standard input.
inline CliRun runCli(const TempFolder& folder, const std::string& args, const std::string& input = "") {
    std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
    const std::string command = "cd '" + folder.path().string() + "' && '" KARVELON_CLI "' " + args +
                                " < stdin.txt > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(folder / "stdout.txt"),
            contentOf(folder / "stderr.txt")};
}

}  // namespace karvelon::test
