// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor.h"

#include "document/undohistory.h"
#include "editor/selection.h"

// The selection is built holding a reference to this sheet, and the sheet's undo history is
// replaced with a sheet history before any step can be recorded.
TEditor::TEditor() : m_selection(std::make_unique<TSelection>(*this)) {
    SetUndoHistory(std::make_unique<TSheetHistory>());
}

TEditor::~TEditor() {
    // Tools and the selection refer to the sheet; they go while it is still whole.
    m_tool.reset();
    m_modeTool.reset();
    m_selection.reset();
}

void TEditor::SetMode(TToolMode mode) {
    EndTool();
    if (m_modeTool) {
        // The mode tool is moved out before End runs, so ModeTool() already returns null to
        // anything End calls back into, and the tool is freed when this block closes.
        const std::unique_ptr<TTool> ending = std::move(m_modeTool);
        ending->End(*this);
    }
    // Other tools work on nothing selected; placing works on the pasted elements.
    if (mode != TToolMode::Select && mode != TToolMode::Placing) m_selection->DeselectAll(false);
    // Mode is set before the new tool is made and begun, so its Begin sees the new mode.
    Mode = mode;
    m_modeTool = MakeModeTool(mode);
    if (m_modeTool) m_modeTool->Begin(*this);
    RaiseCursor(mode == TToolMode::Zoom ? TCursorKind::Magnifier : TCursorKind::Arrow);
}

// With no tool of its own, the selection mode has nothing to finish; any other mode reports itself
// done so the host can switch back.
void TEditor::FinishTool() {
    if (m_modeTool)
        m_modeTool->Finish(*this);
    else if (Mode != TToolMode::Select)
        RaiseToolDone();
}

// Each Raise method calls its handler only when the host has set one; unset handlers make the
// event a no-op.
void TEditor::RaiseModeChanged() {
    if (OnModeChanged) OnModeChanged(*this);
}

void TEditor::RaiseSelectionChanged() {
    if (OnSelectionChanged) OnSelectionChanged(*this);
}

void TEditor::RaiseToolDone() {
    if (OnToolDone) OnToolDone(*this);
}

void TEditor::RaiseBusy(bool busy) {
    if (OnBusy) OnBusy(*this, busy);
}

void TEditor::RaiseHint(const QString& hint1, const QString& hint2) {
    if (OnHint) OnHint(*this, hint1, hint2);
}

void TEditor::RaiseCursor(TCursorKind cursor) {
    if (OnCursor) OnCursor(*this, cursor);
}

void TEditor::RaiseNodeMenu(TElement& e, int node, QPoint client) {
    if (OnNodeMenu) OnNodeMenu(*this, e, node, client);
}

void TEditor::RaiseElementMenu(QPoint client) {
    if (OnElementMenu) OnElementMenu(*this, client);
}

void TEditor::RaiseShowProperties(TElement& e) {
    if (OnShowProperties) OnShowProperties(*this, e);
}

void TEditor::RaiseRefreshProperties() {
    if (OnRefreshProperties) OnRefreshProperties(*this);
}

void TEditor::RaiseDrawingAngle(std::optional<double> degrees) {
    if (OnDrawingAngle) OnDrawingAngle(*this, degrees);
}

void TEditor::RaiseCheckOutside() {
    if (OnCheckOutside) OnCheckOutside(*this);
}
