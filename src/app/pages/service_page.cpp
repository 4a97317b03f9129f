#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {

QWidget* buildServicePage(EditorModel&, QWidget* parent) { return page(QStringLiteral("Служебная информация"), nullptr, parent); }

}  // namespace karvelon::pages
