// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/polygon.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/pointtransform.h"
#include "elements/shape.h"
#include "platform/stream.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

TPolygon::TPolygon() : TElement(etPolygon) {
    ApplyCurrentStyle();
}

TPolygon::TPolygon(TRPointArray points) : TPolygon() {
    // The delegating constructor applies the current shape style first. The given points then
    // replace the empty list, so a new polygon always carries the tool style.
    Points = std::move(points);
}

void TPolygon::AddOutline(const TView& view, QPainterPath& path) const {
    if (Points.empty()) return;
    // Points never repeats the first vertex. closeSubpath adds the edge from the last point back
    // to Points[0], so four points give four edges.
    path.moveTo(view.ToDevice(Points[0]));
    for (size_t i = 1; i < Points.size(); ++i)
        path.lineTo(view.ToDevice(Points[i]));
    path.closeSubpath();
}

bool TPolygon::HitPoint(const TView& view, QPoint screen) const {
    // The stroke is tested unless NoLine and the interior unless NoFill. The last flag is true
    // here, where TPolyLine and the single-edge tests in SegmentAt pass false.
    return HitPolyline(view, QPointF(screen), ToScreen(view, Points), !NoLine, !NoFill, true,
                       view.ScaleLength(LineWidth));
}

bool TPolygon::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return HitPolylineRect(view, rect, ToScreen(view, Points), !NoLine, !NoFill, true,
                           view.ScaleLength(LineWidth), enclose);
}

int TPolygon::SegmentAt(const TView& view, QPoint screen) const {
    // With two or fewer points this returns -1 before any edge is tested.
    if (Points.size() <= 2) return -1;
    const double w = view.ScaleLength(LineWidth);
    // The loop ends at i + 1 < size, so the last edge tested runs from P(n-2) to P(n-1). Where
    // edges overlap on screen, the lowest index wins.
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
        // Each edge is hit-tested on its own with fill off and the closed flag false, so only the
        // scaled line width around that segment counts.
        const TScreenPolygon edge = ToScreen(view, {Points[i], Points[i + 1]});
        if (HitPolyline(view, QPointF(screen), edge, true, false, false, w)) return int(i);
    }
    return -1;
}

void TPolygon::PrepareDrawing(const TDrawContext& dc) {
    PrepareClosedShape(dc, *this);
}

void TPolygon::Draw(TDrawContext& dc) {
    // At least two points are needed, and a polygon whose screen rectangle the context does not
    // need is skipped before any path is built.
    if (!Visible || Points.size() < 2 || !dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    QPainterPath path;
    AddOutline(dc.View, path);
    DrawClosedShape(dc, *this, path);

    // The vertex under node editing with its two edges (the closing edge counts here).
    const int i = dc.NodeEditIndex;
    const int n = PointCount();
    if (dc.NodeEditElement == this && i >= 0 && i < n) {
        QPainter& p = dc.Painter;
        p.setPen(QPen(ToQColor(clMarker), dc.AntiAliased ? 1.5 : 2));
        const QPointF v = dc.Map(Points[size_t(i)]);
        // (i + n - 1) % n wraps to the previous vertex. For i = 0 and n = 4 it gives 3, so the
        // closing edge is highlighted too. (i + 1) % n gives 0 for i = 3.
        p.drawLine(dc.Map(Points[size_t((i + n - 1) % n)]), v);
        p.drawLine(v, dc.Map(Points[size_t((i + 1) % n)]));
        p.setBrush(ToQColor(clMarker));
        // A 6 by 6 square is centred on the edited vertex. The brush is cleared afterwards so
        // later drawing with this painter is not filled.
        p.drawRect(QRectF(v.x() - 3, v.y() - 3, 6, 6));
        p.setBrush(Qt::NoBrush);
    }
}

void TPolygon::WriteSvg(TSVG& svg) const {
    if (Points.empty()) return;
    const int n = int(Points.size());
    // The vertices are rounded to whole pixels into SVG slots 0..n-1 before WriteClosedShapeSvg
    // runs the callback. The callback then adds a polygon over those first n slots.
    for (int i = 0; i < n; ++i)
        svg.SetPoint(i, QPoint(RoundPixel(Points[size_t(i)].X), RoundPixel(Points[size_t(i)].Y)));
    WriteClosedShapeSvg(svg, *this,
                        [n](TSVG& s, int width, int dash, bool stroke, bool fill, qint32 fillColor,
                            qint32 strokeColor) {
                            s.AddPolygon(n, width, stroke, fill, fillColor, strokeColor, dash);
                        });
}

void TPolygon::MoveBy(TRPoint v) {
    MovePoints(Points, v);
}

TRRect TPolygon::GetBounds() const {
    // The rectangle is normalised first and then widened by the value HalfWidthForBounds derives
    // from LineWidth.
    return WidenRect(NormalizedRect(BoundsOf(Points)), HalfWidthForBounds(LineWidth));
}

void TPolygon::AddGrips(std::vector<TRPoint*>& grips) {
    // Grips point straight into Points, so they stay usable only while the array is not resized.
    for (TRPoint& p : Points)
        grips.push_back(&p);
}

void TPolygon::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoints(Points, c, fx, fy);
}

void TPolygon::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoints(Points, c, sx, sy);
}

void TPolygon::RotateAt(TRPoint c, double radians) {
    RotatePoints(Points, c, radians);
}

void TPolygon::MirrorX(TRPoint axis) {
    MirrorPointsX(Points, axis);
}

void TPolygon::MirrorY(TRPoint axis) {
    MirrorPointsY(Points, axis);
}

TRPoint TPolygon::GetRefPoint() const {
    // An empty polygon reports a default TRPoint as its reference.
    return Points.empty() ? TRPoint{} : Points[0];
}

void TPolygon::ApplyCurrentStyle() {
    ApplyShapeStyle(*this, g_ShapeStyle);
}
void TPolygon::ResetStyle() {
    ApplyShapeStyle(*this, TShapeStyle{});
}

bool TPolygon::SnapToPoint(const TView& view, TRPoint& p) const {
    const int i = NearestPoint(p, Points);
    // The i >= 0 test keeps a negative index from NearestPoint away from Points.
    return i >= 0 && SnapWithin(view, p, Points[size_t(i)], LineWidth);
}

void TPolygon::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    for (TRPoint& p : Points)
        points.push_back(&p);
}

void TPolygon::SaveToStream(TStreamWriter& s) const {
    SaveHeader(s);
    // The count is written minus one: five points write 4, and an empty list writes -1.
    s.WriteI32(qint32(Points.size()) - 1);
    for (const TRPoint& p : Points) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    SaveTwoColorFields(s, *this);
    SaveStripeHatchFields(s, *this);
}

void TPolygon::LoadFromStream(TStreamReader& s) {
    LoadHeader(s);
    // Loading reverses the minus-one count. Any stored value below -1 gives a negative sum, which
    // std::max lifts to 0 points.
    const qint64 n = std::max<qint64>(qint64(s.ReadI32()) + 1, 0);
    // 8 matches the two F32 values read per point. The count is checked before reserve allocates
    // for it.
    s.CheckCount(n, 8, "polygon points");
    const bool whole = VersionOf(s) <= 59; // old files kept whole units
    Points.clear();
    Points.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i) {
        TRPoint p;
        p.X = s.ReadF32();
        p.Y = s.ReadF32();
        // Version 59 and older files have their coordinates rounded half to even: 2.5 becomes 2,
        // and 3.5 becomes 4.
        if (whole) p = {float(RoundHalfEven(p.X)), float(RoundHalfEven(p.Y))};
        Points.push_back(p);
    }
    // The colour and stripe/hatch fields are read in the same order SaveToStream writes them after
    // the points.
    LoadTwoColorFields(s, *this);
    LoadStripeHatchFields(s, *this);
}
