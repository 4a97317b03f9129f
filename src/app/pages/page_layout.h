#pragma once
#include <initializer_list>
#include <string>

#include <QButtonGroup>
#include <QGroupBox>
#include <QString>

#include "editor/editor_model.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace karvelon::pages {

// A list setting shown as a group of radio buttons (one per item), as the device's pages
// show their radio groups. The group box carries the control name; the binder talks to
// the button group.
class ChoiceRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    ChoiceRadioGroup(const ChoiceSetting& setting, const QString& caption, int columns, QWidget* parent = nullptr);
    QButtonGroup* buttons() { return &buttons_; }
    // The item shown as chosen, -1 for none.
    int index() const { return buttons_.checkedId(); }
    void setIndex(int index);

private:
    QButtonGroup buttons_;
};

// Widgets for settings of the registry, made by control name: the widget's objectName is the
// control name, its range, length and items come from the setting. A name the registry does
// not know, or a setting of another kind than the widget asked for, is a fault of the page
// description and throws std::invalid_argument, so a page test finds it at once.
class Controls {
public:
    explicit Controls(EditorModel& model) : model_(model) {}
    EditorModel& model() { return model_; }

    QCheckBox* check(const std::string& name, const QString& caption);
    // A radio button that stands under its own control name (an exclusive group of the model).
    QRadioButton* radio(const std::string& name, const QString& caption);
    QSpinBox* spin(const std::string& name, const QString& suffix = {});
    QLineEdit* edit(const std::string& name);
    QComboBox* combo(const std::string& name);
    ChoiceRadioGroup* radioGroup(const std::string& name, const QString& caption, int columns = 1);
    // A group box or panel bound to a group setting (enabled, shown, highlighted).
    QGroupBox* group(const std::string& name, const QString& caption);
    // A label whose text is a display-only text setting.
    QLabel* display(const std::string& name);

private:
    Setting& find(const std::string& name, Setting::Kind kind) const;
    EditorModel& model_;
};

// Layout helpers, so pages read as short tables of captions and names.

// An unbound group box (a frame with a caption).
QGroupBox* box(const QString& caption, QLayout* layout);
// Hides `container` while every widget in it is hidden (a box whose settings a module cannot
// serve all went away), and shows it again when one comes back.
void hideWhenEmpty(QWidget* container);
// A page's heading line.
QLabel* heading(const QString& text);
// A caption label; with a buddy, the binder hides and greys it along with the buddy.
QLabel* caption(const QString& text, QWidget* buddy = nullptr);
// Widgets side by side, then a stretch.
QBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true);
// Widgets one under the other.
QBoxLayout* column(std::initializer_list<QWidget*> widgets, bool stretch = false);
// Adds "caption  widget" as a form row, the caption a buddy label of the widget.
void addRow(QFormLayout* form, const QString& text, QWidget* widget);
QFormLayout* form();
// A push button that starts an exchange: found and connected by its control name.
QPushButton* button(const std::string& name, const QString& caption);
// Wraps a layout in a widget.
QWidget* widget(QLayout* layout);
// The page as the page area shows it: heading, content, and a scroll bar when the content
// is taller (or wider) than the area.
QWidget* page(const QString& headingText, QWidget* content, QWidget* parent);

}  // namespace karvelon::pages
