// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/dxfwriter.h"

#include "elements/dimension.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/ellipse.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/derived.h"
#include "elements/glyphs.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/systemerror.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// π, used for ellipse parameters, arc angles and hatch directions.
constexpr double kPi = 3.14159265358979323846;

// Handles of the fixed structure; everything written later counts up from kFirstFreeHandle.
enum : unsigned {
    // Table handles are 1 to 9, in the order the enumerators are listed. Each fixed record and
    // object has its own handle below kFirstFreeHandle, so tables, blocks and objects can refer to
    // one another without being counted out first.
    hVportTable = 1,
    hLtypeTable,
    hLayerTable,
    hStyleTable,
    hViewTable,
    hUcsTable,
    hAppidTable,
    hDimstyleTable,
    hBlockRecordTable,
    hVport = 0x10,
    hLtypeByBlock = 0x11,
    hLtypeByLayer = 0x12,
    hLtypeContinuous = 0x13,
    hLtypeDash = 0x14, // dash styles 1..7 follow on
    hLayer0 = 0x20,
    hLayerForm = 0x21,
    hStyleStandard = 0x30,
    hAppidAcad = 0x38,
    hDimstyle = 0x39,
    hModelRecord = 0x40,
    hPaperRecord = 0x41,
    hModelBlock = 0x42,
    hModelEnd = 0x43,
    hPaperBlock = 0x44,
    hPaperEnd = 0x45,
    hRootDict = 0x50,
    hGroupDict = 0x51,
    hLayoutDict = 0x52,
    hModelLayout = 0x53,
    hPaperLayout = 0x54,
    hImageDict = 0x55,
    hRasterVars = 0x56,
    kFirstFreeHandle = 0x100,
};

// The number of dash line types, written as DASH1 to DASH7. Their handles follow hLtypeDash.
constexpr int kDashStyles = 7;
// The dash styles of the screen at a line width of one world unit (0.1 mm), in millimetres:
// positive dashes, negative gaps, 0 a dot. Each entity scales its type by its width (group 48),
// as the screen scales the pattern with the pen.
const std::vector<double> kDashPatterns[kDashStyles] = {
    {0.2, -0.4}, {0.8, -0.5}, {0.2, -0.4, 0.8, -0.4}, {0.2, -0.4, 0.2, -0.4, 0.8, -0.4}, {0, -0.2},
    {0, -0.4},   {0.1, -0.6},
};

// The layer for elements marked FormLayer; all other elements go on layer "0".
const char* const kFormLayer = "Formblatt";

// A point in drawing millimetres, with y up.
struct TDPoint {
    double X = 0, Y = 0;
};
TDPoint operator-(TDPoint a, TDPoint b) {
    return {a.X - b.X, a.Y - b.Y};
}
TDPoint operator+(TDPoint a, TDPoint b) {
    return {a.X + b.X, a.Y + b.Y};
}
TDPoint operator*(TDPoint a, double f) {
    return {a.X * f, a.Y * f};
}
// The z component of the cross product. Its sign tells whether b turns counter-clockwise from a.
double Cross(TDPoint a, TDPoint b) {
    return a.X * b.Y - a.Y * b.X;
}
double Dot(TDPoint a, TDPoint b) {
    return a.X * b.X + a.Y * b.Y;
}
double Length(TDPoint a) {
    return std::hypot(a.X, a.Y);
}

// Colours are 0x00BBGGRR; group 420 wants 0x00RRGGBB. Negative colours are black, as in SVG.
int TrueColor(qint32 c) {
    if (c < 0) return 0;
    // Swaps red and blue: 0x0000FF (red in this program's order) becomes 0xFF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The group-code/value lines of one section, entity or object.
class TDxfOut {
public:
    // The text being built: each group code and its value, each on its own line ending in CRLF.
    QByteArray Bytes;
    // Set while a block's content is written only to compare it with earlier blocks: handles
    // and owners then stay out, so equal symbols give equal bytes.
    bool KeyOnly = false;

    // Codes are right-aligned to three columns: 8 is written "  8", 330 as "330", and 1001 with no
    // padding.
    void Code(int code) {
        char buf[8];
        const auto r = std::to_chars(buf, buf + sizeof buf, code);
        const int n = int(r.ptr - buf);
        for (int i = n; i < 3; ++i)
            Bytes += ' ';
        Bytes.append(buf, n);
        Bytes += "\r\n";
    }
    void Str(int code, const char* s) {
        Code(code);
        Bytes += s;
        Bytes += "\r\n";
    }
    void Str(int code, const QByteArray& s) {
        Code(code);
        Bytes += s;
        Bytes += "\r\n";
    }
    void Int(int code, qint64 v) {
        Code(code);
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        Bytes.append(buf, int(r.ptr - buf));
        Bytes += "\r\n";
    }
    void Real(int code, double v) {
        Code(code);
        // Micrometres are plenty; the rounding also keeps float noise out of the file.
        v = std::nearbyint(v * 1e6) / 1e6;
        // Negative zero, NaN and infinity are all written as 0.
        if (v == 0 || !std::isfinite(v)) v = 0;
        char buf[48];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        Bytes.append(buf, int(r.ptr - buf));
        Bytes += "\r\n";
    }
    // Handles are written in upper-case hexadecimal with no leading zeros, so 0x10A becomes "10A".
    void Hex(int code, unsigned h) {
        Code(code);
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
        for (char* c = buf; c < r.ptr; ++c)
            *c = char(std::toupper(*c));
        Bytes.append(buf, int(r.ptr - buf));
        Bytes += "\r\n";
    }
    // The y value goes under the x code plus 10. Point3 adds z under the x code plus 20.
    void Point(int code, TDPoint p) {
        Real(code, p.X);
        Real(code + 10, p.Y);
    }
    void Point3(int code, TDPoint p) {
        Point(code, p);
        Real(code + 20, 0);
    }
    // The extrusion direction of a planar entity: the drawing's z axis.
    void Normal() {
        Real(210, 0);
        Real(220, 0);
        Real(230, 1);
    }
};

// Text for a DXF string: one line, control characters dropped. The file's code page is
// Windows-1252; any other character is written as \U+XXXX, which readers of the format decode.
QByteArray DxfText(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    const QList<uint> codes = s.toUcs4();
    for (uint c : codes) {
        // Control characters, line breaks included, are dropped, which keeps the value on one
        // line.
        if (c < 0x20) continue;
        if (c < 0x7F) {
            out += char(c);
            continue;
        }
        // Characters of the basic plane are tried in the code page first. A "?" result means there
        // is no mapping; a real "?" is below 0x7F and never gets here. Characters above 0xFFFF
        // produce nothing.
        if (c <= 0xFFFF) {
            const QByteArray b = ToCp1252(QString(QChar(char16_t(c))));
            if (b != "?") {
                out += b;
                continue;
            }
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04X", c);
            out += "\\U+";
            out += buf;
        }
    }
    return out;
}

// The resolved face of a text, its cap height at the reference size, for group 40.
double CapHeight(const QString& font, quint8 style) {
    // Cached by lower-case font name and the two lowest style bits, so each face is measured once
    // per run of the program.
    static QHash<QString, double> cache;
    const QString key = font.toLower() + QLatin1Char('/') + QString::number(style & 3);
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    TGlyphFace& face = GlyphFace(font, style);
    // Outline y grows downward, so the top of 'H' is negative, and negating it gives the cap
    // height above the baseline.
    double cap = -face.Outline(U'H').boundingRect().top();
    // Fallback for a face where 'H' has no outline above the baseline.
    if (!(cap > 0)) cap = 0.7 * (face.Ascent() + face.Descent()) * 0.64;
    cache.insert(key, cap);
    return cap;
}

class TDxfWriter {
public:
    // The region origin is in world units; its width and height are in millimetres.
    TDxfWriter(const TExportRegion& region, QString baseName)
        : m_origin(region.Origin), m_height(region.HeightMm), m_width(region.WidthMm),
          m_baseName(std::move(baseName)) {}

    // Form-layer elements are written in the first pass. They come first in the entity list, so
    // they are drawn beneath the rest.
    void WriteTopLevel(const std::vector<TElement*>& elements) {
        // The form sheet lies beneath the drawing, as on the screen.
        for (int pass = 0; pass < 2; ++pass)
            for (TElement* e : elements)
                if (e->FormLayer == (pass == 0)) writeElement(m_entities, *e);
    }

    // Must follow WriteTopLevel. Writing the entities collects the blocks, text styles and
    // pictures that the header, tables, blocks and objects sections then list. This is why the
    // entities are kept in m_entities and placed in the file only here.
    TDxfDrawing Finish() {
        TDxfDrawing d;
        TDxfOut o;
        writeHeader(o);
        writeClasses(o);
        writeTables(o);
        writeBlocks(o);
        o.Str(0, "SECTION");
        o.Str(2, "ENTITIES");
        o.Bytes += m_entities.Bytes;
        o.Str(0, "ENDSEC");
        writeObjects(o);
        o.Str(0, "EOF");
        // The handle seed is known only now; the header leaves room for it.
        const QByteArray seed = QByteArray::number(m_nextHandle, 16).toUpper();
        const qsizetype at = o.Bytes.indexOf(kSeedMark);
        o.Bytes.replace(at, qsizetype(std::strlen(kSeedMark)), seed);
        d.Dxf = std::move(o.Bytes);
        d.Pictures = std::move(m_pictureFiles);
        return d;
    }

private:
    static constexpr const char* kSeedMark = "<<HANDSEED>>";

    // One block per distinct symbol. Record, Begin and End are the handles of its block record,
    // its BLOCK entry and its ENDBLK entry.
    struct TBlock {
        QByteArray Name;
        unsigned Record = 0, Begin = 0, End = 0;
        QByteArray Content; // entities with handles
        TDPoint DesignatorAt, ValueAt;
        double DesignatorHeight = 2.5, ValueHeight = 2.5;
    };
    struct TPicture {
        unsigned Def = 0, Reactor = 0, Image = 0;
        QString File;
        int Width = 0, Height = 0;
    };

    TRPoint m_origin;
    double m_height, m_width;
    QString m_baseName;
    unsigned m_nextHandle = kFirstFreeHandle;
    TDxfOut m_entities;
    std::vector<TBlock> m_blocks;
    // Maps the KeyOnly bytes of a symbol body to its index in m_blocks, so components whose bodies
    // write identical bytes share one block.
    std::map<QByteArray, size_t> m_blockOfKey;
    // Text styles by font name (lower case): name written, handle, font file.
    struct TStyle {
        QByteArray Name;
        unsigned Handle;
        QByteArray File;
        QString Family;
        int Flags = 0; // bold and italic, as the ACAD extended data holds them
    };
    // Keyed by lower-case font name plus the bold and italic bits, so each typeface gets one style
    // per face.
    std::map<QString, TStyle> m_styles;
    std::vector<TPicture> m_pictures;
    // The file name and PNG bytes of each picture, to be written beside the drawing.
    std::vector<std::pair<QString, QByteArray>> m_pictureFiles;
    // While a block's content is written: its record handle (the owner of its entities).
    unsigned m_owner = hModelRecord;
    // The offset of the block's base point in world units.
    TDPoint m_base;

    // Handles only rise. The last one handed out is m_nextHandle - 1, which writeComponent and
    // writePicture read back right after entityHead.
    unsigned newHandle() { return m_nextHandle++; }

    // World units (0.1 mm, y down) to drawing millimetres (y up, the region's bottom-left at 0).
    TDPoint map(double x, double y) const {
        // With origin (0, 0) and a region 297 mm high, the world point (100, 50) maps to (10,
        // 292). Inside a block, m_base is subtracted so the content is relative to the insertion
        // point.
        return {(x - m_origin.X) / 10 - m_base.X, m_height - (y - m_origin.Y) / 10 - m_base.Y};
    }
    TDPoint map(TRPoint p) const { return map(p.X, p.Y); }

    void entityHead(TDxfOut& o, const char* type, const TElement& e, const char* subclass) {
        o.Str(0, type);
        // In KeyOnly mode no handle is taken and no owner written, so the key of a symbol does not
        // depend on how many entities came before it.
        if (!o.KeyOnly) {
            o.Hex(5, newHandle());
            o.Hex(330, m_owner);
        }
        o.Str(100, "AcDbEntity");
        o.Str(8, e.FormLayer ? kFormLayer : "0");
        if (subclass) o.Str(100, subclass);
    }
    // Colour, line type and weight of an outline.
    void lineStyle(TDxfOut& o, qint32 color, int width, int dash) {
        // Dash styles 1 to 7 select DASH1 to DASH7. Group 48 scales the pattern by the width in
        // world units, at least 1: a width of 3 triples the base pattern. Other styles leave the
        // line type to the layer.
        if (dash > 0 && dash <= kDashStyles) {
            o.Str(6, QByteArray("DASH") + char('0' + dash));
            o.Real(48, std::max(width, 1));
        }
        // The line weight and true colour are written for every outline, dashed or not.
        o.Int(370, DxfLineWeight(width));
        o.Int(420, TrueColor(color));
    }

    // ------------------------------------------------------------------ primitive entities

    void polyline(TDxfOut& o, const TElement& e, const std::vector<TDPoint>& pts, bool closed,
                  qint32 color, int width, int dash) {
        // A single point makes no entity.
        if (pts.size() < 2) return;
        entityHead(o, "LWPOLYLINE", e, nullptr);
        lineStyle(o, color, width, dash);
        o.Str(100, "AcDbPolyline");
        o.Int(90, qint64(pts.size()));
        // Flag 1 closes the polyline. Flag 128 lets a dash pattern run on across vertices instead
        // of restarting at each one.
        o.Int(70, (closed ? 1 : 0) | (dash > 0 ? 128 : 0));
        // A dashed line keeps its width as line weight only: many programs fill a wide
        // polyline as one area and lose the dashes.
        o.Real(43, dash > 0 ? 0.0 : std::max(width, 0) / 10.0);
        for (const TDPoint& p : pts)
            o.Point(10, p);
    }

    // A fill of one or more closed outlines (even-odd, as the renderer fills shapes): solid, or
    // for the hatch styles 2..7 the screen's lines as a pattern of the element's spacing.
    void hatch(TDxfOut& o, const TElement& e, const std::vector<std::vector<TDPoint>>& loops,
               qint32 color, int fillStyle = 0) {
        // Only loops of three or more points are written, and group 91 must match that number, so
        // they are counted first.
        size_t count = 0;
        for (const auto& l : loops)
            if (l.size() >= 3) ++count;
        if (count == 0) return;
        // Styles 2 and 3 give horizontal and vertical lines, and 6 gives both. Styles 4 and 5 give
        // the two diagonals, and 7 gives both. Any other style is a solid fill.
        std::vector<double> angles;
        if (fillStyle == 2 || fillStyle == 6) angles.push_back(0);
        if (fillStyle == 3 || fillStyle == 6) angles.push_back(90);
        if (fillStyle == 4 || fillStyle == 7) angles.push_back(-45); // falling to the right
        if (fillStyle == 5 || fillStyle == 7) angles.push_back(45);
        const bool solid = angles.empty();
        hatchHead(o, e, color, solid, DxfLineWeight(e.HatchWidth), int(count));
        for (const auto& l : loops) {
            if (l.size() < 3) continue;
            // Flag 2 marks a polyline boundary and flag 1 an external one.
            o.Int(92, 2 | 1); // an external polyline loop
            o.Int(72, 0);     // no bulges
            o.Int(73, 1);     // closed
            o.Int(93, qint64(l.size()));
            for (const TDPoint& p : l)
                o.Point(10, p);
            o.Int(97, 0);
        }
        o.Int(75, 1); // odd parity
        o.Int(76, solid ? 1 : 0);
        if (!solid) {
            // The screen's lines start at the shape's top-left bound, one step apart.
            const double step = std::max(double(e.HatchWidth) + std::max(e.HatchDistance, 10), 1.0);
            const TRRect b = e.GetBounds();
            const TDPoint base = map(std::min(b.Left, b.Right), std::min(b.Top, b.Bottom));
            o.Real(52, 0);
            o.Real(41, 1);
            o.Int(77, 0);
            o.Int(78, qint64(angles.size()));
            for (double a : angles) {
                // Groups 45 and 46 hold the offset from one line to the next, perpendicular to the
                // line: (0, 2.1) for angle 0 and (-2.1, 0) for angle 90.
                const double r = a * kPi / 180, d = step / 10;
                o.Real(53, a);
                o.Real(43, base.X);
                o.Real(44, base.Y);
                o.Real(45, -std::sin(r) * d);
                o.Real(46, std::cos(r) * d);
                o.Int(79, 0);
            }
        }
        // No seed points are written.
        o.Int(98, 0);
    }

    // The head of a HATCH up to its loops: solid, or a user pattern whose lines have the weight.
    void hatchHead(TDxfOut& o, const TElement& e, qint32 color, bool solid, int patternWeight,
                   int loops) {
        entityHead(o, "HATCH", e, nullptr);
        // Only pattern lines carry a weight; a solid fill has none.
        if (!solid) o.Int(370, patternWeight);
        o.Int(420, TrueColor(color));
        o.Str(100, "AcDbHatch");
        o.Point3(10, {0, 0});
        o.Normal();
        o.Str(2, solid ? "SOLID" : "_USER");
        o.Int(70, solid ? 1 : 0);
        o.Int(71, 0); // not associative
        o.Int(91, loops);
    }

    // A filled circle (junction dots) as a loop of two half circles.
    void discHatch(TDxfOut& o, const TElement& e, TDPoint c, double r, qint32 color) {
        hatchHead(o, e, color, true, 0, 1);
        o.Int(92, 2 | 1);
        o.Int(72, 1); // with bulges
        o.Int(73, 1);
        o.Int(93, 2);
        o.Point(10, {c.X - r, c.Y});
        o.Real(42, 1);
        o.Point(10, {c.X + r, c.Y});
        o.Real(42, 1);
        o.Int(97, 0);
        o.Int(75, 1);
        o.Int(76, 1);
        o.Int(98, 0);
    }

    // Works for any container of world points; the result is in drawing millimetres.
    template <class Points> std::vector<TDPoint> mapAll(const Points& pts) const {
        std::vector<TDPoint> out;
        out.reserve(pts.size());
        for (const TRPoint& p : pts)
            out.push_back(map(p));
        return out;
    }

    // The closed outlines of a path in world units, curves flattened.
    std::vector<std::vector<TDPoint>> loopsOf(const QPainterPath& path) const {
        std::vector<std::vector<TDPoint>> loops;
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            std::vector<TDPoint> l;
            l.reserve(size_t(poly.size()));
            for (const QPointF& p : poly)
                l.push_back(map(p.x(), p.y()));
            // The closing duplicate point is dropped, because both hatch and polyline close their
            // loops themselves.
            if (l.size() > 1 && std::abs(l.front().X - l.back().X) < 1e-9 &&
                std::abs(l.front().Y - l.back().Y) < 1e-9)
                l.pop_back();
            loops.push_back(std::move(l));
        }
        return loops;
    }

    // A closed shape in the layers of the screen: fill, two-colour underlay, the outline, then
    // the centre and cross stripes. `outline` writes the outline entity in a colour, width and
    // dash style.
    template <class Outline>
    void closedShape(TDxfOut& o, const TElement& e, const std::vector<std::vector<TDPoint>>& fill,
                     Outline outline) {
        // Fill style 1 gets no fill at all; every other style goes through hatch.
        if (!e.NoFill && e.FillStyle != 1) hatch(o, e, fill, e.FillColor, e.FillStyle);
        if (e.NoLine) return;
        const int width = e.LineWidth;
        // The underlay is a solid line in the second colour, under the dashed main line, so the
        // gaps show the second colour.
        if (e.TwoColor && e.ShapePenStyle > 0) outline(e.LineColor2, width, 0);
        outline(e.LineColor, width, e.ShapePenStyle);
        if (e.InnerStripe)
            outline(e.InnerStripeColor, std::max(int(RoundHalfEven(width / 3.0)), 1), 0);
        if (e.CrossStripes)
            outline(e.CrossStripeColor, std::max(int(RoundHalfEven(width / 1.2)), 1), 7);
    }

    // --------------------------------------------------------------------- element types

    void writeElement(TDxfOut& o, TElement& e) {
        // An invisible element writes nothing, and neither do its children.
        if (!e.Visible) return;
        switch (e.TypeCode) {
        case etPolyLine:
            writeLine(o, static_cast<TPolyLine&>(e));
            break;
        case etBezier:
            writeBezier(o, static_cast<TBezier&>(e));
            break;
        case etEllipse:
            writeEllipse(o, static_cast<TEllipse&>(e));
            break;
        case etRectangle:
            writeRectangle(o, static_cast<TRectangle&>(e));
            break;
        case etPolygon: {
            const TPolygon& p = static_cast<TPolygon&>(e);
            // A polygon with fewer than three points writes nothing. One point list serves as both
            // the fill loop and the closed outline.
            if (p.PointCount() < 3) break;
            const std::vector<TDPoint> pts = mapAll(p.Points);
            closedShape(o, e, {pts},
                        [&](qint32 c, int w, int dash) { polyline(o, e, pts, true, c, w, dash); });
            break;
        }
        case etText:
        case etContactText:
            writeText(o, static_cast<TText&>(e), nullptr);
            break;
        case etTextRect:
            writeTextBox(o, static_cast<TTextRect&>(e));
            break;
        case etJunctionDot:
            writeJunction(o, static_cast<TJunctionDot&>(e));
            break;
        case etDimension:
            writeDimension(o, static_cast<TDimension&>(e));
            break;
        case etGroup:
            // Groups make no entity of their own; their children are written in the current block
            // or entity list.
            for (const TElementPtr& c : static_cast<TGroup&>(e).Children)
                writeElement(o, *c);
            break;
        case etComponent:
            writeComponent(o, static_cast<TComponent&>(e));
            break;
        case etPixelBitmap:
            writePicture(o, static_cast<TPixelBitmap&>(e));
            break;
        default:
            break; // the legacy line never stays in a list
        }
    }

    // Open ends are polylines. Closed ends are a hatch, in white when WhiteFill is set, followed
    // by the closed outline in the line colour.
    void writeLineEnd(TDxfOut& o, const TElement& e, const TLineEnd& end, qint32 color) {
        if (!end.Exists()) return;
        const std::vector<TDPoint> pts = mapAll(end.Points());
        if (end.Open()) {
            polyline(o, e, pts, false, color, end.LineWidth, 0);
            return;
        }
        hatch(o, e, {pts}, end.WhiteFill() ? clWhite : color);
        polyline(o, e, pts, true, color, end.LineWidth, 0);
    }

    // Open lines draw whatever NoLine says, the two-colour underlay and stripes included.
    template <class Stroke> void lineLayers(const TLineBase& l, Stroke stroke) {
        // The same layer order as closedShape: underlay, main line, centre stripe, cross stripes.
        if (l.TwoColor && l.PenStyle != 0) stroke(l.LineColor2, l.LineWidth, 0);
        stroke(l.LineColor, l.LineWidth, l.PenStyle);
        if (l.InnerStripe) stroke(l.InnerStripeColor, int(RoundHalfEven(l.LineWidth / 3.0)), 0);
        if (l.CrossStripes) stroke(l.CrossStripeColor, int(RoundHalfEven(l.LineWidth / 1.2)), 7);
    }

    void writeLine(TDxfOut& o, const TPolyLine& l) {
        if (l.PointCount() < 2) return;
        const std::vector<TDPoint> pts = mapAll(l.Points);
        lineLayers(l, [&](qint32 c, int w, int dash) { polyline(o, l, pts, false, c, w, dash); });
        writeLineEnd(o, l, l.StartLineEnd(), l.LineColor);
        writeLineEnd(o, l, l.FinishLineEnd(), l.LineColor);
    }

    void writeBezier(TDxfOut& o, const TBezier& b) {
        // A curve with n points has (n - 1) / 3 cubic segments, so 7 points give 2 segments. Fewer
        // than 4 points write nothing.
        const int n = b.UsableCount();
        if (n < 4) return;
        const int segments = (n - 1) / 3;
        std::vector<TDPoint> pts;
        pts.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            pts.push_back(map(b.Points[size_t(i)]));
        lineLayers(b, [&](qint32 c, int w, int dash) {
            entityHead(o, "SPLINE", b, nullptr);
            lineStyle(o, c, w, dash);
            o.Str(100, "AcDbSpline");
            o.Normal();
            o.Int(70, 8); // planar
            o.Int(71, 3);
            // A cubic spline has as many knots as points plus 4. With 3s + 1 points that is 3s +
            // 5: two segments give 0 0 0 0 1 1 1 2 2 2 2.
            o.Int(72, 3 * segments + 5);
            o.Int(73, n);
            o.Int(74, 0);
            // Each Bezier segment is one knot span: a clamped vector with every inner knot
            // three times.
            for (int k = 0; k < 4; ++k)
                o.Real(40, 0);
            for (int s = 1; s < segments; ++s)
                for (int k = 0; k < 3; ++k)
                    o.Real(40, s);
            for (int k = 0; k < 4; ++k)
                o.Real(40, segments);
            for (const TDPoint& p : pts)
                o.Point3(10, p);
        });
        writeLineEnd(o, b, b.StartLineEnd(), b.LineColor);
        writeLineEnd(o, b, b.FinishLineEnd(), b.LineColor);
    }

    void writeRectangle(TDxfOut& o, const TRectangle& r) {
        QPainterPath path;
        // The outline is built with a default view. loopsOf flattens it, and every loop serves
        // both as a fill loop and as a closed polyline.
        r.AddOutline(TView{}, path);
        const std::vector<std::vector<TDPoint>> loops = loopsOf(path);
        closedShape(o, r, loops, [&](qint32 c, int w, int dash) {
            for (const auto& l : loops)
                polyline(o, r, l, true, c, w, dash);
        });
    }

    // The outline of an ellipse is an affine image of a circle: outline point k lies at
    // centre + u cos t + v sin t with t = 2 pi k / n. From these two conjugate radii come the
    // axes of an ELLIPSE entity (or a CIRCLE or ARC when they are equal).
    void writeEllipse(TDxfOut& o, TEllipse& k) {
        const size_t n = k.Outline.size();
        // Outline point n/4 is a quarter turn from point 0, so it gives the second conjugate
        // radius. This requires a point count divisible by 4.
        if (n < 4 || n % 4 != 0) return;
        const TDPoint c = map(k.Center);
        const TDPoint u = map(k.Outline[0]) - c;
        const TDPoint v = map(k.Outline[n / 4]) - c;
        const double det = Cross(u, v);
        // A flat ellipse (u and v parallel) has no area or axes and writes nothing.
        if (std::abs(det) < 1e-12) return;
        auto paramOf = [&](TDPoint p) {
            const TDPoint d = p - c;
            // Solves d = a u + b v by Cramer's rule, with a = cos t and b = sin t, and returns t.
            return std::atan2(Cross(u, d) / det, Cross(d, v) / det);
        };
        // Principal axes: the parameter where the radius is longest.
        double t0 = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
        auto at = [&](double t) { return u * std::cos(t) + v * std::sin(t); };
        if (Length(at(t0 + kPi / 2)) > Length(at(t0))) t0 += kPi / 2;
        const TDPoint major = at(t0);
        const TDPoint minor = at(t0 + kPi / 2);
        // Minor over major, kept within 1e-6 to 1.
        const double ratio = std::clamp(Length(minor) / std::max(Length(major), 1e-12), 1e-6, 1.0);
        // +1 when the parameter runs counter-clockwise in the drawing, as the entity's does.
        const double dir = Cross(major, minor) >= 0 ? 1 : -1;

        const bool full = k.IsFull();
        const TRPointArray arc = k.ArcPointList(false);
        double a0 = 0, a1 = 2 * kPi; // entity parameters, counter-clockwise from a0 to a1
        if (!full && arc.size() >= 2) {
            const double ts = paramOf(map(arc.front())), te = paramOf(map(arc.back()));
            // The arc runs through its middle point; take the way round that meets it.
            const double tm = paramOf(map(arc[arc.size() / 2]));
            auto norm = [](double a) {
                a = std::fmod(a, 2 * kPi);
                return a < 0 ? a + 2 * kPi : a;
            };
            // The arc runs in the direction of rising parameter when its middle point comes before
            // its end on that way round. A two-point arc is taken as rising.
            const bool increasing = arc.size() == 2 || norm(tm - ts) <= norm(te - ts) + 1e-9;
            // The parameters are made relative to the major axis and turned counter-clockwise when
            // dir is -1. When the arc's direction opposes the entity's, the ends are swapped so
            // the same stretch is covered.
            double ps = dir * (ts - t0), pe = dir * (te - t0);
            if ((dir > 0) != increasing) std::swap(ps, pe);
            a0 = norm(ps);
            a1 = norm(pe);
            // Keeps the end past the start: a0 = 5.5 and a1 = 0.5 become 5.5 to 6.78.
            if (a1 <= a0) a1 += 2 * kPi;
        }
        // Axes within 1e-4 of each other are treated as a circle, written as CIRCLE or ARC.
        const bool round = std::abs(ratio - 1) < 1e-4;
        // ARC angles are absolute, so the major axis direction is added to them; ELLIPSE
        // parameters stay relative to the major axis.
        const double rot = std::atan2(major.Y, major.X);
        auto curve = [&](qint32 color, int width, int dash) {
            if (round && full) {
                entityHead(o, "CIRCLE", k, nullptr);
                lineStyle(o, color, width, dash);
                o.Str(100, "AcDbCircle");
                o.Point3(10, c);
                o.Real(40, Length(major));
            } else if (round) {
                entityHead(o, "ARC", k, nullptr);
                lineStyle(o, color, width, dash);
                o.Str(100, "AcDbCircle");
                o.Point3(10, c);
                o.Real(40, Length(major));
                o.Str(100, "AcDbArc");
                o.Real(50, (a0 + rot) * 180 / kPi);
                o.Real(51, (a1 + rot) * 180 / kPi);
            } else {
                entityHead(o, "ELLIPSE", k, nullptr);
                lineStyle(o, color, width, dash);
                o.Str(100, "AcDbEllipse");
                o.Point3(10, c);
                // Group 11 is the end of the major axis relative to the centre.
                o.Point3(11, major);
                o.Normal();
                o.Real(40, ratio);
                o.Real(41, a0);
                o.Real(42, a1);
            }
            if (!full && k.ArcStyle != TEllipse::asArc) {
                // The chord or the two radii close the arc.
                std::vector<TDPoint> closing{map(arc.back())};
                if (k.ArcStyle == TEllipse::asPie) closing.push_back(c);
                closing.push_back(map(arc.front()));
                polyline(o, k, closing, false, color, width, dash);
            }
        };
        // The fill follows the drawn outline closely enough at 16 points a quarter.
        std::vector<TDPoint> loop;
        const int steps = 64;
        const double span = a1 - a0;
        // The minor axis as the entity sees it: the major turned a quarter counter-clockwise and
        // scaled by the ratio. The fill then traces the same points as the written curve, whatever
        // the value of dir.
        const TDPoint minorCcw{-major.Y * ratio, major.X * ratio};
        // A full ellipse gets 64 points, the last one left out because it would repeat the first.
        // An arc gets 65 points, both ends included.
        for (int i = 0; i <= (full ? steps - 1 : steps); ++i) {
            const double p = a0 + span * i / steps;
            loop.push_back(c + major * std::cos(p) + minorCcw * std::sin(p));
        }
        if (!full && k.ArcStyle == TEllipse::asPie) loop.push_back(c);
        if (!full && k.ArcStyle == TEllipse::asArc) loop.clear(); // an open arc has no area
        closedShape(o, k, {loop}, curve);
    }

    void writeJunction(TDxfOut& o, const TJunctionDot& j) {
        const TDPoint c = map(j.Position);
        // The diameter is in world units and the radius in millimetres: 30 gives 1.5.
        const double r = j.Diameter / 20.0;
        if (!j.NoFill) discHatch(o, j, c, r, j.FillColor);
        if (!j.NoLine) {
            entityHead(o, "CIRCLE", j, nullptr);
            lineStyle(o, j.LineColor, j.LineWidth, 0);
            o.Str(100, "AcDbCircle");
            o.Point3(10, c);
            o.Real(40, r);
        }
    }

    void writeDimension(TDxfOut& o, TDimension& d) {
        const TDimension::TGeometry& g = d.Geometry();
        // Extension lines of zero length are skipped.
        for (const auto& ext : {g.Ext1, g.Ext2})
            if (!SamePoint(ext[0], ext[1]))
                polyline(o, d, {map(ext[0]), map(ext[1])}, false, d.ExtColor, d.LineWidth, 0);
        polyline(o, d, mapAll(g.Line), false, d.DimColor, d.LineWidth, 0);
        for (const auto& a : g.Arrows) {
            const std::vector<TDPoint> tri{map(a[0]), map(a[1]), map(a[2])};
            // Arrowheads are filled triangles with no outline.
            hatch(o, d, {tri}, d.DimColor);
        }
        for (TText* t : {d.ValueLabel.get(), d.TolUpper.get(), d.TolLower.get()})
            if (t && !t->ShownText.isEmpty()) writeText(o, *t, nullptr);
    }

    void writeTextBox(TDxfOut& o, TTextRect& b) {
        // Refreshed first so that LineTexts holds the current lines.
        b.RefreshShownTexts();
        if (b.Fill) hatch(o, b, {mapAll(b.Corners)}, b.FillColorText);
        for (const auto& line : b.LineTexts)
            if (!line->ShownText.trimmed().isEmpty()) writeText(o, *line, nullptr);
    }

    // One text style per typeface with its bold and italic face, as CAD programs keep them.
    const TStyle& styleOf(const TTextFont& font) {
        // Only bold and italic split styles; other style bits share the plain style.
        const int face = font.Style & (fsBold | fsItalic);
        const QString key = font.Name.toLower() + QLatin1Char('/') + QString::number(face);
        auto it = m_styles.find(key);
        if (it != m_styles.end()) return it->second;
        TStyle s;
        // The name in the file's code page. Table-name characters are then replaced, and the face
        // is added: "Arial" in bold becomes the style "Arial Bold" with the file "arial.ttf".
        QByteArray name = DxfText(font.Name);
        // Table names may not hold these characters.
        for (char& ch : name)
            if (std::strchr("<>/\\\":;?*|=`,", ch)) ch = '_';
        if (name.isEmpty()) name = "Font";
        s.File = name.toLower() + ".ttf";
        if (face & fsBold) name += " Bold";
        if (face & fsItalic) name += " Italic";
        s.Name = name;
        s.Handle = newHandle();
        s.Family = font.Name;
        s.Flags = (face & fsBold ? 0x2000000 : 0) | (face & fsItalic ? 0x1000000 : 0);
        return m_styles.emplace(key, s).first->second;
    }

    // A text as TEXT in its font, height, direction and alignment, placed on the baseline the
    // glyphs sit on. `attribute` makes it an ATTRIB or ATTDEF of that tag instead.
    struct TAttribute {
        const char* Type; // "ATTRIB" or "ATTDEF"
        const char* Tag;
        bool Invisible;
    };
    void writeText(TDxfOut& o, TText& t, const TAttribute* attribute) {
        // An empty text is skipped, but an attribute is still written so the block keeps its
        // designator and value slots.
        t.RefreshShownText();
        if (t.ShownText.isEmpty() && !attribute) return;
        if (!attribute) writeTextFrame(o, t);
        TGlyphRun run;
        // The run is laid out at the reference size. GlyphTransform maps run coordinates, with y
        // down, into world units.
        LayoutGlyphRun(t.ShownText, t.Font.Name, t.Font.Style, false, run);
        const QTransform m = t.GlyphTransform();
        const double baseline = kReferenceHeight - run.Descent;
        auto at = [&](double x, double y) {
            const QPointF p = m.map(QPointF(x, y));
            return map(p.x(), p.y());
        };
        // The run's axes in the drawing: along the baseline and up, per run unit.
        const TDPoint p0 = at(0, baseline);
        // xa is one run unit along the baseline. `up` is one run unit up, which is a smaller run
        // y, hence the subtraction.
        TDPoint xa = at(1, baseline) - p0;
        const TDPoint up = p0 - at(0, baseline + 1);
        const double xl = Length(xa);
        if (!(xl > 0)) return;
        const TDPoint xu = xa * (1 / xl);
        // A negative cross product means the axes are left-handed, so the text is mirrored.
        const bool mirrored = Cross(xa, up) < 0;
        const double upPerp = std::abs(Cross(xu, up));
        if (!(upPerp > 0)) return;
        // The cap height in run units, times the drawing height per run unit measured at right
        // angles to the baseline.
        const double height = CapHeight(t.Font.Name, t.Font.Style) * upPerp;
        // A text stretched to twice its width gives 2. Equal scales give 1, and group 41 is then
        // left out.
        const double widthFactor = xl / upPerp;
        // The slant of `up` away from the perpendicular, in degrees. Mirroring flips its sign
        // because the text runs backwards.
        double oblique = std::atan2(Dot(up, xu), upPerp) * 180 / kPi;
        if (mirrored) oblique = -oblique;
        // Mirrored text is written backwards, its direction reversed.
        const TDPoint dir = mirrored ? xa * -1 : xa;
        const double rotation = std::atan2(dir.Y, dir.X) * 180 / kPi;
        const double w = run.Width;
        // Justification 0 is left, 1 is centre and 2 is right.
        const int h = t.Alignment == taCenter ? 1 : t.Alignment == taRight ? 2 : 0;
        // The point on the baseline at the start, middle or end of the run width. It is written
        // only for centre and right.
        const TDPoint alignPoint = at(h == 1 ? w / 2 : h == 2 ? w : 0, baseline);

        const TStyle& style = styleOf(t.Font);
        entityHead(o, attribute ? attribute->Type : "TEXT", t, nullptr);
        o.Int(420, TrueColor(t.Font.Color));
        o.Str(100, "AcDbText");
        o.Point3(10, p0);
        o.Real(40, height);
        o.Str(1, DxfText(t.ShownText));
        o.Real(50, rotation);
        if (std::abs(widthFactor - 1) > 1e-6) o.Real(41, widthFactor);
        if (std::abs(oblique) > 1e-6) o.Real(51, oblique);
        o.Str(7, style.Name);
        // 2 marks the text as written backwards.
        if (mirrored) o.Int(71, 2);
        if (h) {
            o.Int(72, h);
            o.Point3(11, alignPoint);
        }
        if (attribute) {
            // "ATTDEF" has 'D' as its fifth character, where "ATTRIB" has 'I'.
            const bool def = attribute->Type[4] == 'D';
            o.Str(100, def ? "AcDbAttributeDefinition" : "AcDbAttribute");
            if (def) o.Str(3, attribute->Tag);
            o.Str(2, attribute->Tag);
            o.Int(70, attribute->Invisible ? 1 : 0);
        } else {
            o.Str(100, "AcDbText");
        }
        // Only plain texts get the arrow: a filled shape with a thin closed outline in the text
        // colour.
        if (!attribute && t.HasLinkArrow()) {
            // Filled, with the screen's thin outline.
            const std::vector<TDPoint> arrow = mapAll(t.LinkArrow());
            hatch(o, t, {arrow}, t.Font.Color);
            polyline(o, t, arrow, true, t.Font.Color, 0, 0);
        }
    }

    // What lies beneath the glyphs: the tag frame of link texts and link targets (filled when
    // the text is), else the filled box of a filled text.
    void writeTextFrame(TDxfOut& o, const TText& t) {
        if (t.IsLinkText() || t.IsLinkTarget()) {
            const std::vector<TDPoint> frame = mapAll(t.TagFrame());
            if (t.Fill) hatch(o, t, {frame}, t.FillColorText);
            // The frame is drawn in the text colour at width 1.
            polyline(o, t, frame, true, t.Font.Color, 1, 0);
        } else if (t.Fill) {
            hatch(o, t, {mapAll(t.Corners)}, t.FillColorText);
        }
    }

    // The symbol becomes a block (shared by every component with the same symbol), the component
    // an INSERT at its reference point, with designator and value as attributes. A component
    // nested in another's body is an INSERT of its own block inside the outer block, so its
    // attributes stay its own.
    void writeComponent(TDxfOut& o, TComponent& b) {
        const TRPoint ref = b.GetRefPoint();
        const TDPoint at = map(ref);
        const TDPoint savedBase = m_base;
        const unsigned savedOwner = m_owner;
        // `at` is relative to the base of the block being written (none at the top level).
        m_base = savedBase + at;

        // The body is written once in KeyOnly mode to get bytes without handles. Because m_base is
        // already the reference point, the same symbol at two places gives the same key. The
        // labels are not part of the key, so components that differ only in designator or value
        // share a block.
        TDxfOut key;
        key.KeyOnly = true;
        writeElement(key, *b.Body);
        auto found = m_blockOfKey.find(key.Bytes);
        size_t index;
        if (found != m_blockOfKey.end()) {
            index = found->second;
        } else {
            TBlock block;
            block.Name = "SYM" + QByteArray::number(qulonglong(m_blocks.size() + 1));
            block.Record = newHandle();
            block.Begin = newHandle();
            block.End = newHandle();
            // Entities written into the block are owned by its record. Components nested in the
            // body recurse through this method and save and restore m_base and m_owner themselves.
            m_owner = block.Record;
            TDxfOut content;
            writeElement(content, *b.Body);
            TAttribute des{"ATTDEF", "DESIGNATOR", !b.DesignatorVisible};
            TAttribute val{"ATTDEF", "VALUE", !b.ValueVisible};
            // The attribute definitions sit where the labels are within the block, and they carry
            // this component's texts as defaults.
            writeText(content, *b.DesignatorLabel, &des);
            writeText(content, *b.ValueLabel, &val);
            block.Content = std::move(content.Bytes);
            index = m_blocks.size();
            m_blocks.push_back(std::move(block));
            m_blockOfKey.emplace(std::move(key.Bytes), index);
        }
        // Restored before the INSERT is written, so it lies in the caller's coordinates and
        // belongs to the caller's owner.
        m_base = savedBase;
        m_owner = savedOwner;

        entityHead(o, "INSERT", b, nullptr);
        o.Str(100, "AcDbBlockReference");
        // 66 = 1 announces the attributes that follow, closed by SEQEND.
        o.Int(66, 1);
        o.Str(2, m_blocks[index].Name);
        o.Point3(10, at);
        TAttribute des{"ATTRIB", "DESIGNATOR", !b.DesignatorVisible};
        TAttribute val{"ATTRIB", "VALUE", !b.ValueVisible};
        // The handle entityHead has just taken is the INSERT's own handle. The attributes and the
        // SEQEND name it as their owner.
        const unsigned insert = m_nextHandle - 1;
        const unsigned owner = m_owner;
        m_owner = insert;
        writeText(o, *b.DesignatorLabel, &des);
        writeText(o, *b.ValueLabel, &val);
        m_owner = owner;
        o.Str(0, "SEQEND");
        if (!o.KeyOnly) {
            o.Hex(5, newHandle());
            o.Hex(330, insert);
        }
        o.Str(100, "AcDbEntity");
        o.Str(8, b.FormLayer ? kFormLayer : "0");
    }

    // A picture: its pixels as a PNG file beside the drawing, placed as an IMAGE over its four
    // corners.
    void writePicture(TDxfOut& o, const TPixelBitmap& p) {
        const QImage& img = p.Image();
        // A null image writes nothing. In KeyOnly mode no file is made, but an IMAGE line still
        // enters the key, so a body with a picture gets a different block from one without.
        if (img.isNull() || o.KeyOnly) {
            if (o.KeyOnly) o.Str(0, "IMAGE"); // still part of what makes a symbol
            return;
        }
        TPicture pic;
        pic.Width = img.width();
        pic.Height = img.height();
        // Names run from 1 in the order pictures are written: base name "plan" gives "plan-1.png",
        // "plan-2.png" and so on.
        pic.File = m_baseName + QLatin1Char('-') + QString::number(m_pictures.size() + 1) +
                   QStringLiteral(".png");
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        // A picture that cannot be encoded as PNG is left out of the drawing, and no handles are
        // taken for it.
        if (!img.save(&buf, "PNG")) return;
        m_pictureFiles.emplace_back(pic.File, png);
        pic.Def = newHandle();
        pic.Reactor = newHandle();

        // Corners[3] is taken as the origin of the image. The vectors to Corners[2] and to
        // Corners[0], divided by the pixel counts, give one pixel's step along its width and its
        // height.
        const TDPoint bl = map(p.Corners[3]);
        const TDPoint uVec = (map(p.Corners[2]) - bl) * (1.0 / pic.Width);
        const TDPoint vVec = (map(p.Corners[0]) - bl) * (1.0 / pic.Height);
        entityHead(o, "IMAGE", p, "AcDbRasterImage");
        // The IMAGE's own handle, just taken by entityHead; the reactor object names it as owner.
        pic.Image = m_nextHandle - 1;
        o.Int(90, 0);
        o.Point3(10, bl);
        o.Point3(11, uVec);
        o.Point3(12, vVec);
        o.Real(13, pic.Width);
        o.Real(23, pic.Height);
        o.Hex(340, pic.Def);
        o.Int(70, 7);
        o.Int(280, 0);
        o.Int(281, 50);
        o.Int(282, 50);
        o.Int(283, 0);
        o.Hex(360, pic.Reactor);
        o.Int(71, 1);
        // The clip boundary is a rectangle around the whole image. Pixel centres lie at whole
        // numbers, hence the -0.5 and +0.5 edges.
        o.Int(91, 2);
        o.Point(14, {-0.5, -0.5});
        o.Point(14, {pic.Width - 0.5, pic.Height - 0.5});
        m_pictures.push_back(pic);
    }

    // --------------------------------------------------------------------------- sections

    void writeHeader(TDxfOut& o) {
        o.Str(0, "SECTION");
        o.Str(2, "HEADER");
        o.Str(9, "$ACADVER");
        o.Str(1, "AC1015");
        o.Str(9, "$DWGCODEPAGE");
        o.Str(3, "ANSI_1252");
        o.Str(9, "$INSBASE");
        // The drawing extents and limits run from 0 to the region size in millimetres.
        o.Point3(10, {0, 0});
        o.Str(9, "$EXTMIN");
        o.Point3(10, {0, 0});
        o.Str(9, "$EXTMAX");
        o.Point3(10, {m_width, m_height});
        o.Str(9, "$LIMMIN");
        o.Point(10, {0, 0});
        o.Str(9, "$LIMMAX");
        o.Point(10, {m_width, m_height});
        o.Str(9, "$LTSCALE");
        o.Real(40, 1);
        o.Str(9, "$LWDISPLAY");
        o.Int(290, 1);
        o.Str(9, "$INSUNITS");
        // 4 selects millimetres as insertion units.
        o.Int(70, 4);
        o.Str(9, "$MEASUREMENT");
        o.Int(70, 1);
        o.Str(9, "$HANDSEED");
        // Placeholder that Finish replaces with the next free handle once every handle has been
        // given out.
        o.Str(5, kSeedMark);
        o.Str(0, "ENDSEC");
    }

    void writeClasses(TDxfOut& o) {
        o.Str(0, "SECTION");
        o.Str(2, "CLASSES");
        struct C {
            const char *Name, *Cpp;
            int Flags;
            bool Entity;
        };
        // These class entries are written whether or not the drawing holds pictures.
        const C classes[] = {{"IMAGE", "AcDbRasterImage", 127, true},
                             {"IMAGEDEF", "AcDbRasterImageDef", 0, false},
                             {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, false},
                             {"RASTERVARIABLES", "AcDbRasterVariables", 0, false}};
        for (const C& c : classes) {
            o.Str(0, "CLASS");
            o.Str(1, c.Name);
            o.Str(2, c.Cpp);
            o.Str(3, "ISM");
            o.Int(90, c.Flags);
            o.Int(280, 0);
            o.Int(281, c.Entity ? 1 : 0);
        }
        o.Str(0, "ENDSEC");
    }

    void tableHead(TDxfOut& o, const char* name, unsigned handle, int count) {
        o.Str(0, "TABLE");
        o.Str(2, name);
        o.Hex(5, handle);
        o.Hex(330, 0);
        o.Str(100, "AcDbSymbolTable");
        o.Int(70, count);
    }
    void recordHead(TDxfOut& o, const char* type, unsigned handle, unsigned table,
                    const char* subclass) {
        o.Str(0, type);
        o.Hex(5, handle);
        o.Hex(330, table);
        o.Str(100, "AcDbSymbolTableRecord");
        o.Str(100, subclass);
    }

    void writeTables(TDxfOut& o) {
        o.Str(0, "SECTION");
        o.Str(2, "TABLES");

        tableHead(o, "VPORT", hVportTable, 1);
        recordHead(o, "VPORT", hVport, hVportTable, "AcDbViewportTableRecord");
        o.Str(2, "*Active");
        // The view is centred on the sheet, 1.1 times the sheet height, with the sheet's aspect
        // ratio.
        o.Int(70, 0);
        o.Point(10, {0, 0});
        o.Point(11, {1, 1});
        o.Point(12, {m_width / 2, m_height / 2});
        o.Point(13, {0, 0});
        o.Point(14, {10, 10});
        o.Point(15, {10, 10});
        o.Point3(16, {0, 0});
        o.Real(36, 1);
        o.Point3(17, {0, 0});
        o.Real(40, std::max(m_height, 1.0) * 1.1);
        o.Real(41, m_height > 0 ? std::max(m_width / m_height, 0.1) : 1.0);
        o.Real(42, 50);
        o.Str(0, "ENDTAB");

        tableHead(o, "LTYPE", hLtypeTable, 3 + kDashStyles);
        auto ltype = [&](unsigned h, const QByteArray& name, const char* text,
                         const std::vector<double>& pattern) {
            recordHead(o, "LTYPE", h, hLtypeTable, "AcDbLinetypeTableRecord");
            o.Str(2, name);
            o.Int(70, 0);
            o.Str(3, text);
            // 65 is the character 'A', the alignment code of line types.
            o.Int(72, 65);
            o.Int(73, int(pattern.size()));
            // The pattern length is the sum of absolute dash and gap lengths: {0.2, -0.4} gives
            // 0.6. Empty patterns give 0.
            double total = 0;
            for (double d : pattern)
                total += std::abs(d);
            o.Real(40, total);
            for (double d : pattern) {
                o.Real(49, d);
                o.Int(74, 0);
            }
        };
        ltype(hLtypeByBlock, "ByBlock", "", {});
        ltype(hLtypeByLayer, "ByLayer", "", {});
        ltype(hLtypeContinuous, "Continuous", "Solid line", {});
        for (int i = 0; i < kDashStyles; ++i)
            ltype(hLtypeDash + unsigned(i), QByteArray("DASH") + char('1' + i), "",
                  kDashPatterns[i]);
        o.Str(0, "ENDTAB");

        // Layer "0" and the form layer, both with colour 7, continuous lines and the default
        // weight (-3).
        tableHead(o, "LAYER", hLayerTable, 2);
        for (const auto& [h, name] :
             {std::pair{unsigned(hLayer0), "0"}, {hLayerForm, kFormLayer}}) {
            recordHead(o, "LAYER", h, hLayerTable, "AcDbLayerTableRecord");
            o.Str(2, name);
            o.Int(70, 0);
            o.Int(62, 7);
            o.Str(6, "Continuous");
            o.Int(370, -3);
        }
        o.Str(0, "ENDTAB");

        // One record per style used, plus Standard, which is always written.
        tableHead(o, "STYLE", hStyleTable, int(m_styles.size()) + 1);
        auto style = [&](unsigned h, const QByteArray& name, const QByteArray& file,
                         const QString& family, int flags) {
            recordHead(o, "STYLE", h, hStyleTable, "AcDbTextStyleTableRecord");
            o.Str(2, name);
            o.Int(70, 0);
            o.Real(40, 0);
            o.Real(41, 1);
            o.Real(50, 0);
            o.Int(71, 0);
            o.Real(42, 2.5);
            o.Str(3, file);
            o.Str(4, "");
            if (!family.isEmpty()) {
                // The family name, which CAD programs prefer to the file name.
                o.Str(1001, "ACAD");
                o.Str(1000, DxfText(family));
                o.Int(1071, flags);
            }
        };
        style(hStyleStandard, "Standard", "arial.ttf", QString(), 0);
        for (const auto& [key, s] : m_styles)
            style(s.Handle, s.Name, s.File, s.Family, s.Flags);
        o.Str(0, "ENDTAB");

        tableHead(o, "VIEW", hViewTable, 0);
        o.Str(0, "ENDTAB");
        tableHead(o, "UCS", hUcsTable, 0);
        o.Str(0, "ENDTAB");

        tableHead(o, "APPID", hAppidTable, 1);
        recordHead(o, "APPID", hAppidAcad, hAppidTable, "AcDbRegAppTableRecord");
        o.Str(2, "ACAD");
        o.Int(70, 0);
        o.Str(0, "ENDTAB");

        tableHead(o, "DIMSTYLE", hDimstyleTable, 1);
        // Dimension style records carry their handle under group 105 instead of 5.
        o.Str(100, "AcDbDimStyleTable");
        o.Str(0, "DIMSTYLE");
        o.Hex(105, hDimstyle);
        o.Hex(330, hDimstyleTable);
        o.Str(100, "AcDbSymbolTableRecord");
        o.Str(100, "AcDbDimStyleTableRecord");
        o.Str(2, "Standard");
        o.Int(70, 0);
        o.Str(0, "ENDTAB");

        // One record each for model space and paper space, plus one per symbol block.
        tableHead(o, "BLOCK_RECORD", hBlockRecordTable, int(m_blocks.size()) + 2);
        recordHead(o, "BLOCK_RECORD", hModelRecord, hBlockRecordTable, "AcDbBlockTableRecord");
        o.Str(2, "*Model_Space");
        o.Hex(340, hModelLayout);
        recordHead(o, "BLOCK_RECORD", hPaperRecord, hBlockRecordTable, "AcDbBlockTableRecord");
        o.Str(2, "*Paper_Space");
        o.Hex(340, hPaperLayout);
        for (const TBlock& b : m_blocks) {
            recordHead(o, "BLOCK_RECORD", b.Record, hBlockRecordTable, "AcDbBlockTableRecord");
            o.Str(2, b.Name);
            o.Hex(340, 0);
        }
        o.Str(0, "ENDTAB");
        o.Str(0, "ENDSEC");
    }

    void block(TDxfOut& o, const QByteArray& name, unsigned record, unsigned begin, unsigned end,
               bool hasAttributes, const QByteArray& content) {
        o.Str(0, "BLOCK");
        o.Hex(5, begin);
        o.Hex(330, record);
        o.Str(100, "AcDbEntity");
        o.Str(8, "0");
        o.Str(100, "AcDbBlockBegin");
        o.Str(2, name);
        // 2 tells readers that the block holds attribute definitions.
        o.Int(70, hasAttributes ? 2 : 0);
        o.Point3(10, {0, 0});
        o.Str(3, name);
        o.Str(1, "");
        o.Bytes += content;
        o.Str(0, "ENDBLK");
        o.Hex(5, end);
        o.Hex(330, record);
        o.Str(100, "AcDbEntity");
        o.Str(8, "0");
        o.Str(100, "AcDbBlockEnd");
    }

    void writeBlocks(TDxfOut& o) {
        o.Str(0, "SECTION");
        o.Str(2, "BLOCKS");
        // Model space and paper space are written as empty blocks; the drawing itself is the
        // ENTITIES section.
        block(o, "*Model_Space", hModelRecord, hModelBlock, hModelEnd, false, {});
        block(o, "*Paper_Space", hPaperRecord, hPaperBlock, hPaperEnd, false, {});
        for (const TBlock& b : m_blocks)
            block(o, b.Name, b.Record, b.Begin, b.End, true, b.Content);
        o.Str(0, "ENDSEC");
    }

    void dictionary(TDxfOut& o, unsigned handle, unsigned owner,
                    const std::vector<std::pair<QByteArray, unsigned>>& entries) {
        o.Str(0, "DICTIONARY");
        o.Hex(5, handle);
        o.Hex(330, owner);
        o.Str(100, "AcDbDictionary");
        o.Int(281, 1);
        for (const auto& [name, h] : entries) {
            o.Str(3, name);
            o.Hex(350, h);
        }
    }

    void layout(TDxfOut& o, unsigned handle, const char* name, int order, unsigned record) {
        o.Str(0, "LAYOUT");
        o.Hex(5, handle);
        o.Hex(330, hLayoutDict);
        o.Str(100, "AcDbPlotSettings");
        o.Str(1, "");
        o.Str(2, "none_device");
        o.Str(4, "");
        o.Str(6, "");
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49})
            o.Real(c, 0);
        o.Real(140, 0);
        o.Real(141, 0);
        o.Real(142, 1);
        o.Real(143, 1);
        o.Int(70, order == 0 ? 1712 : 688);
        o.Int(72, 1);
        o.Int(73, 0);
        o.Int(74, 5);
        o.Str(7, "");
        o.Int(75, 16);
        o.Real(147, 1);
        o.Real(148, 0);
        o.Real(149, 0);
        o.Str(100, "AcDbLayout");
        o.Str(1, name);
        o.Int(70, 1);
        o.Int(71, order);
        o.Point(10, {0, 0});
        o.Point(11, {m_width, m_height});
        o.Point3(12, {0, 0});
        o.Point3(14, {0, 0});
        o.Point3(15, {m_width, m_height});
        o.Real(146, 0);
        o.Point3(13, {0, 0});
        o.Point3(16, {1, 0});
        o.Point3(17, {0, 1});
        o.Int(76, 0);
        o.Hex(330, record);
    }

    void writeObjects(TDxfOut& o) {
        o.Str(0, "SECTION");
        o.Str(2, "OBJECTS");
        std::vector<std::pair<QByteArray, unsigned>> root{{"ACAD_GROUP", hGroupDict},
                                                          {"ACAD_LAYOUT", hLayoutDict}};
        // The image dictionaries appear in the root only when there are pictures to list.
        if (!m_pictures.empty()) {
            root.emplace_back("ACAD_IMAGE_DICT", hImageDict);
            root.emplace_back("ACAD_IMAGE_VARS", hRasterVars);
        }
        dictionary(o, hRootDict, 0, root);
        dictionary(o, hGroupDict, hRootDict, {});
        dictionary(o, hLayoutDict, hRootDict, {{"Model", hModelLayout}, {"Layout1", hPaperLayout}});
        layout(o, hModelLayout, "Model", 0, hModelRecord);
        layout(o, hPaperLayout, "Layout1", 1, hPaperRecord);
        if (m_pictures.empty()) {
            o.Str(0, "ENDSEC");
            return;
        }
        std::vector<std::pair<QByteArray, unsigned>> images;
        for (const TPicture& p : m_pictures)
            images.emplace_back(DxfText(QFileInfo(p.File).completeBaseName()), p.Def);
        dictionary(o, hImageDict, hRootDict, images);
        o.Str(0, "RASTERVARIABLES");
        o.Hex(5, hRasterVars);
        o.Hex(330, hRootDict);
        o.Str(100, "AcDbRasterVariables");
        o.Int(90, 0);
        o.Int(70, 0);
        o.Int(71, 1);
        o.Int(72, 0);
        for (const TPicture& p : m_pictures) {
            o.Str(0, "IMAGEDEF");
            o.Hex(5, p.Def);
            // The definition lists the image dictionary and its reactor as reactors; the reactor
            // in turn is owned by the IMAGE entity.
            o.Str(102, "{ACAD_REACTORS");
            o.Hex(330, hImageDict);
            o.Hex(330, p.Reactor);
            o.Str(102, "}");
            o.Hex(330, hImageDict);
            o.Str(100, "AcDbRasterImageDef");
            o.Int(90, 0);
            o.Str(1, DxfText(p.File));
            o.Point(10, {double(p.Width), double(p.Height)});
            o.Point(11, {0.1, 0.1});
            o.Int(280, 1);
            o.Int(281, 5); // millimetres
            o.Str(0, "IMAGEDEF_REACTOR");
            o.Hex(5, p.Reactor);
            o.Hex(330, p.Image);
            o.Str(100, "AcDbRasterImageDefReactor");
            o.Int(90, 2);
            o.Hex(330, p.Image);
        }
        o.Str(0, "ENDSEC");
    }
};

} // namespace

int DxfLineWeight(int lineWidth) {
    static constexpr int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    // Line widths are in 0.1 mm units and weights in 0.01 mm, hence the factor 10. The nearest
    // standard weight wins, and a tie keeps the smaller one. A width of 3 gives 30. A width of 25
    // gives 211, the largest weight. Negative widths give 0.
    const qint64 want = qint64(std::max(lineWidth, 0)) * 10;
    int best = 0;
    for (int w : kWeights)
        if (std::abs(w - want) < std::abs(best - want)) best = w;
    return best;
}

TDxfDrawing BuildDxf(const std::vector<TElement*>& elements, const TExportRegion& region,
                     const TExportOptions& options, const QString& baseName) {
    // Derived texts are updated before writing: from the whole sheet when it is given, otherwise
    // from the exported elements alone.
    if (options.SheetElements)
        UpdateDerivedValues(*options.SheetElements, options.DrawingScale);
    else
        UpdateDerivedValues(elements, nullptr, options.DrawingScale);
    TDxfWriter w(region, baseName);
    w.WriteTopLevel(elements);
    return w.Finish();
}

bool WriteDxfFile(const std::vector<TElement*>& elements, const TExportRegion& region,
                  const TExportOptions& options, const QString& fileName, QString* error,
                  int* systemError) {
    if (systemError) *systemError = 0;
    const QFileInfo fi(fileName);
    const TDxfDrawing d = BuildDxf(elements, region, options, fi.completeBaseName());
    // Sets both error outputs and returns false, so every failure path reports in the same way.
    auto fail = [&](const QString& path, int cause) {
        if (systemError) *systemError = cause;
        if (error)
            *error =
                WithSystemCause(GetMessage(5004) + QStringLiteral("\r\r\"%1\"").arg(path), cause);
        return false;
    };
    // Pictures first: a drawing is never left referring to files that are missing. When the
    // drawing itself cannot be written, the pictures it created go again (a file of that name
    // that was there before stays, replaced).
    QStringList written;
    auto undo = [&] {
        for (const QString& path : written)
            QFile::remove(path);
    };
    for (const auto& [name, bytes] : d.Pictures) {
        const QString path = fi.dir().filePath(name);
        int cause = 0;
        // Only pictures that did not exist before are recorded, so undo removes just the files
        // this call created.
        const bool existed = QFileInfo::exists(path);
        if (!WriteFileSafely(path, bytes, {}, &cause)) {
            undo();
            return fail(path, cause);
        }
        if (!existed) written << path;
    }
    int cause = 0;
    // The drawing is written last, after all the files it refers to are on disk.
    if (!WriteFileSafely(fileName, d.Dxf, {}, &cause)) {
        undo();
        return fail(fileName, cause);
    }
    return true;
}
