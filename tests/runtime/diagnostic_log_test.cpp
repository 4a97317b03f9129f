/*
 * Checks that a log of capacity three keeps only its newest lines, counts the dropped ones, joins
 * the kept lines with CR LF, and resets both lines and count on clear.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "runtime/diagnostic_log.h"

using namespace karvelon;

TEST(DiagnosticLog, KeepsOnlyTheNewestLinesOnceFull) {
    DiagnosticLog log(3);
    for (int i = 1; i <= 5; ++i) log.append("line " + std::to_string(i));
    EXPECT_EQ(log.lines(), (std::deque<std::string>{"line 3", "line 4", "line 5"}));
    EXPECT_EQ(log.droppedLines(), 2u);
    EXPECT_EQ(log.text(), "line 3\r\nline 4\r\nline 5");
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.droppedLines(), 0u);
}
