// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/bezier.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/svgwriter.h"
#include "platform/stream.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Restores the three tool styles after a test changed them.
struct StyleGuard {
    // Each field copies its global tool style when the guard is constructed, so every test that
    // declares a guard first can change the three styles freely.
    TLineStyle poly = g_PolyLineStyle, designator = g_BezierStyle, free = g_FreehandStyle;
    // The globals are restored on every exit path, including a failed ASSERT that leaves the test
    // early. Without this, a changed tool style would leak into later tests that build elements
    // through the factory or constructors.
    ~StyleGuard() {
        g_PolyLineStyle = poly;
        g_BezierStyle = designator;
        g_FreehandStyle = free;
    }
};

// Serialises one element with its own SaveToStream, so the round-trip tests can compare the bytes
// of a saved record with those of a reloaded one.
QByteArray save(const TElement& e) {
    QByteArray b;
    TStreamWriter w(&b);
    e.SaveToStream(w);
    return b;
}

// A line record as a file of the given version stores it.
QByteArray lineRecord(int version, bool polyline, const TRPointArray& pts, qint32 endSize) {
    // The header these writes produce is 1+1+4+4+1+3+4+1+3+1 = 23 bytes. That count is why the
    // tests below cut records and size them at 23.
    QByteArray b;
    TStreamWriter w(&b);
    // The legacy-line test maps these two flags to NoLine and NoFill, so this record has a drawn
    // outline and no fill.
    w.WriteBool(false);
    w.WriteBool(true);
    w.WriteI32(3);        // LineWidth
    w.WriteI32(0x112233); // LineColor
    w.WriteU8(2);         // PenStyle
    w.WriteZeros(3);
    w.WriteI32(clWhite);
    w.WriteU8(0);
    w.WriteZeros(3);
    w.WriteBool(false); // FormLayer
    // The stored count is the last index, not the size. Two points are written as 1, and -5 in the
    // damaged-record test comes out as an empty list.
    w.WriteI32(qint32(pts.size()) - 1);
    for (TRPoint p : pts) {
        w.WriteF32(p.X);
        w.WriteF32(p.Y);
    }
    // A Bezier record always carries the second colour and the ends. A polyline gains the second
    // colour at version 50 and the ends at version 60, so an older polyline record is shorter.
    if (!polyline || version >= 50) {
        w.WriteI32(0x00FF00);
        w.WriteBool(true);
    }
    if (!polyline || version >= 60) {
        w.WriteU8(leArrowFilled);
        w.WriteU8(leCircleWhite);
        w.WriteI32(endSize);
    }
    // The stripe flags and their two colours exist only from version 80, for both line types.
    if (version >= 80) {
        w.WriteBool(true);
        w.WriteBool(true);
        w.WriteI32(0x010203);
        w.WriteI32(0x040506);
    }
    return b;
}

// The version is set on the reader before loading because the loader takes its version-dependent
// branches from it. The EXPECT flags a record that left bytes unread, which would mean the writer
// and the reader disagree on the layout.
template <class T> std::unique_ptr<T> load(const QByteArray& bytes, int version) {
    auto e = std::make_unique<T>();
    TStreamReader r(bytes);
    r.Version = version;
    e->LoadFromStream(r);
    EXPECT_TRUE(r.AtEnd()) << "record read to its end";
    return e;
}

// Counts every pixel that is not white. The mask drops the alpha byte, so an opaque white pixel
// counts as no ink.
int inkCount(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}
} // namespace

// Each line type takes its defaults from its own global tool style, and ResetStyle brings back the
// built-in TLineStyle values instead of the tool's.
TEST(Lines, FactoryCreatesLineTypesWithTheirToolStyles) {
    StyleGuard guard;
    g_PolyLineStyle.LineWidth = 7;
    g_PolyLineStyle.FinishEnd = leBar;
    g_BezierStyle.LineColor = 0x0000FF;
    g_BezierStyle.CrossStripes = true;

    const TElementPtr poly = ElementFactory(0x84);
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->TypeCode, etPolyLine);
    EXPECT_EQ(poly->LineWidth, 7);
    EXPECT_EQ(static_cast<TPolyLine&>(*poly).FinishEnd, leBar);

    const TElementPtr designator = ElementFactory(etBezier);
    ASSERT_TRUE(designator);
    EXPECT_EQ(designator->LineColor, 0x0000FF);
    EXPECT_TRUE(designator->CrossStripes);
    // The Bezier gets the width 2 of its own style, not the 7 set on the polyline tool.
    EXPECT_EQ(designator->LineWidth, 2); // the polyline style is not the Bezier style

    ASSERT_TRUE(ElementFactory(etLine));
    EXPECT_EQ(ElementFactory(etLine)->TypeCode, etLine);

    // After the reset the Bezier equals a default-constructed TLineStyle. That is why the tool's
    // blue line colour and cross stripes set above are gone.
    designator->ResetStyle();
    EXPECT_EQ(static_cast<TBezier&>(*designator).Style(), TLineStyle{});
    const TLineStyle factory = static_cast<TBezier&>(*designator).Style();
    EXPECT_EQ(factory.InnerStripeColor, 0x00FFFF);
    EXPECT_EQ(factory.CrossStripeColor, 0xFF0000);
    EXPECT_EQ(factory.EndSize, 2);
    EXPECT_EQ(factory.LineColor2, 255);
}

// Every field, including reserved bytes the code does not use, must come back unchanged, so that
// re-saving a loaded record reproduces the file byte for byte.
TEST(Lines, RecordsRoundTripByteForByte) {
    TPolyLine p;
    p.Points = {{1.25f, -2.5f}, {300.75f, 40}, {-7, 1e6f}};
    p.LineWidth = 9;
    p.LineColor = 0x123456;
    p.PenStyle = 4;
    p.FillColor = 0x0A0B0C;
    p.FillStyle = 5;
    p.NoLine = true;
    p.Reserved1[1] = 0x77; // unknown bytes survive
    p.FormLayer = true;
    p.TwoColor = true;
    p.LineColor2 = 0x00AA00;
    p.StartEnd = leArrowReversed;
    p.FinishEnd = leSquareFilled;
    p.EndSize = 5;
    p.InnerStripe = true;
    p.CrossStripes = true;
    p.InnerStripeColor = 0x101010;
    p.CrossStripeColor = 0x202020;
    const QByteArray bytes = save(p);
    // 23 header, 4 count, 3 points of 8 bytes, then the second colour with its flag (4+1), both
    // ends and their size (1+1+4), and the stripe block (1+1+4+4): 75 bytes in all.
    EXPECT_EQ(bytes.size(), 23 + 4 + 3 * 8 + 4 + 1 + 1 + 1 + 4 + 1 + 1 + 4 + 4);
    const auto back = load<TPolyLine>(bytes, 80);
    EXPECT_EQ(back->Points, p.Points);
    EXPECT_EQ(back->Style(), p.Style());
    EXPECT_EQ(save(*back), bytes);

    TBezier b;
    // Eight points make two full curve segments plus one point that drawing ignores. Loading must
    // still keep that point, or re-saving would shorten the record.
    b.Points = {{0, 0}, {10, 50}, {20, 50}, {30, 0}, {40, -9}, {50, 3}, {60, 0}, {70, 7}};
    b.TwoColor = true;
    b.PenStyle = 1;
    b.StartEnd = leDiamondWhite;
    const QByteArray bb = save(b);
    const auto bback = load<TBezier>(bb, 80);
    EXPECT_EQ(bback->Points.size(), 8u); // the eighth point is kept and saved
    EXPECT_EQ(save(*bback), bb);

    TLine l;
    l.P1 = {3, 4};
    l.P2 = {-5, 6};
    l.LineWidth = 4;
    const QByteArray lb = save(l);
    // A TLine record is the shared 23-byte header followed by two float points (2 × 8 bytes), with
    // no count and no version-dependent tail. Version 40 therefore reads it completely.
    EXPECT_EQ(lb.size(), 23 + 16);
    EXPECT_EQ(save(*load<TLine>(lb, 40)), lb);
}

TEST(Lines, OlderVersionsLoadWithTheirRules) {
    StyleGuard guard;
    // Fields that an old record does not store keep the values the constructor took from the
    // polyline tool. These colours let the cases check that.
    g_PolyLineStyle.InnerStripeColor = 0x0000AA; // constructor values the old files keep
    g_PolyLineStyle.CrossStripeColor = 0x00AA00;
    const TRPointArray pts{{10.4f, 20.6f}, {30.5f, 41.5f}};
    struct Case {
        const char* name;
        int version;
        qint32 storedEndSize;
        bool rounded;
        qint32 color2;
        bool twoColor;
        quint8 start, finish;
        qint32 endSize;
        bool stripes;
        qint32 innerColor;
    } cases[] = {
        {"v49: no second colour, no ends", 49, 0, true, 255, false, 0, 0, 2, false, 0x0000AA},
        {"v59: rounded points, no ends", 59, 0, true, 0x00FF00, true, 0, 0, 2, false, 0x0000AA},
        {"v60: fractions kept, size 1 is 2", 60, 1, false, 0x00FF00, true, 2, 4, 2, false,
         0x0000AA},
        {"v79: size 2 is 4", 79, 2, false, 0x00FF00, true, 2, 4, 4, false, 0x0000AA},
        {"v79: size 3 stays", 79, 3, false, 0x00FF00, true, 2, 4, 3, false, 0x0000AA},
        {"v80: stored as is", 80, 1, false, 0x00FF00, true, 2, 4, 1, true, 0x010203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p =
            load<TPolyLine>(lineRecord(c.version, true, pts, c.storedEndSize), c.version);
        ASSERT_EQ(p->Points.size(), 2u);
        if (c.rounded) {
            // 10.4 → 10 and 20.6 → 21, ordinary rounding.
            EXPECT_EQ(p->Points[0], (TRPoint{10, 21}));
            // 30.5 → 30 and 41.5 → 42: each half goes to the even neighbour, not always up.
            EXPECT_EQ(p->Points[1], (TRPoint{30, 42})); // halves to even
        } else {
            EXPECT_EQ(p->Points, pts);
        }
        EXPECT_EQ(p->LineColor2, c.color2);
        EXPECT_EQ(p->TwoColor, c.twoColor);
        EXPECT_EQ(p->StartEnd, c.start);
        EXPECT_EQ(p->FinishEnd, c.finish);
        EXPECT_EQ(p->EndSize, c.endSize);
        EXPECT_EQ(p->InnerStripe, c.stripes);
        EXPECT_EQ(p->CrossStripes, c.stripes);
        EXPECT_EQ(p->InnerStripeColor, c.innerColor);
        // Saved again, every field of the current layout is written.
        EXPECT_EQ(save(*p).size(), lineRecord(80, true, pts, 0).size());
    }
}

// Unlike polylines, Bezier records store ends in every version. The same size remap applies below
// 80: stored 1 → 2 at version 40 and stored 2 → 4 at versions 59 and 79, while 80 keeps 2.
TEST(Lines, BezierReadsEndsFromEveryVersion) {
    const TRPointArray pts{{0.4f, 0}, {10, 20.6f}, {20, 20}, {30, 0}};
    struct Case {
        int version;
        qint32 stored, want;
    } cases[] = {{40, 1, 2}, {59, 2, 4}, {79, 2, 4}, {80, 2, 2}};
    for (const Case& c : cases) {
        const auto b = load<TBezier>(lineRecord(c.version, false, pts, c.stored), c.version);
        EXPECT_EQ(b->Points, pts) << c.version; // never rounded
        EXPECT_EQ(b->StartEnd, leArrowFilled) << c.version;
        EXPECT_EQ(b->LineColor2, 0x00FF00) << c.version;
        EXPECT_EQ(b->EndSize, c.want) << c.version;
        // Only version-80 records carry the stripe flags, and lineRecord writes them as true
        // there.
        EXPECT_EQ(b->InnerStripe, c.version >= 80);
    }
}

// The cuts land inside the header (5 bytes), inside the first point (30 = 23 header + 4 count +
// 3), and one byte short of the last colour. Each one must throw LoadError instead of returning a
// partly filled line.
TEST(Lines, DamagedRecordsFailCleanly) {
    QByteArray bytes = lineRecord(80, true, {{1, 2}, {3, 4}}, 2);
    for (int cut : {5, 30, int(bytes.size()) - 1}) {
        TPolyLine p;
        TStreamReader r(bytes.left(cut));
        EXPECT_THROW(p.LoadFromStream(r), LoadError) << cut;
    }
    // An impossible point count is refused before anything is allocated.
    QByteArray huge = bytes.left(23);
    TStreamWriter w(&huge);
    w.WriteI32(0x7FFFFFFF);
    TBezier b;
    TStreamReader r(huge);
    EXPECT_THROW(b.LoadFromStream(r), LoadError);
    // A negative count is an empty line (the list reader drops it).
    QByteArray empty = bytes.left(23);
    TStreamWriter w2(&empty);
    w2.WriteI32(-5);
    // The 21 zero bytes fill the version-80 tail (second colour and flag, both ends and size,
    // stripe block). The record therefore reads to its end with no points at all.
    w2.WriteZeros(4 + 1 + 1 + 1 + 4 + 1 + 1 + 4 + 4);
    const auto p = load<TPolyLine>(empty, 80);
    EXPECT_EQ(p->PointCount(), 0);
}

// A converted legacy line copies the header fields and both points from the TLine. It has no ends
// and EndSize 2, while two-colour and inner stripe are taken from the current polyline tool style.
TEST(Lines, LegacyLineConvertsToAPolyline) {
    StyleGuard guard;
    g_PolyLineStyle.TwoColor = true;
    g_PolyLineStyle.InnerStripe = true;
    g_PolyLineStyle.StartEnd = leArrowFilled;
    g_PolyLineStyle.EndSize = 4;

    QByteArray bytes;
    {
        TStreamWriter w(&bytes);
        // Header order: NoLine, NoFill, width, colour, pen style, three reserved bytes, fill
        // colour, fill style, three reserved bytes, FormLayer.
        w.WriteBool(true);
        w.WriteBool(false);
        w.WriteI32(5);
        w.WriteI32(0x0000FF);
        w.WriteU8(3);
        w.WriteRaw("\x01\x02\x03", 3);
        w.WriteI32(0x00FF00);
        w.WriteU8(6);
        w.WriteRaw("\x04\x05\x06", 3);
        w.WriteBool(true);
        // Points load rounded half to even: 10.4 → 10, 20.5 → 20, 30.6 → 31 and -1.5 → -2.
        for (float v : {10.4f, 20.5f, 30.6f, -1.5f})
            w.WriteF32(v);
    }
    const auto l = load<TLine>(bytes, 40);
    EXPECT_EQ(l->P1, (TRPoint{10, 20}));
    EXPECT_EQ(l->P2, (TRPoint{31, -2}));

    const std::unique_ptr<TPolyLine> p = ConvertLegacyLine(*l);
    EXPECT_EQ(p->Points, (TRPointArray{{10, 20}, {31, -2}}));
    EXPECT_TRUE(p->NoLine);
    EXPECT_FALSE(p->NoFill);
    EXPECT_EQ(p->LineWidth, 5);
    EXPECT_EQ(p->LineColor, 0x0000FF);
    EXPECT_EQ(p->PenStyle, 3);
    EXPECT_EQ(p->FillColor, 0x00FF00);
    EXPECT_EQ(p->FillStyle, 6);
    EXPECT_TRUE(p->FormLayer);
    EXPECT_EQ(p->StartEnd, leNone);
    EXPECT_EQ(p->FinishEnd, leNone);
    EXPECT_EQ(p->EndSize, 2);
    EXPECT_TRUE(p->TwoColor) << "two-colour and stripes come from the polyline tool";
    EXPECT_TRUE(p->InnerStripe);
    // The converted line's header bytes equal the legacy ones.
    EXPECT_EQ(save(*p).left(23), bytes.left(23));
}

// With line width 2 and EndSize 2 the end scale s is 6. The filled arrow is then 3.4 s = 20.4 long
// and 1.8 s = 10.8 wide, with its tip on E.
TEST(Lines, LineEndGeometry) {
    TLineEnd e;
    e.E = {100, 0};
    e.N = {0, 0};
    e.LineWidth = 2;
    e.EndSize = 2;
    EXPECT_DOUBLE_EQ(e.Size(), 6);
    e.Style = leArrowFilled;
    TRPointArray a = e.Points();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[1], e.E);
    EXPECT_NEAR(e.E.X - a[0].X, 20.4, 1e-4);             // length
    EXPECT_NEAR(std::fabs(a[2].Y - a[0].Y), 10.8, 1e-4); // width

    struct Case {
        int style;
        size_t points;
        bool open, white;
    } cases[] = {{0, 0, false, false},  {1, 3, false, true},   {2, 3, false, false},
                 {3, 3, true, false},   {4, 33, false, true},  {5, 33, false, false},
                 {6, 4, false, true},   {7, 4, false, false},  {8, 4, false, true},
                 {9, 4, false, false},  {10, 2, true, false},  {11, 3, false, false},
                 {12, 0, false, false}, {200, 0, false, false}};
    for (const Case& c : cases) {
        e.Style = c.style;
        EXPECT_EQ(e.Points().size(), c.points) << c.style;
        if (!c.points) continue;
        EXPECT_EQ(e.Open(), c.open) << c.style;
        EXPECT_EQ(e.WhiteFill(), c.white) << c.style;
    }
    // The circle touches the point one unit beyond E; the bar stands there.
    e.Style = leCircleFilled;
    const TRRect circle = BoundsOf(e.Points());
    EXPECT_NEAR(circle.Right, 101, 1e-3);
    EXPECT_NEAR(circle.Left, 101 - 12, 1e-3);
    // The bar stands across the line at E + 1 and reaches s = 6 to either side.
    e.Style = leBar;
    a = e.Points();
    EXPECT_EQ(a[0], (TRPoint{101, 6}));
    EXPECT_EQ(a[1], (TRPoint{101, -6}));
    // Reversed arrow: tip back along the line at E - 3.4 s.
    e.Style = leArrowReversed;
    EXPECT_NEAR(e.Points()[1].X, 100 - 20.4, 1e-4);
    // Sizes XS .. XXL.
    const double want[] = {3, 6 / 1.42, 6, 6 * 1.42, 12, 18};
    for (int i = 0; i < 6; ++i) {
        e.EndSize = i;
        EXPECT_NEAR(e.Size(), want[i], 1e-9) << i;
    }
}

TEST(Lines, BoundsIncludeWidthAndEnds) {
    TPolyLine p;
    p.ResetStyle();
    p.Points = {{0, 0}, {100, 0}};
    p.LineWidth = 1;
    // Bounds are widened by at least one unit, so width 1 gives one unit on each side.
    EXPECT_EQ(p.GetBounds(), (TRRect{-1, -1, 101, 1})); // at least one unit
    p.LineWidth = 2;
    p.FinishEnd = leArrowFilled;
    const TRRect r = p.GetBounds();
    // With width 2, EndSize 2 and the filled arrow at the finish, the arrow's half width 10.8 / 2
    // = 5.4 plus the one-unit widening sets the top and bottom.
    EXPECT_NEAR(r.Bottom, 5.4 + 1, 1e-4);
    EXPECT_NEAR(r.Top, -5.4 - 1, 1e-4);
    // This global turns off the widening for every element. The test sets it back at once because
    // a leftover true would change the bounds in later tests.
    g_BoundsWithoutWidth = true;
    p.FinishEnd = leNone;
    EXPECT_EQ(p.GetBounds(), (TRRect{0, 0, 100, 0}));
    g_BoundsWithoutWidth = false;

    TBezier b;
    b.ResetStyle();
    // An empty curve bounds to a zero rectangle at the origin.
    EXPECT_EQ(b.GetBounds(), (TRRect{0, 0, 0, 0}));
    b.Points = {{5, 6}, {50, 60}};
    // With fewer than four points no curve exists, and the bounds collapse onto the first point.
    EXPECT_EQ(b.GetBounds(), (TRRect{5, 6, 5, 6}));
    // The curve reaches three quarters of its control height.
    b.Points = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    const TRRect br = b.GetBounds();
    EXPECT_NEAR(br.Bottom, 75 + 1, 0.1);
    EXPECT_NEAR(br.Top, -1, 0.1);
    EXPECT_NEAR(br.Left, -1, 0.1);
    b.Points[1].Y = b.Points[2].Y = 200; // moved through grips: bounds follow
    EXPECT_NEAR(b.GetBounds().Bottom, 150 + 1, 0.1);
}

TEST(Lines, HitTests) {
    // With zoom 1, screen pixels and sheet units are the same, so the 4-pixel pick distance is 4
    // units here.
    TView v; // zoom 1
    TPolyLine p;
    p.ResetStyle();
    p.LineWidth = 0;
    p.Points = {{0, 100}, {200, 100}, {200, 300}};
    // 3 units from a zero-width line is inside the 4-pixel pick distance, and 6 units is outside
    // it.
    EXPECT_TRUE(p.HitPoint(v, {100, 103})); // within 4 px of a thin line
    EXPECT_FALSE(p.HitPoint(v, {100, 106}));
    EXPECT_EQ(p.SegmentAt(v, {100, 101}), 0);
    // SegmentAt returns the index of the segment between two points, 1 for the vertical leg here,
    // and -1 when nothing is near.
    EXPECT_EQ(p.SegmentAt(v, {201, 200}), 1);
    EXPECT_EQ(p.SegmentAt(v, {50, 50}), -1);
    TPolyLine two;
    two.Points = {{0, 0}, {100, 0}};
    EXPECT_EQ(two.SegmentAt(v, {50, 0}), -1) << "two-point lines have no segments to pick";

    // A line end on a width-0 line is hit near its outline.
    p.StartEnd = leCircleFilled; // radius 2 around (1, 100) with s = 2 for width 0
    TLineEnd end = p.StartLineEnd();
    const TRRect eb = BoundsOf(end.Points());
    EXPECT_TRUE(p.HitPoint(v, {-4, 100}));
    // A default polyline has no points, so even a point inside the end's reach does not hit it.
    EXPECT_FALSE(TPolyLine().HitPoint(v, {-4, 100}));
    EXPECT_LT(eb.Left, 0);

    // Rectangles: touching and enclosing, with ends taking part.
    p.StartEnd = leNone;
    // With the last argument false, touching the rectangle is enough. With true, the whole line
    // must lie inside it.
    EXPECT_TRUE(p.HitRect(v, {90, 90, 110, 110}, false));
    EXPECT_FALSE(p.HitRect(v, {90, 90, 110, 110}, true));
    EXPECT_TRUE(p.HitRect(v, {-20, 80, 220, 320}, true));
    p.FinishEnd = leArrowFilled; // arrow below (200, 300) pokes out of the rectangle
    p.LineWidth = 10;
    // With width 10 the arrow at the finish points down past y = 320, so the enclosing test fails
    // until the rectangle reaches 400.
    EXPECT_FALSE(p.HitRect(v, {-20, 80, 220, 320}, true));
    EXPECT_TRUE(p.HitRect(v, {-20, 80, 240, 400}, true));

    TBezier b;
    b.ResetStyle();
    b.Points = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    // (50, 75) lies on the curve's apex. (50, 50) is inside the shape but far from the stroke, so
    // only the curve itself is hit.
    EXPECT_TRUE(b.HitPoint(v, {50, 75}));
    EXPECT_FALSE(b.HitPoint(v, {50, 50}));
    EXPECT_TRUE(b.HitRect(v, {40, 70, 60, 80}, false));
    EXPECT_FALSE(b.HitRect(v, {40, 40, 60, 60}, false));
}

TEST(Lines, SnappingToLinePoints) {
    TView v;
    TPolyLine p;
    p.ResetStyle();
    p.Points = {{0, 0}, {50, 0}, {100, 0}};
    TRPoint q{52, 3};
    // A point within snap range moves onto the nearest line point, and the call reports the move.
    EXPECT_TRUE(p.SnapToPoint(v, q));
    EXPECT_EQ(q, (TRPoint{50, 0}));
    q = {52, 3};
    v.Modes.SnapEndPointsOnly = true;
    // With SnapEndPointsOnly set, only the first and last points snap, so the middle point at 50
    // no longer attracts q.
    EXPECT_FALSE(p.SnapToPoint(v, q)) << "only the ends while a component is snapped";
    q = {97, 3};
    EXPECT_TRUE(p.SnapToPoint(v, q));
    EXPECT_EQ(q, (TRPoint{100, 0}));
    v.Modes.SnapEndPointsOnly = false;
    v.Modes.SuspendElementSnap = true;
    q = {50, 1};
    // SuspendElementSnap turns off snapping to lines entirely, even right next to a point.
    EXPECT_FALSE(p.SnapToPoint(v, q));
    v.Modes.SuspendElementSnap = false;

    TBezier b;
    b.ResetStyle();
    b.Points = {{0, 0}, {50, 0}, {60, 0}, {100, 0}};
    q = {51, 1};
    // Only the curve's two end points are snap points. All four points are grips, and each grip is
    // a pointer into Points, so writing through it moves the point itself.
    EXPECT_FALSE(b.SnapToPoint(v, q)) << "control points are not snap points";
    q = {3, 1};
    EXPECT_TRUE(b.SnapToPoint(v, q));
    EXPECT_EQ(q, (TRPoint{0, 0}));
    std::vector<TRPoint*> snaps;
    b.AddSnapPoints(snaps, v.Modes);
    EXPECT_EQ(snaps.size(), 2u);
    std::vector<TRPoint*> grips;
    b.AddGrips(grips);
    ASSERT_EQ(grips.size(), 4u);
    *grips[2] = {70, 5}; // the editor writes through the grip
    EXPECT_EQ(b.Points[2], (TRPoint{70, 5}));
}

TEST(Lines, TransformsApplyToEveryPoint) {
    TPolyLine p;
    p.Points = {{10, 0}, {20, 5}};
    // Rotating (10, 0) and (20, 5) a quarter turn about the origin gives (0, 10) and (-5, 20).
    p.RotateAt({0, 0}, kPi / 2);
    EXPECT_NEAR(p.Points[0].X, 0, 1e-4);
    EXPECT_NEAR(p.Points[0].Y, 10, 1e-4);
    // Mirroring about x = 5 maps x to 10 - x, so -5 becomes 15, as checked below.
    p.MirrorX({5, 0});
    EXPECT_NEAR(p.Points[1].X, 10 + 5, 1e-4);
    p.MoveBy({1, 1});
    p.ScaleAt({0, 0}, 2, 3);
    // Point 1 runs (15, 20) → (16, 21) after the move, then (32, 63) after the scale. The shear
    // factors leave it unchanged.
    p.ShearAt({0, 0}, 0.005, -0.009); // below the threshold
    EXPECT_NEAR(p.Points[1].X, 32, 1e-3);
    EXPECT_NEAR(p.Points[1].Y, 63, 1e-3);
    // The reference point is the first point of the line.
    EXPECT_EQ(p.GetRefPoint(), p.Points[0]);
}

TEST(Lines, DrawingOnPixels) {
    for (bool smooth : {false, true}) {
        // A Bezier curve with fewer than four points draws nothing; with eight it draws two
        // segments, the eighth point ignored.
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        // Each pass draws at whole pixels (false) or smoothed (true), so both drawing paths must
        // give the same result.
        TDrawContext dc(painter, TView{}, smooth);
        TBezier b;
        b.ResetStyle();
        b.Points = {{10, 10}, {40, 10}};
        // Two points are below the four a curve segment needs, so nothing is drawn.
        b.Draw(dc);
        EXPECT_EQ(inkCount(img), 0);
        b.Points = {{10, 100}, {30, 50},   {50, 50},   {70, 100},
                    {90, 150}, {110, 150}, {130, 100}, {290, 190}};
        b.Draw(dc);
        painter.end();
        EXPECT_GT(inkCount(img), 150);
        // The second segment ends at (130, 100), so the eighth point at (290, 190) must leave the
        // area from x = 140 blank.
        for (int x = 140; x < 300; ++x)
            for (int y = 0; y < 200; ++y)
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << "nothing past point 6";
    }
    // A filled arrow at the finish, a white square at the start; selected lines draw both in
    // the main selection colour.
    QImage img(300, 100, QImage::Format_RGB32);
    // A black background makes the white inside of the square end and the pixels beyond it
    // distinguishable.
    img.fill(Qt::black);
    QPainter painter(&img);
    TDrawContext dc(painter, TView{}, false);
    TPolyLine p;
    p.ResetStyle();
    p.LineWidth = 4;
    p.StartEnd = leSquareWhite;
    p.FinishEnd = leArrowFilled;
    p.Points = {{40, 50}, {260, 50}};
    p.SetSelected(true);
    p.Draw(dc);
    painter.end();
    // Selected lines draw their ends in the main selection colour instead of the line colour.
    const QRgb main = ToQColor(g_SelectionColors.Main).rgb();
    EXPECT_EQ(img.pixel(250, 52), main); // inside the arrow head
    EXPECT_EQ(img.pixel(250, 46), main);
    // The square sits on the line between the end point and 2 s back along it.
    EXPECT_EQ(img.pixel(49, 45) & 0xFFFFFF, 0xFFFFFFu); // white inside, over the line
    EXPECT_EQ(img.pixel(39, 45), main);                 // its outline
    // Pixels past the square outline stay black, so the square does not reach beyond the start
    // point.
    EXPECT_EQ(img.pixel(33, 50) & 0xFFFFFF, 0u);        // nothing beyond it
}

TEST(Lines, NodeEditMarkerAndControlPolygon) {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    TDrawContext dc(painter, TView{}, false);
    TPolyLine p;
    p.ResetStyle();
    p.Points = {{10, 10}, {100, 10}, {100, 100}};
    // Marking point 1 as the node being edited draws the marker on that node and on both segments
    // that meet there.
    dc.NodeEditElement = &p;
    dc.NodeEditIndex = 1;
    p.Draw(dc);
    TBezier b;
    b.ResetStyle();
    b.Points = {{10, 150}, {10, 190}, {190, 190}, {190, 150}};
    b.SetSelected(true);
    b.Draw(dc);
    painter.end();
    const QRgb marker = ToQColor(clMarker).rgb();
    EXPECT_EQ(img.pixel(100, 10), marker);
    EXPECT_EQ(img.pixel(100, 60), marker) << "neighbouring segment marked";
    int markerOnLeg = 0;
    // Pixels on the left leg of the control polygon, between (10, 150) and (10, 190), show the
    // marker because the curve is selected.
    for (int y = 151; y < 185; ++y)
        markerOnLeg += img.pixel(10, y) == marker;
    EXPECT_GT(markerOnLeg, 5) << "control polygon of a selected curve";
}

// The integer colours keep red in the low byte: LineColor2 0x0000FF writes rgb(255,0,0).
// Coordinates are written with two decimals.
TEST(Lines, SvgOutput) {
    TPolyLine p;
    p.ResetStyle();
    p.Points = {{1.234f, 2}, {100, -0.5f}};
    p.LineWidth = 6;
    p.PenStyle = 2;
    p.TwoColor = true;
    p.LineColor2 = 0x0000FF;
    p.InnerStripe = true;
    p.CrossStripes = true;
    p.FinishEnd = leBar;
    p.StartEnd = leArrowWhite;
    TSVG svg;
    p.WriteSvg(svg);
    EXPECT_EQ(svg.CoordFactor, 1);
    // The layers are written in order: the solid second-colour underlay, the dashed main colour at
    // 48,30 for width 6, a 2-wide inner stripe, then 5-wide cross stripes at 5,30.
    const QStringList want = {
        "<polyline points=\"1.23 2.00 100.00 -0.50\" fill=\"none\" stroke=\"rgb(255,0,0)\" "
        "stroke-width=\"6\"/>",
        "<polyline points=\"1.23 2.00 100.00 -0.50\" fill=\"none\" stroke=\"rgb(0,0,0)\" "
        "stroke-width=\"6\" stroke-dasharray=\"48,30\"/>",
        "<polyline points=\"1.23 2.00 100.00 -0.50\" fill=\"none\" stroke=\"rgb(255,255,0)\" "
        "stroke-width=\"2\"/>",
        "<polyline points=\"1.23 2.00 100.00 -0.50\" fill=\"none\" stroke=\"rgb(0,0,255)\" "
        "stroke-width=\"5\" stroke-dasharray=\"5,30\"/>",
    };
    // After the four layers come one element per line end: the white arrow at the start, then the
    // bar at the finish.
    ASSERT_EQ(svg.SvgLines.size(), 6);
    EXPECT_EQ(svg.SvgLines.mid(0, 4), want);
    // Arrow head: flank, tip at the first point, flank; filled white for style 1.
    EXPECT_TRUE(
        svg.SvgLines[4].startsWith("<polygon points=\"48.50 -11.80 1.23 2.00 49.14 13.39\""));
    EXPECT_TRUE(svg.SvgLines[4].contains(
        "fill=\"rgb(255,255,255)\" fill-rule=\"evenodd\" stroke=\"rgb(0,0,0)\" "
        "stroke-width=\"6\"/>"));
    EXPECT_EQ(svg.SvgLines[5], "<polyline points=\"101.35 13.47 100.65 -14.52\" fill=\"none\" "
                               "stroke=\"rgb(0,0,0)\" stroke-width=\"6\"/>");

    // A solid two-colour line writes one layer.
    p.PenStyle = 0;
    p.InnerStripe = p.CrossStripes = false;
    p.StartEnd = p.FinishEnd = leNone;
    TSVG one;
    p.WriteSvg(one);
    // Without dashes the underlay would be fully covered, so a solid two-colour line writes a
    // single element.
    EXPECT_EQ(one.SvgLines.size(), 1);

    TBezier b;
    b.ResetStyle();
    // Width 0 is written as stroke-width 1.
    b.LineWidth = 0;
    b.Points = {{0.4f, 0.6f}, {10, 20},  {30, 40},   {50, 60},
                {70, 80},     {90, 100}, {110, 120}, {1, 1}};
    TSVG bs;
    b.WriteSvg(bs);
    ASSERT_EQ(bs.SvgLines.size(), 1);
    // Bezier coordinates are written rounded to whole numbers, so 0.4 becomes 0 and 0.6 becomes 1.
    // The eighth point is not written, leaving two C segments.
    EXPECT_EQ(
        bs.SvgLines[0],
        "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"1\" d=\" M 0 1 C 10 20 30 40 "
        "50 60 C 70 80 90 100 110 120\" />");
}

// Open lines are drawn whatever NoLine says: the SVG writes the two-colour underlay between the
// dashes as the screen draws it, for both line types.
TEST(Lines, TwoColourLinesWithTheOutlineFlagHiddenLookTheSameInSvg) {
    auto polyline = std::make_unique<TPolyLine>();
    auto bezier = std::make_unique<TBezier>();
    polyline->Points = {{10, 20}, {190, 20}};
    bezier->Points = {{10, 20}, {70, 20}, {130, 20}, {190, 20}};
    for (TElement* e : std::initializer_list<TElement*>{polyline.get(), bezier.get()}) {
        e->ResetStyle();
        e->LineWidth = 6;
        e->LineColor = 0x000000;
        e->PenStyle = 2;
        e->TwoColor = true;
        e->LineColor2 = 0x0000FF;
        e->InnerStripe = e->CrossStripes = false;
        for (bool noLine : {false, true}) {
            SCOPED_TRACE(std::string(ElementClassName(e->TypeCode)) + (noLine ? " NoLine" : ""));
            e->NoLine = noLine;
            QImage img(200, 40, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter painter(&img);
                TDrawContext dc(painter, TView{}, false);
                e->Draw(dc);
            }
            int red = 0;
            for (int x = 10; x < 190; ++x)
                red += img.pixel(x, 20) == qRgb(255, 0, 0);
            // Red comes from LineColor2 0x0000FF and shows in the gaps of the black dashes on
            // screen.
            EXPECT_GT(red, 40) << "the screen shows the second colour between the dashes";
            TSVG svg;
            e->WriteSvg(svg);
            // The SVG mirrors the screen: a solid red underlay first, then the dashed black line
            // over it.
            ASSERT_EQ(svg.SvgLines.size(), 2);
            EXPECT_TRUE(svg.SvgLines[0].contains("stroke=\"rgb(255,0,0)\""));
            EXPECT_FALSE(svg.SvgLines[0].contains("stroke-dasharray"));
            EXPECT_TRUE(svg.SvgLines[1].contains("stroke=\"rgb(0,0,0)\""));
            EXPECT_TRUE(svg.SvgLines[1].contains("stroke-dasharray"));
        }
    }
}

TEST(Lines, DamagedGeometryIsHarmless) {
    // A dashed line reaching a point far out of any sheet is drawn solid rather than cut into
    // billions of dashes (which would hold the program for minutes).
    for (bool smooth : {false, true}) {
        QImage img(200, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        TView v;
        TDrawContext dc(painter, v, smooth);
        TPolyLine p;
        p.ResetStyle();
        p.LineWidth = 10;
        p.PenStyle = 1;
        // At 1e7 a line of dashes is drawn solid instead of being split into dashes.
        p.Points = {{10, 20}, {1e7f, 20}}; // 170 000 dashes of 60 px
        p.Draw(dc);
        TPolyLine far;
        far.Points = {{10, 20}, {1e20f, 20}};
        far.PenStyle = 2;
        try {
            // A point at 1e20 may overflow whole-pixel coordinates. A RangeError is accepted from
            // that path only, never from the smoothed one.
            far.Draw(dc); // finishes, however it looks
        } catch (const RangeError&) {
            EXPECT_FALSE(smooth) << "only whole pixels can be out of range";
        }
        painter.end();
        // Sampling every 7 pixels finds no white gap, which shows the first line was drawn solid.
        for (int x = 20; x < 200; x += 7) // solid, no gaps
            EXPECT_LT(qRed(img.pixel(x, 20)), 200) << smooth << " " << x;
    }
    const float nan = std::nanf("");
    TBezier b;
    b.Points = {{nan, 0}, {1, 1}, {2, 2}, {3, nan}};
    // A NaN point makes the curve's bounds NaN rather than a made-up rectangle.
    const TRRect r = b.GetBounds(); // the painter refuses such points: no curve to bound
    EXPECT_TRUE(std::isnan(r.Left));
    TPolyLine p;
    p.Points = {{nan, nan}, {nan, 1}};
    TRPoint q{0, 0};
    // NaN points never lie within snap range, so q is left where it was.
    EXPECT_FALSE(p.SnapToPoint(TView{}, q));
    EXPECT_EQ(q, (TRPoint{0, 0}));
}

TEST(Lines, BezierScreenRectCoversTheDrawnCurve) {
    TView v;
    v.ZoomX = v.ZoomY = 2;
    TBezier b;
    b.ResetStyle();
    b.Points = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    b.FinishEnd = leArrowFilled;
    // The screen rectangle must cover at least the drawn curve with its arrow, widened by 2 pixels
    // at zoom 2.
    const TIRect screen = b.GetScreenRect(v);
    const TIRect drawn = v.RepaintRect(b.GetBounds()).Inflated(2);
    EXPECT_TRUE(screen.Contains(drawn));
    EXPECT_EQ(screen.Bottom, 204); // control points at 100, widened by one unit, plus 2 pixels
}
