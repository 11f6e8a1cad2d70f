// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/convert.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/polygon.h"

namespace {
// Copies only the drawing style (line, fill, stripes, hatch, form layer) from one element to
// another; the target's geometry is not touched.
void copyHeader(const TElement& from, TElement& to) {
    to.NoLine = from.NoLine;
    to.NoFill = from.NoFill;
    to.LineWidth = from.LineWidth;
    to.LineColor = from.LineColor;
    to.PenStyle = from.PenStyle;
    to.FillColor = from.FillColor;
    to.FillStyle = from.FillStyle;
    to.ShapePenStyle = from.ShapePenStyle;
    to.FormLayer = from.FormLayer;
    to.TwoColor = from.TwoColor;
    to.LineColor2 = from.LineColor2;
    to.InnerStripe = from.InnerStripe;
    to.CrossStripes = from.CrossStripes;
    to.InnerStripeColor = from.InnerStripeColor;
    to.CrossStripeColor = from.CrossStripeColor;
    to.HatchWidth = from.HatchWidth;
    to.HatchDistance = from.HatchDistance;
}

// Curves become straight segments as the curve tool flattens them at 2 pixels per world unit.
constexpr float kFlattenZoom = 2;

TRPointArray flattened(const TBezier& curve) {
    TView view;
    view.ZoomX = view.ZoomY = kFlattenZoom;
    TRPointArray out;
    // Flatten works in view pixels at zoom 2, so each point is divided by 2 to bring it back to
    // world units: pixel (30, 14) becomes (15, 7).
    for (const QPointF& p : curve.Flatten(view))
        out.push_back({float(p.x() / kFlattenZoom), float(p.y() / kFlattenZoom)});
    return out;
}

TRPointArray roundedRectangle(const TRectangle& r) {
    const std::array<TRPoint, 8> cuts = r.CornerCuts();
    TBezier corner;
    TRPointArray out;
    // Each corner is a curve from its first cut, with the corner as control point, to its second
    // cut, its end point doubled. The four flattened corners are joined in order, and the straight
    // edges run between them.
    for (int i = 0; i < 4; ++i) {
        const TRPoint a = cuts[size_t(2 * i)], b = cuts[size_t(2 * i + 1)];
        corner.Points = {a, r.Corners[size_t(i)], b, b};
        for (const TRPoint& p : flattened(corner))
            out.push_back(p);
    }
    return out;
}

TRPointArray rectanglePoints(const TRectangle& r) {
    // Sharp corners give the four corners, chamfered ones the eight cut points, and any other
    // style the flattened rounded outline.
    if (r.HasSharpCorners()) return {r.Corners.begin(), r.Corners.end()};
    if (r.CornerStyle == TRectangle::csChamfered) {
        const std::array<TRPoint, 8> cuts = r.CornerCuts();
        return {cuts.begin(), cuts.end()};
    }
    return roundedRectangle(r);
}

std::unique_ptr<TElement> toPolygon(const TElement& e) {
    TRPointArray points;
    const TElement* header = &e;
    TPolyLine lineCopy; // the line's header with its dash style as the outline's
    switch (e.TypeCode) {
    case etPolyLine: {
        const auto& line = static_cast<const TPolyLine&>(e);
        // A line of two points or fewer encloses no area, so it is refused.
        if (line.PointCount() <= 2) return nullptr;
        points = line.Points;
        copyHeader(line, lineCopy);
        // The line's dash in PenStyle becomes the outline dash, which a shape keeps in
        // ShapePenStyle.
        lineCopy.ShapePenStyle = line.PenStyle;
        header = &lineCopy;
        break;
    }
    case etEllipse: {
        const auto& k = static_cast<const TEllipse&>(e);
        points = k.ArcPointList(true);
        // An open pie arc is closed through the centre; other open arcs are closed straight from
        // end to start by the polygon.
        if (!k.IsFull() && k.ArcStyle == TEllipse::asPie) points.push_back(k.Center);
        break;
    }
    case etRectangle:
        points = rectanglePoints(static_cast<const TRectangle&>(e));
        break;
    default:
        return nullptr;
    }
    // A degenerate outline would make a polygon the list rules drop on the next load or undo.
    if (points.size() < 3) return nullptr;
    auto out = std::make_unique<TPolygon>(std::move(points));
    copyHeader(*header, *out);
    return out;
}

std::unique_ptr<TElement> toLine(const TElement& e) {
    auto out = std::make_unique<TPolyLine>();
    switch (e.TypeCode) {
    case etPolygon:
        out->Points = static_cast<const TPolygon&>(e).Points;
        break;
    case etBezier: {
        const auto& curve = static_cast<const TBezier&>(e);
        out->Points = flattened(curve);
        // The curve's end styles and their size carry over to the line.
        out->StartEnd = curve.StartEnd;
        out->FinishEnd = curve.FinishEnd;
        out->EndSize = curve.EndSize;
        break;
    }
    case etEllipse: {
        const auto& k = static_cast<const TEllipse&>(e);
        TRPointArray pts = k.ArcPointList(true);
        // An empty arc point list gives no line.
        if (pts.empty()) return nullptr;
        const TRPoint first = pts.front();
        // The outline is closed by hand: a full ellipse repeats its first point, a pie runs from
        // the end through the centre back to the first point, a chord returns to the first point,
        // and a plain arc stays open.
        if (k.IsFull()) {
            pts.push_back(first);
        } else if (k.ArcStyle == TEllipse::asPie) {
            pts.push_back(k.Center);
            pts.push_back(first);
        } else if (k.ArcStyle == TEllipse::asChord) {
            pts.push_back(first);
        }
        out->Points = std::move(pts);
        break;
    }
    default:
        return nullptr;
    }
    copyHeader(e, *out);
    // Shapes keep their dash style in ShapePenStyle; a curve already draws with PenStyle.
    if (e.TypeCode != etBezier) out->PenStyle = quint8(e.ShapePenStyle);
    return out;
}

void collect(TElementList& list, TConvertKind kind,
             std::vector<std::pair<TElementList*, TElement*>>& out) {
    for (const TElementPtr& e : list) {
        // An element counts only when its trial conversion succeeds. Groups are searched at any
        // depth, and each hit is kept with the list that owns it.
        if (e->Selected && ConvertedElement(*e, kind) != nullptr) out.emplace_back(&list, e.get());
        if (auto* g = dynamic_cast<TGroup*>(e.get())) collect(g->Children, kind, out);
    }
}
} // namespace

std::unique_ptr<TElement> ConvertedElement(const TElement& e, TConvertKind kind) {
    return kind == TConvertKind::ToPolygon ? toPolygon(e) : toLine(e);
}

bool ConvertSelection(TEditor& sheet, TConvertKind kind) {
    std::vector<std::pair<TElementList*, TElement*>> chosen;
    collect(sheet.Elements, kind, chosen);
    // When nothing is convertible, no undo step is recorded and false is returned.
    if (chosen.empty()) return false;
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    for (auto [list, old] : chosen) {
        // The element is converted a second time here; collect kept only elements whose conversion
        // gave a result, so made is not null.
        std::unique_ptr<TElement> made = ConvertedElement(*old, kind);
        made->SetSelected(true);
        // Both areas are invalidated before Replace frees the old element.
        sheet.InvalidateWorld(old->GetBounds());
        sheet.InvalidateWorld(made->GetBounds());
        // The old element's index is found by pointer in its owning list.
        for (size_t k = 0; k < list->size(); ++k)
            if ((*list)[k].get() == old) {
                list->Replace(k, std::move(made)); // frees the old element
                break;
            }
    }
    sel.ShowAllHandles();
    return true;
}
