#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"karvelon-cli: configure the KARVELON 8x8 controller from a shell"};
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
    }
    return 0;
}
