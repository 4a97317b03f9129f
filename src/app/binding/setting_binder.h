#pragma once
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "editor/editor_model.h"
#include "editor/editor_rules.h"

class QLabel;

namespace karvelon {

// Binds the editor's widgets to the settings model by control name (the widget's objectName).
// A user edit sets the setting and runs its rule (EditorRules::clicked); every change of the
// model (a rule, a read, a file load, the defaults) comes back to the widgets through the
// registry's listener, which the binder owns while it lives. Refreshes block the widget's
// signals, so a refresh is never taken for a user edit.
//
// Widgets by setting kind: Check - QCheckBox / QRadioButton; Number - QSpinBox; Text -
// QLineEdit (typed) or QLabel (shown only); Choice - QComboBox or pages::ChoiceRadioGroup;
// Group - any container (enabled, shown, and highlighted light green when the setting says).
// Caption labels whose buddy is a bound widget are shown, hidden and greyed with it.
class SettingBinder : public QObject {
    Q_OBJECT
public:
    SettingBinder(EditorModel& model, EditorRules& rules, QObject* parent = nullptr);
    ~SettingBinder() override;

    // Binds `root` and every widget under it whose objectName names a setting, and shows
    // the model's current state in them. May be called for several roots (one per page).
    void bind(QWidget* root);
    // Pushes the whole model to the widgets.
    void refreshAll();
    // The widgets bound to the setting `name` (empty when none).
    std::vector<QWidget*> widgetsFor(const std::string& name) const;

    // The background of a highlighted panel (an active input or sensor).
    static QColor highlightColour();

private:
    void connectWidget(Setting& s, QWidget* w);
    void refresh(Setting& s);
    void refreshWidget(Setting& s, QWidget* w);
    void userEdited(Setting& s);

    EditorModel& model_;
    EditorRules& rules_;
    std::map<std::string, std::vector<QPointer<QWidget>>> widgets_;
    std::map<QWidget*, std::vector<QPointer<QLabel>>> captions_;  // by the widget they caption
};

}  // namespace karvelon
