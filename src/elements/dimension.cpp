// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/dimension.h"

#include "elements/group.h"
#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/elementdump.h"
#include "elements/pointtransform.h"
#include "elements/text.h"
#include "platform/stream.h"

#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

// The style new dimensions are built from: the constructor copies its font, colours, arrow values
// and precision, so later changes to it leave existing dimensions as they are.
TDimensionStyle g_DimensionStyle;
// Read only by Layout, and only for plain dimensions: while true, Offset is taken again from
// LinePos on every layout.
bool g_DimensionAdjusting = false;

namespace {
constexpr double kPi = 3.14159265358979323846;
// Replaces the main selection colour when the context draws anti-aliased.
constexpr qint32 kSelectedSmoothColor = 0xFF00FF;

// Vector arithmetic in double; results go back into the float points of the element only through
// Pt.
struct V {
    double x = 0, y = 0;
};
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
V operator*(V a, double f) {
    return {a.x * f, a.y * f};
}
double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y;
}
double Length(V a) {
    return std::hypot(a.x, a.y);
}
V Of(TRPoint p) {
    return {p.X, p.Y};
}
TRPoint Pt(V v) {
    return {float(v.x), float(v.y)};
}
// Unit vector of a, or the fallback for a null vector.
V Unit(V a, V fallback = {1, 0}) {
    const double l = Length(a);
    return l > 0 && std::isfinite(l) ? a * (1 / l) : fallback;
}
// a turned by t radians (in the coordinates as they are, y downwards).
V Turn(V a, double t) {
    return {a.x * std::cos(t) - a.y * std::sin(t), a.x * std::sin(t) + a.y * std::cos(t)};
}

// The tolerance labels get half the font height; with FontHeight 1 that is 0, which the clamp
// raises to 1. Style bit 1 is bold and bit 2 italic.
std::unique_ptr<TText> NewLabel(const TDimensionStyle& st, int height) {
    auto t = std::make_unique<TText>();
    TTextFont f;
    f.Name = st.FontName;
    f.Style = quint8((st.Bold ? 1 : 0) | (st.Italic ? 2 : 0));
    f.Color = st.TextColor;
    f.Height = std::max(height, 1);
    t->Font = f;
    t->Alignment = taLeft;
    t->Fill = false;
    t->SourceText.clear();
    t->ShownText.clear();
    t->Measure();
    // Measured and placed at the origin with an empty text; Layout later measures them again and
    // sets their corners.
    t->PlaceAt({0, 0});
    t->LayoutDirty = true;
    return t;
}

// The arrow head: the tip and two points back along e, spread by the arrow angle.
std::array<TRPoint, 3> Arrow(V tip, V e, double length, double angleDeg) {
    const double a = angleDeg * kPi / 180 / 2;
    return {Pt(tip), Pt(tip + Turn(e, a) * length), Pt(tip + Turn(e, -a) * length)};
}

// Corners go c0, c0+along, c0+along+down, c0+down; Layout later reads corners 1, 2 and 3 of the
// value label to place the tolerances.
void SetBox(TText& t, V c0, V along, V down) {
    t.Corners = {Pt(c0), Pt(c0 + along), Pt(c0 + along + down), Pt(c0 + down)};
}

// An empty tolerance is left out of the layout size, hit tests, bounds and SVG output.
bool HasText(const TText& t) {
    return !t.ShownText.isEmpty();
}
} // namespace

TDimension::TDimension()
    : TElement(etDimension), ValueLabel(NewLabel(g_DimensionStyle, g_DimensionStyle.FontHeight)),
      TolUpper(NewLabel(g_DimensionStyle, g_DimensionStyle.FontHeight / 2)),
      TolLower(NewLabel(g_DimensionStyle, g_DimensionStyle.FontHeight / 2)),
      Style(g_DimensionStyle) {
    // All three labels are created before the body runs, so they can be attached to this dimension
    // as parts here.
    AdoptPart(*this, *ValueLabel);
    AdoptPart(*this, *TolUpper);
    AdoptPart(*this, *TolLower);
    // Per-element copies of the style values; Style keeps the whole style as it was at creation.
    ArrowAngle = Style.ArrowAngle;
    ArrowLength = Style.ArrowLength;
    ExtColor = Style.ExtColor;
    DimColor = Style.DimColor;
    DecimalPoint = Style.DecimalPoint;
    Precision = Style.Precision;
    // Gives m_geo a valid layout right away, before any value is computed.
    Layout();
}

TDimension::~TDimension() = default;

// ------------------------------------------------------------------------------------ the value

QString TDimension::NumberText(double drawingScale) const {
    // A fixed dimension shows FixedValue as it is, without rounding or locale handling.
    if (!AutoValue) return FixedValue;
    // A precision of 0 or below would divide by zero.
    const qint32 precision = std::max(Precision, 1);
    double v, f;
    if (Kind == bkAngle) {
        // The angle swept from A to B around C, wrapped into 0 to 360 degrees.
        v = (AngleOf(C, B) - AngleOf(C, A)) * 180 / kPi;
        if (v < 0) v += 360;
        f = precision;
    } else {
        // Distances scale by the drawing scale; the factor precision/10 makes, e.g., a distance of
        // 1234 units with Precision 10 round 1234 and give 123.4; with Precision 100 it rounds
        // 12340, again 123.4.
        v = Distance(A, B) * drawingScale;
        f = precision / 10.0;
    }
    // For angles, Precision 10 turns 33.333 degrees into RoundHalfEven(333.33)/10, which is 33.3.
    const double number = RoundHalfEven(f * v) / precision;
    // Overflow or NaN coordinates show "?" instead of a number.
    if (!std::isfinite(number)) return QStringLiteral("?");
    QLocale locale;
    // Without group separators, replacing the comma below can only touch the decimal separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // A result of negative zero compares equal to 0 and is written as plain 0, so "-0" never
    // appears.
    QString s = locale.toString(number == 0 ? 0.0 : number, 'f', QLocale::FloatingPointShortest);
    // DecimalPoint forces a dot even where the system locale writes a comma.
    if (DecimalPoint) s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

bool TDimension::UpdateValue(double drawingScale) {
    LastValue = NumberText(drawingScale);
    QString label = Prefix + LastValue + Suffix;
    // The diameter sign goes in front of the prefix.
    if (ShowDiameter) label.prepend(QChar(0x00D8));
    const QString before = ValueLabel->ShownText;
    ValueLabel->SetSourceText(label);
    // No relayout when the shown text is the same, so an unchanged dimension is not counted as a
    // change by UpdateDerivedValues.
    if (ValueLabel->ShownText == before) return false;
    Layout();
    return true;
}

void TDimension::Fix() {
    // Freezes the number last produced by NumberText, not the label text with prefix and suffix.
    AutoValue = false;
    FixedValue = LastValue;
}

void TDimension::Unfix() {
    AutoValue = true;
}

// ----------------------------------------------------------------------------------- the layout

double TDimension::OffsetOf(TRPoint p) const {
    // Minus the component of p-A along n; SetOffset and Layout use the same n, so
    // OffsetOf(LinePos) returns the offset SetOffset set.
    const double g = AngleOf(A, B);
    const V n{std::sin(g), std::cos(g)};
    return -Dot(Of(p) - Of(A), n);
}

void TDimension::SetOffset(double offset) {
    Offset = offset;
    const double g = AngleOf(A, B);
    const V n{std::sin(g), std::cos(g)};
    // LinePos sits at the midpoint of A-B, moved by the offset against n, as d1 and d2 are in
    // Layout.
    LinePos = Pt((Of(A) + Of(B)) * 0.5 - n * offset);
    Layout();
}

void TDimension::Layout() {
    // An unknown Kind value is laid out as a plain dimension.
    const quint8 kind = Kind <= bkAngle ? Kind : bkStandard;
    const V a = Of(A), b = Of(B), c = Of(C);
    const double g = AngleOf(A, B);
    const V u = Unit(b - a);
    const V n{std::sin(g), std::cos(g)};
    if (kind == bkStandard && g_DimensionAdjusting) Offset = OffsetOf(LinePos);
    // A non-finite offset places the line on A-B instead of producing non-finite points.
    const double off = std::isfinite(Offset) ? Offset : 0;
    const double al = ArrowLength;
    const double dist = Distance(A, B);

    // Labels measure again only when their text changed (tolerances are set from outside).
    TText* labels[3] = {ValueLabel.get(), TolUpper.get(), TolLower.get()};
    for (int i = 0; i < 3; ++i) {
        // m_measured holds the texts measured last, so an unchanged label is not measured again on
        // every layout.
        if (labels[i]->ShownText != m_measured[i]) {
            labels[i]->Measure();
            m_measured[i] = labels[i]->ShownText;
        }
    }
    const QSizeF vs = ValueLabel->GetSize();
    const double W = vs.width(), H = vs.height();
    const bool tolerances = HasText(*TolUpper) || HasText(*TolLower);
    double Lt = 0, th = 0;
    if (tolerances) {
        const QSizeF us = TolUpper->GetSize(), ls = TolLower->GetSize();
        // Lt is the widest tolerance plus half the tallest as a gap; widths 40 and 30 with heights
        // 16 give 48.
        th = std::max(HasText(*TolUpper) ? us.height() : 0, HasText(*TolLower) ? ls.height() : 0);
        Lt = std::max(HasText(*TolUpper) ? us.width() : 0, HasText(*TolLower) ? ls.width() : 0) +
             th / 2;
    }

    TGeometry geo;
    V d1, d2;
    V q; // outer end of the line beyond D1 when the dimension does not fit
    if (kind != bkAngle) {
        d1 = a - n * off;
        d2 = b - n * off;
        // The extension lines run 20 units past the dimension line, on whichever side the offset
        // puts it.
        const double w = off >= 0 ? off + 20 : off - 20; // 2 mm beyond the dimension line
        geo.Ext1 = {Pt(a), Pt(a - n * w)};
        geo.Ext2 = {Pt(b), Pt(b - n * w)};
        // Only plain and diameter dimensions test whether arrows and text fit; radial and other
        // kinds always count as fitting.
        const bool fitting = kind == bkStandard || kind == bkDiameter;
        // With W 100, Lt 0 and arrow length 30, the arrows fit from a distance of 160 and the text
        // alone from 110.
        geo.DimensionFits = !fitting || dist >= W + Lt + 2 * al;
        geo.TextFits = !fitting || dist >= W + Lt + 10;
        if (geo.DimensionFits) {
            geo.Line = {Pt(d1), Pt(d2)};
            // Heads pointing outwards at D1 and D2; a radial dimension has only the one at D2.
            if (kind != bkRadial) geo.Arrows.push_back(Arrow(d1, u, al, ArrowAngle));
            geo.Arrows.push_back(Arrow(d2, u * -1, al, ArrowAngle));
        } else {
            // Tips at D1 and D2, pointing inwards from outside; the text may sit beyond D1.
            const double j = geo.TextFits ? 0 : W + Lt - al + 4;
            q = d1 - u * (2 * al + j);
            geo.Line = {Pt(q), Pt(d2 + u * (2 * al))};
            geo.Arrows.push_back(Arrow(d1, u * -1, al, ArrowAngle));
            geo.Arrows.push_back(Arrow(d2, u, al, ArrowAngle));
        }
    } else {
        const V toA = Unit(c - a), toB = Unit(c - b);
        // Extension lines of an angle run 20 units from A and B towards the vertex C.
        d1 = a + toA * 20;
        d2 = b + toB * 20;
        geo.Ext1 = {Pt(a), Pt(d1)};
        geo.Ext2 = {Pt(b), Pt(d2)};
        const double r = std::max(Distance(C, A) - 20, 0.0);
        const double aA = AngleOf(C, A), aB = AngleOf(C, B);
        double sweep = aB - aA;
        if (sweep < 0) sweep += 2 * kPi;
        // One point per 3 degrees plus 2, between 2 and 122; a 90 degree sweep gives 32.
        const int steps = std::clamp(int(sweep * 180 / kPi / 3) + 2, 2, 122);
        // A small angle whose legs lie closer than three arrow lengths gets its arrows outside the
        // arc.
        const bool outside = sweep < kPi && dist < 3 * al && r > 0;
        double from = aA, span = sweep, ext = 0;
        if (outside) {
            // Each end grows by min(1.5*al, r/1.5) in length, as an angle; al 30 and r 100 give
            // 45/100, 0.45 radians.
            ext = std::min(1.5 * al, r / 1.5) / r; // the arc goes on beyond each end
            from -= ext;
            span += 2 * ext;
        }
        // Four more points cover the two extensions.
        ArcPoints(geo.Line, C, steps + (outside ? 4 : 0), from, span, r);
        auto onArc = [&](double t) { return c + V{std::cos(t), -std::sin(t)} * r; };
        // Tangents at the ends, pointing into the arc (it runs counter-clockwise on the screen).
        const V e1{-std::sin(aA), -std::cos(aA)}, e2{std::sin(aB), std::cos(aB)};
        if (outside) {
            // Outside the arc, turned by half the angle an arrow spans so they sit on it.
            const double half = std::atan(al / r) / 2;
            geo.Arrows.push_back(Arrow(onArc(aA), Turn(e1 * -1, half), al, ArrowAngle));
            geo.Arrows.push_back(Arrow(onArc(aB), Turn(e2 * -1, -half), al, ArrowAngle));
        } else {
            geo.Arrows.push_back(Arrow(onArc(aA), e1, al, ArrowAngle));
            geo.Arrows.push_back(Arrow(onArc(aB), e2, al, ArrowAngle));
        }
        // TextFits stays true for angles, so their label is placed by the angle branch below.
        geo.DimensionFits = !outside;
    }
    geo.D1 = Pt(d1);
    geo.D2 = Pt(d2);

    // The value label reads along u; turned by 180 degrees when that would be upside down.
    const bool turned = g >= kPi / 2 && g <= 3 * kPi / 2;
    const double s = turned ? -1 : 1;
    const double sW = s * W, sH = s * H, sLt = s * Lt, gap = s * 2;
    const V m = (d1 + d2) * 0.5;
    V p;
    if (kind == bkAngle) {
        V mk = m;
        const double toM = Length(m - c);
        // The label goes on the line from C through the midpoint of D1 and D2, 14 units inside the
        // radius of A; very near C that direction is undefined, so the midpoint is used.
        if (toM > 0.1) {
            V dir = (m - c) * (1 / toM);
            double sweep = AngleOf(C, B) - AngleOf(C, A);
            if (sweep < 0) sweep += 2 * kPi;
            // For a sweep over 180 degrees the midpoint of D1 and D2 lies on the far side of C, so
            // the direction is reversed.
            if (sweep > kPi) dir = dir * -1;
            mk = c + dir * (Distance(C, A) - 14);
        }
        const double j2 = sH > 0 ? gap : -sH - gap;
        p = mk - u * ((sW + sLt) / 2) + n * j2;
    } else if (kind == bkRadial) {
        // Centred as the plain case, but the width includes an arrow length.
        p = m - u * ((sW + sLt + al) / 2) - n * (gap + sH);
    } else if (!geo.DimensionFits && !geo.TextFits) {
        const double j = turned ? sW + sLt : 0;
        // The label starts at q, the outer end beyond D1; turned, it is shifted by its width so it
        // still lies beyond D1.
        p = q - u * j - n * (gap + sH);
    } else {
        // Centred at the middle of the dimension line, gap plus label height away from it against
        // n.
        p = m - u * ((sW + sLt) / 2) - n * (gap + sH);
    }
    SetBox(*ValueLabel, p, u * sW, n * sH);

    // Tolerances beside the value, in the value's reading frame.
    const V vc0 = Of(ValueLabel->Corners[0]);
    // The value's reading axes; an empty label with zero size falls back to u and n.
    const V r = Unit(Of(ValueLabel->Corners[1]) - vc0, u);
    const V d = Unit(Of(ValueLabel->Corners[3]) - vc0, n);
    auto place = [&](TText& t, V at) {
        const QSizeF ts = t.GetSize();
        SetBox(t, at, r * ts.width(), d * ts.height());
    };
    const double hu = TolUpper->GetSize().height(), hl = TolLower->GetSize().height();
    // The upper tolerance starts half its height beyond the value's top end corner, a tenth of its
    // height down.
    place(*TolUpper, Of(ValueLabel->Corners[1]) + r * (hu / 2) + d * (hu / 10));
    // The lower tolerance ends at the value's bottom line, raised by 1.1 times its height.
    place(*TolLower, Of(ValueLabel->Corners[2]) + r * (hl / 2) - d * (1.1 * hl));
    // The new geometry replaces the old one only at the end, so Geometry() never sees a half-built
    // layout.
    m_geo = std::move(geo);
}

// ----------------------------------------------------------------------------------- operations

std::vector<TRPointArray> TDimension::strokes() const {
    // The extension lines always, the dimension line or arc only with points; arrows are handled
    // apart from these.
    std::vector<TRPointArray> s;
    s.push_back({m_geo.Ext1[0], m_geo.Ext1[1]});
    s.push_back({m_geo.Ext2[0], m_geo.Ext2[1]});
    if (!m_geo.Line.empty()) s.push_back(m_geo.Line);
    return s;
}

void TDimension::PrepareDrawing(const TDrawContext& dc) {
    if (!Visible) return;
    // A context without a positive drawing scale keeps the label text as it is.
    if (dc.DrawingScale > 0) UpdateValue(dc.DrawingScale);
    Layout();
    ValueLabel->PrepareDrawing(dc);
    TolUpper->PrepareDrawing(dc);
    TolLower->PrepareDrawing(dc);
}

void TDimension::Draw(TDrawContext& dc) {
    if (!Visible) return;
    // An unprepared context gets the same value update and layout PrepareDrawing would have done.
    if (!dc.Prepared) {
        if (dc.DrawingScale > 0) UpdateValue(dc.DrawingScale);
        Layout();
    }
    // Off-screen dimensions are skipped after the layout, so their geometry is current even when
    // not drawn.
    if (!dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    const qint32 selected = dc.AntiAliased ? kSelectedSmoothColor : g_SelectionColors.Main;
    const qint32 ext = Selected ? selected : ExtColor;
    const qint32 dim = Selected ? selected : DimColor;
    QPainter& p = dc.Painter;
    auto stroke = [&](const TRPointArray& pts, qint32 color) {
        // A line with fewer than two points is not drawn.
        if (pts.size() < 2) return;
        QPainterPath path;
        path.moveTo(dc.Map(pts[0]));
        for (size_t i = 1; i < pts.size(); ++i)
            path.lineTo(dc.Map(pts[i]));
        p.strokePath(path, LinePen(dc, color, LineWidth, 0));
    };
    stroke({m_geo.Ext1[0], m_geo.Ext1[1]}, ext);
    stroke({m_geo.Ext2[0], m_geo.Ext2[1]}, ext);
    stroke(m_geo.Line, dim);
    for (const auto& arrow : m_geo.Arrows) {
        QPolygonF tri;
        for (const TRPoint& q : arrow)
            tri << dc.Map(q);
        // Arrow heads are filled and outlined in the dimension line colour.
        DrawSmallShape(dc, tri, dim, dim, dc.LineWidthPx(0), true);
    }
    ValueLabel->Draw(dc);
    TolUpper->Draw(dc);
    TolLower->Draw(dc);
}

bool TDimension::HitPoint(const TView& view, QPoint screen) const {
    // Lines are hit within the line width scaled to the view; arrows only inside their triangle.
    const double w = view.ScaleLength(LineWidth);
    for (const TRPointArray& s : strokes())
        if (HitPolyline(view, screen, ToScreen(view, s), true, false, false, w)) return true;
    for (const auto& arrow : m_geo.Arrows)
        if (PointInPolygon(screen, ToScreen(view, TRPointArray(arrow.begin(), arrow.end()))))
            return true;
    // The value label is tested even when empty; tolerances only with text.
    return ValueLabel->HitPoint(view, screen) ||
           (HasText(*TolUpper) && TolUpper->HitPoint(view, screen)) ||
           (HasText(*TolLower) && TolLower->HitPoint(view, screen));
}

bool TDimension::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    const double w = view.ScaleLength(LineWidth);
    std::vector<bool> hits;
    for (const TRPointArray& s : strokes())
        hits.push_back(
            HitPolylineRect(view, rect, ToScreen(view, s), true, false, false, w, enclose));
    hits.push_back(ValueLabel->HitRect(view, rect, enclose));
    if (HasText(*TolUpper)) hits.push_back(TolUpper->HitRect(view, rect, enclose));
    if (HasText(*TolLower)) hits.push_back(TolLower->HitRect(view, rect, enclose));
    // Enclosing needs every tested part inside the rectangle, the value label included; touching
    // needs any one of them.
    return enclose ? std::all_of(hits.begin(), hits.end(), [](bool h) { return h; })
                   : std::any_of(hits.begin(), hits.end(), [](bool h) { return h; });
}

TRRect TDimension::GetBounds() const {
    TRPointArray pts;
    for (const TRPointArray& s : strokes())
        pts.insert(pts.end(), s.begin(), s.end());
    for (const auto& arrow : m_geo.Arrows)
        pts.insert(pts.end(), arrow.begin(), arrow.end());
    // The line points are widened by the half line width before the texts are added.
    TRRect r = WidenRect(BoundsOf(pts), HalfWidthForBounds(LineWidth));
    for (const TText* t : {ValueLabel.get(), TolUpper.get(), TolLower.get()})
        if (HasText(*t) || t == ValueLabel.get()) r = UnionRect(r, t->GetBounds());
    return r;
}

template <class F> void TDimension::transform(F f) {
    // A point of the dimension line goes along, so the line keeps its place and side.
    const double g = AngleOf(A, B);
    // A point of the dimension line at the foot of A is moved together with the measured points.
    TRPoint onLine = Pt(Of(A) - V{std::sin(g), std::cos(g)} * Offset);
    for (TRPoint* p : {&A, &B, &C, &LinePos, &onLine})
        f(std::span<TRPoint>(p, 1));
    // A transform that makes A and B coincide, such as scaling by 0, would leave no direction; B
    // is moved by one unit on each axis.
    if (ExactlySamePoint(A, B)) B = {B.X + 1, B.Y + 1};
    // The offset is taken from where that point went, so a mirror or rotation keeps the line on
    // the side it went to; angles and non-finite offsets keep Offset.
    if (Kind != bkAngle && std::isfinite(Offset)) Offset = OffsetOf(onLine);
    Layout();
}

void TDimension::MoveBy(TRPoint v) {
    transform([&](std::span<TRPoint> p) { MovePoints(p, v); });
}
void TDimension::ScaleAt(TRPoint c, double fx, double fy) {
    transform([&](std::span<TRPoint> p) { ScalePoints(p, c, fx, fy); });
}
void TDimension::ShearAt(TRPoint c, double sx, double sy) {
    // A shear that changes nothing does not move, recompute or lay out anything.
    if (ShearIsNoop(sx, sy)) return;
    transform([&](std::span<TRPoint> p) { ShearPoints(p, c, sx, sy); });
}
void TDimension::RotateAt(TRPoint c, double radians) {
    transform([&](std::span<TRPoint> p) { RotatePoints(p, c, radians); });
}
void TDimension::MirrorX(TRPoint axis) {
    transform([&](std::span<TRPoint> p) { MirrorPointsX(p, axis); });
}
void TDimension::MirrorY(TRPoint axis) {
    transform([&](std::span<TRPoint> p) { MirrorPointsY(p, axis); });
}

void TDimension::AddGrips(std::vector<TRPoint*>& grips) {
    grips.push_back(&A);
    grips.push_back(&B);
    // The third grip is the vertex for angles, otherwise the dimension line.
    if (Kind == bkAngle)
        grips.push_back(&C);
    else
        grips.push_back(&LinePos);
}

void TDimension::GripsChanged() {
    // As in transform: A and B must not coincide, and the offset follows the dragged LinePos.
    if (ExactlySamePoint(A, B)) B = {B.X + 1, B.Y + 1};
    if (Kind != bkAngle) Offset = OffsetOf(LinePos);
    Layout();
}

void TDimension::SetSelected(bool on) {
    Selected = on;
    // Selection reaches the labels too, so they draw and hit as selected.
    ValueLabel->SetSelected(on);
    TolUpper->SetSelected(on);
    TolLower->SetSelected(on);
}

void TDimension::SetColor(qint32 color) {
    TElement::SetColor(color);
    // Extension and dimension colours that are clWhite keep that colour; the others and all three
    // labels take the new one.
    if (ExtColor != clWhite) ExtColor = color;
    if (DimColor != clWhite) DimColor = color;
    for (TText* t : {ValueLabel.get(), TolUpper.get(), TolLower.get()})
        t->SetColor(color);
}

bool TDimension::SnapToPoint(const TView& view, TRPoint& p) const {
    if (view.Modes.SuspendElementSnap) return false;
    TRPointArray c{A, B};
    if (Kind == bkAngle) c.push_back(C);
    // Only A, B and, for angles, C are snap targets; a negative index means no point and no snap.
    const int i = NearestPoint(p, c);
    return i >= 0 && SnapWithin(view, p, c[size_t(i)], LineWidth);
}

// LinePos is a grip but no snap point.
void TDimension::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    points.push_back(&A);
    points.push_back(&B);
    if (Kind == bkAngle) points.push_back(&C);
}

void TDimension::WriteSvg(TSVG& svg) const {
    // The lines and arrows go out in tenths of a world unit, with CoordFactor 10 telling the
    // writer so.
    auto pt = [](TRPoint p) { return QPoint(RoundPixel(p.X * 10.0), RoundPixel(p.Y * 10.0)); };
    svg.CoordFactor = 10;
    auto line = [&](const TRPointArray& pts, qint32 color) {
        if (pts.size() < 2) return;
        for (size_t i = 0; i < pts.size(); ++i)
            svg.SetPoint(int(i), pt(pts[i]));
        // Lines are written at least one unit wide.
        svg.AddPolyline(int(pts.size()), std::max(LineWidth, 1), 0, color);
    };
    line({m_geo.Ext1[0], m_geo.Ext1[1]}, ExtColor);
    line({m_geo.Ext2[0], m_geo.Ext2[1]}, ExtColor);
    line(m_geo.Line, DimColor);
    for (const auto& arrow : m_geo.Arrows) {
        for (int i = 0; i < 3; ++i)
            svg.SetPoint(i, pt(arrow[size_t(i)]));
        svg.AddPolygon(3, 1, false, true, DimColor, DimColor, 0);
    }
    // Set back to 1 before the labels, which write in their own coordinates.
    svg.CoordFactor = 1;
    for (const TText* t : {ValueLabel.get(), TolUpper.get(), TolLower.get()})
        if (HasText(*t)) t->WriteSvg(svg);
}

// The same order as ChildAt, m_measured and the stream: value, upper, lower.
void TDimension::AppendChildren(std::vector<TElement*>& out) {
    out.push_back(ValueLabel.get());
    out.push_back(TolUpper.get());
    out.push_back(TolLower.get());
}

const TElement* TDimension::ChildAt(size_t index) const {
    switch (index) {
    case 0:
        return ValueLabel.get();
    case 1:
        return TolUpper.get();
    case 2:
        return TolLower.get();
    default:
        return nullptr;
    }
}

// ------------------------------------------------------------------------------------- records

void TDimension::SaveToStream(TStreamWriter& s) const {
    // The stored label boxes are the ones the loader computes, even after a change of a label
    // or a field that has not been laid out yet.
    const_cast<TDimension*>(this)->Layout();
    // Every field follows in the order LoadFromStream reads it; adding or moving one needs both
    // changed alike.
    SaveHeader(s);
    ValueLabel->SaveToStream(s);
    TolUpper->SaveToStream(s);
    TolLower->SaveToStream(s);
    s.WriteU8(Kind);
    for (const TRPoint& p : {A, B, C, LinePos}) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    s.WriteF64(Offset);
    s.WriteBool(ShowDiameter);
    s.WriteBool(AutoValue);
    s.WriteString(FixedValue);
    s.WriteString(Suffix);
    s.WriteString(Prefix);
    s.WriteI32(ArrowAngle);
    s.WriteI32(ArrowLength);
    s.WriteI32(ExtColor);
    s.WriteI32(DimColor);
    s.WriteBool(DecimalPoint);
    s.WriteI32(Precision);
}

void TDimension::LoadFromStream(TStreamReader& s) {
    const int v = VersionOf(s);
    LoadHeader(s);
    ValueLabel->LoadFromStream(s);
    TolUpper->LoadFromStream(s);
    TolLower->LoadFromStream(s);
    Kind = s.ReadU8();
    for (TRPoint* p : {&A, &B, &C, &LinePos}) {
        p->X = s.ReadF32();
        p->Y = s.ReadF32();
    }
    Offset = s.ReadF64();
    ShowDiameter = s.ReadBool();
    AutoValue = s.ReadBool();
    // Streams of version 80 and later hold these three texts as strings; older ones as counted
    // short strings.
    auto text = [&]() { return v >= 80 ? s.ReadString() : ReadCountedShortString(s); };
    FixedValue = text();
    Suffix = text();
    Prefix = text();
    ArrowAngle = s.ReadI32();
    ArrowLength = s.ReadI32();
    ExtColor = s.ReadI32();
    DimColor = s.ReadI32();
    DecimalPoint = s.ReadBool();
    Precision = s.ReadI32();
    // The number shown last is the stored label without its diameter sign, prefix and suffix.
    QString shown = ValueLabel->SourceText;
    if (ShowDiameter && shown.startsWith(QChar(0x00D8))) shown.remove(0, 1);
    if (shown.startsWith(Prefix)) shown.remove(0, Prefix.size());
    if (shown.endsWith(Suffix)) shown.chop(Suffix.size());
    LastValue = AutoValue ? shown : FixedValue;
    // Cleared so Layout measures all three labels with the fonts just read.
    for (int i = 0; i < 3; ++i)
        m_measured[i].clear();
    // Uses the stored label text; the value is computed only on the next UpdateValue.
    Layout();
}

bool TDimension::DumpTypeFields(QJsonObject& o) const {
    // Keys are the member names, labels as nested dumps.
    o.insert(QStringLiteral("ValueLabel"), DumpElement(*ValueLabel));
    o.insert(QStringLiteral("TolUpper"), DumpElement(*TolUpper));
    o.insert(QStringLiteral("TolLower"), DumpElement(*TolLower));
    o.insert(QStringLiteral("Kind"), Kind);
    o.insert(QStringLiteral("A"), DumpPoint(A));
    o.insert(QStringLiteral("B"), DumpPoint(B));
    o.insert(QStringLiteral("C"), DumpPoint(C));
    o.insert(QStringLiteral("LinePos"), DumpPoint(LinePos));
    o.insert(QStringLiteral("Offset"), Offset);
    o.insert(QStringLiteral("ShowDiameter"), ShowDiameter);
    o.insert(QStringLiteral("AutoValue"), AutoValue);
    o.insert(QStringLiteral("FixedValue"), FixedValue);
    o.insert(QStringLiteral("Suffix"), Suffix);
    o.insert(QStringLiteral("Prefix"), Prefix);
    o.insert(QStringLiteral("ArrowAngle"), ArrowAngle);
    o.insert(QStringLiteral("ArrowLength"), ArrowLength);
    o.insert(QStringLiteral("ExtColor"), ExtColor);
    o.insert(QStringLiteral("DimColor"), DimColor);
    o.insert(QStringLiteral("DecimalPoint"), DecimalPoint);
    o.insert(QStringLiteral("Precision"), Precision);
    return true;
}

// --------------------------------------------------------------------------------- fix, unfix

namespace {
int fixAll(TElement& e, bool fix) {
    // A dimension counts once and its own labels are not visited.
    if (e.TypeCode == etDimension) {
        auto& d = static_cast<TDimension&>(e);
        fix ? d.Fix() : d.Unfix();
        return 1;
    }
    int n = 0;
    // Groups are searched at every depth, whatever the selection of their members.
    if (e.TypeCode == etGroup)
        for (const TElementPtr& c : static_cast<TGroup&>(e).Children)
            n += fixAll(*c, fix);
    return n;
}
} // namespace

int ApplyDimensionFix(const TElementList& list, bool fix) {
    int n = 0;
    // Only selected elements of the list itself are looked at; the result counts the dimensions
    // fixed or unfixed.
    for (const TElementPtr& e : list)
        if (e->Selected) n += fixAll(*e, fix);
    return n;
}
