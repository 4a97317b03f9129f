// Page 3: the sixteen wireless zones (zone k stands for wireless input k + 1) and the radio
// remotes: their registration, deletion and the output they switch.
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {
namespace {

std::string named(const char* stem, int k) { return stem + std::to_string(k); }

// The columns of a zone row, left to right; the row's panel lies under all of them.
enum Column { Power, Name, MessageType, Output, ActionTime, All, ColumnCount };

// One zone row. The panel Panel_Zone_k spans the row behind its controls, so the row is
// highlighted while the zone is in use; the SMS/MMS pair has a parent of its own, so each
// row's pair excludes only itself.
void zoneRow(Controls& c, QGridLayout* grid, int k) {
    const int r = k + 1;  // row 0 holds the column captions
    QGroupBox* panel = c.group(named("Panel_Zone_", k), QString());
    panel->setFlat(true);
    grid->addWidget(panel, r, 0, 1, ColumnCount);

    grid->addWidget(c.check(named("Zone_Power_", k), QString("Зона %1").arg(k)), r, Power);
    grid->addWidget(c.edit(named("Text_Zone_", k)), r, Name);
    auto* type = row({c.radio(named("BD_type_msg_SMS", k), "SMS"), c.radio(named("BD_type_msg_MMS", k), "MMS")});
    type->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(widget(type), r, MessageType);
    grid->addWidget(c.combo(named("BD_acrive_", k)), r, Output);
    grid->addWidget(c.spin(named("BD_action_time_", k)), r, ActionTime);
    grid->addWidget(c.check(named("BD_input_all_", k), "все"), r, All);
}

QWidget* zones(Controls& c, int count) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    const char* captions[ColumnCount] = {"", "Название", "Сообщение", "Выход", "Время", ""};
    for (int col = 0; col < ColumnCount; ++col) grid->addWidget(caption(captions[col]), 0, col);
    for (int k = 0; k < count; ++k) zoneRow(c, grid, k);
    grid->setColumnStretch(Name, 1);
    return box("Состояние Беспроводных входов", grid);
}

// Shown by the registration while the controller learns remotes ("Завершить регистрацию"
// asks it to stop); the window fills its labels.
QWidget* registrationPanel() {
    auto* status = new QLabel("Ожидание ответа");
    status->setObjectName("Label_Status_Pylt");
    auto* count = new QLabel("0");
    count->setObjectName("Label_ColPylt");
    auto* info = new QLabel;
    info->setObjectName("Label_INFO_PYLT");
    info->setWordWrap(true);

    QFormLayout* f = form();
    f->addRow(caption("Статус процесса:"), status);
    f->addRow(caption("Кол-во обнаруженных пультов"), count);
    auto* v = new QVBoxLayout;
    v->addLayout(f);
    v->addWidget(info);
    v->addWidget(button("Button32", "Завершить регистрацию"), 0, Qt::AlignLeft);

    QGroupBox* panel = box("Регистрация беспроводных пультов", v);
    panel->setObjectName("Panel_RegPult");
    panel->hide();
    return panel;
}

// "Записать пульты" and "Удалить пульты" stay down while their exchange runs.
QWidget* remotes(Controls& c) {
    QPushButton* record = button("Rec_Pylt", "Записать пульты");
    QPushButton* remove = button("DelPylt", "Удалить пульты");
    for (QPushButton* b : {record, remove}) b->setCheckable(true);

    QFormLayout* out = form();
    addRow(out, "Выход:", c.combo("Case_control_out"));
    addRow(out, "включить на...", c.spin("button4_time", " сек"));
    out->addRow(QString(), c.check("button4_trig", "триггерный режим"));

    auto* v = new QVBoxLayout;
    v->addLayout(row({record, remove}));
    v->addWidget(registrationPanel());
    v->addWidget(box("Управление выходом:", out));
    v->addStretch(1);
    return box("Работа с радиопультами", v);
}

}  // namespace

QWidget* buildZonesPage(EditorModel& model, QWidget* parent) {
    Controls c(model);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(zones(c, static_cast<int>(model.wireless.zones.size())), 3);
    h->addWidget(remotes(c), 2);
    return page(QString(), widget(h), parent);
}

}  // namespace karvelon::pages
