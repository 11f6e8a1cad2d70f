// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "document/document.h"
#include "output/gui/Vorschau.h"

void TForm1::Drucken1Click() {
    if (Document->SheetCount() == 0) return;
    TPrintWindowSettings& placement = Settings().PrintWindow;
    if (!DruckVorschau) {
        DruckVorschau = new TDruckVorschau(*Document, this);
        connect(DruckVorschau, &TDruckVorschau::HelpRequested, this,
                [this](int) { OpenManual(QStringLiteral("print.html")); });
        const TWindowPlacement& p = placement.Placement;
        DruckVorschau->setGeometry(p.X, p.Y, p.W, p.H);
        if (p.Maximized) DruckVorschau->setWindowState(Qt::WindowMaximized);
        // From now on shutdown writes the section "Print".
        placement.WindowExists = true;
    }
    hide();
    DruckVorschau->Execute([this](QDialog& dialog) { RunDialog(dialog); });
    TWindowPlacement& p = placement.Placement;
    p.Maximized = DruckVorschau->isMaximized();
    if (!p.Maximized) {
        const QRect g = DruckVorschau->geometry();
        p = {g.x(), g.y(), g.width(), g.height(), false};
    }
    show();
    UpdateCommands();
}
