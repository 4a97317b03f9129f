#include "config/configuration.h"

#include "config/image_assembly.h"
#include "config/read_image_log.h"
#include "config/sections/general_codec.h"
#include "config/sections/service_codec.h"
#include "config/sections/wired_input_codec.h"
#include "editor/general_rules.h"
#include "editor/service_rules.h"
#include "editor/wired_input_rules.h"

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
      steps_(encoderSteps()) {
    addPageRules();
    registerDecoders();
    BuildParameterTable();
    // At start-up the settings hold the values they are built with; only the rules run.
    rules_.INIT_INTERFACE();
}

// INIT_INTERFACE goes page by page in the editor's order: the wired inputs first, then the
// general parameters (whose photo size rule has the last word on video everywhere), then the
// service page. Thermo sensors come between the inputs and the general page, the wireless
// zones and TM keys after it.
void Configuration::addPageRules() {
    rules_.add(std::make_unique<WiredInputRules>());
    rules_.add(std::make_unique<GeneralRules>());
    rules_.add(std::make_unique<ServiceRules>());
}

void Configuration::registerDecoders() {
    registerGeneralDecoders(decoder_, model_);
    registerWiredInputDecoders(decoder_, model_);
    registerServiceDecoders(decoder_, model_);
}

void Configuration::BuildParameterTable() {
    defineGeneralSlots(table_);
    defineWiredInputSlots(table_);
    defineServiceSlots(table_);
}

// The order is the device's: a read cuts its image along the list this order produces, and
// a write lays later lines over earlier ones.
std::vector<Configuration::EncoderStep> Configuration::encoderSteps() {
    std::vector<EncoderStep> steps;
    steps.push_back({INIT_PARAM, "Ошибка конфигурации общих параметров.", "Ошибка конфигурации общих параметров."});
    for (int n = 1; n <= 8; ++n) {
        const std::string failure = "Ошибка в конфигурации Входа " + std::to_string(n);
        steps.push_back({[n](EncodeContext& ctx, EditorModel& m) { return INIT_Port(ctx, m, n); }, failure, failure});
    }
    // A write reaches the 24-hour byte only when all eight inputs were accepted, since the
    // first refusal ends the pass; the byte itself never refuses.
    steps.push_back({INIT_Control_and_AutoStart_all_input, "", ""});

    // Thermo sensors (INIT_TERMO_0 .. INIT_TERMO_6), the wireless zones and inputs
    // (INIT_BESPROVODKA_new then INIT_BESPROVODKA) and the TM keys (INIT_key_TM) take their
    // places here, between the wired inputs and the service information. Their write and
    // file messages differ, and the file save runs the two wireless encoders the other way
    // round.

    steps.push_back({INIT_SYS_INFO, "Ошибка конфигурации Служебной инф.", "Ошибка конфигурации Служебной инф."});
    steps.push_back({INIT_CONTROL_OUTPUT, "", ""});
    return steps;
}

bool Configuration::runPass(ExchangeMode passMode) {
    sessionMode_ = passMode;
    lines_.clear();
    BuildParameterTable();
    EncodeContext ctx(passMode, sessionMode_, lines_, table_, ui_, memo_);
    const bool listing = passMode == mode::Reading;
    for (const EncoderStep& step : steps_) {
        const bool accepted = step.encode(ctx, model_);
        if (listing || accepted) continue;
        const std::string& failure = passMode == mode::Writing ? step.writeFailure : step.fileFailure;
        if (failure.empty()) continue;
        ui_.ShowMessage_MY(failure, 1);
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
