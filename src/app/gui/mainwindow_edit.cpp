// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the edit commands: undo, redo, select all, the clipboard, duplicating,
// the clipboard picture in "Datei" and the magnet lines of "Funktionen".
#include "app/gui/mainwindow.h"

#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "output/gui/ClipboardDlg.h"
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

void TForm1::UndoClick() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Undo();
}

void TForm1::RedoClick() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Redo();
}

void TForm1::Allesmarkieren1Click() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Selection().SelectAll();
}

void TForm1::BuildClipboardCommands() {
    ClipboardDlg = new TClipboardDlg(this);
}

std::optional<QPoint> TForm1::SheetPointer() const {
    if (!ScrollBox_Editor) return std::nullopt;
    return ScrollBox_Editor->viewport()->mapFromGlobal(QCursor::pos());
}

void TForm1::PasteClick() {
    TEditor* s = CommandSheet();
    if (!s) return;
    ScrollBox_Editor->viewport()->setFocus();
    // The document changes with the drop, not while the elements float.
    PasteElements(*s, SheetPointer());
    UpdateCommands();
}

void TForm1::DuplicateClick(bool repeat) {
    // While copies keep coming the (checked) command stops them.
    if (TEditor* placing = CurrentEditor(); placing && placing->PasteRepeat) {
        EndPlacing();
        UpdateCommands();
        return;
    }
    TEditor* s = CommandSheet();
    if (!s) return;
    ScrollBox_Editor->viewport()->setFocus();
    DuplicateSelection(*s, repeat, SheetPointer());
    UpdateCommands();
}

void TForm1::EndPlacing() {
    TEditor* s = P_SheetArea ? P_SheetArea->Sheet() : nullptr;
    if (!s || s->Mode != TToolMode::Placing) return;
    s->FinishTool();
    // The host's resting tool comes back through OnToolDone; a sheet it did not reach gets it here.
    if (s->Mode == TToolMode::Placing) s->SetMode(ToolModeOfTag(m_toolTag));
    UpdateCommands();
}

void TForm1::ClipboardPictureClick() {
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

void TForm1::ToggleMagnetSwitch(bool& sw) {
    sw = !sw;
    if (TEditor* s = CurrentEditor()) {
        s->Selection().DeselectAll(true);
        s->Invalidate();
    }
}

void TForm1::CutClick() {
    RunOnSheet([](TEditor& s) { return CutSelection(s); });
}

void TForm1::CopyClick() {
    if (TEditor* s = CommandSheet()) CopySelection(*s);
    UpdateCommands();
}

void TForm1::NewMagnetLine(bool vertical) {
    TEditor* s = CommandSheet();
    if (!s || !MagnetLinesEditable() || s->MouseButtonHeld()) return;
    if (vertical)
        NewMagnetLineV(*s, true);
    else
        NewMagnetLineH(*s, true);
    Document->Modified = true;
}
