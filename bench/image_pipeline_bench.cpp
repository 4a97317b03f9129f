// The configuration image pipeline on the golden configuration (tests/data): a write's
// encoding pass and image, and a read's decoding of that image.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "config/configuration.h"
#include "files/config_file.h"

using namespace karvelon;

namespace {

class QuietUi final : public Ui {
public:
    void ShowMessage_MY(const std::string& text, int) override { last = text; }
    void closeMessage() override {}
    Answer ask(DialogKind, const std::string&, const std::vector<Answer>& buttons) override {
        return buttons.empty() ? Answer::Ok : buttons.front();
    }
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
    std::string last;
};

const std::filesystem::path kGolden =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "golden.cfg";

struct Pipeline {
    ExchangeMode sessionMode = mode::Idle;
    QuietUi ui;
    Configuration config{sessionMode, ui, {}, std::nullopt};

    Pipeline() {
        if (!loadConfigurationFile(config, kGolden) || !config.runPass(mode::Writing)) {
            std::cerr << "golden configuration not usable: " << ui.last << "\n";
            std::exit(1);
        }
    }
};

void BM_WritePassAndImage(benchmark::State& state) {
    Pipeline p;
    for (auto _ : state) {
        p.config.runPass(mode::Writing);
        auto image = p.config.AssembleWriteImage();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_WritePassAndImage);

void BM_ReadPreparationAndApplyReadImage(benchmark::State& state) {
    Pipeline p;
    const ConfigurationImage image = p.config.AssembleWriteImage();
    for (auto _ : state) {
        p.config.runPass(mode::Reading);
        p.config.ApplyReadImage(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadPreparationAndApplyReadImage);

// Everything a write and a read do with the configuration, end to end: encoding pass, image,
// and the whole read side (listing, defaults, decoding, rules).
void BM_FullRoundTrip(benchmark::State& state) {
    Pipeline p;
    for (auto _ : state) {
        p.config.runPass(mode::Writing);
        const ConfigurationImage image = p.config.AssembleWriteImage();
        p.config.applyRead(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRoundTrip);

}  // namespace

BENCHMARK_MAIN();
