// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap explorer beside the main window.
#include "app/gui/mainwindow.h"

#include "document/gui/bitmapexplorerdlg.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetview.h"

void TMainWindow::ShowBitmapExplorer() {
    if (!BitmapExplorerDlg) {
        BitmapExplorerDlg = new TBitmapExplorerDlg(*Document, this);
        BitmapExplorerDlg->ShowPicture = [this](TElement& e) { ShowElement(e); };
        // Reductions are sheet commands: none in the viewer or while a tool builds an element.
        BitmapExplorerDlg->CanChange = [this] {
            EndPlacing();
            return CommandSheet() != nullptr;
        };
        connect(BitmapExplorerDlg, &TBitmapExplorerDlg::DocumentChanged, this, [this] {
            SheetView->Invalidate(QRect());
            UpdateCommands();
            RefreshProperties();
            // The panel keeps what it shows for the same selection: the pixels changed under it.
            PropertiesPanel->RefreshValues();
        });
    }
    BitmapExplorerDlg->Translate();
    BitmapExplorerDlg->Rebuild();
    BitmapExplorerDlg->showNormal();
    BitmapExplorerDlg->raise();
    BitmapExplorerDlg->activateWindow();
}
