// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/geometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// AngleOf measures with y growing downward, so the point straight up at (0,-10) gives pi/2 and the
// point below gives 3pi/2 rather than -pi/2. Every result lies in [0, 2pi), and a target on the
// start point gives 0.
TEST(Geometry, AngleOfFollowsScreenOrientation) {
    struct Case {
        TRPoint to;
        double angle;
    } cases[] = {
        {{10, 0}, 0},
        {{0, -10}, kPi / 2},
        {{-10, 0}, kPi},
        {{0, 10}, 3 * kPi / 2},
        {{10, -10}, kPi / 4},
        {{-10, -10}, 3 * kPi / 4},
        {{-10, 10}, 5 * kPi / 4},
        {{10, 10}, 7 * kPi / 4},
        {{0, 0}, 0},
    };
    // All cases run in one loop, so the streamed coordinates name the case that failed.
    for (const Case& c : cases)
        EXPECT_NEAR(AngleOf(TRPoint{0, 0}, c.to), c.angle, 1e-9) << c.to.X << "," << c.to.Y;
}

// On screen a rotation by pi/2 turns (10,0) about the origin into (0,10), which is clockwise. An
// angle of 0.0001 leaves the point exactly unchanged, so such angles are skipped rather than
// applied.
TEST(Geometry, RotateTurnsClockwiseAndIgnoresTinyAngles) {
    TRPoint p{10, 0};
    RotatePoint(p, {0, 0}, kPi / 2);
    EXPECT_NEAR(p.X, 0, 1e-5);
    EXPECT_NEAR(p.Y, 10, 1e-5);

    TRPoint q{10, 3};
    RotatePoint(q, {0, 0}, 0.0001);
    EXPECT_EQ(q, (TRPoint{10, 3}));

    // Three turns of 2pi/3 about (1,1) bring (5,5) back within 1e-4. This checks that the pivot is
    // used and that error does not pile up.
    TRPoint r{5, 5};
    RotatePoint(r, {1, 1}, 2 * kPi / 3);
    RotatePoint(r, {1, 1}, 2 * kPi / 3);
    RotatePoint(r, {1, 1}, 2 * kPi / 3);
    EXPECT_NEAR(r.X, 5, 1e-4);
    EXPECT_NEAR(r.Y, 5, 1e-4);
}

TEST(Geometry, ScaleShearMirror) {
    TRPoint p{10, 20};
    // Scaling is relative to the centre: x becomes 0 + 10*2 = 20 and y becomes 10 + (20-10)*0.5 =
    // 15.
    ScalePoint(p, {0, 10}, 2, 0.5);
    EXPECT_EQ(p, (TRPoint{20, 15}));

    TRPoint s{10, 20};
    // Factors as small as 0.005 and -0.009 leave the point exactly where it was.
    ShearPoint(s, {0, 0}, 0.005, -0.009);
    EXPECT_EQ(s, (TRPoint{10, 20}));
    // x becomes 10 + 0.5*20 = 20 and y becomes 20 + 0.25*10 = 22.5. If y used the new x, it would
    // be 25.
    ShearPoint(s, {0, 0}, 0.5, 0.25); // both from the old coordinates
    EXPECT_EQ(s, (TRPoint{20, 22.5f}));

    TRPoint m{3, 4};
    // Mirroring across x = 10 takes 3 to 17, and mirroring across y = 1 takes 4 to -2.
    MirrorPointX(m, {10, 0});
    MirrorPointY(m, {0, 1});
    EXPECT_EQ(m, (TRPoint{17, -2}));
}

TEST(Geometry, ViewMappingAndRounding) {
    TView v;
    v.ZoomX = 2;
    v.ZoomY = 2;
    // With unequal zooms a length scales by their mean: 5 * (2+4)/2 = 15.
    EXPECT_DOUBLE_EQ(v.ScaleLength(5), 10);
    v.ZoomY = 4;
    EXPECT_DOUBLE_EQ(v.ScaleLength(5), 15);

    // Halves round to even, negatives included. Values outside the int range, and NaN, throw
    // RangeError instead of wrapping.
    EXPECT_EQ(RoundPixel(2.5), 2);
    EXPECT_EQ(RoundPixel(3.5), 4);
    EXPECT_EQ(RoundPixel(-2.5), -2);
    EXPECT_THROW(RoundPixel(3e9), RangeError);
    EXPECT_THROW(RoundPixel(std::nan("")), RangeError);

    TView w;
    w.ZoomX = w.ZoomY = 0.5f;
    w.OffsetX = 10;
    // The corners map to 1*0.5+10 = 10.5 and 11.5 in x and to 0.5 and 1.5 in y. The expected pixel
    // rectangle 10..12 by 0..2 encloses them.
    const TIRect r = w.RepaintRect({1, 1, 3, 3});
    EXPECT_EQ(r, (TIRect{10, 0, 12, 2}));
    EXPECT_EQ(r.Inflated(2), (TIRect{8, -2, 14, 4}));
    // A repaint rectangle at the edge of the pixel range cannot grow past it.
    const TIRect edge = TView{}.RepaintRect({-2147483648.0f, 0, 0, 0});
    // The left edge is already at the lowest int, so growing it by 2 would leave the range.
    EXPECT_THROW(edge.Inflated(2), RangeError);
    // The two mappings undo each other exactly for these values.
    const TRPoint back = w.ScreenToWorld(w.WorldToScreen({7, -3}));
    EXPECT_EQ(back, (TRPoint{7, -3}));
}

TEST(Geometry, IntersectionsAndNearest) {
    TRPoint out;
    // The inputs count as infinite lines: y = x and y = 10 - x meet at (5,5), and parallel lines
    // report false.
    EXPECT_TRUE(LineIntersection({0, 0}, {1, 1}, {0, 10}, {1, 9}, out));
    EXPECT_EQ(out, (TRPoint{5, 5}));
    EXPECT_FALSE(LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, out));
    // The same short segments give false because (5,5) lies on neither of them, while the two long
    // diagonals do cross.
    EXPECT_FALSE(SegmentIntersection(TRPoint{0, 0}, {1, 1}, {0, 10}, {1, 9}, out));
    EXPECT_TRUE(SegmentIntersection(TRPoint{0, 0}, {10, 10}, {0, 10}, {10, 0}, out));

    const TRPointArray pts{{5, 0}, {0, 5}, {-5, 0}};
    // The squared distances from (1,1) are 16+1 = 17 to both (5,0) and (0,5). An empty array gives
    // -1.
    EXPECT_EQ(NearestPoint({1, 1}, pts), 0); // tie between 0 and 1 keeps the earlier
    EXPECT_EQ(NearestPoint({1, 1}, TRPointArray{}), -1);

    // The first point moves 5 further from the second along their line, so x goes from 10 to 15.
    const TRPoint e = ExtendPoint({10, 0}, {0, 0}, 5);
    EXPECT_NEAR(e.X, 15, 1e-5);
    // Points count as the same when they differ by less than 1 on each axis. (0.9,-0.9) is about
    // 1.27 apart, yet it still matches.
    EXPECT_TRUE(SamePoint({0, 0}, {0.9f, -0.9f}));
    EXPECT_FALSE(SamePoint({0, 0}, {1, 0}));
}

// For the segment of length 100, the outline gains 4 points at each step of width, from 10 points
// at width 10 to 30 at width 1200.
TEST(Geometry, CapsulePointCounts) {
    struct Case {
        double width;
        size_t points;
    } cases[] = {{10, 10}, {60, 14}, {101, 18}, {300, 22}, {600, 26}, {1200, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(Capsule({0, 0}, {100, 0}, c.width).size(), c.points) << c.width;
}

TEST(Geometry, PointInPolygonEvenOdd) {
    const TScreenPolygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon({5, 5}, square));
    EXPECT_FALSE(PointInPolygon({15, 5}, square));
    // A point lying exactly on the left or right edge counts as outside.
    EXPECT_FALSE(PointInPolygon({10, 5}, square)); // exactly on a vertical edge
    EXPECT_FALSE(PointInPolygon({0, 5}, square));
}

TEST(Geometry, PolygonAgainstRectangle) {
    const TScreenPolygon big{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // With the last flag false, a hit needs an edge crossing the rectangle. With it true, the
    // polygon must lie wholly inside the rectangle, so the straddling rectangle fails and the
    // enclosing one passes.
    EXPECT_FALSE(PolygonHitsRect(big, {40, 40, 60, 60}, false)); // inside, no edge crossed
    EXPECT_TRUE(PolygonHitsRect(big, {90, 40, 110, 60}, false));
    EXPECT_FALSE(PolygonHitsRect(big, {90, 40, 110, 60}, true));
    EXPECT_TRUE(PolygonHitsRect(big, {-1, -1, 101, 101}, true));
    EXPECT_FALSE(PolygonHitsRect(big, {200, 200, 300, 300}, false));
}

TEST(Geometry, HitPolylineRaisesWidthToTolerance) {
    TView v;
    const TScreenPolygon line{{0, 0}, {100, 0}};
    // At zoom 1 a width-2 line catches points 3.9 away but not 4.5 away. A width of 20 (half of it
    // 10) catches a point 9 away.
    EXPECT_TRUE(HitPolyline(v, {50, 3.9}, line, true, false, false, 0));
    EXPECT_FALSE(HitPolyline(v, {50, 4.5}, line, true, false, false, 0));
    EXPECT_TRUE(HitPolyline(v, {50, 9}, line, true, false, false, 20));

    const TScreenPolygon tri{{0, 0}, {100, 0}, {0, 100}};
    // The third flag adds the closing edge from (0,100) back to (0,0), which passes next to
    // (1,50).
    EXPECT_FALSE(HitPolyline(v, {1, 50}, tri, true, false, false, 0)); // open: no closing edge
    EXPECT_TRUE(HitPolyline(v, {1, 50}, tri, true, false, true, 0));
    // With the first flag false and the second true, the point (20,20) inside the closed triangle
    // is a hit although it is far from every edge.
    EXPECT_TRUE(HitPolyline(v, {20, 20}, tri, false, true, true, 0));

    // As with polygons, the last flag chooses between crossing an edge (false) and lying wholly
    // inside the rectangle (true).
    EXPECT_TRUE(HitPolylineRect(v, {40, -10, 60, 10}, line, true, false, false, 0, false));
    EXPECT_FALSE(HitPolylineRect(v, {40, -10, 60, 10}, line, true, false, false, 0, true));
    // A rectangle wholly inside the hit capsule crosses no edge: not a hit.
    EXPECT_FALSE(HitPolylineRect(v, {40, -2, 60, 2}, line, true, false, false, 0, false));
    EXPECT_TRUE(HitPolylineRect(v, {-10, -10, 110, 10}, line, true, false, false, 0, true));
}

TEST(Geometry, ArcAndBounds) {
    TRPointArray arc;
    // The radius here is the last argument, 10, so the two points sit at x = 10 and x = -10.
    ArcPoints(arc, {0, 0}, 1, 0, kPi, 10); // n below 2 becomes 2
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_NEAR(arc[0].X, 10, 1e-5);
    EXPECT_NEAR(arc[1].X, -10, 1e-5);

    TRPointArray quarter;
    // The results fit a start angle followed by a sweep. A start of 3pi/2 gives (0,10) in screen
    // orientation, and adding pi/2 ends at (10,0) on the third point.
    ArcPoints(quarter, {0, 0}, 3, -kPi / 2 + 2 * kPi, kPi / 2, 10); // start above 2 pi comes back
    EXPECT_NEAR(quarter[0].Y, 10, 1e-4);
    EXPECT_NEAR(quarter[2].X, 10, 1e-4);

    const TRRect b = BoundsOf({{5, 1}, {-2, 7}});
    EXPECT_EQ(b, (TRRect{-2, 1, 5, 7}));
    EXPECT_EQ(WidenRect(b, 1), (TRRect{-3, 0, 6, 8}));
    // The global switch stops WidenRect from growing the bounds. It is reset right away so that
    // later tests see the default.
    g_BoundsWithoutWidth = true;
    EXPECT_EQ(WidenRect(b, 1), b);
    g_BoundsWithoutWidth = false;
    // Half of a width of 6 is 3, but a width of 0 still counts as 1.
    EXPECT_DOUBLE_EQ(HalfWidthForBounds(0), 1);
    EXPECT_DOUBLE_EQ(HalfWidthForBounds(6), 3);
}

TEST(Geometry, SnapRadiusStaysBetween8And50Pixels) {
    TView v; // zoom 1: radius for width 2 is raised to 8 units
    TRPoint p{7.9f, 0};
    // The point is moved onto the target only when it snaps. A distance of exactly 8 does not
    // snap, so the radius is exclusive.
    EXPECT_TRUE(SnapWithin(v, p, {0, 0}, 2));
    EXPECT_EQ(p, (TRPoint{0, 0}));
    TRPoint q{8, 0};
    EXPECT_FALSE(SnapWithin(v, q, {0, 0}, 2));
    TRPoint far{60, 0};
    EXPECT_FALSE(SnapWithin(v, far, {0, 0}, 400)); // 200 units lowered to 50 pixels
}
