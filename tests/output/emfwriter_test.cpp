// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile writer, checked from the reading side: the record stream is parsed back and its
// types, sizes and fields compared with what the drawing asked for.

#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/text.h"
#include "output/emfwriter.h"
#include "support/processes.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum : quint32 {
    HEADER = 1,
    POLYBEZIER = 2,
    POLYLINE = 4,
    POLYPOLYLINE = 7,
    EOF_ = 14,
    SETPOLYFILLMODE = 19,
    MOVETOEX = 27,
    INTERSECTCLIPRECT = 30,
    SETWORLDTRANSFORM = 35,
    MODIFYWORLDTRANSFORM = 36,
    SELECTOBJECT = 37,
    CREATEBRUSHINDIRECT = 39,
    DELETEOBJECT = 40,
    BEGINPATH = 59,
    ENDPATH = 60,
    CLOSEFIGURE = 61,
    FILLPATH = 62,
    STROKEPATH = 64,
    SELECTCLIPPATH = 67,
    EXTSELECTCLIPRGN = 75,
    STRETCHDIBITS = 81,
    EXTTEXTOUTW = 84,
    POLYBEZIER16 = 85,
    POLYGON16 = 86,
    POLYLINE16 = 87,
    POLYBEZIERTO16 = 88,
    POLYPOLYLINE16 = 90,
    POLYPOLYGON16 = 91,
    EXTCREATEPEN = 95,
    ALPHABLEND = 114,
};

struct TRecord {
    quint32 Type = 0;
    QByteArray Bytes; // the whole record
    // Reads a little-endian 32-bit value at a byte offset counted from the record's start, where
    // the type is at 0 and the size at 4. The offset plus four must lie within Bytes, so callers
    // look only at fields their record type is known to have.
    quint32 U32(int at) const { return qFromLittleEndian<quint32>(Bytes.constData() + at); }
    // The same four bytes read as signed, for coordinates and bounds that can be negative.
    qint32 I32(int at) const { return qint32(U32(at)); }
    // Reads one signed 16-bit value, as the point arrays of the 16-bit records store them.
    qint16 I16(int at) const { return qFromLittleEndian<qint16>(Bytes.constData() + at); }
};

// Splits a metafile into its records, failing the test on any size that does not add up.
std::vector<TRecord> parse(const QByteArray& file) {
    std::vector<TRecord> out;
    // Byte position of the next record's header. It advances by each record's declared size, so
    // one wrong size would throw every later record out of line.
    qsizetype at = 0;
    while (at < file.size()) {
        // Fewer than the eight bytes of type and size remain, so the stream ends inside a header.
        if (file.size() - at < 8) {
            ADD_FAILURE() << "record header cut off at " << at;
            break;
        }
        const quint32 type = qFromLittleEndian<quint32>(file.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        // A size must cover at least its own header, be a multiple of four and not run past the
        // file's end. Any other size stops the parse after the reported failure, and the records
        // found so far are still returned. Example: a size of 12 at position 100 of a 108-byte
        // file is larger than the 8 bytes left.
        if (size < 8 || size % 4 || size > quint32(file.size() - at)) {
            ADD_FAILURE() << "record " << type << " of bad size " << size << " at " << at;
            break;
        }
        // Keeps the record's whole bytes, header included, so field offsets used later count from
        // the type field.
        out.push_back({type, file.mid(at, size)});
        at += size;
    }
    return out;
}

// Reduces the records to their types in stream order, for the order and count checks.
std::vector<quint32> typesOf(const std::vector<TRecord>& records) {
    std::vector<quint32> t;
    for (const TRecord& r : records)
        t.push_back(r.Type);
    return t;
}

// True when `want` occurs in `types` in this order, other records between allowed.
bool inOrder(const std::vector<quint32>& types, const std::vector<quint32>& want) {
    // k counts how many entries of want are matched so far, and each stream type can match only
    // the next one wanted. Example: types {4, 37, 87} with want {37, 87} matches 37 and then 87,
    // so k is 2 and the result is true. With want {87, 37} only 87 matches, so the result is
    // false. An empty want is always true.
    size_t k = 0;
    for (quint32 t : types)
        if (k < want.size() && t == want[k]) ++k;
    return k == want.size();
}

// Gives the first record of the type, or null when there is none. The pointer points into records,
// so it is valid only while that vector lives unchanged.
const TRecord* first(const std::vector<TRecord>& records, quint32 type) {
    for (const TRecord& r : records)
        if (r.Type == type) return &r;
    return nullptr;
}

// Runs a drawing on a metafile paint device and returns the bytes that device produced. The pixel
// size defaults to 400 x 300.
QByteArray paint(const std::function<void(QPainter&)>& draw, QSize pixels = {400, 300}) {
    TEmfDevice device(pixels, QRect(0, 0, 10000, 7500));
    {
        // The painter lives in an inner block so that it is destroyed, which ends its painting,
        // before the device's data is read.
        QPainter p(&device);
        draw(p);
    }
    return device.Data();
}

QByteArray readFile(const QString& name) {
    QFile f(name);
    // A file that cannot be opened gives an empty array, which parses to no records, so the
    // caller's size checks fail instead.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a polyline in the default style, then puts in the given points and width.
std::unique_ptr<TPolyLine> line(TRPointArray pts, int width = 10) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = std::move(pts);
    p->LineWidth = width;
    return p;
}
} // namespace

// Every stream is whole: a header whose counts match, sizes that add up, one end record last.
TEST(EmfWriter, HeaderOfAWrittenFile) {
    QTemporaryDir dir;
    TElementList list;
    list.push_back(line({{100, 200}, {1100, 200}, {1100, 700}}));
    const QString name = dir.filePath(QStringLiteral("plan.emf"));
    TExportOptions o;
    o.Format = TExportFormat::EMF;
    QString error;
    // Starts at -1, so the check below shows that a successful write set it to 0 rather than
    // leaving it.
    int cause = -1;
    ASSERT_TRUE(WriteEmfFile(ElementPointers(list), PageRegion(210, 297), o, name, &error, &cause))
        << error.toStdString();
    EXPECT_EQ(cause, 0);
    const QByteArray file = readFile(name);
    const std::vector<TRecord> recs = parse(file);
    // At least the header record and the end record.
    ASSERT_GE(recs.size(), 2u);
    const TRecord& h = recs.front();
    EXPECT_EQ(h.Type, HEADER);
    // The header is the first record, so byte 40 of the file is byte 40 of the header, where the
    // signature is stored.
    EXPECT_EQ(file.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(h.U32(44), 0x10000u);
    // The header's counts: total bytes of the file at 48 and number of records at 52, both checked
    // against what parse found.
    EXPECT_EQ(h.U32(48), quint32(file.size()));
    EXPECT_EQ(h.U32(52), quint32(recs.size()));
    EXPECT_EQ(recs.back().Type, EOF_);
    EXPECT_EQ(recs.back().U32(16), 20u) << "the last record's size closes the file";
    // The reference device: 1920 x 1440 pixels on 508 x 381 mm (96 dpi both ways).
    EXPECT_EQ(h.I32(72), 1920);
    EXPECT_EQ(h.I32(76), 1440);
    EXPECT_EQ(h.I32(80), 508);
    EXPECT_EQ(h.I32(84), 381);
    // The same reference size in micrometres: 508 mm is 508000, 381 mm is 381000.
    EXPECT_EQ(h.I32(100), 508000);
    EXPECT_EQ(h.I32(104), 381000);
    // The description names the program and the file.
    const quint32 chars = h.U32(60), offset = h.U32(64);
    const QString description = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(h.Bytes.constData() + offset), qsizetype(chars));
    // The program's name, one null character, then the file's name without its extension.
    // startsWith allows more text after these.
    EXPECT_TRUE(
        description.startsWith(QStringLiteral("Kavro") + QChar(0) + QStringLiteral("plan")));
    // Every object the records use is within the header's table.
    const quint32 handles = h.U32(56) & 0xFFFF;
    // Each object index of a pen or brush creation, of a deletion, or of a selection must be below
    // the handle count. A selection whose index has the top bit set is not checked against the
    // table.
    for (const TRecord& r : recs)
        if (r.Type == EXTCREATEPEN || r.Type == CREATEBRUSHINDIRECT || r.Type == DELETEOBJECT ||
            (r.Type == SELECTOBJECT && !(r.U32(8) & 0x80000000)))
            EXPECT_LT(r.U32(8), handles) << "record " << r.Type;
    // The drawn picture's bounds lie inside the frame's pixels.
    const QRect frame(QPoint(h.I32(24), h.I32(28)), QPoint(h.I32(32), h.I32(36)));
    // 96 pixels per inch over 2540 hundredths of a millimetre per inch converts frame units to
    // pixels. Example: a frame right of 254000 gives 9600 pixels.
    const double pxPerFrameUnit = 96 / 2540.0;
    // The drawn bounds are at 8 to 20. The -1 and +1 allow a pixel of rounding at each edge.
    EXPECT_GE(h.I32(8), -1);
    EXPECT_GE(h.I32(12), -1);
    EXPECT_LE(h.I32(16), frame.right() * pxPerFrameUnit + 1);
    EXPECT_LE(h.I32(20), frame.bottom() * pxPerFrameUnit + 1);
    // Right greater than left shows that something was drawn at all.
    EXPECT_GT(h.I32(16), h.I32(8));
}

// The frame is the elements' rectangle at a millimetre per world unit plus 5 % right and below,
// whatever the area; without elements it is the page's.
TEST(EmfWriter, FrameOfEachArea) {
    TElementList drawing;
    drawing.push_back(std::make_unique<TRectangle>(TRRect{300, 400, 1300, 900}));
    // These bounds give the expected frame of both cases that have elements, whatever their area.
    const TRRect b = UnionOfBounds(ElementPointers(drawing));
    TElementList none;
    // Each case gives the elements, the exported area, the page size put into the options, and the
    // frame expected before the header's corner convention is applied.
    const struct {
        const char* name;
        const TElementList& list;
        TExportRegion region;
        int pageW, pageH;
        QRect frame;
    } cases[] = {
        {"page", drawing, PageRegion(210, 297), 210, 297, EmfFrame(b)},
        {"all elements", drawing, MarginRegion(b), 210, 297, EmfFrame(b)},
        {"empty sheet, page", none, PageRegion(210, 297), 210, 297, QRect(0, 0, 220500, 311850)},
        {"empty sheet, all elements", none, MarginRegion(TRRect{}), 297, 210,
         QRect(0, 0, 311850, 220500)},
        {"empty, no page given", none, PageRegion(100, 50), 0, 0, QRect(0, 0, 105000, 52500)},
    };
    // 1000 x 500 world units: 100000 x 50000 hundredths of a millimetre, then 5 % more.
    EXPECT_EQ(EmfFrame(TRRect{300, 400, 1300, 900}), QRect(0, 0, 105000, 52500));
    QTemporaryDir dir;
    QByteArray previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExportOptions o;
        o.PageWidthMm = c.pageW;
        o.PageHeightMm = c.pageH;
        // Every case writes the same file name, so each write must replace the one before.
        const QString name = dir.filePath(QStringLiteral("f.emf"));
        QString error;
        int cause = 0;
        ASSERT_TRUE(WriteEmfFile(ElementPointers(c.list), c.region, o, name, &error, &cause));
        const std::vector<TRecord> recs = parse(readFile(name));
        ASSERT_FALSE(recs.empty());
        const TRecord& h = recs.front();
        // The header stores right and bottom as the frame's width and height, and a QRect built
        // from corner points counts both ends. So a 105000-wide frame reads back as 105001 wide.
        EXPECT_EQ(QRect(QPoint(h.I32(24), h.I32(28)), QPoint(h.I32(32), h.I32(36))),
                  QRect(c.frame.topLeft(), QSize(c.frame.width() + 1, c.frame.height() + 1)));
        EXPECT_GT(h.I32(32), 0);
        EXPECT_GT(h.I32(36), 0);
    }
}

// What a painter draws becomes the records its shape calls for: polylines, polygons and Bezier
// curves in 16-bit records while the coordinates fit, 32-bit ones beyond; paths for the rest.
TEST(EmfWriter, RecordsOfEachDrawing) {
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(10, 10, 100, 60));
    QPainterPath curve(QPointF(10, 10));
    curve.cubicTo(50, 0, 80, 100, 120, 40);
    // An image without alpha and a fully transparent image with alpha. The cases below expect each
    // to pick a different picture record.
    QImage opaque(4, 3, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    QImage clear(4, 3, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // want must occur in this order with anything between. No type in absent may occur at all.
    const struct {
        const char* name;
        std::function<void(QPainter&)> draw;
        std::vector<quint32> want;
        std::vector<quint32> absent;
    } cases[] = {
        {"polyline",
         [](QPainter& p) {
             p.drawPolyline(QPolygonF({{10, 20}, {30, 40}, {50, 20}}));
         },
         {EXTCREATEPEN, SELECTOBJECT, POLYLINE16},
         {POLYLINE}},
        {"polyline beyond 16 bits",
         [](QPainter& p) {
             // 40000 is beyond 32767, the largest signed 16-bit value, so the 32-bit record is
             // needed.
             p.drawPolyline(QPolygonF(QList<QPointF>{{10, 20}, {40000, 40}}));
         },
         {POLYLINE},
         {POLYLINE16}},
        {"negative beyond 16 bits",
         [](QPainter& p) {
             // -32769 is one below -32768, the smallest signed 16-bit value.
             p.drawPolyline(QPolygonF(QList<QPointF>{{-32769, 20}, {40, 40}}));
         },
         {POLYLINE},
         {POLYLINE16}},
        {"filled polygon, even-odd",
         [](QPainter& p) {
             p.setBrush(Qt::blue);
             // Even-odd filling writes no fill-mode record while winding does, so even-odd is
             // taken as the stream's fill mode until it is set.
             p.drawPolygon(QPolygonF({{10, 10}, {90, 10}, {50, 80}}), Qt::OddEvenFill);
         },
         {CREATEBRUSHINDIRECT, POLYGON16},
         {SETPOLYFILLMODE}},
        {"filled polygon, winding",
         [](QPainter& p) {
             p.setBrush(Qt::blue);
             p.drawPolygon(QPolygonF({{10, 10}, {90, 10}, {50, 80}}), Qt::WindingFill);
         },
         {SETPOLYFILLMODE, POLYGON16},
         {}},
        {"open curve", [&](QPainter& p) { p.drawPath(curve); }, {POLYBEZIER16}, {BEGINPATH}},
        {"open lines and curves, stroked",
         [&](QPainter& p) {
             // Two figures, each mixing curves and straight lines. Each figure becomes one curve
             // record with its lines included, so there are two curve records and no polyline
             // record.
             QPainterPath path = curve;
             path.lineTo(200, 40);
             path.moveTo(0, 90);
             path.lineTo(40, 90);
             path.cubicTo(50, 0, 80, 100, 120, 40);
             p.drawPath(path);
         },
         {POLYBEZIER16, POLYBEZIER16},
         {BEGINPATH, POLYLINE16}},
        {"curve beyond 16 bits",
         [&](QPainter& p) { p.drawPath(QTransform::fromTranslate(50000, 0).map(curve)); },
         {POLYBEZIER},
         {POLYBEZIER16}},
        {"open figure, filled and stroked: the outline stays open",
         [](QPainter& p) {
             // The fill is written as a closed polygon and the outline as an open polyline, so the
             // figure's third side is filled but not stroked.
             p.setBrush(Qt::blue);
             QPainterPath path(QPointF(10, 10));
             path.lineTo(90, 10);
             path.lineTo(50, 80);
             p.drawPath(path);
         },
         {POLYGON16, POLYLINE16},
         {BEGINPATH}},
        {"filled ellipse",
         [&](QPainter& p) { p.fillPath(ellipse, Qt::green); },
         {BEGINPATH, MOVETOEX, POLYBEZIERTO16, CLOSEFIGURE, ENDPATH, FILLPATH},
         {}},
        {"separate lines",
         [](QPainter& p) {
             const QLineF l[] = {{0, 0, 10, 10}, {20, 0, 30, 10}};
             // Two separate lines travel in one poly-polyline record, not in two polylines.
             p.drawLines(l, 2);
         },
         {POLYPOLYLINE16},
         {POLYPOLYLINE}},
        {"rectangle clip, then none",
         [](QPainter& p) {
             // Restoring drops the rectangle clip. The stream shows this as a clip-region
             // selection before the second line.
             p.save();
             p.setClipRect(QRectF(5, 5, 50, 50));
             p.drawLine(0, 0, 100, 100);
             p.restore();
             p.drawLine(0, 100, 100, 0);
         },
         {INTERSECTCLIPRECT, POLYLINE16, EXTSELECTCLIPRGN, POLYLINE16},
         {SELECTCLIPPATH}},
        {"path clip",
         [&](QPainter& p) {
             // A clip that is not a rectangle is written as a path that is then selected as the
             // clip.
             p.setClipPath(ellipse);
             p.drawLine(0, 0, 100, 100);
         },
         {BEGINPATH, ENDPATH, SELECTCLIPPATH, POLYLINE16},
         {INTERSECTCLIPRECT}},
        {"text as outlines",
         [](QPainter& p) {
             // Text becomes filled glyph outlines in a path, never a text record.
             p.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
             p.drawText(QPointF(10, 50), QStringLiteral("Kavro"));
         },
         {BEGINPATH, FILLPATH},
         {EXTTEXTOUTW}},
        {"opaque picture",
         [&](QPainter& p) { p.drawImage(QRectF(10, 10, 40, 30), opaque); },
         {STRETCHDIBITS},
         {ALPHABLEND}},
        {"picture with alpha",
         [&](QPainter& p) { p.drawImage(QRectF(10, 10, 40, 30), clear); },
         {ALPHABLEND},
         {STRETCHDIBITS}},
        {"turned picture",
         [&](QPainter& p) {
             // A turned picture sets a world transform before its bits and changes it again after
             // them.
             p.rotate(30);
             p.drawImage(QRectF(10, 10, 40, 30), opaque);
         },
         {SETWORLDTRANSFORM, STRETCHDIBITS, MODIFYWORLDTRANSFORM},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<quint32> types = typesOf(parse(paint(c.draw)));
        // Other records may come between the wanted ones.
        EXPECT_TRUE(inOrder(types, c.want));
        for (quint32 t : c.absent)
            EXPECT_EQ(std::count(types.begin(), types.end(), t), 0) << "record " << t;
    }
}

// Point records carry their bounds, count and coordinates in the width chosen.
TEST(EmfWriter, PointsOfSmallAndLargeRecords) {
    const auto small = parse(paint([](QPainter& p) {
        p.translate(5, 5); // the transform is applied to the points
        // After the translation the points are (10, 20), (30, 40) and (-5, 20).
        p.drawPolyline(QPolygonF({{5, 15}, {25, 35}, {-10, 15}}));
    }));
    const TRecord* r = first(small, POLYLINE16);
    ASSERT_TRUE(r);
    // An 8-byte type and size, a 16-byte bounds rectangle, a 4-byte count, and three points of two
    // 16-bit values each: 40 bytes.
    EXPECT_EQ(r->Bytes.size(), 8 + 16 + 4 + 3 * 4);
    // The bounds are the inclusive extremes of the moved points: x from -5 to 30, y from 20 to 40.
    EXPECT_EQ(QRect(QPoint(r->I32(8), r->I32(12)), QPoint(r->I32(16), r->I32(20))),
              QRect(QPoint(-5, 20), QPoint(30, 40)));
    // The point count is at 24, and the points start at 28 as x, y pairs.
    EXPECT_EQ(r->U32(24), 3u);
    const qint16 points[] = {10, 20, 30, 40, -5, 20};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r->I16(28 + 2 * i), points[i]) << i;

    const auto large =
        parse(paint([](QPainter& p) { p.drawLine(QPointF(1, 2), QPointF(70000, -3)); }));
    r = first(large, POLYLINE);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->U32(24), 2u);
    EXPECT_EQ(r->I32(28), 1);
    EXPECT_EQ(r->I32(32), 2);
    EXPECT_EQ(r->I32(36), 70000);
    EXPECT_EQ(r->I32(40), -3);
}

// A pen keeps its width (through the transform), colour, caps and joins.
TEST(EmfWriter, PenFields) {
    // Style bits as the pen's style field holds them. Round caps and joins add no bits, so the
    // round case expects the geometric bit alone.
    constexpr quint32 geometric = 0x10000, square = 0x100, flat = 0x200, bevel = 0x1000,
                      miter = 0x2000;
    const QColor c(0x11, 0x22, 0x33);
    const struct {
        const char* name;
        QPen pen;
        double scale;
        // style and width are the values expected at offsets 28 and 32 of the pen record.
        quint32 style, width;
    } cases[] = {
        {"round", QPen(c, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), 1, geometric, 6},
        {"square, miter", QPen(c, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin), 1,
         geometric | square | miter, 6},
        {"flat, bevel", QPen(c, 4, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin), 1,
         geometric | flat | bevel, 4},
        {"scaled by the transform", QPen(c, 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin), 3,
         geometric | flat | bevel, 6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto recs = parse(paint([&](QPainter& p) {
            p.scale(k.scale, k.scale);
            p.setPen(k.pen);
            p.drawLine(QPointF(0, 0), QPointF(50, 20));
        }));
        const TRecord* r = first(recs, EXTCREATEPEN);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->U32(28), k.style);
        EXPECT_EQ(r->U32(32), k.width);
        // The brush style at 36 is zero, which is a solid brush.
        EXPECT_EQ(r->U32(36), 0u) << "solid brush";
        // The colour's bytes are stored red first, so red 0x11, green 0x22 and blue 0x33 read as
        // 0x332211.
        EXPECT_EQ(r->U32(40), 0x332211u) << "colour as 0x00BBGGRR";
        // 52 bytes in every case, whatever the cap or join: the pen carries no pattern entries of
        // its own.
        EXPECT_EQ(r->Bytes.size(), 52);
    }
}

// Dashes are cut into strokes of their own, in the pattern's lengths (in pen widths, through
// the transform), so readers that ignore a pen's own pattern show them too; a dash keeps its
// corners.
TEST(EmfWriter, DashesAreStrokesOfTheirOwn) {
    const struct {
        const char* name;
        double scale, width;
        QPolygonF line;
        std::vector<std::vector<int>> dashes; // x0, y0, x1, y1 ... of each dash
    } cases[] = {
        // Width 4, pattern 4 on, 2 off: 16 drawn, 8 left out.
        {"straight", 1, 4, QPolygonF(QList<QPointF>{{0, 10}, {100, 10}}),
         {{0, 10, 16, 10}, {24, 10, 40, 10}, {48, 10, 64, 10}, {72, 10, 88, 10}, {96, 10, 100, 10}}},
        // Below one unit wide the pattern counts in units: 4 on, 2 off, times the scale.
        {"thin and scaled", 2, 0.5, QPolygonF(QList<QPointF>{{0, 5}, {20, 5}}),
         {{0, 10, 8, 10}, {12, 10, 20, 10}, {24, 10, 32, 10}, {36, 10, 40, 10}}},
        {"round a corner", 1, 4, QPolygonF(QList<QPointF>{{0, 0}, {10, 0}, {10, 30}}),
         {{0, 0, 10, 0, 10, 6}, {10, 14, 10, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recs = parse(paint([&](QPainter& p) {
            p.scale(c.scale, c.scale);
            // Flat caps, so each dash ends exactly at its cut.
            p.setPen(QPen(Qt::black, c.width, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPolyline(c.line);
        }));
        // All dashes are in one poly-polyline record. The dash count is at 24, one point count per
        // dash starts at 32, and the 16-bit coordinates follow those counts.
        const TRecord* r = first(recs, POLYPOLYLINE16);
        ASSERT_TRUE(r);
        const quint32 n = r->U32(24);
        ASSERT_EQ(n, c.dashes.size());
        int at = 32 + 4 * int(n);
        for (quint32 i = 0; i < n; ++i) {
            // Each dash's point count times two must equal the length of its expected coordinate
            // list.
            ASSERT_EQ(r->U32(32 + 4 * int(i)) * 2, c.dashes[i].size()) << "dash " << i;
            for (int v : c.dashes[i]) {
                EXPECT_EQ(r->I16(at), v) << "dash " << i;
                at += 2;
            }
        }
        const TRecord* pen = first(recs, EXTCREATEPEN);
        ASSERT_TRUE(pen);
        // The pen's style bits are zero, so the pen is solid: the pattern is already in the cut
        // strokes.
        EXPECT_EQ(pen->U32(28) & 0xF, 0u) << "a solid pen";
    }
}

// A picture is a device-independent bitmap: header, then rows from the bottom, BGR.
TEST(EmfWriter, PictureAsDeviceIndependentBitmap) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(10, 20, 30));
    // Row 1 of a two-row image is its bottom row.
    img.setPixel(0, 1, qRgb(200, 100, 50)); // bottom-left
    const auto recs = parse(paint([&](QPainter& p) { p.drawImage(QRectF(20, 10, 30, 20), img); }));
    const TRecord* r = first(recs, STRETCHDIBITS);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->I32(24), 20); // destination x, y
    EXPECT_EQ(r->I32(28), 10);
    EXPECT_EQ(r->I32(40), 3); // source width, height
    EXPECT_EQ(r->I32(44), 2);
    EXPECT_EQ(r->I32(72), 30); // destination width, height
    EXPECT_EQ(r->I32(76), 20);
    // Offsets from the record's start: the bitmap header at 48, the pixel bits at 56, the size of
    // the bits at 60.
    const quint32 bmi = r->U32(48), bits = r->U32(56), bitsSize = r->U32(60);
    // The bitmap header's own size field, 40.
    EXPECT_EQ(r->U32(bmi), 40u);
    EXPECT_EQ(r->I32(bmi + 4), 3);
    EXPECT_EQ(r->I32(bmi + 8), 2);
    // The bit count is in the upper half of the 32-bit value at 12.
    EXPECT_EQ(r->U32(bmi + 12) >> 16, 24u) << "bits per pixel";
    // Three pixels of three bytes make 9 bytes, padded to 12. Two rows give 24.
    EXPECT_EQ(bitsSize, 2u * 12) << "rows padded to four bytes";
    // First stored row is the bottom one, its first pixel blue, green, red.
    EXPECT_EQ(quint8(r->Bytes[int(bits)]), 50);
    EXPECT_EQ(quint8(r->Bytes[int(bits) + 1]), 100);
    EXPECT_EQ(quint8(r->Bytes[int(bits) + 2]), 200);
    // Byte 12 starts the second stored row, the image's top row, whose first pixel has blue 30.
    EXPECT_EQ(quint8(r->Bytes[int(bits) + 12]), 30);
}

// The export draws every element unselected into the file and leaves each one's selection as it
// was; texts become filled outlines.
TEST(EmfWriter, ElementsKeepTheirSelectionAndTextsAreOutlines) {
    TElementList list;
    list.push_back(line({{100, 100}, {900, 100}}));
    auto text = std::make_unique<TText>();
    // The text's size is given as 50, left aligned.
    text->SetTextAndFormat(QStringLiteral("K1 Relais"), text->Font, taLeft, 50);
    text->PlaceAt({200, 300});
    list.push_back(std::move(text));
    list.push_back(line({{100, 500}, {900, 700}}));
    // Two of the three elements are selected before the export. Afterwards the flags must be
    // unchanged, the third one still unselected.
    list[0]->SetSelected(true);
    list[1]->SetSelected(true);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("sel.emf"));
    TExportOptions o;
    QString error;
    int cause = 0;
    ASSERT_TRUE(WriteEmfFile(ElementPointers(list), PageRegion(210, 297), o, name, &error, &cause));
    EXPECT_TRUE(list[0]->Selected);
    EXPECT_TRUE(list[1]->Selected);
    EXPECT_FALSE(list[2]->Selected);
    const std::vector<quint32> types = typesOf(parse(readFile(name)));
    // The glyphs: one poly-polygon filled by the non-zero rule.
    EXPECT_TRUE(inOrder(types, {SETPOLYFILLMODE, POLYPOLYGON16}))
        << ::testing::PrintToString(types);
    EXPECT_EQ(std::count(types.begin(), types.end(), EXTTEXTOUTW), 0);
    // Drawn unselected: no pen in the selection colour.
    for (const TRecord& r : parse(readFile(name)))
        if (r.Type == EXTCREATEPEN) EXPECT_NE(r.U32(40), 0xF028F0u);
}

// An independent reader takes the file: emf2svg-conv turns a mixed sheet into an SVG that
// rsvg-convert draws with ink where the sheet has its elements.
TEST(EmfWriter, AnIndependentReaderDrawsIt) {
    // Needs both external converters. Without them the test is skipped, not failed.
    if (!HaveTool(QStringLiteral("emf2svg-conv")) || !HaveTool(QStringLiteral("rsvg-convert")))
        GTEST_SKIP() << "emf2svg-conv or rsvg-convert not installed";
    TElementList list;
    // A 20-wide line across from 0 to 2000, then down to 1000.
    list.push_back(line({{0, 0}, {2000, 0}, {2000, 1000}}, 20));
    auto box = std::make_unique<TRectangle>(TRRect{200, 200, 800, 700});
    box->NoFill = false;
    // The checks below expect 0x0000FF to show as red.
    box->FillColor = 0x0000FF;
    list.push_back(std::move(box));
    auto text = std::make_unique<TText>();
    text->SetTextAndFormat(QStringLiteral("Kavro"), text->Font, taLeft, 50);
    text->PlaceAt({1000, 400});
    list.push_back(std::move(text));
    auto picture = std::make_unique<TPixelBitmap>();
    QImage pixels(8, 8, QImage::Format_RGB888);
    pixels.fill(Qt::green);
    picture->SetImage(pixels);
    // The picture covers 1500 to 1900 across and 600 to 950 down.
    picture->Corners = {TRPoint{1500, 600}, TRPoint{1900, 600}, TRPoint{1900, 950},
                        TRPoint{1500, 950}};
    list.push_back(std::move(picture));

    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("mixed.emf"));
    const QString svg = dir.filePath(QStringLiteral("mixed.svg"));
    const QString png = dir.filePath(QStringLiteral("mixed.png"));
    TExportOptions o;
    QString error;
    int cause = 0;
    ASSERT_TRUE(WriteEmfFile(ElementPointers(list), PageRegion(210, 297), o, emf, &error, &cause));
    ProcessResult r = RunProgram(QStringLiteral("emf2svg-conv"),
                                 {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // The SVG is drawn 420 pixels wide on a white background.
    r = RunProgram(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-w"), QStringLiteral("420"), QStringLiteral("-b"),
                    QStringLiteral("white"), QStringLiteral("-o"), png, svg});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    // The reader sizes its drawing to the bounds: the line's, from -10 to 2010 across.
    const double scale = img.width() / 2020.0;
    auto at = [&](double x, double y) {
        // Maps world units to image pixels. Example: (500, 450) becomes about (106, 95).
        return img.pixelColor(int((x + 10) * scale), int((y + 10) * scale));
    };
    // (500, 450) lies inside the box from 200 to 800 across and 200 to 700 down.
    EXPECT_GT(at(500, 450).red(), 200) << "the red box";
    EXPECT_LT(at(500, 450).blue(), 60);
    // (1700, 775) lies inside the picture.
    EXPECT_GT(at(1700, 775).green(), 200) << "the green picture";
    EXPECT_LT(at(1700, 775).red(), 60);
    // (2000, 500) is on the line's vertical part.
    EXPECT_LT(at(2000, 500).lightness(), 80) << "the thick line";
    int textInk = 0;
    // Samples every second unit around the text's place at 1000, 400 and counts the dark pixels
    // found. At about 0.2 pixels per unit many samples land on the same pixel.
    for (int y = 390; y < 460; y += 2)
        for (int x = 990; x < 1200; x += 2)
            textInk += at(x, y).lightness() < 100;
    EXPECT_GT(textInk, 30) << "the text";
}
