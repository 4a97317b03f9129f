// Page 2: the six temperature sensors, three to a tab ("Термодатчики 1 - 3", "4 - 6"), with
// an overview of which sensors are on above the tabs.
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {
namespace {

constexpr int kSensorsPerTab = 3;

std::string named(const char* stem, int k) { return stem + std::to_string(k); }

// The overview box only reports the sensor's state (its rule ticks it); a click must not
// change it behind the sensor's back.
QCheckBox* overviewBox(Controls& c, int k) {
    QCheckBox* box = c.check(named("CB_Termodatchik", k) + "_info", QString("ТДатчик%1").arg(k));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// One sensor: its "включен" box stays outside its panel, so a sensor that is off can be
// switched on again. The capture button "читать" (Button1 .. Button6) asks the controller for
// the code of the sensor on its bus and the temperature it measures.
QWidget* sensor(Controls& c, int k) {
    QLabel* title = caption(QString("Термодатчик %1").arg(k));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QCheckBox* on = c.check(named("CB_Termodatchik", k), "включен");

    QLabel* temperature = c.display(named("tempo_tem", k));
    temperature->setMinimumWidth(temperature->fontMetrics().horizontalAdvance("-55.5") + 8);
    temperature->setFrameShape(QFrame::StyledPanel);

    QFormLayout* f = form();
    addRow(f, "Название", c.edit(named("termo_name", k)));
    addRow(f, "Код датчика", c.edit(named("termo_kod", k)));
    QBoxLayout* reading = row({temperature, button(named("Button", k), "читать")});
    reading->setContentsMargins(0, 0, 0, 0);
    addRow(f, "Температура, °C", widget(reading));
    f->addRow(caption("Температура тревоги, °C"));
    addRow(f, "Min", c.spin(named("Termo_alarm_t_min_", k)));
    addRow(f, "Max", c.spin(named("Termo_alarm_t_max_", k)));
    f->addRow(c.check(named("Termo_control_", k), "Управление температурой"));
    addRow(f, "Отправление", c.combo(named("termo_OUT_control_", k)));
    addRow(f, "Эконом", c.spin(named("termo_ekonom_", k)));
    addRow(f, "Комфорт", c.spin(named("termo_comfort_", k)));
    f->addRow(c.check(named("termo_autoControl_", k), "Авторегулировка при снятии с охраны"));

    QGroupBox* panel = c.group(named("Panel_Termo", k), QString());
    panel->setLayout(f);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row({title, on}));
    column->addWidget(panel);
    column->addStretch(1);
    return widget(column);
}

QWidget* tab(Controls& c, int first) {
    auto* h = new QHBoxLayout;
    for (int k = first; k < first + kSensorsPerTab; ++k) h->addWidget(sensor(c, k), 1);
    return widget(h);
}

}  // namespace

QWidget* buildThermoPage(EditorModel& model, QWidget* parent) {
    Controls c(model);
    const int sensors = static_cast<int>(model.thermo.size());

    auto* overview = new QHBoxLayout;
    for (int k = 1; k <= sensors; ++k) overview->addWidget(overviewBox(c, k));
    overview->addStretch(1);

    auto* tabs = new QTabWidget;
    for (int first = 1; first <= sensors; first += kSensorsPerTab)
        tabs->addTab(tab(c, first), QString("Термодатчики %1 - %2").arg(first).arg(first + kSensorsPerTab - 1));

    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(overview);
    v->addWidget(tabs);
    return page("Термодатчики", widget(v), parent);
}

}  // namespace karvelon::pages
