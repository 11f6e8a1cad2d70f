// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-reference lists: the window asks for the sheets where the list needs them, the rows
// come from schematic/xreflists, and each list shows in its dialog as a snapshot.
#include "app/gui/mainwindow.h"

#include "document/sheet.h"
#include "platform/config.h"
#include "schematic/gui/childlistdlg.h"
#include "schematic/gui/xreflistsdlg.h"
#include "schematic/xreflists.h"

void TMainWindow::ShowParentChildList() {
    EndPlacing();
    if (!CurrentEditor() || IsViewer()) return;
    if (!ChildListDlg) ChildListDlg = new TChildListDlg(this);
    ChildListDlg->Translate();
    ChildListDlg->Prepare(*Document, Document->CurrentIndex());
    RunDialog(*ChildListDlg);
}

void TMainWindow::ShowContactList() {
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
    if (!ContactListDlg) ContactListDlg = new TContactListDlg(this);
    ContactListDlg->Translate();
    ContactListDlg->SetRows(BuildContactList(*Document, sheets));
    RunDialog(*ContactListDlg);
}

void TMainWindow::ShowLinkList() {
    EndPlacing();
    if (!CurrentEditor() || IsViewer()) return;
    std::vector<QStringList> rows;
    for (TLinkRow& r : BuildLinkList(*Document))
        rows.push_back(std::move(r.Cells));
    if (!LinkListDlg) LinkListDlg = new TLinkListDlg(this);
    LinkListDlg->Translate();
    LinkListDlg->SetRows(rows);
    RunDialog(*LinkListDlg);
}
