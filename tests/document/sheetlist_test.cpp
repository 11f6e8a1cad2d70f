// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheetlist.h"

#include <gtest/gtest.h>

namespace {
using R = TSheetRange;
}

// The items of a list as written; a bad item is left out and makes the list bad.
TEST(SheetList, Ranges) {
    const struct {
        const char* Text;
        std::vector<R> Ranges;
        bool Good;
    } cases[] = {
        {"1,3-5", {{1, 1}, {3, 5}}, true},
        {" 3 , 1 - 2 ", {{3, 3}, {1, 2}}, true},
        {"4-2", {{4, 2}}, true},
        {"-2", {{-2, -2}}, true},
        {"-3-5", {{-3, 5}}, true},
        {"2147483600-2147483647", {{2147483600, 2147483647}}, true},
        {"1-9999999999", {{1, 9999999999}}, true},
        {"1,,2", {{1, 1}, {2, 2}}, false},
        {"x,2", {{2, 2}}, false},
        {"1-2-3", {}, false},
        {"1-", {}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        std::vector<R> ranges;
        EXPECT_EQ(ParseSheetRanges(QString::fromUtf8(c.Text), ranges), c.Good) << c.Text;
        EXPECT_EQ(ranges, c.Ranges) << c.Text;
    }
}

// The command line takes a list only when all of it is right, and names the first number past
// the document's sheets without walking any range.
TEST(SheetList, StrictListsAndTheirSheets) {
    const struct {
        const char* Text;
        bool Valid;
        std::vector<int> Sheets; // 0-based, of a document of 5 sheets
        qint64 Missing;          // 0 when every sheet exists
    } cases[] = {
        {"1,3-5", true, {0, 2, 3, 4}, 0},
        {"3,1,3", true, {2, 0, 2}, 0},
        {"2-7", true, {}, 6},
        {"1,9,2", true, {}, 9},
        {"2147483600-2147483647", true, {}, 2147483600},
        {"4-2", false, {}, 0},
        {"0", false, {}, 0},
        {"-1", false, {}, 0},
        {"1,x", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::vector<R> ranges = ParseStrictSheetList(QString::fromUtf8(c.Text));
        EXPECT_EQ(!ranges.empty(), c.Valid);
        if (!c.Valid) continue;
        std::vector<int> sheets;
        qint64 missing = 0;
        EXPECT_EQ(ResolveSheetList(ranges, 5, sheets, missing), c.Missing == 0);
        if (c.Missing == 0)
            EXPECT_EQ(sheets, c.Sheets);
        else
            EXPECT_EQ(missing, c.Missing);
    }
}

// Printing reads leniently: reversed ranges turn round, repeats and sheets out of range vanish.
TEST(SheetList, LenientSheets) {
    std::vector<R> ranges;
    ParseSheetRanges(QStringLiteral("5-4,x,1,1,0,2147483600-2147483647,-4-2"), ranges);
    EXPECT_EQ(SheetsInRanges(ranges, 6), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(SheetsInRanges({{4, 9999999999}}, 5), (std::vector<int>{3, 4}));
    EXPECT_TRUE(SheetsInRanges({{2147483600, 2147483647}}, 5).empty());
}
