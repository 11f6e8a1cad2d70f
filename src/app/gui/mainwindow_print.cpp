#include "app/gui/mainwindow.h"
#include "document/document.h"
#include "output/gui/Vorschau.h"

void TForm1::Drucken1Click() {
    if (Document->SheetCount() == 0) return;
    if (!DruckVorschau) {
        DruckVorschau = new TDruckVorschau(*Document, this);
        connect(DruckVorschau, &TDruckVorschau::HelpRequested, this,
                [this](int) { OpenManual(QStringLiteral("print.html")); });
    }
    hide();
    DruckVorschau->Execute();
    show();
    UpdateCommands();
}
