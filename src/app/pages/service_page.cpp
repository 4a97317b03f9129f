#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

// "Служебная информация": the operator presets, the data connection, the balance control and
// the GSM signal check. The window fills the signal display (Gauge_Signal, Label_Signal) and
// connects Button_YrSignal.
namespace karvelon::pages {
namespace {

QLineEdit* wide(QLineEdit* e) {
    e->setMinimumWidth(320);
    return e;
}

// The operator's presets beside the connection fields they fill.
QGroupBox* operatorBox(Controls& c, const ServiceSettings& s) {
    auto* f = form();
    addRow(f, QStringLiteral("APN:"), wide(c.edit(s.apn.name())));
    addRow(f, QStringLiteral("MMSС:"), wide(c.edit(s.mmsc.name())));
    addRow(f, QStringLiteral("Proxy:"), wide(c.edit(s.proxy.name())));
    auto* h = new QHBoxLayout;
    h->addWidget(c.radioGroup(s.operatorPreset.name(), QStringLiteral("Оператор")), 0, Qt::AlignTop);
    h->addSpacing(12);
    h->addLayout(f);
    h->addStretch(1);
    return box(QStringLiteral("Выбор оператора"), h);
}

QGroupBox* balanceBox(Controls& c, const ServiceSettings& s) {
    auto* f = form();
    addRow(f, QStringLiteral("USSD команда запроса баланса"), c.edit(s.ussd.name()));
    addRow(f, QStringLiteral("Ключевое слово:"), c.edit(s.keyWord.name()));
    f->addRow(c.check(s.autoBalance.name(), QStringLiteral("автоматический баланс")));
    // A whole number or nothing (an empty field writes no minimum).
    QLineEdit* minimum = c.edit(s.minimalBalance.name());
    minimum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), minimum));
    addRow(f, QStringLiteral("минимальный остаток на счете:"), minimum);
    return box(QStringLiteral("Контроль баланса"), f);
}

QGroupBox* signalBox() {
    auto* gauge = new QProgressBar;
    gauge->setObjectName(QStringLiteral("Gauge_Signal"));
    gauge->setRange(0, 100);
    gauge->setValue(0);
    gauge->setMinimumWidth(220);
    auto* level = new QLabel(QStringLiteral("."));
    level->setObjectName(QStringLiteral("Label_Signal"));
    level->setMinimumWidth(90);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Уровень сигнала")));
    h->addWidget(gauge);
    h->addWidget(level);
    h->addWidget(button("Button_YrSignal", QStringLiteral("Обновить")));
    h->addStretch(1);
    return box(QStringLiteral("GSM"), h);
}

// The exchange timing of the line-by-line transfer: kept on a panel that is never shown, as
// the transfer itself is never started from a visible control.
QWidget* timingPanel() {
    auto* speed = new QLineEdit(QStringLiteral("38400"));
    speed->setObjectName(QStringLiteral("SpeedModem"));
    auto* reply = new QSpinBox;
    reply->setObjectName(QStringLiteral("SE_TimeControl"));
    reply->setRange(100, 10000);
    reply->setValue(300);
    auto* command = new QSpinBox;
    command->setObjectName(QStringLiteral("SE_TimeCommand"));
    command->setRange(1, 1000);
    command->setValue(5);
    auto* f = form();
    addRow(f, QStringLiteral("Скорость модема:"), speed);
    addRow(f, QStringLiteral("Тайм-Аут ответа:"), reply);
    addRow(f, QStringLiteral("Тайм-Аут команд:"), command);
    f->addRow(row({button("Button20", QStringLiteral("Установить")), button("Button21", QStringLiteral("Стандартные"))}));
    QWidget* panel = widget(f);
    panel->setVisible(false);
    return panel;
}

}  // namespace

QWidget* buildServicePage(EditorModel& model, QWidget* parent) {
    Controls c(model);
    const ServiceSettings& s = model.service;

    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(operatorBox(c, s));
    v->addWidget(balanceBox(c, s));
    v->addWidget(signalBox());
    v->addWidget(timingPanel());
    return page(QStringLiteral("Служебная информация"), widget(v), parent);
}

}  // namespace karvelon::pages
