/*
 * Builds the "О производителе" panel: a raised frame with a bold, enlarged title, a centred
 * wrapped text that quotes the maker's site address, and a centred row of two buttons. The site
 * button opens that address through QDesktopServices. "Закрыть" only hides the panel, so the
 * window can show it again unchanged. The constructor hides the panel itself, so it stays out of
 * sight until the window shows it.
 */
#include "window/maker_panel.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelon::app {

// The same address feeds both the panel's text and its site button, so the two cannot disagree.
QUrl makerSiteUrl() { return QUrl(QStringLiteral("https://www.example.com/")); }
QUrl supportPageUrl() { return QUrl(QStringLiteral("https://www.example.com/support")); }

MakerPanel::MakerPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel_Maker"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    // The panel lies over the pages, so its background is filled; otherwise the page beneath would
    // show through.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Карвело-1M 8x8"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("Конфигуратор GSM-контроллера охранной сигнализации\n"
                                           "КАРВЕЛО-1М 8x8, версия 6.0.\n\n"
                                           "Сайт производителя: %1")
                                .arg(makerSiteUrl().toString()),
                            this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    site_ = new QPushButton(QStringLiteral("Сайт производителя"), this);
    site_->setObjectName(QStringLiteral("Button_MakerSite"));
    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    close_->setObjectName(QStringLiteral("Button_MakerClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(site_);
    buttons->addWidget(close_);
    buttons->addStretch();
    layout->addWidget(title);
    // Stretch factor 1 gives any spare height to the text, which keeps the title at the top and
    // the buttons at the bottom.
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    connect(site_, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(makerSiteUrl()); });
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

}  // namespace karvelon::app
