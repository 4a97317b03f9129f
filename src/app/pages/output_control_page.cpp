#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {

QWidget* buildOutputControlPage(EditorModel&, QWidget* parent) { return page(QStringLiteral("Управление выходами"), nullptr, parent); }

}  // namespace karvelon::pages
