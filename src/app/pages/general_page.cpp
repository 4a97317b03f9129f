/*
 * Builds the "Общие параметры" page as two equal columns of group boxes, the left one for phones,
 * e-mail, access, life signal and clock, the right one for arming, power, call actions and photo
 * settings. Every input is made through one Controls object built on the editor model, and each is
 * keyed by the name() of the matching field of model.general. Each box helper only lays out the
 * controls it is given and returns its container. buildGeneralPage calls the helpers in column
 * order and hands the finished layout to page() with the page title.
 */
#include <QCheckBox>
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

// "Общие параметры": phones, e-mail, passwords, life signal, arming and disarming, power
// supply, call actions, photo settings and the device clock.
namespace karvelon::pages {
namespace {

QGroupBox* phonesBox(Controls& c, const GeneralSettings& g) {
    auto* grid = new QGridLayout;
    // The eight phone fields fill a 4-row grid: k % 4 gives the row and (k / 4) * 2 the column
    // pair, so phones 1–4 sit in columns 0–1 and phones 5–8 in columns 2–3. For k = 5 the caption
    // "6." goes to (1, 2) and the edit to (1, 3).
    for (int k = 0; k < 8; ++k) {
        QLineEdit* e = c.edit(g.phones[static_cast<std::size_t>(k)].name());
        const int r = k % 4, col = (k / 4) * 2;
        grid->addWidget(caption(QStringLiteral("%1.").arg(k + 1), e), r, col);
        grid->addWidget(e, r, col + 1);
    }
    // The SMS/MMS checks take row 4, under the four phone rows, and span all four grid columns.
    grid->addLayout(row({c.check(g.smsToAll.name(), QStringLiteral("Отправлять SMS")),
                         c.check(g.mmsToAll.name(), QStringLiteral("Отправлять MMS"))}),
                    4, 0, 1, 4);
    // Column 4 is empty and takes all spare width, so the phone columns keep their natural size
    // and stay on the left.
    grid->setColumnStretch(4, 1);
    return box(QStringLiteral("Список телефонов для вызова"), grid);
}

QGroupBox* emailBox(Controls& c, const GeneralSettings& g) {
    auto* v = new QVBoxLayout;
    QLineEdit* address = c.edit(g.email.name());
    address->setMinimumWidth(300);
    v->addLayout(row({address}));
    // The daily report check sits between the address row and the time row, so it reads as the
    // caption of the time field.
    auto* report = c.check(g.dailyReport.name(), QStringLiteral("Отправлять каждый день отчет о событиях за день, время отправки:"));
    v->addWidget(report);
    QLineEdit* time = c.edit(g.reportTime.name());
    time->setPlaceholderText(QStringLiteral("чч:мм"));
    v->addLayout(row({time}));
    QGroupBox* b = box(QStringLiteral("E-mail для отправки MMS"), v);
    hideWhenEmpty(b);  // a module without e-mail hides all three
    return b;
}

QGroupBox* accessBox(Controls& c, const GeneralSettings& g) {
    auto* f = form();
    addRow(f, QStringLiteral("Пароль SMS"), c.edit(g.smsPassword.name()));
    addRow(f, QStringLiteral("PIN код"), c.edit(g.pin.name()));
    f->addRow(c.check(g.showPasswords.name(), QStringLiteral("Отобразить")));
    auto* h = new QHBoxLayout;
    h->addLayout(f);
    ChoiceRadioGroup* controlSms = c.radioGroup(g.controlSms.name(), QStringLiteral("SMS в упр. сообщении"), 2);
    h->addWidget(controlSms, 0, Qt::AlignTop);
    h->addStretch(1);
    return box(QStringLiteral("Доступ"), h);
}

QGroupBox* lifeSignalBox(Controls& c, const GeneralSettings& g) {
    QLineEdit* time = c.edit(g.lifeSignalTime.name());
    time->setPlaceholderText(QStringLiteral("чч:мм"));
    // The caption comes before the time field it names, and both are in the same row as the
    // enabling check.
    auto* h = row({c.check(g.lifeSignal.name(), QStringLiteral("Контрольный сигнал жизни")), caption(QStringLiteral("время:"), time), time});
    return box(QStringLiteral("Контрольный сигнал жизни"), h);
}

QGroupBox* clockBox(Controls& c, const GeneralSettings& g) {
    auto* v = new QVBoxLayout;
    v->addWidget(c.check(g.syncWithPc.name(), QStringLiteral("Синхронизировать с компьютером")));
    QLineEdit* date = c.edit(g.date.name());
    QLineEdit* time = c.edit(g.time.name());
    v->addLayout(row({caption(QStringLiteral("Дата"), date), date, caption(QStringLiteral("Время"), time), time}));
    return box(QStringLiteral("Дата и время прибора"), v);
}

QGroupBox* armingBox(Controls& c, const GeneralSettings& g) {
    auto* v = new QVBoxLayout;
    // The three control-input radios share one row, after a plain caption that is bound to no
    // setting.
    v->addLayout(row({new QLabel(QStringLiteral("Вход управления:")), c.radio(g.armingInpuls.name(), QStringLiteral("ТМ/импульс")),
                      c.radio(g.armingLow.name(), QStringLiteral("Низкий")), c.radio(g.armingHigh.name(), QStringLiteral("Высокий"))}));

    // A grid in which each message check stands in column 0 with its SMS and MMS radios in columns
    // 1 and 2 of the same row. Column 3 takes the spare width.
    auto* messages = new QGridLayout;
    messages->addWidget(c.check(g.messagesOnArming.name(), QStringLiteral("SMS/MMS при постановке")), 0, 0);
    messages->addWidget(c.radio(g.armingSms.name(), QStringLiteral("SMS")), 0, 1);
    messages->addWidget(c.radio(g.armingMms.name(), QStringLiteral("MMS")), 0, 2);
    messages->addWidget(c.check(g.messagesOnDisarming.name(), QStringLiteral("SMS/MMS при снятии")), 1, 0);
    messages->addWidget(c.radio(g.disarmingSms.name(), QStringLiteral("SMS")), 1, 1);
    messages->addWidget(c.radio(g.disarmingMms.name(), QStringLiteral("MMS")), 1, 2);
    messages->setColumnStretch(3, 1);
    v->addLayout(messages);
    v->addWidget(c.check(g.soundSiren.name(), QStringLiteral("Звуковое подтверждение при постановке/снятии на охрану")));

    v->addWidget(c.check(g.recordSdCard.name(), QStringLiteral("Запись на SD-карту")));
    // An untitled group box that is itself bound to a setting name and holds the photo/video
    // recording choices shown below the SD-card check.
    QGroupBox* sd = c.group(g.recordSdPanel.name(), QString());
    auto* sdGrid = new QGridLayout(sd);
    QSpinBox* frames = c.spin(g.recordPhotoFrames.name());
    QSpinBox* seconds = c.spin(g.recordVideoSeconds.name(), QStringLiteral(" сек"));
    // The video length spin box moves in steps of 5 seconds.
    seconds->setSingleStep(5);
    sdGrid->addWidget(c.radio(g.recordPhoto.name(), QStringLiteral("фото")), 0, 0);
    sdGrid->addWidget(caption(QStringLiteral("Кол-во кадров"), frames), 0, 1);
    sdGrid->addWidget(frames, 0, 2);
    sdGrid->addWidget(c.radio(g.recordVideo.name(), QStringLiteral("видео")), 1, 0);
    sdGrid->addWidget(caption(QStringLiteral("длительность"), seconds), 1, 1);
    sdGrid->addWidget(seconds, 1, 2);
    sdGrid->setColumnStretch(3, 1);
    v->addWidget(sd);
    return box(QStringLiteral("Постановка / снятие охраны"), v);
}

QGroupBox* powerBox(Controls& c, const GeneralSettings& g) {
    auto* v = new QVBoxLayout;
    v->addWidget(c.check(g.controlPower.name(), QStringLiteral("Контроль напряжения питания")));
    v->addWidget(c.check(g.useExternalUps.name(), QStringLiteral("Использовать внешний ИБП")));
    return box(QStringLiteral("Контроль напряжения питания"), v);
}

QGroupBox* callBox(Controls& c, const GeneralSettings& g) {
    // The captions are matched by index to g.callActions[0..4], so their order must follow that
    // array.
    static const char* const captions[] = {"Включить микрофон", "выслать SMS состояния", "Выслать MMS",
                                           "Выслать фото на e-Mail", "Видеовызов"};
    auto* grid = new QGridLayout;
    // Five checks in a 3-row grid: k % 3 gives the row and k / 3 the column, so actions 0–2 fill
    // column 0 and actions 3–4 column 1. For k = 4 that is row 1, column 1.
    for (int k = 0; k < 5; ++k)
        grid->addWidget(c.check(g.callActions[static_cast<std::size_t>(k)].name(), QString::fromUtf8(captions[k])), k % 3, k / 3);
    return box(QStringLiteral("Дозвон с номера из списка"), grid);
}

// Returns a plain widget with no frame or title, so its two radio groups and the rows below it
// stand directly in the right column.
QWidget* photoBox(Controls& c, const GeneralSettings& g) {
    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(c.radioGroup(g.stateOutput.name(), QStringLiteral("Выход состояния охраны")));
    h->addWidget(c.radioGroup(g.photoSize.name(), QStringLiteral("Размер фото при захвате"), 2));
    v->addLayout(h);
    QSpinBox* count = c.spin(g.serialCount.name());
    v->addLayout(row({c.check(g.serialShooting.name(), QStringLiteral("Серийная съемка")), caption(QStringLiteral("кадров:"), count), count}));
    v->addWidget(c.check(g.timeInSms.name(), QStringLiteral("Добавить время в SMS сообщение")));
    return widget(v);
}

}  // namespace

QWidget* buildGeneralPage(EditorModel& model, QWidget* parent) {
    // A single Controls object is shared by all the box helpers, and each of them builds its
    // controls from the same model.
    Controls c(model);
    const GeneralSettings& g = model.general;

    auto* left = new QVBoxLayout;
    left->addWidget(phonesBox(c, g));
    left->addWidget(emailBox(c, g));
    left->addWidget(accessBox(c, g));
    left->addWidget(lifeSignalBox(c, g));
    left->addWidget(clockBox(c, g));
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(armingBox(c, g));
    right->addWidget(powerBox(c, g));
    right->addWidget(callBox(c, g));
    right->addWidget(photoBox(c, g));
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    // Both columns get stretch 1, so they split the page width equally. The stretch added at the
    // end of each column keeps its boxes packed at the top.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    return page(QStringLiteral("Общие параметры"), widget(columns), parent);
}

}  // namespace karvelon::pages
