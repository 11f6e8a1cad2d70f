// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/bezier.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "platform/stream.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
void addCurve(const TRPointArray& pts, int usable, QPainterPath& path,
              QPointF (*map)(const TView&, TRPoint), const TView& view) {
    // Segments share their end points: points 0 to 3 form the first cubic, 3 to 6 the next, and so
    // on.
    if (usable < 4) return;
    path.moveTo(map(view, pts[0]));
    for (int i = 1; i + 2 < usable; i += 3)
        path.cubicTo(map(view, pts[size_t(i)]), map(view, pts[size_t(i + 1)]),
                     map(view, pts[size_t(i + 2)]));
}
QPointF toDevice(const TView& v, TRPoint p) {
    return v.ToDevice(p);
}
QPointF toScreen(const TView& v, TRPoint p) {
    return v.WorldToScreen(p);
}
} // namespace

TBezier::TBezier() : TLineBase(etBezier) {
    ApplyCurrentStyle();
}

int TBezier::UsableCount() const {
    const int n = PointCount();
    // Only complete segments count; 4 or 5 or 6 points give 4, and 7 points give 7, so trailing
    // points are ignored.
    return n < 4 ? 0 : 4 + 3 * ((n - 4) / 3);
}

void TBezier::AddOutline(const TView& view, QPainterPath& path) const {
    addCurve(Points, UsableCount(), path, toDevice, view);
}

TScreenPolygon TBezier::Flatten(const TView& view) const {
    QPainterPath path;
    addCurve(Points, UsableCount(), path, toScreen, view);
    TScreenPolygon out;
    const QList<QPolygonF> polys = path.toSubpathPolygons();
    if (polys.isEmpty()) return out;
    // Only the first subpath is taken; the path holds a single one from moveTo, or none when
    // empty.
    out.assign(polys.front().begin(), polys.front().end());
    return out;
}

TLineEnd TBezier::StartLineEnd() const {
    TLineEnd e;
    // Fewer than 4 points yield an empty end.
    if (UsableCount() < 4) return e;
    e = TLineBase::StartLineEnd();
    return e;
}

TLineEnd TBezier::FinishLineEnd() const {
    TLineEnd e;
    const int u = UsableCount();
    if (u < 4) return e;
    e.Style = FinishEnd;
    // The end uses the last usable point and the one before it, not the last stored point.
    e.E = Points[size_t(u - 1)];
    e.N = Points[size_t(u - 2)];
    e.LineWidth = LineWidth;
    e.EndSize = EndSize;
    return e;
}

void TBezier::PrepareDrawing(const TDrawContext&) {
    GetBounds(); // fills the bounds cache every thread reads
}

void TBezier::Draw(TDrawContext& dc) {
    if (!Visible) return;
    const int u = UsableCount();
    if (u < 4) return;
    QPainterPath path;
    AddOutline(dc.View, path);
    const qint32 color = StyledOutline(dc, path, *this, PenStyle);
    DrawEnds(dc, color);
    // The control polygon joins all stored points, the unused trailing ones too.
    if ((Selected || dc.View.Modes.NodeEditing) && !dc.View.Modes.InsideGroup) {
        QPainter& p = dc.Painter;
        for (size_t i = 0; i + 1 < Points.size(); ++i) {
            const QPointF a = dc.Map(Points[i]), b = dc.Map(Points[i + 1]);
            // Antialiased painting draws a one-pixel marker-coloured line; otherwise
            // ConstructionLine draws it.
            if (dc.AntiAliased) {
                p.setPen(QPen(ToQColor(clMarker), 1));
                p.drawLine(a, b);
            } else {
                ConstructionLine(dc, a, b);
            }
        }
    }
}

bool TBezier::HitPoint(const TView& view, QPoint screen) const {
    if (HitEnds(view, screen)) return true;
    // Ends are tested first; the curve is hit-tested as its flattened polyline with the line width
    // scaled to the view.
    return HitPolyline(view, screen, Flatten(view), true, false, false,
                       view.ScaleLength(LineWidth));
}

bool TBezier::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    bool decided;
    const bool ends = HitEndsRect(view, rect, enclose, decided);
    // When the end test settles the result, the polyline is not flattened.
    if (decided) return ends;
    return HitPolylineRect(view, rect, Flatten(view), true, false, false,
                           view.ScaleLength(LineWidth), enclose);
}

TRRect TBezier::GetBounds() const {
    // Fewer than 4 usable points give a degenerate box at the first point, or at a default point
    // when there are none.
    if (UsableCount() < 4) {
        const TRPoint p = Points.empty() ? TRPoint{} : Points.front();
        return {p.X, p.Y, p.X, p.Y};
    }
    BoundsCache& c = m_bounds;
    // The cache is reused only when every input, the global g_BoundsWithoutWidth included, matches
    // the values it was built from.
    if (c.Valid && c.Points == Points && c.LineWidth == LineWidth && c.EndSize == EndSize &&
        c.StartEnd == StartEnd && c.FinishEnd == FinishEnd && c.NoWidth == g_BoundsWithoutWidth)
        return c.Result;

    // A tenfold zoom keeps the flattening well inside a world unit.
    TView v;
    v.ZoomX = v.ZoomY = 10;
    const TScreenPolygon flat = Flatten(v);
    if (flat.empty()) { // points the painter path refuses (not finite)
        const TRPoint p = Points.front();
        return {p.X, p.Y, p.X, p.Y};
    }
    TRRect r{float(flat[0].x()), float(flat[0].y()), float(flat[0].x()), float(flat[0].y())};
    for (const QPointF& q : flat) {
        r.Left = std::min(r.Left, float(q.x()));
        r.Top = std::min(r.Top, float(q.y()));
        r.Right = std::max(r.Right, float(q.x()));
        r.Bottom = std::max(r.Bottom, float(q.y()));
    }
    // Widening by half the scaled width happens in tenfold units, before dividing by 10 back to
    // world units.
    r = WidenRect(r, v.ScaleLength(LineWidth) / 2);
    r = {r.Left / 10, r.Top / 10, r.Right / 10, r.Bottom / 10};
    r = WithEndBounds(r);

    c = {true, Points, LineWidth, EndSize, StartEnd, FinishEnd, g_BoundsWithoutWidth, r};
    return r;
}

TIRect TBezier::GetScreenRect(const TView& view) const {
    // The control points enclose a Bezier curve, so their box widened by half the line width
    // covers it without flattening.
    const TRRect r = WithEndBounds(WidenRect(BoundsOf(Points), HalfWidthForBounds(LineWidth)));
    return view.RepaintRect(r).Inflated(2);
}

void TBezier::SaveToStream(TStreamWriter& s) const {
    SaveLineRecord(s);
}

void TBezier::LoadFromStream(TStreamReader& s) {
    LoadLineRecord(s, false);
    // Invalidating forces the next GetBounds to recompute even when the loaded values equal the
    // cached ones.
    m_bounds.Valid = false;
}

bool TBezier::SnapToPoint(const TView& view, TRPoint& p) const {
    if (view.Modes.SuspendElementSnap) return false;
    return SnapToEnds(view, p);
}

void TBezier::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    if (Points.empty()) return;
    points.push_back(&Points.front());
    // Snap points are the first and last stored points, which can differ from the last usable
    // point.
    if (Points.size() > 1) points.push_back(&Points.back());
}

void TBezier::WriteSvg(TSVG& svg) const {
    const int u = UsableCount();
    if (u < 4) return;
    svg.CoordFactor = 1;
    auto P = [&](int i) {
        const TRPoint& p = Points[size_t(i)];
        return QPoint(RoundPixel(p.X), RoundPixel(p.Y));
    };
    auto layer = [&](int width, int dash, qint32 color) {
        svg.BeginPath(width, dash, QString(), true, false, 0, color);
        svg.PathMoveTo(P(0));
        for (int i = 1; i + 2 < u; i += 3)
            svg.PathCubicTo(P(i), P(i + 1), P(i + 2));
        svg.EndPath();
    };
    // The main layer is at least one unit wide.
    const int w = std::max(LineWidth, 1);
    // Open lines are drawn whatever NoLine says, the two-colour underlay included.
    if (TwoColor && PenStyle != 0) layer(w, 0, LineColor2);
    layer(w, PenStyle, LineColor);
    // Stripe widths derive from the line width: width 6 gives an inner stripe of 2 and a cross
    // stripe of 5, dashed with pattern 7.
    if (InnerStripe) layer(int(RoundHalfEven(LineWidth / 3.0)), 0, InnerStripeColor);
    if (CrossStripes) layer(int(RoundHalfEven(LineWidth / 1.2)), 7, CrossStripeColor);
    WriteSvgEnds(svg);
}
