// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/specialshapes.h"

#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/geometry.h"
#include "elements/polygon.h"
#include "elements/shape.h"
#include "elements/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Builds the elements of the special-shape tool's figures and places their points inside the
// rectangle of a drag. CreateSpecialShape makes an element with the right number of zeroed points:
// a polygon, a polyline, a Bézier, or a group of lines and texts. FitSpecialShape then fills those
// points for the rectangle from (L, T) to (R, B), and can be called again each time the rectangle
// changes. Both must see the same settings: the counts are derived by the same clamping helpers,
// and each fit checks the point or child count and skips an element that does not match.
// g_SpecialShapes holds the settings object defined here.
TSpecialShapeSettings g_SpecialShapes;

namespace {

// Factor from degrees to radians; every angle in this file is given in degrees.
constexpr double kDegree = std::numbers::pi / 180;

TRPoint Pt(double x, double y) {
    return {float(x), float(y)};
}

// Lines of a figure take the area preset: its colour, width, dash and stripes, no line ends.
void ApplyAreaPreset(TLineBase& line, const TShapeStyle& style) {
    ApplyShapeStyle(line, style);
    // The pen style is clamped to 0 .. 7 so that it fits the quint8 field; polygons made by
    // MakePolygon get only ApplyShapeStyle.
    line.PenStyle = quint8(std::clamp<qint32>(style.ShapePenStyle, 0, 7));
    line.StartEnd = line.FinishEnd = leNone;
}

template <class T> std::unique_ptr<T> MakeLine(int points, const TShapeStyle& style) {
    auto line = std::make_unique<T>();
    ApplyAreaPreset(*line, style);
    // A negative count gives an empty point array instead of a huge size_t.
    line->Points.assign(size_t(std::max(points, 0)), TRPoint{});
    return line;
}

TElementPtr MakePolygon(int points, const TShapeStyle& style) {
    auto poly = std::make_unique<TPolygon>();
    ApplyShapeStyle(*poly, style);
    poly->Points.assign(size_t(std::max(points, 0)), TRPoint{});
    return poly;
}

// These clamps are shared by creation and fitting, so both derive the same counts from any stored
// value; for example, GridColumns = 80 counts as 50 in both.
int Corners(const TSpecialShapeSettings& s) {
    return std::max(s.PolygonCorners, 3);
}
int StarPoints(const TSpecialShapeSettings& s) {
    return std::max(s.StarPoints, 3);
}
int Columns(const TSpecialShapeSettings& s) {
    return std::clamp(s.GridColumns, 1, 50);
}
int Rows(const TSpecialShapeSettings& s) {
    return std::clamp(s.GridRows, 1, 50);
}
int Waves(const TSpecialShapeSettings& s) {
    return std::clamp(s.Waves, 1, 20);
}

// Child order is the frame, then Columns + Rows - 2 inner lines, then one text per cell, column by
// column. A 3 × 3 grid with frame and texts has 1 + 4 + 9 = 14 children, the order FitGrid walks.
TElementPtr MakeGrid(const TSpecialShapeSettings& s, const TShapeStyle& style) {
    auto group = std::make_unique<TGroup>();
    if (s.GridFrame) group->Add(MakeLine<TPolyLine>(5, style));
    for (int k = 1; k < Columns(s) + Rows(s) - 1; ++k)
        group->Add(MakeLine<TPolyLine>(2, style));
    if (s.GridTexts) {
        for (int i = 1; i <= Columns(s); ++i)
            for (int j = 1; j <= Rows(s); ++j) {
                auto text = std::make_unique<TText>();
                // Column 2, row 3 gives "B3".
                text->SetSourceText(GridColumnName(i) + QString::number(j));
                text->Measure();
                group->Add(std::move(text));
            }
    }
    return group;
}

// A point on the ellipse of the rectangle's centre with half-axes a, b at angle theta (degrees;
// y grows downwards, so 90 points down).
struct TEllipseAxes {
    double cx, cy, a, b;
    // With y growing downwards, theta = -90 gives the top of the ellipse at (cx, cy - b).
    TRPoint At(double theta) const {
        return Pt(cx + a * std::cos(theta * kDegree), cy + b * std::sin(theta * kDegree));
    }
};

void FitPolygonPoints(TRPointArray& p, const TEllipseAxes& el, int n, double offset, bool closeLine) {
    // A polyline ends with a copy of its first point so the outline closes, so only size - 1
    // points are computed; the caller guarantees a non-empty array.
    const size_t count = closeLine ? p.size() - 1 : p.size();
    for (size_t i = 0; i < count; ++i)
        p[i] = el.At(offset + double(i) * 360 / n - 90);
    if (closeLine && !p.empty()) p.back() = p.front();
}

void FitStarPoints(TRPointArray& p, const TEllipseAxes& el, int n, double offset, double depth,
                   bool closeLine) {
    // The inner points lie on the ellipse shrunk by StarDepth percent; depth 50 halves both
    // half-axes and depth 100 puts them at the centre.
    const TEllipseAxes inner{el.cx, el.cy, el.a * (100 - depth) / 100, el.b * (100 - depth) / 100};
    const size_t count = closeLine ? p.size() - 1 : p.size();
    for (size_t i = 0; i < count; ++i) {
        // Points step by 180/n degrees and alternate: even indices take the inner ellipse, odd
        // ones the outer. With n = 5 the outer points fall at 126, 198, 270 (the top), 342 and 54.
        const double theta = offset + double(i) * 180 / n + 90;
        p[i] = (i % 2 == 1 ? el : inner).At(theta);
    }
    if (closeLine && !p.empty()) p.back() = p.front();
}

void FitGrid(TGroup& g, const TSpecialShapeSettings& s, double L, double T, double R, double B) {
    const int c = Columns(s), r = Rows(s);
    const double w = R - L, h = B - T;
    int child = 0;
    // Each call hands out the next child's points; the static_cast relies on FitSpecialShape
    // having checked the child count, and the order must match MakeGrid.
    auto line = [&]() -> TRPointArray& { return static_cast<TPolyLine&>(g.Child(child++)).Points; };
    if (s.GridFrame) line() = {Pt(L, T), Pt(R, T), Pt(R, B), Pt(L, B), Pt(L, T)};
    for (int k = 1; k < c; ++k) {
        // A negative width from a leftward drag still places the lines between L and R.
        const double x = L + k * w / c;
        line() = {Pt(x, T), Pt(x, B)};
    }
    for (int k = 1; k < r; ++k) {
        const double y = T + k * h / r;
        line() = {Pt(L, y), Pt(R, y)};
    }
    if (!s.GridTexts) return;
    // Texts use absolute cell sizes from the top-left corner given by min(), so they read the same
    // whatever the drag direction.
    const double cw = std::fabs(w) / c, ch = std::fabs(h) / r;
    const double pct = std::max(s.GridTextHeight, 5);
    // The text height is a percentage of the smaller cell side, at least 1; cells 30 × 20 at 80 %
    // give 16.
    const double height = std::max(1.0, RoundHalfEven(std::min(cw, ch) * pct / 100));
    const double x0 = std::min(L, R), y0 = std::min(T, B);
    for (int i = 0; i < c; ++i)
        for (int j = 0; j < r; ++j) {
            auto& t = static_cast<TText&>(g.Child(child++));
            t.Font.Height = qint32(height);
            t.Measure();
            const QSizeF size = t.GetSize();
            const double x = x0 + i * cw + 0.1 * cw;
            // The text starts 10 % of the cell width from its left edge. The unused height is
            // split above and below: at 80 % the top gap is 0.1 × ch.
            const double y = y0 + j * ch + (1 - pct / 100) / 2 * ch;
            t.Corners = {Pt(x, y), Pt(x + size.width(), y), Pt(x + size.width(), y + size.height()),
                         Pt(x, y + size.height())};
            // The corners were set directly, so the text is flagged for a new layout.
            t.LayoutDirty = true;
        }
}

// Expects the point count CreateSpecialShape gives for the same type and wave count; a type
// outside the five leaves the points as they are.
void FitWave(TRPointArray& p, int type, int n, double L, double T, double R, double B) {
    const double w = R - L, cy = T + (B - T) / 2;
    const size_t count = p.size();
    switch (type) {
    case wtSine: {
        // Each period: up to T, through the centre line, down to B and back.
        const double q = w / (4.0 * n);
        p[0] = Pt(L, cy);
        for (size_t k = 1; k < count; ++k) {
            const double g = 4.0 * double(k / 6);
            switch (k % 6) {
            case 1:
                p[k] = Pt(L + q + g * q - q / 4, T);
                break;
            case 2:
                p[k] = Pt(L + q + g * q + q / 4, T);
                break;
            case 3:
                p[k] = Pt(L + 2 * q + g * q, cy);
                break;
            case 4:
                p[k] = Pt(L + 3 * q + g * q - q / 4, B);
                break;
            case 5:
                p[k] = Pt(L + 3 * q + g * q + q / 4, B);
                break;
            default:
                p[k] = Pt(L + g * q, cy);
                break;
            }
        }
        return;
    }
    case wtSquare:
    case wtTrapezoid: {
        const bool square = type == wtSquare;
        // With n = 1 and w = 30 the square wave steps by 10: (L,B), (L+10,B), (L+10,T), (L+20,T),
        // (L+20,B), (L+30,B). The trapezoid divides into 4n + 1 steps instead, and o shifts the
        // later corners so each flank slopes over one step.
        const double c = square ? w / (2.0 * n + 1) : w / (4.0 * n + 1);
        p[0] = Pt(L, B);
        p[1] = Pt(L + c, B);
        for (size_t k = 2; k < count; ++k) {
            const size_t m = k - 2;
            const double i = square ? 2.0 * double(m / 4) + 1 : 4.0 * double(m / 4) + 1;
            const double o = square ? 0 : 1; // the trapezoid's flanks take a step each
            switch (m % 4) {
            case 0:
                p[k] = Pt(L + (i + o) * c, T);
                break;
            case 1:
                p[k] = Pt(L + (i + 1 + o) * c, T);
                break;
            case 2:
                p[k] = Pt(L + (i + 1 + 2 * o) * c, B);
                break;
            default:
                p[k] = Pt(L + (i + 2 + 2 * o) * c, B);
                break;
            }
        }
        // Pins the end exactly to the right edge, whatever rounding the step sum left.
        p.back() = Pt(R, B);
        return;
    }
    case wtTriangle:
    case wtSawtooth: {
        // f is half a period. The triangle wave with n = 1 and w = 20 gives (L,B), (L+10,T),
        // (L+20,B). The sawtooth moves each peak over the next low point, (L+20,T), so it drops
        // vertically.
        const double f = w / (2.0 * n);
        for (size_t k = 0; k < count; ++k) {
            if (k % 2 == 0)
                p[k] = Pt(L + double(k) * f, B);
            else
                p[k] = Pt(L + double(type == wtSawtooth ? k + 1 : k) * f, T);
        }
        return;
    }
    }
}

// The points of the figures of a fixed shape (tags 11 to 22).
TRPointArray FixedPoints(int kind, double L, double T, double R, double B) {
    const double w = R - L, h = B - T, cx = L + w / 2, cy = T + h / 2;
    switch (kind) {
    case skRoundBracket:
        return {Pt(R, T), Pt(L, T + h / 8), Pt(L, B - h / 8), Pt(R, B)};
    case skTriangle:
        return {Pt(L, B), Pt(cx, T), Pt(R, B)};
    case skRightTriangle:
        return {Pt(L, B), Pt(R, T), Pt(R, B)};
    case skQuadrilateral:
        return {Pt(L, T), Pt(R, T), Pt(R, B), Pt(L, B)};
    case skRhombus:
        return {Pt(L, cy), Pt(cx, T), Pt(R, cy), Pt(cx, B)};
    case skParallelogram: {
        const bool leftwards = L > R;
        const double nl = std::min(L, R), nr = std::max(L, R);
        const double nt = std::min(T, B), nb = std::max(T, B);
        // The slant is the horizontal run of a 60-degree edge over the height, capped at the
        // width; a height of 30 gives about 17.3.
        const double s = std::min((nb - nt) / std::tan(60 * kDegree), nr - nl);
        // A leftward drag mirrors the slant; the points are built from the normalised bounds
        // either way.
        if (leftwards) return {Pt(nl, nt), Pt(nr - s, nt), Pt(nr, nb), Pt(nl + s, nb)};
        return {Pt(nl + s, nt), Pt(nr, nt), Pt(nr - s, nb), Pt(nl, nb)};
    }
    case skHexagon:
    case skOctagon: {
        const int count = kind == skHexagon ? 6 : 8;
        // Corners start at angle 0, the right end of the horizontal axis, and go round evenly.
        const TEllipseAxes el{cx, cy, w / 2, h / 2};
        TRPointArray p;
        for (int i = 0; i < count; ++i)
            p.push_back(el.At(double(i) * 360 / count));
        return p;
    }
    case skArrowLeftRight: {
        // The head takes a third of the length and the shaft is inset by a quarter of the breadth
        // on each side.
        const double d = w / 3, e = h / 4;
        return {Pt(L, T + e), Pt(R - d, T + e), Pt(R - d, T), Pt(R, cy),
                Pt(R - d, B), Pt(R - d, B - e), Pt(L, B - e)};
    }
    case skArrowUpDown: {
        const double d = h / 3, e = w / 4;
        return {Pt(R - e, T), Pt(R - e, B - d), Pt(R, B - d), Pt(cx, B),
                Pt(L, B - d), Pt(L + e, B - d), Pt(L + e, T)};
    }
    case skSpeechBubble: {
        const double c = w / 4, e = h / 4;
        // The tail runs from the bubble's lower edge at B - e down to the bottom-left corner and
        // back.
        return {Pt(L, T), Pt(R, T),         Pt(R, B - e), Pt(L + 2 * c, B - e),
                Pt(L, B), Pt(L + c, B - e), Pt(L, B - e)};
    }
    case skLightning:
        return {Pt(L + 0.44 * w, T),
                Pt(L, T + 0.6 * h),
                Pt(L + 0.67 * w, T + 0.45 * h),
                Pt(L + 0.44 * w, T + 0.83 * h),
                Pt(L + 0.38 * w, T + 0.79 * h),
                Pt(L + 0.34 * w, B),
                Pt(L + 0.6 * w, T + 0.82 * h),
                Pt(L + 0.5 * w, T + 0.835 * h),
                Pt(R, T + 0.3 * h),
                Pt(L + 0.22 * w, T + 0.5 * h),
                Pt(L + 0.77 * w, T)};
    // An unknown kind gives no points, so Assign leaves any non-empty target untouched.
    default:
        return {};
    }
}

// Must equal the size of FixedPoints' result for each kind, since Assign copies only on a match.
// Zero marks a kind with no fixed polygon, for which CreateSpecialShape returns null.
int FixedPointCount(int kind) {
    switch (kind) {
    case skRoundBracket:
    case skQuadrilateral:
    case skRhombus:
    case skParallelogram:
        return 4;
    case skTriangle:
    case skRightTriangle:
        return 3;
    case skHexagon:
        return 6;
    case skOctagon:
        return 8;
    case skArrowLeftRight:
    case skArrowUpDown:
    case skSpeechBubble:
        return 7;
    case skLightning:
        return 11;
    default:
        return 0;
    }
}

// Copies the generated points into the element's own array; a count that does not match means
// the element was not made for these settings, and it is left alone.
void Assign(TRPointArray& target, const TRPointArray& points) {
    if (target.size() == points.size()) target = points;
}

} // namespace

bool IsSpecialShapeKind(int kind) {
    return std::find(std::begin(kSpecialShapeKinds), std::end(kSpecialShapeKinds), kind) !=
           std::end(kSpecialShapeKinds);
}

QString GridColumnName(int i) {
    // Letters come from offsets from 'A': 26 gives "Z", 27 "AA", 52 "AZ" (through the i % 26 == 0
    // branch) and 53 "BA".
    auto letter = [](int k) { return QChar(u'A' + (k - 1)); };
    if (i < 1) return {};
    if (i <= 26) return QString(letter(i));
    if (i % 26 == 0) return QString(letter(i / 26 - 1)) + QLatin1Char('Z');
    return QString(letter(i / 26)) + letter(i % 26);
}

TElementPtr CreateSpecialShape(const TSpecialShapeSettings& s, const TShapeStyle& style) {
    switch (s.Kind) {
    case skPolygon:
        // As a line the polygon needs one point more than its corners, the closing copy of the
        // first.
        return s.PolygonAsLine ? TElementPtr(MakeLine<TPolyLine>(Corners(s) + 1, style))
                               : MakePolygon(Corners(s), style);
    case skStar:
        // A star has an inner and an outer point per tip, so five tips give 10 points, or 11 as a
        // closed line.
        return s.StarAsLine ? TElementPtr(MakeLine<TPolyLine>(2 * StarPoints(s) + 1, style))
                            : MakePolygon(2 * StarPoints(s), style);
    case skGrid:
        return MakeGrid(s, style);
    case skWave: {
        const int n = Waves(s);
        switch (s.WaveType) {
        case wtSquare:
        case wtTrapezoid:
            return MakeLine<TPolyLine>(4 * n + 2, style);
        case wtTriangle:
        case wtSawtooth:
            return MakeLine<TPolyLine>(2 * n + 1, style);
        default:
            // Any other wave type is drawn as a sine Bézier of 6n + 1 points, seven for one wave.
            return MakeLine<TBezier>(6 * (n - 1) + 7, style);
        }
    }
    case skCurlyBrace: {
        auto group = std::make_unique<TGroup>();
        group->Add(MakeLine<TBezier>(4, style));
        group->Add(MakeLine<TBezier>(4, style));
        return group;
    }
    case skRoundBracket:
        return MakeLine<TBezier>(4, style);
    default:
        // An unknown kind yields no element.
        if (FixedPointCount(s.Kind) == 0) return nullptr;
        return MakePolygon(FixedPointCount(s.Kind), style);
    }
}

void FitSpecialShape(TElement& e, const TSpecialShapeSettings& s, double L, double T, double R,
                     double B) {
    const double w = R - L, h = B - T;
    // The half-axes keep the sign of the drag; with cos and sin this only mirrors the point order,
    // and the shape stays in the rectangle.
    const TEllipseAxes el{L + w / 2, T + h / 2, w / 2, h / 2};
    switch (s.Kind) {
    case skPolygon:
    case skStar: {
        TRPointArray* p = nullptr;
        if (auto* poly = dynamic_cast<TPolygon*>(&e)) p = &poly->Points;
        if (auto* line = dynamic_cast<TPolyLine*>(&e)) p = &line->Points;
        if (!p || p->empty()) return;
        // Only the polyline form repeats its first point at the end, so only it gets the closing
        // copy.
        const bool closeLine = dynamic_cast<TPolyLine*>(&e) != nullptr;
        if (s.Kind == skPolygon)
            FitPolygonPoints(*p, el, Corners(s), s.PolygonOffset, closeLine);
        else
            FitStarPoints(*p, el, StarPoints(s), s.StarOffset, s.StarDepth, closeLine);
        return;
    }
    case skGrid:
        if (auto* g = dynamic_cast<TGroup*>(&e)) {
            // The expected child count must match MakeGrid: one frame line when enabled, Columns -
            // 1 vertical and Rows - 1 horizontal lines, plus one text per cell.
            const int lines = (s.GridFrame ? 1 : 0) + Columns(s) + Rows(s) - 2;
            const int texts = s.GridTexts ? Columns(s) * Rows(s) : 0;
            if (g->ChildCount() == lines + texts) FitGrid(*g, s, L, T, R, B);
        }
        return;
    case skWave:
        // Only a minimum of two points is checked here; FitWave writes by index into the array it
        // is given.
        if (auto* line = dynamic_cast<TLineBase*>(&e); line && line->PointCount() >= 2)
            FitWave(line->Points, s.WaveType, Waves(s), L, T, R, B);
        return;
    case skCurlyBrace:
        if (auto* g = dynamic_cast<TGroup*>(&e); g && g->ChildCount() == 2) {
            // The brace's tip points left at (L, cy). The upper Bézier runs from the top-right
            // corner to the tip, and the lower one mirrors it down to the bottom-right, with a =
            // h/14 shaping the curve near the tip.
            const double a = h / 14, cy = T + h / 2;
            Assign(static_cast<TBezier&>(g->Child(0)).Points,
                   {Pt(R, T), Pt(L, T), Pt(R, cy - a), Pt(L, cy)});
            Assign(static_cast<TBezier&>(g->Child(1)).Points,
                   {Pt(L, cy), Pt(R, cy + a), Pt(L, B), Pt(R, B)});
        }
        return;
    case skRoundBracket:
        if (auto* b = dynamic_cast<TBezier*>(&e))
            Assign(b->Points, FixedPoints(s.Kind, L, T, R, B));
        return;
    default:
        // The remaining kinds were made as polygons with FixedPointCount points and receive
        // FixedPoints' outline when the counts agree.
        if (auto* poly = dynamic_cast<TPolygon*>(&e))
            Assign(poly->Points, FixedPoints(s.Kind, L, T, R, B));
        return;
    }
}
