// SPDX-License-Identifier: GPL-3.0-or-later
// The parts list and the table of contents: the window asks for the sheets, the list itself is
// schematic/SList, and a table either of them prepares is pasted on the current sheet.
#include "app/gui/mainwindow.h"

#include "app/settings.h"
#include "document/sheet.h"
#include "editor/clipboard.h"
#include "editor/editor.h"
#include "platform/config.h"
#include "platform/messages.h"
#include "schematic/partslist.h"
#include "schematic/partslistsettings.h"
#include "schematic/gui/partslistexportdlg.h"
#include "schematic/gui/partslisttabledlg.h"
#include "schematic/gui/partslistwindow.h"

#include <QFontComboBox>

void TMainWindow::PlacePreparedTable(std::unique_ptr<TElement> table) {
    // A null table, such as when the dialog prepared none, places nothing.
    if (!table) return;
    // The pasted table floats with the pointer until a click drops it: one undo step.
    PendingPaste() = std::move(table);
    // Paste takes up the pending element and lets it float with the pointer.
    Paste();
}

void TMainWindow::MakePartsList() {
    EndPlacing();
    TEditor* sheet = CurrentEditor();
    if (!sheet || IsViewer()) return;
    // The current sheet is the default. With more than one sheet the user chooses, with the
    // current sheet preselected, and an empty choice cancels. A single sheet needs no dialog.
    std::vector<int> sheets{Document->CurrentIndex()};
    if (Document->SheetCount() > 1) {
        std::vector<int> all;
        for (int i = 0; i < Document->SheetCount(); ++i)
            all.push_back(i);
        sheets = ChooseSheets(5010, all, sheets);
        if (sheets.empty()) return;
    }
    // Reserve sheets are dropped after the choice, so they never count even when picked; names
    // then lines up with sheets index by index.
    std::erase_if(sheets, [&](int i) { return Document->Sheet(i).ReserveSheet; });
    QStringList names;
    for (int i : sheets)
        names << Document->SheetCaption(i);

    // The window is made once and kept. Its hooks are connected only on the first run.
    const bool first = !PartsListWindow;
    if (first) {
        PartsListWindow = new TPartsListWindow(this);
        PartsListWindow->RunDialog = [this](QDialog& d) { return RunDialog(d); };
        PartsListWindow->ChooseFile = [this](bool save, const QString& filter) {
            return ChooseFile(save, filter, QString());
        };
        PartsListWindow->ExportDlg->ChooseFile = [this](const QString& filter, const QString&) {
            return ChooseFile(true, filter, QString());
        };
        connect(PartsListWindow, &TPartsListWindow::HelpRequested, this,
                [this] { OpenManual(QStringLiteral("partslist.html")); });
    }
    // The options and the place of the last run; they are kept when the window closes.
    if (first) PartsListWindow->ApplySettings(ReadPartsListSettings(Settings().PartsList));
    PartsListWindow->Translate();
    PartsListWindow->Prepare(CollectPartsList(*Document, sheets), names, Document->FileName,
                       sheet->SheetHeight);
    RunDialog(*PartsListWindow);
    // The settings are written back after every run, whether or not a table was prepared.
    WritePartsListSettings(PartsListWindow->CurrentSettings(), Settings().PartsList);
    // TakePrepared may give no table, and PlacePreparedTable then does nothing.
    PlacePreparedTable(PartsListWindow->TakePrepared());
}

void TMainWindow::InsertTableOfContents() {
    EndPlacing();
    TEditor* sheet = CurrentEditor();
    if (!sheet || IsViewer()) return;
    std::vector<int> chosen;
    // The preselection leaves out reserve sheets; the rows below filter them again, because the
    // dialog may return them.
    for (int i = 0; i < Document->SheetCount(); ++i)
        if (!Document->Sheet(i).ReserveSheet) chosen.push_back(i);
    if (Document->SheetCount() > 1) {
        std::vector<int> all;
        for (int i = 0; i < Document->SheetCount(); ++i)
            all.push_back(i);
        chosen = ChooseSheets(7350, all, chosen);
        if (chosen.empty()) return;
    }
    TTextTab rows;
    for (int i : chosen)
        if (!Document->Sheet(i).ReserveSheet)
            rows.push_back({QString::number(i + 1), Document->Sheet(i).SheetName.trimmed()});
    const bool first = !TableOfContentsDlg;
    if (first) TableOfContentsDlg = new TPartsListTableDlg(this);
    // The font chosen in the last run carries over; the first run passes an empty string.
    const QString font = first ? QString() : TableOfContentsDlg->FontCombo->currentText();
    TableOfContentsDlg->Prepare({GetMessage(7352), GetMessage(7353)}, rows, sheet->SheetHeight,
                                   font, true);
    // A cancelled dialog places nothing.
    if (!RunDialog(*TableOfContentsDlg)) return;
    PlacePreparedTable(TableOfContentsDlg->TakeResult());
}
