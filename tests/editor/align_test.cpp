// SPDX-License-Identifier: GPL-3.0-or-later
// Aligning the selection to the grid and to itself, and distributing it.
#include "commandsheet.h"
#include "editor/align.h"
#include "elements/component.h"
#include "elements/junctiondot.h"

namespace {

using Aligning = SheetCommands;

// In every case the selection goes to the grid: neither the grid-snap switch nor CTRL turns the
// command off.
TEST_F(Aligning, ToTheGridMovesTheAnchorToTheNearestGridPoint) {
    struct Case {
        const char* name;
        bool gridSnap;
        Qt::KeyboardModifiers keys;
    } cases[] = {
        {"grid snap on", true, Qt::NoModifier},
        {"whatever the grid-snap switch says", false, Qt::NoModifier},
        {"whatever CTRL says", true, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh sheet, so the dot added below is the only element.
        reset();
        g_SheetViewSettings.GridSnap = c.gridSnap;
        sheet.SetKeyState(c.keys);
        // With the fixture's grid, (12, 17) rounds to the nearest grid point (10, 20).
        auto& dot = add("dot", std::make_unique<TJunctionDot>(TRPoint{12, 17}));
        dot.SetSelected(true);
        // The undo counter is cleared so that only this command's step is counted.
        undo->Steps = 0;
        EXPECT_TRUE(AlignToGrid(sheet));
        EXPECT_FLOAT_EQ(dot.Position.X, 10);
        EXPECT_FLOAT_EQ(dot.Position.Y, 20);
        EXPECT_EQ(undo->Steps, 1);
        // Already on the grid: nothing to do, no step (the document would ask to be saved).
        EXPECT_FALSE(AlignToGrid(sheet));
        EXPECT_EQ(undo->Steps, 1);
    }
}

TEST_F(Aligning, ComponentsAlignTheirAnchorWithItsOffset) {
    auto c = std::make_unique<TComponent>();
    // The rectangle's top-left corner (3, 3) is the component's anchor.
    c->Body->Add(std::make_unique<TRectangle>(TRRect{3, 3, 43, 23}));
    c->AnchorOffset = {2, -1};
    TComponent& k = add("K", std::move(c));
    k.SetSelected(true);
    ASSERT_TRUE(AlignToGrid(sheet));
    // Anchor (3, 3) + offset (2, -1) = (5, 2) goes to (0, 0): a half grid step rounds to even.
    const TRPoint ref = k.GetRefPoint();
    EXPECT_FLOAT_EQ(ref.X + k.AnchorOffset.X, 0);
    EXPECT_FLOAT_EQ(ref.Y + k.AnchorOffset.Y, 0);
}

// Each case moves one side or centre of every element onto the union's. For example, Right: the
// union's right edge is 261 and A's is 101, so A moves by 160. CenterHorizontal: the union's
// centre x is 130, so A moves from 50 by +80 and B from 230 by -100.
TEST_F(Aligning, KindsMoveEachBoundsToTheUnion) {
    // With line width 2 the bounds are A (-1, -1, 101, 51) and B (199, 99, 261, 301).
    struct Case {
        TAlignKind kind;
        TRPoint a, b; // top-left corners afterwards
    } cases[] = {
        {TAlignKind::Top, {0, 0}, {200, 0}},
        {TAlignKind::Bottom, {0, 250}, {200, 100}},
        {TAlignKind::Left, {0, 0}, {0, 100}},
        {TAlignKind::Right, {160, 0}, {200, 100}},
        {TAlignKind::CenterHorizontal, {80, 0}, {100, 100}},
        {TAlignKind::CenterVertical, {0, 125}, {200, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        reset();
        TRectangle& a = box("A", {0, 0, 100, 50});
        TRectangle& b = box("B", {200, 100, 260, 300});
        select({&a, &b});
        undo->Steps = 0;
        selectionEvents = 0;
        EXPECT_TRUE(AlignSelection(sheet, c.kind));
        EXPECT_FLOAT_EQ(a.Corners[0].X, c.a.X);
        EXPECT_FLOAT_EQ(a.Corners[0].Y, c.a.Y);
        EXPECT_FLOAT_EQ(b.Corners[0].X, c.b.X);
        EXPECT_FLOAT_EQ(b.Corners[0].Y, c.b.Y);
        EXPECT_EQ(undo->Steps, 1);
        EXPECT_EQ(selectionEvents, 0); // the host refreshes after aligning
        // The selection handles are shown again after the move.
        EXPECT_TRUE(sheet.Selection().Handles().Shown);
    }
}

// The first and last centres stay put, and the middle one goes halfway between 0 and 100, to 50.
TEST_F(Aligning, DistributingSpacesTheCentresBetweenFirstAndLast) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        reset();
        // A 10-wide square centred at c along the tested axis, so its centre on the other axis is
        // always 5.
        auto at = [&](const char* n, float c) -> TRectangle& {
            return horizontal ? box(n, {c - 5, 0, c + 5, 10}) : box(n, {0, c - 5, 10, c + 5});
        };
        // List order is not centre order.
        TRectangle& last = at("C", 100);
        TRectangle& first = at("A", 0);
        TRectangle& middle = at("B", 10);
        select({&first, &middle, &last});
        EXPECT_TRUE(DistributeSelection(sheet, horizontal ? TAlignKind::DistributeHorizontal
                                                          : TAlignKind::DistributeVertical));
        const float pos = horizontal ? middle.Center.X : middle.Center.Y;
        EXPECT_FLOAT_EQ(pos, 50);
        EXPECT_FLOAT_EQ(horizontal ? first.Center.X : first.Center.Y, 0);
        EXPECT_FLOAT_EQ(horizontal ? last.Center.X : last.Center.Y, 100);
        EXPECT_FLOAT_EQ(horizontal ? middle.Center.Y : middle.Center.X, 5); // the other axis stays
    }
}

// Aligning takes at least two elements and distributing more than two. A refused command adds no
// undo step and moves nothing.
TEST_F(Aligning, TooFewElementsAreRefused) {
    TRectangle& a = box("A", {0, 0, 10, 10});
    TRectangle& b = box("B", {50, 50, 60, 60});
    a.SetSelected(true);
    EXPECT_FALSE(AlignSelection(sheet, TAlignKind::Top));
    b.SetSelected(true);
    EXPECT_FALSE(DistributeSelection(sheet, TAlignKind::DistributeHorizontal));
    EXPECT_FALSE(AlignSelection(sheet, TAlignKind::DistributeHorizontal)); // not an align kind
    EXPECT_EQ(undo->Steps, 0);
    EXPECT_FLOAT_EQ(b.Corners[0].X, 50);
}

} // namespace
