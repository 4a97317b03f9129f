/*
 * Moves one wireless input's values between its record and page 5's controls, which all sixteen
 * inputs share. bp_interface drives each switch: it stores the page into the record of
 * CurrentWirelessInput, then either clears the current input or makes another one current and
 * loads its record. Loading applies the page rules while ConfigLoaded is 0. Texts are cut by UTF-8
 * characters, not bytes.
 */
#include "editor/wireless_page.h"

#include <cstddef>

#include "config/sections/wireless_codec.h"
#include "editor/wireless_rules.h"

namespace karvelon {
namespace {

constexpr std::size_t kSmsTextCharacters = 20;
constexpr std::size_t kSensorCodeDigits = 12;

bool isInput(int n) { return n >= 1 && n <= kWirelessInputCount; }

// The first `count` characters of a UTF-8 text (not bytes: the texts are Russian).
std::string firstCharacters(const std::string& utf8, std::size_t count) {
    std::size_t chars = 0;
    // A byte starts a character unless its top two bits are 10, and the cut falls before the
    // (count+1)th start. Example: "Вход" (8 bytes) with count 2 reaches its third start at byte 4
    // and gives "Вх". A text of count characters or fewer comes back whole.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (startsCharacter && chars++ == count) return utf8.substr(0, i);
    }
    return utf8;
}

std::size_t characterCount(const std::string& utf8) {
    std::size_t chars = 0;
    for (char c : utf8) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return chars;
}

}  // namespace

void copyRecordToPage(const WirelessInputRecord& r, WirelessPageSettings& p) {
    p.active.set(r.active);
    p.smsText.set(r.smsText);
    p.entryDelay.set(r.entryDelay);
    p.exitDelay.set(r.exitDelay);
    p.control24.set(r.control24);
    p.sms.set(r.sms);
    p.mms.set(r.mms);
    p.email.set(r.email);
    p.call.set(r.call);
    p.sdRecording.set(r.sdRecording);
    // The page offers one of the two; a record read with both set records photo, as it is
    // written.
    p.video.set(r.video && !r.photo);
    p.photo.set(r.photo);
    p.photoFrames.set(r.photoFrames);
    p.videoLength.set(r.videoLength);
    for (std::size_t j = 0; j < p.outputs.size(); ++j) {
        const WirelessOutput& o = r.outputs[j];
        WirelessOutputSettings& s = p.outputs[j];
        s.on.set(o.on);
        s.time.set(o.time);
        s.alwaysOn.set(o.alwaysOn);
        s.momentary.set(o.momentary);
    }
}

void copyPageToRecord(const WirelessPageSettings& p, WirelessInputRecord& r) {
    r.active = p.active.value();
    // A 25-character text goes into the record as its first 20 characters; the page is const here
    // and keeps all 25.
    r.smsText = firstCharacters(p.smsText.value(), kSmsTextCharacters);
    r.entryDelay = p.entryDelay.value();
    r.exitDelay = p.exitDelay.value();
    r.control24 = p.control24.value();
    r.sms = p.sms.value();
    r.mms = p.mms.value();
    r.email = p.email.value();
    r.call = p.call.value();
    r.sdRecording = p.sdRecording.value();
    r.photo = p.photo.value();
    r.video = p.video.value();
    r.photoFrames = p.photoFrames.value();
    r.videoLength = p.videoLength.value();
    for (std::size_t j = 0; j < p.outputs.size(); ++j) {
        const WirelessOutputSettings& s = p.outputs[j];
        WirelessOutput& o = r.outputs[j];
        o.on = s.on.value();
        o.time = s.time.value();
        o.alwaysOn = s.alwaysOn.value();
        o.momentary = s.momentary.value();
    }
}

void storeWirelessInput(EditorModel& m) {
    const int n = m.wireless.CurrentWirelessInput;
    // CurrentWirelessInput is 0 once page 5 has been left, so a later store writes the page into
    // no record.
    if (!isInput(n)) return;
    copyPageToRecord(m.wireless.page, m.wireless.record(n));
}

void loadWirelessInput(EditorModel& m, Ui& ui, int input) {
    if (!isInput(input)) return;
    // While ConfigLoaded is 0, outputRule skips the output-use check for boxes that are being
    // filled from the record.
    m.ConfigLoaded = 0;
    const WirelessInputRecord& r = m.wireless.record(input);
    WirelessPageSettings& p = m.wireless.page;
    copyRecordToPage(r, p);
    p.title.set("Беспроводной Вход " + std::to_string(input));
    // Overrides the copied photo value, so an unused input's page shows photo chosen.
    if (!r.active) p.photo.set(true);
    for (std::size_t row = 0; row < p.sensorCells.size(); ++row) {
        const SensorCodeSlot& slot = r.codes[row];
        p.sensorCells[row].set(slot.empty() ? std::string{} : slot.text);
    }
    applyWirelessPageRules(m, ui, {});
    m.ConfigLoaded = 1;
}

void commitCurrentWirelessInput(EditorModel& m) { storeWirelessInput(m); }

std::optional<int> bp_interface(EditorModel& m, Ui& ui, int kind, int index) {
    int& current = m.wireless.CurrentWirelessInput;
    // Example: with input 4 current, bp_interface(m, ui, 1, 4) returns nothing and leaves the
    // typed page alone; so does an index outside 1..16.
    if (kind == 1 && (index == current || !isInput(index))) return std::nullopt;
    if (kind != 0 && kind != 1) return std::nullopt;
    storeWirelessInput(m);
    if (kind == 0) {
        // Example: leaving input 3 for page 2 stores input 3 and returns 2; after that, stores do
        // nothing until an input is loaded again.
        current = 0;
        return index;
    }
    current = index;
    loadWirelessInput(m, ui, index);
    return kWirelessInputPage;
}

bool editSensorCell(EditorModel& m, Ui& ui, int row, const std::string& text) {
    const int n = m.wireless.CurrentWirelessInput;
    if (!isInput(n) || row < 1 || row > kSensorTableRows) return false;
    TextSetting& cell = m.wireless.page.sensorCells[static_cast<std::size_t>(row - 1)];
    // Up to 12 characters, the text only sits in the cell and the record's slot is not touched.
    if (characterCount(text) <= kSensorCodeDigits) {
        cell.set(text);
        return true;
    }
    // A 14-digit entry keeps its first 12 digits in the cell and passes them, with the row number,
    // to setSensorCode for slot row-1 of the current input.
    const std::string code = firstCharacters(text, kSensorCodeDigits);
    cell.set(code);
    setSensorCode(m.wireless.record(n).codes[static_cast<std::size_t>(row - 1)], ui, row, code);
    return true;
}

}  // namespace karvelon
