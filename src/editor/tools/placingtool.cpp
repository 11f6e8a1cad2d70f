// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/placingtool.h"

#include "document/document.h"
#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/transformdrag.h"
#include "elements/element.h"

#include <algorithm>
#include <unordered_set>

TPlacingTool::TPlacingTool() = default;
TPlacingTool::~TPlacingTool() = default;

// An empty selection leaves no drag, so Placing() returns false and mouse moves do nothing.
void TPlacingTool::Restart(TEditor& sheet, std::optional<QPoint> pointer) {
    m_elements = sheet.Selection().SelectedList();
    if (m_elements.empty()) {
        m_drag.reset();
        return;
    }
    // The move drag is grabbed at the centre of the selection's box, so the elements follow the
    // pointer by their centre.
    const TRRect box = SelectionBounds(m_elements, true);
    const QPoint centre =
        sheet.WorldToClientPoint({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
    m_drag =
        std::make_unique<TTransformDrag>(sheet, TTransformDrag::TKind::Move, -1, nullptr, centre);
    m_drag->BeginPlacing(sheet);
    if (!pointer) return;
    // The pointer stays inside the view, at least 20 pixels from its left and top edges.
    const QSize client = sheet.ClientSize();
    QPoint p = *pointer;
    // std::max keeps the upper bound no lower than 20, as std::clamp requires. For example, a
    // width of 800 limits x to [20, 796], while a width of 10 pins x at 20.
    p.setX(std::clamp(p.x(), 20, std::max(20, client.width() - 4)));
    p.setY(std::clamp(p.y(), 20, std::max(20, client.height() - 4)));
    if (TSheetViewPort* port = sheet.ViewPort()) port->SetPointer(p);
    // The pointer is set to the clamped point and the drag is moved there, so the elements appear
    // under it at once.
    m_drag->Move(sheet, p, sheet.KeyState());
}

void TPlacingTool::MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons,
                             Qt::KeyboardModifiers keys) {
    if (m_drag) m_drag->Move(sheet, client, keys);
}

void TPlacingTool::MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                             Qt::KeyboardModifiers keys) {
    // The right button cancels placing even when no drag runs.
    if (button == Qt::RightButton) {
        Finish(sheet);
        return;
    }
    if (button != Qt::LeftButton || !m_drag) return;
    // The drop: the state from before the paste becomes the undo step.
    sheet.RecordUndo();
    // m_drag is moved out before Release, so Placing() is already false while the drop completes.
    // The local pointer frees the drag when this method returns.
    const std::unique_ptr<TTransformDrag> drag = std::move(m_drag);
    drag->Release(sheet, client, keys);
    if (sheet.Document) sheet.Document->Modified = true;
    m_elements.clear();
    sheet.Selection().ShowAllHandles();
    // When PasteElements succeeds, this tool stays active for the next copy. When it fails,
    // repeating stops and the tool ends.
    if (sheet.PasteRepeat) {
        sheet.Invalidate();
        if (PasteElements(sheet, client, true)) return;
        sheet.PasteRepeat = false;
    }
    // The host returns to the selection tool, which replaces this one: nothing follows.
    sheet.RaiseToolDone();
}

void TPlacingTool::cancel(TEditor& sheet) {
    if (const std::unique_ptr<TTransformDrag> drag = std::move(m_drag)) drag->Abandon(sheet);
    sheet.Selection().HideHandles();
    // A set of the unplaced elements lets each sheet element be checked quickly. The loop
    // invalidates their areas while they still exist, and EraseIf then removes them.
    std::unordered_set<const TElement*> doomed(m_elements.begin(), m_elements.end());
    m_elements.clear();
    for (const TElementPtr& e : sheet.Elements)
        if (doomed.count(e.get())) sheet.InvalidateWorld(e->GetBounds());
    sheet.Elements.EraseIf([&](const TElementPtr& e) { return doomed.count(e.get()) > 0; });
    // Nothing was changed, so the undo step recorded before the paste is dropped.
    sheet.ClearPreRecordedUndo();
    sheet.PasteRepeat = false;
    sheet.RaiseSelectionChanged();
}

void TPlacingTool::Finish(TEditor& sheet) {
    cancel(sheet);
    sheet.RaiseToolDone();
}

// After a drop m_drag is null, so only elements still being placed are removed here.
void TPlacingTool::End(TEditor& sheet) {
    // Another tool was chosen while placing: placing is cancelled as by ESC.
    if (m_drag) cancel(sheet);
}

void TPlacingTool::PaintOverlay(const TEditor& sheet, QPainter& painter) const {
    if (m_drag) m_drag->PaintOverlay(sheet, painter);
}
