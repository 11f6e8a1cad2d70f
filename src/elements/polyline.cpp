// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/polyline.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/pointtransform.h"
#include "platform/stream.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// There is one current style per drawing tool. Each starts at the TLineStyle member defaults until
// something assigns it.
TLineStyle g_PolyLineStyle;
TLineStyle g_FreehandStyle;
TLineStyle g_BezierStyle;

namespace {
// Old files kept EndSize on a coarser scale.
qint32 mapOldEndSize(qint32 v) {
    // Old size 1 maps to 2 and 2 maps to 4; every other value, such as 3, passes through
    // unchanged.
    if (v == 1) return 2;
    if (v == 2) return 4;
    return v;
}

QPoint svgPoint(TRPoint p) {
    // Coordinates are scaled by 100 before rounding, so 12.34 becomes 1234. WriteSvg sets
    // CoordFactor to 100 to match.
    return QPoint(RoundPixel(p.X * 100.0), RoundPixel(p.Y * 100.0));
}
} // namespace

// ----------------------------------------------------------------------------------- TLineBase

void TLineBase::ApplyStyle(const TLineStyle& st) {
    // ApplyStyle and Style copy the same twelve fields in both directions, so ApplyStyle(Style())
    // changes nothing. A field added to TLineStyle must be added to both, or defaulted operator==
    // will compare a value the element never keeps.
    LineColor = st.LineColor;
    LineColor2 = st.LineColor2;
    LineWidth = st.LineWidth;
    PenStyle = st.PenStyle;
    TwoColor = st.TwoColor;
    StartEnd = st.StartEnd;
    FinishEnd = st.FinishEnd;
    EndSize = st.EndSize;
    InnerStripe = st.InnerStripe;
    CrossStripes = st.CrossStripes;
    InnerStripeColor = st.InnerStripeColor;
    CrossStripeColor = st.CrossStripeColor;
}

TLineStyle TLineBase::Style() const {
    TLineStyle st;
    st.LineColor = LineColor;
    st.LineColor2 = LineColor2;
    st.LineWidth = LineWidth;
    st.PenStyle = PenStyle;
    st.TwoColor = TwoColor;
    st.StartEnd = StartEnd;
    st.FinishEnd = FinishEnd;
    st.EndSize = EndSize;
    st.InnerStripe = InnerStripe;
    st.CrossStripes = CrossStripes;
    st.InnerStripeColor = InnerStripeColor;
    st.CrossStripeColor = CrossStripeColor;
    return st;
}

void TLineBase::MoveBy(TRPoint v) {
    // The transforms only touch Points. The line ends are rebuilt from Points by StartLineEnd and
    // FinishLineEnd, so they follow without extra work.
    MovePoints(Points, v);
}
void TLineBase::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoints(Points, c, fx, fy);
}
void TLineBase::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoints(Points, c, sx, sy);
}
void TLineBase::RotateAt(TRPoint c, double radians) {
    RotatePoints(Points, c, radians);
}
void TLineBase::MirrorX(TRPoint axis) {
    MirrorPointsX(Points, axis);
}
void TLineBase::MirrorY(TRPoint axis) {
    MirrorPointsY(Points, axis);
}

void TLineBase::AddGrips(std::vector<TRPoint*>& grips) {
    // Each grip is a pointer into Points and is usable only until the array is resized.
    for (TRPoint& p : Points)
        grips.push_back(&p);
}

TRPoint TLineBase::GetRefPoint() const {
    return Points.empty() ? TRPoint{} : Points.front();
}

TLineEnd TLineBase::StartLineEnd() const {
    TLineEnd e;
    // With fewer than two points there is no neighbour to give the end a direction, so the default
    // TLineEnd is returned.
    if (Points.size() < 2) return e;
    e.Style = StartEnd;
    // E is the first point and N the second, so the start end is oriented along the first segment
    // away from the line.
    e.E = Points[0];
    e.N = Points[1];
    e.LineWidth = LineWidth;
    e.EndSize = EndSize;
    return e;
}

TLineEnd TLineBase::FinishLineEnd() const {
    TLineEnd e;
    const size_t n = Points.size();
    if (n < 2) return e;
    e.Style = FinishEnd;
    // E is the last point and N the one before it. With exactly two points, both ends use the same
    // pair in opposite order.
    e.E = Points[n - 1];
    e.N = Points[n - 2];
    e.LineWidth = LineWidth;
    e.EndSize = EndSize;
    return e;
}

void TLineBase::SaveLineRecord(TStreamWriter& s) const {
    SaveHeader(s);
    // The point count is stored minus one, matching TPolygon's record.
    s.WriteI32(qint32(Points.size()) - 1);
    for (const TRPoint& p : Points) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    // The field order here is the record layout: LineColor2, TwoColor, StartEnd, FinishEnd,
    // EndSize, then the stripes. LoadLineRecord reads them in this order.
    s.WriteI32(LineColor2);
    s.WriteBool(TwoColor);
    s.WriteU8(StartEnd);
    s.WriteU8(FinishEnd);
    s.WriteI32(EndSize);
    s.WriteBool(InnerStripe);
    s.WriteBool(CrossStripes);
    s.WriteI32(InnerStripeColor);
    s.WriteI32(CrossStripeColor);
}

void TLineBase::LoadLineRecord(TStreamReader& s, bool polyline) {
    LoadHeader(s);
    qint64 count = qint64(s.ReadI32()) + 1;
    // A stored count below -1 gives a negative count, which is clamped to 0 points.
    if (count < 0) count = 0;
    // 8 matches the two F32 values each point takes.
    s.CheckCount(count, 8, "points");
    Points.resize(size_t(count));
    for (TRPoint& p : Points) {
        p.X = s.ReadF32();
        p.Y = s.ReadF32();
    }
    const int v = VersionOf(s);
    // Polylines from files before version 50 have no second colour, so they get red and TwoColor
    // off. A Bezier record (polyline false) always reads these fields.
    if (!polyline || v >= 50) {
        LineColor2 = s.ReadI32();
        TwoColor = s.ReadBool();
    } else {
        LineColor2 = clRed;
        TwoColor = false;
    }
    // Before version 60, polyline records have no end fields. Their points are rounded half to
    // even, and they get no ends with EndSize 2. Files from 60 to 79 have EndSize mapped, so a
    // stored 2 becomes 4.
    if (!polyline || v >= 60) {
        StartEnd = s.ReadU8();
        FinishEnd = s.ReadU8();
        EndSize = s.ReadI32();
        if (v < 80) EndSize = mapOldEndSize(EndSize);
    } else {
        for (TRPoint& p : Points) {
            p.X = float(RoundHalfEven(p.X));
            p.Y = float(RoundHalfEven(p.Y));
        }
        StartEnd = FinishEnd = leNone;
        EndSize = 2;
    }
    if (v >= 80) {
        InnerStripe = s.ReadBool();
        CrossStripes = s.ReadBool();
        InnerStripeColor = s.ReadI32();
        CrossStripeColor = s.ReadI32();
    } else {
        // Before version 80 no stripe fields are read; only the two flags are switched off here.
        InnerStripe = CrossStripes = false; // stripe colours keep the constructor's style
    }
}

bool TLineBase::HitEnds(const TView& view, QPointF p) const {
    // Both ends are tested, start first, and either one hit counts.
    return StartLineEnd().HitPoint(view, p) || FinishLineEnd().HitPoint(view, p);
}

bool TLineBase::HitEndsRect(const TView& view, const TIRect& rect, bool enclose,
                            bool& decided) const {
    decided = false;
    // Ends that do not exist are skipped. In touch mode the first touching end returns true. In
    // enclose mode the first end left outside returns false. If neither happens, decided stays
    // false and the caller must test the line body.
    for (const TLineEnd& e : {StartLineEnd(), FinishLineEnd()}) {
        if (!e.Exists()) continue;
        const bool hit = e.HitRect(view, rect, enclose);
        if (!enclose && hit) {
            decided = true;
            return true;
        }
        if (enclose && !hit) {
            decided = true;
            return false;
        }
    }
    return false;
}

TRRect TLineBase::WithEndBounds(TRRect r) const {
    for (const TLineEnd& e : {StartLineEnd(), FinishLineEnd()})
        if (e.Exists()) r = UnionRect(r, e.Bounds());
    return r;
}

void TLineBase::DrawEnds(TDrawContext& dc, qint32 color) const {
    StartLineEnd().Draw(dc, color);
    FinishLineEnd().Draw(dc, color);
}

void TLineBase::WriteSvgEnds(TSVG& svg) const {
    StartLineEnd().WriteSvg(svg, LineColor);
    FinishLineEnd().WriteSvg(svg, LineColor);
}

bool TLineBase::SnapToEnds(const TView& view, TRPoint& p) const {
    if (Points.empty()) return false;
    const TRPoint& a = Points.front();
    const TRPoint& b = Points.back();
    // The nearer of the two end points is the snap target. On equal distances the strict < picks
    // the start point.
    return SnapWithin(view, p, Distance(p, b) < Distance(p, a) ? b : a, LineWidth);
}

// ----------------------------------------------------------------------------------- TPolyLine

TPolyLine::TPolyLine() : TLineBase(etPolyLine) {
    // A new polyline takes g_PolyLineStyle through the ApplyCurrentStyle override.
    ApplyCurrentStyle();
}

void TPolyLine::AddOutline(const TView& view, QPainterPath& path) const {
    if (Points.empty()) return;
    // Room for one element per point is reserved on top of whatever the path already holds.
    path.reserve(path.elementCount() + int(Points.size()));
    path.moveTo(view.ToDevice(Points[0]));
    for (size_t i = 1; i < Points.size(); ++i)
        path.lineTo(view.ToDevice(Points[i]));
}

void TPolyLine::Draw(TDrawContext& dc) {
    // Fewer than two points draw nothing; there is no screen-rectangle culling here, unlike
    // TPolygon.
    if (!Visible || Points.size() < 2) return;
    QPainterPath path;
    AddOutline(dc.View, path);
    const qint32 color = StyledOutline(dc, path, *this, PenStyle);
    // The colour StyledOutline returns is passed on, so the ends are drawn in the same colour as
    // the stroke.
    DrawEnds(dc, color);

    // The vertex under node editing with its two segments.
    const int i = dc.NodeEditIndex;
    if (dc.NodeEditElement == this && i >= 0 && i < PointCount()) {
        QPainter& p = dc.Painter;
        QPen pen(ToQColor(clMarker), dc.AntiAliased ? 1.5 : 2);
        p.setPen(pen);
        const QPointF v = dc.Map(Points[size_t(i)]);
        // Unlike the polygon there is no wrap-around: the first vertex highlights only the next
        // segment, and the last only the previous one.
        if (i > 0) p.drawLine(dc.Map(Points[size_t(i - 1)]), v);
        if (i + 1 < PointCount()) p.drawLine(v, dc.Map(Points[size_t(i + 1)]));
        p.setBrush(ToQColor(clMarker));
        p.drawRect(QRectF(v.x() - 3, v.y() - 3, 6, 6));
        p.setBrush(Qt::NoBrush);
    }
}

bool TPolyLine::HitPoint(const TView& view, QPoint screen) const {
    if (HitEnds(view, screen)) return true;
    // A hit on either end decides first. The body is then tested as an open stroke with no fill.
    return HitPolyline(view, screen, ToScreen(view, Points), true, false, false,
                       view.ScaleLength(LineWidth));
}

bool TPolyLine::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    bool decided;
    const bool ends = HitEndsRect(view, rect, enclose, decided);
    // A touching or missing end already settled the answer; otherwise the body decides alone.
    if (decided) return ends;
    return HitPolylineRect(view, rect, ToScreen(view, Points), true, false, false,
                           view.ScaleLength(LineWidth), enclose);
}

TRRect TPolyLine::GetBounds() const {
    // The point bounds are widened by the stroke first, then unioned with the end bounds.
    return WithEndBounds(WidenRect(BoundsOf(Points), HalfWidthForBounds(LineWidth)));
}

void TPolyLine::SaveToStream(TStreamWriter& s) const {
    SaveLineRecord(s);
}

void TPolyLine::LoadFromStream(TStreamReader& s) {
    LoadLineRecord(s, true);
}

bool TPolyLine::SnapToPoint(const TView& view, TRPoint& p) const {
    // Snapping is off while the view suspends element snap. With SnapEndPointsOnly, only the first
    // and last point are candidates.
    if (view.Modes.SuspendElementSnap || Points.empty()) return false;
    if (view.Modes.SnapEndPointsOnly) return SnapToEnds(view, p);
    const int i = NearestPoint(p, Points);
    return i >= 0 && SnapWithin(view, p, Points[size_t(i)], LineWidth); // none for points far out
}

void TPolyLine::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    for (TRPoint& p : Points)
        points.push_back(&p);
}

int TPolyLine::SegmentAt(const TView& view, QPoint screen) const {
    // Two points give -1 here even though they form one segment.
    if (Points.size() <= 2) return -1;
    const double w = view.ScaleLength(LineWidth);
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
        // Each segment is built from its two screen points and hit-tested alone with the scaled
        // width.
        const TScreenPolygon seg{view.WorldToScreen(Points[i]), view.WorldToScreen(Points[i + 1])};
        if (HitPolyline(view, screen, seg, true, false, false, w)) return int(i);
    }
    return -1;
}

void TPolyLine::WriteSvg(TSVG& svg) const {
    if (Points.size() < 2) return;
    // CoordFactor 100 matches svgPoint's scaling. It is set back to 1 before the ends are written,
    // so the ends use unscaled coordinates.
    svg.CoordFactor = 100;
    const int n = PointCount();
    for (int i = 0; i < n; ++i)
        svg.SetPoint(i, svgPoint(Points[size_t(i)]));
    // Open lines are drawn whatever NoLine says, the two-colour underlay included.
    if (TwoColor && PenStyle != 0) svg.AddPolyline(n, LineWidth, 0, LineColor2);
    svg.AddPolyline(n, LineWidth, PenStyle, LineColor);
    // The inner stripe is a third of the width, so LineWidth 6 gives 2. The cross stripes use
    // LineWidth / 1.2, so 6 gives 5, with pen style 7.
    if (InnerStripe) svg.AddPolyline(n, int(RoundHalfEven(LineWidth / 3.0)), 0, InnerStripeColor);
    if (CrossStripes) svg.AddPolyline(n, int(RoundHalfEven(LineWidth / 1.2)), 7, CrossStripeColor);
    svg.CoordFactor = 1;
    WriteSvgEnds(svg);
}

// -------------------------------------------------------------------------------------- TLinie

void TLine::LoadFromStream(TStreamReader& s) {
    LoadHeader(s);
    for (TRPoint* p : {&P1, &P2}) {
        // Legacy line coordinates are rounded half to even as they are read.
        p->X = float(RoundHalfEven(s.ReadF32()));
        p->Y = float(RoundHalfEven(s.ReadF32()));
    }
}

void TLine::SaveToStream(TStreamWriter& s) const {
    SaveHeader(s);
    // The record holds the header, then P1 and P2 as F32 pairs, the layout LoadFromStream reads.
    for (const TRPoint* p : {&P1, &P2}) {
        s.WriteF32(p->X);
        s.WriteF32(p->Y);
    }
}

TRRect TLine::GetBounds() const {
    // Only the two points bound the line; it is not widened by any stroke width.
    return BoundsOf({P1, P2});
}

std::unique_ptr<TPolyLine> ConvertLegacyLine(const TLine& line) {
    auto p = std::make_unique<TPolyLine>();
    // The TPolyLine constructor has already applied the polyline tool's style. The legacy header
    // fields copied below overwrite it field by field.
    p->Points = {line.P1, line.P2};
    p->NoLine = line.NoLine;
    p->NoFill = line.NoFill;
    p->LineWidth = line.LineWidth;
    p->LineColor = line.LineColor;
    p->PenStyle = line.PenStyle;
    std::copy(std::begin(line.Reserved1), std::end(line.Reserved1), std::begin(p->Reserved1));
    p->FillColor = line.FillColor;
    p->FillStyle = line.FillStyle;
    std::copy(std::begin(line.Reserved2), std::end(line.Reserved2), std::begin(p->Reserved2));
    p->SetFormLayer(line.FormLayer);
    p->StartEnd = p->FinishEnd = leNone;
    p->EndSize = 2;
    return p;
}

std::unique_ptr<TPolyLine> MakeTableLine(TRPoint a, TRPoint b, int width) {
    auto p = std::make_unique<TPolyLine>();
    // ResetStyle replaces the tool style picked up in the constructor with the TLineStyle
    // defaults; only the width is then set.
    p->ResetStyle();
    p->LineWidth = width;
    p->Points = {a, b};
    return p;
}
