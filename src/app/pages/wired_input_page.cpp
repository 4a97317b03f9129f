#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {

QWidget* buildWiredInputPage(EditorModel&, int n, QWidget* parent) {
    return page(QStringLiteral("Вход %1").arg(n), nullptr, parent);
}

}  // namespace karvelon::pages
