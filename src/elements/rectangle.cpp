// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/rectangle.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/pointtransform.h"
#include "elements/shape.h"
#include "platform/stream.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {
// The point at distance d from c towards t, or t itself when the edge is not longer than d.
TRPoint Toward(TRPoint c, TRPoint t, double d) {
    const double len = Distance(c, t);
    if (len <= d) return t;
    // f is the share of the edge to walk. For c = (0,0), t = (10,0) and d = 4, f = 0.4 gives
    // (4,0), and d = 12 returns t itself.
    const double f = d / len;
    return {float(c.X + (double(t.X) - c.X) * f), float(c.Y + (double(t.Y) - c.Y) * f)};
}

// Unit vector from a to b; fallback when the points coincide.
QPointF Direction(TRPoint a, TRPoint b, QPointF fallback) {
    const double len = Distance(a, b);
    // Coinciding points have no direction, so the caller's fallback is used and no division by
    // zero occurs.
    if (len == 0) return fallback;
    return QPointF((double(b.X) - a.X) / len, (double(b.Y) - a.Y) / len);
}

TRPoint Offset(TRPoint p, QPointF dir, double length) {
    return {float(p.X + dir.x() * length), float(p.Y + dir.y() * length)};
}
} // namespace

TRectangle::TRectangle() : TElement(etRectangle) {
    ApplyCurrentStyle();
}

TRectangle::TRectangle(const TRRect& r) : TRectangle() {
    SetRect(r);
}

void TRectangle::SetRect(const TRRect& r) {
    // The corners are stored in order: top-left P1, top-right, bottom-right, bottom-left P4. Width
    // is measured along Corners[0]-Corners[1] and height along Corners[0]-Corners[3].
    Corners = {TRPoint{r.Left, r.Top}, TRPoint{r.Right, r.Top}, TRPoint{r.Right, r.Bottom},
               TRPoint{r.Left, r.Bottom}};
    // Clamping comes first so the grip is placed from the clamped size. The centre is updated
    // last, from the final corners.
    ClampRounding();
    UpdateRoundGrip();
    UpdateCenter();
}

double TRectangle::Width() const {
    return Distance(Corners[0], Corners[1]);
}
double TRectangle::Height() const {
    return Distance(Corners[0], Corners[3]);
}

double TRectangle::ShorterSide() const {
    const double s = std::min(Width(), Height());
    // A zero side is replaced by 0.01, so RoundingPercent never divides by zero and clamping
    // leaves a tiny positive limit.
    return s == 0 ? 0.01 : s;
}

void TRectangle::ClampRounding() {
    const double shorter = ShorterSide();
    if (!(Rounding >= 0)) Rounding = 0; // also catches NaN from a damaged record
    // Rounding is capped at the shorter side: in a 10 by 4 rectangle, Rounding 6 becomes 4.
    if (Rounding > shorter) Rounding = float(shorter);
}

void TRectangle::UpdateRoundGrip() {
    const QPointF down = Direction(Corners[0], Corners[3], QPointF(0, 0));
    // The grip sits Rounding/2 from Corners[0] along the edge to Corners[3]. A collapsed edge
    // gives a zero direction, so the grip lands on the corner.
    RoundGrip = Offset(Corners[0], down, Rounding / 2.0);
}

// The grip's distance from P1 measured along the edge P1-P4 (its projection onto the edge), so a
// grip released beside the edge still gives the size its foot point shows.
void TRectangle::RoundingFromGrip() {
    const TRPoint p1 = Corners[0];
    const double len = Distance(p1, Corners[3]);
    if (len == 0) {
        Rounding = 0;
    } else {
        const double ux = (double(Corners[3].X) - p1.X) / len;
        const double uy = (double(Corners[3].Y) - p1.Y) / len;
        // d is the dot product with the unit edge. With P1 at (0,0), P4 at (0,10) and the grip at
        // (3,2), d = 2 and Rounding = 4. A grip above P1 gives a negative value, which
        // ClampRounding sets to 0.
        const double d = (double(RoundGrip.X) - p1.X) * ux + (double(RoundGrip.Y) - p1.Y) * uy;
        Rounding = float(2 * d);
    }
    ClampRounding();
}

void TRectangle::UpdateCenter() {
    // The centre is where the diagonals cross. When LineIntersection reports no crossing, the
    // midpoint of Corners[0] and Corners[2] is used instead.
    if (!LineIntersection(Corners[0], Corners[2], Corners[1], Corners[3], Center))
        Center = Midpoint(Corners[0], Corners[2]);
}

void TRectangle::SetWidth(double w) {
    // Widths below 0.1 are raised to 0.1.
    w = std::max(w, 0.1);
    const QPointF side = Direction(Corners[0], Corners[3], QPointF(0, 1));
    // Each direction has a fallback for a collapsed edge. With side (0,1), the fallback across is
    // (1,0). Corners[0] and Corners[3] stay fixed, so only the opposite edge moves.
    const QPointF across = Direction(Corners[0], Corners[1], QPointF(side.y(), -side.x()));
    const QPointF lower = Direction(Corners[3], Corners[2], across);
    Corners[1] = Offset(Corners[0], across, w);
    Corners[2] = Offset(Corners[3], lower, w);
    ClampRounding();
    UpdateRoundGrip();
    UpdateCenter();
}

void TRectangle::SetHeight(double h) {
    h = std::max(h, 0.1);
    const QPointF across = Direction(Corners[0], Corners[1], QPointF(1, 0));
    // This mirrors SetWidth. With across (1,0), the fallback side is (0,1). Corners[0] and
    // Corners[1] stay fixed while the lower edge moves.
    const QPointF side = Direction(Corners[0], Corners[3], QPointF(-across.y(), across.x()));
    const QPointF right = Direction(Corners[1], Corners[2], side);
    Corners[3] = Offset(Corners[0], side, h);
    Corners[2] = Offset(Corners[1], right, h);
    ClampRounding();
    UpdateRoundGrip();
    UpdateCenter();
}

void TRectangle::SetRoundingPercent(double percent) {
    // The percentage is of the shorter side: 25 percent of 20 gives Rounding 5. The corners do not
    // move, so the centre is left as it is.
    Rounding = float(ShorterSide() * percent / 100);
    ClampRounding();
    UpdateRoundGrip();
}

double TRectangle::RoundingPercent() const {
    return Rounding / ShorterSide() * 100;
}

std::array<TRPoint, 8> TRectangle::CornerCuts() const {
    std::array<TRPoint, 8> cuts;
    const double d = Rounding / 2.0;
    for (int i = 0; i < 4; ++i) {
        const TRPoint c = Corners[i];
        // For corner i, cut 2i lies toward the previous corner and cut 2i+1 toward the next, each
        // Rounding/2 away. With P1 (0,0), P2 (20,0), P4 (0,10) and Rounding 4, cuts[0] = (0,2) and
        // cuts[1] = (2,0).
        cuts[2 * i] = Toward(c, Corners[(i + 3) % 4], d);
        cuts[2 * i + 1] = Toward(c, Corners[(i + 1) % 4], d);
    }
    return cuts;
}

template <class Map> void TRectangle::TraceOutline(Map map, QPainterPath& path) const {
    // Under HasSharpCorners the outline is the four corners alone, and the cut points are not
    // used.
    if (HasSharpCorners()) {
        path.moveTo(map(Corners[0]));
        for (int i = 1; i < 4; ++i)
            path.lineTo(map(Corners[i]));
        path.closeSubpath();
        return;
    }
    const std::array<TRPoint, 8> cuts = CornerCuts();
    path.moveTo(map(cuts[0]));
    if (CornerStyle == csChamfered) {
        // Chamfered corners are straight lines through the eight cut points. closeSubpath adds the
        // last edge from cuts[7] back to cuts[0].
        for (int i = 1; i < 8; ++i)
            path.lineTo(map(cuts[i]));
    } else {
        for (int i = 0; i < 4; ++i) {
            // Each corner is a cubic from its incoming cut to its outgoing cut, with the corner as
            // first control point and the end point as second. A straight edge then leads to the
            // next corner's first cut. After corner 3, closeSubpath closes the shape.
            path.cubicTo(map(Corners[i]), map(cuts[2 * i + 1]), map(cuts[2 * i + 1]));
            if (i < 3) path.lineTo(map(cuts[2 * i + 2]));
        }
    }
    path.closeSubpath();
}

void TRectangle::AddOutline(const TView& view, QPainterPath& path) const {
    // The map parameter lets one tracing serve both device coordinates for drawing and screen
    // coordinates for hit testing.
    TraceOutline([&view](TRPoint p) { return view.ToDevice(p); }, path);
}

TScreenPolygon TRectangle::HitPolygon(const TView& view) const {
    if (HasSharpCorners()) return ToScreen(view, TRPointArray(Corners.begin(), Corners.end()));
    QPainterPath path;
    TraceOutline([&view](TRPoint p) { return view.WorldToScreen(p); }, path);
    // Rounded or chamfered outlines are flattened to polygons and only the first subpath is used.
    // A closing point equal to the first is dropped, so the polygon, like the corner list, does
    // not repeat its start.
    const QList<QPolygonF> polys = path.toSubpathPolygons();
    if (polys.isEmpty()) return {};
    TScreenPolygon poly(polys.first().begin(), polys.first().end());
    if (poly.size() > 1 && poly.front() == poly.back()) poly.pop_back();
    return poly;
}

bool TRectangle::HitPoint(const TView& view, QPoint screen) const {
    return HitPolyline(view, QPointF(screen), HitPolygon(view), !NoLine, !NoFill, true,
                       view.ScaleLength(LineWidth));
}

bool TRectangle::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return HitPolylineRect(view, rect, HitPolygon(view), !NoLine, !NoFill, true,
                           view.ScaleLength(LineWidth), enclose);
}

void TRectangle::PrepareDrawing(const TDrawContext& dc) {
    PrepareClosedShape(dc, *this);
}

void TRectangle::Draw(TDrawContext& dc) {
    if (!Visible || !dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    QPainterPath path;
    AddOutline(dc.View, path);
    DrawClosedShape(dc, *this, path);
}

void TRectangle::WriteSvg(TSVG& svg) const {
    // SVG points are rounded to whole pixels with no x100 scale, unlike TPolyLine's SVG.
    auto pt = [](TRPoint p) { return QPoint(RoundPixel(p.X), RoundPixel(p.Y)); };
    const std::array<TRPoint, 8> cuts = CornerCuts();
    WriteClosedShapeSvg(
        svg, *this,
        [&](TSVG& s, int width, int dash, bool stroke, bool fill, qint32 fillColor,
            qint32 strokeColor) {
            s.BeginPath(width, dash, QString(), stroke, fill, fillColor, strokeColor);
            if (HasSharpCorners()) {
                s.PathMoveTo(pt(Corners[0]));
                for (int i = 1; i < 4; ++i)
                    s.SetPoint(i - 1, pt(Corners[i]));
                s.PathLineTo(3);
            } else if (CornerStyle == csChamfered) {
                s.PathMoveTo(pt(cuts[0]));
                for (int i = 1; i < 8; ++i)
                    s.SetPoint(i - 1, pt(cuts[i]));
                s.PathLineTo(7);
            } else {
                s.PathMoveTo(pt(cuts[0]));
                for (int i = 0; i < 4; ++i) {
                    s.PathCubicTo(pt(Corners[i]), pt(cuts[2 * i + 1]), pt(cuts[2 * i + 1]));
                    // Leaving the loop at i == 3 leaves the final edge back to cuts[0] to
                    // PathClose, as in TraceOutline.
                    if (i == 3) break;
                    s.SetPoint(0, pt(cuts[2 * i + 2]));
                    s.PathLineTo(1);
                }
            }
            s.PathClose();
            s.EndPath();
        });
}

TRRect TRectangle::GetBounds() const {
    const TRRect r = NormalizedRect(BoundsOf(TRPointArray(Corners.begin(), Corners.end())));
    return WidenRect(r, HalfWidthForBounds(LineWidth));
}

void TRectangle::AddGrips(std::vector<TRPoint*>& grips) {
    // The grip is refreshed before its address is handed out, so a drag starts where the current
    // Rounding puts it. RoundGrip is the only grip offered.
    UpdateRoundGrip();
    grips.push_back(&RoundGrip);
}

void TRectangle::GripsChanged() {
    // After a drag, the size is taken from where the grip was released. The grip is then put back
    // onto the edge at the clamped size, and the centre is recomputed.
    RoundingFromGrip();
    UpdateRoundGrip();
    UpdateCenter();
}

// The corner size is a length of its own: transforms keep it (within the new shorter side) and put
// the grip back where that size belongs, so a stored record always agrees with what is drawn.
void TRectangle::AfterTransform() {
    ClampRounding();
    UpdateRoundGrip();
    UpdateCenter();
}

template <class F> void TRectangle::ForEachPointArray(F f) {
    // Center and RoundGrip are transformed together with the corners. MoveBy relies on this, since
    // it calls no AfterTransform and a shift changes no sizes.
    f(std::span<TRPoint>(Corners));
    f(std::span<TRPoint>(&Center, 1));
    f(std::span<TRPoint>(&RoundGrip, 1));
}

void TRectangle::MoveBy(TRPoint v) {
    ForEachPointArray([&](std::span<TRPoint> p) { MovePoints(p, v); });
}

void TRectangle::ScaleAt(TRPoint c, double fx, double fy) {
    ForEachPointArray([&](std::span<TRPoint> p) { ScalePoints(p, c, fx, fy); });
    AfterTransform();
}

void TRectangle::ShearAt(TRPoint c, double sx, double sy) {
    // A no-op shear returns before AfterTransform, so nothing is recomputed.
    if (ShearIsNoop(sx, sy)) return;
    ForEachPointArray([&](std::span<TRPoint> p) { ShearPoints(p, c, sx, sy); });
    AfterTransform();
}

void TRectangle::RotateAt(TRPoint c, double radians) {
    ForEachPointArray([&](std::span<TRPoint> p) { RotatePoints(p, c, radians); });
    AfterTransform();
}

void TRectangle::MirrorX(TRPoint axis) {
    ForEachPointArray([&](std::span<TRPoint> p) { MirrorPointsX(p, axis); });
    AfterTransform();
}

void TRectangle::MirrorY(TRPoint axis) {
    ForEachPointArray([&](std::span<TRPoint> p) { MirrorPointsY(p, axis); });
    AfterTransform();
}

void TRectangle::ApplyCurrentStyle() {
    ApplyShapeStyle(*this, g_ShapeStyle);
}
void TRectangle::ResetStyle() {
    ApplyShapeStyle(*this, TShapeStyle{});
}

TRPointArray TRectangle::SnapCandidates() const {
    TRPointArray c;
    if (HasSharpCorners()) {
        // Corners are candidates for sharp rectangles and the eight cuts for chamfered ones.
        // Rounded corners offer none. The centre is always a candidate.
        c.assign(Corners.begin(), Corners.end());
    } else if (CornerStyle == csChamfered) {
        const std::array<TRPoint, 8> cuts = CornerCuts();
        c.assign(cuts.begin(), cuts.end());
    }
    c.push_back(Center);
    return c;
}

bool TRectangle::SnapToPoint(const TView& view, TRPoint& p) const {
    const TRPointArray c = SnapCandidates();
    const int i = NearestPoint(p, c);
    return i >= 0 && SnapWithin(view, p, c[size_t(i)], LineWidth);
}

void TRectangle::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    if (HasSharpCorners()) {
        for (TRPoint& p : Corners)
            points.push_back(&p);
    } else if (CornerStyle == csChamfered) {
        // The cut points are copied into a member so the pointers handed out outlive this call.
        // The member is overwritten on every call.
        m_chamferPoints = CornerCuts();
        for (TRPoint& p : m_chamferPoints)
            points.push_back(&p);
    }
    points.push_back(&Center);
}

void TRectangle::SaveToStream(TStreamWriter& s) const {
    SaveHeader(s);
    // The record stores the four corners and then the grip. Rounding itself is not written;
    // loading rebuilds it from the grip.
    for (const TRPoint& p : Corners) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    s.WriteF32(RoundGrip.X);
    s.WriteF32(RoundGrip.Y);
    SaveTwoColorFields(s, *this);
    s.WriteI32(CornerStyle);
    SaveStripeHatchFields(s, *this);
}

void TRectangle::LoadFromStream(TStreamReader& s) {
    LoadHeader(s);
    // Files after version 59 store corners and grip. Older files store an axis-aligned rectangle
    // plus Rounding; that rectangle is normalised, rounded half to even and laid out in the same
    // corner order SetRect uses.
    if (VersionOf(s) > 59) {
        for (TRPoint& p : Corners) {
            p.X = s.ReadF32();
            p.Y = s.ReadF32();
        }
        RoundGrip.X = s.ReadF32();
        RoundGrip.Y = s.ReadF32();
        RoundingFromGrip();
    } else {
        TRRect r;
        r.Left = s.ReadF32();
        r.Top = s.ReadF32();
        r.Right = s.ReadF32();
        r.Bottom = s.ReadF32();
        Rounding = s.ReadF32();
        r = NormalizedRect(r);
        r = {float(RoundHalfEven(r.Left)), float(RoundHalfEven(r.Top)),
             float(RoundHalfEven(r.Right)), float(RoundHalfEven(r.Bottom))};
        Corners = {TRPoint{r.Left, r.Top}, TRPoint{r.Right, r.Top}, TRPoint{r.Right, r.Bottom},
                   TRPoint{r.Left, r.Bottom}};
        ClampRounding();
        UpdateRoundGrip();
    }
    LoadTwoColorFields(s, *this);
    // CornerStyle is read only from version 80 on; older rectangles get rounded corners.
    CornerStyle = VersionOf(s) >= 80 ? s.ReadI32() : csRounded;
    LoadStripeHatchFields(s, *this);
    // The centre is computed once every corner is known, for both record forms.
    UpdateCenter();
}

std::unique_ptr<TRectangle> MakeTableRectangle(const TRRect& r) {
    auto rect = std::make_unique<TRectangle>(r);
    // ResetStyle drops the tool style the constructor applied. The table look is then set field by
    // field: black width-2 outline, white fill, both styles 0.
    rect->ResetStyle();
    rect->LineColor = clBlack;
    rect->LineWidth = 2;
    rect->FillColor = clWhite;
    rect->NoFill = false;
    rect->FillStyle = 0;
    rect->ShapePenStyle = 0;
    return rect;
}
