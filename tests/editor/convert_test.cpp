// SPDX-License-Identifier: GPL-3.0-or-later
// Converting shapes into polygons and lines.
#include "commandsheet.h"
#include "editor/convert.h"
#include "elements/bezier.h"
#include "elements/ellipse.h"
#include "elements/polygon.h"

#include <cmath>

namespace {

using Converting = SheetCommands;

// Expects exactly one top-level element and returns it as T; a wrong type throws so the test stops
// instead of using a null pointer.
template <class T> T& only(TEditor& sheet) {
    EXPECT_EQ(sheet.Elements.size(), 1u);
    T* e = dynamic_cast<T*>(sheet.Elements.front().get());
    if (!e) throw std::runtime_error("wrong type");
    return *e;
}

// Equal within 1e-3 on both axes, for points produced by flattening.
bool near(TRPoint a, TRPoint b) {
    return std::abs(a.X - b.X) < 1e-3 && std::abs(a.Y - b.Y) < 1e-3;
}

TEST_F(Converting, LinesBecomePolygonsUnlessTheyHaveTwoPoints) {
    TPolyLine& two = line("two", {{0, 0}, {10, 0}});
    two.SetSelected(true);
    // A two-point line is not converted: false, no undo step, and the same element is still there.
    EXPECT_FALSE(ConvertSelection(sheet, TConvertKind::ToPolygon));
    EXPECT_EQ(undo->Steps, 0);
    EXPECT_EQ(sheet.Elements.front().get(), &two);

    reset();
    TPolyLine& four = line("four", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // PenStyle 3 becomes the polygon's ShapePenStyle; the line's own ShapePenStyle 1 is not used.
    four.PenStyle = 3;
    four.ShapePenStyle = 1;
    four.SetSelected(true);
    ASSERT_TRUE(ConvertSelection(sheet, TConvertKind::ToPolygon));
    const TPolygon& p = only<TPolygon>(sheet);
    EXPECT_EQ(p.Points, (TRPointArray{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(p.ShapePenStyle, 3); // the line's dashes outline the polygon
    EXPECT_TRUE(p.Selected);
    EXPECT_EQ(undo->Steps, 1);
    // The new polygon is selected with its handles shown, after one undo step.
    EXPECT_TRUE(sheet.Selection().Handles().Shown);
}

TEST_F(Converting, PolygonsBecomeOpenLinesWithTheHeaderCopied) {
    auto tri = std::make_unique<TPolygon>(TRPointArray{{0, 0}, {20, 0}, {10, 15}});
    // Every header field gets a value of its own, so any field left uncopied would show as a
    // mismatch.
    TPolygon& t = *tri;
    t.NoLine = false;
    t.NoFill = false;
    t.LineWidth = 6;
    t.LineColor = 0x123456;
    t.PenStyle = 0;
    t.ShapePenStyle = 2;
    t.FillColor = 0x00FF00;
    t.FillStyle = 3;
    t.FormLayer = true;
    t.TwoColor = true;
    t.LineColor2 = 0x0000AA;
    t.InnerStripe = true;
    t.CrossStripes = true;
    t.InnerStripeColor = 0x111111;
    t.CrossStripeColor = 0x222222;
    t.HatchWidth = 4;
    t.HatchDistance = 33;
    add("T", std::move(tri)).SetSelected(true);
    sheet.FormSheetEditing = true;
    ASSERT_TRUE(ConvertSelection(sheet, TConvertKind::ToLine));
    const TPolyLine& l = only<TPolyLine>(sheet);
    EXPECT_EQ(l.Points, (TRPointArray{{0, 0}, {20, 0}, {10, 15}})); // no closing point
    // The polygon's ShapePenStyle 2 becomes the line's PenStyle, the reverse of line to polygon;
    // its PenStyle 0 is not kept.
    EXPECT_EQ(l.PenStyle, 2);
    EXPECT_EQ(l.ShapePenStyle, 2);
    EXPECT_EQ(l.NoFill, false);
    EXPECT_EQ(l.LineWidth, 6);
    EXPECT_EQ(l.LineColor, 0x123456);
    EXPECT_EQ(l.FillColor, 0x00FF00);
    EXPECT_EQ(l.FillStyle, 3);
    EXPECT_TRUE(l.FormLayer);
    EXPECT_TRUE(l.TwoColor);
    EXPECT_EQ(l.LineColor2, 0x0000AA);
    EXPECT_TRUE(l.InnerStripe);
    EXPECT_TRUE(l.CrossStripes);
    EXPECT_EQ(l.InnerStripeColor, 0x111111);
    EXPECT_EQ(l.CrossStripeColor, 0x222222);
    EXPECT_EQ(l.HatchWidth, 4);
    EXPECT_EQ(l.HatchDistance, 33);
}

TEST_F(Converting, RectanglesGiveCornersChamfersOrFlattenedRoundings) {
    struct Case {
        const char* name;
        float rounding;
        qint32 style;
        size_t minPoints, maxPoints;
    } cases[] = {
        {"sharp below 3", 2.9f, TRectangle::csRounded, 4, 4},
        {"chamfered", 20, TRectangle::csChamfered, 8, 8},
        {"rounded", 20, TRectangle::csRounded, 12, 400},
    };
    // A rounding of 2.9 still counts as sharp and gives four corners; a chamfer of 20 gives the
    // eight cuts; a rounding of 20 gives arcs of 12 to 400 points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        TRectangle& r = box("R", {0, 0, 100, 60});
        r.Rounding = c.rounding;
        r.CornerStyle = c.style;
        r.UpdateRoundGrip();
        // Cuts and corners are taken before converting, because the rectangle is replaced by the
        // polygon.
        const auto cuts = r.CornerCuts();
        const auto corners = r.Corners;
        r.SetSelected(true);
        ASSERT_TRUE(ConvertSelection(sheet, TConvertKind::ToPolygon));
        const TPolygon& p = only<TPolygon>(sheet);
        ASSERT_GE(p.Points.size(), c.minPoints);
        ASSERT_LE(p.Points.size(), c.maxPoints);
        // The expected minimum picks the check: four means the corners in order, eight the cuts in
        // order.
        if (c.minPoints == 4) {
            EXPECT_TRUE(std::equal(corners.begin(), corners.end(), p.Points.begin()));
        } else if (c.minPoints == 8) {
            EXPECT_TRUE(std::equal(cuts.begin(), cuts.end(), p.Points.begin()));
        } else {
            // Corner by corner from the first cut to the second, never beyond the corner.
            EXPECT_TRUE(near(p.Points.front(), cuts[0]));
            EXPECT_TRUE(near(p.Points.back(), cuts[7]));
            for (const TRPoint& q : p.Points) {
                EXPECT_GE(q.X, -0.01f);
                EXPECT_LE(q.X, 100.01f);
                EXPECT_GE(q.Y, -0.01f);
                EXPECT_LE(q.Y, 60.01f);
            }
            // The rounding stays off the corner: the top-left corner is cut.
            for (const TRPoint& q : p.Points)
                EXPECT_FALSE(near(q, {0, 0}));
        }
    }
}

TEST_F(Converting, EllipsesFollowTheirDrawnArc) {
    struct Case {
        const char* name;
        bool full;
        qint32 arcStyle;
        TConvertKind kind;
        int extra; // points after the arc list
    } cases[] = {
        {"full to polygon", true, TEllipse::asArc, TConvertKind::ToPolygon, 0},
        {"pie to polygon adds the centre", false, TEllipse::asPie, TConvertKind::ToPolygon, 1},
        {"chord to polygon", false, TEllipse::asChord, TConvertKind::ToPolygon, 0},
        {"full to line closes", true, TEllipse::asArc, TConvertKind::ToLine, 1},
        {"open arc to line stays open", false, TEllipse::asArc, TConvertKind::ToLine, 0},
        {"chord to line returns to the start", false, TEllipse::asChord, TConvertKind::ToLine, 1},
        {"pie to line goes through the centre", false, TEllipse::asPie, TConvertKind::ToLine, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto e = std::make_unique<TEllipse>(TRRect{0, 0, 100, 60});
        TEllipse& k = *e;
        k.ShapePenStyle = 4;
        k.ArcStyle = c.arcStyle;
        if (!c.full) {
            k.StartAngle = 0;
            // A quarter from 0 to pi/2; with equal start and stop angles the ellipse counts as
            // full.
            k.StopAngle = float(M_PI / 2);
        } else {
            k.StartAngle = k.StopAngle = 0;
        }
        k.UpdateGrips();
        ASSERT_EQ(k.IsFull(), c.full);
        // The arc and the centre are taken before the ellipse is replaced; the output must begin
        // with this arc, followed by the extra points of each case.
        const TRPointArray arc = k.ArcPointList(true);
        const TRPoint centre = k.Center;
        add("K", std::move(e)).SetSelected(true);
        ASSERT_TRUE(ConvertSelection(sheet, c.kind));
        const TRPointArray& pts = c.kind == TConvertKind::ToLine ? only<TPolyLine>(sheet).Points
                                                                 : only<TPolygon>(sheet).Points;
        ASSERT_EQ(pts.size(), arc.size() + size_t(c.extra));
        EXPECT_TRUE(std::equal(arc.begin(), arc.end(), pts.begin()));
        if (c.kind == TConvertKind::ToLine) {
            // On conversion to a line the ellipse's ShapePenStyle 4 becomes the line's PenStyle.
            EXPECT_EQ(only<TPolyLine>(sheet).PenStyle, 4);
            // Pie to line ends with the centre followed by the arc's first point; the other line
            // cases with an extra point end on the first point alone.
            if (c.extra == 2) EXPECT_EQ(pts[pts.size() - 2], centre);
            if (c.extra >= 1) EXPECT_EQ(pts.back(), arc.front());
        } else if (c.extra == 1) {
            EXPECT_EQ(pts.back(), centre);
        }
    }
}

TEST_F(Converting, BezierCurvesFlattenKeepingTheirEnds) {
    auto curve = std::make_unique<TBezier>();
    TBezier& b = *curve;
    b.Points = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    // The end styles and their size are set so they can be checked after flattening.
    b.StartEnd = 2;
    b.FinishEnd = 5;
    b.EndSize = 4;
    b.PenStyle = 3;
    add("B", std::move(curve)).SetSelected(true);
    ASSERT_TRUE(ConvertSelection(sheet, TConvertKind::ToLine));
    const TPolyLine& l = only<TPolyLine>(sheet);
    ASSERT_GT(l.Points.size(), 8u);
    EXPECT_TRUE(near(l.Points.front(), {0, 0}));
    EXPECT_TRUE(near(l.Points.back(), {100, 0}));
    // The curve's middle lies at t = 0.5: (50, 75).
    bool middle = false;
    for (const TRPoint& p : l.Points)
        middle |= std::abs(p.X - 50) < 3 && std::abs(p.Y - 75) < 0.5;
    EXPECT_TRUE(middle);
    // Both end styles and the end size carry over to the line.
    EXPECT_EQ(l.StartEnd, 2);
    EXPECT_EQ(l.FinishEnd, 5);
    EXPECT_EQ(l.EndSize, 4);
    EXPECT_EQ(l.PenStyle, 3); // a curve's dashes are its PenStyle already
}

TEST_F(Converting, ElementsInsideGroupsAreReplacedAtTheirPlace) {
    TGroup& g = group("G");
    box("A", {0, 0, 10, 10}, &g.Children);
    box("R", {20, 0, 30, 10}, &g.Children).SetSelected(true);
    line("L", {{0, 0}, {5, 5}}, &g.Children);
    TRectangle& top = box("T", {50, 50, 60, 60});
    // Only R inside G is selected: a polygon replaces it at index 1, and T stays last on the
    // sheet.
    ASSERT_TRUE(ConvertSelection(sheet, TConvertKind::ToPolygon));
    ASSERT_EQ(g.ChildCount(), 3);
    EXPECT_EQ(g.Child(1).TypeCode, etPolygon);
    EXPECT_TRUE(g.Child(1).Selected);
    EXPECT_EQ(sheet.Elements.back().get(), &top);
    EXPECT_EQ(undo->Steps, 1);
}

TEST_F(Converting, NothingConvertibleRecordsNothing) {
    box("R", {0, 0, 10, 10}).SetSelected(true);
    // A rectangle is not converted to a line: false, nothing recorded, and the rectangle stays.
    EXPECT_FALSE(ConvertSelection(sheet, TConvertKind::ToLine));
    EXPECT_EQ(undo->Steps, 0);
    EXPECT_EQ(sheet.Elements.front()->TypeCode, etRectangle);
}

} // namespace
