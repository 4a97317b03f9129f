#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace karvelon {

class SettingRegistry;

// One setting of the editor, under the control name it carries everywhere (the window's
// widget of the same objectName, the diagnostics, the hiding list). Values are the model;
// enabled and visible are what the enabling rules decide.
class Setting {
public:
    enum class Kind { Check, Number, Text, Choice, Group };

    Setting(SettingRegistry& registry, std::string name);
    virtual ~Setting() = default;
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    const std::string& name() const { return name_; }
    virtual Kind kind() const = 0;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);

protected:
    void changed();

private:
    SettingRegistry& registry_;
    std::string name_;
    bool enabled_ = true;
    bool visible_ = true;
};

// A check box or a radio button that stands alone.
class CheckSetting final : public Setting {
public:
    CheckSetting(SettingRegistry& r, std::string name, bool initial = false)
        : Setting(r, std::move(name)), value_(initial) {}
    Kind kind() const override { return Kind::Check; }
    bool value() const { return value_; }
    void set(bool v);

private:
    friend void makeExclusive(std::initializer_list<CheckSetting*> group);
    bool value_;
    std::vector<CheckSetting*> exclusive_;  // the other radio buttons of its group
};

// Radio buttons that stand each under its own control name but exclude each other: ticking
// one unticks the others of its group.
void makeExclusive(std::initializer_list<CheckSetting*> group);

// A panel or group box: no value, only whether it is enabled, shown and highlighted (an
// active input's panel is highlighted, an inactive one grey).
class GroupSetting final : public Setting {
public:
    GroupSetting(SettingRegistry& r, std::string name) : Setting(r, std::move(name)) {}
    Kind kind() const override { return Kind::Group; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool on);

private:
    bool highlighted_ = false;
};

// A spin field: every value set is brought into [min, max], as the field itself does.
class NumberSetting final : public Setting {
public:
    NumberSetting(SettingRegistry& r, std::string name, int min, int max, int initial)
        : Setting(r, std::move(name)), min_(min), max_(max), value_(clamp(initial)) {}
    Kind kind() const override { return Kind::Number; }
    int value() const { return value_; }
    void set(int v);
    int min() const { return min_; }
    int max() const { return max_; }

private:
    int clamp(int v) const { return v < min_ ? min_ : (v > max_ ? max_ : v); }
    int min_, max_;
    int value_;
};

// A text field (UTF-8). `maxLength` limits what a person can type (0: no limit); texts
// set by the program (a loaded file, a read) are kept whole, and the encoders cut them to
// their field.
class TextSetting final : public Setting {
public:
    TextSetting(SettingRegistry& r, std::string name, int maxLength = 0, std::string initial = {})
        : Setting(r, std::move(name)), maxLength_(maxLength), value_(std::move(initial)) {}
    Kind kind() const override { return Kind::Text; }
    const std::string& value() const { return value_; }
    void set(std::string v);
    int maxLength() const { return maxLength_; }
    // Shown as "*" characters (a password), not in clear.
    bool masked() const { return masked_; }
    void setMasked(bool on);

private:
    int maxLength_;
    std::string value_;
    bool masked_ = false;
};

// A list or a radio group: the index of the chosen item, -1 when none is chosen.
class ChoiceSetting final : public Setting {
public:
    ChoiceSetting(SettingRegistry& r, std::string name, std::vector<std::string> items, int initial = 0)
        : Setting(r, std::move(name)), items_(std::move(items)), index_(initial) {}
    Kind kind() const override { return Kind::Choice; }
    int index() const { return index_; }
    // An index outside the items leaves the choice unchanged, as a list does.
    void set(int index);
    void clear();  // nothing chosen
    const std::vector<std::string>& items() const { return items_; }

private:
    std::vector<std::string> items_;
    int index_;
};

// Every setting of the editor by control name.
class SettingRegistry {
public:
    using Listener = std::function<void(Setting&)>;

    void add(Setting& s);
    Setting* find(const std::string& name) const;
    template <class T>
    T* findAs(const std::string& name) const { return dynamic_cast<T*>(find(name)); }
    const std::vector<Setting*>& all() const { return order_; }

    // Called after every change of a value, enabled or visible flag (the window refreshes
    // its widget).
    void setListener(Listener l) { listener_ = std::move(l); }
    void notify(Setting& s) { if (listener_) listener_(s); }

private:
    std::map<std::string, Setting*> byName_;
    std::vector<Setting*> order_;
    Listener listener_;
};

}  // namespace karvelon
