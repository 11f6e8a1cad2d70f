// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet view: canvas size, scrolling, transforms, zoom, grid snapping, origin and the
// pointer read-out. Everything here is numbers; the sheet widget turns them into pixels.
#include "editor/componenteditor.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/tools/origindrag.h"
#include "editor/viewplan.h"
#include "platform/messages.h"

#include <algorithm>
#include <climits>
#include <cmath>

TSheetViewPort::~TSheetViewPort() = default;

namespace {
// Canvas and scroll values stay far inside int, whatever size a file gives the sheet.
constexpr double kMaxCanvas = 1 << 30;

// Non-finite input gives 0; anything else is rounded to the nearest integer and clamped to ±2^30,
// so a product of 1.5e12 becomes 1073741824 rather than overflowing int.
int clampedRound(double v) {
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(std::nearbyint(v), -kMaxCanvas, kMaxCanvas));
}

// Compares two zooms at whole-percent resolution: 1.004 and 1.0 both round to 100, so ZoomAt
// treats them as equal and does nothing.
bool samePercent(float a, float b) {
    return std::nearbyint(double(a) * 100) == std::nearbyint(double(b) * 100);
}
} // namespace

void TEditor::RaiseStatus(const TStatusTexts& t) {
    if (OnStatus) OnStatus(*this, t);
}

// Callers pass which axes changed; when neither did, no handler is called.
void TEditor::RaiseScrolled(bool h, bool v) {
    if (OnScrolled && (h || v)) OnScrolled(*this, h, v);
}

void TEditor::RaiseKeyHints(const TKeyHints& k) {
    if (OnKeyHints) OnKeyHints(*this, k);
}

// NoteChange runs before the port check, so a change is noted even when no port is attached yet.
void TEditor::Invalidate(const QRect& r) {
    NoteChange();
    if (m_port) m_port->Invalidate(r);
}

void TEditor::InvalidateWorld(const TRRect& r) {
    NoteChange();
    if (!m_port) return;
    try {
        // Normalizing first lets a rectangle given with swapped corners still repaint; the two
        // extra pixels per side widen the repaint around the rectangle's edge.
        const QRect client = View().RepaintRect(NormalizedRect(r)).Inflated(2).ToQRect();
        // A rectangle beyond the view asks for nothing; one too large for pixels for all.
        const QRect visible = client.intersected(QRect(QPoint(0, 0), m_client));
        if (!visible.isEmpty()) m_port->Invalidate(visible);
    } catch (const RangeError&) {
        m_port->Invalidate(QRect());
    }
}

void TEditor::SetZoom(float zoom) {
    // The canvas size depends on the zoom, so the old scroll may now lie beyond the new maximum
    // and is clamped again here; zooming out to a canvas smaller than the client gives a scroll of
    // (0,0).
    StoreZoom(zoom);
    const QPoint max = MaxScroll();
    m_scroll = QPoint(std::clamp(m_scroll.x(), 0, max.x()), std::clamp(m_scroll.y(), 0, max.y()));
    if (m_port) m_port->CanvasChanged();
    TStatusTexts t;
    // The coordinate fields are marked unchanged so that only the zoom read-out is refreshed.
    t.X = t.Y = t.DX = t.DY = kStatusUnchanged;
    t.Zoom = Zoom;
    RaiseStatus(t);
}

// ---------------------------------------------------------------------------------------------
// Canvas and scrolling

QSize TEditor::CanvasSize() const {
    // Sheet sizes are in tens of world units: a SheetWidth of 297 at Zoom 2 gives 297 * 10 * 2 =
    // 5940 pixels. A negative sheet size yields 0.
    return QSize(std::max(0, clampedRound(double(SheetWidth) * 10 * Zoom)),
                 std::max(0, clampedRound(double(SheetHeight) * 10 * Zoom)));
}

QPoint TEditor::MaxScroll() const {
    // Zero on an axis where the whole canvas fits in the client area, so the scroll on that axis
    // can only be 0.
    const QSize c = CanvasSize();
    return QPoint(std::max(0, c.width() - m_client.width()),
                  std::max(0, c.height() - m_client.height()));
}

void TEditor::SetClientSize(QSize client, QSize full) {
    m_client = QSize(std::max(0, client.width()), std::max(0, client.height()));
    // The full size is never smaller than the client size; ScrollTo then re-clamps the scroll to
    // the new maximum.
    m_full =
        QSize(std::max(m_client.width(), full.width()), std::max(m_client.height(), full.height()));
    ScrollTo(m_scroll);
}

void TEditor::ScrollTo(QPoint position) {
    const QPoint max = MaxScroll();
    const QPoint to(std::clamp(position.x(), 0, max.x()), std::clamp(position.y(), 0, max.y()));
    const bool h = to.x() != m_scroll.x(), v = to.y() != m_scroll.y();
    // No change on either axis means neither CanvasChanged nor the scrolled event fires.
    if (!h && !v) return;
    m_scroll = to;
    if (m_port) m_port->CanvasChanged();
    RaiseScrolled(h, v);
}

// ---------------------------------------------------------------------------------------------
// Transforms

TRPoint TEditor::ClientToWorld(QPointF canvas) const {
    // Takes canvas pixels (scroll already included) and divides by the zoom; the inverse of
    // WorldToClient.
    return {float(canvas.x() / Zoom), float(canvas.y() / Zoom)};
}

QPoint TEditor::WorldToClient(TRPoint p) const {
    // Gives canvas pixels, not client pixels: the scroll is not subtracted. A world X of 10.4 at
    // Zoom 2 gives 20.8, rounded to 21.
    return QPoint(clampedRound(double(p.X) * Zoom), clampedRound(double(p.Y) * Zoom));
}

TRPoint TEditor::ClientPointToWorld(QPointF client) const {
    return ClientToWorld(client + QPointF(m_scroll));
}

QPoint TEditor::WorldToClientPoint(TRPoint p) const {
    // Client pixels are canvas pixels minus the scroll, the inverse of ClientPointToWorld.
    return WorldToClient(p) - m_scroll;
}

TView TEditor::View() const {
    TView v;
    v.ZoomX = v.ZoomY = Zoom;
    // The negative scroll as offset matches WorldToClientPoint, which is world times zoom minus
    // scroll.
    v.OffsetX = float(-m_scroll.x());
    v.OffsetY = float(-m_scroll.y());
    v.Modes.NodeEditing = NodeEditing;
    v.Modes.DragTextsOnly = DragTextsOnly;
    v.Modes.SuspendElementSnap = SuspendElementSnap;
    return v;
}

QRect TEditor::CanvasClientRect() const {
    // The canvas placed in client coordinates: its top-left sits at the negated scroll, so a
    // client point lies on the sheet only when this rectangle contains it.
    return QRect(-m_scroll, CanvasSize());
}

// ---------------------------------------------------------------------------------------------
// Zoom

void TEditor::ZoomAt(TRPoint p, bool movePointer, float zoom) {
    // NaN is rejected before clamping; std::clamp would not turn NaN into a valid zoom.
    if (std::isnan(zoom)) return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (samePercent(zoom, Zoom)) return;
    m_zooming = true;
    SetZoom(zoom);
    const QPoint pixel = WorldToClient(p);
    const QPoint max = MaxScroll();
    // Centres world point p in the client area. For p = (100, 50), zoom 2 and an 800x600 client,
    // the pixel is (200, 100) and the wanted scroll (-200, -200) clamps to (0, 0), so near the
    // sheet's corner p is not centred.
    m_scroll = QPoint(std::clamp(pixel.x() - m_client.width() / 2, 0, max.x()),
                      std::clamp(pixel.y() - m_client.height() / 2, 0, max.y()));
    m_zooming = false;
    // The scroll was set directly rather than through ScrollTo, so the canvas change and the
    // scrolled event for both axes are raised here; the pointer is moved onto p's new client
    // position.
    if (m_port) {
        m_port->CanvasChanged();
        m_port->ZoomChanged();
        if (movePointer) m_port->SetPointer(WorldToClientPoint(p));
    }
    RaiseScrolled(true, true);
}

void TEditor::ZoomToRect(const TRRect& r) {
    const QPoint a = WorldToClient({r.Left, r.Top}), b = WorldToClient({r.Right, r.Bottom});
    // The rectangle is measured in pixels at the current zoom; the minimum of 1 keeps the ratios
    // below finite for a zero-size rectangle.
    const int w = std::max(1, std::abs(b.x() - a.x())), h = std::max(1, std::abs(b.y() - a.y()));
    // The smaller ratio makes both sides fit: a 400x100 pixel rectangle in an 800x600 client gives
    // factors 2 and 6, so the zoom doubles.
    const double factor = std::min(double(m_client.width()) / w, double(m_client.height()) / h);
    float zoom = float(Zoom * factor);
    // The negated test also catches NaN, which keeps the current zoom, while a too-large value
    // becomes kMaxZoom.
    if (!(zoom <= kMaxZoom)) zoom = std::isnan(zoom) ? Zoom : kMaxZoom;
    if (zoom < kMinZoom) zoom = kMinZoom;
    m_zooming = true;
    SetZoom(zoom);
    m_zooming = false;
    Invalidate();
    CenterOn({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

void TEditor::ZoomSheet() {
    // With the scroll bars hidden the whole client area counts; the sheet fits it, so they stay
    // hidden afterwards.
    m_client = m_full;
    m_scroll = QPoint(0, 0);
    // The factor 1.005 adds half a percent beyond the sheet's size; the scroll is reset first so
    // the corners are measured from the canvas origin.
    ZoomToRect({0, 0, float(SheetWidth * 10.0 * 1.005), float(SheetHeight * 10.0 * 1.005)});
}

namespace {
// The box grown by a margin of its size per side and clipped to the sheet; false when nothing of
// it is left on the sheet.
bool marginOnSheet(const TRRect& box, double margin, const TSheet& sheet, TRRect& r) {
    // A margin of 0.1 on a box 100 units wide adds 10 units on each side before clipping to the
    // sheet.
    const double mx = margin * box.Width(), my = margin * box.Height();
    r = TRRect{float(box.Left - mx), float(box.Top - my), float(box.Right + mx),
               float(box.Bottom + my)};
    r.Left = std::max(r.Left, 0.f);
    r.Top = std::max(r.Top, 0.f);
    r.Right = std::min(r.Right, float(sheet.SheetWidth) * 10);
    r.Bottom = std::min(r.Bottom, float(sheet.SheetHeight) * 10);
    return r.Left <= r.Right && r.Top <= r.Bottom;
}
} // namespace

// Returns false when nothing is selected or the selection lies wholly off the sheet; otherwise
// zooms to the union of the selected bounds plus ten percent per side.
bool TEditor::ZoomSelection() {
    bool any = false;
    TRRect box;
    for (const TElement* e : m_selection->SelectedList()) {
        const TRRect b = NormalizedRect(e->GetBounds());
        box = any ? UnionRect(box, b) : b;
        any = true;
    }
    TRRect r;
    if (!any || !marginOnSheet(box, 0.1, *this, r)) return false;
    ZoomToRect(r);
    return true;
}

bool TEditor::ZoomElements() {
    bool any = false;
    TRRect box;
    for (const TElementPtr& e : Elements) {
        // While a form sheet is edited, only elements on the form layer count.
        if (FormSheetEditing && !e->FormLayer) continue;
        const TRRect b = e->GetBounds();
        box = any ? UnionRect(box, b) : b;
        any = true;
    }
    if (!any) return false;
    if (ComponentEditorSheet) {
        // In the component editor the anchor point joins the box, so it stays in view even when no
        // element reaches it.
        const TRPoint a = Editing.Anchor;
        box = UnionRect(box, TRRect{a.X, a.Y, a.X, a.Y});
    }
    const double margin = ComponentEditorSheet ? 0.2 : 0.1;
    TRRect r;
    // Elements wholly outside the sheet leave nothing to zoom to.
    if (!marginOnSheet(box, margin, *this, r)) return false;
    ZoomToRect(r);
    return true;
}

void TEditor::CenterOn(TRPoint p) {
    // Same centring as in ZoomAt: close to a sheet edge the clamp keeps the point off-centre.
    const QPoint pixel = WorldToClient(p);
    const QPoint max = MaxScroll();
    m_scroll = QPoint(std::clamp(pixel.x() - m_client.width() / 2, 0, max.x()),
                      std::clamp(pixel.y() - m_client.height() / 2, 0, max.y()));
    if (m_port) m_port->CanvasChanged();
    RaiseScrolled(true, true);
}

namespace {
bool inside(QPoint p, QSize s) {
    // Half-open: a point at x equal to the width is outside.
    return p.x() >= 0 && p.y() >= 0 && p.x() < s.width() && p.y() < s.height();
}
} // namespace

bool TEditor::ZoomInAtPointer(QPoint client) {
    if (MouseButtonHeld() || ElementUnderConstruction) return false;
    // The pointer must be both inside the client area and on the canvas, so a press on the margin
    // around a small sheet is ignored.
    if (!inside(client, m_client) || !CanvasClientRect().contains(client)) return false;
    if (!(Zoom < kMaxZoom)) return false;
    // Each step multiplies the zoom by 1.2; once at kMaxZoom the call reports false.
    ZoomAt(ClientPointToWorld(client), true, Zoom * 1.2f);
    return true;
}

bool TEditor::ZoomOutAtPointer(QPoint client) {
    if (MouseButtonHeld() || ElementUnderConstruction) return false;
    if (!inside(client, m_client) || !CanvasClientRect().contains(client)) return false;
    if (!(Zoom > 0.051f)) return false;
    ZoomAt(ClientPointToWorld(client), true, Zoom / 1.2f);
    return true;
}

bool TEditor::Wheel(QPoint client, bool forward) {
    // Only a held left button blocks wheel zooming; the factor is the same 1.2 as the keys.
    if (m_buttons & Qt::LeftButton) return false;
    if (!CanvasClientRect().contains(client)) return false;
    ZoomAt(ClientPointToWorld(client), true, forward ? Zoom * 1.2f : Zoom / 1.2f);
    return true;
}

bool TEditor::AutoScroll(QPoint canvas) {
    const QPoint max = MaxScroll();
    int dx = 0, dy = 0;
    // The point is in canvas pixels. Within 10 pixels of an edge the view moves by 16 pixels
    // towards it, but only while there is room to scroll that way.
    if (canvas.x() >= m_scroll.x() + m_client.width() - 10 && m_scroll.x() < max.x())
        dx = 16;
    else if (canvas.x() <= m_scroll.x() + 10 && m_scroll.x() > 0)
        dx = -16;
    if (canvas.y() >= m_scroll.y() + m_client.height() - 10 && m_scroll.y() < max.y())
        dy = 16;
    else if (canvas.y() <= m_scroll.y() + 10 && m_scroll.y() > 0)
        dy = -16;
    if (!dx && !dy) return false;
    const QPoint before = m_scroll;
    ScrollTo(m_scroll + QPoint(dx, dy));
    // True only when the scroll really moved, which the clamp in ScrollTo may prevent.
    return m_scroll != before;
}

// ---------------------------------------------------------------------------------------------
// Grid and origin

TRPoint TEditor::SnapToGrid(TRPoint p, bool force) const {
    // CTRL held or grid snapping switched off leaves the point as it is unless force is set; a
    // grid size of 0 or less always does.
    const bool off = !g_SheetViewSettings.GridSnap || (m_keys & Qt::ControlModifier);
    if ((off && !force) || GridSize <= 0) return p;
    const double g = GridSize;
    auto snap = [g](double v, double origin) {
        const double o = GridOffset(origin, int(g));
        // Rounds to the nearest grid line measured from the origin's offset: with g 10 and an
        // offset of 0, 14.6 becomes 10 and 15.2 becomes 20. A non-finite result keeps the raw
        // value.
        const double r = std::nearbyint((v - o) / g) * g + o;
        return std::isfinite(r) ? float(r) : float(v);
    };
    return {snap(p.X, Origin.X), snap(p.Y, Origin.Y)};
}

TRPoint TEditor::SnapDelta(TRPoint v) const {
    // Unlike SnapToGrid there is no force argument and no origin: the delta becomes a whole
    // multiple of the grid, so a move keeps an element's distance from the grid lines.
    if (!g_SheetViewSettings.GridSnap || (m_keys & Qt::ControlModifier) || GridSize <= 0)
        return v;
    const double g = GridSize;
    auto snap = [g](double d) {
        const double r = std::nearbyint(d / g) * g;
        return std::isfinite(r) ? float(r) : float(d);
    };
    return {snap(v.X), snap(v.Y)};
}

void TEditor::SetGrid(int pitch) {
    // A pitch below 1 is ignored, so GridSize stays positive through this call.
    if (pitch < 1) return;
    GridSize = pitch;
    if (g_SheetViewSettings.GridContrast == 0) g_SheetViewSettings.GridContrast = 1;
    if (ComponentEditorSheet) OfferAnchorOnGrid(*this);
    Invalidate();
}

void TEditor::SetOriginCorner(TOriginCorner corner) {
    const float w = float(SheetWidth) * 10, h = float(SheetHeight) * 10;
    switch (corner) {
    case TOriginCorner::TopLeft:
        Origin = {0, 0};
        break;
    case TOriginCorner::BottomLeft:
        Origin = {0, h};
        break;
    case TOriginCorner::TopRight:
        Origin = {w, 0};
        break;
    case TOriginCorner::BottomRight:
        Origin = {w, h};
        break;
    // An unknown corner returns before any repaint or event.
    default:
        return;
    }
    Invalidate();
    RaiseScrolled(true, true);
    TStatusTexts t;
    t.X = t.Y = kStatusUnchanged;
    t.Zoom = Zoom;
    RaiseStatus(t);
}

void TEditor::BeginOriginDrag() {
    // The running tool ends before the origin tool is created and begins.
    EndTool();
    m_tool = std::make_unique<TOriginDragTool>();
    m_tool->Begin(*this);
}

void TEditor::EndOriginDrag() {
    if (OriginDragging()) EndTool();
}

bool TEditor::OriginDragging() const {
    // During EndTool the tool has already left m_tool, so this reports false while the ending tool
    // runs.
    return dynamic_cast<const TOriginDragTool*>(m_tool.get()) != nullptr;
}

void TEditor::EndTool() {
    if (!m_tool) return;
    // The tool leaves the sheet before it ends, so nothing it raises comes back to it.
    const std::unique_ptr<TTool> ending = std::move(m_tool);
    ending->End(*this);
}

// ---------------------------------------------------------------------------------------------
// Pointer

void TEditor::SetCrosshair(std::optional<TRPoint> p) {
    // A crosshair moved by less than 0.001 on both axes causes no overlay repaint; showing or
    // hiding it always does.
    if (p.has_value() == m_crosshair.has_value() &&
        (!p ||
         (std::fabs(p->X - m_crosshair->X) < 0.001f && std::fabs(p->Y - m_crosshair->Y) < 0.001f)))
        return;
    m_crosshair = p;
    if (m_port) m_port->OverlayChanged();
}

TStatusTexts TEditor::StatusAt(QPoint client) const {
    TRPoint p = ClientPointToWorld(client);
    // Outside the selection mode the read-out shows the grid-snapped position rather than the raw
    // pointer.
    if (Mode != TToolMode::Select) p = SnapToGrid(p);
    TStatusTexts t;
    // Coordinates are shown relative to the origin and formatted with the sheet's scale.
    t.X = FormatReadout(double(p.X) - Origin.X, Scale);
    t.Y = FormatReadout(double(p.Y) - Origin.Y, Scale);
    t.Position = WorldToClientPoint(p);
    t.Zoom = Zoom;
    return t;
}

void TEditor::MouseDown(QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers keys) {
    m_keys = keys;
    // The pressed button joins the held set, which the event may not yet report.
    m_buttons = buttons | button;
    // After a double-click on an element the next press is swallowed once and the pending state is
    // cleared.
    if (m_afterDoubleClick == TAfterDoubleClick::DropDown) {
        m_afterDoubleClick = TAfterDoubleClick::None;
        return;
    }
    if (m_afterDoubleClick == TAfterDoubleClick::Pan) {
        m_panPointer = client;
        return;
    }
    if (TTool* tool = m_tool ? m_tool.get() : m_modeTool.get())
        tool->MouseDown(*this, client, button, keys);
}

void TEditor::MouseMove(QPoint client, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    m_keys = keys;
    m_buttons = buttons;
    if (m_afterDoubleClick == TAfterDoubleClick::Pan) {
        // The sheet follows the pointer.
        ScrollTo(m_scroll - (client - m_panPointer));
        m_panPointer = client;
        return;
    }
    if (m_tool) {
        m_tool->MouseMove(*this, client, buttons, keys);
        return;
    }
    // The pointer's read-out first, so that what a tool shows of its drag (a size, a distance)
    // is not wiped by it.
    RaiseStatus(StatusAt(client));
    if (m_modeTool) m_modeTool->MouseMove(*this, client, buttons, keys);
}

void TEditor::MouseUp(QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers keys) {
    m_keys = keys;
    // The released button leaves the held set before the tool sees the event.
    m_buttons = buttons & ~Qt::MouseButtons(button);
    if (m_afterDoubleClick == TAfterDoubleClick::Pan) {
        // Panning ends only when the left button is released; other buttons are ignored meanwhile.
        if (button != Qt::LeftButton) return;
        m_afterDoubleClick = TAfterDoubleClick::None;
        RaiseCursor(TCursorKind::Arrow);
        return;
    }
    if (TTool* tool = m_tool ? m_tool.get() : m_modeTool.get())
        tool->MouseUp(*this, client, button, keys);
}

void TEditor::MouseDoubleClick(QPoint client, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    m_keys = keys;
    m_afterDoubleClick = TAfterDoubleClick::None;
    // Only a left double-click in the selection mode with no drag tool running acts; any other
    // double-click just clears the pending state.
    if (button != Qt::LeftButton || Mode != TToolMode::Select || m_tool) return;
    if (TElement* hit = m_selection->HitTest(client)) {
        m_afterDoubleClick = TAfterDoubleClick::DropDown;
        RaiseShowProperties(*hit);
        return;
    }
    // A double-click on empty sheet pans the view until the left button is released.
    m_afterDoubleClick = TAfterDoubleClick::Pan;
    m_panPointer = client;
    RaiseCursor(TCursorKind::SizeAll);
}

void TEditor::MouseLeave() {
    // The pointer left the sheet, so the crosshair goes and only the zoom read-out is refreshed.
    SetCrosshair(std::nullopt);
    TStatusTexts t;
    t.X = t.Y = t.DX = t.DY = kStatusUnchanged;
    t.Zoom = Zoom;
    RaiseStatus(t);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TEditor::KeyDown(int key, Qt::KeyboardModifiers keys, QPoint pointer) {
    m_keys = keys;
    // While a mouse button is held on the sheet every key is swallowed.
    if (MouseButtonHeld()) return true;
    switch (key) {
    case Qt::Key_Plus:
        ZoomInAtPointer(pointer);
        return true;
    case Qt::Key_Minus:
        ZoomOutAtPointer(pointer);
        return true;
    case Qt::Key_F5:
        ZoomSheet();
        return true;
    case Qt::Key_F6:
        ZoomElements();
        return true;
    case Qt::Key_F7:
        ZoomSelection();
        return true;
    case Qt::Key_Escape:
        FinishTool();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // ALT+ENTER opens the properties only for exactly one selected element; otherwise the key
        // passes on to the tool.
        if (!(keys & Qt::AltModifier)) break;
        if (const std::vector<TElement*> selected = m_selection->SelectedList();
            selected.size() == 1) {
            RaiseShowProperties(*selected.front());
            return true;
        }
        break;
    case Qt::Key_Space:
        // A held SPACE lends the zoom tool; releasing it gives the tool back.
        // Placing keeps its elements on the pointer: SPACE would drop the placing tool.
        if (Mode == TToolMode::Placing) return true;
        // In these cases SPACE is not taken and passes on to the tool.
        if (ElementUnderConstruction || Mode == TToolMode::Zoom || m_spaceZoom) break;
        m_spaceZoom = true;
        m_modeBeforeSpace = Mode;
        SetMode(TToolMode::Zoom);
        RaiseModeChanged();
        return true;
    default:
        break;
    }
    TTool* tool = m_tool ? m_tool.get() : m_modeTool.get();
    return tool && tool->KeyDown(*this, key, keys);
}

void TEditor::KeyUp(int key, Qt::KeyboardModifiers keys) {
    m_keys = keys;
    // Releasing SPACE restores the mode saved at its press and does not reach the tool.
    if (key == Qt::Key_Space && m_spaceZoom) {
        m_spaceZoom = false;
        SetMode(m_modeBeforeSpace);
        RaiseModeChanged();
        return;
    }
    if (TTool* tool = m_tool ? m_tool.get() : m_modeTool.get()) tool->KeyUp(*this, key, keys);
}
