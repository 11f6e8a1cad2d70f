// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/mainwindow.h"

#include "app/gui/languagedlg.h"
#include "app/keydispatch.h"
#include "app/manual.h"
#include "app/settings.h"
#include "document/gui/pagespanel.h"
#include "document/gui/sheettabs.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "schematic/gui/searchpanel.h"
#include "platform/config.h"
#include "platform/folders.h"
#include "platform/gui/icons.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace {

// Small buttons of the sheet area with a picture: object name and icon. The commands take
// theirs from the command table.
const std::pair<const char*, const char*> kNamedIcons[] = {
    {"NewSheetButton", "sheet-new"},
    {"GotoPageButton", "sheet-goto"},
    {"OriginButton", "origin"},
};

} // namespace

// ---- Building

void TMainWindow::BuildWindowCommands() {
    // The options dialog's help button: the manual's page on the settings.
    m_lifecycle->Hooks.ShowOptionsHelp = [this](int) { OpenManual(QStringLiteral("settings.html")); };
}

// Runs through each pair of kNamedIcons and sets the icon on every action and tool button below
// the window whose object name matches, since findChildren searches all descendants by default;
// names with no match are simply skipped, and calling it again only sets the same icons once more.
void TMainWindow::ApplyIcons() {
    for (auto [name, icon] : kNamedIcons) {
        const QString objectName = QString::fromLatin1(name);
        for (QAction* a : findChildren<QAction*>(objectName))
            a->setIcon(KavroIcon(QString::fromLatin1(icon)));
        for (QToolButton* b : findChildren<QToolButton*>(objectName))
            b->setIcon(KavroIcon(QString::fromLatin1(icon)));
    }
    // Both toolbars are set to 24 by 24 pixels here, whatever icon size they had before.
    for (QToolBar* bar : {MainToolBar, PanelToolBar})
        bar->setIconSize(QSize(24, 24));
}

// ---- Library panel

void TMainWindow::SetLibraryPanelWidget(QWidget* content) {
    // The old content is deleted through deleteLater, after control returns to the event loop;
    // handing the same widget in again must not delete it, hence the comparison.
    if (QWidget* old = LibraryDock->widget(); old && old != content) old->deleteLater();
    LibraryDock->setWidget(content);
    // Null content, or viewer mode, hides the dock and leaves the splitter sizes untouched.
    if (!content || IsViewer()) {
        LibraryDock->setVisible(false);
        return;
    }
    // The stored width never goes below the dock's minimum, e.g. stored 150 with minimum 200 gives
    // 200.
    const int width = std::max(Settings().Library.PanelWidth, LibraryDock->minimumWidth());
    // In full screen the dock stays hidden; LeaveFullScreen shows it again when it holds a widget.
    LibraryDock->setVisible(!m_fullScreen);
    // Before the splitter is laid out its width may be 0, so total is at least width + 1 and the
    // second column keeps 1 pixel: width 200 then gives sizes {200, 1}.
    const int total = std::max(MainSplitter->width(), width + 1);
    MainSplitter->setSizes({width, total - width});
}

// ---- View

void TMainWindow::ToggleParentChild() {
    // The button's state is written to the settings before the view is invalidated; without a
    // SheetView only the setting changes.
    Settings().Tools.ShowParentChild = ShowParentChildButton->isChecked();
    if (SheetView) SheetView->Invalidate(QRect());
}

void TMainWindow::Zoom(TKeyAction zoom) {
    TEditor* s = CurrentEditor();
    if (!s) return;
    // Only the three zoom actions act; any other value returns before the rulers and sheet labels
    // are repainted.
    switch (zoom) {
    case TKeyAction::ZoomSheet:
        s->ZoomSheet();
        break;
    case TKeyAction::ZoomElements:
        s->ZoomElements();
        break;
    case TKeyAction::ZoomSelection:
        s->ZoomSelection();
        break;
    default:
        return;
    }
    SheetArea->RepaintRulers(true, true);
    UpdateSheetLabels();
}

// ---- Full-screen view

void TMainWindow::ToggleFullScreen() {
    // Viewer mode, or no current sheet, blocks both directions, so without a sheet full screen
    // cannot be left through this method either.
    if (IsViewer() || !Document->CurrentSheet()) return;
    if (m_fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void TMainWindow::EnterFullScreen() {
    // Set first, so SetLibraryPanelWidget called during full screen keeps the library dock hidden.
    m_fullScreen = true;
    // Read before showFullScreen, since LeaveFullScreen restores maximized or normal from it.
    m_wasMaximized = isMaximized();
    // Hidden while the frame changes, so the switch shows no half-built window.
    setWindowOpacity(0);
    menuBar()->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(MainToolBar), static_cast<QWidget*>(PanelToolBar), ToolPanel,
                       static_cast<QWidget*>(LibraryDock), static_cast<QWidget*>(TabStrip),
                       static_cast<QWidget*>(statusBar()), SearchDock, PropertiesDock, PagesDock})
        w->setVisible(false);
    showFullScreen();
    // Full screen starts with the zoom hotkey button checked and announces tool 7; LeaveFullScreen
    // goes back to the select button and tool 0.
    HotkeyButtons[hkZoom]->setChecked(true);
    Q_EMIT ToolChosen(7);
    setWindowOpacity(1);
    // Focus goes to the sheet view, since every panel that could hold it was just hidden.
    SheetView->setFocus();
}

void TMainWindow::LeaveFullScreen() {
    m_fullScreen = false;
    setWindowOpacity(0);
    menuBar()->setVisible(true);
    MainToolBar->setVisible(true);
    PanelToolBar->setVisible(true);
    // In viewer mode the tool panel, status bar and library dock stay hidden; the library dock
    // only shows when it has a widget.
    if (!IsViewer()) {
        ToolPanel->setVisible(true);
        statusBar()->setVisible(true);
        LibraryDock->setVisible(LibraryDock->widget() != nullptr);
    }
    // Panels in the fixed order; the sheet list replaces the tabs while it is docked.
    const bool pagesDocked = PagesButton->isChecked() && !PagesFree->isVisible();
    ShowDockedPanel(SearchDock, SearchButton->isChecked() && !SearchFree->isVisible());
    ShowDockedPanel(PropertiesDock,
                    PropertiesButton->isChecked() && !PropertiesFree->isVisible());
    ShowDockedPanel(PagesDock, pagesDocked);
    TabStrip->setVisible(!pagesDocked);
    // Returns to the state remembered by EnterFullScreen.
    if (m_wasMaximized)
        showMaximized();
    else
        showNormal();
    SelectToolButton->setChecked(true);
    Q_EMIT ToolChosen(0);
    setWindowOpacity(1);
    SheetView->setFocus();
}

// ---- Manual

void TMainWindow::ShowManual() {
    OpenManual(QStringLiteral("index.html"));
}

void TMainWindow::OpenManual(const QString& name) {
    // An empty result shows message 5071 with the folder the manual is looked for in, and nothing
    // is opened.
    const QString page = ManualPage(ProgramFolder(), InterfaceLanguage(), name);
    if (page.isEmpty()) {
        TPromptRequest r;
        r.Text = GetMessage(5071) + QStringLiteral("\r\r") + ProgramFolder() +
                 QStringLiteral("../share/kavro/manual/");
        r.Caption = QStringLiteral("Kavro");
        r.Icon = TPromptIcon::Information;
        Prompts().Show(r);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    // When OpenUrlHook is set it opens the page instead of QDesktopServices, and its return value
    // decides whether the failure message shows.
    const bool opened = OpenUrlHook ? OpenUrlHook(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        TPromptRequest r;
        // The same message as for a missing manual, but naming the page that could not be opened.
        r.Text = GetMessage(5071) + QStringLiteral("\r\r") + page;
        r.Caption = QStringLiteral("Kavro");
        r.Icon = TPromptIcon::Information;
        Prompts().Show(r);
    }
}

// ---- Language

void TMainWindow::ChooseLanguage() {
    // The language cannot be chosen in viewer mode; cancelling the dialog changes nothing.
    if (IsViewer()) return;
    TLanguageDlg dlg(this);
    dlg.setWindowTitle(QStringLiteral("Kavro"));
    dlg.SetLanguage(m_lifecycle->Language());
    if (!RunDialog(dlg)) return;
    TPromptRequest r;
    r.Caption = QStringLiteral("Kavro");
    switch (m_lifecycle->ChangeEditorLanguage(dlg.Language())) {
    // No change needs no message.
    case TAppLifecycle::TLanguageChange::Unchanged: return;
    case TAppLifecycle::TLanguageChange::Failed:
        // The message names the language file path in quotes, after two line breaks.
        r.Text = GetMessage(5004) + QStringLiteral("\r\r\"") + TAppLifecycle::LanguageFilePath() +
                 QLatin1Char('"');
        r.Icon = TPromptIcon::Information;
        break;
    case TAppLifecycle::TLanguageChange::Written:
        // The notice is written in German when the chosen language is 0, otherwise in English.
        r.Text = dlg.Language() == 0
                     ? QStringLiteral("Die Änderung wird erst beim nächsten Programmstart wirksam.")
                     : QStringLiteral("The changing will take effect at the next start.");
        r.Icon = TPromptIcon::Warning;
        break;
    }
    Prompts().Show(r);
}

// ---- Docked panels

int TMainWindow::DockedContentMinimum(QWidget* panel) const {
    // Starts from the panel's own minimum width and raises it for each scroll area inside.
    int need = panel->minimumSizeHint().width();
    // A scrolled page needs its widest row plus the vertical scroll bar and the margins around
    // it; the scroll area itself would let the panel shrink to a sliver.
    for (QScrollArea* area : panel->findChildren<QScrollArea*>()) {
        // Areas without a widget, or whose widget is not resized with them, add no need.
        if (!area->widget() || !area->widgetResizable()) continue;
        // Two frame widths plus the vertical scroll bar.
        int chrome = 2 * area->frameWidth() + area->verticalScrollBar()->sizeHint().width();
        // Walks up from the area's parent to the panel itself, adding each layout's left and right
        // margins; the panel's own layout counts too, as the break comes after the addition.
        for (QWidget* w = area->parentWidget(); w; w = w->parentWidget()) {
            if (const QLayout* l = w->layout()) {
                const QMargins m = l->contentsMargins();
                chrome += m.left() + m.right();
            }
            if (w == panel) break;
        }
        // E.g. frame 1, scroll bar 12, one layout with margins 9 and 9 gives chrome 32; a widget
        // needing 200 makes need 232.
        need = std::max(need, area->widget()->minimumSizeHint().width() + chrome);
    }
    return need;
}

void TMainWindow::RestoreDockedWidth(QWidget* panel) {
    // Any widget other than the search and properties docks is treated as the pages dock.
    TPanelSettings::Panel& stored = panel == SearchDock          ? Settings().Panels.Search
                                    : panel == PropertiesDock ? Settings().Panels.Properties
                                                               : Settings().Panels.Pages;
    const int width = TPanelSettings::DockedWidth(stored.Width, DockedContentMinimum(panel));
    QList<int> sizes = SplitterPanels->sizes();
    const int index = SplitterPanels->indexOf(panel);
    // Index 0 is the sheet column and cannot be a panel; a panel not in the splitter gives -1 and
    // also returns.
    if (index <= 0 || index >= sizes.size()) return;
    // The sheet column gives the room; a window not laid out yet has none to give.
    int total = 0;
    for (int s : sizes) total += s;
    // A splitter without sizes yet still has its width to share out.
    total = std::max(total, SplitterPanels->width());
    int others = 0;
    // Hidden panels keep their entries in sizes but take no room.
    for (int i = 1; i < sizes.size(); ++i)
        if (i != index && SplitterPanels->widget(i)->isVisibleTo(SplitterPanels)) others += sizes[i];
    sizes[index] = width;
    // E.g. sizes {700, 200, 300}, index 2, width 250, all visible: total 1200, others 200, sheet
    // column 750, giving {750, 200, 250}; it never drops below 1.
    sizes[0] = std::max(1, total - others - width);
    SplitterPanels->setSizes(sizes);
}

void TMainWindow::RememberDockedWidth(QWidget* panel) {
    // A hidden or zero-width panel keeps its stored width, so hiding a panel does not store 0.
    if (!panel->isVisible() || panel->width() <= 0) return;
    TPanelSettings::Panel& stored = panel == SearchDock          ? Settings().Panels.Search
                                    : panel == PropertiesDock ? Settings().Panels.Properties
                                                               : Settings().Panels.Pages;
    // Passed through DockedWidth with the current content minimum, the same as RestoreDockedWidth
    // does on the way back.
    stored.Width = TPanelSettings::DockedWidth(panel->width(), DockedContentMinimum(panel));
}
