// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/text.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/factory_hook.h"
#include "elements/glyphs.h"
#include "elements/pointtransform.h"
#include "elements/textsettings.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr qint32 kMaxTextHeight = 5000; // 500 mm
// This inline style outranks the stylesheet that Create writes, which gives every path round caps
// and joins, so the background and tag frame keep square corners.
const QString kSvgBackgroundStyle =
    QStringLiteral("style=\"stroke-linecap:square; stroke-linejoin:miter\"");

// Null until SetPlaceholderExpander is called; until then ExpandPlaceholders returns the source
// unchanged.
TPlaceholderExpander g_expander = nullptr;

TRPoint operator+(TRPoint a, TRPoint b) {
    return {a.X + b.X, a.Y + b.Y};
}
TRPoint operator-(TRPoint a, TRPoint b) {
    return {a.X - b.X, a.Y - b.Y};
}
// The result is narrowed to float, like the corners it works on.
TRPoint operator*(TRPoint a, double f) {
    return {float(a.X * f), float(a.Y * f)};
}

// p moved along the direction from -> p by d (towards when d is negative).
TRPoint awayFrom(TRPoint p, TRPoint from, double d) {
    // For example, p = (10,0), from = (0,0) and d = 2 give (12,0), while d = -2 gives (8,0).
    // Coincident points return p unchanged instead of dividing by zero.
    const double len = Distance(from, p);
    if (len == 0) return p;
    return {float(p.X + (double(p.X) - from.X) * d / len),
            float(p.Y + (double(p.Y) - from.Y) * d / len)};
}

TRPoint unitVector(TRPoint from, TRPoint to) {
    const double len = Distance(from, to);
    // Coincident points give the zero vector, so whatever is scaled by it collapses onto the start
    // point.
    if (len == 0) return {0, 0};
    return {float((double(to.X) - from.X) / len), float((double(to.Y) - from.Y) / len)};
}

QPoint svgPoint(TRPoint p) {
    // Multiplies by 100 so that two decimals survive as integers. This matches CoordFactor 100 set
    // in WriteSvgClipped, which prints 1234 back as "12.34".
    return QPoint(RoundPixel(p.X * 100.0), RoundPixel(p.Y * 100.0));
}

QPolygonF devicePolygon(const TDrawContext& dc, const TRPoint* pts, int n) {
    QPolygonF poly;
    poly.reserve(n);
    for (int i = 0; i < n; ++i)
        poly << dc.Map(pts[i]);
    return poly;
}

void readGuid(TStreamReader& s, TGuid& g) {
    // The GUID is stored as its 16 raw bytes without any byte-order conversion.
    s.ReadRaw(g.data(), 16);
}
void writeGuid(TStreamWriter& s, const TGuid& g) {
    s.WriteRaw(g.data(), 16);
}

// Writes a closed world polygon as one path.
void writeSvgPolygonPath(TSVG& svg, const TRPoint* pts, int n) {
    // Needs n >= 1. pts[1..n-1] go into PointBuffer from index 0, so for n = 4 the buffer holds
    // pts[1], pts[2], pts[3] and PathLineTo(3) draws them before Z closes back to pts[0].
    svg.PathMoveTo(svgPoint(pts[0]));
    for (int i = 1; i < n; ++i)
        svg.SetPoint(i - 1, svgPoint(pts[i]));
    svg.PathLineTo(n - 1);
    svg.PathClose();
}

// The same contours, last subpath first. The rasterizer keeps each pixel row's cells in a list
// sorted by x and searches it from the left for every new cell: fed right to left, a line of
// glyphs finds its place at the front instead of walking past every glyph already drawn.
// Coverage sums do not depend on the order, so the pixels stay the same.
QPainterPath reversedSubpaths(const QPainterPath& path) {
    // Scans backwards for each moveTo and copies the elements from there up to the previous
    // subpath's start, then makes that start the new end. For example, elements M0 L1 L2 M3 L4
    // come out as M3 L4 M0 L1 L2. Elements before the first moveTo are dropped. A curve needs its
    // two data elements before the end of its subpath, or it is left out.
    QPainterPath out;
    out.setFillRule(path.fillRule());
    const int n = path.elementCount();
    out.reserve(n);
    int end = n;
    for (int start = n - 1; start >= 0; --start) {
        if (!path.elementAt(start).isMoveTo()) continue;
        for (int i = start; i < end; ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            if (e.isMoveTo()) {
                out.moveTo(e.x, e.y);
            } else if (e.isLineTo()) {
                out.lineTo(e.x, e.y);
            } else if (e.isCurveTo() && i + 2 < end) {
                const QPainterPath::Element& c2 = path.elementAt(i + 1);
                const QPainterPath::Element& p3 = path.elementAt(i + 2);
                out.cubicTo(e.x, e.y, c2.x, c2.y, p3.x, p3.y);
                i += 2;
            }
        }
        end = start;
    }
    return out;
}

// A height measured from the box as a stored height: rounded, at least 1; a box of impossible
// coordinates keeps the font's height.
qint32 heightOf(double h, qint32 current, double cap) {
    // For example, 12.5 rounds half-even to 12, and 0.3 rounds to 0 and is raised to 1; values
    // above cap become cap. NaN and infinity keep current.
    if (!std::isfinite(h)) return current;
    return qint32(std::clamp(RoundHalfEven(h), 1.0, cap));
}

// A height of 0 (or a damaged negative one) becomes 1. The typeface name stays as stored even
// when this machine lacks it: the layout draws such a text with the substitute face.
void repairLoadedFont(TTextFont& f) {
    if (f.Height <= 0) f.Height = 1;
}
} // namespace

// Raised on every change of a text's Id, LinkTarget or LinkTargetReleased and on every load, so a
// saved copy of this value that no longer matches shows that text links may have changed.
quint64 g_TextLinkStamp = 0;

void SetPlaceholderExpander(TPlaceholderExpander expander) {
    g_expander = expander;
}

QString ExpandPlaceholders(const TText& text, const QString& source) {
    return g_expander ? g_expander(text, source) : source;
}

// True when some '<' is followed later by a '>'. "a<b>" and "<>" count as placeholders, while
// "a>b<" does not.
bool HasPlaceholders(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    return open >= 0 && text.indexOf(QLatin1Char('>'), open + 1) > open;
}

// The record is a 32-bit count m (0..255) followed by m + 1 bytes: a length byte and then m bytes
// of CP1252 text. The shorter of the length byte and m is used, so a length byte larger than m
// never reads past the span.
QString ReadCountedShortString(TStreamReader& s) {
    const qint32 m = s.ReadI32();
    if (m < 0 || m > 255) s.Fail(QStringLiteral("impossible short string length %1").arg(m));
    const char* b = s.ReadSpan(qint64(m) + 1);
    const int len = std::min<int>(quint8(b[0]), m);
    // Font names repeat from record to record: the last text read is shared, not decoded again.
    thread_local char lastBytes[255];
    // lastLen starts at -1, so the first call on a thread never matches. The cache is per thread,
    // so parallel readers never compare against each other's bytes.
    thread_local int lastLen = -1;
    thread_local QString lastText;
    // A repeated name returns the same QString, which shares its data instead of decoding again.
    if (len == lastLen && std::memcmp(lastBytes, b + 1, size_t(len)) == 0) return lastText;
    lastText = FromCp1252(b + 1, len);
    std::memcpy(lastBytes, b + 1, size_t(len));
    lastLen = len;
    return lastText;
}

void WriteCountedShortString(TStreamWriter& s, const QString& text) {
    // Text longer than 255 CP1252 bytes is cut to 255. Both the 32-bit count and the length byte
    // hold that same size, which is the layout ReadCountedShortString expects.
    const QByteArray b = ToCp1252(text).left(255);
    s.WriteI32(qint32(b.size()));
    s.WriteU8(quint8(b.size()));
    s.WriteBytes(b);
}

QString DefaultTextOfLanguage() {
    switch (InterfaceLanguage()) {
    case LangEnglish:
        return QStringLiteral("Label");
    case LangFrench:
        return QStringLiteral("Texte");
    default:
        return QStringLiteral("Text");
    }
}

// ---------------------------------------------------------------------------------------- TText

TText::TText() : TText(etText) {}

// The order matters: the style sets Font before Measure reads it, and Measure sets the glyph size
// that PlaceAt takes from GetSize. The new text is left-, centre- or right-anchored at the origin
// as its style says.
TText::TText(quint8 typeCode) : TElement(typeCode) {
    ApplyTextStyle(g_TextSettings.Text);
    Id = NewGuid();
    SourceText = ShownText = DefaultTextOfLanguage();
    Measure();
    PlaceAt({0, 0});
}

// A non-positive height becomes 1. Only the layout is marked dirty; GlyphWidth and the corners
// keep their old values until Measure or PlaceAt runs.
void TText::ApplyTextStyle(const TTextStyle& st) {
    Font.Name = st.Name;
    Font.Height = st.Height > 0 ? st.Height : 1;
    Font.Style = quint8((st.Bold ? fsBold : 0) | (st.Italic ? fsItalic : 0));
    Font.Color = st.Color;
    Alignment = st.Alignment;
    Fill = st.TextFill;
    FillColorText = st.TextFillColor;
    LayoutDirty = true;
}

// The source is always stored, but the layout is only marked dirty when the expanded text differs
// from what is shown.
void TText::SetSourceText(const QString& text) {
    SourceText = text;
    const QString shown = ExpandPlaceholders(*this, text);
    if (shown != ShownText) {
        ShownText = shown;
        LayoutDirty = true;
    }
}

// Lays out metrics only (no outlines). GlyphWidth scales the run width from kReferenceHeight to
// Font.Height, so a run as wide as twice the reference height at height 50 gives 100. m_runWidth
// is kept at least 1 because GlyphTransform divides by it.
void TText::Measure() {
    if (Font.Height == 0) Font.Height = 1;
    TGlyphRun run;
    LayoutGlyphRun(ShownText, Font.Name, Font.Style, false, run);
    m_runWidth = run.Width > 0 ? run.Width : 1;
    GlyphWidth = float(run.Width * Font.Height / kReferenceHeight);
    GlyphHeight = float(Font.Height);
    GlyphDescent = float(run.Descent);
}

void TText::RebuildGlyphs() {
    if (Font.Height == 0) Font.Height = 1;
    TGlyphRun run;
    LayoutGlyphRun(ShownText, Font.Name, Font.Style, true, run);
    m_runWidth = run.Width > 0 ? run.Width : 1;
    GlyphWidth = float(run.Width * Font.Height / kReferenceHeight);
    GlyphHeight = float(Font.Height);
    GlyphDescent = float(run.Descent);
    // The outline is stored with its subpaths reversed for the rasterizer; WriteSvgClipped
    // reverses them back.
    GlyphCache = reversedSubpaths(run.Outline);
    // Contour boxes for drawing; outlines are polygons, anything else is drawn whole.
    m_contours.clear();
    // Builds one bounding box per subpath in run space. A curve, or a line before any moveTo,
    // empties the list, and fillGlyphs then fills the outline whole.
    for (int i = 0, n = GlyphCache.elementCount(); i < n; ++i) {
        const QPainterPath::Element& e = GlyphCache.elementAt(i);
        if (e.isMoveTo()) {
            // Begin is the element index of the subpath's moveTo; it later marks where a group of
            // contours starts.
            m_contours.push_back({i, e.x, e.y, e.x, e.y});
        } else if (!e.isLineTo() || m_contours.empty()) {
            m_contours.clear();
            break;
        } else {
            TContour& c = m_contours.back();
            c.Left = std::min(c.Left, e.x);
            c.Top = std::min(c.Top, e.y);
            c.Right = std::max(c.Right, e.x);
            c.Bottom = std::max(c.Bottom, e.y);
        }
    }
    // Recorded so that fillGlyphs can tell whether GlyphCache still holds the outline these boxes
    // were built from.
    m_contourElements = GlyphCache.elementCount();
    LayoutDirty = false;
}

namespace {
// Pixel columns and rows a device box may touch, widened by a little for the rounding to the
// rasterizer's fixed point.
struct TPixelBox {
    // The 0.05-pixel margin pushes borderline edges into the neighbouring pixel: a left edge at
    // 3.02 becomes column 2 and a right edge at 7.96 becomes column 8.
    double L, T, R, B;
    explicit TPixelBox(const QRectF& r)
        : L(std::floor(r.left() - 0.05)), T(std::floor(r.top() - 0.05)),
          R(std::floor(r.right() + 0.05)), B(std::floor(r.bottom() + 0.05)) {}
    // Inclusive on both ends, so boxes sharing a single pixel column and row meet, while R = 5 and
    // L = 6 do not.
    bool Meets(const TPixelBox& o) const { return L <= o.R && o.L <= R && T <= o.B && o.T <= B; }
    void Unite(const TPixelBox& o) {
        L = std::min(L, o.L);
        T = std::min(T, o.T);
        R = std::max(R, o.R);
        B = std::max(B, o.B);
    }
};
} // namespace

// The rasterizer works on an outline in a fixed pool and goes over the whole outline again for
// every half of the rows when the pool runs full, which a long text does. Contours whose pixels
// lie apart from all the others' can be filled on their own with the same result: a closed
// contour adds nothing to the coverage beyond its own pixels, and no pixel gets coverage from
// two fills. Runs of contours that touch each other's pixels stay together.
void TText::fillGlyphs(QPainter& p, const QColor& color, bool shared) const {
    const size_t n = m_contours.size();
    const QTransform& m = p.deviceTransform();
    const QPaintDevice* device = p.device();
    // Only the raster engine is known to give the same pixels (a printer or a PDF gets one
    // outline); contours taken from another outline (GlyphCache set by hand) are not used.
    const QPaintEngine* engine = p.paintEngine();
    // One contour gives nothing to split.
    bool apart = n > 1 && device && engine && engine->type() == QPaintEngine::Raster &&
                 m_contourElements == GlyphCache.elementCount();
    std::vector<std::pair<int, int>> groups; // element ranges
    if (apart) {
        // Device pixel rectangle; every contour box must lie fully inside it.
        const QRectF inside(0, 0, device->width(), device->height());
        // done is the union of all closed groups and current the group being grown; contours are
        // taken in GlyphCache order.
        TPixelBox done(QRectF{}), current(QRectF{});
        bool anyDone = false;
        int begin = 0;
        for (size_t i = 0; i < n && apart; ++i) {
            const TContour& c = m_contours[i];
            const QRectF r = m.mapRect(QRectF(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top));
            // Cells beyond the device are gathered at its edges; keep such texts whole.
            if (!inside.contains(r)) {
                apart = false;
                break;
            }
            const TPixelBox b(r);
            if (i == 0) {
                current = b;
                continue;
            }
            // A contour that touches an already closed group would join two fills on one pixel, so
            // the whole text is filled at once.
            if (anyDone && b.Meets(done)) {
                apart = false;
            } else if (b.Meets(current)) {
                // Groups must stay apart as wholes: the grown box may reach an earlier one.
                current.Unite(b);
                if (anyDone && current.Meets(done)) apart = false;
            } else {
                // The contour starts a new group: the previous group ends at this contour's first
                // element and its box joins done.
                groups.emplace_back(begin, m_contours[i].Begin);
                begin = m_contours[i].Begin;
                if (anyDone)
                    done.Unite(current);
                else
                    done = current;
                anyDone = true;
                current = b;
            }
        }
        // If everything formed one group, splitting gains nothing and the plain fill is used.
        if (apart && groups.empty()) apart = false;
        if (apart) groups.emplace_back(begin, GlyphCache.elementCount());
    }
    if (!apart) {
        // shared is dc.Prepared, meaning several threads may be drawing the same texts.
        if (!shared || GlyphCache.isEmpty()) {
            p.fillPath(GlyphCache, color);
            return;
        }
        // The painter keeps a converted form inside the path's shared data; other threads may
        // be filling the same path, so this one fills a copy of its own.
        QPainterPath own = GlyphCache;
        // Setting the first element to its own position changes nothing visible, but it forces the
        // copy to detach from GlyphCache's shared data before fillPath touches it.
        const QPainterPath::Element first = own.elementAt(0);
        own.setElementPositionAt(0, first.x, first.y);
        p.fillPath(own, color);
        return;
    }
    QPainterPath part;
    // WindingFill is the non-zero rule the glyphs are filled with everywhere.
    part.setFillRule(Qt::WindingFill);
    for (const auto& [begin, end] : groups) {
        part.clear();
        part.setFillRule(Qt::WindingFill);
        part.reserve(end - begin);
        // Only moveTo and lineTo occur here, because any other element would have emptied
        // m_contours and ruled out splitting.
        for (int i = begin; i < end; ++i) {
            const QPainterPath::Element& e = GlyphCache.elementAt(i);
            if (e.isMoveTo())
                part.moveTo(e.x, e.y);
            else
                part.lineTo(e.x, e.y);
        }
        p.fillPath(part, color);
    }
}

QSizeF TText::GetSize() const {
    // A zero height gives a 1 × 1 box; otherwise each side is at least 1.
    if (Font.Height == 0) return {1, 1};
    return {GlyphWidth < 1 ? 1.0 : double(GlyphWidth), GlyphHeight < 1 ? 1.0 : double(GlyphHeight)};
}

// p is the anchor on the top edge: the left end, the middle or the right end as Alignment says.
// The box is rebuilt axis-aligned, so for example a centred width of 100 at x = 50 spans 0..100.
void TText::PlaceAt(TRPoint p) {
    const QSizeF sz = GetSize();
    const double w = sz.width(), h = sz.height();
    double x0 = p.X;
    if (Alignment == taCenter)
        x0 -= w / 2;
    else if (Alignment == taRight)
        x0 -= w;
    Corners[0] = {float(x0), p.Y};
    Corners[1] = {float(x0 + w), p.Y};
    Corners[2] = {float(x0 + w), float(p.Y + h)};
    Corners[3] = {float(x0), float(p.Y + h)};
}

// Clamps the top-left corner so that the whole box fits on the sheet, then turns it back into an
// anchor for PlaceAt. With sheet width 500, width 100 and Corners[0].X = 450, x becomes 400 and a
// centred anchor 450. The box comes out axis-aligned at GetSize, so any rotation, shear or stretch
// is replaced.
void TText::Normalize(double sheetWidth, double sheetHeight) {
    const QSizeF sz = GetSize();
    const double x = std::clamp(double(Corners[0].X), 0.0, std::max(0.0, sheetWidth - sz.width()));
    const double y =
        std::clamp(double(Corners[0].Y), 0.0, std::max(0.0, sheetHeight - sz.height()));
    double ax = x;
    if (Alignment == taCenter)
        ax += sz.width() / 2;
    else if (Alignment == taRight)
        ax += sz.width();
    PlaceAt({float(ax), float(y)});
}

double TText::CurrentHeight() const {
    // The slant of a mirrored or reversed box comes out near 180 degrees; its magnitude is the
    // height all the same.
    const double a = AngleOf(Corners[3], Corners[2]);
    // s is how far the left side leans from a right angle to the bottom edge. The side length
    // times cos(s) is the distance between top and bottom, so an unsheared box gives exactly its
    // side length.
    const double s = AngleOf(Corners[3], Corners[0]) - a - kPi / 2;
    const double h = std::fabs(Distance(Corners[0], Corners[3]) * std::cos(s));
    // Zero becomes 1 so that SetHeight never divides by zero.
    return h == 0 ? 1 : h;
}

// Scales both axes about Corners[0], so the width follows the height. A factor that rounds to
// 1.000 is skipped: from 50 to 50.02 gives 1.0004, which rounds to 1000.
void TText::SetHeight(double h) {
    const double f = h / CurrentHeight();
    if (!std::isfinite(f) || RoundHalfEven(f * 1000) == 1000) return;
    const TRPoint c = Corners[0];
    ScalePoints(Corners, c, f, f);
}

// Only the corners on the moving side are stretched, along their own edges, so the box keeps its
// slant. For example, left alignment with f = 2 moves C1 to C0 + 2 × (C1 - C0). Centre alignment
// stretches both sides about the midpoints of the top and bottom edges.
void TText::StretchWidth(double f, qint32 alignment) {
    TRPoint* C = Corners.data();
    auto stretch = [f](TRPoint& p, TRPoint fixed) { p = fixed + (p - fixed) * f; };
    if (alignment == taCenter) {
        const TRPoint top = Midpoint(C[0], C[1]), bottom = Midpoint(C[3], C[2]);
        stretch(C[0], top);
        stretch(C[1], top);
        stretch(C[2], bottom);
        stretch(C[3], bottom);
    } else if (alignment == taRight) {
        stretch(C[0], C[1]);
        stretch(C[3], C[2]);
    } else {
        stretch(C[1], C[0]);
        stretch(C[2], C[3]);
    }
}

void TText::SetTextAndFormat(const QString& text, const TTextFont& font, qint32 alignment,
                             qint32 height) {
    // formatChanged is taken before Font is overwritten. The new height is applied to the box and
    // Font first, so w0 is the old text's width at the new height and w1/w0 reflects only the
    // change of text and face. For example, w0 = 100 and w1 = 150 stretch the box by 1.5, which
    // keeps any earlier hand stretching in proportion.
    if (height <= 0) height = 1;
    const bool formatChanged =
        font.Name != Font.Name || font.Style != Font.Style || height != Font.Height;
    if (height != Font.Height) {
        SetHeight(height);
        Font.Height = height;
    }
    Measure();
    const double w0 = GlyphWidth;
    SetSourceText(text);
    Font.Name = font.Name;
    Font.Style = font.Style;
    Font.Color = font.Color;
    Font.Height = height;
    Alignment = alignment;
    Measure();
    const double w1 = GlyphWidth;
    if (w0 > 0) {
        const double f = w1 / w0;
        if (std::isfinite(f) && RoundHalfEven(f * 1000) != 1000) StretchWidth(f, alignment);
    }
    if (formatChanged) LayoutDirty = true;
}

bool TText::RefreshShownText() {
    if (ExpandPlaceholders(*this, SourceText) == ShownText) return false;
    SetTextAndFormat(SourceText, Font, Alignment, heightOf(CurrentHeight(), Font.Height, 1e9));
    return true;
}

void TText::SetTextId(const TTextId& id) {
    Id = id;
    ++g_TextLinkStamp;
}

void TText::SetLinkTarget(const TTextId& id) {
    LinkTarget = id;
    ++g_TextLinkStamp;
    LayoutDirty = true;
}

void TText::SetLinkTargetReleased(bool on) {
    LinkTargetReleased = on;
    ++g_TextLinkStamp;
}

bool TText::IsWebLink() const {
    // The comparison ignores case, and "http" also accepts "https".
    const QString head = ShownText.left(4).toLower();
    return head == QLatin1String("www.") || head == QLatin1String("http");
}

// Maps run space, with x running 0..m_runWidth and y running 0..kReferenceHeight, onto the box: x
// along C0→C1 and y along C0→C3. Reversed, both axes are negated and the origin moves to C2, which
// turns the text half a turn inside the same box.
QTransform TText::GlyphTransform() const {
    const TRPoint* C = Corners.data();
    const double w = m_runWidth > 0 ? m_runWidth : 1;
    const double s = ReverseDirection ? -1 : 1;
    const TRPoint o = ReverseDirection ? C[2] : C[0];
    return QTransform(s * (double(C[1].X) - C[0].X) / w, s * (double(C[1].Y) - C[0].Y) / w,
                      s * (double(C[3].X) - C[0].X) / kReferenceHeight,
                      s * (double(C[3].Y) - C[0].Y) / kReferenceHeight, o.X, o.Y);
}

// b is a quarter of the height. The right side reaches b beyond the box, and the left side reaches
// b, or 3b for a link target. A link text gets a tip h/2 beyond the right side's midpoint; a link
// target gets a notch 2b in from the left side's midpoint. Without these, tip and notch repeat br
// and bl, leaving a quadrilateral. For h = 40: b = 10, a left reach of 30 and a notch 20 deep.
std::array<TRPoint, 6> TText::TagFrame() const {
    const TRPoint* C = Corners.data();
    const double h = Distance(C[0], C[3]);
    const double b = h / 4;
    const double side = IsLinkTarget() ? 3 * b : b;
    const TRPoint tr = awayFrom(C[1], C[0], b);
    const TRPoint br = awayFrom(C[2], C[3], b);
    const TRPoint tl = awayFrom(C[0], C[1], side);
    const TRPoint bl = awayFrom(C[3], C[2], side);
    const TRPoint right = Midpoint(tr, br), left = Midpoint(tl, bl);
    const TRPoint tip = IsLinkText() ? awayFrom(right, left, h / 2) : br;
    const TRPoint notch = IsLinkTarget() ? awayFrom(left, right, -2 * b) : bl;
    return {tr, tip, br, bl, notch, tl};
}

// u points down the box and v along its bottom edge. The shaft is H/12 thick and the head 5H/24
// wide, and both are centred on the bottom edge, with the tip at C2 and the head starting H/2
// before it. For H = 48 that is a shaft ±2 and a head ±5 starting 24 short of C2.
std::array<TRPoint, 7> TText::LinkArrow() const {
    const TRPoint* C = Corners.data();
    const double H = Distance(C[3], C[0]);
    const double W = Distance(C[3], C[2]);
    const TRPoint u = unitVector(C[0], C[3]);
    const TRPoint v = unitVector(C[3], C[2]);
    const TRPoint A = C[3] + v * (W - H / 2);
    return {C[3] - u * (H / 24),  A - u * (H / 24), A - u * (5 * H / 48), C[2],
            A + u * (5 * H / 48), A + u * (H / 24), C[3] + u * (H / 24)};
}

// ------------------------------------------------------------------------------------- drawing

void TText::Draw(TDrawContext& dc) {
    if (!Visible) return;
    // Prepared contexts had PrepareDrawing run beforehand, so nothing is written here while other
    // threads draw.
    if (!dc.Prepared) RefreshShownText();
    if (!dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    DrawText(dc);
}

// Runs before parallel drawing, doing the writes (expansion and layout) that DrawText then finds
// already done.
void TText::PrepareDrawing(const TDrawContext&) {
    if (!Visible) return;
    RefreshShownText();
    if (LayoutDirty) RebuildGlyphs();
}

void TText::DrawText(TDrawContext& dc, bool selected, qint32 fontColor) {
    QPainter& p = dc.Painter;
    const qint32 color = selected ? g_SelectionColors.Main : fontColor;
    const qint32 background = selected ? g_SelectionColors.Third : FillColorText;
    // While nodes are edited, backgrounds are left out so that what lies beneath stays visible.
    const bool fillAllowed = !dc.View.Modes.NodeEditing;
    const QPen oldPen = p.pen();
    const QBrush oldBrush = p.brush();

    // Frame and background.
    if (IsLinkText() || IsLinkTarget()) {
        const std::array<TRPoint, 6> frame = TagFrame();
        QPen pen(ToQColor(color));
        // Anti-aliased frames are at least kMinSmoothWidth wide; otherwise the width is rounded to
        // whole pixels.
        pen.setWidthF(dc.AntiAliased ? std::max(dc.View.ScaleLength(1), kMinSmoothWidth)
                                     : RoundHalfEven(dc.View.ScaleLength(1)));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Fill && fillAllowed ? QBrush(ToQColor(background)) : QBrush(Qt::NoBrush));
        p.drawPolygon(devicePolygon(dc, frame.data(), 6));
    } else if (Fill && fillAllowed) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(background));
        p.drawPolygon(devicePolygon(dc, Corners.data(), 4));
    }

    // Glyphs: one poly-polygon, non-zero winding, mapped through the box.
    if (LayoutDirty) {
        // A prepared text is laid out; nothing may be written while other threads draw.
        Q_ASSERT(!dc.Prepared);
        // In builds without assertions a prepared context draws the existing cache instead of
        // rebuilding it.
        if (!dc.Prepared) RebuildGlyphs();
    }
    const QRectF device = devicePolygon(dc, Corners.data(), 4).boundingRect();
    // Boxes of a pixel or less in either direction skip the glyphs.
    if (device.width() > 1 && device.height() > 1 && !GlyphCache.isEmpty()) {
        const TView& v = dc.View;
        // The glyphs are mapped through the box first and then through the view's zoom and offset,
        // combined with the painter's current transform.
        const QTransform toDevice =
            GlyphTransform() * QTransform(v.ZoomX, 0, 0, v.ZoomY, v.OffsetX, v.OffsetY);
        const bool smooth = dc.SmoothText(device);
        const bool wasSmooth = p.testRenderHint(QPainter::Antialiasing);
        const QTransform old = p.worldTransform();
        p.setRenderHint(QPainter::Antialiasing, smooth);
        p.setWorldTransform(toDevice, true);
        // A printer or a PDF gets the text as text (searchable, selectable), in the same place.
        QList<QRectF> bars;
        // Printing outside an overlay draws real glyphs plus filled bars from PrintGlyphRun. Every
        // other case gets an empty run and falls back to the outlines.
        const QGlyphRun run = dc.Printing && !dc.Overlay
                                  ? PrintGlyphRun(ShownText, Font.Name, Font.Style, bars)
                                  : QGlyphRun();
        if (!run.glyphIndexes().isEmpty()) {
            p.setPen(ToQColor(color));
            p.drawGlyphRun(QPointF(0, 0), run);
            for (const QRectF& bar : bars)
                p.fillRect(bar, ToQColor(color));
        } else {
            fillGlyphs(p, ToQColor(color), dc.Prepared);
        }
        p.setWorldTransform(old);
        p.setRenderHint(QPainter::Antialiasing, wasSmooth);
    }

    // A blank text stays visible and selectable by its frame; so does any text being dragged.
    const bool blank =
        ShownText.trimmed().isEmpty() && !IsComponentLabel() && !IsBoxLine && TypeCode != etContactText;
    const bool dragged = dc.Overlay && !dc.View.Modes.InsideGroup && !IsBoxLine;
    if ((blank || dragged) && !dc.Printing && !dc.Exporting) {
        for (int i = 0; i < 4; ++i)
            ConstructionLine(dc, dc.Map(Corners[size_t(i)]), dc.Map(Corners[size_t((i + 1) % 4)]),
                             1);
    }

    if (HasLinkArrow()) {
        const std::array<TRPoint, 7> arrow = LinkArrow();
        DrawSmallShape(dc, devicePolygon(dc, arrow.data(), 7), color, color, 1, true);
    }
    // Pen and brush are restored because the frame drawing changed them.
    p.setPen(oldPen);
    p.setBrush(oldBrush);
}

// ---------------------------------------------------------------------------- hit tests, bounds

bool TText::HitPoint(const TView& view, QPoint screen) const {
    // The arrow is tested first because it reaches beyond the frame and the box.
    const QPointF pt(screen);
    if (HasLinkArrow()) {
        const std::array<TRPoint, 7> a = LinkArrow();
        if (PointInPolygon(pt, ToScreen(view, TRPointArray(a.begin(), a.end())))) return true;
    }
    if (IsLinkText() || IsLinkTarget()) {
        const std::array<TRPoint, 6> f = TagFrame();
        // A tag is hit near its frame outline, within one scaled unit, through HitPolyline rather
        // than by the corner box.
        return HitPolyline(view, pt, ToScreen(view, TRPointArray(f.begin(), f.end())), true, true,
                           true, view.ScaleLength(1));
    }
    return PointInPolygon(pt, ToScreen(view, CornerArray()));
}

bool TText::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    if (IsLinkText() || IsLinkTarget()) {
        const std::array<TRPoint, 6> f = TagFrame();
        return PolygonHitsRect(ToScreen(view, TRPointArray(f.begin(), f.end())), rect, enclose);
    }
    return PolygonHitsRect(ToScreen(view, CornerArray()), rect, enclose);
}

TRRect TText::GetBounds() const {
    return BoundsOf(CornerArray());
}

TIRect TText::GetScreenRect(const TView& view) const {
    // The frame and the arrow reach outside the corners, so both are added to the box before it is
    // converted, and the result is widened by 2 pixels.
    TRRect r = GetBounds();
    if (IsLinkText() || IsLinkTarget()) {
        const std::array<TRPoint, 6> f = TagFrame();
        r = UnionRect(r, BoundsOf(TRPointArray(f.begin(), f.end())));
    }
    if (HasLinkArrow()) {
        // The arrow's tip reaches below the box: whatever repaints or culls by this rectangle
        // must include it.
        const std::array<TRPoint, 7> a = LinkArrow();
        r = UnionRect(r, BoundsOf(TRPointArray(a.begin(), a.end())));
    }
    return view.RepaintRect(r).Inflated(2);
}

// The anchor on the top edge, the same point that PlaceAt takes.
TRPoint TText::GetRefPoint() const {
    if (Alignment == taCenter) return Midpoint(Corners[0], Corners[1]);
    if (Alignment == taRight) return Corners[1];
    return Corners[0];
}

// Font.Color is kept in step because the SVG export writes with Font.Color.
void TText::SetColor(qint32 color) {
    TElement::SetColor(color);
    Font.Color = color;
}

bool TText::SnapToPoint(const TView& view, TRPoint& p) const {
    // Snapping to this text is only offered while texts alone are dragged, and never to a selected
    // text, which is the one being moved.
    if (!view.Modes.DragTextsOnly || Selected || view.Modes.SuspendElementSnap)
        return false;
    const TRPointArray c = CornerArray();
    // Snaps to the nearest corner when it lies within 20 of p.
    return SnapWithin(view, p, c[size_t(NearestPoint(p, c))], 20);
}

void TText::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    if (!modes.DragTextsOnly || Selected) return;
    // The pointers are into the Corners array itself, so they stay valid as long as this text
    // exists.
    for (TRPoint& c : Corners)
        points.push_back(&c);
}

// ---------------------------------------------------------------------------------- transforms

void TText::MoveBy(TRPoint v) {
    MovePoints(Corners, v);
}

void TText::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoints(Corners, c, fx, fy);
    const TRRect b = GetBounds();
    // For example, fy = 0 flattens the box; nudging the corners by 0.1 keeps the height non-zero
    // so that later scaling can grow it again.
    if (b.Width() < 0.01 || b.Height() < 0.01) {
        // A collapsed box could never be scaled back; keep it open.
        Corners[1].X += 0.1f;
        Corners[2].X += 0.1f;
        Corners[2].Y += 0.1f;
        Corners[3].Y += 0.1f;
    }
    // The font height follows the scaled box, rounded and capped at kMaxTextHeight.
    Font.Height = std::min(heightOf(CurrentHeight(), Font.Height, kMaxTextHeight), kMaxTextHeight);
    Measure();
    LayoutDirty = true;
}

void TText::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoints(Corners, c, sx, sy);
}

void TText::RotateCorners(TRPoint c, double radians) {
    RotatePoints(Corners, c, radians);
}

void TText::RotateAt(TRPoint c, double radians) {
    const TTextTransformState& t = g_TextTransform;
    // Otherwise the corners turn with everything else: with rotation of texts on and Shift not
    // held, for a dimension label, or when a single element is rotated.
    if ((g_TextSettings.RotateTexts && !t.ShiftHeld) || t.DimensionLabel || t.SingleElement) {
        RotateCorners(c, radians);
        return;
    }
    // The text keeps its orientation: only its centre goes round.
    const TRPoint m = Midpoint(Corners[0], Corners[2]);
    TRPoint moved = m;
    RotatePoint(moved, c, radians);
    MoveBy(moved - m);
}

void TText::MirrorX(TRPoint axis) {
    MirrorPointsX(Corners, axis);
    const TTextTransformState& t = g_TextTransform;
    // Unless mirrored texts are wanted, swapping each pair of corners restores the left-to-right
    // order, so the text stays readable and only its place is mirrored.
    if (!(g_TextSettings.MirrorTexts || t.ShiftHeld || t.SingleElement)) {
        std::swap(Corners[0], Corners[1]);
        std::swap(Corners[2], Corners[3]);
    }
    // Left and right alignment swap, so the anchor moves with the mirrored side.
    if (Alignment == taLeft)
        Alignment = taRight;
    else if (Alignment == taRight)
        Alignment = taLeft;
    LayoutDirty = true;
}

void TText::MirrorY(TRPoint axis) {
    MirrorPointsY(Corners, axis);
    const TTextTransformState& t = g_TextTransform;
    if (!(g_TextSettings.MirrorTexts || t.ShiftHeld || t.SingleElement)) {
        // Swaps top and bottom back so that the glyphs stay upright.
        std::swap(Corners[0], Corners[3]);
        std::swap(Corners[1], Corners[2]);
    }
    LayoutDirty = true;
}

// ------------------------------------------------------------------------------------------ SVG

void TText::WriteSvg(TSVG& svg) const {
    // An export shows the texts as they are now, as drawing does.
    const_cast<TText*>(this)->RefreshShownText();
    WriteSvgClipped(svg, QString());
}

// CoordFactor 100 matches the ×100 scaling in svgPoint and world, so coordinates are written with
// two decimals. It is set back to 1 at the end so that writes after this one are unaffected.
void TText::WriteSvgClipped(TSVG& svg, const QString& clipName) const {
    const QString clip =
        clipName.isEmpty() ? QString() : QStringLiteral("clip-path=\"url(#%1)\"").arg(clipName);
    const QString background =
        clip.isEmpty() ? kSvgBackgroundStyle : kSvgBackgroundStyle + QLatin1Char(' ') + clip;
    svg.CoordFactor = 100;
    if (IsLinkText() || IsLinkTarget()) {
        const std::array<TRPoint, 6> f = TagFrame();
        // The tag frame has a stroke width of 1 in the font colour and is filled only when Fill is
        // set.
        svg.BeginPath(1, 0, background, true, Fill, FillColorText, Font.Color);
        writeSvgPolygonPath(svg, f.data(), 6);
        svg.EndPath();
    } else if (Fill) {
        // A background alone has no stroke; BeginPath writes width 0 unchanged.
        svg.BeginPath(0, 0, background, false, true, FillColorText, FillColorText);
        writeSvgPolygonPath(svg, Corners.data(), 4);
        svg.EndPath();
    }

    // The contours in the order of the run (the drawing cache holds them last first).
    QList<QPolygonF> polys;
    // A dirty layout is laid out afresh into a local run, so this const method leaves GlyphCache
    // alone. The clean cache has its subpaths reversed back into run order.
    if (LayoutDirty) {
        TGlyphRun run;
        LayoutGlyphRun(ShownText, Font.Name, Font.Style, true, run);
        polys = run.Outline.toSubpathPolygons();
    } else {
        polys = GlyphCache.toSubpathPolygons();
        std::reverse(polys.begin(), polys.end());
    }
    const QTransform t = GlyphTransform();
    if (!polys.isEmpty()) {
        // Glyphs are filled non-zero, as on the screen.
        svg.BeginPath(0, 0, clip, false, true, Font.Color, Font.Color, TSvgFillRule::NonZero);
        for (const QPolygonF& poly : polys) {
            qsizetype n = poly.size();
            // A repeated closing point is dropped because Z closes the contour. Contours of fewer
            // than 3 points are skipped.
            if (n > 1 && poly.first() == poly.last()) --n;
            if (n < 3) continue;
            // Maps a run-space point through the box and then scales it by 100 for CoordFactor.
            auto world = [&](qsizetype i) {
                const QPointF q = t.map(poly[i]);
                return QPoint(RoundPixel(q.x() * 100), RoundPixel(q.y() * 100));
            };
            svg.PathMoveTo(world(0));
            // PointBuffer is overwritten for each contour; SetPoint grows it for contours longer
            // than its size.
            for (qsizetype i = 1; i < n; ++i)
                svg.SetPoint(int(i - 1), world(i));
            svg.PathLineTo(int(n - 1));
            svg.PathClose();
        }
        svg.EndPath();
    }

    if (HasLinkArrow()) {
        const std::array<TRPoint, 7> a = LinkArrow();
        svg.BeginPath(0, 0, clip, true, true, Font.Color, Font.Color);
        writeSvgPolygonPath(svg, a.data(), 7);
        svg.EndPath();
    }
    svg.CoordFactor = 1;
}

// -------------------------------------------------------------------------------------- records

void TText::SaveToStream(TStreamWriter& s) const {
    // The shown text is stored with the record: bring it up to date first.
    if (PlaceholdersPresent()) const_cast<TText*>(this)->RefreshShownText();
    // The field order here must match what LoadFromStream reads for version 80 and later.
    SaveHeader(s);
    for (const TRPoint& p : Corners) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    s.WriteString(SourceText);
    WriteCountedShortString(s, Font.Name);
    s.WriteU8(Font.Style);
    s.WriteI32(Font.Color);
    s.WriteI32(Font.Height);
    s.WriteI32(Alignment);
    s.WriteBool(LinkTargetReleased);
    s.WriteString(ExternalLink);
    writeGuid(s, Id);
    writeGuid(s, LinkTarget);
    s.WriteBool(Fill);
    s.WriteI32(FillColorText);
    s.WriteBool(ReverseDirection);
    // ShownText is only written for texts with placeholders or for designators; LoadFromStream
    // tests the same condition before reading it.
    if (PlaceholdersPresent() || IsDesignator) s.WriteString(ShownText);
}

// Version thresholds: below 60 the old positional layout. 62 adds the stored shown text. 63 adds
// the width measured as now. 70 adds a 32-bit alignment and the external link. 80 adds Unicode
// strings, the GUIDs, the fill, and the reversed direction.
void TText::LoadFromStream(TStreamReader& s) {
    const int v = VersionOf(s);
    ++g_TextLinkStamp;
    LoadHeader(s);
    if (v < 60) {
        loadOld(s);
        return;
    }
    for (TRPoint& p : Corners) {
        p.X = s.ReadF32();
        p.Y = s.ReadF32();
    }
    const bool unicode = v >= 80;
    SourceText = unicode ? s.ReadString() : ReadCountedShortString(s);
    Font.Name = ReadCountedShortString(s);
    Font.Style = s.ReadU8();
    Font.Color = s.ReadI32();
    Font.Height = s.ReadI32();
    // Before version 70, a non-zero byte meant right alignment and zero meant left.
    Alignment = v >= 70 ? s.ReadI32() : (s.ReadU8() != 0 ? taRight : taLeft);
    LinkTargetReleased = s.ReadBool();
    LegacyLinkTarget.clear();
    // Records before version 80 name their link target by a string instead of a GUID.
    if (!unicode) LegacyLinkTarget = ReadCountedShortString(s);
    ExternalLink.clear();
    if (v >= 70) ExternalLink = unicode ? s.ReadString() : ReadCountedShortString(s);
    if (v >= 80) {
        readGuid(s, Id);
        readGuid(s, LinkTarget);
        Fill = s.ReadBool();
        FillColorText = s.ReadI32();
        ReverseDirection = s.ReadBool();
    } else {
        // Fields that first appear in version 80 get their defaults.
        LinkTarget = TGuid{};
        Fill = false;
        FillColorText = clWhite;
        ReverseDirection = false;
    }
    if (v >= 62 && (PlaceholdersPresent() || IsDesignator))
        ShownText = unicode ? s.ReadString() : ReadCountedShortString(s);
    else
        ShownText = SourceText;
    repairLoadedFont(Font);
    LayoutDirty = true;
    if (v >= 63) {
        Measure();
        return;
    }
    // Older versions measured the text extent plus the outer bearings of the first character;
    // stretch the box to the width measured now.
    Measure();
    TGlyphFace& face = GlyphFace(Font.Name, Font.Style);
    // An empty text is measured as a single space so that codes.first() exists.
    const QList<uint> codes = (ShownText.isEmpty() ? QStringLiteral(" ") : ShownText).toUcs4();
    double extent = 0;
    for (uint c : codes)
        extent += face.Metrics(c).Advance;
    const TGlyphMetrics& first = face.Metrics(codes.first());
    // The first character's bearings count only when it has a black area. The old width adds their
    // magnitudes to the sum of advances, so for example an old width of 120 against 100 now
    // stretches the box by 100/120.
    const double a = first.BlackRight > 0 ? first.BlackLeft : 0;
    const double cw = first.BlackRight > 0 ? first.Advance - first.BlackRight : 0;
    const double old = (extent + std::fabs(a) + std::fabs(cw)) * Font.Height / kReferenceHeight;
    if (old > 0 && GlyphWidth > 0)
        StretchWidth(GlyphWidth / old, Alignment == taRight ? taRight : taLeft);
    LayoutDirty = true;
}

void TText::loadOld(TStreamReader& s) {
    TRPoint pos;
    // Positions in these records are rounded to whole units.
    pos.X = float(RoundHalfEven(s.ReadF32()));
    pos.Y = float(RoundHalfEven(s.ReadF32()));
    SourceText = ShownText = ReadCountedShortString(s);
    const qint32 quarterTurns = s.ReadI32();
    // The font name is read as a fixed 21-byte short string.
    Font.Name = s.ReadShortString(21);
    Font.Style = s.ReadU8();
    Font.Color = s.ReadI32();
    Font.Height = s.ReadI32();
    Alignment = taLeft;
    // The alignment byte only exists from version 50.
    if (VersionOf(s) >= 50 && s.ReadU8() != 0) Alignment = taRight;
    ExternalLink.clear();
    LinkTarget = TGuid{};
    Fill = false;
    FillColorText = clWhite;
    ReverseDirection = false;
    repairLoadedFont(Font);
    Measure();
    const QSizeF sz = GetSize();
    Corners = {pos, TRPoint{float(pos.X + sz.width()), pos.Y},
               TRPoint{float(pos.X + sz.width()), float(pos.Y + sz.height())},
               TRPoint{pos.X, float(pos.Y + sz.height())}};
    // Normalises any count, negative included, to 0..3: -1 becomes 3. q quarter turns become a
    // rotation of 360 - 90q degrees about the stored position, for example 270 degrees for q = 1.
    const int q = int(((qint64(quarterTurns) % 4) + 4) % 4);
    if (q != 0) RotateCorners(pos, (360 - 90 * q) * kPi / 180);
    LayoutDirty = true;
}

// ------------------------------------------------------------------------------------- dumping

namespace {
QJsonArray cornersJson(const std::array<TRPoint, 4>& c) {
    QJsonArray a;
    for (const TRPoint& p : c)
        a.append(QJsonArray{double(p.X), double(p.Y)});
    return a;
}
QJsonObject fontJson(const TTextFont& f) {
    return QJsonObject{{QStringLiteral("Name"), f.Name},
                       {QStringLiteral("Style"), f.Style},
                       {QStringLiteral("Color"), f.Color},
                       {QStringLiteral("Height"), f.Height}};
}
QString guidText(const TGuid& g) {
    // 32 lowercase hex digits in stored byte order.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(g.data()), 16).toHex());
}
} // namespace

bool TText::DumpTypeFields(QJsonObject& o) const {
    o.insert(QStringLiteral("Corners"), cornersJson(Corners));
    o.insert(QStringLiteral("SourceText"), SourceText);
    o.insert(QStringLiteral("ShownText"), ShownText);
    o.insert(QStringLiteral("Font"), fontJson(Font));
    o.insert(QStringLiteral("Alignment"), Alignment);
    o.insert(QStringLiteral("LinkTargetReleased"), LinkTargetReleased);
    o.insert(QStringLiteral("ExternalLink"), ExternalLink);
    o.insert(QStringLiteral("Id"), guidText(Id));
    o.insert(QStringLiteral("LinkTarget"), guidText(LinkTarget));
    o.insert(QStringLiteral("Fill"), Fill);
    o.insert(QStringLiteral("FillColorText"), FillColorText);
    o.insert(QStringLiteral("ReverseDirection"), ReverseDirection);
    return true;
}

QJsonObject TextFontJson(const TTextFont& f) {
    return fontJson(f);
}
QJsonArray TextCornersJson(const std::array<TRPoint, 4>& c) {
    return cornersJson(c);
}
