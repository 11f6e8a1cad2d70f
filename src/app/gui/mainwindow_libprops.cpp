// SPDX-License-Identifier: GPL-3.0-or-later
// Library entries in the properties panel. "Eigenschaften" marks an entry (or every entry of the
// page) and shows it in the panel in library mode; each change there goes into the page, which
// is saved at once, as after every change of a page. Selecting on a sheet, or a press in the
// library view, gives the panel back to the sheet's selection.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"

#include "library/gui/libraryview.h"
#include "editor/gui/propertiespanel.h"
#include "editor/style.h"
#include "elements/component.h"
#include "library/gui/librarypanel.h"
#include "platform/config.h"
#include "platform/messages.h"
#include "platform/prompt.h"

void TLibraryHost::EditEntry(int index) {
    if (IsViewer()) return;
    TEditor* s = Form.CurrentEditor();
    if (s && s->ComponentEditorSheet) {
        Prompts().Information(GetMessage(5464));
        return;
    }
    TLibraryView& libraryView = *LibraryView;
    const int count = int(libraryView.Library.Entries().size());
    std::vector<int> marks;
    if (index < 0)
        for (int i = 0; i < count; ++i)
            marks.push_back(i);
    else if (index < count)
        marks = {index};
    if (marks.empty()) return;
    libraryView.MarkedForEditing = std::move(marks);
    m_markedPage = libraryView.Library.CurrentFile;
    Panel->View()->update();
    showMarked();
    // Brings the panel up where the user keeps it (docked, free or in its dialog).
    Form.ShowSheetProperties();
}

void TLibraryHost::ConnectProperties() {
    connect(Form.PropertiesPanel, &TPropertiesPanel::LibraryElementsChanged, this,
            [this] { LibraryView->Library.PageEdited(); }); // filtered, laid out, repainted and saved
    connect(Panel, &TLibraryPanel::MarksCleared, this, [this] { leaveProperties(); });
}

std::vector<TElement*> TLibraryHost::markedEntries() const {
    // From the page itself: the view's list of entries may wait for its next layout.
    const std::vector<TComponent*> all = LibraryView->Library.Entries();
    std::vector<TElement*> out;
    for (int i : LibraryView->MarkedForEditing)
        if (i >= 0 && i < int(all.size())) out.push_back(all[size_t(i)]);
    return out;
}

void TLibraryHost::showMarked() {
    if (markedEntries().empty()) return leaveProperties();
    m_showing = true;
    Form.PropertiesPanel->ShowLibraryElements([this] { return markedEntries(); });
}

void TLibraryHost::leaveProperties() {
    if (!m_showing) return;
    // A field being typed in applies what it holds before the panel turns to the sheet (the
    // panel checks that its entries are still there).
    Form.PropertiesPanel->CommitTyping();
    m_showing = false;
    Form.RefreshProperties();
}

void TLibraryHost::ReturnToSheet() {
    if (!m_showing) return;
    if (!LibraryView->MarkedForEditing.empty()) {
        LibraryView->MarkedForEditing.clear();
        Panel->View()->update();
    }
    leaveProperties();
}

void TLibraryHost::PageChanged() {
    TLibraryView& libraryView = *LibraryView;
    // Marks belong to their page: another page loaded has none.
    if (!libraryView.MarkedForEditing.empty() && libraryView.Library.CurrentFile != m_markedPage) {
        libraryView.MarkedForEditing.clear();
        Panel->View()->update();
    }
    // The entries may have been replaced, or the marked ones deleted.
    if (m_showing) showMarked();
}

bool TLibraryHost::PageAvailable() const {
    return LibraryView->Library.PageExists();
}

bool TLibraryHost::ApplyLabelFonts(const TLabelFonts& fonts) {
    TLibrary& lib = LibraryView->Library;
    if (!lib.PageExists() || !SetLabelFonts(*LibraryView, fonts, false)) return false;
    lib.PageEdited();
    if (m_showing) Form.PropertiesPanel->RefreshValues();
    return true;
}
