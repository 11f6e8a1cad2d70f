// SPDX-License-Identifier: GPL-3.0-or-later
// The zone frame generator: the window asks for the settings; the frame itself is
// schematic/zoneframe, put on the sheet by editor/formsheetgen.
#include "app/gui/mainwindow.h"

#include "editor/editor.h"
#include "editor/formsheetgen.h"
#include "platform/config.h"
#include "schematic/gui/zoneframedlg.h"
#include "schematic/zoneframe.h"

void TMainWindow::ShowZoneFrameDlg() {
    EndPlacing();
    TEditor* sheet = CurrentEditor();
    // The component editor's sheet has no form sheet to generate.
    if (!sheet || IsViewer() || sheet->ComponentEditorSheet) return;
    if (!ZoneFrameDlg) ZoneFrameDlg = new TZoneFrameDlg(this);
    ZoneFrameDlg->Prepare();
    if (!RunDialog(*ZoneFrameDlg)) return;
    if (!GenerateZoneFrame(*sheet, ZoneFrameDlg->Settings())) return;
    Document->Modified = true;
    UpdateCommands();
    RefreshProperties();
}

void TMainWindow::TranslateZoneFrameDlg() {
    if (ZoneFrameDlg) ZoneFrameDlg->Translate();
}
