// Page 4: the fifteen TM keys, with the night-mode zones beside key 15.
#include <array>
#include <string>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {
namespace {

std::string named(const char* stem, int k) { return stem + std::to_string(k); }

// The "Читать" button of key k: keys 1..10 have Button7..Button16, keys 11..14
// Button23..Button26, key 15 Button17.
std::string readButtonName(int k) {
    if (k <= 10) return named("Button", k + 6);
    if (k <= 14) return named("Button", k + 12);
    return "Button17";
}

enum Column { Number, Name, Code, Read, Night, ColumnCount };

QWidget* keys(Controls& c, int count) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    grid->addWidget(caption("Название"), 0, Name);
    grid->addWidget(caption("Код"), 0, Code);
    auto* nightCaption = caption("Использовать как\n\"ночной ключ\"");
    nightCaption->setAlignment(Qt::AlignCenter);
    grid->addWidget(nightCaption, 0, Night);
    for (int k = 1; k <= count; ++k) {
        grid->addWidget(caption(QString("%1.").arg(k)), k, Number, Qt::AlignRight);
        grid->addWidget(c.edit(named("TM_Name_", k)), k, Name);
        grid->addWidget(c.edit(named("TM_KOd_", k)), k, Code);
        grid->addWidget(button(readButtonName(k), "Читать"), k, Read);
        grid->addWidget(c.check(named("CB_TM", k), QString()), k, Night, Qt::AlignCenter);
    }
    grid->setColumnStretch(Code, 1);
    return widget(grid);
}

// Numbered boxes of one kind of zone, `perLine` to a line.
QGridLayout* zoneBoxes(Controls& c, const char* stem, int count, int perLine) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int z = 1; z <= count; ++z)
        grid->addWidget(c.check(named(stem, z), QString::number(z)), (z - 1) / perLine, (z - 1) % perLine);
    return grid;
}

QWidget* nightModeZones(Controls& c, const TmKeysSettings& t) {
    constexpr int kPerLine = 8;
    auto* v = new QVBoxLayout;
    v->addWidget(box("Проводные входы", zoneBoxes(c, "TM15_p_zone_", static_cast<int>(t.wiredZones.size()), kPerLine)));
    v->addWidget(
        box("Беспроводные входы", zoneBoxes(c, "TM15_bp_zone_", static_cast<int>(t.wirelessZones.size()), kPerLine)));
    return box("Выбор зон ночного режима", v);
}

// Shown while the controller waits for a key at its reader. It lies outside the key area
// (TabSheet5), which the capture disables, so that "Отмена" stays usable.
QWidget* keyReadPanel() {
    auto* text = caption("Поднесите ключ к считывателю");
    QFont f = text->font();
    f.setBold(true);
    text->setFont(f);
    auto* panel = new QFrame;
    panel->setObjectName("Panel_keyRead");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(panel);
    h->addWidget(text);
    h->addStretch(1);
    h->addWidget(button("Button19", "Отмена"));
    panel->hide();
    return panel;
}

}  // namespace

QWidget* buildTmKeysPage(EditorModel& model, QWidget* parent) {
    Controls c(model);
    const TmKeysSettings& t = model.tmKeys;

    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(keys(c, static_cast<int>(t.keys.size())), 3);
    auto* side = new QVBoxLayout;
    side->addStretch(1);  // the zones sit level with the last key
    side->addWidget(nightModeZones(c, t));
    h->addLayout(side, 2);
    QWidget* keyArea = widget(h);
    keyArea->setObjectName("TabSheet5");

    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(keyReadPanel());
    v->addWidget(keyArea);
    return page("Ключи ТМ", widget(v), parent);
}

}  // namespace karvelon::pages
