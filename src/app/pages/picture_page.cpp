#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {

QWidget* buildPicturePage(EditorModel&, QWidget* parent) { return page(QStringLiteral(""), nullptr, parent); }

}  // namespace karvelon::pages
