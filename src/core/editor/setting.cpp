/*
 * Implements the setters of each setting kind. A setter stores the new value or flag and reports
 * to the registry's listener only when something changed, so rules can be rerun freely without
 * extra refreshes. A setting registers itself under its name when it is constructed. The registry
 * keeps insertion order for all().
 */
#include "editor/setting.h"

#include <stdexcept>

namespace karvelon {

Setting::Setting(SettingRegistry& registry, std::string name) : registry_(registry), name_(std::move(name)) {
    registry_.add(*this);
}

void Setting::changed() { registry_.notify(*this); }

void Setting::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    changed();
}

void Setting::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    changed();
}

void CheckSetting::set(bool v) {
    // The others are unticked before the early return, so ticking an already ticked button still
    // clears its group. Their set(false) does not walk further, because only a true value visits
    // the group.
    if (v)
        for (CheckSetting* other : exclusive_) other->set(false);
    if (value_ == v) return;
    value_ = v;
    changed();
}

void makeExclusive(std::initializer_list<CheckSetting*> group) {
    for (CheckSetting* member : group)
        for (CheckSetting* other : group)
            if (other != member) member->exclusive_.push_back(other);
}

void GroupSetting::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    changed();
}

void NumberSetting::set(int v) {
    v = clamp(v);
    if (value_ == v) return;
    value_ = v;
    changed();
}

void TextSetting::set(std::string v) {
    if (value_ == v) return;
    value_ = std::move(v);
    changed();
}

void TextSetting::setMasked(bool on) {
    if (masked_ == on) return;
    masked_ = on;
    changed();
}

void ChoiceSetting::set(int index) {
    // Out-of-range indices, -1 included, are ignored; clear() is the only way back to no choice.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == index_) return;
    index_ = index;
    changed();
}

void ChoiceSetting::clear() {
    if (index_ == -1) return;
    index_ = -1;
    changed();
}

void SettingRegistry::add(Setting& s) {
    // A duplicate name throws before reaching order_, so all() never lists one name twice.
    if (!byName_.emplace(s.name(), &s).second)
        throw std::logic_error("two settings named " + s.name());
    order_.push_back(&s);
}

Setting* SettingRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace karvelon
