// SPDX-License-Identifier: GPL-3.0-or-later
// The contact mirror: the table of the marked parent's children, placed on the current sheet.
#include "app/gui/mainwindow.h"

#include "app/settings.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/properties.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/component.h"
#include "platform/config.h"
#include "schematic/gui/contactmirrordlg.h"

namespace {

TContactMirrorOptions fromSettings(const TChildListSettings& s) {
    TContactMirrorOptions o;
    o.Mirror.Columns = s.Columns;
    // The names cross over: ColCharNum sets RowStyle and RowCharNum sets ColumnStyle; 1 means
    // letters, any other value numbers.
    o.Mirror.RowStyle = s.ColCharNum == 1 ? TZoneStyle::Letters : TZoneStyle::Numbers;
    o.Mirror.ColumnStyle = s.RowCharNum == 1 ? TZoneStyle::Letters : TZoneStyle::Numbers;
    o.Mirror.Slash = s.Slash;
    o.FontName = s.FontName;
    // The stored font size is used as the row height, and toSettings writes it back the same way.
    o.RowHeight = s.FontSize;
    o.Flags.Frame = s.Frame;
    o.Flags.Shadow = s.Shadow;
    o.Flags.VerticalLines = s.Lines;
    o.Flags.Alternate = s.Alternate;
    return o;
}

void toSettings(const TContactMirrorOptions& o, TChildListSettings& s) {
    s.Columns = o.Mirror.Columns;
    // Writes only 1 or 0, so a value other than these read by fromSettings comes back as 0.
    s.ColCharNum = o.Mirror.RowStyle == TZoneStyle::Letters ? 1 : 0;
    s.RowCharNum = o.Mirror.ColumnStyle == TZoneStyle::Letters ? 1 : 0;
    s.Slash = o.Mirror.Slash;
    s.FontName = o.FontName;
    s.FontSize = o.RowHeight;
    s.Frame = o.Flags.Frame;
    s.Shadow = o.Flags.Shadow;
    s.Lines = o.Flags.VerticalLines;
    s.Alternate = o.Flags.Alternate;
}

} // namespace

void TMainWindow::InsertContactMirror() {
    // Any placing in progress is ended first, even when nothing is inserted afterwards.
    EndPlacing();
    TEditor* sheet = CurrentEditor();
    // No mirror without a sheet, in viewer mode, or on a component editor sheet.
    if (!sheet || IsViewer() || sheet->ComponentEditorSheet) return;
    // Exactly one of the marked components (top level or in groups) must be a parent; a
    // selected group counts with its members.
    const TComponent* parent = nullptr;
    int parents = 0;
    for (TElement* e : EditedList(sheet->Selection().SelectedList())) {
        if (e->TypeCode != etComponent) continue;
        const auto* c = static_cast<const TComponent*>(e);
        if (!c->IsParent) continue;
        ++parents;
        parent = c;
    }
    // No parent, or more than one, returns without a message.
    if (parents != 1) return;
    // The dialog is made once, parented to the window, and reused on later calls.
    if (!ContactMirrorDlg) ContactMirrorDlg = new TContactMirrorDlg(this);
    ContactMirrorDlg->Prepare(*Document, *parent, fromSettings(Settings().ChildList));
    if (!RunDialog(*ContactMirrorDlg)) return;
    // Settings are stored only after the dialog is accepted, before the table is placed.
    toSettings(ContactMirrorDlg->Options(), Settings().ChildList);
    PlacePreparedTable(ContactMirrorDlg->TakeResult());
}
