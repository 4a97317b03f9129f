#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {

QWidget* buildGeneralPage(EditorModel&, QWidget* parent) { return page(QStringLiteral("Общие параметры"), nullptr, parent); }

}  // namespace karvelon::pages
