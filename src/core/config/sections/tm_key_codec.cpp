#include "config/sections/tm_key_codec.h"

#include <cstdint>
#include <string>
#include <vector>

#include "config/sections/device_code.h"
#include "config/sections/field_text.h"

namespace karvelon {
namespace {

constexpr int kKeyCount = 15;
constexpr int kFirstCodeId = 966;
constexpr std::uint16_t kFirstCodeAddress = 0x1450;
constexpr std::size_t kCodeWidth = 8;
constexpr int kFirstNameId = 985;
constexpr std::uint16_t kFirstNameAddress = 0x14C8;
constexpr std::size_t kNameWidth = 10;
constexpr std::uint8_t kErasedByte = 0xFF;

// The single bytes after the keys, in the order they go out: one box per bit, active low.
enum class Boxes { WiredZones, WirelessZones, NightKeys };

struct BitRow {
    int id;
    std::uint16_t address;
    Boxes boxes;
    int first;  // the box of bit 0
    int count;  // bits in use; the others stay 1
};

constexpr BitRow kBitRows[] = {
    {982, 0x155E, Boxes::WiredZones, 1, 8},
    {983, 0x1560, Boxes::WirelessZones, 1, 8},
    {984, 0x1561, Boxes::WirelessZones, 9, 8},
    {1011, 0x1562, Boxes::NightKeys, 1, 8},
    {1012, 0x1563, Boxes::NightKeys, 9, 7},
};

int codeId(int k) { return kFirstCodeId + k - 1; }
int nameId(int k) { return kFirstNameId + k - 1; }

CheckSetting& boxOf(TmKeysSettings& t, Boxes boxes, int n) {
    switch (boxes) {
        case Boxes::WiredZones: return t.wiredZone(n);
        case Boxes::WirelessZones: return t.wirelessZone(n);
        case Boxes::NightKeys: break;
    }
    return t.key(n).night;
}

std::uint8_t rowByte(TmKeysSettings& t, const BitRow& row) {
    std::uint8_t byte = kErasedByte;
    for (int bit = 0; bit < row.count; ++bit)
        if (boxOf(t, row.boxes, row.first + bit).value()) byte = static_cast<std::uint8_t>(byte & ~(1u << bit));
    return byte;
}

CodeRefusalTexts codeRefusal(int k) {
    return {"Длина кода ключа ТМ №" + std::to_string(k) + "менее 8 символов(в 16-м коде)",
            "Код ключа ТМ №" + std::to_string(k) + " содержит символы, отличные от 16-х цифр (0-9, A-F)"};
}

void listKeys(EncodeContext& ctx) {
    for (int k = 1; k <= kKeyCount; ++k) {
        ctx.emitListing(nameId(k), true);
        ctx.emitListing(codeId(k), true);
    }
    for (const BitRow& row : kBitRows) ctx.emitListing(row.id, false);
}

struct KeyBytes {
    Bytes name;  // without terminator
    Bytes code;
};

// A write leaves an empty name or code erased in the device; a file keeps it as its
// terminator, so that a load empties the field rather than keeping the defaults'.
void emitField(EncodeContext& ctx, int id, BytesView content, Bytes field) {
    if (content.empty() && ctx.writing()) return;
    ctx.emitBytes(id, field);
}

}  // namespace

void defineTmKeySlots(ParameterTable& table) {
    for (int k = 1; k <= kKeyCount; ++k) {
        table.define(codeId(k), static_cast<std::uint16_t>(kFirstCodeAddress + kCodeWidth * (k - 1)));
        table.define(nameId(k), static_cast<std::uint16_t>(kFirstNameAddress + kNameWidth * (k - 1)));
    }
    for (const BitRow& row : kBitRows) table.define(row.id, row.address);
}

bool INIT_key_TM(EncodeContext& ctx, EditorModel& m) {
    if (ctx.listing()) {
        listKeys(ctx);
        return true;
    }
    TmKeysSettings& t = m.tmKeys;

    // Every key is checked before anything goes out: a refused key ends the pass anyway.
    std::vector<KeyBytes> keys;
    for (int k = 1; k <= kKeyCount; ++k) {
        const TmKeySettings& key = t.key(k);
        auto code = CONVERT_CODE_TM(ctx, k, key.code.value());
        if (!code) return false;
        Bytes name = textBytes(key.name.value(), kNameWidth);
        // The device reports a key by its name; a key it cannot name is of no use.
        if (!code->empty() && name.empty()) {
            ctx.ui().ShowMessage_MY("Не задано имя ключа № " + std::to_string(k), 1);
            ctx.fail();
            return false;
        }
        keys.push_back({std::move(name), std::move(*code)});
    }

    for (int k = 1; k <= kKeyCount; ++k) {
        const KeyBytes& key = keys[static_cast<std::size_t>(k - 1)];
        emitField(ctx, nameId(k), key.name, textFieldBytes(t.key(k).name.value(), kNameWidth));
        emitField(ctx, codeId(k), key.code, codeFieldBytes(key.code, kCodeWidth));
    }
    for (const BitRow& row : kBitRows) ctx.emitByte(row.id, rowByte(t, row));
    return true;
}

std::optional<Bytes> CONVERT_CODE_TM(EncodeContext& ctx, int k, std::string_view digits) {
    return codeBytesFromDigits(ctx, digits, kCodeWidth, codeRefusal(k));
}

std::string CONVERT_CODE_TM(BytesView codeBytes) { return codeDigitsFromField(codeBytes, kCodeWidth); }

void DECODE_KEY_TM(EditorModel& m, int k, std::string_view text) {
    if (k < 1 || k > kKeyCount) return;
    m.tmKeys.key(k).code.set(capturedCodeDigits(text, kCodeWidth));
}

void registerTmKeyDecoders(FieldDecoder& decoder, EditorModel& m) {
    for (int k = 1; k <= kKeyCount; ++k) {
        decoder.on(codeId(k), [&m, k](int, BytesView value) { m.tmKeys.key(k).code.set(CONVERT_CODE_TM(value)); });
        decoder.on(nameId(k), [&m, k](int, BytesView value) { m.tmKeys.key(k).name.set(textFromField(value, kNameWidth)); });
    }
    for (const BitRow& row : kBitRows)
        decoder.on(row.id, [&m, row](int, BytesView value) {
            const auto v = flagByteValue(value);
            for (int bit = 0; bit < row.count; ++bit)
                boxOf(m.tmKeys, row.boxes, row.first + bit).set(v && (*v & (1u << bit)) == 0);
        });
}

}  // namespace karvelon
