// The window's side of the clipboard and of the magnet lines: cut, copy, paste and duplicate in
// "Bearbeiten" with their tool buttons, the clipboard picture in "Datei", and the magnet-line
// submenu of "Funktionen".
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

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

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
