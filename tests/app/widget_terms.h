// What the page tests share: driving widgets as a person does, and reading widgets in the
// terms settings are read in (support/setting_text.h), so that the two can be compared.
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

#include "support/setting_text.h"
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

using test::setSetting;
using test::settingText;

}  // namespace karvelon::widget_terms
