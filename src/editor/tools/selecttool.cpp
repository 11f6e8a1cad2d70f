// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/selecttool.h"

#include "editor/componenteditor.h"
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "editor/transformdrag.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "platform/messages.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace {
// Appends a colon to the message, for the label part of a hint.
QString withColon(int id) {
    return GetMessage(id) + QLatin1Char(':');
}

// A null element counts as neither a line nor a polygon.
bool isLineOrPolygon(const TElement* e) {
    return e && (e->TypeCode == etPolyLine || e->TypeCode == etPolygon);
}

void overlayChanged(TEditor& sheet) {
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

// In rotate mode, even indexes get the rotate cursor, 1 and 5 shear horizontally, and the other
// odd indexes shear vertically. In resize mode, index % 4 chooses the cursor, so 4 gives SizeNWSE
// like 0, and 6 gives SizeNESW like 2.
TCursorKind handleCursor(THandleMode mode, int index) {
    if (mode == THandleMode::Rotate) {
        if (index % 2 == 0) return TCursorKind::Rotate;
        return index == 1 || index == 5 ? TCursorKind::ShearH : TCursorKind::ShearV;
    }
    switch (index % 4) {
    case 0:
        return TCursorKind::SizeNWSE;
    case 1:
        return TCursorKind::SizeNS;
    case 2:
        return TCursorKind::SizeNESW;
    default:
        return TCursorKind::SizeWE;
    }
}
// The text of a component under a client point: its designator, else its value (each when
// shown), else one of its contacts.
TText* labelAt(TComponent& c, const TView& view, QPoint client) {
    // The designator is tested before the value, and both before the contacts. A hidden designator
    // or value is never hit.
    if (c.DesignatorVisible && c.DesignatorLabel->HitPoint(view, client))
        return c.DesignatorLabel.get();
    if (c.ValueVisible && c.ValueLabel->HitPoint(view, client)) return c.ValueLabel.get();
    for (TContactText* k : c.Contacts())
        if (k->HitPoint(view, client)) return k;
    return nullptr;
}
} // namespace

TSelectTool::TSelectTool() = default;
TSelectTool::~TSelectTool() = default;

void TSelectTool::beginTransform(TEditor& sheet, QPoint client) {
    using K = TTransformDrag::TKind;
    K kind = K::Move;
    // Label moves like Move, but the drag is given m_element, the text. RubberBand, MagnetLine,
    // Anchor and None create no transform.
    switch (m_drag) {
    case TDrag::Move:
    case TDrag::Label:
        kind = K::Move;
        break;
    case TDrag::Node:
        kind = K::Node;
        break;
    case TDrag::Segment:
        kind = K::Segment;
        break;
    case TDrag::Handle:
        kind = K::Handle;
        break;
    default:
        m_transform.reset();
        return;
    }
    // A move with nothing selected creates no drag.
    if (m_drag == TDrag::Move && sheet.Selection().SelectedList().empty()) return;
    // A component text is moved alone: it is the element the move drag gets.
    m_transform = std::make_unique<TTransformDrag>(sheet, kind, m_index, m_element, client);
}

void TSelectTool::Begin(TEditor& sheet) {
    // The tool always starts with resize handles shown for the current selection.
    sheet.Selection().Handles().Mode = THandleMode::Resize;
    sheet.Selection().ShowAllHandles();
    // The hint line and the key hints leave the tool before.
    defaultHint(sheet);
    sheet.RaiseKeyHints(TKeyHints{});
}

void TSelectTool::End(TEditor& sheet) {
    // Each overlay that may still be painted is repainted away. A running transform is abandoned,
    // so its elements keep their state from before the drag.
    if (m_drag == TDrag::RubberBand) overlayChanged(sheet);
    if (m_transform) {
        m_transform->Abandon(sheet);
        m_transform.reset();
        overlayChanged(sheet);
    }
    if (m_magnet) {
        m_magnet.reset();
        overlayChanged(sheet);
    }
    m_drag = TDrag::None;
    sheet.Selection().HideHandles();
}

QRect TSelectTool::RubberBand(const TEditor& sheet) const {
    // The band is stored in world points, so it stays over the same sheet area after a scroll or
    // zoom. normalized() gives a positive size when the drag runs left or up.
    return QRect(sheet.WorldToClientPoint(m_start), sheet.WorldToClientPoint(m_current))
        .normalized();
}

void TSelectTool::MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                            Qt::KeyboardModifiers keys) {
    TSelection& sel = sheet.Selection();
    const TView view = sheet.View();
    if (button == Qt::RightButton) {
        // The left button still drives a drag or rubber band: its elements stay as they are.
        if (m_drag != TDrag::None) return;
        const TNodeHandles& nodes = sel.NodeHandles();
        // Node handles are tested only while shown. Insertion handles get no node menu.
        const int node = nodes.Shown ? nodes.HandleAt(view, client) : -1;
        if (node >= 0 && !nodes.IsInsertion(node) && isLineOrPolygon(nodes.Element)) {
            sheet.RaiseNodeMenu(*nodes.Element, node, client);
            return;
        }
        // The element menu acts on what is under the pointer.
        TElement* hit = sel.HitTest(client);
        // Right-clicking an unselected element makes it the only selection. Right-clicking a
        // selected one keeps the whole selection for the menu.
        if (hit && !hit->Selected) {
            sel.DeselectAll(false);
            sel.Handles().Mode = THandleMode::Resize;
            sel.SetSelected(*hit, true);
            sel.ShowAllHandles();
            sheet.RaiseSelectionChanged();
        }
        sheet.RaiseElementMenu(client);
        return;
    }
    if (button != Qt::LeftButton) return;
    m_startClient = client;
    // m_current is the raw world point, while m_start is snapped to the grid.
    m_current = sheet.ClientPointToWorld(client);
    m_start = sheet.SnapToGrid(m_current);
    m_index = -1;
    m_element = nullptr;
    m_drag = TDrag::None;
    // A drag whose release never came ends without a change.
    if (m_transform) {
        m_transform->Abandon(sheet);
        m_transform.reset();
    }

    // The component editor's anchor lies above everything on its sheet.
    if (sheet.ComponentEditorSheet) {
        const QPoint a = sheet.WorldToClientPoint(sheet.Editing.Anchor);
        // The anchor counts as hit within kAnchorMarkerRadius + 2 client pixels of its centre, and
        // this test comes before any handle or element.
        if (std::hypot(a.x() - client.x(), a.y() - client.y()) <= kAnchorMarkerRadius + 2) {
            m_drag = TDrag::Anchor;
            sheet.RaiseHint(GetMessage(8705), GetMessage(8706));
            return;
        }
    }
    // The tests run in a fixed order: node handles, selection handles, the handle frame, magnet
    // lines, then elements. The first match wins.
    TNodeHandles& nodes = sel.NodeHandles();
    THandles& handles = sel.Handles();
    // The assignment inside the condition leaves m_index holding the handle hit, which
    // beginTransform passes on.
    if (nodes.Shown && (m_index = nodes.HandleAt(view, client)) >= 0) {
        m_drag = TDrag::Node;
        m_element = nodes.Element;
        beginTransform(sheet, client);
        return;
    }
    if (handles.Shown && (m_index = handles.HandleAt(view, client)) >= 0) {
        m_drag = TDrag::Handle;
        sheet.RaiseKeyHints(handles.Mode == THandleMode::Resize ? TKeyHints{1, 0, 2}
                                                                : TKeyHints{1, 0, 0});
        beginTransform(sheet, client);
        return;
    }
    if (handles.Shown && handles.OnFrame(view, client)) {
        m_drag = TDrag::Move;
        beginTransform(sheet, client);
        return;
    }
    if (MagnetLinesAt(sheet, client).Any()) {
        sel.DeselectAll(false);
        // A magnet line drag starts with nothing selected.
        m_magnet = std::make_unique<TMagnetLineDrag>(sheet, HitMagnetLines(sheet, client), client);
        m_drag = TDrag::MagnetLine;
        sheet.RaiseSelectionChanged();
        return;
    }

    TElement* hit = sel.HitTest(client);
    // Clicking a selected element works as follows. SHIFT deselects it together with its groups.
    // ALT on a segment of a line or polygon starts a segment drag. A plain click switches the
    // handle mode and moves the selection.
    if (hit && hit->Selected) {
        if (keys & Qt::ShiftModifier) {
            sel.HideHandles();
            sel.DeselectWithGroups(*hit);
        } else if ((keys & Qt::AltModifier) && isLineOrPolygon(hit) &&
                   (m_index = hit->SegmentAt(view, client)) >= 0) {
            m_drag = TDrag::Segment;
            m_element = hit;
        } else {
            sel.HideHandles();
            // The mode switches between Resize and Rotate. The handles reappear in the new mode on
            // release, when MouseUp shows them again.
            handles.Mode =
                handles.Mode == THandleMode::Resize ? THandleMode::Rotate : THandleMode::Resize;
            m_drag = TDrag::Move;
        }
    } else {
        // Without SHIFT, a click on an unselected element or on empty space clears the selection
        // and resets the mode. With SHIFT, the hit element is added.
        if (!(keys & Qt::ShiftModifier)) {
            sel.DeselectAll(false);
            handles.Mode = THandleMode::Resize;
        }
        // A component's text is taken only when MoveLabelsOnlyWithAlt is off or ALT is held.
        // Otherwise the whole component is hit.
        TText* label = hit && hit->TypeCode == etComponent &&
                               (!g_DrawingSettings.MoveLabelsOnlyWithAlt || (keys & Qt::AltModifier))
                           ? labelAt(static_cast<TComponent&>(*hit), view, client)
                           : nullptr;
        if (label) {
            // The text alone moves, inside its component; the step is the state before.
            sel.HideHandles();
            sheet.PreRecordUndo();
            m_element = label;
            m_drag = TDrag::Label;
        } else if (hit) {
            sel.HideHandles();
            sel.SetSelected(*hit, true);
            m_drag = TDrag::Move;
        } else {
            // Empty space starts a rubber band. Without SHIFT, the selection was already cleared
            // above.
            m_drag = TDrag::RubberBand;
        }
    }
    // This call is reached for every outcome that did not return above. Move, Label and Segment
    // get a drag; a rubber band or a SHIFT deselect gets none.
    beginTransform(sheet, client);
    sheet.RaiseSelectionChanged();
}

void TSelectTool::MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers keys) {
    // Without a held left button or an active drag, only pointer moves with no button at all give
    // hover feedback. A move with the right button held changes nothing.
    if (!(buttons & Qt::LeftButton) || m_drag == TDrag::None) {
        if (buttons == Qt::NoButton) hover(sheet, client, keys);
        return;
    }
    m_current = sheet.ClientPointToWorld(client);
    if (m_drag == TDrag::Anchor) {
        const TRPoint before = sheet.Editing.Anchor;
        MoveComponentAnchor(sheet, m_current);
        // The view is repainted only when MoveComponentAnchor actually moved the anchor.
        if (!(sheet.Editing.Anchor == before)) sheet.Invalidate();
        return;
    }
    if (m_magnet) m_magnet->Move(sheet, client);
    // m_current is already updated, so the repainted overlay shows the band up to the pointer.
    if (m_drag == TDrag::RubberBand) overlayChanged(sheet);
    if (m_transform) m_transform->Move(sheet, client, keys);
}

void TSelectTool::MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                          Qt::KeyboardModifiers keys) {
    if (button != Qt::LeftButton) return;
    TSelection& sel = sheet.Selection();
    const TDrag drag = m_drag;
    // m_drag is cleared before anything else. A magnet drag ends here and returns early, without
    // refreshing the handles.
    m_drag = TDrag::None;
    if (const std::unique_ptr<TMagnetLineDrag> magnet = std::move(m_magnet)) {
        magnet->Release(sheet);
        sheet.RaiseSelectionChanged();
        return;
    }
    if (const std::unique_ptr<TTransformDrag> transform = std::move(m_transform)) {
        // Started is read before Release. The default hint comes back only for a drag that had
        // started.
        const bool started = transform->Started();
        transform->Release(sheet, client, keys);
        if (started) defaultHint(sheet);
    }
    m_index = -1;
    m_element = nullptr;
    if (drag == TDrag::RubberBand) {
        // The band ends at the release point. Selection change is reported only when the selected
        // list differs from before.
        m_current = sheet.ClientPointToWorld(client);
        const std::vector<TElement*> before = sel.SelectedList();
        sel.SelectInRect(RubberBand(sheet));
        overlayChanged(sheet);
        if (sel.SelectedList() != before) sheet.RaiseSelectionChanged();
    }
    if (drag == TDrag::Anchor) defaultHint(sheet);
    // Every drag except a rubber band may have shown key hints, so they are cleared.
    if (drag != TDrag::None && drag != TDrag::RubberBand) sheet.RaiseKeyHints(TKeyHints{});
    // Hiding and then showing the handles rebuilds them for the new selection and mode.
    sel.HideHandles();
    sel.ShowAllHandles();
}

bool TSelectTool::KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) {
    // CTRL+Tab belongs to the window: it switches sheets.
    if (keys & Qt::ControlModifier) return false;
    // Tab moves forward. Backtab or SHIFT+Tab moves backward. Any other key returns false and is
    // left to the caller.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        sheet.Selection().SelectNext(key == Qt::Key_Backtab || (keys & Qt::ShiftModifier));
        return true;
    }
    return false;
}

void TSelectTool::defaultHint(TEditor& sheet) {
    // Clearing m_hinting means the default hint is raised again only after a handle hint replaces
    // it.
    m_hinting = false;
    sheet.RaiseHint(withColon(4100), GetMessage(5100));
}

void TSelectTool::hover(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys) {
    TSelection& sel = sheet.Selection();
    const TView view = sheet.View();
    TNodeHandles& nodes = sel.NodeHandles();
    if (nodes.Shown) {
        const int h = nodes.HandleAt(view, client);
        // Only a change of the highlighted node repaints anything: the old and new handle rects,
        // grown by 8 pixels on each side. -1 means no node is highlighted.
        if (h != nodes.Highlighted) {
            if (nodes.Highlighted >= 0)
                sheet.Invalidate(nodes.HandleRect(view, nodes.Highlighted).adjusted(-8, -8, 8, 8));
            nodes.Highlighted = h;
            if (h >= 0) sheet.Invalidate(nodes.HandleRect(view, h).adjusted(-8, -8, 8, 8));
        }
        if (h >= 0) {
            sheet.RaiseCursor(TCursorKind::Changer);
            // The hint depends on the type of the element whose nodes are shown. Ellipses and
            // rectangles have their own hints before the insertion and plain node cases.
            const quint8 type = nodes.Element->TypeCode;
            if (type == etEllipse)
                sheet.RaiseHint(withColon(5144), GetMessage(5145));
            else if (type == etRectangle)
                sheet.RaiseHint(withColon(5147), GetMessage(5145));
            else if (nodes.IsInsertion(h))
                sheet.RaiseHint(GetMessage(5142), GetMessage(5143));
            else
                sheet.RaiseHint(GetMessage(5140), GetMessage(5141));
            m_hinting = true;
            return;
        }
    }
    const THandles& handles = sel.Handles();
    if (handles.Shown) {
        if (const int h = handles.HandleAt(view, client); h >= 0) {
            sheet.RaiseCursor(handleCursor(handles.Mode, h));
            if (handles.Mode == THandleMode::Rotate)
                sheet.RaiseHint(withColon(h % 2 == 0 ? 5148 : 5149), GetMessage(5151));
            else
                sheet.RaiseHint(withColon(5150), GetMessage(5151));
            m_hinting = true;
            return;
        }
    }
    // Leaving the handles restores the default hint once.
    if (m_hinting) defaultHint(sheet);
    TCursorKind cursor = TCursorKind::Arrow;
    if (const TMagnetHit line = MagnetLinesAt(sheet, client); line.Any()) {
        // A magnet line under the pointer wins over everything below. Its V index chooses between
        // the two split cursors.
        sheet.RaiseCursor(line.V >= 0 ? TCursorKind::SplitH : TCursorKind::SplitV);
        return;
    }
    // With ALT held, a segment of a selected line or polygon shows the cross cursor, as a segment
    // drag would start there.
    if (keys & Qt::AltModifier) {
        TElement* hit = sel.HitTest(client);
        if (hit && hit->Selected && isLineOrPolygon(hit) && hit->SegmentAt(view, client) >= 0)
            cursor = TCursorKind::Cross;
    }
    sheet.RaiseCursor(cursor);
}

void TSelectTool::PaintOverlay(const TEditor& sheet, QPainter& painter) const {
    const TView view = sheet.View();
    // Handles and nodes are painted first, then the drag overlays, then the rubber band on top.
    sheet.Selection().Handles().Paint(view, painter);
    sheet.Selection().NodeHandles().Paint(view, painter);
    if (m_transform) m_transform->PaintOverlay(sheet, painter);
    if (m_magnet) m_magnet->PaintOverlay(sheet, painter);
    if (m_drag != TDrag::RubberBand) return;
    // save and restore keep the rubber band's pen, brush and antialiasing from leaking into later
    // painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(RubberBand(sheet));
    painter.restore();
}
