// SPDX-License-Identifier: GPL-3.0-or-later
// The areas a sheet offers its export and the elements each one writes.
#include "editor/editor.h"
#include "editor/exportarea.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/rectangle.h"

#include <gtest/gtest.h>

namespace {

// Every test element is a rectangle with zero line width, built from left, top, right and bottom
// coordinates.
std::unique_ptr<TRectangle> box(float l, float t, float r, float b) {
    auto e = std::make_unique<TRectangle>(TRRect{l, t, r, b});
    e->LineWidth = 0;
    return e;
}

TEST(ExportAreas, SelectedMembersOfUnselectedGroupsAreExported) {
    TEditor sheet;
    sheet.SheetWidth = 210;
    sheet.SheetHeight = 297;
    // The sheet holds, in order, a loose rectangle, a group of two rectangles and one more loose
    // rectangle; the group's second member is never selected by any case.
    TElement* loose = sheet.Elements.emplace_back(box(100, 100, 200, 200)).get();
    auto group = std::make_unique<TGroup>();
    TElement* inner = &group->Add(box(500, 500, 600, 700));
    group->Add(box(800, 800, 900, 900));
    TElement* g = sheet.Elements.emplace_back(std::move(group)).get();
    TElement* other = sheet.Elements.emplace_back(box(1000, 100, 1100, 150)).get();

    // Select lists the elements flagged as selected, and Marked is the list the export is expected
    // to write; selecting a group together with its own member collapses to the group alone.
    struct Case {
        const char* Name;
        std::vector<TElement*> Select;
        std::vector<TElement*> Marked;
    } cases[] = {
        {"nothing", {}, {}},
        {"a member of an unselected group", {inner}, {inner}},
        {"a loose element and a member", {loose, inner}, {loose, inner}},
        {"the group itself", {g}, {g}},
        {"the group and its member", {g, inner}, {g}},
        {"the last element", {other}, {other}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty selection, so flags from the previous case cannot leak
        // into it.
        sheet.Selection().DeselectAll(false);
        for (TElement* e : c.Select)
            e->SetSelected(true);
        const TExportAreas a = ExportAreasOf(sheet);
        EXPECT_EQ(a.Marked, c.Marked) << c.Name;
        EXPECT_EQ(a.Elements(TExportArea::Selected), c.Marked) << c.Name;
        // Page and all elements write the top-level list whatever is selected.
        EXPECT_EQ(a.Elements(TExportArea::Page), ElementPointers(sheet.Elements)) << c.Name;
        EXPECT_EQ(a.Elements(TExportArea::AllElements), ElementPointers(sheet.Elements)) << c.Name;
        // With something marked, the selected region is its bounds plus a margin of 40 on every
        // side, and widths come out in millimetres at a tenth of the coordinate extent; for the
        // loose box 100..200 the origin is 60 and the width is 10 + 8 = 18.
        if (!c.Marked.empty()) {
            const TRRect b = SelectionBounds(c.Marked, false);
            const TExportRegion& r = a.Region(TExportArea::Selected);
            EXPECT_EQ(r.Origin.X, b.Left - 40) << c.Name;
            EXPECT_EQ(r.Origin.Y, b.Top - 40) << c.Name;
            EXPECT_DOUBLE_EQ(r.WidthMm, (double(b.Right) - b.Left) / 10 + 8) << c.Name;
        }
    }

    // Once the loop ends, the last element is still selected, but the page region depends only on
    // the sheet size and starts at 0.
    const TExportAreas a = ExportAreasOf(sheet);
    EXPECT_EQ(a.Region(TExportArea::Page).Origin.X, 0);
    EXPECT_DOUBLE_EQ(a.Region(TExportArea::Page).WidthMm, 210);
    EXPECT_DOUBLE_EQ(a.Region(TExportArea::Page).HeightMm, 297);
    // The all-elements region applies the same margin to the union of the top-level bounds.
    const TRRect all = UnionOfBounds(ElementPointers(sheet.Elements));
    EXPECT_EQ(a.Region(TExportArea::AllElements).Origin.X, all.Left - 40);
    EXPECT_DOUBLE_EQ(a.Region(TExportArea::AllElements).HeightMm,
                     (double(all.Bottom) - all.Top) / 10 + 8);
}

} // namespace
