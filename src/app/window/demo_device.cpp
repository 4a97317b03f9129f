#include "window/demo_device.h"

#include <algorithm>

#include "config/configuration.h"

namespace karvelon::app {
namespace {

// The encoders of the demo's configuration have nothing to say to anyone.
class QuietUi final : public Ui {
public:
    void ShowMessage_MY(const std::string&, int) override {}
    void closeMessage() override {}
    Answer ask(DialogKind, const std::string&, const std::vector<Answer>& buttons) override {
        return buttons.empty() ? Answer::Ok : buttons.front();
    }
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
};

// The editor's defaults with the few values a write insists on, encoded as a write would
// send them.
std::optional<ConfigurationImage> demoConfiguration() {
    ExchangeMode mode = mode::Idle;
    QuietUi ui;
    Configuration config(mode, ui, [](Millis) {}, std::nullopt);
    GeneralSettings& g = config.model().general;
    g.phones[0].set("+79001234567");
    g.smsPassword.set("1234");
    g.pin.set("1234");
    // The first operator's data connection and balance request, as its preset fills them.
    config.model().service.operatorPreset.set(0);
    config.rules().clicked(config.model().service.operatorPreset.name());
    if (!config.runPass(mode::Writing)) return std::nullopt;
    return config.AssembleWriteImage();
}

}  // namespace

DemoDevice::DemoDevice(Clock& clock) : port_(clock), bootstrapPort_(clock, PortSettings::ComPort2()) {
    // Should the editor ever refuse these values, the controller simply starts erased.
    if (const auto image = demoConfiguration())
        std::copy(image->begin(), image->end(), controller_.memory().begin());
    port_.attach(kPortName, controller_);
}

}  // namespace karvelon::app
