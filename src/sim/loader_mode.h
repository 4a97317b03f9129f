#pragma once
#include <map>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/ui.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// The controller's firmware loader. A pulse on DTR (raised, then lowered) restarts the
// controller: with the loader jumper fitted it comes up in its loader at 115200 baud, without
// it in its firmware at 38400. In the loader:
//   - the hail "\n\rKARVELON_8x8\r\n" is answered with the loader's update mode, framed as
//     the device frames its lines ("\n\r" text "\r\n"): "update firmware" normally;
//   - "W", byte k, 512 bytes stores block k of the firmware memory and answers "OK";
//   - "R", byte k answers 516 bytes: "R", byte k, the 512 bytes of block k, CR LF;
//   - "E" leaves the loader for the firmware (at 38400 baud);
//   - any other byte is noise the loader skips.
// Outside the loader this feature takes nothing, so the other features see every command.
class LoaderMode final : public DeviceFeature {
public:
    static constexpr int kBlocks = 112;
    static constexpr std::size_t kBlockSize = 512;
    static constexpr std::size_t kReadAnswerSize = kBlockSize + 4;
    static constexpr int kLoaderBaud = 115200;
    static constexpr int kFirmwareBaud = 38400;
    static constexpr BytesView kHail = "\n\rKARVELON_8x8\r\n";

    LoaderMode();

    // The jumper between "Пост" and "ТМ": the person fits it before the restart into the loader
    // and removes it before the restart that ends an update.
    bool jumperFitted = false;
    // How long the loader takes before it answers.
    Millis responseDelay = 2;

    // Named faults:
    // the first n read-backs of block b carry one wrong data byte (block -> n);
    std::map<int, int> badReadBackFirstN;
    // the loader takes everything in and never answers;
    bool loaderSilent = false;
    // the loader is in configuration mode: it answers the hail with "update config";
    bool inUpdateConfig = false;
    // the loader spells its answer "update firware", as some loader builds do.
    bool misspelledAnswer = false;

    bool active() const { return active_; }
    int restarts() const { return restarts_; }
    int writesOf(int block) const { return count(writes_, block); }
    int readsOf(int block) const { return count(reads_, block); }
    const std::vector<std::uint8_t>& firmware() const { return firmware_; }
    // Block k of the firmware memory as the loader holds it.
    Bytes block(int k) const;

    Taken take(VirtualController& device, BytesView pending) override;
    Emissions lineChanged(VirtualController& device) override;

private:
    static int count(const std::map<int, int>& m, int block) {
        auto it = m.find(block);
        return it == m.end() ? 0 : it->second;
    }
    Emissions answer(Bytes bytes) const;
    void restart(VirtualController& device);

    bool active_ = false;
    bool lastDtr_ = false;
    int restarts_ = 0;
    std::vector<std::uint8_t> firmware_;
    std::map<int, int> writes_;
    std::map<int, int> reads_;
};

// The person at the controller during a firmware update, for the demo and the tests: passes
// every message and question on to `inner`, and fits the loader jumper when the jumper
// question is answered OK and removes it when asked to.
class JumperHands final : public Ui {
public:
    JumperHands(Ui& inner, LoaderMode& loader) : inner_(inner), loader_(loader) {}

    void ShowMessage_MY(const std::string& text, int wait) override { inner_.ShowMessage_MY(text, wait); }
    void closeMessage() override { inner_.closeMessage(); }
    Answer ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) override;
    std::optional<std::string> chooseFile(const FileChoice& choice) override { return inner_.chooseFile(choice); }

private:
    Ui& inner_;
    LoaderMode& loader_;
};

}  // namespace karvelon::sim
