// Page 5: one page shared by the sixteen wireless inputs; what it shows belongs to the input
// on screen (its title says which).
#include <string>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {
namespace {

// The output groups as their controls name them (Output1_BP0 .. Output6_BP0, OutputS_BP0,
// OutputR_BP0) and as the page captions them.
struct OutputGroup {
    // The digit or letter spliced into every control name of the group, between "Output" and the
    // part's suffix.
    const char* mark;
    // Text of the group's use check box in the outputs grid.
    const char* caption;
};
// Array order is row order in the grid: the six numbered outputs, then the siren, then the relay.
constexpr OutputGroup kOutputGroups[] = {
    {"1", "Выход1"}, {"2", "Выход2"}, {"3", "Выход3"}, {"4", "Выход4"},
    {"5", "Выход5"}, {"6", "Выход6"}, {"S", "Сирена"}, {"R", "Реле"},
};

// Example: group {"S", ...} with part "_Time" gives "OutputS_Time_BP0", and with "" gives
// "OutputS_BP0"; the "_BP0" ending is the same for every group and part.
std::string outputName(const OutputGroup& g, const char* part) { return std::string("Output") + g.mark + part + "_BP0"; }

// Row 0 holds only the on-time caption above column 1, so the groups fill rows 1 to 8 and each
// control sits under its column.
QWidget* outputs(Controls& c) {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    grid->addWidget(caption("время вкл., сек"), 0, 1);
    int r = 1;
    for (const OutputGroup& g : kOutputGroups) {
        grid->addWidget(c.check(outputName(g, ""), g.caption), r, 0);
        grid->addWidget(c.spin(outputName(g, "_Time")), r, 1);
        grid->addWidget(c.check(outputName(g, "_all"), "вкл. всегда"), r, 2);
        grid->addWidget(c.check(outputName(g, "_momento"), "мгновенно"), r, 3);
        ++r;
    }
    // The empty column 4 takes all spare width, which keeps the four control columns packed to the
    // left.
    grid->setColumnStretch(4, 1);
    return box("Задействовать выход:", grid);
}

// "запись на SD-карту" and, in its panel, photo or video with their amounts.
QWidget* sdRecording(Controls& c) {
    auto* grid = new QGridLayout;
    // The grid's widgets become children of the SD_CARD_BP0 panel once the panel takes the grid
    // below.
    grid->addWidget(c.radio("Alarm_FOTO_BP0", "фото"), 0, 0);
    grid->addWidget(caption("Кол-во кадров"), 0, 1);
    grid->addWidget(c.spin("Alarm_FOTOKADR_BP0"), 0, 2);
    grid->addWidget(c.radio("Alarm_Video_BP0", "видео"), 1, 0);
    grid->addWidget(caption("длительность, сек"), 1, 1);
    QSpinBox* length = c.spin("Alarm_VideoKadr_BP0");
    // The video length moves in steps of 5 seconds.
    length->setSingleStep(5);
    grid->addWidget(length, 1, 2);
    grid->addWidget(c.display("Videokadr_Decode_bpd"), 1, 3);
    grid->setColumnStretch(4, 1);
    QGroupBox* panel = c.group("SD_CARD_BP0", QString());
    // setLayout reparents the radios, spin boxes and display to the panel, so the "запись на
    // SD-карту" check added below stays outside it.
    panel->setLayout(grid);

    auto* v = new QVBoxLayout;
    // Zero margins keep this nested widget flush with the other rows of the "Атрибуты" box.
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(c.check("Alarm_SD_BP0", "запись на SD-карту"));
    v->addWidget(panel);
    return widget(v);
}

QWidget* attributes(Controls& c) {
    auto* alarms = new QGridLayout;
    alarms->addWidget(c.check("Alarm_SMS_BP0", "SMS"), 0, 0);
    alarms->addWidget(c.check("Alarm_MMS_BP0", "MMS"), 0, 1);
    alarms->addWidget(c.check("Alarm_eMail_BP0", "E-MAIL"), 0, 2);
    alarms->addWidget(c.check("Alarm_ring_BP0", "Дозвон"), 0, 3);
    // The empty fifth column takes the spare width, so the four notification checks stay together
    // on the left.
    alarms->setColumnStretch(4, 1);

    auto* v = new QVBoxLayout;
    v->addWidget(c.check("Control24_BP0", "Контроль 24 часа"));
    v->addLayout(alarms);
    v->addWidget(sdRecording(c));
    return box("Атрибуты", v);
}

// The sensor table "Зарегистрированные датчики": rows 1..5 show the codes of the input's
// slots 1..5, column 1 editable (each cell an edit under its own control name, BP_RadioPylt_1
// .. BP_RadioPylt_5). The panel opens with "Датчики" and lies outside the input's panel,
// which the table's exchanges disable while it is open.
QWidget* sensorTablePanel(Controls& c) {
    // The row count follows the model's sensorCells, so the table grows or shrinks with that
    // container rather than being fixed at five.
    const int rows = static_cast<int>(c.model().wireless.page.sensorCells.size());
    auto* table = new QTableWidget(rows, 2);
    table->setObjectName("BP_RadioPylt");
    table->setHorizontalHeaderLabels({"№п/п", "Код датчика"});
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < rows; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // With only ItemIsEnabled set, the number cells can be neither edited nor selected.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        table->setItem(r, 0, number);
        // Names count from 1, so row r = 0 gets the edit "BP_RadioPylt_1".
        QLineEdit* cell = c.edit("BP_RadioPylt_" + std::to_string(r + 1));
        cell->setFrame(false);
        table->setCellWidget(r, 1, cell);
    }
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 12);
    // The height fits every row and nothing more. For example, with a font 16 px high each row is
    // 28 px, so five rows take 140 px, plus the header's height and two frame widths.
    table->setFixedHeight(header->sizeHint().height() + rows * table->verticalHeader()->defaultSectionSize() +
                          2 * table->frameWidth());
    // The width fits the header text followed by a twelve-digit sample code, plus 80 px for
    // padding and the number column.
    table->setFixedWidth(table->fontMetrics().horizontalAdvance("№п/п 000000000000") + 80);
    // Scroll bars are turned off because the fixed size already shows every row.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // While the controller listens for a sensor to register ("Считать").
    auto* waiting = new QFrame;
    waiting->setObjectName("Panel_REG_BP_Datchik");
    waiting->setFrameShape(QFrame::StyledPanel);
    auto* wait = new QVBoxLayout(waiting);
    wait->addWidget(caption("Ожидание регистрации датчика"));
    wait->addWidget(button("Button37", "Отмена"), 0, Qt::AlignLeft);
    wait->addStretch(1);
    // The waiting frame starts hidden; it stands in the row beside the buttons, top-aligned.
    waiting->hide();

    auto* buttons = new QVBoxLayout;
    // Each pair is a button's object name and its caption, unpacked by a structured binding.
    for (auto [name, text] : {std::pair{"BP_WritePylt", "Считать"}, {"BitBtn13", "Удалить все"},
                              {"BitBtn12", "Записать"}, {"BitBtn10", "Закрыть"}})
        buttons->addWidget(button(name, text));
    buttons->addStretch(1);

    auto* h = new QHBoxLayout;
    h->addWidget(table);
    h->addLayout(buttons);
    h->addWidget(waiting, 0, Qt::AlignTop);
    h->addStretch(1);
    QGroupBox* panel = box("Зарегистрированные датчики", h);
    panel->setObjectName("Panel_BP_Datchik");
    // Starts hidden, below the input's panel in the page's column.
    panel->hide();
    return panel;
}

}  // namespace

// The page takes no input number; the Label_NAME_BPx display at the top carries the name of the
// input on screen.
QWidget* buildWirelessInputPage(EditorModel& model, QWidget* parent) {
    Controls c(model);

    QLabel* title = c.display("Label_NAME_BPx");
    QFont big = title->font();
    big.setBold(true);
    // The title's point size is scaled by 1.35, so a 9 pt font becomes 12.15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.35);
    title->setFont(big);

    QFormLayout* text = form();
    QLineEdit* sms = c.edit("Text_SMS_BP0");
    addRow(text, "Текст SMS", sms);

    QSpinBox* entry = c.spin("Delay_in_BP0");
    QSpinBox* exit = c.spin("Delay_out_BP0");
    QBoxLayout* delays = row({caption("постановка", entry), entry, caption("снятие", exit), exit});

    auto* sensors = new QHBoxLayout;
    sensors->addWidget(button("BitBtn11", "Датчики"));
    sensors->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(text);
    left->addWidget(box("Задержка (сек):", delays));
    left->addWidget(attributes(c));
    left->addWidget(box("Привязка датчиков", sensors));
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(outputs(c));
    right->addStretch(1);

    QGroupBox* input = c.group("Panel_BP0", QString());
    auto* columns = new QHBoxLayout(input);
    // Equal stretch factors split the spare width evenly between the two columns.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(title);
    v->addWidget(c.check("BP0_input", "Активировать"));
    v->addWidget(input);
    v->addWidget(sensorTablePanel(c));
    // The page is given an empty title because its own bold label names the input.
    return page(QString(), widget(v), parent);
}

}  // namespace karvelon::pages
