/*
 * Builds the widgets and layouts that the page builders put together. Controls looks each control
 * name up in the model's registry and checks its kind. It then returns a widget named after the
 * setting and preset from the setting's range, length, items and current value; binding happens
 * later, by object name. The free helpers create unparented boxes, rows, forms and labels for
 * pages to nest. page() wraps the result in a frameless scroll area that becomes a child of the
 * given parent, and EmptyContainerHider ties a container's visibility to its direct children.
 */
#include "pages/page_layout.h"

#include <algorithm>
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace karvelon::pages {
namespace {

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Names a kind only for the messages that find() throws.
const char* kindName(Setting::Kind k) {
    switch (k) {
        case Setting::Kind::Check: return "check";
        case Setting::Kind::Number: return "number";
        case Setting::Kind::Text: return "text";
        case Setting::Kind::Choice: return "choice";
        case Setting::Kind::Group: return "group";
    }
    return "?";
}

// Sets the control name as objectName, the key that the binder and the window later search by. It
// returns the widget so that calls can nest.
template <class W>
W* named(W* w, const std::string& name) {
    w->setObjectName(text(name));
    return w;
}

// Watches the widgets of a container and shows the container only while one of them is.
class EmptyContainerHider : public QObject {
public:
    // Parented to the container, so it is deleted with it. Only direct children present at
    // construction are watched, and the first update() hides a container that starts with none of
    // them shown.
    explicit EmptyContainerHider(QWidget* container) : QObject(container), container_(container) {
        for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->installEventFilter(this);
        update();
    }

protected:
    // ShowToParent and HideToParent arrive when a child is explicitly shown or hidden. Returning
    // false lets every event go on to the child unchanged.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) update();
        return false;
    }

private:
    void update() {
        const auto children = container_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const bool any = std::any_of(children.begin(), children.end(), [](QWidget* w) { return !w->isHidden(); });
        // isHidden() equal to any means the container's state disagrees with its children: hidden
        // while a child shows, or shown while none does. So setVisible runs only on a change.
        if (container_->isHidden() == any) container_->setVisible(any);
    }
    QWidget* container_;
};

}  // namespace

ChoiceRadioGroup::ChoiceRadioGroup(const ChoiceSetting& setting, const QString& caption, int columns, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* grid = new QGridLayout(this);
    const int n = static_cast<int>(setting.items().size());
    const int cols = std::max(1, columns);
    // Items fill the grid column by column. For example, 5 items in 2 columns give rows = 3,
    // putting items 0..2 in column 0 and items 3..4 in column 1.
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(text(setting.items()[static_cast<std::size_t>(i)]), this);
        buttons_.addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    // "None chosen" must be showable (a read can leave a list empty).
    buttons_.setExclusive(false);
    setIndex(setting.index());
}

void ChoiceRadioGroup::setIndex(int index) {
    // Checks the button whose id equals index and clears all the others, so -1, or any index
    // without a button, shows none chosen.
    for (QAbstractButton* b : buttons_.buttons()) b->setChecked(buttons_.id(b) == index);
}

// Returns the setting so callers can read its range, length or items, or throws. For example,
// asking a spin of a text setting gives "<name> is a text setting, not a number".
Setting& Controls::find(const std::string& name, Setting::Kind kind) const {
    Setting* s = model_.registry.find(name);
    if (!s) throw std::invalid_argument("no setting named " + name);
    if (s->kind() != kind)
        throw std::invalid_argument(name + " is a " + kindName(s->kind()) + " setting, not a " + kindName(kind));
    return *s;
}

QCheckBox* Controls::check(const std::string& name, const QString& caption) {
    // The result is discarded: the call only validates the name, and the box is built unticked.
    find(name, Setting::Kind::Check);
    return named(new QCheckBox(caption), name);
}

QRadioButton* Controls::radio(const std::string& name, const QString& caption) {
    find(name, Setting::Kind::Check);
    auto* b = named(new QRadioButton(caption), name);
    // The model keeps its groups exclusive (and may leave none chosen after a read); the
    // buttons must be able to show exactly that.
    b->setAutoExclusive(false);
    return b;
}

QSpinBox* Controls::spin(const std::string& name, const QString& suffix) {
    // The static_cast relies on find() having already checked that the kind is Number.
    auto& s = static_cast<NumberSetting&>(find(name, Setting::Kind::Number));
    auto* w = named(new QSpinBox, name);
    w->setRange(s.min(), s.max());
    w->setValue(s.value());
    w->setSuffix(suffix);
    // Makes the box wide enough for "-8888" plus the suffix, with 40 px to spare.
    w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QString("-8888") + suffix) + 40);
    return w;
}

QLineEdit* Controls::edit(const std::string& name) {
    auto& s = static_cast<TextSetting&>(find(name, Setting::Kind::Text));
    auto* w = named(new QLineEdit, name);
    // A maxLength of 0 or less leaves the edit unlimited and at its default width.
    if (s.maxLength() > 0) {
        w->setMaxLength(s.maxLength());
        // The width allows for 4 to 32 digits: a maxLength of 2 still gets room for 4, and a
        // maxLength of 64 gets room for 32.
        const int chars = std::clamp(s.maxLength(), 4, 32);
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QString(chars, QChar('0'))) + 16);
    }
    w->setText(text(s.value()));
    w->setEchoMode(s.masked() ? QLineEdit::Password : QLineEdit::Normal);
    return w;
}

QComboBox* Controls::combo(const std::string& name) {
    auto& s = static_cast<ChoiceSetting&>(find(name, Setting::Kind::Choice));
    auto* w = named(new QComboBox, name);
    // Items are added in the setting's order, so the combo's index equals the setting's index.
    for (const std::string& item : s.items()) w->addItem(text(item));
    w->setCurrentIndex(s.index());
    w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return w;
}

ChoiceRadioGroup* Controls::radioGroup(const std::string& name, const QString& caption, int columns) {
    auto& s = static_cast<ChoiceSetting&>(find(name, Setting::Kind::Choice));
    return named(new ChoiceRadioGroup(s, caption, columns), name);
}

QGroupBox* Controls::group(const std::string& name, const QString& caption) {
    find(name, Setting::Kind::Group);
    return named(new QGroupBox(caption), name);
}

QLabel* Controls::display(const std::string& name) {
    auto& s = static_cast<TextSetting&>(find(name, Setting::Kind::Text));
    // Shows the value held when the page is built.
    return named(new QLabel(text(s.value())), name);
}

QGroupBox* box(const QString& caption, QLayout* layout) {
    auto* g = new QGroupBox(caption);
    g->setLayout(layout);
    return g;
}

// The hider is owned by container, so nothing is returned or kept.
void hideWhenEmpty(QWidget* container) { new EmptyContainerHider(container); }

QLabel* heading(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.35);
    l->setFont(f);
    return l;
}

QLabel* caption(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// Returns an unparented layout, which the caller must add to a parent layout or widget.
QBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : widgets) h->addWidget(w);
    if (stretch) h->addStretch(1);
    return h;
}

QBoxLayout* column(std::initializer_list<QWidget*> widgets, bool stretch) {
    auto* v = new QVBoxLayout;
    for (QWidget* w : widgets) v->addWidget(w);
    if (stretch) v->addStretch(1);
    return v;
}

void addRow(QFormLayout* form, const QString& text, QWidget* widget) { form->addRow(caption(text, widget), widget); }

QFormLayout* form() {
    auto* f = new QFormLayout;
    f->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    f->setHorizontalSpacing(14);
    return f;
}

QPushButton* button(const std::string& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(text(name));
    return b;
}

QWidget* widget(QLayout* layout) {
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

QWidget* page(const QString& headingText, QWidget* content, QWidget* parent) {
    auto* inner = new QWidget;
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(10);
    if (!headingText.isEmpty()) v->addWidget(heading(headingText));
    // Content that wants the room (a picture) gets it; forms stay at the top.
    const bool expands = content && (content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
    // With expanding content, such as the picture, the content gets stretch 1 and nothing is added
    // below it. Otherwise the content gets stretch 0 and the trailing stretch of 1 keeps it at the
    // top.
    if (content) v->addWidget(content, expands ? 1 : 0);
    if (!expands) v->addStretch(1);

    // The scroll area takes the parent, not inner; inner is passed to it through setWidget.
    auto* scroll = new QScrollArea(parent);
    // Resizable makes inner follow the viewport, so scroll bars appear only when the area is
    // smaller than inner's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    return scroll;
}

}  // namespace karvelon::pages
