#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/byte_lines.h"
#include "config/configuration_image.h"
#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"
#include "editor/editor_rules.h"
#include "link/exchange_mode.h"
#include "runtime/bytes.h"
#include "runtime/clock.h"
#include "runtime/ui.h"

namespace karvelon {

class DiagnosticLog;

// The configuration as the program holds it: the editor's settings with their rules, the
// parameter table, the byte lines of the last encoding pass, the field decoder and the
// remote registration area, and the passes between them and the configuration image.
class Configuration {
public:
    // A fixed pause inside a blocking dialogue (the window's clock sleeps, tests pass time).
    using Pause = std::function<void(Millis)>;
    static Pause pauseOn(Clock& clock) {
        return [&clock](Millis ms) { clock.sleep(ms); };
    }

    // `sessionMode` is the session's exchange mode; `logFolder` the folder the read image log
    // goes to (the program's start-up folder), none for no log; `memo` the hidden exchange log
    // the encoders write to, if any. The editor starts as the program starts: settings as
    // built, then the enabling rules run over them.
    Configuration(ExchangeMode& sessionMode, Ui& ui, Pause pause, std::optional<std::filesystem::path> logFolder,
                  DiagnosticLog* memo = nullptr);
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    EditorModel& model() { return model_; }
    const EditorModel& model() const { return model_; }
    EditorRules& rules() { return rules_; }
    const ParameterTable& table() const { return table_; }
    const ByteLineList& lines() const { return lines_; }
    ExchangeMode& sessionMode() { return sessionMode_; }
    Ui& ui() { return ui_; }

    // The registered remotes' table (0x1090..0x10C1) as the program carries it.
    const Bytes& remoteArea() const { return remoteArea_; }
    void setRemoteArea(Bytes area) { remoteArea_ = std::move(area); }

    // Rewrites every slot's id and address; values stay.
    void BuildParameterTable();

    // One encoding pass: the session's mode becomes `passMode`, the byte line list is
    // cleared, the table rebuilt and the encoders run in order (a file save runs the two
    // wireless encoders the other way round).
    // - mode 2 (write) and mode 22 (file): the first encoder that refuses ends the pass with
    //   its section's message (the message of a write or of a file save), the session idle,
    //   and false;
    // - mode 3 (read preparation): every encoder runs, whatever it answers; true.
    bool runPass(ExchangeMode passMode);

    // The image the last write pass describes, with the remote registration area.
    ConfigurationImage AssembleWriteImage() const;

    // Decodes a read image along the listing of the last mode-3 pass: logs it, keeps its
    // remote registration area, and hands every listed field to LOAD_INTERFACE. An image
    // without a single written byte is reported ("Считана пустая конфигурация.") and nothing
    // is decoded.
    void ApplyReadImage(const ConfigurationImage& image);

    // A device read's work on the editor once its image is in hand, in order: the wireless
    // input on page 5 stored into its record, the read preparation (mode 3), the session idle,
    // INTERFACE_Null, ApplyReadImage, INIT_INTERFACE with ConfigLoaded held at 0, then
    // ConfigLoaded 1. Nothing touches the editor before the
    // image is complete, so a read that fails leaves the editor as it was.
    void applyRead(const ConfigurationImage& image);

    // The field decoder: one case per parameter id.
    void LOAD_INTERFACE(int id, BytesView value) { decoder_.LOAD_INTERFACE(id, value); }
    FieldDecoder& decoder() { return decoder_; }

private:
    // One encoder of a pass, with what its refusal shows (empty: its answer is not looked at).
    struct EncoderStep {
        std::function<bool(EncodeContext&, EditorModel&)> encode;
        std::string failure;
    };
    // The encoders of a write or read preparation (the device's order), or of a file save.
    static std::vector<EncoderStep> encoderSteps(ExchangeMode passMode);
    void addPageRules();
    void registerDecoders();

    ExchangeMode& sessionMode_;
    Ui& ui_;
    Pause pause_;
    std::optional<std::filesystem::path> logFolder_;
    DiagnosticLog* memo_;

    EditorModel model_;
    EditorRules rules_;
    ParameterTable table_;
    ByteLineList lines_;
    FieldDecoder decoder_;
    Bytes remoteArea_;
    std::vector<EncoderStep> deviceSteps_;
    std::vector<EncoderStep> fileSteps_;
};

// Holds the editor's `decoding` flag while a read or a file load delivers fields and runs
// the rules over them, so that rules which would ask or warn the user stay quiet.
class DecodingScope {
public:
    explicit DecodingScope(EditorModel& m) : model_(m), was_(m.decoding) { model_.decoding = true; }
    ~DecodingScope() { model_.decoding = was_; }
    DecodingScope(const DecodingScope&) = delete;
    DecodingScope& operator=(const DecodingScope&) = delete;

private:
    EditorModel& model_;
    bool was_;
};

}  // namespace karvelon
