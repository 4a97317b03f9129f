#include "pages/page_layout.h"
#include "pages/pages.h"

namespace karvelon::pages {

QWidget* buildFirmwarePage(EditorModel&, QWidget* parent) { return page(QStringLiteral("Параметры прибора"), nullptr, parent); }

}  // namespace karvelon::pages
