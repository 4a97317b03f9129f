#pragma once
#include <map>
#include <set>
#include <string>

#include "config/conversions.h"
#include "editor/editor_model.h"

namespace karvelon::test {

// A wireless input record as one line of text: the editor holds it behind page 5, so it is
// part of what the editor holds without being a control of its own.
inline std::string recordText(const WirelessInputRecord& r) {
    std::string t = std::string(r.active ? "active" : "unused") + " '" + r.smsText + "' " +
                    std::to_string(r.entryDelay) + "/" + std::to_string(r.exitDelay) + " flags ";
    for (bool f : {r.control24, r.sms, r.mms, r.email, r.call, r.sdRecording, r.photo, r.video}) t += f ? '1' : '0';
    t += " frames " + std::to_string(r.photoFrames) + " video " + std::to_string(r.videoLength) + " outputs";
    for (const WirelessOutput& o : r.outputs)
        t += " " + std::string(o.on ? "on" : "off") + ":" + std::to_string(o.time) + (o.alwaysOn ? "A" : "") +
             (o.momentary ? "M" : "");
    t += " codes";
    for (const SensorCodeSlot& c : r.codes) t += " " + c.text + "=" + BytesToHex(c.bytes);
    return t;
}

// Every setting of the editor as text, by control name: its value, and unless `valuesOnly`
// whether it is enabled, shown and highlighted; with the sixteen wireless input records (as
// "#record1" .. "#record16") and the input on page 5 ("#CurrentWirelessInput"). Two
// snapshots compare equal exactly when the editor looks and holds the same.
inline std::map<std::string, std::string> snapshot(const EditorModel& m, bool valuesOnly = false) {
    std::map<std::string, std::string> all;
    for (const Setting* s : m.registry.all()) {
        std::string text;
        if (auto* c = dynamic_cast<const CheckSetting*>(s)) text = c->value() ? "on" : "off";
        else if (auto* n = dynamic_cast<const NumberSetting*>(s)) text = std::to_string(n->value());
        else if (auto* t = dynamic_cast<const TextSetting*>(s)) text = "'" + t->value() + "'";
        else if (auto* ch = dynamic_cast<const ChoiceSetting*>(s)) text = "#" + std::to_string(ch->index());
        else if (auto* g = dynamic_cast<const GroupSetting*>(s)) text = g->highlighted() ? "lit" : "grey";
        if (valuesOnly && s->kind() == Setting::Kind::Group) continue;
        if (!valuesOnly) text += std::string(s->enabled() ? " enabled" : " disabled") + (s->visible() ? " shown" : " hidden");
        all[s->name()] = text;
    }
    for (std::size_t i = 0; i < m.wireless.records.size(); ++i)
        all["#record" + std::to_string(i + 1)] = recordText(m.wireless.records[i]);
    all["#CurrentWirelessInput"] = std::to_string(m.wireless.CurrentWirelessInput);
    return all;
}

// The settings whose differences between two snapshots are listed, for readable failures.
inline std::string differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [name, text] : a) {
        auto it = b.find(name);
        const std::string other = it == b.end() ? "(missing)" : it->second;
        if (other != text) out += name + ": " + text + " / " + other + "\n";
    }
    for (const auto& [name, text] : b)
        if (!a.count(name)) out += name + ": (missing) / " + text + "\n";
    return out;
}

}  // namespace karvelon::test
