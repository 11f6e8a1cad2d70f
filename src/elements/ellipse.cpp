// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/ellipse.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/pointtransform.h"
#include "elements/shape.h"
#include "platform/stream.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Returns a copy of p scaled by f about c on both axes; with kGripScale it moves outline points a
// little away from the centre, so grips and the drawn arc lie just outside the outline.
TRPoint ScaledAbout(TRPoint p, TRPoint c, double f) {
    ScalePoint(p, c, f, f);
    return p;
}

// Offset of angle a from angle base, brought into [0, 2*pi).
double AngleOffset(double a, double base) {
    // std::fmod keeps the sign of a - base, so negative results are lifted by one turn. Example: a
    // = 0.1, base = 6.2 gives -6.1, then about 0.183.
    double d = std::fmod(a - base, kTwoPi);
    if (d < 0) d += kTwoPi;
    return d;
}

// Shoelace sum: negative for a polygon that runs counter-clockwise on the screen (y down).
double SignedArea(const TRPointArray& pts) {
    // The sum is twice the enclosed area with a sign. It is 0 for an empty array or a single
    // point, because each point's cross product with itself is zero.
    double sum = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TRPoint& a = pts[i];
        const TRPoint& b = pts[(i + 1) % pts.size()];
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    return sum;
}
} // namespace

// The outline stays empty until BuildFromRect or LoadFromStream fills it; methods that need points
// check Outline.empty() or the size first.
TEllipse::TEllipse() : TElement(etEllipse) {
    ApplyCurrentStyle();
}

TEllipse::TEllipse(const TRRect& r) : TEllipse() {
    BuildFromRect(r);
}

void TEllipse::BuildFromRect(const TRRect& r) {
    // A circle of radius g is built in the square at the rectangle's top-left corner, then
    // stretched to the rectangle by ScaleAt. Example: (0,0,40,20) gives g = 10 and centre (10,10);
    // the factors 2 and 1 give radii 20 and 10 around (20,10).
    double g = std::min(double(r.Right) - r.Left, double(r.Bottom) - r.Top) / 2;
    // The negated test also catches NaN. Example: the rectangle of a 0.1 by 5 radius gives g =
    // 0.05, which is raised to 1; the factors 0.1 and 5 then give the asked radii.
    if (!(g >= 1)) g = 1;
    const TRPoint c{float(r.Left + g), float(r.Top + g)};
    Outline.clear();
    Outline.reserve(kOutlinePoints);
    for (int i = 0; i < kOutlinePoints; ++i) {
        // The angle runs down from 2*pi, so point 0 lies right of the centre and point 8, a
        // quarter of the 32 points on, lies straight above it on the screen. Radii and SetRadiusY
        // depend on that spacing.
        const double a = kTwoPi - i * kTwoPi / kOutlinePoints;
        Outline.push_back({float(c.X + g * std::cos(a)), float(c.Y + g * std::sin(a))});
    }
    Center = c;
    // Both grips start at angle 0, so IsFull holds. ScaleAt then re-snaps them, which sets
    // StartAngle and StopAngle to the same value.
    StartGrip = StopGrip = {float(c.X + g), c.Y};
    // ScaleAt ends in CheckMinimumRadius, which itself calls BuildFromRect. The flag makes that
    // check return at once while a zero-size side is being stretched, so the two cannot recurse.
    FromRect = true;
    // With a normalized rectangle both factors are non-negative. A reversed rectangle would give a
    // negative factor and so a mirrored outline with swapped grips.
    ScaleAt({r.Left, r.Top}, (double(r.Right) - r.Left) / (2 * g),
            (double(r.Bottom) - r.Top) / (2 * g));
    FromRect = false;
}

static bool AnglesMeet(double a, double b) {
    // This is the circular distance folded into [0, pi]. Example: 0.01 and 6.27 differ by 6.26,
    // which folds to about 0.023, so the angles meet.
    double d = std::fmod(std::fabs(a - b), kTwoPi);
    if (d > kPi) d = kTwoPi - d;
    return d < 0.05;
}

bool TEllipse::IsFull() const {
    // Fullness is judged from the grip positions, not from StartAngle and StopAngle.
    // CheckMinimumRadius compares the stored angles instead, because collapsed grips say nothing.
    return AnglesMeet(AngleOf(Center, StartGrip), AngleOf(Center, StopGrip));
}

TRPoint TEllipse::OutlinePointAt(double radians) const {
    const size_t n = Outline.size();
    const QPointF c(Center.X, Center.Y);
    // The far point lies 1e6 units out along the ray. The sine is negated because screen y grows
    // downward, so angles turn counter-clockwise on the screen. The first outline edge the ray
    // crosses gives the result.
    const QPointF far = c + 1e6 * QPointF(std::cos(radians), -std::sin(radians));
    for (size_t i = 0; i < n; ++i) {
        const TRPoint& a = Outline[i];
        const TRPoint& b = Outline[(i + 1) % n];
        QPointF hit;
        if (SegmentIntersection(c, far, QPointF(a.X, a.Y), QPointF(b.X, b.Y), &hit))
            return {float(hit.x()), float(hit.y())};
    }
    // Reached for an empty outline, or when the ray crosses no edge.
    return Center;
}

TRPoint TEllipse::GripAt(double radians) const {
    return ScaledAbout(OutlinePointAt(radians), Center, kGripScale);
}

void TEllipse::UpdateGrips() {
    // The grips follow the stored angles; both are snapped onto the outline and scaled outward.
    StartGrip = GripAt(StartAngle);
    StopGrip = GripAt(StopAngle);
}

TRPointArray TEllipse::ArcPointList(bool scaled) const {
    // Full outlines are returned whole in stored order. Arcs are built from angles measured at the
    // grips, so the arc ends land exactly on the grip angles rather than on outline vertices.
    const double f = scaled ? kGripScale : 1.0;
    TRPointArray out;
    const size_t n = Outline.size();
    if (n == 0) return out;
    if (IsFull()) {
        out.reserve(n);
        for (const TRPoint& p : Outline)
            out.push_back(ScaledAbout(p, Center, f));
        return out;
    }
    const double a1 = AngleOf(Center, StartGrip);
    const double a2 = AngleOf(Center, StopGrip);
    double span = a2 - a1;
    // A negative difference means the arc passes angle 0. Example: a1 = 5.5 and a2 = 0.5 give a
    // span of about 1.283.
    if (span < 0) span += kTwoPi;
    // The outline point that follows a1 counter-clockwise starts the walk; an outline turned the
    // other way round (a mirrored or foreign one) is walked backwards.
    size_t start = 0;
    // best starts above any possible offset. A point lying exactly at a1 (offset 0) is never
    // chosen as the start. If no point qualifies, the walk starts at point 0.
    double best = kTwoPi + 1;
    for (size_t i = 0; i < n; ++i) {
        const double o = AngleOffset(AngleOf(Center, Outline[i]), a1);
        if (o > 0 && o < best) {
            best = o;
            start = i;
        }
    }
    const bool backwards = SignedArea(Outline) > 0;
    // Outline points that coincide with an exact end (up to float noise) are left to the end.
    constexpr double kSame = 1e-6;
    out.push_back(ScaledAbout(OutlinePointAt(a1), Center, f));
    for (size_t k = 0; k < n; ++k) {
        const size_t i = backwards ? (start + n - k) % n : (start + k) % n;
        const double o = AngleOffset(AngleOf(Center, Outline[i]), a1);
        // The walk stops at the first point past the span, so it relies on the outline points
        // being ordered around the centre.
        if (o > span - kSame) break;
        if (o > kSame) out.push_back(ScaledAbout(Outline[i], Center, f));
    }
    out.push_back(ScaledAbout(OutlinePointAt(a2), Center, f));
    return out;
}

TEllipse::TRadii TEllipse::Radii() const {
    const size_t n = Outline.size();
    if (n == 0) return {};
    // For an outline from BuildFromRect that was never sheared, points 0 and 8 stay a quarter turn
    // apart. Their distances are then the two radii. Example: a circle of radius 10 stretched 2 by
    // 1 gives {20, 10}.
    const double d0 = Distance(Center, Outline[0]);
    if (n > 8) {
        const double d8 = Distance(Center, Outline[8]);
        double between = std::fabs(AngleOf(Center, Outline[8]) - AngleOf(Center, Outline[0]));
        if (between > kPi) between = kTwoPi - between;
        if (std::fabs(between * 180 / kPi - 90) <= 2) return {d0, d8};
    }
    double lo = d0, hi = d0;
    for (const TRPoint& p : Outline) {
        const double d = Distance(Center, p);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // For a sheared outline the quarter-turn test fails (more than 2 degrees off), so the extreme
    // distances are used. The one nearer to point 0's distance is reported as X.
    if (d0 >= (lo + hi) / 2) return {hi, lo};
    return {lo, hi};
}

template <class F> void TEllipse::ForEachPointArray(F f) {
    // The centre and grips go through every transform with the outline. This keeps the grips on
    // the arc, so GripsChanged only has to snap them.
    f(std::span<TRPoint>(Outline));
    for (TRPoint* p : {&Center, &StartGrip, &StopGrip})
        f(std::span<TRPoint>(p, 1));
}

void TEllipse::SetRadiusX(double r) {
    r = std::max(r, 0.1);
    // Runs before the current radius is read, so a collapsed outline is first rebuilt with radii
    // of at least 0.1. Example: a current X of 20 and r = 30 scale along point 0's direction by
    // 1.5.
    CheckMinimumRadius();
    if (Outline.empty()) return;
    const double current = Radii().X;
    if (!(current > 0)) return;
    const TRPoint c = Center;
    const double turn = AngleOf(c, Outline[0]); // brings point 0 onto the x axis
    ForEachPointArray([&](std::span<TRPoint> p) {
        RotatePoints(p, c, turn);
        ScalePoints(p, c, r / current, 1);
        RotatePoints(p, c, -turn);
    });
    AfterTransform(false);
}

void TEllipse::SetRadiusY(double r) {
    r = std::max(r, 0.1);
    CheckMinimumRadius();
    // Point 8 is the reference for Y, so at least 9 points are needed.
    if (Outline.size() < 9) return;
    const double current = Radii().Y;
    if (!(current > 0)) return;
    const TRPoint c = Center;
    const double turn = AngleOf(c, Outline[8]) - kPi / 2; // brings point 8 onto the y axis
    ForEachPointArray([&](std::span<TRPoint> p) {
        RotatePoints(p, c, turn);
        ScalePoints(p, c, 1, r / current);
        RotatePoints(p, c, -turn);
    });
    AfterTransform(false);
}

void TEllipse::CheckMinimumRadius() {
    // The outline is rebuilt axis-aligned around the same centre; any rotation or shear of the
    // degenerate shape is dropped. BuildFromRect leaves the grips together (full), which is why a
    // partial arc's angles are saved and put back.
    if (FromRect || Outline.empty()) return;
    const TRadii r = Radii();
    if (r.X >= 0.1 && r.Y >= 0.1) return;
    const double rx = std::max(r.X, 0.1), ry = std::max(r.Y, 0.1);
    // The grips of a collapsed outline say nothing; the angles still hold the arc.
    const bool full = AnglesMeet(StartAngle, StopAngle);
    const float start = StartAngle, stop = StopAngle;
    const TRPoint c = Center;
    BuildFromRect({float(c.X - rx), float(c.Y - ry), float(c.X + rx), float(c.Y + ry)});
    if (!full) {
        StartAngle = start;
        StopAngle = stop;
        UpdateGrips();
    }
}

double TEllipse::SnapDegrees(double degrees, double step) {
    // A zero, negative or NaN step leaves the angle unsnapped. Example: 37.3 degrees with step 0.5
    // gives 74.6 steps, rounded to 75, so 37.5.
    if (!(step > 0)) return degrees;
    return RoundHalfEven(degrees / step) * step;
}

void TEllipse::GripsChanged() {
    auto snap = [this](TRPoint& grip, float& angle) {
        // The angle is taken from where the grip was dragged or moved. It is snapped, kept below
        // 2*pi, and the grip is put back onto the outline. Example: 359.8 degrees snaps to 360,
        // which wraps to 0.
        double a = SnapDegrees(AngleOf(Center, grip) * 180 / kPi, AngleStep) * kPi / 180;
        while (a >= kTwoPi)
            a -= kTwoPi;
        angle = float(a);
        grip = GripAt(a);
    };
    snap(StartGrip, StartAngle);
    snap(StopGrip, StopAngle);
}

void TEllipse::AfterTransform(bool reversed) {
    // The grips are swapped before snapping, so each stored angle comes from the grip that now
    // holds that arc end. CheckMinimumRadius runs last because it reads the freshly snapped
    // angles.
    if (reversed) std::swap(StartGrip, StopGrip);
    GripsChanged();
    CheckMinimumRadius();
}

void TEllipse::MoveBy(TRPoint v) {
    ForEachPointArray([v](std::span<TRPoint> p) { MovePoints(p, v); });
}

void TEllipse::ScaleAt(TRPoint c, double fx, double fy) {
    ForEachPointArray([&](std::span<TRPoint> p) { ScalePoints(p, c, fx, fy); });
    // A negative product means exactly one axis was flipped. Example: fx = -1, fy = 1 mirrors the
    // shape, so the arc ends swap.
    AfterTransform(fx * fy < 0);
}

void TEllipse::ShearAt(TRPoint c, double sx, double sy) {
    // The same threshold that makes ShearPoint leave points unchanged also skips the grip
    // re-snapping here.
    if (ShearIsNoop(sx, sy)) return;
    ForEachPointArray([&](std::span<TRPoint> p) { ShearPoints(p, c, sx, sy); });
    // 1 - sx*sy is the determinant of the shear matrix; a negative value turns the outline the
    // other way round.
    AfterTransform(1 - sx * sy < 0);
}

void TEllipse::RotateAt(TRPoint c, double radians) {
    ForEachPointArray([&](std::span<TRPoint> p) { RotatePoints(p, c, radians); });
    AfterTransform(false);
}

void TEllipse::MirrorX(TRPoint axis) {
    ForEachPointArray([&](std::span<TRPoint> p) { MirrorPointsX(p, axis); });
    AfterTransform(true);
}

void TEllipse::MirrorY(TRPoint axis) {
    ForEachPointArray([&](std::span<TRPoint> p) { MirrorPointsY(p, axis); });
    AfterTransform(true);
}

// A full outline becomes a closed quadratic spline that passes through the edge midpoints, not
// through the outline points. An arc starts at its exact end point, runs by line to the first
// midpoint and through quadratic pieces, and ends by line at the other exact end.
template <class Map> void TEllipse::TraceOutline(Map map, QPainterPath& path) const {
    const TRPointArray arc = ArcPointList(true);
    const size_t n = arc.size();
    if (n == 0) return;
    std::vector<QPointF> p;
    p.reserve(n);
    for (const TRPoint& a : arc)
        p.push_back(map(a));
    auto mid = [&p, n](size_t i) { return (p[i % n] + p[(i + 1) % n]) / 2; };
    if (IsFull()) {
        // Quadratic pieces between edge midpoints with the outline points as controls.
        path.moveTo(mid(0));
        for (size_t i = 0; i < n; ++i)
            path.quadTo(p[(i + 1) % n], mid(i + 1));
        path.closeSubpath();
        return;
    }
    path.moveTo(p[0]);
    // Every arc list holds both end points, so n is at least 2. With only the two ends, the arc is
    // a straight line.
    if (n >= 3) {
        path.lineTo(mid(0));
        for (size_t i = 0; i + 2 < n; ++i)
            path.quadTo(p[i + 1], mid(i + 1));
    }
    path.lineTo(p[n - 1]);
    if (ArcStyle == asChord) {
        path.closeSubpath();
    } else if (ArcStyle == asPie) {
        path.lineTo(map(Center));
        path.closeSubpath();
    }
}

void TEllipse::AddOutline(const TView& view, QPainterPath& path) const {
    // view.ToDevice applies the view's pixel mode (exact, rounded or pixel-centred).
    TraceOutline([&view](TRPoint p) { return view.ToDevice(p); }, path);
}

TScreenPolygon TEllipse::HitPolygon(const TView& view) const {
    TRPointArray pts = ArcPointList(true);
    // A full outline is passed as is and closed by the caller's closed flag. For a chord the first
    // point is repeated; for a pie the centre is added, so those closing edges are hit-tested too.
    if (!pts.empty() && !IsFull()) {
        const TRPoint first = pts.front();
        if (ArcStyle == asChord) {
            pts.push_back(first);
        } else if (ArcStyle == asPie) {
            pts.push_back(Center);
            pts.push_back(first);
        }
    }
    return ToScreen(view, pts);
}

bool TEllipse::HitPoint(const TView& view, QPoint screen) const {
    // The fill is tested only when filled and the line only when drawn. The wrap-around segment
    // counts only for a full ellipse.
    return HitPolyline(view, QPointF(screen), HitPolygon(view), !NoLine, !NoFill, IsFull(),
                       view.ScaleLength(LineWidth));
}

bool TEllipse::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return HitPolylineRect(view, rect, HitPolygon(view), !NoLine, !NoFill, IsFull(),
                           view.ScaleLength(LineWidth), enclose);
}

void TEllipse::PrepareDrawing(const TDrawContext& dc) {
    PrepareClosedShape(dc, *this);
}

void TEllipse::Draw(TDrawContext& dc) {
    // Invisible or empty ellipses, and those outside the area being repainted, are skipped before
    // any path is built.
    if (!Visible || Outline.empty() || !dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    QPainterPath path;
    AddOutline(dc.View, path);
    DrawClosedShape(dc, *this, path);
    // Markers are drawn only for a selected ellipse and never while the view is in group-editing
    // mode.
    if (Selected && !dc.View.Modes.InsideGroup) {
        // Editor markers: the radii to both arc grips and a small cross on the centre.
        const QPointF c = dc.Map(Center);
        ConstructionLine(dc, c, dc.Map(StartGrip));
        ConstructionLine(dc, c, dc.Map(StopGrip));
        QPainter& p = dc.Painter;
        p.setPen(QPen(ToQColor(clMarker), 1));
        p.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
        p.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
    }
}

void TEllipse::WriteSvg(TSVG& svg) const {
    const TRPointArray arc = ArcPointList(true);
    const size_t n = arc.size();
    if (n == 0) return;
    // Hundredths keep small circles round; the factor covers the hatch lines too.
    struct FactorScope {
        // Because of the destructor, the factor returns to 1 on every way out, including a
        // RangeError thrown by RoundPixel.
        TSVG& svg;
        explicit FactorScope(TSVG& s) : svg(s) { svg.CoordFactor = 100; }
        ~FactorScope() { svg.CoordFactor = 1; }
    } scope(svg);
    std::vector<QPointF> p;
    p.reserve(n);
    for (const TRPoint& a : arc)
        p.emplace_back(a.X * 100.0, a.Y * 100.0);
    // Scaled points are rounded to whole hundredths of a unit. The path repeats TraceOutline's
    // sequence of pieces for full and partial arcs.
    auto q = [](QPointF v) { return QPoint(RoundPixel(v.x()), RoundPixel(v.y())); };
    auto mid = [&p, n](size_t i) { return (p[i % n] + p[(i + 1) % n]) / 2; };
    const bool full = IsFull();
    const QPoint centre = q(QPointF(Center.X * 100.0, Center.Y * 100.0));
    WriteClosedShapeSvg(svg, *this,
                        [&](TSVG& s, int width, int dash, bool stroke, bool fill, qint32 fillColor,
                            qint32 strokeColor) {
                            s.BeginPath(width, dash, QString(), stroke, fill, fillColor,
                                        strokeColor);
                            if (full) {
                                s.PathMoveTo(q(mid(0)));
                                for (size_t i = 0; i < n; ++i)
                                    s.PathQuadTo(q(p[(i + 1) % n]), q(mid(i + 1)));
                                s.PathClose();
                            } else {
                                s.PathMoveTo(q(p[0]));
                                if (n >= 3) {
                                    s.SetPoint(0, q(mid(0)));
                                    s.PathLineTo(1);
                                    for (size_t i = 0; i + 2 < n; ++i)
                                        s.PathQuadTo(q(p[i + 1]), q(mid(i + 1)));
                                }
                                s.SetPoint(0, q(p[n - 1]));
                                s.PathLineTo(1);
                                if (ArcStyle == asPie) {
                                    s.SetPoint(0, centre);
                                    s.PathLineTo(1);
                                }
                                if (ArcStyle == asChord || ArcStyle == asPie) s.PathClose();
                            }
                            s.EndPath();
                        });
}

TRRect TEllipse::WidenForLine(TRRect r) const {
    if (NoLine) return r;
    // Half the line width is rounded half to even and is at least 1. Example: widths 3 and 5 both
    // widen by 2.
    return WidenRect(r, std::max(RoundHalfEven(LineWidth / 2.0), 1.0));
}

TRRect TEllipse::GetBounds() const {
    // The unscaled arc points are used, but the grips sit at kGripScale outside, so adding them
    // covers the drawn arc's ends. A pie also spans its centre.
    TRPointArray pts = ArcPointList(false);
    pts.push_back(StartGrip);
    pts.push_back(StopGrip);
    if (ArcStyle == asPie) pts.push_back(Center);
    return WidenForLine(NormalizedRect(BoundsOf(pts)));
}

TIRect TEllipse::GetScreenRect(const TView& view) const {
    TRPointArray pts = ArcPointList(true);
    pts.push_back(StartGrip);
    pts.push_back(StopGrip);
    if (ArcStyle == asPie) pts.push_back(Center);
    // RepaintRect floors and ceils to whole pixels; the extra 2 pixels cover antialiasing.
    // Inflated throws RangeError past the int range.
    return view.RepaintRect(WidenForLine(NormalizedRect(BoundsOf(pts)))).Inflated(2);
}

TIRect TEllipse::GetGripScreenRect(const TView& view) const {
    // The margin covers grips anywhere on the whole outline, not only on the arc, plus half the
    // line width.
    const double widen = NoLine ? 6 : LineWidth / 2.0 + 6;
    TRRect r = NormalizedRect(BoundsOf(Outline));
    r = {float(r.Left - widen), float(r.Top - widen), float(r.Right + widen),
         float(r.Bottom + widen)};
    return view.RepaintRect(r).Inflated(2);
}

void TEllipse::AddGrips(std::vector<TRPoint*>& grips) {
    // The grips are recomputed from the angles before pointers to them are handed out. Edits
    // through those pointers are snapped again by GripsChanged.
    UpdateGrips();
    grips.push_back(&StartGrip);
    grips.push_back(&StopGrip);
}

TRPoint TEllipse::GetRefPoint() const {
    if (Outline.empty()) return Center;
    // The x comes from the outline point to the left of the centre (angle pi) and the y from the
    // point above it (pi/2).
    return {OutlinePointAt(kPi).X, OutlinePointAt(kPi / 2).Y};
}

void TEllipse::ApplyCurrentStyle() {
    ApplyShapeStyle(*this, g_ShapeStyle);
}
void TEllipse::ResetStyle() {
    ApplyShapeStyle(*this, TShapeStyle{});
}

TRPointArray TEllipse::SnapCandidates() const {
    if (IsFull()) return {Center};
    return {OutlinePointAt(AngleOf(Center, StartGrip)), OutlinePointAt(AngleOf(Center, StopGrip)),
            Center};
}

bool TEllipse::SnapToPoint(const TView& view, TRPoint& p) const {
    const TRPointArray c = SnapCandidates();
    // The candidate list always has at least the centre, so NearestPoint returns a valid index.
    // SnapWithin moves p only when it is close enough.
    const int i = NearestPoint(p, c);
    return i >= 0 && SnapWithin(view, p, c[size_t(i)], LineWidth);
}

void TEllipse::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    if (!IsFull()) {
        // The members keep the handed-out pointers valid after this call. They are recomputed on
        // every call, so the pointers show the current arc ends.
        m_snapStart = OutlinePointAt(AngleOf(Center, StartGrip));
        m_snapStop = OutlinePointAt(AngleOf(Center, StopGrip));
        points.push_back(&m_snapStart);
        points.push_back(&m_snapStop);
    }
    points.push_back(&Center);
}

// The grips are not stored; LoadFromStream rebuilds them from the angles. The field order here
// must match LoadFromStream's.
void TEllipse::SaveToStream(TStreamWriter& s) const {
    SaveHeader(s);
    s.WriteI32(qint32(Outline.size()) - 1);
    for (const TRPoint& p : Outline) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    s.WriteF32(Center.X);
    s.WriteF32(Center.Y);
    s.WriteF32(StartAngle);
    s.WriteF32(StopAngle);
    SaveTwoColorFields(s, *this);
    s.WriteI32(ArcStyle);
    SaveStripeHatchFields(s, *this);
}

void TEllipse::LoadFromStream(TStreamReader& s) {
    LoadHeader(s);
    // Records of version 59 and older hold only a bounding rectangle, rounded to whole units, and
    // the outline is rebuilt from it.
    if (VersionOf(s) > 59) {
        // The count is widened to 64 bits, so a stored INT32_MAX cannot overflow when 1 is added.
        // A negative value gives 0 points. The 8 passed on is the byte size of one point (two
        // floats).
        const qint64 n = std::max<qint64>(qint64(s.ReadI32()) + 1, 0);
        s.CheckCount(n, 8, "ellipse outline");
        Outline.clear();
        Outline.reserve(size_t(n));
        for (qint64 i = 0; i < n; ++i) {
            const float x = s.ReadF32();
            Outline.push_back({x, s.ReadF32()});
        }
        Center.X = s.ReadF32();
        Center.Y = s.ReadF32();
    } else {
        TRRect r;
        r.Left = float(RoundHalfEven(s.ReadF32()));
        r.Top = float(RoundHalfEven(s.ReadF32()));
        r.Right = float(RoundHalfEven(s.ReadF32()));
        r.Bottom = float(RoundHalfEven(s.ReadF32()));
        // Normalizing stops a reversed rectangle from producing negative factors and so a mirrored
        // outline.
        BuildFromRect(NormalizedRect(r));
    }
    StartAngle = s.ReadF32();
    StopAngle = s.ReadF32();
    LoadTwoColorFields(s, *this);
    // Old files had no arc style: a filled arc was closed by its chord.
    ArcStyle = VersionOf(s) >= 80 ? s.ReadI32() : (NoFill ? asArc : asChord);
    LoadStripeHatchFields(s, *this);
    // The grips need the outline, the centre and both angles, so this runs after all of them are
    // read. The angles set by BuildFromRect for old records are replaced by the stored ones.
    UpdateGrips();
}
