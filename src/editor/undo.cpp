// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor.h"

#include "editor/componenteditor.h"
#include "editor/selection.h"

bool TEditor::Undo() {
    return RestoreStep(false);
}

bool TEditor::Redo() {
    return RestoreStep(true);
}

bool TEditor::RestoreStep(bool redo) {
    // A held button belongs to a drag, an element being drawn to its tool, pasted elements being
    // placed to the placing: none of them may lose the elements it works on.
    if ((m_buttons & Qt::LeftButton) || m_outsideDrag || ElementUnderConstruction || DraggingNew ||
        Mode == TToolMode::Placing)
        return false;
    if (!(redo ? HasRedoSteps() : HasUndoSteps())) return false;
    // Node handles point into elements that are about to go.
    m_selection->HideHandles();
    const bool done = redo ? UndoHistory().Redo(*this) : UndoHistory().Undo(*this);
    // The rebuilt list knows nothing of the editor's markers and contact names.
    if (done) RestoreComponentEditorMarks(*this);
    // The line positions were replaced: old flags would mark lines the user never chose.
    MagnetSelectedV.clear();
    MagnetSelectedH.clear();
    Invalidate();
    HistoryChanged();
    RaiseSelectionChanged();
    return done;
}

void TEditor::HistoryChanged() {
    if (OnHistoryChanged) OnHistoryChanged(*this);
}
