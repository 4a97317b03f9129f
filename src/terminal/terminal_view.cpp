/*
 * Draws a libvterm screen inside a Qt scroll area. feed converts the controller's Windows-1251
 * bytes to UTF-8 and writes them into libvterm. libvterm's screen callbacks then ask for repaints
 * and hand over each line scrolled off the top, which is kept as StoredCell copies in scrollback_.
 * Painting treats scrollback and the live screen as one sequence of lines, scrollback first,
 * indexed by the vertical scroll bar's value, so updateScrollBars and keepCursorInSight follow
 * every change to scrollback size or cursor. Typed keys never enter libvterm: keyPressEvent turns
 * them into bytes for onTyped.
 */
#include "terminal/terminal_view.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include <vterm.h>

#include "config/cp1251.h"

namespace karvelon {

namespace {

// A wide character's second cell holds this in place of a character.
constexpr uint32_t kWideContinuation = 0xFFFFFFFFu;
// Space between the frame and the first column, so letters do not touch the border.
constexpr int kMargin = 4;

// libvterm may hold a colour as a palette index; converting it through the screen first makes the
// rgb fields valid whatever kind of colour the cell had.
QColor toQColor(const VTermScreen* screen, VTermColor colour) {
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return QColor(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

}  // namespace

// Turns libvterm cells into StoredCell. As a friend it reaches screen_ and scrollback_, and
// storedCell uses it too, so live cells and scrollback cells come out alike.
struct TerminalViewCallbacks {
    static TerminalView::StoredCell stored(const VTermScreen* screen, const VTermScreenCell& c) {
        TerminalView::StoredCell s;
        // The right half of a wide character is stored as 0, a blank, so it paints as a space and
        // not as a second glyph.
        s.ch = c.chars[0] == kWideContinuation ? 0 : c.chars[0];
        s.foreground = toQColor(screen, c.fg);
        s.background = toQColor(screen, c.bg);
        // Reverse video is resolved once here, so painting and cell() see only final colours;
        // default black on white becomes white on black.
        if (c.attrs.reverse) std::swap(s.foreground, s.background);
        s.bold = c.attrs.bold;
        s.italic = c.attrs.italic;
        s.underline = c.attrs.underline != VTERM_UNDERLINE_OFF;
        return s;
    }

    // Returning 1 tells libvterm the event is handled. The rectangle is ignored and the whole
    // viewport is repainted.
    static int damage(VTermRect, void* user) {
        static_cast<TerminalView*>(user)->viewport()->update();
        return 1;
    }
    // Cursor moves repaint too, because the cursor box is drawn by paintEvent and not by libvterm.
    static int moveCursor(VTermPos, VTermPos, int, void* user) {
        static_cast<TerminalView*>(user)->viewport()->update();
        return 1;
    }
    // A line scrolled off the top: kept, so earlier output stays reachable.
    static int pushLine(int cols, const VTermScreenCell* cells, void* user) {
        auto* view = static_cast<TerminalView*>(user);
        TerminalView::StoredLine line;
        line.reserve(static_cast<std::size_t>(cols));
        // Each cell is resolved exactly as a live cell would be, colours and reverse video
        // included.
        for (int c = 0; c < cols; ++c) line.push_back(stored(view->screen_, cells[c]));
        view->scrollback_.push_back(std::move(line));
        // At the limit the oldest line goes. With 5000 kept, the 5001st push drops index 0, so
        // every scrollback index shifts down by one.
        if (view->scrollback_.size() > static_cast<std::size_t>(TerminalView::kScrollbackLimit))
            view->scrollback_.pop_front();
        return 1;
    }
};

namespace {

// Positional initialiser: the order must follow VTermScreenCallbacks' fields, as the trailing
// names mark. Any fields after the last one listed are zero-initialised.
const VTermScreenCallbacks kScreenCallbacks = {
    &TerminalViewCallbacks::damage,     // damage
    nullptr,                            // moverect: redrawn through damage
    &TerminalViewCallbacks::moveCursor, // movecursor
    nullptr,                            // settermprop
    nullptr,                            // bell
    nullptr,                            // resize: the size is fixed
    &TerminalViewCallbacks::pushLine,   // sb_pushline
    nullptr,                            // sb_popline: never grows back
};

// The terminal's own answers (to status requests) are not sent: only what the user types
// goes to the controller.
void dropOutput(const char*, size_t, void*) {}

}  // namespace

TerminalView::TerminalView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // With input methods off, every key arrives as a key press that keyPressEvent can turn into
    // bytes.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, defaultBackground_);
    pal.setColor(QPalette::Window, defaultBackground_);
    viewport()->setPalette(pal);

    // libvterm takes rows first, then columns: 100 by 80.
    vt_ = vterm_new(kRows, kColumns);
    // UTF-8 mode matches feed, which converts the controller's bytes before writing them.
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &dropOutput, nullptr);
    screen_ = vterm_obtain_screen(vt_);
    // this is the user pointer each callback casts back to TerminalView.
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    VTermColor fg;
    VTermColor bg;
    vterm_color_rgb(&fg, 0, 0, 0);
    vterm_color_rgb(&bg, 255, 255, 255);
    // Default colours are set before the reset, so the cleared screen is black on white. That
    // matches defaultForeground_ and defaultBackground_, which blank and out-of-range cells use.
    vterm_state_set_default_colors(vterm_obtain_state(vt_), &fg, &bg);
    vterm_screen_reset(screen_, 1);
    // Even before any output arrives, the scroll range has to cover the screen's 100 rows.
    updateScrollBars();
}

TerminalView::~TerminalView() { vterm_free(vt_); }

void TerminalView::feed(BytesView bytes) {
    // Empty input returns at once, with no repaint and no scrolling.
    if (bytes.empty()) return;
    // The controller's text is Windows-1251; the terminal reads UTF-8. Each byte stands on
    // its own, so a sequence split between chunks is still whole after conversion.
    const std::string utf8 = fromCp1251(bytes);
    vterm_input_write(vt_, utf8.data(), utf8.size());
    // Flushing makes libvterm deliver pending damage now, so the damage callback's repaint covers
    // this chunk.
    vterm_screen_flush_damage(screen_);
    // Scroll bars are updated first, so keepCursorInSight works against a range that already
    // includes lines pushed by this input.
    updateScrollBars();
    keepCursorInSight();
    viewport()->update();
}

void TerminalView::clearScreen() {
    vterm_screen_reset(screen_, 1);
    // scrollback_ is held here, not in libvterm, so the reset leaves it and it is cleared by hand.
    scrollback_.clear();
    updateScrollBars();
    keepCursorInSight();
    viewport()->update();
}

TerminalView::StoredCell TerminalView::storedCell(int row, int column) const {
    VTermScreenCell c{};
    // An out-of-range position or a failed read gives a blank cell in default colours, so
    // paintEvent can ask for any column.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns ||
        !vterm_screen_get_cell(screen_, VTermPos{row, column}, &c))
        return StoredCell{0, defaultForeground_, defaultBackground_};
    return TerminalViewCallbacks::stored(screen_, c);
}

namespace {

// Builds a line from cellAt(c), turning each 0 into a space, then drops trailing spaces. Cells
// 'O','K',0,0 give "OK".
template <class CellAt>
QString textOf(int columns, CellAt cellAt) {
    QString text;
    for (int c = 0; c < columns; ++c) {
        const char32_t ch = cellAt(c);
        if (ch == 0) text += QLatin1Char(' ');
        else text += QString::fromUcs4(&ch, 1);
    }
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

}  // namespace

QString TerminalView::lineText(int row) const {
    return textOf(kColumns, [&](int c) {
        VTermScreenCell cell{};
        // An invalid row gives 0 for every column, so the result is an empty string.
        if (row < 0 || row >= kRows || !vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell)) return char32_t{0};
        return cell.chars[0] == kWideContinuation ? char32_t{0} : char32_t{cell.chars[0]};
    });
}

QString TerminalView::scrollbackLine(int index) const {
    // An out-of-range index returns an empty string, the same as a blank line.
    if (index < 0 || index >= scrollbackSize()) return {};
    const StoredLine& line = scrollback_[static_cast<std::size_t>(index)];
    return textOf(static_cast<int>(line.size()), [&](int c) { return line[static_cast<std::size_t>(c)].ch; });
}

TerminalView::Cell TerminalView::cell(int row, int column) const {
    const StoredCell s = storedCell(row, column);
    Cell out;
    // A blank cell leaves text empty, and so does a wide character's second half, since stored()
    // made it 0.
    if (s.ch != 0) out.text = QString::fromUcs4(&s.ch, 1);
    out.foreground = s.foreground;
    out.background = s.background;
    out.bold = s.bold;
    out.italic = s.italic;
    out.underline = s.underline;
    return out;
}

QPoint TerminalView::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    // libvterm reports row then column; QPoint takes x first, so the column becomes x.
    return {pos.col, pos.row};
}

QSize TerminalView::cellSize() const {
    const QFontMetrics fm(font());
    // Cell width is the width of 'M' in the fixed font. Both sides are at least 1, so divisions by
    // the cell height elsewhere never divide by zero.
    return {std::max(1, fm.horizontalAdvance(QLatin1Char('M'))), std::max(1, fm.height())};
}

QSize TerminalView::sizeHint() const {
    const QSize cs = cellSize();
    const int frame = 2 * frameWidth();
    // Wide enough for all 80 columns plus margins, scroll bar and frame, but only 25 lines tall;
    // the rest of the 100 rows is reached by scrolling.
    return {kColumns * cs.width() + 2 * kMargin + verticalScrollBar()->sizeHint().width() + frame,
            25 * cs.height() + horizontalScrollBar()->sizeHint().height() + frame};
}

void TerminalView::updateScrollBars() {
    const QSize cs = cellSize();
    const QSize vp = viewport()->size();
    const int visibleLines = std::max(1, vp.height() / cs.height());
    const int totalLines = scrollbackSize() + kRows;
    // The scroll value is the first line shown out of scrollback plus screen. 10 scrollback lines,
    // 100 rows and 25 visible lines give a range of 0..85.
    verticalScrollBar()->setRange(0, std::max(0, totalLines - visibleLines));
    verticalScrollBar()->setPageStep(visibleLines);
    verticalScrollBar()->setSingleStep(1);
    // Measured in pixels: the amount by which 80 columns plus both margins exceed the viewport
    // width, or zero when everything fits.
    horizontalScrollBar()->setRange(0, std::max(0, kColumns * cs.width() + 2 * kMargin - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(cs.width());
}

void TerminalView::keepCursorInSight() {
    const int visibleLines = std::max(1, viewport()->height() / cellSize().height());
    const int line = scrollbackSize() + cursor().y();
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value()) bar->setValue(line);
    else if (line >= bar->value() + visibleLines) bar->setValue(line - visibleLines + 1);
}

void TerminalView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // Grown (often: shown for the first time after output came in while hidden), the view
    // shows as much as fits above the cursor, unless the user had scrolled further up.
    const int visibleLines = std::max(1, viewport()->height() / cellSize().height());
    // The topmost line that still shows the cursor at the bottom. With no scrollback, cursor row 5
    // and 30 visible lines, max(0, -24) gives 0.
    const int lowestTop = std::max(0, scrollbackSize() + cursor().y() - visibleLines + 1);
    if (verticalScrollBar()->value() > lowestTop) verticalScrollBar()->setValue(lowestTop);
}

void TerminalView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QSize cs = cellSize();
    const int firstLine = verticalScrollBar()->value();
    const int xOffset = kMargin - horizontalScrollBar()->value();
    // The extra line draws a partly visible last line.
    const int visibleLines = viewport()->height() / cs.height() + 1;
    const int history = scrollbackSize();
    const QPoint cur = cursor();
    p.fillRect(viewport()->rect(), defaultBackground_);

    const QFont normal = font();
    for (int i = 0; i < visibleLines; ++i) {
        const int line = firstLine + i;
        // Stops after the last screen row; the viewport below it keeps the background fill.
        if (line >= history + kRows) break;
        const int y = i * cs.height();
        // Lines below history come from scrollback_, with short lines padded by blanks. Later
        // lines map to screen row line - history.
        const auto cellAt = [&](int c) {
            if (line < history) {
                const StoredLine& l = scrollback_[static_cast<std::size_t>(line)];
                return c < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(c)] : StoredCell{0, defaultForeground_, defaultBackground_};
            }
            return storedCell(line - history, c);
        };
        // Runs of cells alike are painted as one string.
        int c = 0;
        while (c < kColumns) {
            const StoredCell first = cellAt(c);
            QString run;
            int end = c;
            while (end < kColumns) {
                const StoredCell s = cellAt(end);
                // A run breaks only on colour or style; different characters stay in one run.
                if (s.foreground != first.foreground || s.background != first.background || s.bold != first.bold ||
                    s.italic != first.italic || s.underline != first.underline)
                    break;
                run += s.ch == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&s.ch, 1);
                ++end;
            }
            const QRect area(xOffset + c * cs.width(), y, (end - c) * cs.width(), cs.height());
            // The default background is already filled, so only other backgrounds are painted.
            if (first.background != defaultBackground_) p.fillRect(area, first.background);
            // A run of spaces draws no text; its background was handled above.
            if (!run.trimmed().isEmpty()) {
                QFont f = normal;
                f.setBold(first.bold);
                f.setItalic(first.italic);
                f.setUnderline(first.underline);
                p.setFont(f);
                p.setPen(first.foreground);
                // TextDontClip lets glyphs wider than the run's area still show.
                p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, run);
            }
            c = end;
        }
        // The cursor line is scrollback size plus the cursor row. It is filled translucent when
        // focused and outlined otherwise.
        if (line == history + cur.y()) {
            const QRect box(xOffset + cur.x() * cs.width(), y, cs.width(), cs.height());
            if (hasFocus()) {
                p.fillRect(box, QColor(0, 0, 0, 110));
            } else {
                p.setPen(defaultForeground_);
                p.drawRect(box.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    // Without a receiver, keys are dropped and not passed on to the scroll area.
    if (!onTyped) return;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: onTyped("\r"); return;  // no line feed after it
        case Qt::Key_Backspace: onTyped("\x08"); return;
        case Qt::Key_Tab: onTyped("\t"); return;
        case Qt::Key_Escape: onTyped("\x1b"); return;
        case Qt::Key_Up: onTyped("\x1b[A"); return;
        case Qt::Key_Down: onTyped("\x1b[B"); return;
        case Qt::Key_Right: onTyped("\x1b[C"); return;
        case Qt::Key_Left: onTyped("\x1b[D"); return;
        default: break;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        // Keys that produce no text go to the scroll area's own handling.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // One byte per character, in the controller's code page.
    for (const Bytes::value_type b : toCp1251(text.toStdString())) onTyped(Bytes(1, b));
}

// Tab belongs to the line, not to focus navigation.
bool TerminalView::focusNextPrevChild(bool) { return false; }

}  // namespace karvelon
