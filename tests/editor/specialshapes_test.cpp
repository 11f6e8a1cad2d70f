// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the special-shape tool: the elements they are made of and where their points go.
#include "editor/specialshapes.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/polygon.h"
#include "elements/shape.h"
#include "elements/text.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds default settings of the given kind, with an optional tweak applied on top. Any int is
// accepted as the kind, so values that name no figure can also be passed.
TSpecialShapeSettings Shape(int kind,
                            const std::function<void(TSpecialShapeSettings&)>& tweak = {}) {
    TSpecialShapeSettings s;
    s.Kind = kind;
    if (tweak) tweak(s);
    return s;
}

// Polygons hold their points apart from the line elements. Anything else must derive from
// TLineBase, or the cast to a reference throws std::bad_cast.
const TRPointArray& PointsOf(const TElement& e) {
    if (auto* p = dynamic_cast<const TPolygon*>(&e)) return p->Points;
    return dynamic_cast<const TLineBase&>(e).Points;
}

// Creates the figure and fits it into the rectangle from (L, T) to (R, B).
TElementPtr Fitted(const TSpecialShapeSettings& s, double L, double T, double R, double B) {
    // A null result is recorded as a failure and returned without being fitted.
    TElementPtr e = CreateSpecialShape(s, TShapeStyle{});
    EXPECT_NE(e, nullptr);
    if (e) FitSpecialShape(*e, s, L, T, R, B);
    return e;
}

void ExpectPoint(TRPoint got, TRPoint want, const char* what = "") {
    // Each coordinate gets a tolerance of 0.01; what labels the failure.
    EXPECT_NEAR(got.X, want.X, 0.01) << what;
    EXPECT_NEAR(got.Y, want.Y, 0.01) << what;
}

void ExpectPoints(const TRPointArray& got, const TRPointArray& want) {
    // This ASSERT returns only from this helper on a size mismatch, not from the calling test.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(got[i], want[i]);
    }
}

// For each figure, checks the element type and the point count right after creation. Counts follow
// from the settings: 7 corners as a line make 8 points (the first repeated), a star has 2 × 5 =
// 10, square and trapezoid waves have 4n + 2, and triangle and sawtooth waves have 2n + 1 (20
// teeth make 41).
TEST(SpecialShapes, EachFigureIsMadeOfItsElementWithItsPointCount) {
    auto asLine = [](TSpecialShapeSettings& s) { s.PolygonAsLine = s.StarAsLine = true; };
    auto waves = [](int type, int n) {
        return [=](TSpecialShapeSettings& s) {
            s.WaveType = type;
            s.Waves = n;
        };
    };
    struct Case {
        const char* Name;
        TSpecialShapeSettings Settings;
        quint8 Type;
        int Points;
    } cases[] = {
        {"pentagon", Shape(skPolygon), etPolygon, 5},
        {"heptagon as line", Shape(skPolygon, [&](auto& s) { s.PolygonCorners = 7, asLine(s); }),
         etPolyLine, 8},
        {"star", Shape(skStar), etPolygon, 10},
        {"star of 3 as line", Shape(skStar, [&](auto& s) { s.StarPoints = 3, asLine(s); }),
         etPolyLine, 7},
        {"sine n=1", Shape(skWave), etBezier, 7},
        {"sine n=2", Shape(skWave, waves(wtSine, 2)), etBezier, 13},
        {"square n=3", Shape(skWave, waves(wtSquare, 3)), etPolyLine, 14},
        {"trapezoid n=2", Shape(skWave, waves(wtTrapezoid, 2)), etPolyLine, 10},
        {"triangle n=4", Shape(skWave, waves(wtTriangle, 4)), etPolyLine, 9},
        {"sawtooth n=20", Shape(skWave, waves(wtSawtooth, 20)), etPolyLine, 41},
        {"round bracket", Shape(skRoundBracket), etBezier, 4},
        {"triangle", Shape(skTriangle), etPolygon, 3},
        {"right triangle", Shape(skRightTriangle), etPolygon, 3},
        {"quadrilateral", Shape(skQuadrilateral), etPolygon, 4},
        {"rhombus", Shape(skRhombus), etPolygon, 4},
        {"parallelogram", Shape(skParallelogram), etPolygon, 4},
        {"hexagon", Shape(skHexagon), etPolygon, 6},
        {"octagon", Shape(skOctagon), etPolygon, 8},
        {"arrow left/right", Shape(skArrowLeftRight), etPolygon, 7},
        {"arrow up/down", Shape(skArrowUpDown), etPolygon, 7},
        {"speech bubble", Shape(skSpeechBubble), etPolygon, 7},
        {"lightning", Shape(skLightning), etPolygon, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TElementPtr e = CreateSpecialShape(c.Settings, TShapeStyle{});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->TypeCode, c.Type);
        EXPECT_EQ(int(PointsOf(*e).size()), c.Points);
        // Creation places every point at the origin; only fitting gives the figure its geometry.
        for (TRPoint p : PointsOf(*e))
            ExpectPoint(p, {0, 0});
        // Fitting into a rectangle keeps the count and moves every point into it.
        FitSpecialShape(*e, c.Settings, 100, 50, 300, 250);
        // Fitting into (100, 50)–(300, 250) keeps the count and moves every point inside, allowing
        // 0.01 of slack at each edge.
        EXPECT_EQ(int(PointsOf(*e).size()), c.Points);
        for (TRPoint p : PointsOf(*e)) {
            EXPECT_GE(p.X, 100 - 0.01);
            EXPECT_LE(p.X, 300 + 0.01);
            EXPECT_GE(p.Y, 50 - 0.01);
            EXPECT_LE(p.Y, 250 + 0.01);
        }
    }
    // No element is created for the kind values 5 and 23.
    EXPECT_EQ(CreateSpecialShape(Shape(5), TShapeStyle{}), nullptr);
    EXPECT_EQ(CreateSpecialShape(Shape(23), TShapeStyle{}), nullptr);
}

// Polygons take the whole preset, so ShapeStyleOf equals it. Line-shaped figures take colour,
// width and dash style. The curly brace is a group whose two Bezier children each carry the preset
// width.
TEST(SpecialShapes, FiguresTakeTheAreaPreset) {
    TShapeStyle style;
    style.LineColor = 0x123456;
    style.LineWidth = 9;
    style.ShapePenStyle = 2;
    style.FillColor = 0x00FF00;
    style.NoFill = false;
    for (int kind : {skPolygon, skWave, skRoundBracket, skLightning}) {
        SCOPED_TRACE(kind);
        TElementPtr e = CreateSpecialShape(Shape(kind), style);
        EXPECT_EQ(e->LineColor, 0x123456);
        EXPECT_EQ(e->LineWidth, 9);
        if (e->TypeCode == etPolygon) {
            EXPECT_EQ(ShapeStyleOf(*e), style);
        } else {
            // Lines draw with their own dash field and never get line ends from the preset.
            EXPECT_EQ(e->PenStyle, 2);
            EXPECT_EQ(static_cast<TLineBase&>(*e).StartEnd, leNone);
        }
    }
    TElementPtr brace = CreateSpecialShape(Shape(skCurlyBrace), style);
    auto& g = static_cast<TGroup&>(*brace);
    ASSERT_EQ(g.ChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.Child(i).TypeCode, etBezier);
        EXPECT_EQ(g.Child(i).LineWidth, 9);
    }
}

TEST(SpecialShapes, RegularPolygonStartsAtTheTop) {
    // In the 100 × 100 square the centre is (50, 50) and the radius 50. The first corner is at
    // −90°, the next at −90 + 72 = −18°. With y growing downwards, that step runs clockwise on
    // screen.
    TElementPtr e = Fitted(Shape(skPolygon), 0, 0, 100, 100);
    const TRPointArray& p = PointsOf(*e);
    ExpectPoint(p[0], {50, 0}, "first point at the top centre");
    for (TRPoint q : p)
        EXPECT_NEAR(Distance(q, {50, 50}), 50, 0.01);
    ExpectPoint(
        p[1],
        {50 + 50 * float(std::cos(-18 * M_PI / 180)), 50 + 50 * float(std::sin(-18 * M_PI / 180))},
        "clockwise on screen");

    // The offset turns it; the line form closes on its first point; the ellipse follows the
    // rectangle.
    TElementPtr turned = Fitted(Shape(skPolygon,
                                      [](auto& s) {
                                          s.PolygonCorners = 4;
                                          s.PolygonOffset = 90;
                                          s.PolygonAsLine = true;
                                      }),
                                0, 0, 200, 100);
    ExpectPoints(PointsOf(*turned), {{200, 50}, {100, 100}, {0, 50}, {100, 0}, {200, 50}});
}

// The outer radius is 50 and the inner one is 50 × (100 − depth) / 100. Depth 80 gives 10 and
// depth 100 puts the inner points on the centre. Even indices are inner points and odd ones outer.
TEST(SpecialShapes, StarDepthMovesTheInnerPoints) {
    struct Case {
        int Depth;
        double Inner; // the inner points' distance from the centre
    } cases[] = {{50, 25}, {100, 0}, {0, 50}, {80, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Depth);
        TElementPtr e =
            Fitted(Shape(skStar, [&](auto& s) { s.StarDepth = c.Depth; }), 0, 0, 100, 100);
        const TRPointArray& p = PointsOf(*e);
        ASSERT_EQ(p.size(), 10u);
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(Distance(p[i], {50, 50}), i % 2 ? 50 : c.Inner, 0.01) << i;
    }
    // With offset 0 an outer point of a five-pointed star is at the top, the first point (inner)
    // straight down.
    TElementPtr e = Fitted(Shape(skStar), 0, 0, 100, 100);
    // Point 0 is an inner point 25 below the centre, at (50, 75). Index 5 lies half of the ten
    // steps round from it, which is the outer tip straight up at (50, 0).
    ExpectPoint(PointsOf(*e)[5], {50, 0});
    ExpectPoint(PointsOf(*e)[0], {50, 75});
    // Depth 0: a regular polygon of 2n points, equal edges.
    TElementPtr flat = Fitted(Shape(skStar, [](auto& s) { s.StarDepth = 0; }), 0, 0, 100, 100);
    const TRPointArray& f = PointsOf(*flat);
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_NEAR(Distance(f[i], f[(i + 1) % f.size()]), Distance(f[0], f[1]), 0.01);
    TElementPtr line = Fitted(Shape(skStar, [](auto& s) { s.StarAsLine = true; }), 0, 0, 100, 100);
    // The line form repeats its first point at the end.
    EXPECT_EQ(PointsOf(*line).back(), PointsOf(*line).front());
}

TEST(SpecialShapes, GridLinesAndCellNames) {
    auto grid = [](bool frame, bool texts) {
        return Shape(skGrid, [=](auto& s) {
            s.GridColumns = 3;
            s.GridRows = 2;
            s.GridFrame = frame;
            s.GridTexts = texts;
        });
    };
    // Three columns and two rows in 300 × 200 make 100-unit cells. Child 0 is the closed frame of
    // 5 points, children 1 and 2 are the column lines at x = 100 and 200, and child 3 is the row
    // line at y = 100. Without the frame the group has 3 children.
    TElementPtr e = Fitted(grid(true, false), 0, 0, 300, 200);
    auto& g = static_cast<TGroup&>(*e);
    ASSERT_EQ(g.ChildCount(), 4);
    ExpectPoints(static_cast<TPolyLine&>(g.Child(0)).Points,
                 {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 0}});
    ExpectPoints(static_cast<TPolyLine&>(g.Child(1)).Points, {{100, 0}, {100, 200}});
    ExpectPoints(static_cast<TPolyLine&>(g.Child(2)).Points, {{200, 0}, {200, 200}});
    ExpectPoints(static_cast<TPolyLine&>(g.Child(3)).Points, {{0, 100}, {300, 100}});
    EXPECT_EQ(Fitted(grid(false, false), 0, 0, 300, 200)->TypeCode, etGroup);
    EXPECT_EQ(static_cast<TGroup&>(*Fitted(grid(false, false), 0, 0, 300, 200)).ChildCount(), 3);

    // Texts, dragged from the lower right to the upper left: placed from the smaller corner.
    TElementPtr t = Fitted(grid(true, true), 300, 200, 0, 0);
    auto& tg = static_cast<TGroup&>(*t);
    ASSERT_EQ(tg.ChildCount(), 4 + 6);
    const char* names[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(names[k]);
        auto* text = dynamic_cast<TText*>(&tg.Child(4 + k));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->SourceText, QString::fromLatin1(names[k]));
        EXPECT_EQ(text->Font.Height, 80); // 80 % of the 100-unit cell
        const int column = k / 2, row = k % 2;
        ExpectPoint(text->Corners[0], {float(column * 100 + 10), float(row * 100 + 10)});
        EXPECT_NEAR(text->CurrentHeight(), 80, 0.5);
    }
    // The height follows the smaller side of a cell and never drops below 1.
    TElementPtr small = Fitted(Shape(skGrid,
                                     [](auto& s) {
                                         s.GridTexts = true;
                                         s.GridTextHeight = 50;
                                     }),
                               0, 0, 30, 301);
    EXPECT_EQ(static_cast<TText&>(static_cast<TGroup&>(*small).Child(5)).Font.Height, 5);
    TElementPtr tiny = Fitted(Shape(skGrid, [](auto& s) { s.GridTexts = true; }), 0, 0, 0, 0);
    EXPECT_EQ(static_cast<TText&>(static_cast<TGroup&>(*tiny).Child(5)).Font.Height, 1);
}

TEST(SpecialShapes, GridColumnLetters) {
    // Column names count in letters with no zero digit: 26 is Z, 27 is AA, 52 is AZ and 53 is BA.
    // Column 0 has no name.
    const std::pair<int, const char*> cases[] = {{1, "A"},   {3, "C"},   {26, "Z"},  {27, "AA"},
                                                 {28, "AB"}, {50, "AX"}, {52, "AZ"}, {53, "BA"},
                                                 {78, "BZ"}, {0, ""}};
    for (auto [column, name] : cases)
        EXPECT_EQ(GridColumnName(column), QString::fromLatin1(name)) << column;
    TElementPtr wide = CreateSpecialShape(Shape(skGrid,
                                                [](auto& s) {
                                                    s.GridColumns = 50;
                                                    s.GridRows = 1;
                                                    s.GridTexts = true;
                                                }),
                                          TShapeStyle{});
    auto& g = static_cast<TGroup&>(*wide);
    // A 1 × 50 grid has 1 frame, 49 column lines, no row lines and 50 texts. The last text is
    // column 50, AX, in row 1.
    ASSERT_EQ(g.ChildCount(), 1 + 49 + 50);
    EXPECT_EQ(static_cast<TText&>(g.Child(g.ChildCount() - 1)).SourceText, QStringLiteral("AX1"));
}

TEST(SpecialShapes, WavesStartAndEndWhereTheyShould) {
    auto wave = [](int type, int n) {
        return Shape(skWave, [=](auto& s) {
            s.WaveType = type;
            s.Waves = n;
        });
    };
    struct Case {
        const char* Name;
        int Type, Waves;
        TRPointArray Want; // in the rectangle (0, 0) - (w, 100), w chosen per case
        // Square and trapezoid waves split the width into 2n + 1 units (1 square in 30 gives steps
        // of 10). Triangle and sawtooth use 2n half-periods. Each run starts and ends on the
        // bottom edge.
        float Width;
    } cases[] = {
        {"square", wtSquare, 1, {{0, 100}, {10, 100}, {10, 0}, {20, 0}, {20, 100}, {30, 100}}, 30},
        {"square 2",
         wtSquare,
         2,
         {{0, 100},
          {10, 100},
          {10, 0},
          {20, 0},
          {20, 100},
          {30, 100},
          {30, 0},
          {40, 0},
          {40, 100},
          {50, 100}},
         50},
        {"trapezoid",
         wtTrapezoid,
         1,
         {{0, 100}, {10, 100}, {20, 0}, {30, 0}, {40, 100}, {50, 100}},
         50},
        {"triangle 2", wtTriangle, 2, {{0, 100}, {10, 0}, {20, 100}, {30, 0}, {40, 100}}, 40},
        {"sawtooth 2", wtSawtooth, 2, {{0, 100}, {20, 0}, {20, 100}, {40, 0}, {40, 100}}, 40},
        {"sine",
         wtSine,
         1,
         {{0, 50}, {7.5, 0}, {12.5, 0}, {20, 50}, {27.5, 100}, {32.5, 100}, {40, 50}},
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TElementPtr e = Fitted(wave(c.Type, c.Waves), 0, 0, c.Width, 100);
        ExpectPoints(PointsOf(*e), c.Want);
    }
    // Two sine periods: thirteen points, one Bezier run per period through the centre line.
    TElementPtr sine = Fitted(wave(wtSine, 2), 100, 0, 180, 40);
    const TRPointArray& p = PointsOf(*sine);
    ASSERT_EQ(p.size(), 13u);
    EXPECT_EQ(static_cast<TBezier&>(*sine).UsableCount(), 13);
    for (int k : {0, 3, 6, 9, 12})
        ExpectPoint(p[k], {100 + float(k) / 12 * 80, 20});
    for (int k : {1, 2, 7, 8})
        EXPECT_NEAR(p[k].Y, 0, 0.01) << k;
    for (int k : {4, 5, 10, 11})
        EXPECT_NEAR(p[k].Y, 40, 0.01) << k;
    // Dragged right to left the wave runs the other way but still fills the rectangle.
    TElementPtr back = Fitted(wave(wtTriangle, 1), 40, 0, 0, 100);
    ExpectPoints(PointsOf(*back), {{40, 100}, {20, 0}, {0, 100}});
}

// Reversing the drag mirrors a figure. The left/right arrow's head begins 30 from its tip, so the
// 60 of a rightward drag becomes 30 for a leftward one. In the 100 × 1000 rectangle each lightning
// x reads as a percentage of the width and each y as tenths of a percent of the height.
TEST(SpecialShapes, FixedFiguresFollowTheDragDirection) {
    struct Case {
        const char* Name;
        int Kind;
        double L, T, R, B;
        TRPointArray Want;
    } cases[] = {
        {"arrow to the right",
         skArrowLeftRight,
         0,
         0,
         90,
         40,
         {{0, 10}, {60, 10}, {60, 0}, {90, 20}, {60, 40}, {60, 30}, {0, 30}}},
        {"arrow dragged to the left points left",
         skArrowLeftRight,
         90,
         0,
         0,
         40,
         {{90, 10}, {30, 10}, {30, 0}, {0, 20}, {30, 40}, {30, 30}, {90, 30}}},
        {"arrow down",
         skArrowUpDown,
         0,
         0,
         40,
         90,
         {{30, 0}, {30, 60}, {40, 60}, {20, 90}, {0, 60}, {10, 60}, {10, 0}}},
        {"arrow dragged upwards points up",
         skArrowUpDown,
         0,
         90,
         40,
         0,
         {{30, 90}, {30, 30}, {40, 30}, {20, 0}, {0, 30}, {10, 30}, {10, 90}}},
        {"triangle", skTriangle, 0, 0, 40, 30, {{0, 30}, {20, 0}, {40, 30}}},
        {"right triangle", skRightTriangle, 0, 0, 40, 30, {{0, 30}, {40, 0}, {40, 30}}},
        {"quadrilateral", skQuadrilateral, 0, 0, 40, 30, {{0, 0}, {40, 0}, {40, 30}, {0, 30}}},
        {"rhombus", skRhombus, 0, 0, 40, 30, {{0, 15}, {20, 0}, {40, 15}, {20, 30}}},
        {"speech bubble",
         skSpeechBubble,
         0,
         0,
         40,
         40,
         {{0, 0}, {40, 0}, {40, 30}, {20, 30}, {0, 40}, {10, 30}, {0, 30}}},
        {"round bracket opens right",
         skRoundBracket,
         0,
         0,
         20,
         80,
         {{20, 0}, {0, 10}, {0, 70}, {20, 80}}},
        {"hexagon starts at the right",
         skHexagon,
         0,
         0,
         100,
         100,
         {{100, 50},
          {75, 50 + 43.30127f},
          {25, 50 + 43.30127f},
          {0, 50},
          {25, 50 - 43.30127f},
          {75, 50 - 43.30127f}}},
        {"lightning",
         skLightning,
         0,
         0,
         100,
         1000,
         {{44, 0},
          {0, 600},
          {67, 450},
          {44, 830},
          {38, 790},
          {34, 1000},
          {60, 820},
          {50, 835},
          {100, 300},
          {22, 500},
          {77, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TElementPtr e = Fitted(Shape(c.Kind), c.L, c.T, c.R, c.B);
        ExpectPoints(PointsOf(*e), c.Want);
    }
    // The octagon starts at the right and steps 45° clockwise on screen, so point 2 is at the
    // bottom. The hexagon's 43.30127 is 50 × sin 60°.
    TElementPtr oct = Fitted(Shape(skOctagon), 0, 0, 100, 100);
    ExpectPoint(PointsOf(*oct)[0], {100, 50});
    ExpectPoint(PointsOf(*oct)[2], {50, 100});
}

TEST(SpecialShapes, ParallelogramSlantsWithTheDrag) {
    // The slant is height / tan 60°. A backward drag slants the other way. In the 30 × 300 drag
    // the slant of about 173 is capped at the width of 30, so the points coincide in pairs.
    const double s = 100 / std::tan(M_PI / 3); // about 57.7
    struct Case {
        const char* Name;
        double L, T, R, B;
        TRPointArray Want;
    } cases[] = {
        {"left to right",
         0,
         0,
         200,
         100,
         {{float(s), 0}, {200, 0}, {float(200 - s), 100}, {0, 100}}},
        {"right to left",
         200,
         100,
         0,
         0,
         {{0, 0}, {float(200 - s), 0}, {200, 100}, {float(s), 100}}},
        // A tall narrow drag: the slant is the whole width.
        {"slant capped by the width", 0, 0, 30, 300, {{30, 0}, {30, 0}, {0, 300}, {0, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectPoints(PointsOf(*Fitted(Shape(skParallelogram), c.L, c.T, c.R, c.B)), c.Want);
    }
}

TEST(SpecialShapes, CurlyBraceHasItsTipAtTheMiddleOfTheLeftEdge) {
    // The brace is two Bezier halves that meet at (0, 70), the middle of the left edge of the 20 ×
    // 140 rectangle.
    TElementPtr e = Fitted(Shape(skCurlyBrace), 0, 0, 20, 140);
    auto& g = static_cast<TGroup&>(*e);
    ExpectPoints(static_cast<TBezier&>(g.Child(0)).Points, {{20, 0}, {0, 0}, {20, 60}, {0, 70}});
    ExpectPoints(static_cast<TBezier&>(g.Child(1)).Points,
                 {{0, 70}, {20, 80}, {0, 140}, {20, 140}});
}

TEST(SpecialShapes, FittingAnElementMadeForOtherSettingsLeavesItAlone) {
    // The settings changed between creating and fitting (another figure or another count).
    TElementPtr e = CreateSpecialShape(Shape(skTriangle), TShapeStyle{});
    // When the fitting settings no longer match the element, each fit leaves it as created. The
    // triangle keeps 3 points, and the grid created without texts keeps every point at the origin.
    FitSpecialShape(*e, Shape(skLightning), 0, 0, 100, 100);
    FitSpecialShape(*e, Shape(skCurlyBrace), 0, 0, 100, 100);
    EXPECT_EQ(PointsOf(*e).size(), 3u);
    TElementPtr grid = CreateSpecialShape(Shape(skGrid), TShapeStyle{});
    FitSpecialShape(*grid, Shape(skGrid, [](auto& s) { s.GridTexts = true; }), 0, 0, 100, 100);
    for (int i = 0; i < static_cast<TGroup&>(*grid).ChildCount(); ++i)
        for (TRPoint p : PointsOf(static_cast<TGroup&>(*grid).Child(i)))
            ExpectPoint(p, {0, 0});
}

} // namespace
