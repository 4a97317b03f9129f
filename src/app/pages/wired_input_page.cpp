#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

// The page of wired input n: one description for all eight inputs, the differences (input 7
// and 8's smoke sensor re-query instead of the analogue group) shown as the model says.
namespace karvelon::pages {
namespace {

QString outputCaption(int output) {
    if (output <= 6) return QStringLiteral("Выход%1 (ОК)").arg(output);
    return output == 7 ? QStringLiteral("Сирена") : QStringLiteral("Реле");
}

// "Задействовать выход:": per output its use box, on-time, "вкл. всегда" and "мгновенно".
QGroupBox* outputsBox(Controls& c, const WiredInputSettings& in) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->addWidget(new QLabel(QStringLiteral("время вкл. (сек)")), 0, 1);
    for (int j = 1; j <= kOutputCount; ++j) {
        const WiredOutputSettings& o = in.outputs[static_cast<std::size_t>(j - 1)];
        grid->addWidget(c.check(o.use.name(), outputCaption(j)), j, 0);
        grid->addWidget(c.spin(o.time.name()), j, 1);
        grid->addWidget(c.check(o.powerAll.name(), QStringLiteral("вкл. всегда")), j, 2);
        grid->addWidget(c.check(o.momento.name(), QStringLiteral("мгновенно")), j, 3);
    }
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(kOutputCount + 1, 1);
    return box(QStringLiteral("Задействовать выход:"), grid);
}

// Alarm notifications, with the SD card's photo or video recording.
QGroupBox* alarmBox(Controls& c, const WiredInputSettings& in) {
    QGroupBox* sd = c.group(in.sdPanel.name(), QString());
    auto* sdGrid = new QGridLayout(sd);
    sdGrid->addWidget(c.radio(in.sdPhoto.name(), QStringLiteral("фото")), 0, 0);
    QSpinBox* frames = c.spin(in.sdPhotoFrames.name());
    sdGrid->addWidget(caption(QStringLiteral("Кол-во кадров"), frames), 0, 1);
    sdGrid->addWidget(frames, 0, 2);
    sdGrid->addWidget(c.radio(in.sdVideo.name(), QStringLiteral("видео")), 1, 0);
    QSpinBox* seconds = c.spin(in.sdVideoSeconds.name(), QStringLiteral(" сек"));
    seconds->setSingleStep(5);
    sdGrid->addWidget(caption(QStringLiteral("длительность"), seconds), 1, 1);
    sdGrid->addWidget(seconds, 1, 2);
    sdGrid->addWidget(c.display(in.sdVideoLabel.name()), 1, 3);
    sdGrid->setColumnStretch(4, 1);

    auto* v = new QVBoxLayout;
    v->addLayout(row({c.check(in.alarmSms.name(), QStringLiteral("SMS")), c.check(in.alarmMms.name(), QStringLiteral("MMS")),
                      c.check(in.alarmEmail.name(), QStringLiteral("E-MAIL")),
                      c.check(in.alarmRing.name(), QStringLiteral("Дозвон"))}));
    v->addWidget(c.check(in.alarmSdCard.name(), QStringLiteral("запись на SD-карту")));
    v->addWidget(sd);
    return box(QStringLiteral("Оповещение о тревоге"), v);
}

}  // namespace

QWidget* buildWiredInputPage(EditorModel& model, int n, QWidget* parent) {
    Controls c(model);
    const WiredInputSettings& in = model.wiredInput(n);

    auto* fields = form();
    addRow(fields, QStringLiteral("Тип входа"), c.combo(in.type.name()));
    QLineEdit* text = c.edit(in.smsText.name());
    text->setMinimumWidth(260);
    addRow(fields, QStringLiteral("Текст SMS"), text);

    auto* delays = new QHBoxLayout;
    QSpinBox* arm = c.spin(in.armDelay.name());
    QSpinBox* disarm = c.spin(in.disarmDelay.name());
    delays->addWidget(caption(QStringLiteral("постановка"), arm));
    delays->addWidget(arm);
    delays->addSpacing(16);
    delays->addWidget(caption(QStringLiteral("снятие"), disarm));
    delays->addWidget(disarm);
    delays->addStretch(1);
    fields->addRow(new QLabel(QStringLiteral("Задержка (сек):")), delays);

    auto* attributes = new QVBoxLayout;
    attributes->addWidget(c.check(in.control24.name(), QStringLiteral("Контроль 24 часа")));
    attributes->addWidget(c.check(in.autoStart.name(), QStringLiteral("Автовзятие")));
    // Both the smoke sensor's re-query box and the analogue group are on every input's page;
    // the model shows each only where the input has it (7 and 8, and 1..6).
    attributes->addWidget(c.check(in.smokeRequery.name(), QStringLiteral("Перезапрос дымового датчика")));

    auto* left = new QVBoxLayout;
    left->addWidget(box(QStringLiteral("Атрибуты"), attributes));
    QGroupBox* analog = c.group(in.analogGroup.name(), QStringLiteral("Аналоговый датчик"));
    auto* a = new QVBoxLayout(analog);
    ChoiceRadioGroup* level = c.radioGroup(in.analogLevel.name(), QString(), 3);
    level->setFlat(true);
    a->addWidget(level);
    left->addWidget(analog);
    left->addWidget(alarmBox(c, in));
    left->addStretch(1);

    // Type, text and delays across the panel; below them the attributes and notifications
    // beside the outputs.
    QGroupBox* panel = c.group(in.panel.name(), QString());
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(fields);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(outputsBox(c, in), 0, Qt::AlignTop);
    panelLayout->addLayout(columns);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(c.check(in.activate.name(), QStringLiteral("Активировать")));
    content->addWidget(panel);
    return page(QStringLiteral("Вход %1").arg(n), widget(content), parent);
}

}  // namespace karvelon::pages
