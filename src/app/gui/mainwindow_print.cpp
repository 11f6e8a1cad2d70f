// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "document/document.h"
#include "output/gui/printpreview.h"

// Printing does nothing on a document without sheets. The preview window is created once and then
// reused, and the settings place it only when it is created.
void TMainWindow::Print() {
    if (Document->SheetCount() == 0) return;
    // placement is a reference into the settings, so the writes after each run land in the stored
    // placement directly.
    TPrintWindowSettings& placement = Settings().PrintWindow;
    if (!PrintPreview) {
        PrintPreview = new TPrintPreview(*Document, this);
        connect(PrintPreview, &TPrintPreview::HelpRequested, this,
                [this](int) { OpenManual(QStringLiteral("print.html")); });
        const TWindowPlacement& p = placement.Placement;
        PrintPreview->setGeometry(p.X, p.Y, p.W, p.H);
        if (p.Maximized) PrintPreview->setWindowState(Qt::WindowMaximized);
        // From now on shutdown writes the section "Print".
        placement.WindowExists = true;
    }
    // The main window stays hidden while the preview runs, and the preview's own dialogs go
    // through RunDialog.
    hide();
    PrintPreview->Execute([this](QDialog& dialog) { RunDialog(dialog); });
    TWindowPlacement& p = placement.Placement;
    p.Maximized = PrintPreview->isMaximized();
    // A maximized preview leaves the last normal geometry untouched, so a later start that is not
    // maximized comes back at that size.
    if (!p.Maximized) {
        const QRect g = PrintPreview->geometry();
        p = {g.x(), g.y(), g.width(), g.height(), false};
    }
    show();
    UpdateCommands();
}
