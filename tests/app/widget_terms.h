// What the page tests share: driving widgets as a person does, and reading widgets and
// settings in one set of terms (boxes "1"/"0", numbers and list indexes in decimal, texts as
// they stand) so that the two can be compared.
#pragma once

#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "editor/setting.h"
#include "pages/page_layout.h"

namespace karvelon::widget_terms {

// A click where a person clicks: a box or radio button on its indicator (a click beside its
// caption, in the empty part of a wide button, is not a click on it), a push button in its
// middle.
inline void clickOn(QWidget* w) {
    ASSERT_NE(w, nullptr);
    const QPoint at = qobject_cast<QPushButton*>(w) ? w->rect().center() : QPoint(8, w->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Typing as a keyboard does, one key press a character; unlike QTest::keyClicks it also types
// Cyrillic letters.
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// What a widget shows.
inline std::string widgetText(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? "1" : "0";
    if (auto* s = qobject_cast<QSpinBox*>(w)) return std::to_string(s->value());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return std::to_string(c->currentIndex());
    if (auto* g = qobject_cast<pages::ChoiceRadioGroup*>(w)) return std::to_string(g->index());
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    return "?";
}

// What a setting holds.
inline std::string settingText(const Setting& s) {
    switch (s.kind()) {
        case Setting::Kind::Check: return static_cast<const CheckSetting&>(s).value() ? "1" : "0";
        case Setting::Kind::Number: return std::to_string(static_cast<const NumberSetting&>(s).value());
        case Setting::Kind::Text: return static_cast<const TextSetting&>(s).value();
        case Setting::Kind::Choice: return std::to_string(static_cast<const ChoiceSetting&>(s).index());
        case Setting::Kind::Group: return {};
    }
    return {};
}

// A setting given its value in the same terms.
inline void setSetting(Setting& s, const std::string& v) {
    switch (s.kind()) {
        case Setting::Kind::Check: static_cast<CheckSetting&>(s).set(v == "1"); break;
        case Setting::Kind::Number: static_cast<NumberSetting&>(s).set(std::stoi(v)); break;
        case Setting::Kind::Text: static_cast<TextSetting&>(s).set(v); break;
        case Setting::Kind::Choice: static_cast<ChoiceSetting&>(s).set(std::stoi(v)); break;
        case Setting::Kind::Group: break;
    }
}

}  // namespace karvelon::widget_terms
