// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/pathtool.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/bezier.h"
#include "elements/polyline.h"
#include "elements/polygon.h"

#include <cmath>
#include <numbers>

// Takes the last element of sheet.Elements as the one being built and reaches its point list by
// m_kind: a polygon through TPolygon, lines and Beziers through TLineBase.
TRPointArray& TPathTool::Points(TEditor& sheet) const {
    TElement& e = *sheet.Elements.back();
    if (m_kind == TKind::Polygon) return static_cast<TPolygon&>(e).Points;
    return static_cast<TLineBase&>(e).Points;
}

// The first click starts a new element; each later click fixes the floating point where it is and
// appends a new floating point after it.
void TPathTool::Press(TEditor& sheet) {
    if (!sheet.ElementUnderConstruction) {
        sheet.Selection().DeselectAll(false);
        std::unique_ptr<TElement> e;
        switch (m_kind) {
        case TKind::Line:
            e = std::make_unique<TPolyLine>();
            break;
        case TKind::Polygon:
            e = std::make_unique<TPolygon>();
            break;
        case TKind::Bezier:
            e = std::make_unique<TBezier>();
            break;
        }
        StartElement(sheet, std::move(e));
        // Both points start at the crosshair: pts[0] is fixed and pts[1] floats. Follow reads
        // pts[size - 2] as the last fixed point, so the list must never hold fewer than two.
        Points(sheet) = {m_cross.Point, m_cross.Point};
        m_corner = false;
        sheet.ElementUnderConstruction = true;
        sheet.RaiseSelectionChanged();
        sheet.RaiseBusy(true);
        OverlayChanged(sheet);
        return;
    }
    // Follow runs first so that the floating point and any routing corner match the pointer before
    // the click is checked.
    Follow(sheet);
    TRPointArray& pts = Points(sheet);
    // For lines and polygons, a click is ignored when the floating point is less than one unit
    // from the last fixed point in both axes. For example, fixed (10, 10) and floating (10.4,
    // 10.8) adds nothing. With a corner shown, the list ends fixed, corner, floating, so the fixed
    // point is third from the end. Beziers skip this check.
    if (m_kind != TKind::Bezier && pts.size() >= 2) {
        const TRPoint& fixed = pts[pts.size() - (m_corner ? 3 : 2)];
        const TRPoint& floating = pts.back();
        if (std::fabs(floating.X - fixed.X) < 1 && std::fabs(floating.Y - fixed.Y) < 1) return;
    }
    // The corner of the routing, if shown, becomes a real point with the floating one.
    m_corner = false;
    // The copy becomes the new floating point, and the old one stays as a fixed point.
    pts.push_back(pts.back());
    OverlayChanged(sheet);
}

void TPathTool::Follow(TEditor& sheet) {
    TRPointArray& pts = Points(sheet);
    if (m_corner) {
        // The corner sits just before the floating point. Removing it first makes pts[size - 2]
        // the last fixed point again.
        pts.erase(pts.end() - 2);
        m_corner = false;
    }
    const TRPoint last = pts[pts.size() - 2];
    TRPoint p = m_cross.Point;
    m_cross.AngleSnapped = false;
    // With orthogonal routing the floating point snaps to the grid. The corner takes X from the
    // pointer and Y from the last fixed point when m_ortho is 1, and the other way round when it
    // is 2. For example, last (0, 0) and p (30, 20) give the corner (30, 0) for 1 and (0, 20) for
    // 2.
    if (m_kind == TKind::Line && m_ortho != 0) {
        p = sheet.SnapToGrid(sheet.ClientPointToWorld(m_pointer));
        const TRPoint corner = m_ortho == 1 ? TRPoint{p.X, last.Y} : TRPoint{last.X, p.Y};
        // Coordinates are compared at hundredths. A corner is inserted only when p leaves both the
        // row and the column of the last fixed point; a straight segment needs none.
        auto differ = [](float a, float b) {
            return std::nearbyint(double(a) * 100) != std::nearbyint(double(b) * 100);
        };
        if (differ(p.X, last.X) && differ(p.Y, last.Y)) {
            pts.insert(pts.end() - 1, corner);
            m_corner = true;
        }
    } else if (m_kind != TKind::Bezier && !m_cross.OnConnection) {
        p = sheet.ClientPointToWorld(m_pointer);
        const TRPoint* first = m_kind == TKind::Polygon && pts.size() > 2 ? &pts.front() : nullptr;
        if (SnapAngle(sheet, p, &last, nullptr, first) != asNone)
            m_cross.AngleSnapped = true;
        else
            p = sheet.SnapToGrid(p);
    }
    pts.back() = p;
    // The angle at the last fixed point, as the screen shows it (y grows downwards).
    const double dx = double(p.X) - last.X, dy = double(p.Y) - last.Y;
    // A zero-length segment has no direction, so no angle is reported. Example: dx 10, dy -10 (up
    // and right on screen) gives 45; dy +10 gives -45, which becomes 315, so the result stays
    // within [0, 360).
    if (dx != 0 || dy != 0) {
        double deg = std::atan2(-dy, dx) * 180 / std::numbers::pi;
        if (deg < 0) deg += 360;
        sheet.RaiseDrawingAngle(deg);
    }
    OverlayChanged(sheet);
}

// Before the first click there is no floating point to move.
void TPathTool::Drag(TEditor& sheet, bool) {
    if (sheet.ElementUnderConstruction) Follow(sheet);
}

bool TPathTool::KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) {
    // SPACE cycles m_ortho through 0, 1, 2, 0. Calling Follow at once re-routes the line, so the
    // corner appears or vanishes without the pointer moving.
    if (key == Qt::Key_Space && m_kind == TKind::Line && sheet.ElementUnderConstruction) {
        m_ortho = (m_ortho + 1) % 3;
        Follow(sheet);
        return true;
    }
    return TDrawTool::KeyDown(sheet, key, keys);
}

// Drops the floating point and any routing corner, then keeps the element only if enough fixed
// points remain: 2 for a line, 3 for a polygon, 4 for a Bezier.
void TPathTool::FinishElement(TEditor& sheet) {
    sheet.ElementUnderConstruction = false;
    TRPointArray& pts = Points(sheet);
    pts.pop_back();
    if (m_corner) pts.pop_back();
    m_corner = false;
    const int n = int(pts.size());
    bool keep = false;
    switch (m_kind) {
    case TKind::Line:
        keep = n >= 2;
        break;
    case TKind::Polygon:
        keep = n >= 3;
        break;
    case TKind::Bezier:
        keep = n >= 4;
        // A Bezier keeps its first four points plus whole groups of three. For example, n = 9
        // gives 4 + 3 * (5 / 3) = 7, and the last two points go.
        if (keep) pts.resize(size_t(4 + 3 * ((n - 4) / 3)));
        break;
    }
    if (keep)
        CommitLast(sheet);
    else
        DiscardLast(sheet);
    // An empty value clears the angle read-out shown while drawing.
    sheet.RaiseDrawingAngle(std::nullopt);
    sheet.RaiseBusy(false);
}
