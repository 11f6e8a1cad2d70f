// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/emfwriter.h"

#include "elements/renderer.h"
#include "elements/derived.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/systemerror.h"

#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Record types used here.
enum : quint32 {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
    EMR_ALPHABLEND = 114,
};

// Stock-object values for the empty brush and pen; selecting one uses no object-table slot, which
// is why the slot is set to 0 afterwards.
constexpr quint32 kNullBrush = 0x80000005, kNullPen = 0x80000008;
constexpr quint32 PS_GEOMETRIC = 0x10000;
constexpr quint32 PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200;
constexpr quint32 PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;
constexpr quint32 RGN_COPY = 5;
constexpr quint32 ALTERNATE = 1, WINDING = 2;
// Object table: index 0 is the metafile itself; pens alternate between 1 and 2, brushes
// between 3 and 4, so a new object is selected before the old one is deleted.
constexpr int kHandles = 5;

// Coordinates stay well inside 32 bits, so the sum of a point and a pen width cannot overflow.
constexpr double kMaxCoord = 1 << 30;
// A dashed stroke of more dashes is drawn solid, as the renderer does.
constexpr double kMaxDashes = 100000;

// A NaN fails v == v and becomes 0. Other values are clamped to plus or minus 2^30 and rounded in
// the current rounding mode (nearest even by default), so 2.5 gives 2 and 1e12 gives 1073741824.
qint32 toCoord(double v) {
    if (!(v == v)) return 0;
    return qint32(std::nearbyint(std::clamp(v, -kMaxCoord, kMaxCoord)));
}

// Red goes in the low byte, then green, then blue, and alpha is dropped: red 0x12, green 0x34 and
// blue 0x56 give 0x00563412.
quint32 colorRef(const QColor& c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// A box that starts empty (L greater than R) and grows point by point; rect() writes an empty box
// as 0,0,-1,-1.
struct TBox {
    qint32 L = std::numeric_limits<qint32>::max(), T = L;
    qint32 R = std::numeric_limits<qint32>::min(), B = R;
    void Add(QPoint p) {
        L = std::min(L, p.x());
        T = std::min(T, p.y());
        R = std::max(R, p.x());
        B = std::max(B, p.y());
    }
    bool Empty() const { return L > R; }
    // An empty box stays empty, so inflating by a pen width never turns "nothing drawn" into a
    // small box.
    TBox Inflated(int d) const {
        if (Empty()) return *this;
        return {L - d, T - d, R + d, B + d};
    }
    // Uniting with an empty box changes nothing; otherwise adding its two corners covers it.
    void Unite(const TBox& o) {
        if (o.Empty()) return;
        Add({o.L, o.T});
        Add({o.R, o.B});
    }
};

// True when every point fits a signed 16-bit coordinate, which lets a record use its 16-bit form;
// an empty list counts as fitting.
bool fits16(const std::vector<QPoint>& pts) {
    for (const QPoint& p : pts)
        if (p.x() < -32768 || p.x() > 32767 || p.y() < -32768 || p.y() > 32767) return false;
    return true;
}

// One figure of a path in device units: its points, whether each point after the first ends a
// line or belongs to a curve (three points per curve), and whether it returns to its start.
struct TFigure {
    std::vector<QPoint> Points;
    // Runs parallel to Points: entry 0 is false, and later entries are true for the control points
    // and end points of cubic curves.
    std::vector<bool> Curve;
    // Set by toFigures when any point belongs to a curve; drawFigures uses it to choose between
    // plain polygon or polyline records and a path.
    bool HasCurve = false;
    // True when the last point repeated the first. For line-only figures that repeat is removed,
    // so the closing edge is implied.
    bool Closed = false;
};

} // namespace

// Turns QPainter calls into EMF records appended to m_out. Drawing calls become TFigure lists in
// device units through toFigures or dashFigures, and drawFigures then picks the record kind. Pen,
// brush, fill mode, miter limit and clip are written only when they differ from what the metafile
// already holds, which the m_pen*, m_brush* and m_clip* fields track. begin must come before any
// drawing and end after it, because end writes the EOF record and patches the header.
class TEmfEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter that this engine handles everything itself, so paths, images and
    // transforms reach it instead of being emulated.
    TEmfEngine(QSize pixels, const QRect& frame, const QString& title)
        : QPaintEngine(AllFeatures), m_pixels(pixels), m_frame(frame), m_title(title) {}

    // Complete only after end(); before that, the header still holds placeholder bounds, size and
    // record count.
    const QByteArray& Data() const { return m_out; }

    bool begin(QPaintDevice*) override {
        // Every picture starts from the metafile's defaults.
        m_out.clear();
        m_records = 0;
        m_bounds = TBox();
        m_xf = QTransform();
        m_hasClip = m_clipOn = m_clipDirty = m_clipWritten = false;
        m_clip = QPainterPath();
        m_penKey = TPenKey();
        m_penSelected = m_brushSelected = m_brushHas = false;
        m_penSlot = m_brushSlot = 0;
        m_brushColor = 0;
        m_fillMode = ALTERNATE;
        m_miterLimit = 10;
        // The header must be the first record, because patchHeader writes into fixed offsets near
        // the start of the output.
        writeHeader();
        const qsizetype at = beginRecord(EMR_SETBKMODE);
        u32(1); // TRANSPARENT: nothing is painted behind hatches or text
        endRecord(at);
        setActive(true);
        return true;
    }

    // Called when the painter ends. The EOF record goes last, and only then are the total size and
    // record count known for the header.
    bool end() override {
        const qsizetype at = beginRecord(EMR_EOF);
        u32(0);  // no palette
        u32(16); // where it would be
        u32(20); // this record's size, read backwards from the file's end
        endRecord(at);
        patchHeader();
        setActive(false);
        return true;
    }

    Type type() const override { return QPaintEngine::User; }

    // Only remembers state; nothing is written until a drawing call needs it. The transform is
    // taken before the clip, so a clip arriving in the same update is mapped to device units with
    // the new transform.
    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform) m_xf = s.transform();
        if (f & DirtyPen) m_pen = s.pen();
        if (f & DirtyBrush) m_brush = s.brush();
        if (f & DirtyClipPath) applyClip(s.clipOperation(), s.clipPath());
        if (f & DirtyClipRegion) {
            QPainterPath p;
            // A region clip is handled as the equivalent path.
            p.addRegion(s.clipRegion());
            applyClip(s.clipOperation(), p);
        }
        if (f & DirtyClipEnabled) {
            // Enabling clipping when no clip has been set leaves it off.
            m_clipOn = s.isClipEnabled() && m_hasClip;
            m_clipDirty = true;
        }
    }

    // Pen and brush count only when visible: a style other than none and a colour alpha above
    // zero.
    void drawPath(const QPainterPath& path) override { paintPath(path, hasPen(), hasBrush()); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // Fewer than two points draw nothing.
        if (count < 2) return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // Polyline mode strokes only, with no fill even when a brush is set.
        if (mode == PolylineMode) {
            paintPath(path, hasPen(), false);
            return;
        }
        // closeSubpath appends the line back to the start, which toFigures then recognises as a
        // closed figure.
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        drawPath(path);
    }

    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        // Integer points are widened to floating point and drawn the same way.
        std::vector<QPointF> f(points, points + count);
        drawPolygon(f.data(), count, mode);
    }

    // Separate segments (the renderer's thin strokes) go out as one poly-polyline.
    void drawLines(const QLineF* lines, int count) override {
        // Nothing is drawn without segments or a visible pen.
        if (count <= 0 || !hasPen()) return;
        // Non-solid pens go through paintPath, so each segment is cut into dashes there.
        if (m_pen.style() != Qt::SolidLine) {
            QPainterPath path;
            for (int i = 0; i < count; ++i) {
                path.moveTo(lines[i].p1());
                path.lineTo(lines[i].p2());
            }
            paintPath(path, true, false);
            return;
        }
        // Each segment becomes a two-point open figure. drawFigures then writes them all as one
        // poly-polyline, or as one polyline when count is 1.
        std::vector<TFigure> figures;
        figures.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            TFigure fig;
            fig.Points = {device(lines[i].p1()), device(lines[i].p2())};
            fig.Curve = {false, false};
            figures.push_back(std::move(fig));
        }
        drawFigures(figures, true, false, Qt::OddEvenFill);
    }

    void drawLines(const QLine* lines, int count) override {
        std::vector<QLineF> f(lines, lines + count);
        drawLines(f.data(), count);
    }

    // Each rectangle becomes a closed four-point figure, filled and stroked with the current
    // state.
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath p;
            p.addRect(rects[i]);
            drawPath(p);
        }
    }

    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            drawRects(std::array{QRectF(rects[i])}.data(), 1);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        // Pixmaps take the image path.
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        // The source rectangle is rounded outward and cut to the image; a source outside the
        // image, or an empty target, draws nothing.
        const QRect src = sr.toAlignedRect() & image.rect();
        if (src.isEmpty() || r.isEmpty()) return;
        // A copy is made only when just a part of the image is used.
        const QImage part = src == image.rect() ? image : image.copy(src);
        // Clip records are written before the world transform is set.
        syncClip();
        // A rotated or sheared picture is placed by the metafile's own transform, for this
        // record only; everything else is written in device units.
        const bool rotated = m_xf.type() > QTransform::TxScale;
        QPoint a, b;
        if (rotated) {
            writeXform(EMR_SETWORLDTRANSFORM, m_xf, 0);
            // While the world transform is set, the target corners are given in the painter's own
            // coordinates.
            a = QPoint(toCoord(r.left()), toCoord(r.top()));
            b = QPoint(toCoord(r.right()), toCoord(r.bottom()));
        } else {
            a = device(r.topLeft());
            b = device(r.bottomRight());
        }
        // The bounds are always in device units. For a rotated target all four corners are mapped,
        // so the box covers the turned picture.
        TBox box;
        if (rotated) {
            for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                box.Add(device(c));
        } else {
            box.Add(a);
            box.Add(b);
        }
        // The extent is the difference of the two corners, so a scale that mirrors gives a
        // negative width or height.
        writeBitmap(part, a, b - a, box);
        // Mode 1 with an identity matrix returns the metafile to the identity transform, so later
        // records stay in device units.
        if (rotated) writeXform(EMR_MODIFYWORLDTRANSFORM, QTransform(), 1);
    }

    // Texts the renderer hands over as text (it normally fills glyph outlines itself) become
    // filled outlines too, in the pen's colour.
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        QPainterPath path;
        // The glyph outlines are built from the item's font and text, placed at p.
        path.addText(p, ti.font(), ti.text());
        // An empty outline or an invisible pen draws nothing.
        if (path.isEmpty() || !hasPen()) return;
        const QPen pen = m_pen;
        const QBrush brush = m_brush;
        // The pen colour becomes a solid fill with no outline. Both are restored afterwards, so
        // the painter's state is unchanged.
        m_brush = QBrush(pen.color());
        m_pen = QPen(Qt::NoPen);
        // Winding fill keeps overlapping glyph contours filled.
        path.setFillRule(Qt::WindingFill);
        drawPath(path);
        m_pen = pen;
        m_brush = brush;
    }

private:
    // --- bytes ---
    void u32(quint32 v) {
        // Records are little-endian whatever the host.
        const quint32 le = qToLittleEndian(v);
        m_out.append(reinterpret_cast<const char*>(&le), 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void i16(qint16 v) {
        const qint16 le = qToLittleEndian(v);
        m_out.append(reinterpret_cast<const char*>(&le), 2);
    }
    void f32(float v) {
        quint32 bits;
        // A float is written as its IEEE bit pattern.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void rect(const TBox& b) {
        if (b.Empty()) {
            i32(0), i32(0), i32(-1), i32(-1);
        } else {
            i32(b.L), i32(b.T), i32(b.R), i32(b.B);
        }
    }
    // Overwrites four bytes already written; used for record sizes and the header's patched
    // fields.
    void putAt(qsizetype at, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        std::memcpy(m_out.data() + at, &le, 4);
    }
    // Writes the type and a zero size placeholder. The returned offset is where endRecord puts the
    // real size.
    qsizetype beginRecord(quint32 type) {
        const qsizetype at = m_out.size();
        u32(type);
        u32(0);
        return at;
    }
    void endRecord(qsizetype at) {
        // Records are padded to a multiple of four bytes. The stored size includes the padding,
        // and each record is counted for the header.
        while (m_out.size() % 4)
            m_out.append('\0');
        putAt(at + 4, quint32(m_out.size() - at));
        ++m_records;
    }
    // A record made only of 32-bit values.
    void simple(quint32 type, std::initializer_list<quint32> values) {
        const qsizetype at = beginRecord(type);
        for (quint32 v : values)
            u32(v);
        endRecord(at);
    }

    // --- header ---
    static constexpr int kHeaderSize = 108;
    void writeHeader() {
        // Two zero-terminated strings and a final zero, written as UTF-16. The header's length
        // field counts characters, not bytes.
        const QString description =
            QStringLiteral("Kavro") + QChar(0) + m_title + QChar(0) + QChar(0);
        const qsizetype at = beginRecord(EMR_HEADER);
        rect(TBox()); // bounds: patched at the end
        i32(m_frame.left()), i32(m_frame.top());
        i32(m_frame.left() + m_frame.width()), i32(m_frame.top() + m_frame.height());
        u32(0x464D4520); // " EMF"
        u32(0x10000);
        u32(0);        // bytes: patched
        u32(0);        // records: patched
        u32(kHandles); // handles (16 bits) and a reserved zero
        u32(quint32(description.size()));
        // The description follows the 108-byte fixed part of the header directly, so its offset
        // equals kHeaderSize.
        u32(kHeaderSize);
        u32(0); // palette entries
        i32(kEmfDevicePixels.width()), i32(kEmfDevicePixels.height());
        i32(kEmfDeviceMm.width()), i32(kEmfDeviceMm.height());
        u32(0), u32(0), u32(0); // no pixel format, no OpenGL
        // The device size in micrometres, derived from the millimetre size.
        i32(kEmfDeviceMm.width() * 1000), i32(kEmfDeviceMm.height() * 1000);
        for (QChar c : description)
            i16(qint16(c.unicode()));
        endRecord(at);
    }
    // Fills the placeholders: bounds at offsets 8 to 20, total bytes at 48 and record count at 52.
    // When nothing was drawn, the bounds stay the empty 0,0,-1,-1.
    void patchHeader() {
        putAt(8, quint32(m_bounds.Empty() ? 0 : m_bounds.L));
        putAt(12, quint32(m_bounds.Empty() ? 0 : m_bounds.T));
        putAt(16, quint32(m_bounds.Empty() ? -1 : m_bounds.R));
        putAt(20, quint32(m_bounds.Empty() ? -1 : m_bounds.B));
        putAt(48, quint32(m_out.size()));
        putAt(52, quint32(m_records));
    }

    // --- state ---
    QPoint device(QPointF p) const {
        // Maps through the painter's transform and rounds with toCoord, so every record uses whole
        // device units.
        const QPointF d = m_xf.map(p);
        return QPoint(toCoord(d.x()), toCoord(d.y()));
    }
    bool hasPen() const { return m_pen.style() != Qt::NoPen && m_pen.color().alpha() > 0; }
    bool hasBrush() const { return m_brush.style() != Qt::NoBrush && brushColor().alpha() > 0; }
    // A gradient is approximated by the colour of its first stop; a brush without stops uses its
    // plain colour.
    QColor brushColor() const {
        const QGradient* g = m_brush.gradient();
        if (g && !g->stops().isEmpty()) return g->stops().first().second;
        return m_brush.color();
    }
    // A cosmetic pen is at least one device unit wide. Otherwise the width scales by the square
    // root of the transform's area factor, so a scale of 2 by 3 widens a pen of 1 to about 2.45.
    double penWidth() const {
        const double w = m_pen.widthF();
        if (m_pen.isCosmetic()) return std::max(w, 1.0);
        return w * std::sqrt(std::abs(m_xf.determinant()));
    }

    // The pen as the metafile sees it. Comparing keys skips redundant pen records, and Null marks
    // the absence of a visible pen.
    struct TPenKey {
        bool Null = true;
        quint32 Style = 0, Width = 0, Color = 0;
        bool operator==(const TPenKey&) const = default;
    };

    TPenKey penKey() const {
        TPenKey k;
        if (!hasPen()) return k;
        k.Null = false;
        const double w = penWidth();
        // The width is rounded and kept between 1 and kMaxCoord. Round caps and joins are the zero
        // bits of the style, so only flat, square, miter and bevel add a flag.
        k.Width = quint32(std::clamp(std::nearbyint(w), 1.0, kMaxCoord));
        k.Color = colorRef(m_pen.color());
        k.Style = PS_GEOMETRIC;
        switch (m_pen.capStyle()) {
        case Qt::FlatCap:
            k.Style |= PS_ENDCAP_FLAT;
            break;
        case Qt::SquareCap:
            k.Style |= PS_ENDCAP_SQUARE;
            break;
        default:
            break; // round
        }
        switch (m_pen.joinStyle()) {
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            k.Style |= PS_JOIN_MITER;
            break;
        case Qt::BevelJoin:
            k.Style |= PS_JOIN_BEVEL;
            break;
        default:
            break; // round
        }
        return k;
    }

    // The state's pen, or none where the drawing has no outline (a polygon record would draw one).
    void selectPen(bool stroke) {
        const TPenKey k = stroke ? penKey() : TPenKey();
        // Nothing is written when the wanted pen is already selected.
        if (m_penSelected && k == m_penKey) return;
        if (!k.Null &&
            (m_pen.joinStyle() == Qt::MiterJoin || m_pen.joinStyle() == Qt::SvgMiterJoin)) {
            // The pen's limit counts from the join point in pen widths, the metafile's the whole
            // miter in line widths.
            const quint32 limit =
                quint32(std::clamp(std::nearbyint(2 * m_pen.miterLimit()), 1.0, 1000.0));
            // A pen miter limit of 2 gives 4, for example; the record is written only when the
            // value changes.
            if (limit != m_miterLimit) {
                simple(EMR_SETMITERLIMIT, {limit});
                m_miterLimit = limit;
            }
        }
        const int old = m_penSlot;
        if (k.Null) {
            simple(EMR_SELECTOBJECT, {kNullPen});
            m_penSlot = 0;
        } else {
            // New pens alternate between slots 1 and 2, so the previous pen is deleted after the
            // new one is selected, never while it is in use.
            const int slot = old == 1 ? 2 : 1;
            const qsizetype at = beginRecord(EMR_EXTCREATEPEN);
            u32(quint32(slot));
            // 52 is the record's own length: type and size, slot, four offset and size words, and
            // six pen words. The zero-sized bitmap fields point at its end.
            const quint32 size = 52;
            u32(size), u32(0), u32(size), u32(0); // no bitmap: offsets point past the record
            u32(k.Style);
            u32(k.Width);
            u32(0); // BS_SOLID
            u32(k.Color);
            u32(0);
            u32(0); // no style entries: dashes are cut into strokes of their own
            endRecord(at);
            simple(EMR_SELECTOBJECT, {quint32(slot)});
            m_penSlot = slot;
        }
        // Slot 0 means the previous pen was the stock null pen, or none, and needs no deletion.
        if (old) simple(EMR_DELETEOBJECT, {quint32(old)});
        m_penKey = k;
        m_penSelected = true;
    }

    // Same scheme as selectPen, with slots 3 and 4: a solid brush of brushColor, or the stock null
    // brush.
    void selectBrush() {
        const bool has = hasBrush();
        const quint32 color = has ? colorRef(brushColor()) : 0;
        if (m_brushSelected && has == m_brushHas && color == m_brushColor) return;
        const int old = m_brushSlot;
        if (!has) {
            simple(EMR_SELECTOBJECT, {kNullBrush});
            m_brushSlot = 0;
        } else {
            const int slot = old == 3 ? 4 : 3;
            simple(EMR_CREATEBRUSHINDIRECT, {quint32(slot), 0 /* BS_SOLID */, color, 0});
            simple(EMR_SELECTOBJECT, {quint32(slot)});
            m_brushSlot = slot;
        }
        if (old) simple(EMR_DELETEOBJECT, {quint32(old)});
        m_brushHas = has;
        m_brushColor = color;
        m_brushSelected = true;
    }

    // Written only on change. begin assumes the metafile starts in ALTERNATE mode.
    void selectFillMode(Qt::FillRule rule) {
        const quint32 mode = rule == Qt::WindingFill ? WINDING : ALTERNATE;
        if (mode == m_fillMode) return;
        simple(EMR_SETPOLYFILLMODE, {mode});
        m_fillMode = mode;
    }

    // --- clipping ---
    void applyClip(Qt::ClipOperation op, const QPainterPath& path) {
        // Keeps the clip in device units, mapped through the transform current at that moment. An
        // intersect with an existing clip combines the two, and any other operation replaces it;
        // the records follow later, in syncClip.
        m_clipDirty = true;
        if (op == Qt::NoClip) {
            m_hasClip = m_clipOn = false;
            m_clip = QPainterPath();
            return;
        }
        QPainterPath mapped = m_xf.map(path);
        // The original fill rule is set on the mapped path, since syncClip selects the fill mode
        // from it.
        mapped.setFillRule(path.fillRule());
        if (op == Qt::IntersectClip && m_hasClip)
            m_clip = m_clip.intersected(mapped);
        else
            m_clip = mapped;
        m_hasClip = m_clipOn = true;
    }

    // Writes clip records only before a drawing needs them, and only after the clip changed. A
    // clip already in the metafile is reset first, because the intersecting records below only
    // narrow the current clip.
    void syncClip() {
        if (!m_clipDirty) return;
        m_clipDirty = false;
        if (m_clipWritten) {
            // Back to no clipping before the new one.
            simple(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY});
            m_clipWritten = false;
        }
        if (!m_clipOn) return;
        const QRectF box = m_clip.boundingRect();
        QPainterPath asRect;
        asRect.addRect(box);
        // An empty clip intersects with a zero rectangle, so nothing drawn after it shows.
        if (m_clip.isEmpty() || box.isEmpty()) {
            simple(EMR_INTERSECTCLIPRECT, {0, 0, 0, 0});
        } else if (m_clip.elementCount() <= 5 && m_clip.subtracted(asRect).isEmpty() &&
                   asRect.subtracted(m_clip).isEmpty()) {
            simple(EMR_INTERSECTCLIPRECT,
                   {quint32(toCoord(box.left())), quint32(toCoord(box.top())),
                    quint32(toCoord(box.right())), quint32(toCoord(box.bottom()))});
        } else {
            std::vector<TFigure> figures;
            // m_clip is already in device units, so the transform is cleared while toFigures maps
            // it, then restored.
            const QTransform keep = m_xf;
            m_xf = QTransform();
            figures = toFigures(m_clip);
            m_xf = keep;
            // The path's fill mode decides which parts of a self-overlapping clip count as inside.
            selectFillMode(m_clip.fillRule());
            writePathBracket(figures);
            simple(EMR_SELECTCLIPPATH, {RGN_COPY});
        }
        m_clipWritten = true;
    }

    // --- figures ---
    void paintPath(const QPainterPath& path, bool stroke, bool fill) {
        // Draws a path as figures. With a non-solid pen, the outline is replaced by its dashes.
        if (!stroke && !fill) return;
        if (stroke && m_pen.style() != Qt::SolidLine) {
            // Readers differ in the dash patterns of pens they honour, so the dashes are cut
            // here, each stroked with the pen's caps and joins as the painter does.
            std::vector<TFigure> dashes;
            const bool cut = dashFigures(path, dashes);
            const QPen pen = m_pen;
            m_pen.setStyle(Qt::SolidLine);
            // The fill uses the whole path, so it is drawn first and without a pen; the dashes are
            // then stroked only.
            if (cut) {
                if (fill) paintPath(path, false, true);
                if (!dashes.empty()) drawFigures(dashes, true, false, Qt::OddEvenFill);
            } else {
                paintPath(path, true, fill); // too many dashes to cut: solid, as on screen
            }
            // The dashed pen is restored for later calls.
            m_pen = pen;
            return;
        }
        const std::vector<TFigure> figures = toFigures(path);
        // A path with no figure of at least two points draws nothing.
        if (!figures.empty()) drawFigures(figures, stroke, fill, path.fillRule());
    }

    // The pen's dashes along the path in device units (the pattern counts in pen widths of at
    // least one unit); false when there would be too many of them.
    bool dashFigures(const QPainterPath& path, std::vector<TFigure>& out) const {
        // The pattern's unit is the pen width, at least 1, scaled as in penWidth unless the pen is
        // cosmetic.
        const double scale = std::sqrt(std::abs(m_xf.determinant()));
        const double unit = m_pen.isCosmetic() ? std::max(m_pen.widthF(), 1.0)
                                               : std::max(m_pen.widthF(), 1.0) * scale;
        std::vector<double> pattern;
        double period = 0;
        for (qreal e : m_pen.dashPattern()) {
            pattern.push_back(std::max(0.0, double(e) * unit));
            period += pattern.back();
        }
        // An odd-length pattern gets a zero-length gap, so entries alternate between dash and gap.
        if (pattern.size() % 2) pattern.push_back(0);
        // A pattern of zero total length cannot advance, so the caller draws the stroke solid.
        if (!(period > 0)) return false;
        // Curves are flattened into polygons in device units, so every dash is made of straight
        // pieces.
        const QList<QPolygonF> polygons = path.toSubpathPolygons(m_xf);
        double length = 0;
        for (const QPolygonF& poly : polygons)
            for (qsizetype i = 1; i < poly.size(); ++i)
                length += QLineF(poly[i - 1], poly[i]).length();
        // Written as "not less than or equal" so that a NaN length also refuses.
        if (!(length / period <= kMaxDashes)) return false;

        auto point = [](QPointF p) { return QPoint(toCoord(p.x()), toCoord(p.y())); };
        auto add = [&](QPointF p) {
            out.back().Points.push_back(point(p));
            out.back().Curve.push_back(false);
        };
        auto start = [&](QPointF p) {
            out.emplace_back();
            add(p);
        };
        // Each subpath restarts the pattern with a dash. With pattern 4,2 along (0,0) to (10,0),
        // the first dash ends at (4,0), a gap runs to (6,0), and a new dash from (6,0) ends at
        // (10,0), leaving 0 of its entry for the next segment.
        for (const QPolygonF& poly : polygons) {
            if (poly.size() < 2) continue;
            size_t idx = 0;
            double remaining = pattern[0];
            bool on = true;
            start(poly[0]);
            for (qsizetype i = 1; i < poly.size(); ++i) {
                const QPointF a = poly[i - 1], b = poly[i];
                const double L = QLineF(a, b).length();
                const QPointF d = L > 0 ? (b - a) / L : QPointF();
                double t = 0;
                // While the rest of the segment is longer than what remains of the current entry,
                // that entry ends inside the segment. A dash ends with a point, and a gap ends by
                // starting a new figure.
                while (L - t > remaining) {
                    t += remaining;
                    if (on)
                        add(a + d * t);
                    else
                        start(a + d * t);
                    on = !on;
                    idx = (idx + 1) % pattern.size();
                    remaining = pattern[idx];
                }
                // The unused part of the entry carries into the next segment, so the pattern runs
                // on across corners.
                remaining -= L - t;
                if (on) add(b);
            }
        }
        // Zero-length dashes, and figures started by a gap that ends at a subpath's end, leave
        // single points, which are dropped.
        std::erase_if(out, [](const TFigure& f) { return f.Points.size() < 2; });
        return true;
    }

    // Turns a path's elements into figures in device units, marking curve control points and curve
    // ends as curve points. A path that does not begin with a move still starts a figure.
    std::vector<TFigure> toFigures(const QPainterPath& path) const {
        std::vector<TFigure> out;
        const int n = path.elementCount();
        for (int i = 0; i < n; ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            const QPoint p = device(QPointF(e.x, e.y));
            if (e.isMoveTo() || out.empty()) {
                out.emplace_back();
                out.back().Points.push_back(p);
                out.back().Curve.push_back(false);
                continue;
            }
            TFigure& f = out.back();
            f.Points.push_back(p);
            f.Curve.push_back(e.type != QPainterPath::LineToElement);
            if (e.type != QPainterPath::LineToElement) f.HasCurve = true;
        }
        // A lone move draws nothing and is removed.
        std::erase_if(out, [](const TFigure& f) { return f.Points.size() < 2; });
        for (TFigure& f : out) {
            // Closing needs more than two points, so a two-point line is never closed.
            f.Closed = f.Points.size() > 2 && f.Points.front() == f.Points.back();
            // A closed figure of lines needs its last point only as the way back.
            if (f.Closed && !f.Curve.back()) {
                f.Points.pop_back();
                f.Curve.pop_back();
            }
        }
        return out;
    }

    // small selects the 16-bit form; callers pass fits16 of the same points.
    void writePoints(const std::vector<QPoint>& pts, bool small) {
        for (const QPoint& p : pts) {
            if (small) {
                i16(qint16(p.x()));
                i16(qint16(p.y()));
            } else {
                i32(p.x());
                i32(p.y());
            }
        }
    }

    // Polygon, polyline or Bezier: bounds, count, points.
    void writePoly(quint32 type16, quint32 type32, const std::vector<QPoint>& pts) {
        // The 16-bit record is used when all points fit. The box is the points' own box, without
        // the pen width.
        const bool small = fits16(pts);
        TBox box;
        for (const QPoint& p : pts)
            box.Add(p);
        const qsizetype at = beginRecord(small ? type16 : type32);
        rect(box);
        u32(quint32(pts.size()));
        writePoints(pts, small);
        endRecord(at);
    }

    // All figures share one record: the figure count, the total point count, each figure's point
    // count, then every point in order.
    void writePolyPoly(quint32 type16, quint32 type32, const std::vector<TFigure>& figures) {
        std::vector<QPoint> all;
        for (const TFigure& f : figures)
            all.insert(all.end(), f.Points.begin(), f.Points.end());
        const bool small = fits16(all);
        TBox box;
        for (const QPoint& p : all)
            box.Add(p);
        const qsizetype at = beginRecord(small ? type16 : type32);
        rect(box);
        u32(quint32(figures.size()));
        u32(quint32(all.size()));
        for (const TFigure& f : figures)
            u32(quint32(f.Points.size()));
        writePoints(all, small);
        endRecord(at);
    }

    // Turns a figure into one Bezier series. Each straight piece becomes a curve with control
    // points at one and two thirds of the way, so (0,0) to (30,0) gains (10,0) and (20,0); the
    // first point is the start point the record needs.
    static std::vector<QPoint> bezierPoints(const TFigure& f) {
        std::vector<QPoint> out{f.Points[0]};
        for (size_t i = 1; i < f.Points.size(); ++i) {
            if (!f.Curve[i]) {
                const QPoint a = f.Points[i - 1], b = f.Points[i];
                out.push_back(a + (b - a) / 3.0);
                out.push_back(b - (b - a) / 3.0);
            }
            out.push_back(f.Points[i]);
        }
        return out;
    }

    // Each figure opens with a move. Runs of line points become a poly-line-to and runs of curve
    // points a poly-bezier-to, and a closed figure ends with a close-figure record.
    void writePathBracket(const std::vector<TFigure>& figures) {
        simple(EMR_BEGINPATH, {});
        for (const TFigure& f : figures) {
            simple(EMR_MOVETOEX, {quint32(f.Points[0].x()), quint32(f.Points[0].y())});
            size_t i = 1;
            while (i < f.Points.size()) {
                const bool curve = f.Curve[i];
                size_t j = i;
                while (j < f.Points.size() && f.Curve[j] == curve)
                    ++j;
                // A curve run of 7 points is cut to 6. The leftover then forms a run too short to
                // write, which ends this figure.
                if (curve) j = i + (j - i) / 3 * 3; // whole curves only
                if (j == i) break;
                const std::vector<QPoint> run(f.Points.begin() + long(i),
                                              f.Points.begin() + long(j));
                if (curve)
                    writePoly(EMR_POLYBEZIERTO16, EMR_POLYBEZIERTO, run);
                else
                    writePoly(EMR_POLYLINETO16, EMR_POLYLINETO, run);
                i = j;
            }
            if (f.Closed) simple(EMR_CLOSEFIGURE, {});
        }
        simple(EMR_ENDPATH, {});
    }

    void drawFigures(const std::vector<TFigure>& figures, bool stroke, bool fill,
                     Qt::FillRule rule) {
        if (fill && stroke && std::any_of(figures.begin(), figures.end(), [](const TFigure& f) {
                return !f.Closed;
            })) {
            // A fill closes open figures, their outline stays open: the metafile would stroke
            // the closing edges too, so the two are written apart.
            drawFigures(figures, false, true, rule);
            drawFigures(figures, true, false, rule);
            return;
        }
        // Clip, pen and brush records must precede the drawing record that uses them.
        syncClip();
        selectPen(stroke);
        if (fill) {
            selectBrush();
            selectFillMode(rule);
        }
        TBox box;
        for (const TFigure& f : figures)
            for (const QPoint& p : f.Points)
                box.Add(p);
        // Stroked bounds grow by half the pen width plus one unit, so a width of 5 adds 3 on every
        // side.
        m_bounds.Unite(stroke ? box.Inflated(int(m_penKey.Width / 2 + 1)) : box);

        const bool curves = std::any_of(figures.begin(), figures.end(),
                                        [](const TFigure& f) { return f.HasCurve; });
        if (!curves) {
            // Open figures come here unstroked: a polygon closes them as the fill does.
            if (fill) {
                if (figures.size() == 1)
                    writePoly(EMR_POLYGON16, EMR_POLYGON, figures[0].Points);
                else
                    writePolyPoly(EMR_POLYPOLYGON16, EMR_POLYPOLYGON, figures);
                return;
            }
            {
                // Polylines, closed ones back to their start: a polygon record would take the
                // brush too.
                auto write = [&](const std::vector<TFigure>& lines) {
                    if (lines.size() == 1)
                        writePoly(EMR_POLYLINE16, EMR_POLYLINE, lines[0].Points);
                    else
                        writePolyPoly(EMR_POLYPOLYLINE16, EMR_POLYPOLYLINE, lines);
                };
                if (std::none_of(figures.begin(), figures.end(),
                                 [](const TFigure& f) { return f.Closed; })) {
                    write(figures);
                    return;
                }
                // A copy, so the caller's closed figures keep their implied closing point.
                std::vector<TFigure> open = figures;
                for (TFigure& f : open)
                    if (f.Closed) f.Points.push_back(f.Points.front());
                write(open);
                return;
            }
        } else if (!fill && std::none_of(figures.begin(), figures.end(),
                                         [](const TFigure& f) { return f.Closed; })) {
            // Open strokes go as Bezier curves, their straight pieces as straight curves: a
            // stroked path is closed by some readers, and a curve record needs no path.
            for (const TFigure& f : figures)
                writePoly(EMR_POLYBEZIER16, EMR_POLYBEZIER, bezierPoints(f));
            return;
        }
        // Anything else (curves with a fill, or closed curved outlines) goes through a path
        // bracket.
        writePathBracket(figures);
        const quint32 type = fill && stroke ? EMR_STROKEANDFILLPATH
                             : fill         ? EMR_FILLPATH
                                            : EMR_STROKEPATH;
        // The path-drawing record carries only the bounds of the points.
        const qsizetype at = beginRecord(type);
        rect(box);
        endRecord(at);
    }

    // --- pictures ---
    void writeXform(quint32 type, const QTransform& t, quint32 mode) {
        // The six matrix values are written as floats in QTransform order; only the modify record
        // has the mode word after them.
        const qsizetype at = beginRecord(type);
        f32(float(t.m11())), f32(float(t.m12())), f32(float(t.m21())), f32(float(t.m22()));
        f32(float(t.dx())), f32(float(t.dy()));
        if (type == EMR_MODIFYWORLDTRANSFORM) u32(mode);
        endRecord(at);
    }

    // A device-independent bitmap: 24 bits when opaque, else 32 bits of premultiplied alpha
    // blended over what lies below.
    void writeBitmap(const QImage& image, QPoint at, QPoint size, const TBox& box) {
        // Opaque images use 24 bits and a plain copy. Images with alpha use 32 bits premultiplied,
        // the form the blend record takes with per-pixel alpha.
        const bool alpha = image.hasAlphaChannel();
        const QImage img = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB888);
        const int w = img.width(), h = img.height();
        const int bits = alpha ? 32 : 24;
        // Rows are padded to four bytes: a 3-pixel 24-bit row holds 9 bytes of data in a stride of
        // 12.
        const qint64 stride = (qint64(w) * bits + 31) / 32 * 4;
        const qint64 bitsSize = stride * h;
        if (bitsSize > std::numeric_limits<qint32>::max() / 2) return; // beyond any record
        // An image too large for a record writes nothing and does not widen the bounds.
        m_bounds.Unite(box);
        // The fixed part of each record. The 40-byte bitmap header follows it and the pixels
        // follow the header, which is what the offset words state.
        const quint32 fixed = alpha ? 108 : 80;
        const int rec = beginRecord(alpha ? EMR_ALPHABLEND : EMR_STRETCHDIBITS);
        rect(box);
        if (alpha) {
            i32(at.x()), i32(at.y()), i32(size.x()), i32(size.y());
            u32(0x01FF0000); // AC_SRC_OVER, constant alpha 255, AC_SRC_ALPHA
            i32(0), i32(0);
            f32(1), f32(0), f32(0), f32(1), f32(0), f32(0);
            u32(0); // background of the source
            u32(0); // DIB_RGB_COLORS
            u32(fixed), u32(40), u32(fixed + 40), u32(quint32(bitsSize));
            i32(w), i32(h);
        } else {
            i32(at.x()), i32(at.y());
            i32(0), i32(0), i32(w), i32(h);
            u32(fixed), u32(40), u32(fixed + 40), u32(quint32(bitsSize));
            u32(0);          // DIB_RGB_COLORS
            u32(0x00CC0020); // SRCCOPY
            i32(size.x()), i32(size.y());
        }
        // BITMAPINFOHEADER, rows from the bottom up.
        u32(40), i32(w), i32(h);
        // One plane, with the bit count in the upper half of the word.
        u32(1 | quint32(bits) << 16);
        // No compression, the size of the pixel data, and no resolution or palette entries.
        u32(0), u32(quint32(bitsSize)), i32(0), i32(0), u32(0), u32(0);
        const qsizetype start = m_out.size();
        // The pixel area is reserved in one step and filled row by row, last image row first,
        // because a positive height means bottom-up rows.
        m_out.resize(start + qsizetype(bitsSize));
        char* dst = m_out.data() + start;
        for (int y = h - 1; y >= 0; --y, dst += stride) {
            const uchar* src = img.constScanLine(y);
            if (alpha) {
                const QRgb* px = reinterpret_cast<const QRgb*>(src);
                for (int x = 0; x < w; ++x) {
                    // Bytes go in blue, green, red, alpha order.
                    dst[4 * x] = char(qBlue(px[x]));
                    dst[4 * x + 1] = char(qGreen(px[x]));
                    dst[4 * x + 2] = char(qRed(px[x]));
                    dst[4 * x + 3] = char(qAlpha(px[x]));
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    dst[3 * x] = char(src[3 * x + 2]);
                    dst[3 * x + 1] = char(src[3 * x + 1]);
                    dst[3 * x + 2] = char(src[3 * x]);
                }
                // The row padding is zeroed; 32-bit rows have none.
                std::memset(dst + 3 * w, 0, size_t(stride - 3 * w));
            }
        }
        endRecord(rec);
    }

    QSize m_pixels;
    QRect m_frame;
    QString m_title;
    QByteArray m_out;
    // Counted by endRecord and written into the header by patchHeader.
    int m_records = 0;
    // Device-unit union of everything drawn, including pen widths and pictures.
    TBox m_bounds;

    QTransform m_xf;
    QPen m_pen;
    QBrush m_brush;

    // m_hasClip: a clip exists. m_clipOn: it applies. m_clipDirty: the metafile's clip must be
    // rewritten before the next drawing. m_clipWritten: the metafile holds a clip that must be
    // reset first.
    bool m_hasClip = false, m_clipOn = false, m_clipDirty = false, m_clipWritten = false;
    QPainterPath m_clip; // device units

    // What the metafile has selected, so select calls can skip repeating it; a slot of 0 means a
    // stock object.
    TPenKey m_penKey;
    bool m_penSelected = false;
    int m_penSlot = 0;
    bool m_brushSelected = false, m_brushHas = false;
    quint32 m_brushColor = 0;
    int m_brushSlot = 0;
    quint32 m_fillMode = ALTERNATE;
    quint32 m_miterLimit = 10; // the metafile's default
};

// The device owns its engine, and a QPainter on this device draws through it.
TEmfDevice::TEmfDevice(QSize pixels, const QRect& frame, const QString& title)
    : m_engine(std::make_unique<TEmfEngine>(pixels, frame, title)), m_pixels(pixels) {}

TEmfDevice::~TEmfDevice() = default;

QPaintEngine* TEmfDevice::paintEngine() const {
    return m_engine.get();
}

const QByteArray& TEmfDevice::Data() const {
    return m_engine->Data();
}

// Reports the given pixel size at kEmfDpi, so painters see a device of that resolution; the
// millimetre sizes follow from the same dpi.
int TEmfDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth:
        return m_pixels.width();
    case PdmHeight:
        return m_pixels.height();
    case PdmWidthMM:
        return int(std::lround(m_pixels.width() * 25.4 / kEmfDpi));
    case PdmHeightMM:
        return int(std::lround(m_pixels.height() * 25.4 / kEmfDpi));
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kEmfDpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(m);
    }
}

// The frame, with its origin at 0,0. Each extent is the length times 100, rounded half to even,
// plus a twentieth of that, also rounded: a length of 10 gives 1000 + 50 = 1050. A negative, NaN
// or 32-bit-overflowing extent gives a null QRect, which the caller treats as an error.
QRect EmfFrame(const TRRect& world) {
    auto extent = [](double length) {
        double v = RoundHalfEven(length * 100);
        v += RoundHalfEven(v / 20);
        return v;
    };
    const double w = extent(double(world.Right) - world.Left);
    const double h = extent(double(world.Bottom) - world.Top);
    const double limit = std::numeric_limits<qint32>::max();
    if (!(w >= 0 && w < limit && h >= 0 && h < limit)) return QRect();
    return QRect(0, 0, int(w), int(h));
}

TRRect EmfRectangle(const std::vector<TElement*>& elements, const TExportRegion& region,
                    const TExportOptions& options) {
    const TRRect r = UnionOfBounds(elements);
    // The union is used when it has a positive width or height, so a single line along an axis
    // still qualifies.
    if (double(r.Right) - r.Left > 0 || double(r.Bottom) - r.Top > 0) return r;
    // Nothing with an area: a frame of 0 x 0 would make an invalid file.
    if (options.PageWidthMm > 0 && options.PageHeightMm > 0)
        return TRRect{0, 0, float(options.PageWidthMm * 10), float(options.PageHeightMm * 10)};
    // Without a page size, the export region's origin and its size times ten are used.
    return TRRect{region.Origin.X, region.Origin.Y, float(region.Origin.X + region.WidthMm * 10),
                  float(region.Origin.Y + region.HeightMm * 10)};
}

bool WriteEmfFile(const std::vector<TElement*>& elements, const TExportRegion& region,
                  const TExportOptions& options, const QString& fileName, QString* error,
                  int* systemError) {
    // Reset first, so that every failure path reports 0 unless a file error sets it.
    if (systemError) *systemError = 0;
    // Derived values are updated before the bounds are taken, over the whole sheet when it is
    // given.
    if (options.SheetElements)
        UpdateDerivedValues(*options.SheetElements, options.DrawingScale);
    else
        UpdateDerivedValues(elements, nullptr, options.DrawingScale);

    const TRRect r = EmfRectangle(elements, region, options);
    QRect frame = EmfFrame(r);
    if (frame.isNull()) {
        if (error) *error = GetMessage(7963);
        return false;
    }
    // A line along an axis has no extent across it; the frame keeps at least one unit.
    frame.setWidth(std::max(frame.width(), 1));
    frame.setHeight(std::max(frame.height(), 1));

    const double zoom = kEmfDpi / 25.4; // pixels per world unit: a world unit per millimetre
    // Frame units are divided by 100 and converted with zoom, rounded up so the device covers the
    // whole frame.
    const QSize pixels(int(std::ceil(frame.width() / 100.0 * zoom)),
                       int(std::ceil(frame.height() / 100.0 * zoom)));
    TView view;
    view.ZoomX = view.ZoomY = float(zoom);
    // The offsets move the rectangle's top-left world point to device pixel 0,0.
    view.OffsetX = float(-RoundHalfEven(double(r.Left) * zoom));
    view.OffsetY = float(-RoundHalfEven(double(r.Top) * zoom));

    // The output file's base name becomes the title in the header description.
    TEmfDevice device(pixels, frame, QFileInfo(fileName).completeBaseName());
    {
        // The painter lives in this block: destroying it ends painting, which writes the EOF
        // record and patches the header before the data is read below.
        QPainter painter(&device);
        TDrawContext dc(painter, view, false, false, false);
        dc.Exporting = true;
        for (TElement* e : elements)
            dc.DrawAsOutput(*e);
    }
    // The header counts the file's bytes in 32 bits.
    if (device.Data().size() > qsizetype(0xFFFFFFFFu)) {
        if (systemError) *systemError = 0;
        if (error) *error = GetMessage(7963);
        return false;
    }
    int cause = 0;
    // WriteFileSafely receives the finished bytes; on failure, its cause code is passed on and
    // added to the message.
    if (WriteFileSafely(fileName, device.Data(), {}, &cause)) return true;
    if (systemError) *systemError = cause;
    if (error)
        *error =
            WithSystemCause(GetMessage(5004) + QStringLiteral("\r\r\"%1\"").arg(fileName), cause);
    return false;
}
