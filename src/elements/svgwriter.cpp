// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/svgwriter.h"

#include "platform/savefile.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kInitialPoints = 5001;

QString num(qint64 v) {
    return QString::number(v);
}
} // namespace

QString XmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

TSVG::TSVG() : PointBuffer(kInitialPoints) {}

// A negative index is ignored rather than stored; an index past the end grows the buffer to index
// + 1 entries, so index 6000 on the first 5001-entry buffer leaves 6001 entries, with the new ones
// in between default-constructed.
void TSVG::SetPoint(int index, QPoint p) {
    if (index < 0) return;
    if (size_t(index) >= PointBuffer.size()) PointBuffer.resize(size_t(index) + 1);
    PointBuffer[size_t(index)] = p;
}

void TSVG::Create(int width, int height, const QString& title) {
    // Starts a new document by dropping every earlier line. ClipCount is not touched here, so clip
    // names keep counting from any earlier document.
    SvgLines.clear();
    // The physical size is the world size divided by 10 with integer division, since one world
    // unit is 0.1 mm: width 2975 gives width="297mm" but viewBox 0 0 2975. The stylesheet gives
    // every polyline, polygon, path and circle round caps and joins; an element can override this
    // with an inline style attribute.
    SvgLines << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
             << QStringLiteral("<!-- Created with \"Kavro\" -->")
             << QStringLiteral("<svg version=\"1.1\" baseProfile=\"full\"")
             << QStringLiteral("xmlns=\"http://www.w3.org/2000/svg\"")
             << QStringLiteral("width=\"%1mm\" height=\"%2mm\"").arg(width / 10).arg(height / 10)
             << QStringLiteral("viewBox=\"0 0 %1 %2\">").arg(width).arg(height)
             << QStringLiteral("<title>") + XmlEscaped(title) + QStringLiteral("</title>")
             << QStringLiteral("<defs>") << QStringLiteral("<style type=\"text/css\">")
             << QStringLiteral("<![CDATA[")
             << QStringLiteral("polyline {stroke-linecap:round; stroke-linejoin:round}")
             << QStringLiteral("polygon {stroke-linecap:round; stroke-linejoin:round}")
             << QStringLiteral("path {stroke-linecap:round; stroke-linejoin:round}")
             << QStringLiteral("circle {stroke-linecap:round; stroke-linejoin:round}")
             << QStringLiteral("]]>") << QStringLiteral("</style>") << QStringLiteral("</defs>");
}

// Byte 0 of the colour is red, byte 1 green and byte 2 blue; byte 3 is dropped by the masks. For
// example 0x00FF8000 gives "rgb(0,128,255)". The quotes are part of the result, so callers append
// it straight after "fill=" or "stroke=".
QString TSVG::ColorText(qint32 color) {
    if (color < 0) color = 0;
    return QStringLiteral("\"rgb(%1,%2,%3)\"")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

// Factors other than 10, 100 and 1000 print the integer as it is. For the others the absolute
// value is padded with leading zeros to one digit more than the decimals, and then the point is
// inserted. For example, factor 10 and v = 7 give "7", padded to "07" and then "0.7". Factor 100
// and v = -1234 give "12.34" and then "-12.34".
QString TSVG::CoordText(qint32 v) const {
    int decimals = 0;
    switch (CoordFactor) {
    case 10:
        decimals = 1;
        break;
    case 100:
        decimals = 2;
        break;
    case 1000:
        decimals = 3;
        break;
    default:
        return num(v);
    }
    // The value is widened to 64 bits before llabs, so even the most negative qint32 has a
    // positive magnitude.
    QString digits = num(std::llabs(qint64(v)));
    if (digits.size() < decimals + 1)
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

// The pattern lengths scale with the stroke width, which is raised to at least 1. For example,
// style 2 at width 3 gives stroke-dasharray="24,15". Style 0 and any style above 7 give "none".
// The callers here only ask for styles above 0.
QString TSVG::DashAttribute(int style, int width) {
    const qint64 w = width < 1 ? 1 : width;
    QList<qint64> p;
    switch (style) {
    case 1:
        p = {2 * w, 4 * w};
        break;
    case 2:
        p = {8 * w, 5 * w};
        break;
    case 3:
        p = {2 * w, 4 * w, 8 * w, 4 * w};
        break;
    case 4:
        p = {2 * w, 4 * w, 2 * w, 4 * w, 8 * w, 4 * w};
        break;
    case 5:
        // A zero-length dash with round caps draws dots spaced 2 × width apart.
        p = {0, 2 * w};
        break;
    case 6:
        p = {0, 4 * w};
        break;
    case 7:
        p = {w, 6 * w};
        break;
    default:
        return QStringLiteral("stroke-dasharray=\"none\"");
    }
    QStringList parts;
    for (qint64 v : p)
        parts << num(v);
    return QStringLiteral("stroke-dasharray=\"") + parts.join(QLatin1Char(',')) + QLatin1Char('"');
}

// The count is clamped to 0 .. PointBuffer.size(), so a count larger than the filled part reads
// stale or default points rather than past the end. The reserve of 12 characters per point is only
// a size hint.
QString TSVG::pointsText(int count) const {
    QString s;
    const int n = count < 0 ? 0 : std::min<int>(count, int(PointBuffer.size()));
    s.reserve(n * 12);
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += QLatin1Char(' ');
        s += CoordText(PointBuffer[size_t(i)].x());
        s += QLatin1Char(' ');
        s += CoordText(PointBuffer[size_t(i)].y());
    }
    return s;
}

// Even-odd is written explicitly. Non-zero writes nothing because it is SVG's default. While
// m_clipDepth is above 0 the rule is written as clip-rule, which is the attribute that governs
// shapes inside a clipPath.
QString TSVG::fillText(bool fill, qint32 color, TSvgFillRule rule) const {
    if (!fill) return QStringLiteral("fill=\"none\"");
    QString s = QStringLiteral("fill=") + ColorText(color);
    if (rule == TSvgFillRule::EvenOdd)
        s += m_clipDepth > 0 ? QStringLiteral(" clip-rule=\"evenodd\"")
                             : QStringLiteral(" fill-rule=\"evenodd\"");
    return s;
}

// Width 0 is written as 1, so lines, polylines, polygons and circles always have a visible stroke.
// BeginPath does not use this and writes its width as given.
static QString widthText(int width) {
    return num(width == 0 ? 1 : width);
}

void TSVG::AddLine(QPoint a, QPoint b, qint32 color, int width, const QString& clipName) {
    QString s =
        QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" fill=\"none\" stroke=")
            .arg(CoordText(a.x()), CoordText(a.y()), CoordText(b.x()), CoordText(b.y()));
    s += ColorText(color);
    s += QStringLiteral(" stroke-width=\"") + widthText(width) + QLatin1Char('"');
    // The clip name is the one returned by BeginClipPath; an empty name leaves the line unclipped.
    if (!clipName.isEmpty())
        s += QStringLiteral(" clip-path=\"url(#") + clipName + QStringLiteral(")\"");
    s += QStringLiteral("/>");
    SvgLines << s;
}

// The points are the first count entries of PointBuffer, which the caller fills through SetPoint
// beforehand.
void TSVG::AddPolyline(int count, int width, int dashStyle, qint32 color) {
    QString s = QStringLiteral("<polyline points=\"") + pointsText(count) +
                QStringLiteral("\" fill=\"none\" stroke=") + ColorText(color) +
                QStringLiteral(" stroke-width=\"") + widthText(width) + QLatin1Char('"');
    // The dash pattern is derived from the stroke width as passed, so width 0 is dashed as width 1
    // by DashAttribute.
    if (dashStyle > 0) s += QLatin1Char(' ') + DashAttribute(dashStyle, width);
    s += QStringLiteral("/>");
    SvgLines << s;
}

void TSVG::AddPolygon(int count, int width, bool stroke, bool fill, qint32 fillColor,
                      qint32 strokeColor, int dashStyle) {
    // Polygons are always filled even-odd, whatever rule the caller may have in mind.
    QString s = QStringLiteral("<polygon points=\"") + pointsText(count) + QStringLiteral("\" ") +
                fillText(fill, fillColor, TSvgFillRule::EvenOdd) + QStringLiteral(" stroke=") +
                (stroke ? ColorText(strokeColor) : QStringLiteral("\"none\"")) +
                QStringLiteral(" stroke-width=\"") + widthText(width) + QLatin1Char('"');
    if (dashStyle > 0) s += QLatin1Char(' ') + DashAttribute(dashStyle, width);
    s += QStringLiteral("/>");
    SvgLines << s;
}

void TSVG::AddCircle(QPoint centre, int radius, bool stroke, bool fill, qint32 fillColor,
                     qint32 strokeColor, int dashStyle, int width) {
    // The radius goes through CoordText like the centre, so it follows CoordFactor.
    QString s = QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=")
                    .arg(CoordText(centre.x()), CoordText(centre.y()), CoordText(radius)) +
                (fill ? ColorText(fillColor) : QStringLiteral("\"none\"")) +
                QStringLiteral(" stroke=") +
                (stroke ? ColorText(strokeColor) : QStringLiteral("\"none\"")) +
                QStringLiteral(" stroke-width=\"") + widthText(width) + QLatin1Char('"');
    if (dashStyle > 0) s += QLatin1Char(' ') + DashAttribute(dashStyle, width);
    s += QStringLiteral("/>");
    SvgLines << s;
}

// Leaves PathText open after d=" so that the segment calls can append to it. Segment calls must
// come between BeginPath and EndPath: any earlier text in PathText is overwritten here, and
// segments appended without a BeginPath end up in whatever PathText holds. extra is appended
// verbatim, so it must already be valid attribute text.
void TSVG::BeginPath(int width, int dashStyle, const QString& extra, bool stroke, bool fill,
                     qint32 fillColor, qint32 strokeColor, TSvgFillRule rule) {
    PathText = QStringLiteral("<path ") + fillText(fill, fillColor, rule) +
               QStringLiteral(" stroke=") +
               (stroke ? ColorText(strokeColor) : QStringLiteral("\"none\"")) +
               QStringLiteral(" stroke-width=\"") + num(width) + QLatin1Char('"');
    if (dashStyle > 0) PathText += QLatin1Char(' ') + DashAttribute(dashStyle, width);
    if (!extra.isEmpty()) PathText += QLatin1Char(' ') + extra;
    PathText += QStringLiteral(" d=\"");
}

void TSVG::PathMoveTo(QPoint p) {
    PathText += QStringLiteral(" M ") + CoordText(p.x()) + QLatin1Char(' ') + CoordText(p.y());
}

// One L command followed by all the points; SVG treats the extra coordinate pairs as further line
// segments.
void TSVG::PathLineTo(int count) {
    PathText += QStringLiteral(" L");
    const int n = count < 0 ? 0 : std::min<int>(count, int(PointBuffer.size()));
    for (int i = 0; i < n; ++i)
        PathText += QLatin1Char(' ') + CoordText(PointBuffer[size_t(i)].x()) + QLatin1Char(' ') +
                    CoordText(PointBuffer[size_t(i)].y());
}

void TSVG::PathQuadTo(QPoint control, QPoint end) {
    PathText += QStringLiteral(" Q ") + CoordText(control.x()) + QLatin1Char(' ') +
                CoordText(control.y()) + QLatin1Char(' ') + CoordText(end.x()) + QLatin1Char(' ') +
                CoordText(end.y());
}

void TSVG::PathCubicTo(QPoint c1, QPoint c2, QPoint end) {
    PathText += QStringLiteral(" C %1 %2 %3 %4 %5 %6")
                    .arg(c1.x())
                    .arg(c1.y())
                    .arg(c2.x())
                    .arg(c2.y())
                    .arg(end.x())
                    .arg(end.y());
}

// The x-axis rotation and sweep flag are always 0, so every arc is drawn counter-clockwise in
// SVG's y-down space; only the large-arc flag varies.
void TSVG::PathArcTo(QPoint end, int rx, int ry, bool largeArc) {
    PathText += QStringLiteral(" A ") + CoordText(rx) + QLatin1Char(' ') + CoordText(ry) +
                QStringLiteral(" 0 ") + (largeArc ? QLatin1Char('1') : QLatin1Char('0')) +
                QStringLiteral(" 0 ") + CoordText(end.x()) + QLatin1Char(' ') + CoordText(end.y());
}

void TSVG::PathClose() {
    PathText += QStringLiteral(" Z");
}

// Closes the d attribute and the element, then clears PathText so a stray segment call after this
// cannot change the stored line.
void TSVG::EndPath() {
    PathText += QStringLiteral("\" />");
    SvgLines << PathText;
    PathText.clear();
}

// Every clip path gets its own <defs> wrapper, so it can be started anywhere in the line list. The
// shapes written before EndClipPath become its content, and m_clipDepth makes fillText write
// clip-rule for them.
QString TSVG::BeginClipPath() {
    const QString name = QStringLiteral("Clip_") + num(ClipCount);
    SvgLines << QStringLiteral("<defs>")
             << QStringLiteral("<clipPath id=\"") + name + QStringLiteral("\">");
    ++ClipCount;
    ++m_clipDepth;
    return name;
}

void TSVG::EndClipPath() {
    SvgLines << QStringLiteral("</clipPath>") << QStringLiteral("</defs>");
    if (m_clipDepth > 0) --m_clipDepth;
}

// The closing tag is added here and never stored in SvgLines, so ToBytes may be called at any time
// and lines may still be appended afterwards.
QByteArray TSVG::ToBytes() const {
    QByteArray out;
    for (const QString& line : SvgLines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    out += "</svg>\r\n";
    return out;
}

// The error fields are reset first, so after a success they describe no old failure.
// WriteFileSafely receives the address of ErrorNumber and fills in the system's reason.
bool TSVG::SaveToFile(const QString& fileName) {
    ErrorString.clear();
    ErrorNumber = 0;
    if (WriteFileSafely(fileName, ToBytes(), {}, &ErrorNumber)) return true;
    ErrorString = QStringLiteral("cannot write %1").arg(fileName);
    return false;
}
