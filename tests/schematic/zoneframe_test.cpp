// SPDX-License-Identifier: GPL-3.0-or-later
// The zone frame of a form sheet: its elements, their order, places, labels and style.
#include "document/sheet.h"
#include "elements/polyline.h"
#include "elements/text.h"
#include "elements/textsettings.h"
#include "schematic/zoneframe.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Z = TZoneLabels;

// Settings with only the four sides chosen; font, height and the rest keep their defaults.
TZoneFrameSettings Sides(Z top, Z bottom, Z left, Z right) {
    TZoneFrameSettings s;
    s.Top = top;
    s.Bottom = bottom;
    s.Left = left;
    s.Right = right;
    return s;
}

// Centre of the element's bounds, used to check where labels sit.
TRPoint Centre(const TElement& e) {
    const TRRect b = e.GetBounds();
    return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

// The frame as one word per element: "R" a closed five-point line, "|" a divider, "+" a corner
// separator, otherwise the label's text.
QString Shape(const TElementList& list) {
    QStringList words;
    for (const TElementPtr& e : list) {
        if (auto* t = dynamic_cast<const TText*>(e.get())) {
            words << t->ShownText;
        } else if (auto* l = dynamic_cast<const TPolyLine*>(e.get())) {
            // A divider has two points, the corner piece three, and the rectangles five because
            // they close on their first point.
            words << (l->PointCount() == 5 ? "R" : l->PointCount() == 3 ? "+" : "|");
        } else {
            // Any other element gives "?", which no expected shape contains.
            words << "?";
        }
    }
    return words.join(' ');
}

// Element 0 is the rectangle around the grid and element 1 is the outer rectangle enlarged by the
// label margins; points 0 and 2 are its opposite corners.
TRRect OuterOf(const TElementList& list) {
    const auto& l = dynamic_cast<const TPolyLine&>(*list.at(1));
    return {l.Points[0].X, l.Points[0].Y, l.Points[2].X, l.Points[2].Y};
}

} // namespace

// Order: both rectangles, then column labels, then row labels, then corners. Each column gives a
// divider and its label, the last one without a divider; with both a top and a bottom side, each
// column gives a divider and a label for each side. Each labelled side moves its edge out by 48,
// so the defaults reach 52 at left and top. A corner piece is added for each pair of adjacent
// labelled sides, so a single side gives none.
TEST(ZoneFrame, SidesMarginsAndOrder) {
    TZoneGrid small; // 4 columns and 3 rows over the default area
    small.Columns = 4;
    small.Rows = 3;
    struct {
        const char* Name;
        TZoneFrameSettings Settings;
        TZoneGrid Grid;
        TRRect Outer;
        const char* Shape;
    } cases[] = {
        {"defaults: numbers above, letters left, one corner",
         {},
         small,
         {52, 52, 2900, 2000},
         "R R | 1 | 2 | 3 4 | A | B C +"},
        {"all sides off: two identical rectangles",
         Sides(Z::None, Z::None, Z::None, Z::None),
         small,
         {100, 100, 2900, 2000},
         "R R"},
        {"right letters without left: each row its letter",
         Sides(Z::None, Z::None, Z::None, Z::Letters),
         small,
         {100, 100, 2948, 2000},
         "R R | A | B C"},
        {"all four sides: column labels top then bottom, rows left then right",
         Sides(Z::Numbers, Z::Numbers, Z::Letters, Z::Letters),
         small,
         {52, 52, 2948, 2048},
         "R R | 1 | 1 | 2 | 2 | 3 | 3 4 4 | A | A | B | B C C + + + +"},
        {"bottom and right only: corner at the lower right",
         Sides(Z::None, Z::Letters, Z::None, Z::Numbers),
         small,
         {100, 100, 2948, 2048},
         "R R | A | B | C D | 1 | 2 3 +"},
    };
    for (const auto& c : cases) {
        const TElementList frame = BuildZoneFrame(c.Grid, c.Settings);
        EXPECT_EQ(Shape(frame), c.Shape) << c.Name;
        EXPECT_EQ(OuterOf(frame), c.Outer) << c.Name;
        EXPECT_EQ(ZoneFrameOuter(c.Grid, c.Settings), c.Outer) << c.Name;
        // Every frame element lies on the form layer.
        for (const TElementPtr& e : frame)
            EXPECT_TRUE(e->FormLayer) << c.Name;
    }
}

// Indices 2 to 20 alternate divider and column label, ending with label "10" at 20; indices 21 to
// 35 do the same for rows, ending with "H"; the corner is last. Column 1's label sits at 100 + 280
// / 2 = 240 and row A's at 100 + 237.5 / 2 = 218.75, both at 76, the middle of the band from 52 to
// 100.
TEST(ZoneFrame, DefaultGridPlacesDividersLabelsAndCorner) {
    const TZoneGrid grid; // 2800 x 1900 at (100, 100), 10 columns, 8 rows
    const TElementList frame = BuildZoneFrame(grid, {});
    // 2 rectangles, 10 column labels, 9 column dividers, 8 row labels, 7 row dividers and one
    // corner.
    ASSERT_EQ(frame.size(), 2u + 10 + 9 + 8 + 7 + 1);

    auto points = [&](size_t i) { return dynamic_cast<const TPolyLine&>(*frame[i]).Points; };
    EXPECT_EQ(points(0),
              (TRPointArray{{100, 100}, {2900, 100}, {2900, 2000}, {100, 2000}, {100, 100}}));
    EXPECT_EQ(points(1), (TRPointArray{{52, 52}, {2900, 52}, {2900, 2000}, {52, 2000}, {52, 52}}));
    EXPECT_EQ(points(2), (TRPointArray{{380, 52}, {380, 100}})) << "first column divider";
    EXPECT_EQ(points(21), (TRPointArray{{52, 337.5f}, {100, 337.5f}})) << "first row divider";
    // The corner piece closes the square where the top and left bands meet.
    EXPECT_EQ(points(frame.size() - 1), (TRPointArray{{52, 100}, {100, 100}, {100, 52}}))
        << "the corner at the top left";

    struct {
        size_t Index;
        const char* Text;
        TRPoint Centre;
    } labels[] = {
        {3, "1", {240, 76}},      {5, "2", {520, 76}},       {20, "10", {2760, 76}},
        {22, "A", {76, 218.75f}}, {35, "H", {76, 1881.25f}},
    };
    for (const auto& l : labels) {
        const auto& t = dynamic_cast<const TText&>(*frame.at(l.Index));
        EXPECT_EQ(t.ShownText, l.Text);
        const TRPoint c = Centre(t);
        EXPECT_NEAR(c.X, l.Centre.X, 0.01) << l.Text;
        EXPECT_NEAR(c.Y, l.Centre.Y, 0.01) << l.Text;
    }
}

// The tool presets are changed and then restored right after building, before any expectation, so
// a failing check cannot leave them changed for later tests. Labels take only font name and height
// from the settings and are plain, black and unfilled; lines keep the default style. The 18 texts
// are the 10 column and 8 row labels, and 100 - 70 = 30 is 1.2 times 25.
TEST(ZoneFrame, LabelsAndLinesTakeTheFactoryStyleNotTheToolPresets) {
    const TLineStyle savedLine = g_PolyLineStyle;
    const TTextStyle savedText = g_TextSettings.Text;
    g_TextSettings.Text.Bold = true;
    g_TextSettings.Text.TextFill = true;
    g_TextSettings.Text.Color = clRed;
    g_PolyLineStyle.LineWidth = 9;
    g_PolyLineStyle.LineColor = clRed;
    g_PolyLineStyle.FinishEnd = 1;
    TZoneFrameSettings s;
    s.FontName = "Courier New";
    s.TextHeight = 25;
    const TElementList frame = BuildZoneFrame(TZoneGrid{}, s);
    g_PolyLineStyle = savedLine;
    g_TextSettings.Text = savedText;
    int texts = 0;
    for (const TElementPtr& e : frame) {
        if (auto* t = dynamic_cast<const TText*>(e.get())) {
            ++texts;
            EXPECT_EQ(t->Font.Name, "Courier New");
            EXPECT_EQ(t->Font.Height, 25);
            EXPECT_EQ(t->Font.Style, 0);
            EXPECT_EQ(t->Font.Color, clBlack);
            EXPECT_FALSE(t->Fill);
        } else {
            const auto& l = dynamic_cast<const TPolyLine&>(*e);
            EXPECT_EQ(l.Style(), TLineStyle{});
        }
    }
    EXPECT_EQ(texts, 18);
    EXPECT_EQ(ZoneFrameOuter(TZoneGrid{}, s).Left, 70) << "the margin is 1.2 text heights";
}

// A side grows when its last label needs two characters: 27 letter rows end at AA, 10 number rows
// at 10, and rows 6 to 10 on the right also end at 10. The left edge then moves from 52 to 52 - 24
// = 28, and the right edge from 2948 to 2972. With no top or bottom side there are no corners, so
// the last element is the last row label.
TEST(ZoneFrame, RowSidesWidenForTwoDigitsOrTwoLetters) {
    // m = 48 at the default height; a side that needs it grows by m / 2.
    struct {
        const char* Name;
        Z Left, Right;
        int Rows, FirstRow;
        float OuterLeft, OuterRight;
        const char* LastRowLabel;
    } cases[] = {
        {"26 letter rows: one margin", Z::Letters, Z::None, 26, 1, 52, 2900, "Z"},
        {"27 letter rows: one and a half", Z::Letters, Z::None, 27, 1, 28, 2900, "AA"},
        {"26 letter rows from 0 end at Z", Z::Letters, Z::None, 26, 0, 52, 2900, "Z"},
        {"27 letter rows from 0 end at AA", Z::Letters, Z::None, 27, 0, 28, 2900, "AA"},
        {"9 number rows: one margin", Z::Numbers, Z::None, 9, 1, 52, 2900, "9"},
        {"10 number rows: one and a half", Z::Numbers, Z::None, 10, 1, 28, 2900, "10"},
        {"the right side by the same test", Z::None, Z::Numbers, 5, 6, 100, 2972, "10"},
        {"letters left, numbers right", Z::Letters, Z::Numbers, 12, 1, 52, 2972, "12"},
    };
    for (const auto& c : cases) {
        TZoneGrid g;
        g.Rows = c.Rows;
        g.FirstRow = c.FirstRow;
        const TElementList frame = BuildZoneFrame(g, Sides(Z::None, Z::None, c.Left, c.Right));
        const TRRect outer = OuterOf(frame);
        EXPECT_EQ(outer.Left, c.OuterLeft) << c.Name;
        EXPECT_EQ(outer.Right, c.OuterRight) << c.Name;
        EXPECT_EQ(dynamic_cast<const TText&>(*frame.back()).ShownText, c.LastRowLabel) << c.Name;
    }
    // The labels of the wide side stay centred in it.
    TZoneGrid g;
    g.Rows = 27;
    const TElementList frame = BuildZoneFrame(g, Sides(Z::None, Z::None, Z::Letters, Z::None));
    // frame[3] is the first row label; centred in the band from 28 to 100, it sits at 64.
    EXPECT_NEAR(Centre(*frame[3]).X, 64, 0.01);
}

// Top letters and bottom numbers label the same column. With first number 5 the letters start at
// E, the fifth letter, while first number 0 still starts at A and so runs one ahead.
TEST(ZoneFrame, LetterLabelsStepOnWhenTheirFirstNumberIsZero) {
    TZoneGrid g;
    g.Columns = 3;
    g.Rows = 2;
    struct {
        const char* Name;
        int FirstColumn, FirstRow;
        const char* Shape;
    } cases[] = {
        {"first numbers 1", 1, 1, "R R | A | 1 | B | 2 C 3 | 1 | A 2 B + + + +"},
        {"first column 0: column letters from A", 0, 1,
         "R R | A | 0 | B | 1 C 2 | 1 | A 2 B + + + +"},
        {"first row 0: row letters from A", 1, 0, "R R | A | 1 | B | 2 C 3 | 0 | A 1 B + + + +"},
        {"first numbers 5", 5, 5, "R R | E | 5 | F | 6 G 7 | 5 | E 6 F + + + +"},
    };
    for (const auto& c : cases) {
        g.FirstColumn = c.FirstColumn;
        g.FirstRow = c.FirstRow;
        const TElementList frame =
            BuildZoneFrame(g, Sides(Z::Letters, Z::Numbers, Z::Numbers, Z::Letters));
        EXPECT_EQ(Shape(frame), c.Shape) << c.Name;
    }
    // 703 = 26 + 26 * 26 + 1, the first three-letter label.
    EXPECT_EQ(ZoneFrameLabel(Z::Letters, 703, false), "AAA");
    EXPECT_EQ(ZoneFrameLabel(Z::Numbers, 0, true), "0");
    EXPECT_EQ(ZoneFrameLabel(Z::None, 3, false), "");
}

// The fields in order are width, height, left, top, columns, rows, first column and first row.
// Zero or negative counts give one zone. Zero size still gives a full frame: 2 rectangles, 3
// column labels, 2 dividers, 2 row labels, 1 divider and 1 corner make 11. A width that is not a
// number gives no frame at all. ZZZ is row 18278, so of rows 18278 and 18279 only the first gets a
// label.
TEST(ZoneFrame, GridsFromDamagedFilesGiveNoCrashAndNoEndlessFrame) {
    struct {
        const char* Name;
        TZoneGrid Grid;
        size_t Count;
    } cases[] = {
        {"no columns or rows count as one", {2800, 1900, 100, 100, 0, -4, 1, 1}, 2 + 1 + 1 + 1},
        {"no size", {0, 0, 100, 100, 3, 2, 1, 1}, 2 + 3 + 2 + 2 + 1 + 1},
        {"size no number", {NAN, 1900, 100, 100, 3, 2, 1, 1}, 0},
        {"letters beyond ZZZ are left out",
         {2800, 1900, 100, 100, 1, 2, 1, 18278},
         2 + 1 + 1 + 1 + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildZoneFrame(c.Grid, {}).size(), c.Count) << c.Name;
    // Even for about a billion columns, the element count stays within a bound set by
    // TZoneGrid::kMaxZoneLines.
    TZoneGrid huge;
    huge.Columns = 1 << 30;
    EXPECT_LE(BuildZoneFrame(huge, {}).size(), size_t(2 * TZoneGrid::kMaxZoneLines + 40));
}
