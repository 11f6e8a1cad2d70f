// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "output/printlayout.h"

#include <gtest/gtest.h>

namespace {
// A4 portrait at 600 dpi with 5 mm margins: paper 2100 x 2970 drawing units, printable
// 50 .. 2050 across and 50 .. 2920 down (2000 x 2870).
TPrinterMetrics a4() {
    // Arguments are paper size in mm, dpi, landscape and margin in mm. Drawing units are 0.1 mm,
    // so 210 mm is 2100 units and the 5 mm margin is 50.
    return PaperMetrics(QSizeF(210, 297), 600, false, 5);
}

TRRect rect(float l, float t, float r, float b) {
    return TRRect{l, t, r, b};
}

TPrintLayout banner(int across, int down, int overlap) {
    TPrintLayout l;
    l.PagesAcross = across;
    l.PagesDown = down;
    l.Overlap = overlap;
    return l;
}
} // namespace

// In landscape the paper's sides swap: width 2970, printable width 2970 - 2 x 50 = 2870.
TEST(PrintLayout, MetricsInDrawingUnits) {
    const TPrinterMetrics m = a4();
    EXPECT_NEAR(m.PaperWidth(), 2100, 1e-6);
    EXPECT_NEAR(m.PaperHeight(), 2970, 1e-6);
    EXPECT_NEAR(m.PrintLeft(), 50, 1e-6);
    EXPECT_NEAR(m.PrintBottom(), 2920, 1e-6);
    // The vertical values follow the vertical resolution.
    TPrinterMetrics odd = m;
    // Halving both DpiY and the pixel height leaves the height in drawing units at 2970. This
    // shows the height is worked out from pixels divided by DpiY.
    odd.DpiY = 300;
    odd.PaperPx.setHeight(m.PaperPx.height() / 2);
    EXPECT_NEAR(odd.PaperHeight(), 2970, 1e-6);
    // A default-built TPrinterMetrics is not valid.
    EXPECT_FALSE(TPrinterMetrics{}.Valid());
    const TPrinterMetrics land = PaperMetrics(QSizeF(210, 297), 600, true, 5);
    EXPECT_NEAR(land.PaperWidth(), 2970, 1e-6);
    EXPECT_NEAR(land.PrintWidth(), 2870, 1e-6);
}

// Orientation 0 picks landscape only when W > H, so a square prints portrait. 1 forces portrait
// and 2 forces landscape, whatever the size.
TEST(PrintLayout, Orientation) {
    const struct {
        const char* Name;
        int Orientation, W, H;
        bool Landscape;
    } cases[] = {
        {"automatic, wider than high", 0, 297, 210, true},
        {"automatic, higher than wide", 0, 210, 297, false},
        {"automatic, square", 0, 300, 300, false},
        {"portrait although wide", 1, 420, 297, false},
        {"landscape although high", 2, 210, 297, true},
    };
    for (const auto& c : cases) {
        TPrintLayout l;
        l.Orientation = c.Orientation;
        EXPECT_EQ(PrintsLandscape(l, c.W, c.H), c.Landscape) << c.Name;
    }
}

// One drawing unit is 1/254 inch, so at 600 dpi the zoom is 600/254 px per unit. An offset of 50
// units is therefore about 118.11 px.
TEST(PrintLayout, PagesShowTheirWindowOfTheDrawing) {
    const TPrinterMetrics m = a4();
    TPrintLayout l = banner(2, 1, 10);
    l.OffsetX = 50;
    l.OffsetY = 50;
    const TRRect extent = rect(300, 400, 5000, 2000);
    const std::vector<TPrintPage> pages = ComposePages(l, extent, m);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].Column, 1);
    // The extent's corner lies at the offset on the first page.
    const QPointF corner = pages[0].View().WorldToScreen({300, 400});
    EXPECT_NEAR(corner.x(), 50 * 600 / 254.0, 1e-2);
    EXPECT_NEAR(corner.y(), 50 * 600 / 254.0, 1e-2);
    // The second page's printable area starts 10 mm before the first page's right printable
    // edge: the world point at its left edge sits there on the first page.
    const double leftPx = m.PrintablePx.left();
    // Maps page 1's printable left edge back to world x, then forward through page 0's view. The
    // overlap is 10 mm = 100 units before page 0's printable right edge.
    const double worldX = (leftPx - pages[1].OffsetX) / pages[1].ZoomX;
    const double onFirst = worldX * pages[0].ZoomX + pages[0].OffsetX;
    EXPECT_NEAR(onFirst, (m.PrintRight() - 100) * 600 / 254.0, 1e-2);
    EXPECT_EQ(pages[1].PrintableRect, m.PrintablePx);

    // Free scaling multiplies the device scale; 1:1 ignores the percent.
    l.ScalePercent = 50;
    EXPECT_NEAR(ComposePages(l, extent, m)[0].ZoomX, 600 / 254.0, 1e-9);
    l.UseScale = 1;
    EXPECT_NEAR(ComposePages(l, extent, m)[0].ZoomX, 0.5 * 600 / 254.0, 1e-9);
}

// Page counts are clamped: 1000000 across becomes 6 and -3 down becomes 1, so 6 pages. Pages run
// row by row, so index 4 in a 3 x 2 grid is row 1, column 1.
TEST(PrintLayout, PageGridAndBadSettings) {
    const struct {
        const char* Name;
        TPrintLayout Layout;
        size_t Pages;
    } cases[] = {
        {"one page", banner(1, 1, 0), 1},
        {"3 across, 2 down", banner(3, 2, 5), 6},
        {"counts from a damaged file are held to 6 x 6", banner(1000000, -3, 99), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposePages(c.Layout, rect(0, 0, 100, 100), a4()).size(), c.Pages) << c.Name;
    const std::vector<TPrintPage> grid = ComposePages(banner(3, 2, 0), rect(0, 0, 1, 1), a4());
    EXPECT_EQ(grid[4].Column, 1);
    EXPECT_EQ(grid[4].Row, 1);
    // Invalid metrics produce no pages at all.
    EXPECT_TRUE(ComposePages(banner(1, 1, 0), rect(0, 0, 100, 100), TPrinterMetrics{}).empty());
}

// The printable area is 50..2050 across and 50..2920 down. Only the extent's size and the offsets
// count: offset 1000 plus width 1500 reaches 2500 and clips on the right. Two pages with 10 mm
// overlap hold 2000 + 1900 = 3900 units.
TEST(PrintLayout, ClipFlags) {
    const TPrinterMetrics m = a4();
    const auto layout = [](float x, float y, int across = 1, int overlap = 0) {
        TPrintLayout l = banner(across, 1, overlap);
        l.OffsetX = x;
        l.OffsetY = y;
        return l;
    };
    const struct {
        const char* Name;
        TPrintLayout Layout;
        TRRect Extent;
        int Flags;
    } cases[] = {
        {"fits the printable area exactly", layout(50, 50), rect(0, 0, 2000, 2870), 0},
        {"offset 0 lies in the margins", layout(0, 0), rect(0, 0, 100, 100), ClipLeft | ClipTop},
        {"moved off to the right", layout(1000, 50), rect(0, 0, 1500, 100), ClipRight},
        {"too large", layout(50, 50), rect(10, 10, 3000, 3000), ClipRight | ClipBottom},
        {"the extent's position does not matter", layout(50, 50), rect(-900, -900, 0, 0), 0},
        {"two pages hold 2 x 2000 less the overlap", layout(50, 50, 2, 10),
         rect(0, 0, 3900, 100), 0},
        {"one unit more is clipped", layout(50, 50, 2, 10), rect(0, 0, 3901, 100), ClipRight},
        {"an empty sheet is never clipped", layout(-500, -500), rect(0, 0, 0, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipFlagsOf(c.Layout, c.Extent, m), c.Flags) << c.Name;
    TPrintLayout scaled = layout(50, 50);
    scaled.UseScale = 1;
    scaled.ScalePercent = 50;
    // At 50 % the 4000 x 5740 extent shrinks to 2000 x 2870, exactly the printable area.
    EXPECT_EQ(ClipFlagsOf(scaled, rect(0, 0, 4000, 5740), m), 0);
}

// Fitting switches UseScale on and picks a percent just under the exact ratio: an extent that
// fills the area gets 98 and twice that size gets 49. The percent is held between 10 and 800. An
// empty extent returns false and leaves the layout as it was.
TEST(PrintLayout, Fit) {
    const TPrinterMetrics m = a4();
    const struct {
        const char* Name;
        TPrintLayout Layout;
        TRRect Extent;
        bool Changed;
        int Percent;
        bool Fits = true;
    } cases[] = {
        {"fits exactly at 100 %", banner(1, 1, 0), rect(0, 0, 2000, 1000), true, 98},
        {"twice too wide", banner(1, 1, 0), rect(0, 0, 4000, 1000), true, 49},
        {"height decides", banner(1, 1, 0), rect(0, 0, 100, 5740), true, 49},
        {"two pages with overlap", banner(2, 1, 10), rect(0, 0, 3900, 100), true, 98},
        {"one vertical line", banner(1, 1, 0), rect(500, 0, 500, 2870), true, 98},
        {"tiny drawing stops at 800 %", banner(1, 1, 0), rect(0, 0, 1, 1), true, 800},
        {"huge drawing stops at 10 %", banner(1, 1, 0), rect(0, 0, 1e6, 1e6), true, 10, false},
        {"empty sheet keeps its scale", banner(1, 1, 0), rect(0, 0, 0, 0), false, 100},
    };
    for (const auto& c : cases) {
        TPrintLayout l = c.Layout;
        EXPECT_EQ(FitLayout(l, c.Extent, m), c.Changed) << c.Name;
        EXPECT_EQ(l.ScalePercent, c.Percent) << c.Name;
        EXPECT_EQ(l.UseScale, c.Changed ? 1 : 0) << c.Name;
        EXPECT_EQ(ClipFlagsOf(l, c.Extent, m) == 0, c.Fits) << c.Name;
    }
}

TEST(PrintLayout, CentreAndReset) {
    const TPrinterMetrics m = a4();
    TPrintLayout l;
    // With one page the printable centre is (1050, 1485). The offsets place the extent's 1000 x
    // 1000 box so its centre lands there: 1050 - 500 = 550 and 1485 - 500 = 985.
    CentreLayout(l, rect(100, 100, 1100, 1100), m);
    EXPECT_FLOAT_EQ(l.OffsetX, 550);
    EXPECT_FLOAT_EQ(l.OffsetY, 985);
    // Two pages across with 10 mm overlap: their printable areas cover 50 .. 3950 on paper
    // (2100 - 50 plus one step of 1900); the drawing sits in the middle of it.
    l = banner(2, 1, 10);
    CentreLayout(l, rect(0, 0, 1000, 1000), m);
    EXPECT_FLOAT_EQ(l.OffsetX + 500, (50 + 3950) / 2.0);

    l = banner(3, 4, 12);
    l.Orientation = 2;
    l.UseScale = 1;
    l.ScalePercent = 250;
    // Reset restores the defaults and puts the offsets at the printable area's top-left, 50 units
    // in from each edge.
    ResetLayout(l, m);
    EXPECT_EQ(l.Orientation, 0);
    EXPECT_EQ(l.UseScale, 0);
    EXPECT_EQ(l.ScalePercent, 100);
    EXPECT_EQ(l.PagesAcross * l.PagesDown, 1);
    EXPECT_EQ(l.Overlap, 0);
    EXPECT_FLOAT_EQ(l.OffsetX, 50);
    EXPECT_FLOAT_EQ(l.OffsetY, 50);
}

// Sheet numbers are 1-based. The result is 0-based, sorted and without duplicates, and reversed
// ranges are accepted. Numbers outside 1..5, text and empty items are dropped. A range's far end
// is held to the sheet count, so 4-2000000000 gives sheets 4 and 5.
TEST(PrintLayout, SelectionText) {
    const struct {
        const char* Text;
        std::vector<int> Sheets; // 0-based
    } cases[] = {
        {"1,3", {0, 2}},
        {"1, 3", {0, 2}},
        {" 3 ,1 ", {0, 2}},
        {"2-4", {1, 2, 3}},
        {"4 - 2", {1, 2, 3}},
        {"3,1,3,2-3", {0, 1, 2}},
        {"0,9,x,1,,-2", {0}},
        {"4-2000000000", {3, 4}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePrintSelection(QString::fromUtf8(c.Text), 5), c.Sheets) << c.Text;
}

TEST(PrintLayout, SheetsToPrintSkipReservedOnlyForAll) {
    TDocument doc;
    // Creates sheets 0..3. Sheet 1 is reserved and sheet 2 is the one shown.
    for (int i = 0; i < 4; ++i)
        doc.CreateSheet(false);
    doc.Sheet(1).ReserveSheet = true;
    doc.ShowSheet(2);
    // Current gives the shown sheet. All skips the reserved sheet 1, while an explicit selection
    // still includes it.
    EXPECT_EQ(SheetsToPrint(doc, TPrintRange::Current, {}), std::vector<int>({2}));
    EXPECT_EQ(SheetsToPrint(doc, TPrintRange::All, {}), std::vector<int>({0, 2, 3}));
    EXPECT_EQ(SheetsToPrint(doc, TPrintRange::Selection, QStringLiteral("2, 4")),
              std::vector<int>({1, 3}));
}
