/*
 * Draws a fixed schematic of the controller board that scales with the page and is bound to no
 * setting. ControllerPicture paints everything in paintEvent, in a 760 x 520 logical space that is
 * scaled and centred in the widget. Two lambdas repeat the shapes of the terminals and the blocks.
 * Its expanding size policy lets page() give it the spare height instead of adding a stretch below
 * it.
 */
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>

#include "pages/page_layout.h"
#include "pages/pages.h"

// The controller picture: a schematic of the board with its terminal blocks (eight wired
// inputs, six outputs, siren and relay, power, TM reader), the GSM module with its antenna,
// the SD card slot and the radio receiver, drawn to the size of the page.
namespace karvelon::pages {
namespace {

class ControllerPicture : public QWidget {
public:
    ControllerPicture() {
        // Below 640 x 460 the widget stops shrinking, and the scroll area from page() scrolls
        // instead.
        setMinimumSize(640, 460);
        // The expanding vertical policy is what page() checks before giving the picture the spare
        // height.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0x33, 0x3d, 0x4a);
        p.fillRect(rect(), palette().window());

        // Fit a 760 x 520 drawing into the page, centred, keeping its proportions.
        const double sx = width() / 800.0, sy = height() / 560.0, s = std::min(sx, sy);
        // s divides by 800 x 560, leaving a 20-unit margin around the 760 x 520 drawing. At the
        // 640 x 460 minimum, s = min(0.8, 0.82) = 0.8 and the origin moves to (16, 22).
        p.translate((width() - 760 * s) / 2, (height() - 520 * s) / 2);
        p.scale(s, s);

        // Enclosure and board.
        p.setPen(QPen(ink, 2));
        p.setBrush(QColor(0xe9, 0xec, 0xef));
        p.drawRoundedRect(QRectF(0, 0, 760, 520), 18, 18);
        p.setBrush(QColor(0x2f, 0x7d, 0x4f));
        // The board spans y 70 to 450 inside the enclosure; the bottom terminal row at y 456 lies
        // just below it, on the enclosure.
        p.drawRoundedRect(QRectF(40, 70, 680, 380), 10, 10);

        QFont title = font();
        title.setBold(true);
        title.setPointSizeF(15);
        p.setFont(title);
        p.setPen(ink);
        p.drawText(QRectF(0, 14, 760, 40), Qt::AlignCenter, QStringLiteral("Карвело 8x8"));

        QFont small = font();
        small.setPointSizeF(8.5);
        QFont label = font();
        label.setPointSizeF(10);
        label.setBold(true);

        // Terminal blocks: inputs along the top edge, outputs along the bottom edge.
        auto terminals = [&](double x, double y, const QStringList& names, bool top) {
            for (int i = 0; i < names.size(); ++i) {
                // Screws are 38 wide on a 44 pitch, so ten of them starting at x 60 end at 60 + 9
                // * 44 + 38 = 494.
                const QRectF screw(x + i * 44, y, 38, 30);
                p.setPen(QPen(ink, 1.5));
                p.setBrush(QColor(0x3b, 0x82, 0xc4));
                p.drawRect(screw);
                p.setBrush(QColor(0xd0, 0xd4, 0xd8));
                p.drawEllipse(screw.center(), 8, 8);
                p.drawLine(screw.center() + QPointF(-5, -5), screw.center() + QPointF(5, 5));
                p.setFont(small);
                // Top labels lie on the green board and are drawn white; bottom labels lie on the
                // light enclosure and are drawn in ink.
                p.setPen(top ? Qt::white : ink);
                const QRectF text(screw.x() - 4, top ? y + 34 : y + 34, 46, 18);
                p.drawText(text, Qt::AlignCenter, names[i]);
            }
        };
        QStringList inputs;
        for (int n = 1; n <= 8; ++n) inputs << QStringLiteral("ВХ%1").arg(n);
        // The top row holds the eight inputs plus two more terminals, ten in all, the same count
        // as the bottom row.
        terminals(60, 80, inputs + QStringList{QStringLiteral("ОБЩ"), QStringLiteral("ТМ")}, true);
        terminals(60, 456, {QStringLiteral("ВЫХ1"), QStringLiteral("ВЫХ2"), QStringLiteral("ВЫХ3"), QStringLiteral("ВЫХ4"),
                            QStringLiteral("ВЫХ5"), QStringLiteral("ВЫХ6"), QStringLiteral("Сирена"), QStringLiteral("Реле"),
                            QStringLiteral("+12В"), QStringLiteral("−")},
                  false);

        // Blocks on the board.
        auto block = [&](const QRectF& r, const QColor& fill, const QString& text) {
            p.setPen(QPen(ink, 1.5));
            p.setBrush(fill);
            p.drawRoundedRect(r, 6, 6);
            p.setFont(label);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
        };
        block(QRectF(80, 160, 180, 120), QColor(0x1f, 0x29, 0x33), QStringLiteral("Процессор"));
        block(QRectF(300, 160, 200, 150), QColor(0x44, 0x4f, 0x5a), QStringLiteral("GSM модуль"));
        block(QRectF(540, 160, 150, 90), QColor(0x6b, 0x4f, 0x8a), QStringLiteral("Радиоприемник"));
        block(QRectF(540, 280, 150, 70), QColor(0x8a, 0x6d, 0x2f), QStringLiteral("SD-карта"));
        block(QRectF(80, 310, 180, 60), QColor(0x5a, 0x62, 0x6b), QStringLiteral("SIM"));
        block(QRectF(300, 340, 200, 60), QColor(0x2c, 0x5e, 0x8f), QStringLiteral("USB / COM"));

        // The GSM module's antenna, on a short cable to the corner of the board.
        p.setPen(QPen(ink, 2.5));
        p.setBrush(Qt::NoBrush);
        // The cable leaves the GSM block's right edge at x 500 and runs to x 700, where the mast
        // rises to its tip at y 20, above the board.
        p.drawPolyline(QPolygonF({QPointF(500, 175), QPointF(520, 175), QPointF(520, 125), QPointF(700, 125)}));
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(700, 125), QPointF(700, 20));
        p.setBrush(ink);
        p.drawEllipse(QPointF(700, 20), 6, 6);

        // Status lamps.
        const QColor lamps[] = {QColor(0x3c, 0xc8, 0x4b), QColor(0xe5, 0x39, 0x35), QColor(0xf2, 0xb2, 0x2b)};
        const QString lampNames[] = {QStringLiteral("Сеть"), QStringLiteral("Охрана"), QStringLiteral("GSM")};
        // Three lamps sit 45 apart, at x 590, 635 and 680, and each name is centred in a 50-wide
        // box under its lamp.
        for (int i = 0; i < 3; ++i) {
            const QPointF c(590 + i * 45, 395);
            p.setPen(QPen(ink, 1));
            p.setBrush(lamps[i]);
            p.drawEllipse(c, 8, 8);
            p.setFont(small);
            p.setPen(Qt::white);
            p.drawText(QRectF(c.x() - 25, c.y() + 10, 50, 16), Qt::AlignCenter, lampNames[i]);
        }
    }
};

}  // namespace

// The picture reads nothing from the model, and the empty heading makes page() leave out the
// heading line.
QWidget* buildPicturePage(EditorModel&, QWidget* parent) { return page(QString(), new ControllerPicture, parent); }

}  // namespace karvelon::pages
