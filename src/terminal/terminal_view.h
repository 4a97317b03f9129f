#pragma once
#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "runtime/bytes.h"

struct VTerm;
struct VTermScreen;

namespace karvelon {

// A VT100/ANSI terminal of 80 columns by 100 rows: the device's bytes go in, escape
// sequences act on the screen, lines scrolled off the top stay in a scrollback reachable with
// the vertical scroll bar. The device talks Windows-1251, so bytes from 0x80 up are its
// letters, not 8-bit controls. A line feed moves down only and a carriage return back only,
// as on the real terminal; the controller ends its lines with both.
//
// Keys typed into the view are not shown (no local echo): each goes out through onTyped,
// one byte per character (Windows-1251), Enter as a lone carriage return.
class TerminalView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 100;
    // Lines kept above the screen; the oldest go first.
    static constexpr int kScrollbackLimit = 5000;

    explicit TerminalView(QWidget* parent = nullptr);
    ~TerminalView() override;

    // Bytes from the port, in arrival order; a sequence may be split anywhere.
    void feed(BytesView bytes);
    // Blank screen, cursor home, scrollback gone, default colours.
    void clearScreen();

    // Screen row 0..kRows-1 as text, trailing blanks dropped.
    QString lineText(int row) const;
    // Scrollback lines, oldest first.
    int scrollbackSize() const { return static_cast<int>(scrollback_.size()); }
    QString scrollbackLine(int index) const;

    // One cell as it is painted: colours resolved (reverse video applied).
    struct Cell {
        QString text;  // empty for a blank cell
        QColor foreground;
        QColor background;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    Cell cell(int row, int column) const;
    // Column (x) and row (y) of the cursor.
    QPoint cursor() const;

    // Every typed key as the bytes to send.
    std::function<void(const Bytes&)> onTyped;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct StoredCell {
        char32_t ch = 0;
        QColor foreground;
        QColor background;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    using StoredLine = std::vector<StoredCell>;

    friend struct TerminalViewCallbacks;  // libvterm's screen callbacks

    StoredCell storedCell(int row, int column) const;
    void updateScrollBars();
    void keepCursorInSight();
    QSize cellSize() const;

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::deque<StoredLine> scrollback_;
    QColor defaultForeground_{Qt::black};
    QColor defaultBackground_{Qt::white};
};

}  // namespace karvelon
