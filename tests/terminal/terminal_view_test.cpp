// The terminal view as a VT100/ANSI screen: escape sequences, colours, scrollback.
#include "config/cp1251.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "terminal/terminal_view.h"

using namespace karvelon;

namespace {

// Test texts are written in UTF-8 and turned into QString to compare with what the view shows.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Everything a test can see of the screen, for comparing two views.
QStringList snapshot(const TerminalView& v) {
    // Each row's text, then each cell's colour names with "b" and "u" for bold and underline, and
    // the cursor as column,row. Two views with the same screen give equal lists.
    QStringList out;
    for (int r = 0; r < TerminalView::kRows; ++r) {
        QString row = v.lineText(r) + "|";
        for (int c = 0; c < TerminalView::kColumns; ++c) {
            const TerminalView::Cell cell = v.cell(r, c);
            row += cell.foreground.name() + cell.background.name() + (cell.bold ? "b" : "") + (cell.underline ? "u" : "");
        }
        out << row;
    }
    out << QString("cursor %1,%2").arg(v.cursor().x()).arg(v.cursor().y());
    return out;
}

}  // namespace

TEST(TerminalView, StartsBlankBlackOnWhite) {
    TerminalView v;
    EXPECT_EQ(v.cursor(), QPoint(0, 0));
    const TerminalView::Cell c = v.cell(0, 0);
    EXPECT_EQ(c.foreground, QColor(Qt::black));
    EXPECT_EQ(c.background, QColor(Qt::white));
    EXPECT_TRUE(c.text.isEmpty());
}

TEST(TerminalView, EscapeSequencesActOnTheScreen) {
    struct Case {
        const char* name;
        Bytes input;
        int row, column;
        const char* text;
        QColor foreground, background;
        bool bold;
    };
    const QColor black(Qt::black), white(Qt::white);
    // Rows and columns here are 0-based while the escape sequences count from 1. In "cursor
    // moves", ESC[3;3H puts the cursor at row 2, column 2. ESC[2B takes it to row 4 and ESC[4C to
    // column 6, where Y lands. ESC[1A then puts Z at row 3, column 7. In "erase to end of line",
    // ESC[1;3H sets column 2, so K empties the cell where "c" was.
    const std::vector<Case> cases = {
        {"cursor position", "\x1b[5;10HX", 4, 9, "X", black, white, false},
        {"cursor moves", "\x1b[3;3H\x1b[2B\x1b[4CY\x1b[1AZ", 4, 6, "Y", black, white, false},
        {"red text", "\x1b[31mR\x1b[0mn", 0, 0, "R", QColor(224, 0, 0), white, false},
        {"default again after reset", "\x1b[31mR\x1b[0mn", 0, 1, "n", black, white, false},
        {"blue background", "\x1b[44mB", 0, 0, "B", black, QColor(0, 0, 224), false},
        {"bold", "\x1b[1mb", 0, 0, "b", black, white, true},
        {"reverse video", "\x1b[7mV", 0, 0, "V", white, black, false},
        {"clear screen keeps the cursor", "abc\r\ndef\x1b[2Jg", 1, 3, "g", black, white, false},
        {"erase to end of line", "abcdef\x1b[1;3H\x1b[K", 0, 2, "", black, white, false},
        {"carriage return overwrites", "abc\rX", 0, 0, "X", black, white, false},
        {"line feed keeps the column", "ab\ncd", 1, 2, "c", black, white, false},
        {"Windows-1251 letters", toCp1251("Ж"), 0, 0, "Ж", black, white, false},
    };
    // A fresh view for each case, so colours and attributes set by one case cannot reach the next.
    for (const Case& c : cases) {
        TerminalView v;
        v.feed(c.input);
        const TerminalView::Cell cell = v.cell(c.row, c.column);
        EXPECT_EQ(cell.text, q(c.text)) << c.name;
        EXPECT_EQ(cell.foreground, c.foreground) << c.name << " " << cell.foreground.name().toStdString();
        EXPECT_EQ(cell.background, c.background) << c.name << " " << cell.background.name().toStdString();
        EXPECT_EQ(cell.bold, c.bold) << c.name;
    }
}

TEST(TerminalView, ClearScreenRemovesEverythingElseOnTheLine) {
    TerminalView v;
    v.feed("abc\r\ndef\x1b[2J");
    EXPECT_EQ(v.lineText(0), "");
    EXPECT_EQ(v.lineText(1), "");
    // QPoint holds the column as x and the row as y. The cursor stays after "def" on the second
    // row.
    EXPECT_EQ(v.cursor(), QPoint(3, 1));
}

TEST(TerminalView, BytesSplitAnywhereGiveTheSameScreen) {
    const Bytes stream = "\x1b[2J\x1b[H\x1b[1;33;44m" + toCp1251("Тревога") + "\x1b[0m\r\n\x1b[10;20H\x1b[4mok\x1b[24m";
    TerminalView whole;
    whole.feed(stream);
    TerminalView bytewise;
    // Feeding one byte at a time cuts every escape sequence apart, so the parser has to carry a
    // partial sequence over from one feed to the next.
    for (char b : stream) bytewise.feed(Bytes(1, b));
    EXPECT_EQ(snapshot(bytewise), snapshot(whole));
    EXPECT_EQ(whole.lineText(0), q("Тревога"));
    // ESC[10;20H starts "ok" at row 9, column 19, so the line reads as nineteen spaces and then
    // "ok".
    EXPECT_EQ(whole.lineText(9), q("                   ok"));
}

TEST(TerminalView, LinesScrolledOffTheScreenStayInTheScrollback) {
    TerminalView v;
    v.resize(400, 300);
    Bytes text;
    for (int i = 1; i <= 150; ++i) text += "line " + std::to_string(i) + "\r\n";
    v.feed(text);
    // 150 lines and the empty line under them: 51 scrolled off a screen of 100 rows.
    ASSERT_EQ(v.scrollbackSize(), 51);
    EXPECT_EQ(v.scrollbackLine(0), "line 1");
    EXPECT_EQ(v.scrollbackLine(50), "line 51");
    EXPECT_EQ(v.lineText(0), "line 52");
    EXPECT_EQ(v.lineText(98), "line 150");
    // The scroll bar reaches the oldest line and follows the cursor to the bottom.
    EXPECT_EQ(v.verticalScrollBar()->minimum(), 0);
    EXPECT_EQ(v.verticalScrollBar()->value(), v.verticalScrollBar()->maximum());
    EXPECT_GT(v.verticalScrollBar()->maximum(), 51);

    // clearScreen drops the scrollback along with the screen.
    v.clearScreen();
    EXPECT_EQ(v.scrollbackSize(), 0);
    EXPECT_EQ(v.lineText(0), "");
}

TEST(TerminalView, OutputWhileSmallIsSeenWholeOnceTheViewGrows) {
    TerminalView v;
    v.resize(300, 60);  // a few lines only
    v.show();
    Bytes text;
    for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + "\r\n";
    v.feed(text);
    // Ten lines overflow the few rows visible at this height, so the scroll bar has moved down to
    // follow the cursor. Once the view is tall enough for every row, it returns to 0.
    ASSERT_GT(v.verticalScrollBar()->value(), 0);  // following the cursor down
    v.resize(300, 600);
    EXPECT_EQ(v.verticalScrollBar()->value(), 0);
}

TEST(TerminalView, ScrollbackDropsTheOldestLinesBeyondItsLimit) {
    TerminalView v;
    Bytes text;
    // With the empty line after the last CRLF there are limit + kRows + 11 lines. The screen keeps
    // kRows of them, so limit + 11 scroll off, and only the newest `limit` stay, dropping 11.
    const int lines = TerminalView::kScrollbackLimit + TerminalView::kRows + 10;
    for (int i = 1; i <= lines; ++i) text += std::to_string(i) + "\r\n";
    v.feed(text);
    ASSERT_EQ(v.scrollbackSize(), TerminalView::kScrollbackLimit);
    EXPECT_EQ(v.scrollbackLine(0), "12");  // lines 1..11 dropped
}

TEST(TerminalView, TerminalAnswersAreNotTyped) {
    TerminalView v;
    Bytes typed;
    v.onTyped = [&](const Bytes& b) { typed += b; };
    // ESC[6n and ESC[c ask a terminal to report. The view must not pass any reply out through
    // onTyped.
    v.feed("\x1b[6n\x1b[c");  // cursor position and device attribute requests
    EXPECT_TRUE(typed.empty());
}
