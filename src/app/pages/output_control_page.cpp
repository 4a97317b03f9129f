#include <QCheckBox>
#include <QGridLayout>

#include "pages/page_layout.h"
#include "pages/pages.h"

// "Управление выходами": a box per output, for switching outputs by hand. The page cannot be
// reached from the tree and the settings model holds nothing for it, so its boxes are not
// bound; they start unticked, as the defaults have them.
namespace karvelon::pages {

QWidget* buildOutputControlPage(EditorModel&, QWidget* parent) {
    auto* grid = new QGridLayout;
    for (int j = 1; j <= kOutputCount; ++j) {
        const QString text = j <= 6 ? QStringLiteral("Выход %1").arg(j) : j == 7 ? QStringLiteral("Сирена") : QStringLiteral("Реле");
        grid->addWidget(new QCheckBox(text), (j - 1) % 4, (j - 1) / 4);
    }
    grid->setColumnStretch(2, 1);
    return page(QStringLiteral("Управление выходами"), box(QStringLiteral("Выходы"), grid), parent);
}

}  // namespace karvelon::pages
