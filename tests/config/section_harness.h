#pragma once
// The machinery of an encoding pass and of a device read around one or more section codecs,
// for the codec tests: the editor, its decoders, the parameter table and the byte lines.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/byte_lines.h"
#include "config/configuration_image.h"
#include "config/encode_context.h"
#include "config/field_decoder.h"
#include "config/image_assembly.h"
#include "config/parameter_table.h"
#include "editor/editor_model.h"
#include "support/scripted_ui.h"
#include "support/setting_text.h"

namespace karvelon::test {

using Encoder = std::function<bool(EncodeContext&, EditorModel&)>;

inline std::string hex2(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 0x0F]};
}

struct SectionHarness {
    SectionHarness(std::vector<Encoder> encoders, std::function<void(ParameterTable&)> defineSlots,
                   std::function<void(FieldDecoder&, EditorModel&)> registerDecoders)
        : encoders_(std::move(encoders)), registerDecoders_(std::move(registerDecoders)) {
        defineSlots(table);
        registerDecoders_(decoder, model);
    }

    // One pass over the sections; a write or file pass stops at the first refusal.
    bool pass(ExchangeMode passMode) { return passOver(model, lines, passMode); }

    // The image a write would send (remote area untouched: erased).
    ConfigurationImage image() const { return AssembleWriteImage(lines, Bytes(kRemoteAreaSize, '\xFF')); }

    // What a device read does: a listing pass says which fields to take, the image is cut
    // along it and every field goes to `target`'s decoders.
    void readBack(const ConfigurationImage& img, EditorModel& target) {
        FieldDecoder targetDecoder;
        registerDecoders_(targetDecoder, target);
        ByteLineList listing;
        passOver(target, listing, mode::Reading);
        CutReadImage(img, listing, [&](int id, BytesView value) { targetDecoder.LOAD_INTERFACE(id, value); });
    }

    std::vector<const ByteLine*> linesOf(int id) const {
        std::vector<const ByteLine*> found;
        for (const ByteLine& l : lines.lines())
            if (l.id == id) found.push_back(&l);
        return found;
    }

    std::vector<int> idsInOrder() const {
        std::vector<int> ids;
        for (const ByteLine& l : lines.lines())
            if (ids.empty() || ids.back() != l.id) ids.push_back(l.id);
        return ids;
    }

    void decode(int id, std::uint8_t single) { decoder.LOAD_INTERFACE(id, hex2(single)); }
    void decode(int id, const Bytes& raw) { decoder.LOAD_INTERFACE(id, raw); }

    EditorModel model;
    FieldDecoder decoder;
    ParameterTable table;
    ByteLineList lines;
    ScriptedUi ui;
    ExchangeMode session = mode::Idle;

private:
    bool passOver(EditorModel& m, ByteLineList& out, ExchangeMode passMode) {
        out.clear();
        session = passMode;
        EncodeContext ctx(passMode, session, out, table, ui);
        for (const Encoder& encode : encoders_)
            if (!encode(ctx, m) && passMode != mode::Reading) return false;
        return true;
    }

    std::vector<Encoder> encoders_;
    std::function<void(FieldDecoder&, EditorModel&)> registerDecoders_;
};

inline Bytes imageBytes(const ConfigurationImage& img, std::uint16_t address, std::size_t count) {
    return Bytes(reinterpret_cast<const char*>(&img[address - kImageBase]), count);
}

// Every setting's value by control name: what a listing must leave alone.
inline std::map<std::string, std::string> settingValues(const EditorModel& m) {
    std::map<std::string, std::string> values;
    for (const Setting* s : m.registry.all()) values[s->name()] = settingText(*s) + (s->enabled() ? "" : " (disabled)");
    return values;
}

}  // namespace karvelon::test
