// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/transformdrag.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "editor/transformcommands.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/element.h"
#include "elements/polygon.h"
#include "elements/registers.h"
#include "elements/textsettings.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The connection points the dragged points snapped to.
void paintMarkers(const TEditor& sheet, QPainter& painter, const std::vector<TRPoint>& markers) {
    // Antialiasing is off so that the 8×8 squares stay sharp. Their size is in client pixels, so
    // it does not change with zoom.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.setBrush(Qt::NoBrush);
    for (const TRPoint& m : markers) {
        const QPoint c = sheet.WorldToClientPoint(m);
        // The square is centred on the point: it runs from c − (4,4) for 8 pixels.
        painter.drawRect(QRect(c - QPoint(4, 4), QSize(8, 8)));
    }
}


TRPoint plus(TRPoint a, TRPoint b) {
    return {a.X + b.X, a.Y + b.Y};
}
TRPoint minus(TRPoint a, TRPoint b) {
    return {a.X - b.X, a.Y - b.Y};
}
// An exact float comparison. The move methods use it to skip the undo step and repaint when the
// snapped offset has not changed.
bool differ(TRPoint a, TRPoint b) {
    return a.X != b.X || a.Y != b.Y;
}

void overlayChanged(const TEditor& sheet) {
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

// The point of handle h on a box: 0 top-left, clockwise to 7 left-middle.
TRPoint handlePoint(const TRRect& b, int h) {
    // For any h outside 0–6 the default gives left-middle. The opposite handle is (h+4)%8; for
    // example, 1 (top-middle) pairs with 5 (bottom-middle) and 0 with 4.
    const float cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    switch (h) {
    case 0:
        return {b.Left, b.Top};
    case 1:
        return {cx, b.Top};
    case 2:
        return {b.Right, b.Top};
    case 3:
        return {b.Right, cy};
    case 4:
        return {b.Right, b.Bottom};
    case 5:
        return {cx, b.Bottom};
    case 6:
        return {b.Left, b.Bottom};
    default:
        return {b.Left, cy};
    }
}

// The points of a line or polygon, or none.
TRPointArray* pointsOf(TElement* e) {
    // Elements of any other kind give null, and callers then skip their point edits.
    if (auto* line = dynamic_cast<TLineBase*>(e)) return &line->Points;
    if (auto* polygon = dynamic_cast<TPolygon*>(e)) return &polygon->Points;
    return nullptr;
}

// An element whose screen rect throws RangeError at this view gets an empty rect instead.
TIRect screenRect(const TEditor& sheet, const TElement& e) {
    try {
        return e.GetScreenRect(sheet.View());
    } catch (const RangeError&) {
        return {};
    }
}

void invalidate(TEditor& sheet, const TElement& e) {
    sheet.InvalidateWorld(e.GetBounds());
}

void drawElement(const TEditor& sheet, TDrawContext& dc, TElement& e) {
    try {
        // A RangeError leaves the element undrawn rather than ending the paint.
        e.Draw(dc);
    } catch (const RangeError&) {
        // Too far out for pixels at this zoom: not drawn.
    }
    (void)sheet;
}

} // namespace

// The copy is made by saving the element to bytes and loading them into a fresh element made for
// the same TypeCode.
std::unique_ptr<TElement> CopyElement(const TElement& e) {
    QByteArray bytes;
    {
        // The writer lives only in this block, so it is gone before the reader opens the bytes.
        TStreamWriter w(&bytes);
        e.SaveToStream(w);
    }
    std::unique_ptr<TElement> copy = ElementFactory(e.TypeCode);
    // An unknown type code gives no copy.
    if (!copy) return nullptr;
    // Reading nested lists enters components and texts into the registers of a file load; a
    // copy that lives for one drawing must leave no entry behind.
    const size_t components = ComponentRegister().size();
    const size_t texts = LoadedTextRegister().size();
    TStreamReader r(bytes);
    try {
        copy->LoadFromStream(r);
    } catch (...) {
        ComponentRegister().resize(components);
        LoadedTextRegister().resize(texts);
        return nullptr;
    }
    // min keeps a register that shrank from being resized upward, which would append default
    // entries.
    ComponentRegister().resize(std::min(components, ComponentRegister().size()));
    LoadedTextRegister().resize(std::min(texts, LoadedTextRegister().size()));
    // The copy takes over the original's Selected flag.
    copy->Selected = e.Selected;
    return copy;
}

// The order matters. Rubber elements are repainted in their old shape first. Each moved element is
// repainted before and after its move. The rubber points, which are points of other elements
// following the move, then shift by the same v. Only after that are polylines cleaned up.
void MoveWithRubberBand(TEditor& sheet, const std::vector<TElement*>& moved, const TMovePlan& plan,
                        TRPoint v) {
    for (TElement* e : plan.RubberElements)
        invalidate(sheet, *e);
    for (TElement* e : moved) {
        invalidate(sheet, *e);
        e->MoveBy(v);
        invalidate(sheet, *e);
    }
    for (TRPoint* p : plan.RubberPoints)
        *p = plus(*p, v);
    for (TElement* e : plan.RubberElements) {
        // Rubber elements other than polylines are only repainted.
        if (e->TypeCode != etPolyLine) {
            invalidate(sheet, *e);
            continue;
        }
        // Points the move brought together merge (the first goes); a line left with fewer than
        // two points leaves the sheet.
        TRPointArray& pts = static_cast<TLineBase*>(e)->Points;
        // i advances only when no point is erased, so a run of close points collapses to its last.
        // For example, (0,0), (0.5,0.3), (10,0) becomes (0.5,0.3), (10,0).
        for (size_t i = 0; i + 1 < pts.size();) {
            if (std::fabs(double(pts[i].X) - pts[i + 1].X) < 1 &&
                std::fabs(double(pts[i].Y) - pts[i + 1].Y) < 1)
                pts.erase(pts.begin() + std::ptrdiff_t(i));
            else
                ++i;
        }
        invalidate(sheet, *e);
        // A polyline left with fewer than two points is removed from sheet.Elements.
        if (pts.size() >= 2) continue;
        auto it = std::find_if(sheet.Elements.begin(), sheet.Elements.end(),
                               [e](const TElementPtr& p) { return p.get() == e; });
        if (it != sheet.Elements.end()) sheet.Elements.erase(it);
    }
}

TTransformDrag::TTransformDrag(TEditor& sheet, TKind kind, int index, TElement* element,
                               QPoint client)
    : m_kind(kind), m_index(index), m_element(element) {
    // The press is kept in three forms. Canvas pixels are client plus scroll, and together with
    // the zoom of the press they are used by rawOffset. The world point is used by the node,
    // segment and handle drags.
    m_pressCanvas = client + sheet.Scroll();
    m_pressZoom = sheet.Zoom;
    m_pressWorld = sheet.ClientPointToWorld(client);
    // A move with an element of its own drags a component's text alone.
    if (kind == TKind::Move && element)
        m_selected = {element};
    else
        m_selected = sheet.Selection().SelectedList();
    // m_single comes from the selection even when m_selected is the one element handed in.
    m_single = sheet.Selection().SingleElementSelected();
    m_box = SelectionBounds(m_selected, false);
    // The snap box is computed with the `true` flag and only when something is selected.
    if (!m_selected.empty()) m_snapBox = SelectionBounds(m_selected, true);
    if (kind == TKind::Handle) {
        m_mode = sheet.Selection().Handles().Mode;
        m_startBox = SelectionBounds(m_selected, true);
        // The fixed point is the handle opposite the pressed one on the start box. moveHandle
        // recomputes it on each move, since ALT can move it to the centre.
        m_fixed = handlePoint(m_startBox, (index + 4) % 8);
        // The pivot is the grid-snapped centre of m_box, the same rule the rotate command uses.
        m_pivot =
            sheet.SnapToGrid({(m_box.Left + m_box.Right) / 2, (m_box.Top + m_box.Bottom) / 2});
        m_startAngle = AngleOf(m_pivot, m_pressWorld);
        // An odd handle in rotate mode is a shear handle, so both factors start at zero shear.
        if (m_mode == THandleMode::Rotate && index % 2 == 1) m_f1 = m_f2 = 0;
    }
}

TTransformDrag::~TTransformDrag() = default;

TRPoint TTransformDrag::rawOffset(const TEditor& sheet, QPoint client) const {
    // Measured in world units: a zoom while placing leaves the elements under the pointer.
    const QPoint c = client + sheet.Scroll();
    const double zoom = sheet.Zoom;
    // Each canvas position is divided by the zoom of its own moment. Press at canvas x 200 at zoom
    // 2 gives 100; now at 300 with zoom 4 gives 75, so the offset is −25.
    return {float(c.x() / zoom - m_pressCanvas.x() / m_pressZoom),
            float(c.y() / zoom - m_pressCanvas.y() / m_pressZoom)};
}

void TTransformDrag::setVisible(bool on) const {
    // Node and segment drags hide only the edited element. Move and handle drags hide the
    // selection, and a move also hides its rubber elements. PaintOverlay draws what is hidden.
    if (m_kind == TKind::Node || m_kind == TKind::Segment) {
        if (m_element) m_element->SetVisible(on);
        return;
    }
    for (TElement* e : m_selected)
        e->SetVisible(on);
    if (m_kind == TKind::Move)
        for (TElement* e : m_plan.RubberElements)
            e->SetVisible(on);
}

// start runs on the first real movement, or from BeginPlacing. Handles are hidden for the whole
// drag.
void TTransformDrag::start(TEditor& sheet, Qt::KeyboardModifiers) {
    m_started = true;
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    switch (m_kind) {
    case TKind::Move:
        m_plan = PrepareMove(sheet, m_selected, m_placing, false);
        // With too many points to try, the points are dropped and m_pointsDropped turns connection
        // snapping off for this move.
        if (m_plan.TooManyPoints()) {
            m_plan.Points.clear();
            m_pointsDropped = true;
        }
        sheet.RaiseKeyHints(TKeyHints{1, 0, 1});
        if (m_placing)
            sheet.RaiseHint(GetMessage(5152) + QLatin1Char(':'), GetMessage(5118));
        else
            sheet.RaiseHint(GetMessage(5160), QString());
        break;
    case TKind::Node: {
        const quint8 type = m_element->TypeCode;
        if (type == etEllipse || type == etRectangle)
            sheet.RaiseKeyHints(TKeyHints{2, 0, 0});
        else if (type == etPolyLine || type == etPolygon)
            sheet.RaiseKeyHints(TKeyHints{1, 1, 1});
        else
            sheet.RaiseKeyHints(TKeyHints{1, 0, 1});
        TNodeHandles& nodes = sel.NodeHandles();
        const int n = nodes.NodeCount();
        TRPointArray* pts = pointsOf(m_element);
        // Indices from the node count up are insertion handles, one per segment.
        if (m_index >= n && pts) {
            // An insertion handle: the new point goes between its segment's ends.
            sheet.PreRecordUndo();
            // For example, with n 4 and m_index 5: segment 2, a = pts[1], b = pts[2], and the
            // midpoint goes in at 2. With m_index 7, segment is 4, which equals n, so b wraps to
            // pts[0] and the midpoint is appended.
            const int segment = m_index - n + 1; // ends at node `segment` (n: the closing one)
            const TRPoint a = (*pts)[size_t(segment - 1)];
            const TRPoint b = (*pts)[size_t(segment % n)];
            pts->insert(pts->begin() + segment, Midpoint(a, b));
            m_index = segment;
            m_inserted = true;
        }
        std::vector<TRPoint*> grips;
        m_element->AddGrips(grips);
        // The start point is the grip's current position. Releasing and painting write
        // m_startPoint + m_offset back into the same grip index.
        if (m_index >= 0 && m_index < int(grips.size())) m_startPoint = *grips[size_t(m_index)];
        nodes.Clear();
        break;
    }
    case TKind::Segment: {
        // A segment drag records its undo step at once. m_recorded then keeps firstChange from
        // recording again, and moveSegment does not call it.
        sheet.RecordUndo();
        m_recorded = true;
        m_startPoint = m_pressWorld;
        m_plan.Moved = {m_element};
        if (TRPointArray* pts = pointsOf(m_element); pts && !pts->empty()) {
            m_plan.Points.push_back((*pts)[size_t(m_index)]);
            // The segment runs from point m_index to the next one, wrapping to 0 for a closing
            // segment.
            m_plan.Points.push_back((*pts)[(size_t(m_index) + 1) % pts->size()]);
        }
        sheet.RaiseKeyHints(TKeyHints{1, 0, 1});
        break;
    }
    case TKind::Handle:
        break;
    }
    // The originals are repainted while still visible, so their area is cleared before
    // setVisible(false) hides them.
    for (TElement* e : m_kind == TKind::Move || m_kind == TKind::Handle
                           ? m_selected
                           : std::vector<TElement*>{m_element})
        invalidate(sheet, *e);
    for (TElement* e : m_plan.RubberElements)
        invalidate(sheet, *e);
    setVisible(false);
}

void TTransformDrag::BeginPlacing(TEditor& sheet) {
    // While placing, firstChange records no undo step. Starting at once hides the pasted elements
    // and lets the overlay draw them before any movement.
    m_placing = true;
    if (!m_started) start(sheet, Qt::NoModifier);
}

void TTransformDrag::firstChange(TEditor& sheet) {
    // At most one undo step per drag, and none while placing.
    if (m_recorded || m_placing) return;
    m_recorded = true;
    sheet.RecordUndo();
}

TRPoint TTransformDrag::snapMove(const TEditor& sheet, TRPoint d) const {
    if (g_DrawingSettings.ConnectionSnap) {
        // With too many points to try the move stays unsnapped.
        if (m_pointsDropped) return d;
        // The raw offset is tried against connections first. If nothing connects, grid and magnet
        // snapping are applied and connections are tried again from that offset.
        TRPoint s = d;
        if (SnapMoveToConnection(sheet, m_plan, s)) return s;
        s = MagnetSnap(sheet, sheet.SnapDelta(d), m_snapBox);
        SnapMoveToConnection(sheet, m_plan, s);
        return s;
    }
    // Without connection snap, only grid then magnet snapping apply.
    return MagnetSnap(sheet, sheet.SnapDelta(d), m_snapBox);
}

void TTransformDrag::Move(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys) {
    if (!m_started) {
        // The pointer still at the press position does not start the drag. A click without
        // movement reaches Release unstarted, which only clears the pre-recorded undo.
        if (client + sheet.Scroll() == m_pressCanvas) return;
        start(sheet, keys);
    }
    switch (m_kind) {
    case TKind::Move:
        moveSelection(sheet, client, keys);
        break;
    case TKind::Node:
        moveNode(sheet, client, keys);
        break;
    case TKind::Segment:
        moveSegment(sheet, client);
        break;
    case TKind::Handle:
        moveHandle(sheet, client, keys);
        break;
    }
}

void TTransformDrag::moveSelection(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys) {
    TRPoint d = rawOffset(sheet, client);
    // SHIFT keeps the larger axis, with a tie going to Y: (3,5) becomes (0,5).
    if (keys & Qt::ShiftModifier) {
        if (std::fabs(d.Y) >= std::fabs(d.X))
            d.X = 0;
        else
            d.Y = 0;
    }
    // The selection box stays on the sheet; a box larger than the sheet ends at its right and
    // bottom edges.
    const float w = float(sheet.SheetWidth) * 10, h = float(sheet.SheetHeight) * 10;
    // Left and top are clamped before right and bottom, so the later clamps win for a box larger
    // than the sheet.
    if (m_box.Left + d.X < 0) d.X = -m_box.Left;
    if (m_box.Top + d.Y < 0) d.Y = -m_box.Top;
    if (m_box.Right + d.X > w) d.X = w - m_box.Right;
    if (m_box.Bottom + d.Y > h) d.Y = h - m_box.Bottom;
    d = snapMove(sheet, d);
    if (!differ(d, m_offset)) return;
    firstChange(sheet);
    m_offset = d;
    // This call works on the local d only to fill the markers; m_offset is already set.
    if (!m_pointsDropped) SnapMoveToConnection(sheet, m_plan, d, &m_markers);
    overlayChanged(sheet);
}

void TTransformDrag::moveNode(TEditor& sheet, QPoint client, Qt::KeyboardModifiers) {
    const quint8 type = m_element->TypeCode;
    const TRPoint raw = sheet.ClientPointToWorld(client);
    TRPoint d = minus(raw, m_startPoint);
    m_markers.clear();
    // Arc ends and corner rounding follow the pointer unsnapped.
    if (type != etEllipse && type != etRectangle) {
        TRPoint p = raw;
        const std::vector<const TElement*> skip{m_element};
        bool connected = false;
        if (g_DrawingSettings.ConnectionSnap) {
            // Connection snap is tried on the raw point, then on its grid-snapped position.
            // Without connection snap, p stays raw.
            connected = SnapToConnection(sheet, p, skip);
            if (!connected) {
                p = sheet.SnapToGrid(raw);
                connected = SnapToConnection(sheet, p, skip);
            }
        }
        d = minus(p, m_startPoint);
        if (connected) {
            m_markers.push_back(p);
        } else if (type == etPolyLine || type == etPolygon) {
            const TRPointArray* pts = pointsOf(m_element);
            const int n = pts ? int(pts->size()) : 0;
            const bool closed = type == etPolygon;
            const TRPoint* prev = nullptr;
            const TRPoint* next = nullptr;
            // A neighbour exists only with more than one point. An open line's end has none on
            // that side, and a polygon wraps around.
            if (n > 1) {
                if (m_index > 0)
                    prev = &(*pts)[size_t(m_index - 1)];
                else if (closed)
                    prev = &(*pts)[size_t(n - 1)];
                if (m_index + 1 < n)
                    next = &(*pts)[size_t(m_index + 1)];
                else if (closed)
                    next = &(*pts)[0];
            }
            TRPoint q = raw;
            // An angle snap against the neighbours wins. Otherwise the raw delta gets grid then
            // magnet snapping.
            if (SnapAngle(sheet, q, prev, &m_startPoint, next) != asNone)
                d = minus(q, m_startPoint);
            else
                d = MagnetSnapPoint(sheet, sheet.SnapDelta(minus(raw, m_startPoint)), m_startPoint);
        } else if (type == etBezier || type == etDimension) {
            d = MagnetSnapPoint(sheet, sheet.SnapDelta(d), m_startPoint);
        }
    }
    if (!differ(d, m_offset)) return;
    firstChange(sheet);
    m_offset = d;
    overlayChanged(sheet);
}

void TTransformDrag::moveSegment(TEditor& sheet, QPoint client) {
    TRPoint d = minus(sheet.ClientPointToWorld(client), m_startPoint);
    if (g_DrawingSettings.ConnectionSnap) {
        TRPoint s = d;
        // This uses the same snapping order as snapMove, but without the dropped-points check.
        if (!SnapMoveToConnection(sheet, m_plan, s)) {
            s = MagnetSnap(sheet, sheet.SnapDelta(d), m_snapBox);
            SnapMoveToConnection(sheet, m_plan, s);
        }
        d = s;
    } else {
        d = MagnetSnap(sheet, sheet.SnapDelta(d), m_snapBox);
    }
    if (!differ(d, m_offset)) return;
    m_offset = d;
    // A copy is used so that the marker search cannot change m_offset.
    TRPoint marked = d;
    SnapMoveToConnection(sheet, m_plan, marked, &m_markers);
    overlayChanged(sheet);
}

void TTransformDrag::moveHandle(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys) {
    const bool edge = m_index % 2 == 1;
    const double w = double(m_startBox.Right) - m_startBox.Left;
    const double h = double(m_startBox.Bottom) - m_startBox.Top;
    if (m_mode == THandleMode::Rotate && !edge) {
        const double now = AngleOf(m_pivot, sheet.ClientPointToWorld(client));
        // The angle is the start angle minus the current one, in degrees. The step is in tenths of
        // a degree: step 150 rounds 37.3° via 373/150 ≈ 2.49 → 2 to 30°. With CTRL, or with a step
        // below 1, the angle rounds to 0.1°.
        double deg = (m_startAngle - now) * 180 / std::numbers::pi;
        const int step = g_DrawingSettings.RotationSnapStep;
        if (step < 1 || (keys & Qt::ControlModifier))
            deg = std::nearbyint(deg * 10) / 10;
        else
            deg = std::nearbyint(deg * 10 / step) * step / 10;
        // Changes of 0.05° or less are ignored, which keeps rounding jitter from repainting.
        if (std::fabs(deg - m_angle) <= 0.05) return;
        firstChange(sheet);
        m_angle = deg;
        overlayChanged(sheet);
        return;
    }
    TRPoint d = sheet.SnapDelta(rawOffset(sheet, client));
    if (m_mode == THandleMode::Rotate) {
        double sx = 0, sy = 0;
        bool x = false, y = false;
        // Handle 1 is the top edge, 5 the bottom, 3 the right and 7 the left. Dragging the top
        // edge 20 to the right of a 100-high box gives sx −0.2. A zero extent leaves its flag
        // false and its factor 0.
        switch (m_index) {
        case 1:
            if ((x = h != 0)) sx = -d.X / h;
            break;
        case 5:
            if ((x = h != 0)) sx = d.X / h;
            break;
        case 3:
            if ((y = w != 0)) sy = d.Y / w;
            break;
        default:
            if ((y = w != 0)) sy = -d.Y / w;
            break;
        }
        const float fx = float(sx), fy = float(sy);
        if (fx == float(m_f1) && fy == float(m_f2) && x == m_shearX && y == m_shearY) return;
        firstChange(sheet);
        m_f1 = fx;
        m_f2 = fy;
        m_shearX = x;
        m_shearY = y;
        overlayChanged(sheet);
        return;
    }
    // The pressed point plus the offset stays on the sheet.
    const double sw = sheet.SheetWidth * 10.0, sh = sheet.SheetHeight * 10.0;
    // The clamp keeps the pressed world point plus the offset within the sheet.
    d.X = float(std::clamp(double(d.X), -double(m_pressWorld.X), sw - m_pressWorld.X));
    d.Y = float(std::clamp(double(d.Y), -double(m_pressWorld.Y), sh - m_pressWorld.Y));
    double dx = d.X, dy = d.Y;
    m_fixed = handlePoint(m_startBox, (m_index + 4) % 8);
    // With ALT the offset counts twice and the box scales about its centre, so both sides move.
    if (keys & Qt::AltModifier) {
        dx *= 2;
        dy *= 2;
        m_fixed = {(m_startBox.Left + m_startBox.Right) / 2,
                   (m_startBox.Top + m_startBox.Bottom) / 2};
    }
    // The box keeps at least one unit.
    switch (m_index) {
    case 0:
    case 6:
    case 7:
        dx = std::min(dx, std::max(w - 1, 0.0));
        break;
    case 2:
    case 3:
    case 4:
        dx = std::max(dx, std::min(1 - w, 0.0));
        break;
    default:
        break;
    }
    // A box already thinner than the minimum may not shrink further, but does not jump either.
    if (m_index <= 2)
        dy = std::min(dy, std::max(h - 1, 0.0));
    else if (m_index >= 4 && m_index <= 6)
        dy = std::max(dy, std::min(1 - h, 0.0));
    // Handles 0–2 move the top edge, so a positive dy shrinks the box. Handle 3's result is
    // replaced with 1 below. A zero extent gives factor 1.
    double fy = h == 0 ? 1 : (m_index <= 3 ? (h - dy) / h : (h + dy) / h);
    const bool left = m_index <= 1 || m_index >= 6;
    double fx = w == 0 ? 1 : (left ? (w - dx) / w : (w + dx) / w);
    // Edge handles scale one axis only.
    if (m_index == 1 || m_index == 5) fx = 1;
    if (m_index == 3 || m_index == 7) fy = 1;
    if (!edge) {
        // A flat box scales uniformly by the one extent it has.
        if (w == 0)
            fx = fy;
        else if (h == 0)
            fy = fx;
        else
            fx = fy = std::min(fx, fy);
    }
    // Float factors are compared with the stored ones, so a move that changes nothing does not
    // repaint.
    const float f1 = float(fx), f2 = float(fy);
    if (f1 == float(m_f1) && f2 == float(m_f2)) return;
    firstChange(sheet);
    m_f1 = f1;
    m_f2 = f2;
    overlayChanged(sheet);
}

void TTransformDrag::applyHandle(const std::vector<TElement*>& elements, bool shift) const {
    // Even indices in rotate mode are the corner rotate handles.
    if (m_mode == THandleMode::Rotate && m_index % 2 == 0) {
        // The same rotation as the command's, about the pivot of the press.
        RotateElements(elements, m_pivot, m_angle, m_single, shift);
        return;
    }
    // Shear and scale both use m_fixed, which the last moveHandle set.
    const TTextTransformScope texts({shift, m_single, false});
    if (m_mode == THandleMode::Rotate) {
        for (TElement* e : elements)
            e->ShearAt(m_fixed, m_f1, m_f2);
    } else {
        for (TElement* e : elements)
            e->ScaleAt(m_fixed, m_f1, m_f2);
    }
}

void TTransformDrag::Release(TEditor& sheet, QPoint, Qt::KeyboardModifiers keys) {
    // An unstarted drag changed nothing, so any pre-recorded undo is dropped.
    if (!m_started) {
        sheet.ClearPreRecordedUndo();
        return;
    }
    // The originals are shown again before the release methods change and repaint them.
    setVisible(true);
    switch (m_kind) {
    case TKind::Move:
        releaseMove(sheet);
        break;
    case TKind::Node:
        releaseNode(sheet);
        break;
    case TKind::Segment:
        releaseSegment(sheet);
        break;
    case TKind::Handle:
        releaseHandle(sheet, keys);
        break;
    }
    sheet.ClearPreRecordedUndo();
    sheet.RaiseKeyHints(TKeyHints{});
    overlayChanged(sheet);
}

void TTransformDrag::Abandon(TEditor& sheet) {
    // A point an insertion handle added goes again.
    if (m_inserted && !m_recorded)
        if (TRPointArray* pts = pointsOf(m_element);
            pts && m_index >= 0 && m_index < int(pts->size())) {
            sheet.Selection().HideHandles();
            pts->erase(pts->begin() + m_index);
            m_inserted = false;
        }
    // Started drags show their hidden elements again and repaint them in place.
    if (m_started) {
        setVisible(true);
        for (TElement* e : m_selected)
            invalidate(sheet, *e);
        for (TElement* e : m_plan.RubberElements)
            invalidate(sheet, *e);
        if (m_element) invalidate(sheet, *m_element);
    }
    sheet.ClearPreRecordedUndo();
    sheet.RaiseKeyHints(TKeyHints{});
}

void TTransformDrag::releaseMove(TEditor& sheet) {
    // Only a real move changes anything: a drag that snapped back leaves the lines as they were.
    if (differ(m_offset, TRPoint{})) {
        MoveWithRubberBand(sheet, m_selected, m_plan, m_offset);
        return;
    }
    for (TElement* e : m_plan.RubberElements)
        invalidate(sheet, *e);
}

void TTransformDrag::releaseNode(TEditor& sheet) {
    invalidate(sheet, *m_element);
    // An offset under 0.1 on both axes counts as no drag.
    if (m_inserted && !m_recorded && std::fabs(m_offset.X) < 0.1f && std::fabs(m_offset.Y) < 0.1f) {
        // A click on an insertion handle without dragging changes nothing.
        if (TRPointArray* pts = pointsOf(m_element)) pts->erase(pts->begin() + m_index);
        return;
    }
    std::vector<TRPoint*> grips;
    m_element->AddGrips(grips);
    if (m_index >= 0 && m_index < int(grips.size())) {
        *grips[size_t(m_index)] = plus(m_startPoint, m_offset);
        m_element->GripsChanged();
    }
    invalidate(sheet, *m_element);
    // A polyline's or polygon's properties are refreshed, since its point count may have changed
    // by an insertion.
    if (m_element->TypeCode == etPolyLine || m_element->TypeCode == etPolygon)
        sheet.RaiseRefreshProperties();
    sheet.RaiseCheckOutside();
}

void TTransformDrag::releaseSegment(TEditor& sheet) {
    invalidate(sheet, *m_element);
    if (TRPointArray* pts = pointsOf(m_element); pts && !pts->empty()) {
        TRPoint& a = (*pts)[size_t(m_index)];
        // The second end wraps to point 0 for a closing segment.
        TRPoint& b = (*pts)[(size_t(m_index) + 1) % pts->size()];
        a = plus(a, m_offset);
        b = plus(b, m_offset);
        m_element->GripsChanged();
    }
    invalidate(sheet, *m_element);
}

void TTransformDrag::releaseHandle(TEditor& sheet, Qt::KeyboardModifiers keys) {
    // Without a recorded undo step no factor or angle ever changed, so nothing is applied.
    if (!m_recorded) return;
    for (TElement* e : m_selected)
        invalidate(sheet, *e);
    applyHandle(m_selected, keys & Qt::ShiftModifier);
    for (TElement* e : m_selected)
        invalidate(sheet, *e);
    if (m_mode == THandleMode::Rotate) sheet.RaiseCheckOutside();
}

bool TTransformDrag::makeMoveImage(const TEditor& sheet, QPainter& painter) const {
    const TView view = sheet.View();
    TMoveImage& m = m_image;
    // The image is cached for one zoom and offset. A changed view rebuilds it. A failed attempt at
    // the same view is not retried, because Tried stays set and Image stays null.
    const bool sameView = m.ZoomX == view.ZoomX && m.ZoomY == view.ZoomY &&
                          m.OffsetX == view.OffsetX && m.OffsetY == view.OffsetY;
    if (!m.Tried || !sameView) {
        m = TMoveImage{};
        m.Tried = true;
        m.ZoomX = view.ZoomX;
        m.ZoomY = view.ZoomY;
        m.OffsetX = view.OffsetX;
        m.OffsetY = view.OffsetY;
        QRect box;
        try {
            // The repaint rect of the selection box is widened by 4 pixels each way; RangeError
            // means no image.
            box = view.RepaintRect(m_box).ToQRect().adjusted(-4, -4, 4, 4);
        } catch (const RangeError&) {
            return false;
        }
        // A selection far larger than the view is drawn element by element instead.
        const QSize client = sheet.ClientSize();
        // The image area may be at most four times the client area: an 800×600 view allows
        // 1,920,000 pixels.
        if (box.isEmpty() || double(box.width()) * box.height() >
                                 4.0 * std::max(1, client.width()) * std::max(1, client.height()))
            return false;
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        QImage image(box.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return false;
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            // The view is shifted so that the box's top-left lands on the image origin.
            TView at = view;
            at.OffsetX -= box.left();
            at.OffsetY -= box.top();
            TDrawContext dc = TDrawContext::FromSettings(p, at);
            for (TElement* e : m_selected) {
                // The elements are hidden during the drag, so each is shown only while it is drawn
                // into the image.
                e->SetVisible(true);
                drawElement(sheet, dc, *e);
                e->SetVisible(false);
            }
        }
        m.Image = std::move(image);
        m.TopLeft = box.topLeft();
    }
    return !m.Image.isNull();
}

bool TTransformDrag::paintMoveImage(const TEditor& sheet, QPainter& painter) const {
    if (!makeMoveImage(sheet, painter)) return false;
    const TView view = sheet.View();
    const TMoveImage& m = m_image;
    // The world offset is turned into pixels with the zoom of each axis.
    painter.drawImage(
        QPointF(m.TopLeft) + QPointF(m_offset.X * view.ZoomX, m_offset.Y * view.ZoomY), m.Image);
    return true;
}

bool TTransformDrag::paintHandleImage(const TEditor& sheet, QPainter& painter) const {
    // Exact copies are affordable up to here; beyond, each repaint would copy thousands.
    constexpr size_t kExactPreviewLimit = 200;
    // Up to 200 elements the overlay draws transformed copies instead.
    if (m_selected.size() <= kExactPreviewLimit) return false;
    // The map the elements' points take, read off the corners of the box (an affine map is
    // fixed by a parallelogram), so the preview follows the same point formulas.
    const TView view = sheet.View();
    const TRPoint corners[] = {{m_box.Left, m_box.Top},
                               {m_box.Right, m_box.Top},
                               {m_box.Right, m_box.Bottom},
                               {m_box.Left, m_box.Bottom}};
    QPolygonF from, to;
    for (TRPoint p : corners) {
        from << view.WorldToScreen(p);
        if (m_mode == THandleMode::Rotate && m_index % 2 == 0)
            RotatePoint(p, m_pivot, m_angle * std::numbers::pi / 180);
        else if (m_mode == THandleMode::Rotate)
            ShearPoint(p, m_fixed, m_f1, m_f2);
        else
            ScalePoint(p, m_fixed, m_f1, m_f2);
        to << view.WorldToScreen(p);
    }
    QTransform map;
    // quadToQuad fits the transform from the four box corners to their transformed positions. If
    // it fails, or the image cannot be made, the caller falls back to copies.
    if (!QTransform::quadToQuad(from, to, map) || !makeMoveImage(sheet, painter)) return false;
    painter.save();
    painter.setTransform(map, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(m_image.TopLeft), m_image.Image);
    painter.restore();
    return true;
}

void TTransformDrag::PaintOverlay(const TEditor& sheet, QPainter& painter) const {
    if (!m_started) return;
    painter.save();
    const TView view = sheet.View();
    TDrawContext dc = TDrawContext::FromSettings(painter, view);
    switch (m_kind) {
    case TKind::Move: {
        // The originals are drawn shifted; the rubber-band points are moved for the drawing
        // and put back exactly.
        std::vector<TRPoint> saved;
        saved.reserve(m_plan.RubberPoints.size());
        // The rubber points are shifted only for drawing and restored in the same order
        // afterwards, so the elements end unchanged.
        for (TRPoint* p : m_plan.RubberPoints) {
            saved.push_back(*p);
            *p = plus(*p, m_offset);
        }
        for (TElement* e : m_plan.RubberElements) {
            e->SetVisible(true);
            drawElement(sheet, dc, *e);
            e->SetVisible(false);
        }
        for (size_t i = 0; i < saved.size(); ++i)
            *m_plan.RubberPoints[i] = saved[i];
        // Without an image, each element is drawn through a shifted view. Elements whose shifted
        // screen rect misses the client area are skipped.
        if (!paintMoveImage(sheet, painter)) {
            TView moved = view;
            moved.OffsetX += m_offset.X * view.ZoomX;
            moved.OffsetY += m_offset.Y * view.ZoomY;
            TDrawContext shifted = TDrawContext::FromSettings(painter, moved);
            const QRectF clip(QPointF(0, 0), QSizeF(sheet.ClientSize()));
            for (TElement* e : m_selected) {
                const TIRect r = screenRect(sheet, *e);
                if (!clip.intersects(
                        QRectF(r.ToQRect())
                            .translated(m_offset.X * view.ZoomX, m_offset.Y * view.ZoomY)))
                    continue;
                e->SetVisible(true);
                drawElement(sheet, shifted, *e);
                e->SetVisible(false);
            }
        }
        paintMarkers(sheet, painter, m_markers);
        break;
    }
    case TKind::Node:
    case TKind::Segment: {
        // A copy receives the pending edit, so the element itself stays unchanged until release.
        std::unique_ptr<TElement> copy = CopyElement(*m_element);
        if (!copy) break;
        if (m_kind == TKind::Node) {
            std::vector<TRPoint*> grips;
            copy->AddGrips(grips);
            if (m_index >= 0 && m_index < int(grips.size())) {
                *grips[size_t(m_index)] = plus(m_startPoint, m_offset);
                copy->GripsChanged();
            }
        } else if (TRPointArray* pts = pointsOf(copy.get()); pts && !pts->empty()) {
            TRPoint& a = (*pts)[size_t(m_index)];
            TRPoint& b = (*pts)[(size_t(m_index) + 1) % pts->size()];
            a = plus(a, m_offset);
            b = plus(b, m_offset);
            copy->GripsChanged();
        }
        copy->SetVisible(true);
        drawElement(sheet, dc, *copy);
        paintMarkers(sheet, painter, m_markers);
        break;
    }
    case TKind::Handle: {
        if (paintHandleImage(sheet, painter)) break;
        std::vector<std::unique_ptr<TElement>> copies;
        std::vector<TElement*> raw;
        copies.reserve(m_selected.size());
        for (const TElement* e : m_selected)
            if (std::unique_ptr<TElement> c = CopyElement(*e)) {
                raw.push_back(c.get());
                copies.push_back(std::move(c));
            }
        // The copies follow the current SHIFT state. The release uses the key state of the release
        // event.
        applyHandle(raw, sheet.KeyState() & Qt::ShiftModifier);
        for (TElement* e : raw) {
            e->SetVisible(true);
            drawElement(sheet, dc, *e);
        }
        break;
    }
    }
    painter.restore();
}
