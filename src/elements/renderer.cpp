// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/renderer.h"

#include "elements/svgwriter.h"
#include "elements/element.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

TRenderSettings g_RenderSettings;
TSelectionColors g_SelectionColors;

namespace {
// Qt measures dash entries in pen widths, and treats widths below one pixel as one.
constexpr double kZeroDash = 0.01; // a zero-length dash still draws its round cap
// Diagonal lines x ± y = c spaced by step along x lie step / √2 apart, so the step is multiplied
// by about √2 to keep the perpendicular spacing of straight hatching.
constexpr double kDiagonalStep = 1.414213;
// Beyond this many hatch lines (damaged sizes) the step is widened instead.
constexpr double kMaxHatchLines = 200000;

// Strokes up to this width are drawn with square caps and bevel joins, and straight ones as
// separate segments.
constexpr double kThinStroke = 2.5;
// Thin strokes that would cut more dashes than this fall back to the painter's own stroking.
constexpr double kMaxThinDashes = 20000;

// Fill styles 4, 5 and 7 contain diagonal lines, as HatchLines draws them.
bool hatchIsDiagonal(int style) {
    return style == 4 || style == 5 || style == 7;
}

// Sets a dash pattern given in pixels on a pen of the given pixel width.
void applyPixelPattern(QPen& pen, const double* px, int count, double pixelWidth) {
    // Negative entries count as zero, and entries are divided by the pen width, at least 1, since
    // the pen measures dashes in widths. Example: pixelWidth 2, px {4, 6} gives {2, 3}; pixelWidth
    // 0.5 keeps {4, 6}.
    if (count <= 0) return;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += std::max(px[i], 0.0);
    if (sum < 1) return; // a pattern shorter than a pixel draws solid
    const double unit = std::max(pixelWidth, 1.0);
    QList<qreal> pattern;
    pattern.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double e = std::max(px[i], 0.0) / unit;
        pattern << (e <= 0 ? kZeroDash : e);
    }
    pen.setDashPattern(pattern);
}

constexpr double kMaxPenWidth = 32767;

QPen basePen(qint32 color, double pixelWidth, bool roundCaps, bool roundJoins) {
    QPen pen(ToQColor(color));
    // The pen refuses widths below 0 or from 32768 px on and would draw 1 px instead: a
    // damaged width draws as the thinnest line, a huge one (thick line at high zoom) as the
    // widest the pen takes, which still covers any view.
    if (!(pixelWidth >= 0)) pixelWidth = 0;
    pixelWidth = std::min(pixelWidth, kMaxPenWidth);
    pen.setWidthF(pixelWidth);
    // Up to 2.5 px a round cap or join differs from a square cap or bevel by less than a
    // quarter pixel, and costs the painter several times as much.
    const bool thin = pixelWidth <= kThinStroke;
    pen.setCapStyle(roundCaps && !thin ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(thin ? Qt::BevelJoin : roundJoins ? Qt::RoundJoin : Qt::MiterJoin);
    pen.setMiterLimit(5); // ten half widths
    return pen;
}

// Antialiased pens measure dashes in stroke widths (pattern with w = 1); a zero world width
// scales them by zoom X / 0.5 so the thinnest line keeps its dash lengths on paper.
QPen smoothPen(const TView& view, qint32 color, double strokeWidth, int dashStyle, bool roundJoins,
               double worldWidth) {
    QPen pen = basePen(color, strokeWidth, true, roundJoins);
    if (dashStyle > 0 && dashStyle <= 7) {
        // The pattern is built for width 1 and scaled here. Example: style 2 gives {8, 5}; with
        // strokeWidth 3 and a nonzero world width px is {24, 15}, which applyPixelPattern turns
        // back into {8, 5} pen widths.
        const TDashPattern d = DashPattern(dashStyle, 1, false, view);
        double factor = strokeWidth;
        if (worldWidth == 0) factor *= view.ZoomX / kMinSmoothWidth;
        double px[6];
        for (int i = 0; i < d.Count; ++i)
            px[i] = d.Entries[i] * factor;
        applyPixelPattern(pen, px, d.Count, strokeWidth);
    }
    return pen;
}

// Thin strokes go to the painter as separate square-capped segments (curves flattened to within
// a quarter pixel, dashes cut here): their union covers the round joins and caps to within a
// fraction of a pixel, and the painter rasterizes lone segments several times faster than a
// joined outline.
bool strokeThin(QPainter& p, const QPainterPath& path, const QPen& pen) {
    const double w = pen.widthF();
    // Returning false leaves the stroke to the caller's strokePath.
    if (w > kThinStroke) return false;
    const int n = path.elementCount();

    std::vector<double> pattern;
    double period = 0;
    if (pen.style() == Qt::CustomDashLine) {
        // Dash entries are turned back into pixels, and those under 0.05 px become zero; an odd
        // count or an empty period falls back to the painter.
        const double unit = std::max(w, 1.0); // the painter's dash unit
        for (qreal e : pen.dashPattern()) {
            const double px = e * unit;
            pattern.push_back(px < 0.05 ? 0 : px);
            period += pattern.back();
        }
        if (pattern.size() % 2 || period <= 0) return false;
    }

    std::vector<QLineF> lines;
    lines.reserve(size_t(n));
    size_t idx = 0;
    double remaining = 0, length = 0;
    bool on = true;
    QPointF last;
    bool tooMany = false;
    // Walks the dash pattern along a segment: remaining is what is left of the current dash or
    // gap. Example: pattern {4, 6}, fresh segment of length 10: the dash 0 .. 4 is emitted, then
    // the gap of 6 ends exactly at the segment's end with remaining 0, so the next segment starts
    // with a dash.
    auto lineTo = [&](QPointF q) {
        if (pattern.empty()) {
            lines.emplace_back(last, q);
            last = q;
            return;
        }
        const double L = QLineF(last, q).length();
        length += L;
        // length covers the whole path so far; divided by the period it estimates the dash count.
        if (length / period > kMaxThinDashes) {
            tooMany = true;
            return;
        }
        const QPointF d = L > 0 ? (q - last) / L : QPointF();
        double t = 0;
        while (L - t > remaining) {
            if (on) lines.emplace_back(last + d * t, last + d * (t + remaining));
            t += remaining;
            idx = (idx + 1) % pattern.size();
            remaining = pattern[idx];
            on = !on;
        }
        if (on) lines.emplace_back(last + d * t, q);
        remaining -= L - t;
        last = q;
    };
    for (int i = 0; i < n && !tooMany; ++i) {
        const QPainterPath::Element& el = path.elementAt(i);
        const QPointF q(el.x, el.y);
        // Each subpath restarts the pattern at its first dash.
        if (el.isMoveTo()) {
            idx = 0;
            remaining = pattern.empty() ? 0 : pattern[0];
            on = true;
            last = q;
        } else if (el.isLineTo()) {
            lineTo(q);
        } else if (el.isCurveTo() && i + 2 < n) {
            const QPointF p0 = last, p1 = q;
            const QPointF p2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            i += 2;
            // Uniform steps: the chord error is at most |B''| / (8 steps^2), |B''| <= 6 dd.
            const QPointF a = p0 - 2 * p1 + p2, b = p1 - 2 * p2 + p3;
            const double dd = std::max(std::hypot(a.x(), a.y()), std::hypot(b.x(), b.y()));
            // Steps for a chord error of at most a quarter pixel. Example: dd 12 gives sqrt(36) =
            // 6 steps. The result is clamped to 256, and a value below 1 or NaN gives a single
            // step.
            const double want = std::ceil(std::sqrt(6 * dd / (8 * 0.25)));
            const int steps = want >= 1 && want <= 256 ? int(want) : want > 256 ? 256 : 1;
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps, m = 1 - t;
                lineTo(m * m * m * p0 + 3 * m * m * t * p1 + 3 * m * t * t * p2 + t * t * t * p3);
            }
        }
    }
    if (tooMany) return false;
    // The dashes are already cut, so the lines are drawn as one solid square-capped batch.
    QPen solid(pen.brush(), w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(solid);
    p.drawLines(lines.data(), int(lines.size()));
    return true;
}

// A dashed stroke of more dashes than this (a damaged point far out, an absurd zoom) is drawn
// solid: dashing it would hold the program for minutes.
constexpr double kMaxDashes = 100000;

// For curves this is the control polygon, never shorter than the curve itself, so the dash
// estimate errs high.
double pathLength(const QPainterPath& path) {
    double length = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element& a = path.elementAt(i - 1);
        const QPainterPath::Element& b = path.elementAt(i);
        if (!b.isMoveTo()) length += std::hypot(b.x - a.x, b.y - a.y); // control polygon for curves
    }
    return length;
}

void stroke(QPainter& p, const QPainterPath& path, const QPen& pen) {
    if (pen.style() == Qt::CustomDashLine) {
        double period = 0;
        for (qreal e : pen.dashPattern())
            period += e;
        // The period is converted from pen widths to pixels with the same unit the painter uses.
        period *= std::max(pen.widthF(), 1.0);
        const double length = pathLength(path);
        if (!(length / period <= kMaxDashes)) { // also for lengths that are not finite
            QPen solid = pen;
            solid.setStyle(Qt::SolidLine);
            p.strokePath(path, solid);
            return;
        }
    }
    // Thin strokes go the segment route when possible; otherwise, or when that fails, the painter
    // strokes the path.
    if (!strokeThin(p, path, pen)) p.strokePath(path, pen);
}

void strokeLine(QPainter& p, QPointF a, QPointF b, const QPen& pen) {
    QPainterPath path(a);
    path.lineTo(b);
    stroke(p, path, pen);
}

QRectF deviceRect(const TIRect& r) {
    // Differences are taken in double so that extreme integer coordinates do not overflow.
    return QRectF(r.Left, r.Top, double(r.Right) - r.Left, double(r.Bottom) - r.Top);
}
} // namespace

// Saves the painter state on construction and restores it on destruction, so every return from a
// scope restores clip, pen and hints.
TPainterSave::TPainterSave(QPainter& p) : m_painter(p) {
    p.save();
}
TPainterSave::~TPainterSave() {
    m_painter.restore();
}

bool HasNoSmoothingArgument(const QStringList& args) {
    // Matches the whole argument case-insensitively.
    for (const QString& a : args)
        if (a.toLower() == QLatin1String("/nod2d")) return true;
    return false;
}

QColor ToQColor(qint32 color) {
    // Negative values become black; the low byte is red, then green, then blue.
    if (color < 0) color = 0;
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

qint32 HatchSelectionColor(qint32 fillColor) {
    // Chooses by the sum of the three channels. Example: white sums to 765, above 705, giving
    // Third; black sums to 0, giving Main.
    const int s = (fillColor & 0xFF) + ((fillColor >> 8) & 0xFF) + ((fillColor >> 16) & 0xFF);
    if (s > 705) return g_SelectionColors.Third;
    if (s > 59) return g_SelectionColors.Second;
    return g_SelectionColors.Main;
}

// ---------------------------------------------------------------------------------------------

TDrawContext::TDrawContext(QPainter& painter, const TView& view, bool antiAliased, bool gdiPoints,
                           bool textAntiAliasing)
    : Painter(painter), View(view), AntiAliased(antiAliased), SnappedPoints(gdiPoints),
      TextAntiAliasing(textAntiAliasing) {
    // Width 0 makes a cosmetic pen, one pixel wide at any zoom.
    ConstructionPen = QPen(ToQColor(clMarker), 0);
    ConstructionPen.setDashPattern({4, 6});
    SetMode(antiAliased, gdiPoints);
}

TDrawContext TDrawContext::FromSettings(QPainter& painter, const TView& view,
                                        const TRenderSettings& settings) {
    return TDrawContext(painter, view, settings.Smooth, settings.SnappedPoints,
                        settings.TextAntiAliasing);
}

void TDrawContext::SetMode(bool antiAliased, bool gdiPoints) {
    AntiAliased = antiAliased;
    SnappedPoints = gdiPoints;
    // Not antialiased gives Rounded; antialiased gives Snapped with gdiPoints and Exact without.
    View.Mode = !antiAliased ? TPixelMode::Rounded
                : gdiPoints  ? TPixelMode::Snapped
                             : TPixelMode::Exact;
    Painter.setRenderHint(QPainter::Antialiasing, antiAliased);
}

double TDrawContext::LineWidthPx(double worldWidth) const {
    // Example: world width 3 at ZoomX 0.1 gives 0.3 px, raised to kMinSmoothWidth.
    if (AntiAliased) return std::max(worldWidth * View.ZoomX, kMinSmoothWidth);
    // Example: a scaled length of 1.0 becomes 1.5 and rounds half-even to 2; 2.0 becomes 2.5 and
    // also rounds to 2.
    return RoundHalfEven(View.ScaleLength(worldWidth) + 0.5);
}

bool TDrawContext::NeedsDrawing(const TIRect& screenRect) const {
    return NeedsDrawing(deviceRect(screenRect));
}

bool TDrawContext::NeedsDrawing(const QRectF& r) const {
    // An empty clip rectangle means everything is drawn; rectangles that only touch the clip count
    // as overlapping.
    if (ClipRect.isEmpty()) return true;
    return r.right() >= ClipRect.left() && r.left() <= ClipRect.right() &&
           r.bottom() >= ClipRect.top() && r.top() <= ClipRect.bottom();
}

void TDrawContext::DrawAsOutput(TElement& e) {
    // Output is drawn unselected; the selection flag is put back afterwards, also when RangeError
    // is caught.
    const bool selected = e.Selected;
    e.SetSelected(false);
    try {
        if (NeedsDrawing(e.GetScreenRect(View))) e.Draw(*this);
    } catch (const RangeError&) {
        // Coordinates beyond the device's range: this element is left out.
    }
    e.SetSelected(selected);
}

bool TDrawContext::SmoothText(const QRectF& r) const {
    if (AntiAliased) return true;
    // Without antialiasing, text is smoothed only on screen, outside overlays, and for bounds up
    // to 16000 px.
    return TextAntiAliasing && !Printing && !Overlay && r.width() <= 16000 && r.height() <= 16000;
}

// ---------------------------------------------------------------------------------------------

TDashPattern DashPattern(int style, double width, bool toScreen, const TView& view) {
    // Entries are multiples of the width, at least 1. Example: style 2 with width 3 gives {24,
    // 15}. Non-finite scaled values become 0, others are rounded and clamped to ±1e9; unknown
    // styles give no entries.
    const double w = std::max(width, 1.0);
    double e[6];
    int n = 0;
    auto put = [&](std::initializer_list<double> v) {
        for (double x : v)
            e[n++] = x * w;
    };
    switch (style) {
    case 1:
        put({2, 4});
        break;
    case 2:
        put({8, 5});
        break;
    case 3:
        put({2, 4, 8, 4});
        break;
    case 4:
        put({2, 4, 2, 4, 8, 4});
        break;
    case 5:
        put({0, 2});
        break;
    case 6:
        put({0, 4});
        break;
    case 7:
        put({1, 6});
        break;
    default:
        break;
    }
    TDashPattern d;
    d.Count = n;
    for (int i = 0; i < n; ++i) {
        const double v = toScreen ? view.ScaleLength(e[i]) : e[i];
        d.Entries[i] = std::isfinite(v) ? int(std::clamp(RoundHalfEven(v), -1e9, 1e9)) : 0;
    }
    return d;
}

QPen MakePen(const TView& view, qint32 color, double pixelWidth, int dashStyle, bool roundCaps,
             bool roundJoins, bool toScreen, double worldWidth) {
    QPen pen = basePen(color, pixelWidth, roundCaps, roundJoins);
    if (dashStyle > 0 && dashStyle <= 7) {
        // For screen output the pattern is built from the world width and scaled to pixels;
        // otherwise from the pixel width directly.
        const TDashPattern d =
            DashPattern(dashStyle, toScreen ? worldWidth : pixelWidth, toScreen, view);
        double px[6];
        for (int i = 0; i < d.Count; ++i)
            px[i] = d.Entries[i];
        applyPixelPattern(pen, px, d.Count, pixelWidth);
    }
    return pen;
}

QPen LinePen(const TDrawContext& dc, qint32 color, double worldWidth, int dashStyle,
             bool roundJoins) {
    const double px = dc.LineWidthPx(worldWidth);
    // Antialiased contexts get smoothPen; others get integer pixel widths and patterns from
    // MakePen.
    if (dc.AntiAliased) return smoothPen(dc.View, color, px, dashStyle, roundJoins, worldWidth);
    return MakePen(dc.View, color, px, dashStyle, true, roundJoins, true, worldWidth);
}

qint32 StyledOutline(TDrawContext& dc, const QPainterPath& path, int width, const TElement& e,
                     qint32 color, qint32 color2, qint32 innerColor, qint32 crossColor,
                     bool twoColor, bool inner, bool cross, int dashStyle, bool roundJoins) {
    if (e.Selected) {
        // A selected element overrides all four colours with the selection colours.
        color = g_SelectionColors.Main;
        color2 = g_SelectionColors.Second;
        innerColor = crossColor = g_SelectionColors.Third;
    }
    QPainter& p = dc.Painter;
    const double px = dc.LineWidthPx(width);
    const bool dashed = dashStyle > 0 && dashStyle <= 7;
    if (dc.AntiAliased) {
        // Two-colour dashed lines first draw color2 solid, so the gaps of the dashed color drawn
        // on top show color2.
        if (twoColor && dashed)
            stroke(p, path, smoothPen(dc.View, color2, px, 0, roundJoins, width));
        stroke(p, path, smoothPen(dc.View, color, px, dashStyle, roundJoins, width));
        // The inner stripe is drawn at half the width over the main stroke.
        if (inner) stroke(p, path, smoothPen(dc.View, innerColor, px / 2, 0, roundJoins, width));
        if (cross) {
            // Cross stripes: a dash one width long, then a gap of six widths, at width px / 1.1.
            const double cw = px / 1.1;
            QPen pen = basePen(crossColor, cw, true, roundJoins);
            const double pattern[2] = {cw, 6 * cw};
            applyPixelPattern(pen, pattern, 2, cw);
            stroke(p, path, pen);
        }
    } else {
        if (twoColor && dashed)
            stroke(p, path, MakePen(dc.View, color2, px, 0, true, roundJoins, true, width));
        stroke(p, path, MakePen(dc.View, color, px, dashStyle, true, roundJoins, true, width));
        if (inner)
            stroke(
                p, path,
                MakePen(dc.View, innerColor, std::floor(px / 2), 0, true, roundJoins, true, width));
        if (cross) {
            // Without antialiasing the cross width is rounded to whole pixels and dash style 7 is
            // used unscaled.
            const double cw = RoundHalfEven(dc.View.ScaleLength(width) / 1.1);
            stroke(p, path, MakePen(dc.View, crossColor, cw, 7, true, roundJoins, false, width));
        }
    }
    return color;
}

qint32 StyledOutline(TDrawContext& dc, const QPainterPath& path, const TElement& e, int dashStyle,
                     bool roundJoins) {
    return StyledOutline(dc, path, e.LineWidth, e, e.LineColor, e.LineColor2, e.InnerStripeColor,
                         e.CrossStripeColor, e.TwoColor, e.InnerStripe, e.CrossStripes, dashStyle,
                         roundJoins);
}

// ---------------------------------------------------------------------------------------------

std::vector<TRLine> HatchLines(const TRRect& bounds, int fillStyle, int hatchWidth,
                               int hatchDistance, double minStep) {
    std::vector<TRLine> out;
    // Style 2 is horizontal, 3 vertical, 6 both; 4 falls to the right, 5 rises, 7 both diagonals;
    // any other style gives no lines.
    const bool horizontal = fillStyle == 2 || fillStyle == 6;
    const bool vertical = fillStyle == 3 || fillStyle == 6;
    const bool forward = fillStyle == 4 || fillStyle == 7;  // falling to the right
    const bool backward = fillStyle == 5 || fillStyle == 7; // rising to the right
    if (!horizontal && !vertical && !forward && !backward) return out;

    const TRRect r = NormalizedRect(bounds);
    const double l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
    const double w = rt - l, h = b - t;
    if (!std::isfinite(w) || !std::isfinite(h)) return out;

    // The step is hatch width plus distance, at least minStep and at least 1.
    double step = double(hatchWidth) + hatchDistance;
    step = std::max(step, minStep);
    step = std::max(step, 1.0);
    if (hatchIsDiagonal(fillStyle)) step *= kDiagonalStep;
    // Example: w + h of 1e9 with step 1 would need 1e9 lines, so the step becomes 5000.
    if ((w + h) / step > kMaxHatchLines) step = (w + h) / kMaxHatchLines;

    auto add = [&](double x1, double y1, double x2, double y2) {
        out.push_back({{float(x1), float(y1)}, {float(x2), float(y2)}});
    };
    if (horizontal)
        for (double y = t; y <= b; y += step)
            add(l, y, rt, y);
    if (vertical)
        for (double x = l; x <= rt; x += step)
            add(x, t, x, b);
    if (forward) {
        // x - y = c with c = l - t + k step, for every c whose line meets the rectangle.
        const double c0 = l - t;
        // A line x - y = c meets the rectangle for l - b <= c <= rt - t, so k starts at ceil(-h /
        // step) to reach the bottom-left corner.
        for (double k = std::ceil(-h / step); c0 + k * step <= rt - t; k += 1) {
            const double c = c0 + k * step;
            // The line's y range is clipped to the rectangle; an empty range adds nothing.
            const double y1 = std::max(t, l - c), y2 = std::min(b, rt - c);
            if (y1 <= y2) add(y1 + c, y1, y2 + c, y2);
        }
    }
    if (backward) {
        // x + y = c with c = l + t + k step.
        const double c0 = l + t;
        // x + y = c meets the rectangle for l + t <= c <= rt + b, so k starts at 0.
        for (double k = 0; c0 + k * step <= rt + b; k += 1) {
            const double c = c0 + k * step;
            const double y1 = std::max(t, c - rt), y2 = std::min(b, c - l);
            if (y1 <= y2) add(c - y1, y1, c - y2, y2);
        }
    }
    return out;
}

void FillShape(TDrawContext& dc, TElement& e, int fillStyle, qint32 fillColor) {
    QPainterPath path;
    e.AddOutline(dc.View, path);
    FillShape(dc, e, path, fillStyle, fillColor);
}

void FillShape(TDrawContext& dc, TElement& e, const QPainterPath& outline, int fillStyle,
               qint32 fillColor) {
    // Outside a prepared pass the stored hatch distance is raised to 10; the local value is
    // clamped either way.
    if (!dc.Prepared && e.HatchDistance < 10) e.HatchDistance = 10;
    const int hatchDistance = std::max(e.HatchDistance, 10);
    QPainter& p = dc.Painter;
    if (fillStyle == 0) {
        p.fillPath(outline, ToQColor(fillColor));
        return;
    }
    if (fillStyle == 1) return; // the clear brush
    const std::vector<TRLine> lines =
        HatchLines(e.GetBounds(), fillStyle, e.HatchWidth, hatchDistance, 2 / dc.View.MeanZoom());
    if (lines.empty()) return;
    const qint32 color = e.Selected ? HatchSelectionColor(fillColor) : fillColor;
    double width = std::max(dc.View.ScaleLength(e.HatchWidth), 1.0);
    if (!dc.AntiAliased) width = RoundHalfEven(width);
    QPen pen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap);

    std::vector<QLineF> device;
    device.reserve(lines.size());
    for (const TRLine& l : lines)
        device.emplace_back(dc.Map(l.A), dc.Map(l.B));

    TPainterSave saved(p);
    // The outline clip intersects an existing clip, except when printing, where it replaces it.
    p.setClipPath(outline, p.hasClipping() && !dc.Printing ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setPen(pen);
    p.drawLines(device.data(), int(device.size()));
}

void WriteSvgHatch(TSVG& svg, const TElement& e, const QString& clipName) {
    const std::vector<TRLine> lines =
        HatchLines(e.GetBounds(), e.FillStyle, e.HatchWidth, std::max(e.HatchDistance, 10));
    const double f = svg.CoordFactor;
    auto pt = [&](TRPoint p) {
        // Points are rounded to whole world units first, then scaled by CoordFactor.
        return QPoint(RoundPixel(RoundHalfEven(p.X) * f), RoundPixel(RoundHalfEven(p.Y) * f));
    };
    for (const TRLine& l : lines)
        svg.AddLine(pt(l.A), pt(l.B), e.FillColor, e.HatchWidth, clipName);
}

// ---------------------------------------------------------------------------------------------

void ConstructionLine(TDrawContext& dc, QPointF a, QPointF b, double width) {
    QPainter& p = dc.Painter;
    if (!dc.AntiAliased) {
        strokeLine(p, a, b, dc.ConstructionPen);
        return;
    }
    // A white solid line underneath makes the dashed marker line on top visible on any background.
    const double w = std::max(width, kMinSmoothWidth);
    strokeLine(p, a, b, basePen(clWhite, w, true, true));
    QPen dashed = basePen(clMarker, w, false, true);
    const double pattern[2] = {4 * w, 6 * w};
    applyPixelPattern(dashed, pattern, 2, w);
    strokeLine(p, a, b, dashed);
}

void DrawSmallShape(TDrawContext& dc, const QPolygonF& pts, qint32 lineColor, qint32 fillColor,
                    double lineWidthPx, bool closed) {
    QPainter& p = dc.Painter;
    const double w =
        dc.AntiAliased ? std::max(lineWidthPx, kMinSmoothWidth) : RoundHalfEven(lineWidthPx);
    const QPen pen = basePen(lineColor, w, true, true);
    QPainterPath path;
    path.addPolygon(pts);
    if (closed) {
        path.closeSubpath();
        // Only closed shapes are filled, and only when fillColor is not negative.
        if (fillColor >= 0) p.fillPath(path, ToQColor(fillColor));
    }
    stroke(p, path, pen);
}

void FillTextPath(TDrawContext& dc, const QPainterPath& glyphs, qint32 color) {
    QPainter& p = dc.Painter;
    QPainterPath path = glyphs;
    // Winding fill makes overlapping glyph contours fill instead of cancelling out.
    path.setFillRule(Qt::WindingFill);
    const bool smooth = dc.SmoothText(path.boundingRect());
    // The antialiasing hint is switched per text and restored to its previous state afterwards.
    const bool was = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.fillPath(path, ToQColor(color));
    p.setRenderHint(QPainter::Antialiasing, was);
}

bool ImageTransformDrawable(const QTransform& t, const QSizeF& size) {
    // The raster engine's own limit for device coordinates (24.8 fixed point).
    constexpr double kMaxDeviceCoordinate = (1 << 23) - 1;
    // Sizes below 1, NaN sizes and projective transforms are refused.
    if (!(size.width() >= 1 && size.height() >= 1) || !t.isAffine()) return false;
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v)) return false;
    if (!t.isInvertible()) return false;
    const QTransform inverse = t.inverted();
    for (double v :
         {inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), inverse.dx(), inverse.dy()})
        if (!std::isfinite(v)) return false;
    // Every mapped corner of the image must stay within the device coordinate limit.
    for (const QPointF c : {QPointF(0, 0), QPointF(size.width(), 0),
                            QPointF(size.width(), size.height()), QPointF(0, size.height())}) {
        const QPointF d = t.map(c);
        if (!(std::abs(d.x()) <= kMaxDeviceCoordinate && std::abs(d.y()) <= kMaxDeviceCoordinate))
            return false;
    }
    return true;
}
