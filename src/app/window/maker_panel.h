#pragma once
#include <QFrame>
#include <QUrl>

class QPushButton;

namespace karvelon::app {

// The maker's web addresses. Placeholders until the maker's own addresses are known.
QUrl makerSiteUrl();
QUrl supportPageUrl();

// "О производителе": a panel over the pages with a word about the maker, a button to the
// maker's web site and "Закрыть".
class MakerPanel final : public QFrame {
    Q_OBJECT
public:
    explicit MakerPanel(QWidget* parent = nullptr);
    QPushButton* siteButton() const { return site_; }
    QPushButton* closeButton() const { return close_; }

private:
    QPushButton* site_;
    QPushButton* close_;
};

}  // namespace karvelon::app
