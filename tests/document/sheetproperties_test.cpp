// SPDX-License-Identifier: GPL-3.0-or-later
// Applying the sheet's own properties: limits, what counts as a change, and values that come
// from a file outside the panel's limits.
#include "document/sheetproperties.h"
#include "fixture.h"

#include <cmath>
#include <limits>

namespace {

// Only the shared document fixture is needed; the class gives these tests their own suite name.
class SheetProperties : public DocumentFixture {};

// Each case edits the values read from a fresh sheet named Plan, then checks the returned change
// code, the clamped result, and that Modified is set only for a real change. A width of 5000 drops
// to 1200, a height of −3 rises to 50, a 90-character name is cut to 80, a scale of 12.345 becomes
// 12.3, a NaN scale falls back to 0.1, and Reserve counts as a caption change.
TEST_F(SheetProperties, ValuesAreKeptWithinLimitsAndOnlyChangesCount) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* Name;
        std::function<void(TSheetProperties&)> Edit;
        int Changed;
        std::function<bool(const TSheet&)> Check;
    } cases[] = {
        {"nothing", [](TSheetProperties&) {}, SheetChangedNothing,
         [](const TSheet& s) { return s.SheetWidth == 297; }},
        {"too wide", [](TSheetProperties& p) { p.Width = 5000; }, SheetChangedSize,
         [](const TSheet& s) { return s.SheetWidth == 1200 && s.SheetHeight == 210; }},
        {"too low", [](TSheetProperties& p) { p.Height = -3; }, SheetChangedSize,
         [](const TSheet& s) { return s.SheetHeight == 50; }},
        {"long name", [](TSheetProperties& p) { p.Name = QString(90, 'x'); }, SheetChangedCaption,
         [](const TSheet& s) { return s.SheetName == QString(80, 'x'); }},
        {"scale", [](TSheetProperties& p) { p.Scale = 12.345; }, SheetChangedScale,
         [](const TSheet& s) { return s.Scale == 12.3; }},
        {"scale no number", [](TSheetProperties& p) { p.Scale = std::nan(""); }, SheetChangedScale,
         [](const TSheet& s) { return s.Scale == 0.1; }},
        {"odd unit",
         [](TSheetProperties& p) {
             // A divisor of 7 is not taken and the sheet keeps 1. Since the result is no change, a
             // Scale of 1 must match what the new sheet already holds.
             p.UnitDivisor = 7;
             p.Scale = 1;
         },
         SheetChangedNothing, [](const TSheet& s) { return s.UnitDivisor == 1; }},
        {"unit", [](TSheetProperties& p) { p.UnitDivisor = 1000000; }, SheetChangedScale,
         [](const TSheet& s) { return s.UnitDivisor == 1000000; }},
        {"zone counts",
         [](TSheetProperties& p) {
             // Zero columns rise to 1 and 80 rows fall to 50.
             p.ZoneGrid.Columns = 0;
             p.ZoneGrid.Rows = 80;
         },
         SheetChangedZoneGrid,
         [](const TSheet& s) { return s.ZoneGrid.Columns == 1 && s.ZoneGrid.Rows == 50; }},
        {"zone size no number", [nan](TSheetProperties& p) { p.ZoneGrid.Width = nan; },
         SheetChangedZoneGrid, [](const TSheet& s) { return s.ZoneGrid.Width == 0; }},
        {"zone shown", [](TSheetProperties& p) { p.ZoneGridVisible = true; }, SheetChangedZoneGrid,
         [](const TSheet& s) { return s.ZoneGridVisible; }},
        {"reserve", [](TSheetProperties& p) { p.Reserve = true; }, SheetChangedCaption,
         [](const TSheet& s) { return s.ReserveSheet; }},
    };
    for (const auto& c : cases) {
        TDocument doc;
        TSheet& sheet = doc.CreateSheet(false);
        sheet.SheetName = "Plan";
        TSheetProperties p = ReadSheetProperties(sheet);
        c.Edit(p);
        EXPECT_EQ(ApplySheetProperties(doc, sheet, p), c.Changed) << c.Name;
        EXPECT_TRUE(c.Check(sheet)) << c.Name;
        EXPECT_EQ(doc.Modified, c.Changed != SheetChangedNothing) << c.Name;
    }
}

// Values loaded from a file stay as they are while the panel hands them back unchanged. Only the
// Reserve edit counts, and the 120-character name, the 2.54 scale and the 2805.5 zone width are
// neither cut nor rounded.
TEST_F(SheetProperties, StoredValuesOutsideThePanelsLimitsStayUntilEdited) {
    // A file may hold a longer name and a finer scale than the panel would let one enter.
    TDocument doc;
    TSheet& sheet = doc.CreateSheet(false);
    sheet.SheetName = QString(120, 'a');
    sheet.Scale = 2.54;
    sheet.ZoneGrid.Width = 2805.5f;
    TSheetProperties p = ReadSheetProperties(sheet);
    p.Reserve = true;
    EXPECT_EQ(ApplySheetProperties(doc, sheet, p), SheetChangedCaption);
    EXPECT_EQ(sheet.SheetName.size(), 120);
    EXPECT_EQ(sheet.Scale, 2.54);
    EXPECT_EQ(sheet.ZoneGrid.Width, 2805.5f);
}

// The grid's size is the sheet size times 10, less both margins: 297 and 210 with margins of 100
// give 2770 and 1900. When twice a margin reaches that scaled size, as 2 × 600 does against 1000,
// each margin drops to a tenth of it (100 and 80), leaving 800 by 640. The column count is left
// untouched.
TEST_F(SheetProperties, AutoFitsTheZoneGridIntoTheSheet) {
    const struct {
        int Width, Height;
        float OffsetX, OffsetY;
        float ExpectWidth, ExpectHeight, ExpectOffsetX, ExpectOffsetY;
    } cases[] = {
        {297, 210, 100, 100, 2770, 1900, 100, 100},
        {420, 297, 0, 50, 4200, 2870, 0, 50},
        // Margins of half the sheet or more leave no room and shrink.
        {100, 80, 600, 400, 800, 640, 100, 80},
    };
    for (const auto& c : cases) {
        TZoneGrid g;
        g.OffsetX = c.OffsetX;
        g.OffsetY = c.OffsetY;
        g.Columns = 7;
        const TZoneGrid z = FitZoneGridToSheet(g, c.Width, c.Height);
        EXPECT_EQ(z.Width, c.ExpectWidth) << c.Width;
        EXPECT_EQ(z.Height, c.ExpectHeight) << c.Width;
        EXPECT_EQ(z.OffsetX, c.ExpectOffsetX) << c.Width;
        EXPECT_EQ(z.OffsetY, c.ExpectOffsetY) << c.Width;
        EXPECT_EQ(z.Columns, 7);
    }
}

} // namespace
