// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-reference lists: the window asks for the sheets where the list needs them, the rows
// come from schematic/xreflists, and each list shows in its dialog as a snapshot.
#include "app/gui/mainwindow.h"

#include "document/sheet.h"
#include "platform/config.h"
#include "schematic/gui/Childliste_Dlg.h"
#include "schematic/gui/XrefLists_Dlg.h"
#include "schematic/xreflists.h"

void TForm1::ParentChildListeerstellen1Click() {
    EndPlacing();
    if (!CurrentEditor() || IsViewer()) return;
    if (!ChildlisteDlg) ChildlisteDlg = new TChildlisteDlg(this);
    ChildlisteDlg->Translate();
    ChildlisteDlg->Prepare(*Document, Document->CurrentIndex());
    RunDialog(*ChildlisteDlg);
}

void TForm1::Kontaktlisteerstellen1Click() {
    EndPlacing();
    if (!CurrentEditor() || IsViewer()) return;
    std::vector<int> sheets{Document->CurrentIndex()};
    if (Document->SheetCount() > 1) {
        std::vector<int> all;
        for (int i = 0; i < Document->SheetCount(); ++i)
            all.push_back(i);
        sheets = ChooseSheets(5011, all, sheets);
        if (sheets.empty()) return;
    }
    if (!KontaktListeDlg) KontaktListeDlg = new TKontaktListeDlg(this);
    KontaktListeDlg->Translate();
    KontaktListeDlg->SetRows(BuildContactList(*Document, sheets));
    RunDialog(*KontaktListeDlg);
}

void TForm1::Linklisteerstellen1Click() {
    EndPlacing();
    if (!CurrentEditor() || IsViewer()) return;
    std::vector<QStringList> rows;
    for (TLinkRow& r : BuildLinkList(*Document))
        rows.push_back(std::move(r.Cells));
    if (!LinkListeDlg) LinkListeDlg = new TLinkListeDlg(this);
    LinkListeDlg->Translate();
    LinkListeDlg->SetRows(rows);
    RunDialog(*LinkListeDlg);
}
