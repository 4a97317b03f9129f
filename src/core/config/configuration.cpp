#include "config/configuration.h"

#include "config/image_assembly.h"
#include "config/read_image_log.h"
#include "config/sections/general_codec.h"
#include "config/sections/service_codec.h"
#include "config/sections/thermo_codec.h"
#include "config/sections/tm_key_codec.h"
#include "config/sections/wired_input_codec.h"
#include "config/sections/wireless_codec.h"
#include "editor/general_rules.h"
#include "editor/output_use_check.h"
#include "editor/service_rules.h"
#include "editor/thermo_rules.h"
#include "editor/tm_key_rules.h"
#include "editor/wired_input_rules.h"
#include "editor/wireless_page.h"
#include "editor/wireless_rules.h"

namespace karvelon {

Configuration::Configuration(ExchangeMode& sessionMode, Ui& ui, Pause pause,
                             std::optional<std::filesystem::path> logFolder, DiagnosticLog* memo)
    : sessionMode_(sessionMode),
      ui_(ui),
      pause_(std::move(pause)),
      logFolder_(std::move(logFolder)),
      memo_(memo),
      rules_(model_, ui),
      remoteArea_(kInitialRemoteAreaSize, static_cast<char>(kErased)),
      deviceSteps_(encoderSteps(mode::Writing)),
      fileSteps_(encoderSteps(mode::FileEncoding)) {
    addPageRules();
    registerDecoders();
    BuildParameterTable();
    // At start-up the settings hold the values they are built with; only the rules run.
    rules_.INIT_INTERFACE();
}

// INIT_INTERFACE goes in the editor's order: the wireless inputs in use first (they tick their
// zones and enable their night-mode boxes), then the wired inputs page by page, the thermo
// sensors, the general parameters (whose photo size rule has the last word on video
// everywhere), the zones, and the remaining pages. Every output box and list shares the one
// output-use check.
void Configuration::addPageRules() {
    const OutputUseCheck check = control_all_output;
    rules_.add(std::make_unique<WirelessInputRules>(check));
    rules_.add(std::make_unique<WiredInputRules>(check));
    rules_.add(std::make_unique<ThermoRules>(check));
    rules_.add(std::make_unique<GeneralRules>());
    rules_.add(std::make_unique<WirelessZoneRules>(check));
    rules_.add(std::make_unique<TmKeyRules>());
    rules_.add(std::make_unique<ServiceRules>());
}

void Configuration::registerDecoders() {
    registerGeneralDecoders(decoder_, model_);
    registerWiredInputDecoders(decoder_, model_);
    registerThermoDecoders(decoder_, model_);
    registerWirelessDecoders(decoder_, model_);
    registerTmKeyDecoders(decoder_, model_);
    registerServiceDecoders(decoder_, model_);
}

void Configuration::BuildParameterTable() {
    defineGeneralSlots(table_);
    defineWiredInputSlots(table_);
    defineThermoSlots(table_);
    defineWirelessSlots(table_);
    defineTmKeySlots(table_);
    defineServiceSlots(table_);
}

// The order is the device's: a read cuts its image along the list this order produces, and
// a write lays later lines over earlier ones. The file save has always run the two wireless
// encoders the other way round, with messages of its own; its files keep that order.
std::vector<Configuration::EncoderStep> Configuration::encoderSteps(ExchangeMode passMode) {
    const bool fileSave = passMode == mode::FileEncoding;
    std::vector<EncoderStep> steps;
    steps.push_back({INIT_PARAM, "Ошибка конфигурации общих параметров."});
    for (int n = 1; n <= 8; ++n)
        steps.push_back({[n](EncodeContext& ctx, EditorModel& m) { return INIT_Port(ctx, m, n); },
                         "Ошибка в конфигурации Входа " + std::to_string(n)});
    // A write reaches the 24-hour byte only when all eight inputs were accepted, since the
    // first refusal ends the pass; the byte itself never refuses.
    steps.push_back({INIT_Control_and_AutoStart_all_input, ""});

    steps.push_back({INIT_TERMO_0, "Ошибка конфигурации термодатчиков."});
    for (int k = 1; k <= 6; ++k)
        steps.push_back({[k](EncodeContext& ctx, EditorModel& m) { return INIT_TERMO(ctx, m, k); },
                         "Ошибка конфигурации " + std::to_string(k) + "-го термодатчика."});

    if (fileSave) {
        steps.push_back({INIT_BESPROVODKA, "Ошибка конфигурации беспроводных датчиков 0."});
        steps.push_back({INIT_BESPROVODKA_new, "Ошибка конфигурации беспроводных датчиков."});
    } else {
        steps.push_back({INIT_BESPROVODKA_new, "Ошибка конфигурации беспроводных датчиков (new)."});
        steps.push_back({INIT_BESPROVODKA, "Ошибка конфигурации беспроводных датчиков."});
    }
    steps.push_back({INIT_key_TM, "Ошибка конфигурации ключей TM"});

    steps.push_back({INIT_SYS_INFO, "Ошибка конфигурации Служебной инф."});
    steps.push_back({INIT_CONTROL_OUTPUT, ""});
    return steps;
}

bool Configuration::runPass(ExchangeMode passMode) {
    sessionMode_ = passMode;
    lines_.clear();
    BuildParameterTable();
    EncodeContext ctx(passMode, sessionMode_, lines_, table_, ui_, memo_);
    const bool listing = passMode == mode::Reading;
    for (const EncoderStep& step : passMode == mode::FileEncoding ? fileSteps_ : deviceSteps_) {
        const bool accepted = step.encode(ctx, model_);
        if (listing || accepted || step.failure.empty()) continue;
        ui_.ShowMessage_MY(step.failure, 1);
        sessionMode_ = mode::Idle;
        return false;
    }
    return true;
}

ConfigurationImage Configuration::AssembleWriteImage() const { return karvelon::AssembleWriteImage(lines_, remoteArea_); }

void Configuration::ApplyReadImage(const ConfigurationImage& image) {
    if (logFolder_) appendReadImageLog(*logFolder_, image);
    remoteArea_ = remoteAreaOf(image);
    if (isEmptyImage(image)) {
        ui_.ShowMessage_MY("Считана пустая конфигурация.", 0);
        if (pause_) pause_(1000);
        return;
    }
    DecodingScope decoding(model_);
    CutReadImage(image, lines_, [this](int id, BytesView value) { decoder_.LOAD_INTERFACE(id, value); });
}

void Configuration::applyRead(const ConfigurationImage& image) {
    // What was typed on page 5 belongs to its input before the editor is replaced.
    commitCurrentWirelessInput(model_);
    runPass(mode::Reading);
    sessionMode_ = mode::Idle;
    rules_.INTERFACE_Null();
    ApplyReadImage(image);
    DecodingScope decoding(model_);
    model_.ConfigLoaded = 0;
    rules_.INIT_INTERFACE();
    model_.ConfigLoaded = 1;
}

}  // namespace karvelon
