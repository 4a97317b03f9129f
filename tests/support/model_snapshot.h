#pragma once
#include <map>
#include <set>
#include <string>

#include "editor/editor_model.h"

namespace karvelon::test {

// Every setting of the editor as text, by control name: its value, and unless `valuesOnly`
// whether it is enabled, shown and highlighted. Two snapshots compare equal exactly when the
// editor looks the same.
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
