/*
 * Keeps the service page and the remotes' output control consistent. reset writes the defaults,
 * applyAll reruns every rule after a load, and clicked routes one changed setting to its rule. The
 * operator rule either copies a preset into the connection fields or, for "Другой", swaps the
 * typed values through other_, the only state kept between calls. While "Другой" is chosen, every
 * edit of a service field is copied into other_, so choosing a preset and then "Другой" again
 * brings the typed values back.
 */
#include "editor/service_rules.h"

#include "editor/operator_presets.h"

namespace karvelon {

bool ServiceRules::isOtherOperator(const ServiceSettings& s) {
    const int op = s.operatorPreset.index();
    // Item 4 ("Другой") and -1 (nothing chosen) both count as no preset, so the preset table is
    // only indexed with 0..3.
    return op < 0 || op >= kOperatorPresetCount;
}

void ServiceRules::reset(EditorModel& m) {
    ServiceSettings& s = m.service;
    s.operatorPreset.set(kOperatorPresetCount);  // "Другой"
    // Only the fields are cleared; other_ keeps what was typed earlier in the run.
    for (TextSetting* text : {&s.keyWord, &s.ussd, &s.apn, &s.mmsc, &s.proxy}) text->set({});
    s.autoBalance.set(false);
    s.minimalBalance.set("1");

    OutputControlSettings& o = m.outputControl;
    o.output.set(0);  // "нет"
    o.time.set(1);
    o.trigger.set(false);
}

void ServiceRules::applyAll(EditorModel& m, Ui&) {
    // Reapply keeps loaded connection values and, under "Другой", remembers them rather than
    // overwriting them.
    operatorRule(m, Trigger::Reapply);
    autoBalanceRule(m.service);
    triggerRule(m.outputControl);
}

bool ServiceRules::clicked(EditorModel& m, Ui&, Setting& s) {
    ServiceSettings& service = m.service;
    if (&s == &service.operatorPreset) {
        operatorRule(m, Trigger::UserChoice);
        return true;
    }
    if (&s == &service.apn || &s == &service.mmsc || &s == &service.proxy || &s == &service.ussd ||
        &s == &service.keyWord || &s == &service.minimalBalance || &s == &service.autoBalance) {
        // Under a preset nothing is remembered, so preset values never reach other_.
        if (isOtherOperator(service)) remember(service);
        if (&s == &service.autoBalance) autoBalanceRule(service);
        return true;
    }
    if (&s == &m.outputControl.trigger) {
        triggerRule(m.outputControl);
        return true;
    }
    return false;
}

// A preset fills in the operator's own data connection and locks it; "Другой" unlocks the
// fields and brings back what was typed there. Re-applying over a loaded configuration only
// locks or unlocks, and takes what was loaded as the values "Другой" stands for.
void ServiceRules::operatorRule(EditorModel& m, Trigger trigger) {
    ServiceSettings& s = m.service;
    const bool other = isOtherOperator(s);
    for (TextSetting* field : {&s.apn, &s.mmsc, &s.proxy}) field->setEnabled(other);
    if (other) {
        // Example: APN "x" typed under "Другой", then a preset, then "Другой" again: restore puts
        // "x" back. After a load, remember instead adopts the loaded values.
        if (trigger == Trigger::UserChoice)
            restore(s);
        else
            remember(s);
        // restore may change autoBalance, so its enabling is rerun here.
        autoBalanceRule(s);
        return;
    }
    if (trigger == Trigger::Reapply) return;
    // The index is 0..3 here, since isOtherOperator returned false.
    const OperatorPreset& preset = operatorPresets()[static_cast<std::size_t>(s.operatorPreset.index())];
    s.apn.set(preset.apn);
    s.mmsc.set(preset.mmsc);
    s.proxy.set(preset.proxy);
    s.ussd.set(preset.ussd);
    s.keyWord.set(preset.keyWord);
}

void ServiceRules::remember(const ServiceSettings& s) {
    other_.apn = s.apn.value();
    other_.mmsc = s.mmsc.value();
    other_.proxy = s.proxy.value();
    other_.ussd = s.ussd.value();
    other_.keyWord = s.keyWord.value();
    other_.minimalBalance = s.minimalBalance.value();
    other_.autoBalance = s.autoBalance.value();
}

void ServiceRules::restore(ServiceSettings& s) const {
    s.apn.set(other_.apn);
    s.mmsc.set(other_.mmsc);
    s.proxy.set(other_.proxy);
    s.ussd.set(other_.ussd);
    s.keyWord.set(other_.keyWord);
    // Both optionals stay unset until remember runs. A first switch to "Другой" therefore leaves
    // the threshold and auto flag as they were, while the five texts become empty.
    if (other_.minimalBalance) s.minimalBalance.set(*other_.minimalBalance);
    if (other_.autoBalance) s.autoBalance.set(*other_.autoBalance);
}

// The balance is watched only with the automatic balance on.
void ServiceRules::autoBalanceRule(ServiceSettings& s) {
    const bool on = s.autoBalance.value();
    s.keyWord.setEnabled(on);
    s.minimalBalance.setEnabled(on);
}

void ServiceRules::triggerRule(OutputControlSettings& o) { o.time.setEnabled(!o.trigger.value()); }

}  // namespace karvelon
