// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/ellipse.h"
#include "elements/rectangle.h"
#include "elements/polygon.h"
#include "shape_test_util.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Builds the right triangle (0, 0), (100, 0), (0, 100) that the tests below share. Its first edge
// runs along the top, the second along the hypotenuse, and the closing edge goes back up the left
// side at x = 0.
std::unique_ptr<TPolygon> Triangle() {
    return std::make_unique<TPolygon>(TRPointArray{{0, 0}, {100, 0}, {0, 100}});
}
} // namespace

TEST_F(ShapeTest, PolygonSegmentAtLeavesOutTheClosingEdge) {
    struct Case {
        const char* name;
        QPoint probe;
        int segment;
    } cases[] = {
        {"first edge", {50, 1}, 0},
        {"second edge", {50, 50}, 1},
        {"closing edge", {1, 50}, -1},
        {"inside, away from edges", {20, 20}, -1},
        {"shared corner goes to the first edge", {100, 0}, 0},
    };
    const TView view;
    auto t = Triangle();
    // Edge indices count from the first point: edge 0 runs from point 0 to 1 and edge 1 from point
    // 1 to 2. A probe near the closing edge gets -1, and so does a probe inside away from every
    // edge. The corner (100, 0) lies on edges 0 and 1 and resolves to the lower index.
    for (const Case& c : cases)
        EXPECT_EQ(t->SegmentAt(view, c.probe), c.segment) << c.name;
    // With only two points the polygon reports -1 even for a probe on the line between them.
    TPolygon two(TRPointArray{{0, 0}, {100, 0}});
    EXPECT_EQ(two.SegmentAt(view, {50, 0}), -1);
}

TEST_F(ShapeTest, PolygonHitTests) {
    struct Case {
        const char* name;
        bool noLine, noFill;
        QPoint probe;
        bool hit;
    } cases[] = {
        {"filled inside", true, false, {20, 20}, true},
        {"filled outside", true, false, {80, 80}, false},
        {"outline on the closing edge", false, true, {2, 50}, true},
        {"outline inside is empty", false, true, {20, 20}, false},
    };
    const TView view;
    for (const Case& c : cases) {
        // Each case gets a fresh triangle, so the NoLine and NoFill flags of one case cannot carry
        // into the next.
        auto t = Triangle();
        t->NoLine = c.noLine;
        t->NoFill = c.noFill;
        // Filled with no line, only probes inside the area hit. With an outline and no fill, only
        // probes near an edge hit. That includes the closing edge SegmentAt leaves out, so (2, 50)
        // hits and the interior (20, 20) does not.
        EXPECT_EQ(t->HitPoint(view, c.probe), c.hit) << c.name;
    }
    auto t = Triangle();
    t->NoFill = false;
    EXPECT_FALSE(t->HitRect(view, {10, 10, 20, 20}, false)); // wholly inside, no edge crossed
    // The last argument picks the rule. With true, a rectangle that encloses the whole triangle
    // hits. With false, the rectangle must cross an edge, as this one straddling the corner (100,
    // 0) does.
    EXPECT_TRUE(t->HitRect(view, {-5, -5, 105, 105}, true));
    EXPECT_TRUE(t->HitRect(view, {90, -5, 120, 5}, false));
}

TEST_F(ShapeTest, PolygonRecords) {
    auto t = Triangle();
    // Giving the second point fractional coordinates checks that points keep float precision
    // through a save and load.
    t->Points[1] = {100.25f, -3.5f};
    t->TwoColor = true;
    t->LineColor2 = 0x00AA00;
    t->ShapePenStyle = 6;
    t->CrossStripes = true;
    t->CrossStripeColor = 0x0000AA;
    t->HatchDistance = 11;
    const QByteArray saved = SaveRecord(*t);
    // The record is a 23-byte shape header and a 4-byte point count, then 8 bytes per point (two
    // floats). After that come 9 bytes of two-colour fields (flag, second colour, pen style) and
    // 18 bytes of stripe and hatch fields (two flags and four 32-bit values).
    ASSERT_EQ(saved.size(), 23 + 4 + 3 * 8 + 9 + 18);
    auto back = LoadRecord<TPolygon>(saved);
    // Saving the loaded copy and comparing hex strings shows that every byte survives the load,
    // not just the fields checked after it.
    EXPECT_EQ(SaveRecord(*back).toHex(), saved.toHex());
    EXPECT_EQ(back->Points, t->Points);

    // Writes a point list in the stored form. The count is written as the last index, n - 1, and
    // point i is (10.5 + i, 20.4 i), so the second point is (11.5, 20.4).
    auto points = [](int n) {
        return [n](TStreamWriter& w) {
            w.WriteI32(n - 1);
            for (int i = 0; i < n; ++i)
                WritePoint(w, 10.5f + i, 20.4f * i);
        };
    };
    struct Case {
        const char* name;
        int version;
        QByteArray bytes;
        int count;
        TRPoint second;
        bool twoColor;
    } cases[] = {
        {"two points load (the list reader drops them)",
         80,
         Bytes([&](TStreamWriter& w) {
             WriteShapeHeader(w);
             points(2)(w);
             // Version 80 records carry the 9 two-colour bytes and the 18 stripe and hatch bytes
             // after the points; zeros here leave all of those fields off.
             w.WriteZeros(9 + 18);
         }),
         2,
         {11.5f, 20.4f},
         false},
        {"70: no stripes, hatch of old files",
         70,
         Bytes([&](TStreamWriter& w) {
             WriteShapeHeader(w);
             points(3)(w);
             // Version 70 has the two-colour flag, the second colour and the pen style, but no
             // stripe or hatch fields, so those take the older defaults checked in the loop.
             w.WriteBool(true);
             w.WriteI32(0xABCDEF);
             w.WriteI32(1);
         }),
         3,
         {11.5f, 20.4f},
         true},
        {"59: whole units",
         59,
         Bytes([&](TStreamWriter& w) {
             // Version 59 ends after the points and stores them in whole units, so the second
             // point (11.5, 20.4) reads back as (12, 20).
             WriteShapeHeader(w);
             points(3)(w);
         }),
         3,
         {12, 20},
         false},
        {"empty",
         80,
         Bytes([&](TStreamWriter& w) {
             WriteShapeHeader(w);
             // A stored last index of -1 means no points at all, so the polygon loads empty.
             w.WriteI32(-1);
             w.WriteZeros(9 + 18);
         }),
         0,
         {},
         false},
    };
    for (const Case& c : cases) {
        auto p = LoadRecord<TPolygon>(c.bytes, c.version);
        ASSERT_EQ(p->PointCount(), c.count) << c.name;
        if (c.count > 1) ExpectNear(p->Points[1], c.second, 1e-5, c.name);
        EXPECT_EQ(p->TwoColor, c.twoColor) << c.name;
        // Records before version 80 get hatch width 1 and distance 20. Their second colour is 255
        // unless the record set the two-colour flag and its own colour.
        if (c.version < 80) {
            EXPECT_EQ(p->HatchWidth, 1) << c.name;
            EXPECT_EQ(p->HatchDistance, 20) << c.name;
            EXPECT_EQ(p->LineColor2, c.twoColor ? 0xABCDEF : 255) << c.name;
        }
    }
    TPolygon huge;
    TStreamReader reader(Bytes([](TStreamWriter& w) {
        WriteShapeHeader(w);
        // A point count of 2^28 with no point data after it must make LoadFromStream throw
        // LoadError.
        w.WriteI32(1 << 28);
    }));
    EXPECT_THROW(huge.LoadFromStream(reader), LoadError);
}

// The three closed shapes share one style, the factory and the point transforms.
TEST_F(ShapeTest, ClosedShapesShareTheCurrentStyle) {
    TShapeStyle style;
    style.LineColor = 0x0000AA;
    style.FillColor = 0x00AA00;
    style.LineWidth = 9;
    style.FillStyle = 4;
    style.ShapePenStyle = 2;
    style.TwoColor = true;
    style.LineColor2 = 0x123456;
    style.NoLine = true;
    style.NoFill = false;
    style.InnerStripe = true;
    style.CrossStripes = true;
    style.InnerStripeColor = 1;
    style.CrossStripeColor = 2;
    style.HatchWidth = 3;
    style.HatchDistance = 40;
    // ElementFactory takes the new element's style from the global g_ShapeStyle. Every field here
    // is set away from its default, so a default copied by mistake would show up.
    g_ShapeStyle = style;
    const struct {
        quint8 code;
        quint8 type;
    } codes[] = {
        {etEllipse, etEllipse}, {0x81, etEllipse}, {etRectangle, etRectangle}, {etPolygon, etPolygon}};
    for (const auto& c : codes) {
        TElementPtr e = ElementFactory(c.code);
        ASSERT_TRUE(e) << int(c.code);
        EXPECT_EQ(e->TypeCode, c.type);
        EXPECT_EQ(ShapeStyleOf(*e), style) << int(c.code);
        // ResetStyle returns to the default TShapeStyle, whose inner stripe colour is 0x00FFFF and
        // hatch distance 20. ApplyCurrentStyle then copies g_ShapeStyle back in.
        e->ResetStyle();
        EXPECT_EQ(ShapeStyleOf(*e), TShapeStyle{}) << int(c.code);
        EXPECT_EQ(e->InnerStripeColor, 0x00FFFF);
        EXPECT_EQ(e->HatchDistance, 20);
        e->ApplyCurrentStyle();
        EXPECT_EQ(ShapeStyleOf(*e), style) << int(c.code);
    }
    // The factory does not know code 13, so it returns an empty pointer.
    EXPECT_FALSE(ElementFactory(13));
}

TEST_F(ShapeTest, ClosedShapesTransformEveryPoint) {
    using Make = TElementPtr (*)();
    const struct {
        const char* name;
        Make make;
    } shapes[] = {
        {"rectangle",
         [] {
             return TElementPtr(std::make_unique<TRectangle>(TRRect{0, 0, 40, 20}));
         }},
        {"ellipse",
         [] {
             return TElementPtr(std::make_unique<TEllipse>(TRRect{0, 0, 40, 20}));
         }},
        {"polygon",
         [] {
             return TElementPtr(
                 std::make_unique<TPolygon>(TRPointArray{{0, 0}, {40, 0}, {40, 20}, {0, 20}}));
         }},
    };
    struct Op {
        const char* name;
        void (*apply)(TElement&);
        TRRect bounds;        // of the 40 x 20 box, without the line width
        bool boxOnly = false; // an ellipse's bounds do not follow its box
    } ops[] = {
        {"move",
         [](TElement& e) {
             e.MoveBy({5, -5});
         },
         {5, -5, 45, 15}},
        {"scale",
         [](TElement& e) {
             // Scaling about the origin by 2 in x and 0.5 in y turns the 40 x 20 box into 80 x 10.
             e.ScaleAt({0, 0}, 2, 0.5);
         },
         {0, 0, 80, 10}},
        {"quarter turn",
         [](TElement& e) {
             // A quarter turn about the origin maps (x, y) to (-y, x). The corner (40, 20) goes to
             // (-20, 40), so the box spans x from -20 to 0 and y from 0 to 40.
             e.RotateAt({0, 0}, kPi / 2);
         },
         {-20, 0, 0, 40}},
        {"mirror x",
         [](TElement& e) {
             e.MirrorX({0, 0});
         },
         {-40, 0, 0, 20}},
        {"mirror y",
         [](TElement& e) {
             e.MirrorY({0, 0});
         },
         {0, -20, 40, 0}},
        {"shear",
         [](TElement& e) {
             // A shear factor of 1 in x adds y to x, which moves (40, 20) to (60, 20). The ellipse
             // skips this case because boxOnly is set.
             e.ShearAt({0, 0}, 1, 0);
         },
         {0, 0, 60, 20},
         true},
        {"tiny shear is nothing",
         [](TElement& e) {
             // Shears this small are ignored. A real shear of 0.005 would move the far corner by
             // 0.1, well past the 1e-3 tolerance, so the box must come back unchanged.
             e.ShearAt({0, 0}, 0.005, -0.009);
         },
         {0, 0, 40, 20}},
    };
    // Bounds without the line width let the expected boxes be exact; the global is set back to
    // false after the loop.
    g_BoundsWithoutWidth = true;
    for (const auto& s : shapes) {
        for (const Op& op : ops) {
            TElementPtr e = s.make();
            const bool round = s.name == std::string("ellipse");
            if (round && op.boxOnly) continue;
            op.apply(*e);
            const TRRect b = e->GetBounds();
            // The ellipse's bounds include its grips just outside the outline.
            const double tol = round ? 0.5 : 1e-3;
            EXPECT_NEAR(b.Left, op.bounds.Left, tol) << s.name << ": " << op.name;
            EXPECT_NEAR(b.Top, op.bounds.Top, tol) << s.name << ": " << op.name;
            EXPECT_NEAR(b.Right, op.bounds.Right, tol) << s.name << ": " << op.name;
            EXPECT_NEAR(b.Bottom, op.bounds.Bottom, tol) << s.name << ": " << op.name;
            // For a rectangle, the stored centre must stay the midpoint of the diagonal P1-P3
            // after every transform.
            if (auto* r = dynamic_cast<TRectangle*>(e.get()))
                ExpectNear(r->Center, Midpoint(r->Corners[0], r->Corners[2]), 1e-3, op.name);
            // An ellipse's centre is checked against the midpoint of the expected box, and the
            // ellipse must still be a full ellipse afterwards.
            if (auto* k = dynamic_cast<TEllipse*>(e.get())) {
                ExpectNear(k->Center,
                           {(op.bounds.Left + op.bounds.Right) / 2,
                            (op.bounds.Top + op.bounds.Bottom) / 2},
                           1e-3, op.name);
                EXPECT_TRUE(k->IsFull()) << op.name;
            }
        }
    }
    g_BoundsWithoutWidth = false;
}
