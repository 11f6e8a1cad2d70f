// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the edit commands: undo, redo, select all, the clipboard, duplicating,
// the clipboard picture in "Datei" and the magnet lines of "Funktionen".
#include "app/gui/mainwindow.h"

#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "output/gui/clipboarddlg.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void TMainWindow::UndoStep() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Undo();
}

void TMainWindow::RedoStep() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Redo();
}

void TMainWindow::SelectAll() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Selection().SelectAll();
}

void TMainWindow::BuildClipboardCommands() {
    ClipboardDlg = new TClipboardDlg(this);
}

std::optional<QPoint> TMainWindow::SheetPointer() const {
    if (!SheetView) return std::nullopt;
    return SheetView->viewport()->mapFromGlobal(QCursor::pos());
}

void TMainWindow::Paste() {
    TEditor* s = CommandSheet();
    if (!s) return;
    SheetView->viewport()->setFocus();
    // The document changes with the drop, not while the elements float.
    PasteElements(*s, SheetPointer());
    UpdateCommands();
}

void TMainWindow::Duplicate(bool repeat) {
    // While copies keep coming the (checked) command stops them.
    if (TEditor* placing = CurrentEditor(); placing && placing->PasteRepeat) {
        EndPlacing();
        UpdateCommands();
        return;
    }
    TEditor* s = CommandSheet();
    if (!s) return;
    SheetView->viewport()->setFocus();
    DuplicateSelection(*s, repeat, SheetPointer());
    UpdateCommands();
}

void TMainWindow::EndPlacing() {
    TEditor* s = SheetArea ? SheetArea->Sheet() : nullptr;
    if (!s || s->Mode != TToolMode::Placing) return;
    s->FinishTool();
    // The host's resting tool comes back through OnToolDone; a sheet it did not reach gets it here.
    if (s->Mode == TToolMode::Placing) s->SetMode(ToolModeOfTag(m_toolTag));
    UpdateCommands();
}

void TMainWindow::CopyPictureToClipboard() {
    TEditor* s = CommandSheet();
    if (!s || s->Elements.empty()) return;
    ClipboardDlg->Prepare(!s->Selection().SelectedList().empty());
    if (!RunDialog(*ClipboardDlg)) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    const bool copied =
        CopyPicture(*s, ClipboardDlg->Resolution(), ClipboardDlg->SelectionOnly(), &failure);
    QGuiApplication::restoreOverrideCursor();
    if (!copied && !failure.isEmpty()) Prompts().Error(failure);
}

void TMainWindow::ToggleMagnetSwitch(bool& sw) {
    sw = !sw;
    if (TEditor* s = CurrentEditor()) {
        s->Selection().DeselectAll(true);
        s->Invalidate();
    }
}

void TMainWindow::Cut() {
    RunOnSheet([](TEditor& s) { return CutSelection(s); });
}

void TMainWindow::Copy() {
    if (TEditor* s = CommandSheet()) CopySelection(*s);
    UpdateCommands();
}

void TMainWindow::NewMagnetLine(bool vertical) {
    TEditor* s = CommandSheet();
    if (!s || !MagnetLinesEditable() || s->MouseButtonHeld()) return;
    if (vertical)
        NewMagnetLineV(*s, true);
    else
        NewMagnetLineH(*s, true);
    Document->Modified = true;
}
