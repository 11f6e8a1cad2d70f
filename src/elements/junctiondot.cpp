// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/junctiondot.h"

#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/svgwriter.h"
#include "elements/elementdump.h"
#include "platform/stream.h"

#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

// The junction preset that ApplyCurrentStyle copies into dots.
TJunctionStyle g_JunctionStyle;

namespace {
constexpr double kPi = 3.14159265358979323846;
// The diameter is stored in one byte (PenStyle and the saved header), so it cannot exceed 255.
constexpr qint32 kMaxDiameter = 255;

// The 33-point circle the hit tests use, on the screen.
TScreenPolygon HitCircle(const TView& view, TRPoint c, double r) {
    TRPointArray pts;
    // Built in world units and only then mapped to the screen, so the hit circle follows the zoom.
    ArcPoints(pts, c, 33, 0, 2 * kPi, r);
    return ToScreen(view, pts);
}

bool Contains(const TRRect& r, TRPoint p) {
    // Inclusive on all four sides; used as a cheap test before the capsule test.
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// True when the point lies inside the outline capsule of one of the line's segments.
bool OnWire(const TPolyLine& line, QPointF centre, const TView& view) {
    // A line of width 0 is drawn one pixel wide; an empty capsule would never hold the dot.
    const double w = std::max(view.ScaleLength(line.LineWidth), 1.0);
    // A line with fewer than two points has no segment and never holds the dot.
    const TScreenPolygon pts = ToScreen(view, line.Points);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (PointInPolygon(centre, Capsule(pts[i], pts[i + 1], w))) return true;
    return false;
}
} // namespace

TJunctionDot::TJunctionDot() : TElement(etJunctionDot) {
    // Every new dot starts from the preset.
    ApplyCurrentStyle();
}

TJunctionDot::TJunctionDot(TRPoint position) : TJunctionDot() {
    Position = position;
}

void TJunctionDot::applyStyle(const TJunctionStyle& style) {
    LineWidth = style.LineWidth;
    LineColor = style.LineColor;
    PenStyle = style.PenStyle;
    FillColor = style.FillColor;
    FillStyle = style.FillStyle;
    // PenStyle carries the diameter, and 0 means the reset diameter. SetDiameter writes PenStyle
    // back, so the two always agree.
    SetDiameter(style.PenStyle == 0 ? kResetDiameter : style.PenStyle);
    // The outline is always switched off: LineColor holds a size code here, not a colour.
    NoLine = true;
    NoFill = false;
}

void TJunctionDot::ApplyCurrentStyle() {
    applyStyle(g_JunctionStyle);
}

void TJunctionDot::ResetStyle() {
    applyStyle(TJunctionStyle{});
}

bool TJunctionDot::IsAutomatic() const {
    // Measured upwards from the code: ordinary colours far above it are no size codes.
    const qint64 d = qint64(LineColor) - kAutoCode;
    // Example: LineColor = kAutoCode + 2 gives d = 2, an automatic dot of size index 2. A plain
    // LineColor of 3 gives d < 0, a manual dot.
    return NoLine && d >= 0 && d < kSizeCount;
}

int TJunctionDot::SizeIndex() const {
    const qint64 i = IsAutomatic() ? qint64(LineColor) - kAutoCode : qint64(LineColor);
    // Clamped, so a manual dot holding 7 reports 4, and one holding -1 reports 0.
    return int(std::clamp<qint64>(i, 0, kSizeCount - 1));
}

void TJunctionDot::SetAutomatic(bool on, int sizeIndex) {
    sizeIndex = std::clamp(sizeIndex, 0, kSizeCount - 1);
    // A manual dot keeps the plain index, below kAutoCode, so IsAutomatic turns false.
    LineColor = on ? kAutoCode + sizeIndex : sizeIndex;
    NoLine = true;
}

void TJunctionDot::SetDiameter(int diameter) {
    // Examples: 0 becomes 1 and 300 becomes 255.
    Diameter = std::clamp(diameter, 1, int(kMaxDiameter));
    PenStyle = quint8(Diameter);
}

bool TJunctionDot::UpdateAutoSize(const std::vector<const TElement*>& sheet, const TView& view) {
    // Manual dots are never resized; they report no change.
    if (!IsAutomatic()) return false;
    const qint32 oldDiameter = Diameter, oldColor = FillColor;
    qint32 color = 0;
    int width = 0;
    // The capsule test works in screen coordinates, so the centre is mapped once before the loop.
    const QPointF centre = view.WorldToScreen(Position);
    for (const TElement* e : sheet) {
        if (!e || e->TypeCode != etPolyLine) continue;
        const auto& line = static_cast<const TPolyLine&>(*e);
        // The bounds test rejects far-away wires before the costlier polygon test.
        if (!Contains(line.GetBounds(), Position) || !OnWire(line, centre, view)) continue;
        // The colour comes from the last matching wire in sheet order, the width from the widest
        // one.
        color = line.LineColor;
        width = std::max(width, int(line.LineWidth));
    }
    // At least 1, so a dot with no wire through it (colour 0) still gets a size. Width 1 at index
    // 3 gives diameter 6.
    width = std::max(width, 1);
    FillColor = color;
    // A wide wire would give more than the stored byte holds.
    SetDiameter(int(std::min<qint64>(qint64(width) * (3 + SizeIndex()), kMaxDiameter)));
    return Diameter != oldDiameter || FillColor != oldColor;
}

bool TJunctionDot::UpdateAutoSize(const TElementList& sheet, const TView& view) {
    std::vector<const TElement*> list;
    list.reserve(sheet.size());
    for (const TElementPtr& e : sheet)
        list.push_back(e.get());
    return UpdateAutoSize(list, view);
}

bool UpdateAutoJunctions(const TElementList& sheet, const TView& view) {
    // The pointer list is built once and shared by all dots, not rebuilt for each.
    std::vector<const TElement*> list;
    list.reserve(sheet.size());
    for (const TElementPtr& e : sheet)
        list.push_back(e.get());
    bool changed = false;
    for (const TElementPtr& e : sheet)
        if (e->TypeCode == etJunctionDot)
            changed |= static_cast<TJunctionDot&>(*e).UpdateAutoSize(list, view);
    return changed;
}

double TJunctionDot::outerRadius() const {
    // Example: Diameter 12 with a 2-wide outline gives 7; with NoLine set it gives 6.
    return Diameter / 2.0 + (NoLine ? 0 : LineWidth / 2.0);
}

bool TJunctionDot::HitPoint(const TView& view, QPoint screen) const {
    return PointInPolygon(QPointF(screen), HitCircle(view, Position, outerRadius()));
}

bool TJunctionDot::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return PolygonHitsRect(HitCircle(view, Position, outerRadius()), rect, enclose);
}

void TJunctionDot::PrepareDrawing(const TDrawContext& dc) {
    // Sized in world units, as every other output sizes it, whatever the zoom.
    if (Visible && dc.SheetElements && IsAutomatic()) UpdateAutoSize(*dc.SheetElements, TView{});
}

void TJunctionDot::Draw(TDrawContext& dc) {
    if (!Visible) return;
    // An unprepared drawing sizes the dot here, before its screen rectangle is checked.
    if (!dc.Prepared) PrepareDrawing(dc);
    if (!dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    qint32 fill = FillColor;
    // A selected dot uses the selection colour for its fill and, at the outline step below, for
    // its outline.
    if (Selected) fill = dc.AntiAliased ? 0xFF00FF : g_SelectionColors.Main;
    const QPointF c = dc.Map(Position);
    // Only the fill radius is scaled; the outline pen is centred on this circle.
    const double r = dc.View.ScaleLength(Diameter / 2.0);
    QPainterPath path;
    path.addEllipse(c, r, r);
    QPainter& p = dc.Painter;
    if (!NoFill) p.fillPath(path, ToQColor(fill));
    if (!NoLine) p.strokePath(path, LinePen(dc, Selected ? fill : LineColor, LineWidth, 0));
}

void TJunctionDot::MoveBy(TRPoint v) {
    MovePoint(Position, v);
}
void TJunctionDot::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoint(Position, c, fx, fy);
}
void TJunctionDot::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoint(Position, c, sx, sy);
}
void TJunctionDot::RotateAt(TRPoint c, double radians) {
    RotatePoint(Position, c, radians);
}
void TJunctionDot::MirrorX(TRPoint axis) {
    MirrorPointX(Position, axis);
}
void TJunctionDot::MirrorY(TRPoint axis) {
    MirrorPointY(Position, axis);
}

TRRect TJunctionDot::GetBounds() const {
    const float r = float(outerRadius());
    return {Position.X - r, Position.Y - r, Position.X + r, Position.Y + r};
}

void TJunctionDot::SetColor(qint32 color) {
    // White fills and white outlines are kept, so a white dot stays white when recoloured. With
    // NoLine set, the size code in LineColor is never overwritten.
    if (FillColor != clWhite) FillColor = color;
    if (!NoLine && LineColor != clWhite) LineColor = color;
}

bool TJunctionDot::SnapToPoint(const TView& view, TRPoint& p) const {
    if (view.Modes.SuspendElementSnap) return false;
    // A 10-pixel radius converted to world units and held within 5..50. Zoom 1 gives 10, zoom 4
    // gives 5 (from 2.5), and zoom 0.1 gives 50 (from 100).
    const double radius = std::clamp(10.0 / view.ZoomX, 5.0, 50.0);
    // A square test, not a circle: both axes must be within the radius.
    if (std::fabs(double(p.X) - Position.X) < radius &&
        std::fabs(double(p.Y) - Position.Y) < radius) {
        p = Position;
        return true;
    }
    return false;
}

void TJunctionDot::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    // A pointer to Position, so snapping code can move the dot itself.
    points.push_back(&Position);
}

void TJunctionDot::WriteSvg(TSVG& svg) const {
    const QPoint c(RoundPixel(Position.X), RoundPixel(Position.Y));
    // Half-even rounding: a diameter of 12 gives radius 6, and 13 gives 6 (from 6.5). The outline
    // width is at least 1.
    svg.AddCircle(c, int(RoundHalfEven(Diameter / 2.0)), !NoLine, !NoFill, FillColor, LineColor, 0,
                  std::max(LineWidth, 1));
}

void TJunctionDot::SaveToStream(TStreamWriter& s) const {
    // The header byte carries the diameter, which LoadFromStream takes back through PenStyle.
    SaveHeader(s, quint8(std::clamp(Diameter, 0, int(kMaxDiameter))));
    s.WriteF32(Position.X);
    s.WriteF32(Position.Y);
}

void TJunctionDot::LoadFromStream(TStreamReader& s) {
    LoadHeader(s);
    Position.X = s.ReadF32();
    Position.Y = s.ReadF32();
    // From version 80, PenStyle read with the header holds the saved diameter, and 0 means the
    // reset diameter. Older files carry none, so they get the reset diameter and the plain reset
    // size index 3, which makes a manual dot.
    if (VersionOf(s) >= 80) {
        SetDiameter(PenStyle == 0 ? kResetDiameter : PenStyle);
    } else {
        SetDiameter(kResetDiameter);
        LineColor = kResetSizeIndex;
    }
}

bool TJunctionDot::DumpTypeFields(QJsonObject& out) const {
    out.insert(QStringLiteral("Position"), DumpPoint(Position));
    out.insert(QStringLiteral("Diameter"), Diameter);
    out.insert(QStringLiteral("Automatic"), IsAutomatic());
    out.insert(QStringLiteral("SizeIndex"), SizeIndex());
    return true;
}
