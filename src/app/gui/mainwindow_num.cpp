// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering components: the window asks for the sheets and the options; the numbering itself
// is schematic/autonum.
#include "app/gui/mainwindow.h"

#include "editor/editor.h"
#include "editor/gui/sheetview.h"
#include "platform/config.h"
#include "schematic/autonum.h"
#include "schematic/gui/autonumdlg.h"

void TMainWindow::Renumber() {
    EndPlacing();
    if (!CurrentEditor() || IsViewer()) return;
    if (!AutoNumDlg) AutoNumDlg = new TAutoNumDlg(this);
    const bool ran = RunAutoNumCommand(*Document, [this](TAutoNumOptions& options, bool marked) {
        AutoNumDlg->Translate();
        AutoNumDlg->Prepare(marked);
        if (!RunDialog(*AutoNumDlg)) return false;
        options = AutoNumDlg->Options();
        return true;
    });
    if (!ran) return;
    SheetView->Invalidate(QRect());
    UpdateCommands();
    RefreshProperties();
}
