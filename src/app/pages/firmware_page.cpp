#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

// The device information and the firmware change. The window fills the four information
// labels from what identification learned (DeviceInfo: Label_Param_Pribor the device name,
// Label_Param_Apparat the firmware version, Label_Param_Modify the firmware date,
// Label_Param_Program the module) and connects BitBtn9 ("Версия прибора"), BitBtn7 ("Открыть",
// the file choice into Edit2) and BitBtn6 ("Сменить прошивку в приборе").
namespace karvelon::pages {
namespace {

QLabel* infoLabel(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(360);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

QWidget* buildFirmwarePage(EditorModel&, QWidget* parent) {
    auto* info = form();
    info->setVerticalSpacing(10);
    addRow(info, QStringLiteral("Устройство:"), infoLabel("Label_Param_Pribor"));
    addRow(info, QStringLiteral("Версия прошивки:"), infoLabel("Label_Param_Apparat"));
    addRow(info, QStringLiteral("Дата выпуска прошивки"), infoLabel("Label_Param_Modify"));
    addRow(info, QStringLiteral("Аппаратная версия"), infoLabel("Label_Param_Program"));
    info->addRow(row({button("BitBtn9", QStringLiteral("Версия прибора"))}));

    auto* fileName = new QLineEdit;
    fileName->setObjectName(QStringLiteral("Edit2"));
    fileName->setMinimumWidth(480);
    auto* change = new QVBoxLayout;
    change->addLayout(row({fileName, button("BitBtn7", QStringLiteral("Открыть"))}));
    change->addLayout(row({button("BitBtn6", QStringLiteral("Сменить прошивку в приборе"))}));

    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(box(QStringLiteral("Параметры прибора"), info));
    v->addWidget(box(QStringLiteral("Смена прошивки:"), change));
    return page(QStringLiteral("Запись программы"), widget(v), parent);
}

}  // namespace karvelon::pages
