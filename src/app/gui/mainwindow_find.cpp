// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel in the main window: docked beside the sheet or free in its own window.
#include "app/gui/mainwindow.h"

#include "app/settings.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/unicodedlg.h"
#include "platform/config.h"
#include "platform/messages.h"
#include "schematic/gui/searchpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

// Builds the panel into the dock and creates the free window, which starts empty. The two buttons
// passed in belong to the dock: one moves the panel into the free window, the other hides the dock
// by unchecking the search button.
void TMainWindow::BuildSearchPanel(QToolButton* free, QToolButton* close) {
    SearchContent = new TSearchPanel(IsViewer());
    SearchDock->layout()->addWidget(SearchContent);
    SearchContent->SetDocument(Document.get());
    SearchFree = new TSearchWindow(this);
    connect(free, &QToolButton::clicked, this, [this] { SetSearchFree(true); });
    connect(close, &QToolButton::clicked, this, [this] { SearchButton->setChecked(false); });
    // Closing the free window only puts the panel back into the dock's layout. The search button
    // was unchecked when the panel left the dock, so the dock stays hidden until the button is
    // toggled again.
    connect(SearchFree, &TSearchWindow::Closed, this, [this] { SetSearchFree(false); });
    connect(SearchFree, &TSearchWindow::HelpRequested, this,
            [this] { OpenManual(QStringLiteral("window.html")); });
    // Any visible free window is closed before the dock is shown or hidden, so the panel is not
    // offered in two places at once.
    connect(SearchButton, &QToolButton::toggled, this, [this](bool on) {
        if (SearchFree->isVisible()) SearchFree->close();
        ShowDockedPanel(SearchDock, on);
    });
    // The menu's key works in the viewer too, whose menu hides the item.
    addAction(FindReplaceAction);
    connect(SearchContent, &TSearchPanel::ElementChosen, this,
            [this](TElement* e) { ShowElement(*e); });
    // An index outside the document's sheets is ignored, and so is the sheet already shown, so
    // that GotoSheet runs only for a real change of sheet.
    connect(SearchContent, &TSearchPanel::SheetChosen, this, [this](int index) {
        if (index >= 0 && index < Document->SheetCount() && index != Document->CurrentIndex())
            GotoSheet(index);
    });
    connect(SearchContent, &TSearchPanel::Replaced, this, &TMainWindow::SearchReplaced);
    // DEL in a field of the panel stays the field's: the window takes keys only from the sheet.
    // CTRL+Insert in a field picks a character.
    if (UnicodeDlg)
        for (QLineEdit* e : SearchContent->findChildren<QLineEdit*>())
            UnicodeDlg->Attach(e);
}

// A visible free window is brought to the front. Otherwise checking the button shows the dock
// through its toggled handler. A dock that is already open is left as it is, and only the focus
// moves.
void TMainWindow::ToggleSearchPanel() {
    if (SearchFree->isVisible()) {
        SearchFree->raise();
        SearchFree->activateWindow();
    } else if (!SearchButton->isChecked()) {
        SearchButton->setChecked(true);
    }
    // Typing can start at once in the field of the page shown.
    QLineEdit* field =
        SearchContent->PageTabs->currentIndex() == 0 ? SearchContent->SearchDesignatorEdit : SearchContent->SearchTextEdit;
    field->setFocus();
    field->selectAll();
}

void TMainWindow::SetSearchFree(bool free) {
    if (free) {
        // The free window opens where the dock is on screen, shifted 10 px left and 10 px down, at
        // the dock's size. For example, a dock at screen point (800, 100) gives a window at (790,
        // 110).
        const QPoint at = SearchDock->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 10);
        const QSize size = SearchDock->size();
        SearchFree->TakeContent(SearchContent);
        // The button is unchecked before the window is shown. Its toggled handler closes a visible
        // free window, so this order keeps the new window open.
        SearchButton->setChecked(false);
        SearchFree->move(at);
        SearchFree->resize(size);
        SearchFree->show();
    } else {
        // This only moves the panel back into the dock's layout; whether the dock shows is still
        // up to the search button.
        SearchDock->layout()->addWidget(SearchContent);
    }
}

void TMainWindow::ApplySearchSettings() {
    const TSearchSettings& s = Settings().Search;
    TSearchPanel& f = *SearchContent;
    f.SetSuppressed(true);
    // Any saved page index other than 0 opens the second page.
    f.PageTabs->setCurrentIndex(s.PageIndex == 0 ? 0 : 1);
    f.CaseSensitiveCheck->setChecked(s.CaseSensitive);
    f.ResolveVariablesCheck->setChecked(s.Variable);
    f.AllPagesCheck->setChecked(s.AllPages);
    f.PartsListOnlyCheck->setChecked(s.ComplistOnly);
    f.SetSuppressed(false);
    // The viewer keeps no panel state of its own.
    if (IsViewer()) return;
    const TPanelSettings::Panel& panel = Settings().Panels.Search;
    // A saved free window gets back its content and its geometry. In that case the search button
    // is not touched and stays unchecked.
    if (panel.FreeDlgVisible) {
        SearchFree->TakeContent(SearchContent);
        SearchFree->setGeometry(panel.X, panel.Y, panel.W, panel.H);
        SearchFree->show();
    } else {
        SearchButton->setChecked(panel.Visible);
    }
}

void TMainWindow::RememberSearchSettings() {
    TSearchSettings& s = Settings().Search;
    const TSearchPanel& f = *SearchContent;
    s.PageIndex = f.PageTabs->currentIndex();
    s.CaseSensitive = f.CaseSensitiveCheck->isChecked();
    s.Variable = f.ResolveVariablesCheck->isChecked();
    s.AllPages = f.AllPagesCheck->isChecked();
    s.ComplistOnly = f.PartsListOnlyCheck->isChecked();
    TPanelSettings::Panel& panel = Settings().Panels.Search;
    // Dock visibility comes from the button. The free window's geometry is written only while the
    // window is visible, so geometry saved earlier survives a session that ends with the panel
    // docked.
    panel.Visible = SearchButton->isChecked();
    RememberDockedWidth(SearchDock);
    panel.FreeDlgVisible = SearchFree->isVisible();
    if (panel.FreeDlgVisible) {
        const QRect g = SearchFree->geometry();
        panel.X = g.x();
        panel.Y = g.y();
        panel.W = g.width();
        panel.H = g.height();
    }
}

void TMainWindow::TranslateSearch() {
    // The label is found by its object name. Message 7730 is used for both the dock's title and
    // the free window's caption.
    findChild<QLabel*>(QStringLiteral("SearchTitleLabel"))->setText(GetMessage(7730));
    SearchFree->setWindowTitle(GetMessage(7730));
    SearchContent->Translate();
}

void TMainWindow::SearchReplaced(const std::vector<TSheet*>& sheets) {
    // Only sheets that are editors are invalidated. Other sheets in the list are skipped, but the
    // document is still marked as modified.
    for (TSheet* s : sheets)
        if (auto* e = dynamic_cast<TEditor*>(s)) e->Invalidate();
    Document->Modified = true;
    SheetView->Invalidate(QRect());
    UpdateCommands();
    RefreshProperties();
    // A replaced element may be the selected one: the panel shows its new text.
    PropertiesPanel->RefreshValues();
}
