// SPDX-License-Identifier: GPL-3.0-or-later
// Documents holding the program's own line and shape types: round trips and the clean-up of old
// files.
#include "bytes.h"
#include "files.h"
#include "fixture.h"

#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/polygon.h"

namespace {

class DocumentLines : public DocumentFixture {};

// Writes a version-55 polyline record: type byte, shared header, the point count minus one, then
// X/Y float pairs. Two points give a count field of 1, and an empty list gives -1.
QByteArray PolyLineEntryV55(const QList<TRPoint>& points) {
    TBytes b;
    b.u8(etPolyLine).raw(CommonHeader()).i32(qint32(points.size()) - 1);
    for (const TRPoint& p : points) b.f32(p.X).f32(p.Y);
    return b.i32(0x0000FF).u8(0); // LineColor2, TwoColor (from version 50)
}

// Version-79 records of an ellipse and a polygon: header, points, (ellipse: centre and angles),
// the two-colour fields.
QByteArray EllipseEntryV79(int points) {
    TBytes b;
    // The count field is points minus one, so EllipseEntryV79(0) stores -1, and that record must
    // be dropped on reading.
    b.u8(etEllipse).raw(CommonHeader()).i32(points - 1);
    for (int i = 0; i < points; ++i) b.f32(float(i)).f32(float(i * i));
    // After the points come the four floats for centre and angles, then one flag byte and two ints
    // for the two-colour fields.
    return b.f32(0).f32(0).f32(0).f32(2).u8(0).i32(0xFF).i32(0);
}

QByteArray PolygonEntryV79(int points) {
    TBytes b;
    b.u8(etPolygon).raw(CommonHeader()).i32(points - 1);
    for (int i = 0; i < points; ++i) b.f32(float(i)).f32(float(10 - i));
    return b.u8(0).i32(0xFF).i32(0);
}

QByteArray PolyLineEntryV79(int points) {
    TBytes b;
    b.u8(etPolyLine).raw(CommonHeader()).i32(points - 1);
    for (int i = 0; i < points; ++i) b.f32(float(i)).f32(1);
    // The polyline's trailing fields differ from the polygon's and ellipse's: an int, three bytes
    // and a closing int of 2.
    return b.i32(0xFF).u8(0).u8(0).u8(0).i32(2);
}

// The old straight-line record has no point count: just the header built with `true` and the two
// end points as four floats.
QByteArray LegacyLineEntry(TRPoint a, TRPoint b) {
    return TBytes().u8(etLine).raw(CommonHeader(true)).f32(a.X).f32(a.Y).f32(b.X).f32(b.Y);
}

} // namespace

// Each polyline differs by i, so checking the middle one (i == 1) shows that the elements are not
// mixed up: first point {1, 2.5}, width 4, inner stripe on.
TEST_F(DocumentLines, PolylinesRoundTripExactly) {
    TDocument doc;
    doc.New();
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<TPolyLine>();
        p->Points = {{float(i), 2.5f}, {10.25f, float(-i)}, {7, 7}};
        p->LineWidth = 3 + i;
        p->LineColor = 0x00AA00 + i;
        p->StartEnd = 1;
        p->EndSize = 4;
        p->InnerStripe = i == 1;
        doc.Sheet(0).Elements.push_back(std::move(p));
    }
    ASSERT_TRUE(SaveDocumentFile(doc, Path("lines.kav8"), FileKind::Document));
    TDocument back;
    ASSERT_TRUE(LoadDocumentFile(back, Path("lines.kav8"), FileKind::Document));
    ASSERT_EQ(back.Sheet(0).Elements.size(), 3u);
    auto* p = dynamic_cast<TPolyLine*>(back.Sheet(0).Elements[1].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Points, (TRPointArray{{1, 2.5f}, {10.25f, -1}, {7, 7}}));
    EXPECT_EQ(p->LineWidth, 4);
    EXPECT_TRUE(p->InnerStripe);
    // Saving what was read must give the same bytes as the first save. Any field lost or changed
    // on reading would show here.
    ASSERT_TRUE(SaveDocumentFile(back, Path("again.kav8"), FileKind::Document));
    EXPECT_EQ(Read(Path("lines.kav8")), Read(Path("again.kav8")));
}

// Six entries go in and two are dropped (the one-point and the empty polyline), so four remain in
// their original order.
TEST_F(DocumentLines, OldFilesAreCleanedUpWhileRead) {
    TDocPlan plan;
    plan.Version = 55;
    plan.Sheets[0].Elements = ElementList({
        PolyLineEntryV55({{0, 0}, {10, 0}}),
        LegacyLineEntry({1.4f, 2.6f}, {30, 40}),
        PolyLineEntryV55({{5, 5}}), // one point: dropped
        ShapeEntry(77),
        PolyLineEntryV55({}), // no point: dropped
        PolyLineEntryV55({{1, 1}, {2, 2}, {3, 3}}),
    });
    TDocument doc;
    ASSERT_TRUE(LoadDocumentFile(doc, Write("old.kav", DocumentFile(plan)), FileKind::Document));
    const auto& list = doc.Sheet(0).Elements;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->TypeCode, etPolyLine);
    auto* converted = dynamic_cast<TPolyLine*>(list[1].get());
    ASSERT_NE(converted, nullptr);
    // The legacy line from {1.4, 2.6} to {30, 40} comes back as a two-point polyline with rounded
    // coordinates {1, 3}, and it is put on the form layer.
    EXPECT_EQ(converted->Points, (TRPointArray{{1, 3}, {30, 40}}));
    EXPECT_TRUE(converted->FormLayer);
    EXPECT_EQ(list[2]->TypeCode, kTestShapeCode);
    EXPECT_EQ(dynamic_cast<TPolyLine*>(list[3].get())->PointCount(), 3);

    // Degenerate shapes of a newer old file: an ellipse without outline points, polygons below
    // three points and a polyline below two disappear; the rest keep their order.
    TDocPlan shapes;
    shapes.Version = 79;
    // Traced: Ellipse(0), Polygon(2), PolyLine(1) and Polygon(0) drop out. Polygon(3), the shape,
    // Ellipse(32) and PolyLine(2) stay.
    shapes.Sheets[0].Elements = ElementList({EllipseEntryV79(0), PolygonEntryV79(3), ShapeEntry(1),
                                             PolygonEntryV79(2), EllipseEntryV79(32),
                                             PolyLineEntryV79(1), PolygonEntryV79(0),
                                             PolyLineEntryV79(2)});
    TDocument shaped;
    ASSERT_TRUE(LoadDocumentFile(shaped, Write("shapes.kav", DocumentFile(shapes)), FileKind::Document));
    std::vector<int> codes;
    for (const auto& e : shaped.Sheet(0).Elements) codes.push_back(e->TypeCode);
    EXPECT_EQ(codes, (std::vector<int>{etPolygon, kTestShapeCode, etEllipse, etPolyLine}));

    // Inside a component's body the same rules hold.
    TDocPlan nested;
    nested.Version = 55;
    // In the component body the one-point polyline is dropped and the legacy line is converted,
    // which leaves one polyline.
    nested.Sheets[0].Elements = ElementList(
        {ComponentEntry(1, 0, {PolyLineEntryV55({{5, 5}}), LegacyLineEntry({0, 0}, {1, 1})})});
    TDocument doc2;
    ASSERT_TRUE(LoadDocumentFile(doc2, Write("nested.kav", DocumentFile(nested)), FileKind::Document));
    auto* c = dynamic_cast<TTestComponent*>(doc2.Sheet(0).Elements[0].get());
    ASSERT_EQ(c->Body.size(), 1u);
    EXPECT_EQ(c->Body[0]->TypeCode, etPolyLine);
}
