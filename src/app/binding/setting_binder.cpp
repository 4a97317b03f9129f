/*
 * Keeps Qt widgets and the editor's settings in step both ways. bind walks a page's widget tree,
 * matches each objectName to a registry setting and records the widget under the setting's name.
 * It connects the widget's edit signal, so a user change sets the setting and then calls the
 * rules' clicked hook, and it collects caption labels by their buddy. Model changes come back
 * through the registry listener, which the constructor installs and the destructor removes, and go
 * to refresh. refresh pushes value, enabled and visible state into every recorded widget with its
 * signals blocked. Widgets are held through QPointer, so destroyed ones are skipped.
 */
#include "binding/setting_binder.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "pages/page_layout.h"

namespace karvelon {
namespace {

// The explicit size keeps any embedded zero bytes instead of stopping at the first one.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string toUtf8(const QString& s) { return s.toUtf8().toStdString(); }

// Only the background role is set, so the rest (the greyed text of a disabled panel) is still
// inherited; switching the highlight off lets the panel inherit its background again.
void showHighlight(QWidget* w, bool on) {
    // The "highlighted" dynamic property remembers the state last applied, so a refresh that
    // changes nothing leaves the palette alone. A widget that never had the property reads false,
    // so switching it off first does nothing.
    if (w->property("highlighted").toBool() == on) return;
    w->setProperty("highlighted", on);
    if (on) {
        QPalette p;  // nothing resolved but the background
        p.setColor(QPalette::Window, SettingBinder::highlightColour());
        w->setPalette(p);
    } else {
        w->setPalette(QPalette());
    }
    // Without auto-fill the Window role set above is not painted at all; turning it off with the
    // highlight lets the parent's background show through again.
    w->setAutoFillBackground(on);
}

}  // namespace

SettingBinder::SettingBinder(EditorModel& model, EditorRules& rules, QObject* parent)
    : QObject(parent), model_(model), rules_(rules) {
    // The listener captures this, so the destructor must reset it before the binder goes. Every
    // changed setting reaches refresh, which returns at once for a setting with no bound widget.
    model_.registry.setListener([this](Setting& s) { refresh(s); });
}

SettingBinder::~SettingBinder() { model_.registry.setListener(nullptr); }

QColor SettingBinder::highlightColour() { return QColor(0xCC, 0xF2, 0xC4); }

void SettingBinder::bind(QWidget* root) {
    // A null root binds nothing. The root is prepended so that a page whose own objectName names a
    // setting (a Group panel, for instance) is bound as well.
    if (!root) return;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    std::vector<std::pair<Setting*, QWidget*>> bound;
    for (QWidget* w : all) {
        const QString name = w->objectName();
        if (name.isEmpty()) continue;
        Setting* s = model_.registry.find(toUtf8(name));
        if (!s) continue;
        auto& list = widgets_[s->name()];
        // Binding the same root twice adds no second connection, so one click never sets the
        // setting twice.
        if (std::find(list.begin(), list.end(), w) != list.end()) continue;  // bound before
        list.emplace_back(w);
        connectWidget(*s, w);
        bound.emplace_back(s, w);
    }
    // Labels are keyed by the raw buddy pointer, whether or not the buddy is bound; only captions
    // of widgets that are later refreshed are ever touched.
    for (QLabel* l : root->findChildren<QLabel*>()) {
        QWidget* buddy = l->buddy();
        if (!buddy) continue;
        auto& labels = captions_[buddy];
        if (std::find(labels.begin(), labels.end(), l) == labels.end()) labels.emplace_back(l);
    }
    // Refreshing only after the caption loop lets the captions of newly bound widgets take the
    // setting's enabled and visible state at once.
    for (auto& [s, w] : bound) refreshWidget(*s, w);
}

void SettingBinder::refreshAll() {
    // Each name is looked up again, so an entry the registry no longer finds is skipped, and so is
    // every widget whose QPointer has gone null.
    for (auto& [name, list] : widgets_)
        if (Setting* s = model_.registry.find(name))
            for (auto& w : list)
                if (w) refreshWidget(*s, w);
}

std::vector<QWidget*> SettingBinder::widgetsFor(const std::string& name) const {
    std::vector<QWidget*> out;
    auto it = widgets_.find(name);
    if (it == widgets_.end()) return out;
    // The stored list keeps dead entries; they are only filtered out here.
    for (const auto& w : it->second)
        if (w) out.push_back(w);
    return out;
}

// Every kind of edit ends here after the setting has been set, so the rule sees the new value.
void SettingBinder::userEdited(Setting& s) { rules_.clicked(s.name()); }

// A widget whose type does not match the setting's kind stays recorded but gets no connection; it
// is still enabled and shown by refreshWidget.
void SettingBinder::connectWidget(Setting& s, QWidget* w) {
    switch (s.kind()) {
        case Setting::Kind::Check: {
            auto& c = static_cast<CheckSetting&>(s);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // Made checkable so a plain push button bound to a Check setting holds its state.
                b->setCheckable(true);
                connect(b, &QAbstractButton::clicked, this, [this, &c, b](bool checked) {
                    // A radio button is chosen by a click, never unchosen by one.
                    const bool value = qobject_cast<QRadioButton*>(b) ? true : checked;
                    c.set(value);
                    // Refreshed before the rule runs, so the button shows what the setting now
                    // holds; any change the rule makes comes back through the listener.
                    refreshWidget(c, b);
                    userEdited(c);
                });
            }
            break;
        }
        case Setting::Kind::Number: {
            auto& n = static_cast<NumberSetting&>(s);
            if (auto* sp = qobject_cast<QSpinBox*>(w)) {
                // The range is taken from the setting only here, at bind time.
                sp->setRange(n.min(), n.max());
                // valueChanged fires for each step and typed digit, and each one sets the value
                // and runs the rule; a refresh cannot re-enter because its signals are blocked.
                connect(sp, &QSpinBox::valueChanged, this, [this, &n](int v) {
                    n.set(v);
                    userEdited(n);
                });
            }
            break;
        }
        case Setting::Kind::Text: {
            auto& t = static_cast<TextSetting&>(s);
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // textEdited fires only for typing, not for setText, so a refresh would not loop
                // back here even without the blocker.
                connect(e, &QLineEdit::textEdited, this, [this, &t](const QString& text) {
                    t.set(toUtf8(text));
                    userEdited(t);
                });
            }
            break;
        }
        case Setting::Kind::Choice: {
            auto& c = static_cast<ChoiceSetting&>(s);
            if (auto* cb = qobject_cast<QComboBox*>(w)) {
                // The combo's item index is stored as the choice index, so the items must be
                // listed in the setting's order.
                connect(cb, &QComboBox::activated, this, [this, &c](int index) {
                    c.set(index);
                    userEdited(c);
                });
            } else if (auto* g = qobject_cast<pages::ChoiceRadioGroup*>(w)) {
                // The button group's ids are stored as the choice index, so each id must equal its
                // item's index.
                connect(g->buttons(), &QButtonGroup::idClicked, this, [this, &c, g](int id) {
                    c.set(id);
                    refreshWidget(c, g);  // a click on the chosen item leaves it chosen
                    userEdited(c);
                });
            }
            break;
        }
        case Setting::Kind::Group:
            break;
    }
}

void SettingBinder::refresh(Setting& s) {
    auto it = widgets_.find(s.name());
    if (it == widgets_.end()) return;
    for (auto& w : it->second)
        if (w) refreshWidget(s, w);
}

void SettingBinder::refreshWidget(Setting& s, QWidget* w) {
    // The blocker covers only w itself for the rest of this call. The comparisons before each set
    // skip needless updates, such as moving a line edit's cursor.
    const QSignalBlocker block(w);
    switch (s.kind()) {
        case Setting::Kind::Check:
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                const bool v = static_cast<CheckSetting&>(s).value();
                if (b->isChecked() != v) b->setChecked(v);
            }
            break;
        case Setting::Kind::Number:
            if (auto* sp = qobject_cast<QSpinBox*>(w)) {
                const int v = static_cast<NumberSetting&>(s).value();
                if (sp->value() != v) sp->setValue(v);
            }
            break;
        case Setting::Kind::Text: {
            auto& t = static_cast<TextSetting&>(s);
            const QString v = fromUtf8(t.value());
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // Typing is limited; a text that came from a read or a file is shown whole.
                if (t.maxLength() > 0) e->setMaxLength(std::max<int>(t.maxLength(), static_cast<int>(v.size())));
                if (e->text() != v) e->setText(v);
                e->setEchoMode(t.masked() ? QLineEdit::Password : QLineEdit::Normal);
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                if (l->text() != v) l->setText(v);
            }
            break;
        }
        case Setting::Kind::Choice: {
            const int v = static_cast<ChoiceSetting&>(s).index();
            if (auto* cb = qobject_cast<QComboBox*>(w)) {
                if (cb->currentIndex() != v) cb->setCurrentIndex(v);
            } else if (auto* g = qobject_cast<pages::ChoiceRadioGroup*>(w)) {
                // The group's buttons sit in a separate QButtonGroup object, which the blocker on
                // g does not cover.
                const QSignalBlocker blockButtons(g->buttons());
                g->setIndex(v);
            }
            break;
        }
        case Setting::Kind::Group:
            showHighlight(w, static_cast<GroupSetting&>(s).highlighted());
            break;
    }

    // Applied for every kind and every widget type, including those with no value handling above.
    w->setEnabled(s.enabled());
    // Never show a top-level widget from here: a page not yet placed stays where it is.
    if (!w->isWindow() && w->isHidden() == s.visible()) w->setVisible(s.visible());
    auto caps = captions_.find(w);
    if (caps != captions_.end()) {
        for (auto& l : caps->second) {
            if (!l) continue;
            // Unlike the widget itself, a caption's visibility is set without first checking
            // whether it changes.
            l->setEnabled(s.enabled());
            if (!l->isWindow()) l->setVisible(s.visible());
        }
    }
}

}  // namespace karvelon
