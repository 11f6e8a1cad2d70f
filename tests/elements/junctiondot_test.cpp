// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/svgwriter.h"
#include "elements/junctiondot.h"
#include "shape_test_util.h"

#include <QImage>
#include <QPainter>

namespace {
// Marks the lowest line colour that encodes an automatic size, K + 0 through K + 4.
constexpr qint32 K = TJunctionDot::kAutoCode;

class JunctionTest : public ::testing::Test {
protected:
    // Tests set the global preset for new dots, so it is reset after each test and does not leak
    // into the next.
    void TearDown() override { g_JunctionStyle = TJunctionStyle{}; }
};

std::unique_ptr<TPolyLine> Wire(TRPoint a, TRPoint b, int width, qint32 color) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = {a, b};
    p->LineWidth = width;
    p->LineColor = color;
    return p;
}

std::unique_ptr<TJunctionDot> AutoDot(TRPoint at, int index) {
    auto d = std::make_unique<TJunctionDot>(at);
    d->SetAutomatic(true, index);
    return d;
}

// Packs the pixel with red in the low byte and blue in the high byte, the order the element
// colours use (0x0000FF is red).
qint32 At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}
} // namespace

TEST_F(JunctionTest, NewDotsTakeThePresetAndResetGivesTheFactoryDot) {
    // The fields are taken in order as line width 5, line colour K+1, diameter 40 and fill colour.
    // Line colour K+1 makes the new dot automatic with size index 1.
    g_JunctionStyle = {5, K + 1, 40, 0x00FF00, 0};
    TJunctionDot d({10, 20});
    EXPECT_EQ(d.Diameter, 40);
    EXPECT_EQ(d.LineWidth, 5);
    EXPECT_EQ(d.FillColor, 0x00FF00);
    EXPECT_TRUE(d.NoLine);
    EXPECT_FALSE(d.NoFill);
    EXPECT_TRUE(d.IsAutomatic());
    EXPECT_EQ(d.SizeIndex(), 1);
    // ResetStyle ignores the preset and sets the factory values: diameter 12, line colour 3 and
    // manual size index 3.
    d.ResetStyle();
    EXPECT_EQ(d.Diameter, 12);
    EXPECT_EQ(d.LineColor, 3);
    EXPECT_FALSE(d.IsAutomatic());
    EXPECT_EQ(d.SizeIndex(), 3);
}

TEST_F(JunctionTest, OnlyCodesJustAboveTheMarkAreAutomatic) {
    struct Case {
        const char* name;
        qint32 lineColor;
        bool noLine;
        bool automatic;
        int index;
    } cases[] = {
        {"code + 0 is XS", K, true, true, 0},
        {"code + 2 is M", K + 2, true, true, 2},
        {"code + 4 is XL", K + 4, true, true, 4},
        {"code + 5 is a colour", K + 5, true, false, 4},
        {"just below the code", K - 1, true, false, 4},
        {"white, far above the code", 0xFFFFFF, true, false, 4},
        {"largest colour value", 0x7FFFFFFF, true, false, 4},
        {"plain index 1", 1, true, false, 1},
        {"outlined dot with a code-like colour", K + 2, false, false, 4},
    };
    // A dot is automatic only with NoLine set and a line colour from K to K+4. Otherwise SizeIndex
    // reports a plain line colour of 1 or 3 as it is, and larger codes as 4.
    for (const Case& c : cases) {
        TJunctionDot d;
        d.LineColor = c.lineColor;
        d.NoLine = c.noLine;
        EXPECT_EQ(d.IsAutomatic(), c.automatic) << c.name;
        EXPECT_EQ(d.SizeIndex(), c.index) << c.name;
    }
    TJunctionDot d;
    d.NoLine = false;
    // An index of 9 is clamped to 4, and NoLine is forced on so that the code counts.
    d.SetAutomatic(true, 9);
    EXPECT_EQ(d.LineColor, K + 4);
    EXPECT_TRUE(d.NoLine);
    // Turning automatic off stores the index itself as the line colour.
    d.SetAutomatic(false, 2);
    EXPECT_EQ(d.LineColor, 2);
}

TEST_F(JunctionTest, AutomaticSizeFollowsTheWiresThroughTheCentre) {
    TElementList sheet;
    sheet.push_back(Wire({0, 100}, {200, 100}, 3, 0x0000FF));
    sheet.push_back(Wire({100, 0}, {100, 200}, 5, 0x00FF00));
    sheet.push_back(Wire({0, 150}, {200, 150}, 40, 0xFF0000)); // passes below the dot
    sheet.push_back(Wire({50, 50}, {150, 150}, 1, 0x123456));  // diagonal through the centre
    sheet.push_back(AutoDot({100, 100}, 2));
    auto& dot = static_cast<TJunctionDot&>(*sheet.back());
    dot.FillColor = 0x777777;
    const TView view;
    // The 40-wide wire does not pass through (100,100) and is ignored. The widest wire through the
    // centre is 5, giving a diameter of 5 * (3+2) = 25. The fill comes from the last such wire,
    // and the call reports true only when something changed.
    EXPECT_TRUE(dot.UpdateAutoSize(sheet, view));
    EXPECT_EQ(dot.Diameter, 25) << "widest wire 5 times (3 + 2)";
    EXPECT_EQ(dot.FillColor, 0x123456) << "the last wire in the list gives the colour";
    EXPECT_FALSE(dot.UpdateAutoSize(sheet, view)) << "nothing changed the second time";

    // The colour of the later of two wires wins.
    TElementList two;
    two.push_back(Wire({0, 100}, {200, 100}, 3, 0x0000FF));
    two.push_back(Wire({100, 0}, {100, 200}, 5, 0x00FF00));
    two.push_back(AutoDot({100, 100}, 2));
    // Reports whether any automatic dot in the list changed.
    EXPECT_TRUE(UpdateAutoJunctions(two, view));
    EXPECT_EQ(static_cast<TJunctionDot&>(*two.back()).Diameter, 25);
    EXPECT_EQ(static_cast<TJunctionDot&>(*two.back()).FillColor, 0x00FF00);

    // A manual dot is left as it is.
    TJunctionDot manual({100, 100});
    manual.SetDiameter(30);
    manual.FillColor = 0x777777;
    // A manual dot is not automatic, so it reports no change and keeps its size and colour.
    EXPECT_FALSE(manual.UpdateAutoSize(two, view));
    EXPECT_EQ(manual.Diameter, 30);
    EXPECT_EQ(manual.FillColor, 0x777777);
}

// Without wires the diameter is 1 * (3 + index) (a width of at least 1), not 3 * (3 + index).
TEST_F(JunctionTest, AutomaticDotWithoutWiresIsSmallAndBlack) {
    const TElementList empty;
    for (int index = 0; index < 5; ++index) {
        auto dot = AutoDot({0, 0}, index);
        dot->FillColor = 0x00FF00;
        dot->UpdateAutoSize(empty, TView{});
        EXPECT_EQ(dot->Diameter, 3 + index) << "index " << index;
        EXPECT_EQ(dot->FillColor, clBlack) << "index " << index;
    }
}

TEST_F(JunctionTest, DiameterStaysWithinTheStoredByte) {
    TElementList sheet;
    sheet.push_back(Wire({0, 0}, {1000, 0}, 100, 0));
    sheet.push_back(AutoDot({500, 0}, 4));
    auto& dot = static_cast<TJunctionDot&>(*sheet.back());
    dot.UpdateAutoSize(sheet, TView{});
    // 100 * (3+4) = 700 does not fit the byte, so the value is held at 255, and it survives a save
    // and load.
    EXPECT_EQ(dot.Diameter, 255) << "100 * 7 is clamped";
    std::unique_ptr<TJunctionDot> back = LoadRecord<TJunctionDot>(SaveRecord(dot));
    EXPECT_EQ(back->Diameter, 255);
    // SetDiameter clamps to 1..255 at both ends.
    dot.SetDiameter(1000);
    EXPECT_EQ(dot.Diameter, 255);
    dot.SetDiameter(-4);
    EXPECT_EQ(dot.Diameter, 1);
}

TEST_F(JunctionTest, RecordStoresTheDiameterInTheStyleByte) {
    TJunctionDot d({12.5f, -3});
    d.SetDiameter(30);
    d.LineColor = K + 1;
    d.FillColor = 0x010203;
    d.SetFormLayer(true);
    const QByteArray saved = SaveRecord(d);
    const QByteArray expected = Bytes([](TStreamWriter& w) {
        w.WriteBool(true);  // NoLine
        w.WriteBool(false); // NoFill
        w.WriteI32(2);
        w.WriteI32(K + 1);
        // The diameter sits in one byte followed by three zero bytes.
        w.WriteU8(30); // diameter in the PenStyle slot
        w.WriteZeros(3);
        w.WriteI32(0x010203);
        w.WriteU8(0);
        w.WriteZeros(3);
        w.WriteBool(true);
        WritePoint(w, 12.5f, -3);
    });
    EXPECT_EQ(saved.toHex(), expected.toHex());
    std::unique_ptr<TJunctionDot> back = LoadRecord<TJunctionDot>(saved);
    EXPECT_EQ(SaveRecord(*back).toHex(), saved.toHex());
    EXPECT_TRUE(back->IsAutomatic());

    struct Case {
        const char* name;
        int version;
        quint8 sizeByte;
        qint32 lineColor;
        qint32 diameter, lineColorRead;
    } cases[] = {
        {"80: the byte is the diameter", 80, 40, K + 2, 40, K + 2},
        {"80: a stored 0 reads as 12", 80, 0, 1, 12, 1},
        {"79: always 12, size index 3", 79, 40, K + 2, 12, 3},
        {"50: always 12, size index 3", 50, 7, 0, 12, 3},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Bytes([&](TStreamWriter& w) {
            w.WriteBool(true);
            w.WriteBool(false);
            w.WriteI32(2);
            w.WriteI32(c.lineColor);
            w.WriteU8(c.sizeByte);
            w.WriteZeros(3);
            w.WriteI32(0);
            w.WriteU8(0);
            w.WriteZeros(3);
            w.WriteBool(false);
            WritePoint(w, 1, 2);
        });
        std::unique_ptr<TJunctionDot> dot = LoadRecord<TJunctionDot>(bytes, c.version);
        EXPECT_EQ(dot->Diameter, c.diameter) << c.name;
        EXPECT_EQ(dot->LineColor, c.lineColorRead) << c.name;
        EXPECT_EQ(dot->Position, (TRPoint{1, 2})) << c.name;
    }
}

TEST_F(JunctionTest, SnapsWithinAZoomDependentSquare) {
    struct Case {
        const char* name;
        float zoom;
        TRPoint probe;
        bool snaps;
    } cases[] = {
        {"zoom 1: radius 10, inside on both axes", 1, {109, 91}, true},
        {"zoom 1: 10 away is outside", 1, {110, 100}, false},
        {"zoom 1: square, not circle", 1, {109.5f, 109.5f}, true},
        {"zoom 0.1: clamped to 50", 0.1f, {149, 100}, true},
        {"zoom 0.1: 51 is outside", 0.1f, {151, 100}, false},
        {"zoom 4: raised to 5", 4, {104.9f, 100}, true},
        {"zoom 4: 5.1 is outside", 4, {105.1f, 100}, false},
    };
    // The snap area is a square of half-side 10 divided by the zoom, kept between 5 and 50 units.
    // At zoom 4 this is 2.5, raised to 5; at zoom 0.1 it is 100, lowered to 50. Both limits are
    // exclusive.
    TJunctionDot d({100, 100});
    for (const Case& c : cases) {
        TView view;
        view.ZoomX = view.ZoomY = c.zoom;
        TRPoint p = c.probe;
        EXPECT_EQ(d.SnapToPoint(view, p), c.snaps) << c.name;
        EXPECT_EQ(p, c.snaps ? d.Position : c.probe) << c.name;
    }
    std::vector<TRPoint*> pts;
    d.AddSnapPoints(pts, {});
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0], &d.Position);
}

TEST_F(JunctionTest, GeometryMovesThePositionOnly) {
    TJunctionDot d({100, 50});
    d.SetDiameter(20);
    // Scaling and mirroring move only the centre; the diameter stays 20.
    d.ScaleAt({0, 0}, 3, 2);
    EXPECT_EQ(d.Position, (TRPoint{300, 100}));
    EXPECT_EQ(d.Diameter, 20);
    d.MirrorX({0, 0});
    EXPECT_EQ(d.Position, (TRPoint{-300, 100}));
    // With NoLine set, the bounds are the circle of radius 10. An outline of width 4 adds 2 on
    // each side.
    EXPECT_EQ(d.GetBounds(), (TRRect{-310, 90, -290, 110}));
    d.NoLine = false;
    d.LineWidth = 4;
    EXPECT_EQ(d.GetBounds(), (TRRect{-312, 88, -288, 112})) << "outline adds half its width";

    TJunctionDot h({50, 50});
    h.SetDiameter(20);
    const TView view;
    EXPECT_TRUE(h.HitPoint(view, {50, 50}));
    EXPECT_TRUE(h.HitPoint(view, {58, 50}));
    // (58,58) is about 11.3 from the centre, beyond the radius of 10.
    EXPECT_FALSE(h.HitPoint(view, {58, 58})) << "a circle, not its square";
    EXPECT_TRUE(h.HitRect(view, {30, 30, 70, 70}, true));
    // A rectangle ending at x = 50 cuts the dot in half, so the dot is not wholly inside. It still
    // touches the rectangle.
    EXPECT_FALSE(h.HitRect(view, {30, 30, 50, 70}, true));
    EXPECT_TRUE(h.HitRect(view, {30, 30, 50, 70}, false));
}

TEST_F(JunctionTest, ColourChangesKeepTheSizeCode) {
    auto d = AutoDot({0, 0}, 3);
    d->FillColor = 0;
    // SetColor changes only the fill, so the size code in the line colour survives.
    d->SetColor(0x0000FF);
    EXPECT_EQ(d->FillColor, 0x0000FF);
    EXPECT_TRUE(d->IsAutomatic());
    EXPECT_EQ(d->SizeIndex(), 3);
}

TEST_F(JunctionTest, DrawsAFilledDotAndSizesItselfOnTheSheet) {
    TElementList sheet;
    sheet.push_back(Wire({0, 50}, {100, 50}, 4, 0x00FF00));
    sheet.push_back(AutoDot({50, 50}, 2)); // 4 * 5 = 20
    auto& dot = static_cast<TJunctionDot&>(*sheet.back());
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        TDrawContext dc(p, TView{}, true);
        dc.SheetElements = &sheet;
        // With the sheet attached, Draw resizes the automatic dot first: 4 * (3+2) = 20, filled
        // with the wire's green.
        dot.Draw(dc);
    }
    EXPECT_EQ(dot.Diameter, 20);
    EXPECT_EQ(At(img, 50, 50), 0x00FF00);
    EXPECT_EQ(At(img, 50, 58), 0x00FF00) << "inside the radius of 10";
    // (50,63) is 13 from the centre, outside the radius of 10.
    EXPECT_EQ(At(img, 50, 63), clWhite);

    struct Case {
        const char* name;
        bool antiAliased;
        qint32 expected;
    } cases[] = {
        {"plain: main selection colour", false, g_SelectionColors.Main},
        {"antialiased: magenta", true, 0xFF00FF},
    };
    // A selected dot draws in a colour that depends on antialiasing: the main selection colour
    // without it and magenta with it.
    for (const Case& c : cases) {
        img.fill(Qt::white);
        dot.SetSelected(true);
        QPainter p(&img);
        TDrawContext dc(p, TView{}, c.antiAliased);
        dot.Draw(dc);
        p.end();
        EXPECT_EQ(At(img, 50, 50), c.expected) << c.name;
    }
}

TEST_F(JunctionTest, SvgIsOneCircle) {
    TJunctionDot d({10.4f, 20.6f});
    d.SetDiameter(25);
    d.FillColor = 0x0000FF;
    TSVG svg;
    d.WriteSvg(svg);
    ASSERT_EQ(svg.SvgLines.size(), 1);
    // The centre rounds to (10,21) and the radius 25/2 = 12.5 is written as 12. The fill 0x0000FF
    // comes out as rgb(255,0,0) because its low byte is red.
    EXPECT_EQ(svg.SvgLines.last(), QStringLiteral("<circle cx=\"10\" cy=\"21\" r=\"12\" "
                                                  "fill=\"rgb(255,0,0)\" stroke=\"none\" "
                                                  "stroke-width=\"2\"/>"));
}
