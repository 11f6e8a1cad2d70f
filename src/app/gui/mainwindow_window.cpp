// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/mainwindow.h"

#include "app/gui/SpracheDlg.h"
#include "app/keydispatch.h"
#include "app/manual.h"
#include "app/settings.h"
#include "document/gui/PagesPanel.h"
#include "document/gui/SheetTabs.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "schematic/gui/SuchenPanel.h"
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
    {"SB_NeuesBlatt", "sheet-new"},
    {"SB_GotoPage", "sheet-goto"},
    {"SB_Nullpunkt", "origin"},
};

} // namespace

// ---- Building

void TForm1::BuildWindowCommands() {
    // The options dialog's help button: the manual's page on the settings.
    m_lifecycle->Hooks.ShowOptionsHelp = [this](int) { OpenManual(QStringLiteral("settings.html")); };
}

void TForm1::ApplyIcons() {
    for (auto [name, icon] : kNamedIcons) {
        const QString objectName = QString::fromLatin1(name);
        for (QAction* a : findChildren<QAction*>(objectName))
            a->setIcon(KavroIcon(QString::fromLatin1(icon)));
        for (QToolButton* b : findChildren<QToolButton*>(objectName))
            b->setIcon(KavroIcon(QString::fromLatin1(icon)));
    }
    for (QToolBar* bar : {ToolBar1, ToolBar2})
        bar->setIconSize(QSize(24, 24));
}

// ---- Library panel

void TForm1::SetLibraryPanelWidget(QWidget* content) {
    if (QWidget* old = Bibo_panel->widget(); old && old != content) old->deleteLater();
    Bibo_panel->setWidget(content);
    if (!content || IsViewer()) {
        Bibo_panel->setVisible(false);
        return;
    }
    const int width = std::max(Settings().Library.BiboW, Bibo_panel->minimumWidth());
    Bibo_panel->setVisible(!m_fullScreen);
    const int total = std::max(Splitter1->width(), width + 1);
    Splitter1->setSizes({width, total - width});
}

// ---- View

void TForm1::ShowParentChildClick() {
    Settings().Tools.ShowParentChild = TB_ShowParentChild->isChecked();
    if (ScrollBox_Editor) ScrollBox_Editor->Invalidate(QRect());
}

void TForm1::ZoomClick(TKeyAction zoom) {
    TEditor* s = CurrentEditor();
    if (!s) return;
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
    P_SheetArea->RepaintRulers(true, true);
    UpdateSheetLabels();
}

// ---- Full-screen view

void TForm1::Vollbild1Click() {
    if (IsViewer() || !Document->CurrentSheet()) return;
    if (m_fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void TForm1::EnterFullScreen() {
    m_fullScreen = true;
    m_wasMaximized = isMaximized();
    // Hidden while the frame changes, so the switch shows no half-built window.
    setWindowOpacity(0);
    menuBar()->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(ToolBar1), static_cast<QWidget*>(ToolBar2), P_Modus,
                       static_cast<QWidget*>(Bibo_panel), static_cast<QWidget*>(Panel_Tabs),
                       static_cast<QWidget*>(statusBar()), P_Suchen, P_Eigenschaften, P_Pages})
        w->setVisible(false);
    showFullScreen();
    HotkeyButtons[hkZoom]->setChecked(true);
    Q_EMIT ToolChosen(7);
    setWindowOpacity(1);
    ScrollBox_Editor->setFocus();
}

void TForm1::LeaveFullScreen() {
    m_fullScreen = false;
    setWindowOpacity(0);
    menuBar()->setVisible(true);
    ToolBar1->setVisible(true);
    ToolBar2->setVisible(true);
    if (!IsViewer()) {
        P_Modus->setVisible(true);
        statusBar()->setVisible(true);
        Bibo_panel->setVisible(Bibo_panel->widget() != nullptr);
    }
    // Panels in the fixed order; the sheet list replaces the tabs while it is docked.
    const bool pagesDocked = TB_Pages->isChecked() && !PagesFree->isVisible();
    ShowDockedPanel(P_Suchen, TB_Suche->isChecked() && !SuchenFree->isVisible());
    ShowDockedPanel(P_Eigenschaften,
                    TB_Eigenschaften->isChecked() && !EigenschaftenFree->isVisible());
    ShowDockedPanel(P_Pages, pagesDocked);
    Panel_Tabs->setVisible(!pagesDocked);
    if (m_wasMaximized)
        showMaximized();
    else
        showNormal();
    TB_Standard->setChecked(true);
    Q_EMIT ToolChosen(0);
    setWindowOpacity(1);
    ScrollBox_Editor->setFocus();
}

// ---- Manual

void TForm1::Inhalt1Click() {
    OpenManual(QStringLiteral("index.html"));
}

void TForm1::OpenManual(const QString& name) {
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
    const bool opened = OpenUrlHook ? OpenUrlHook(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        TPromptRequest r;
        r.Text = GetMessage(5071) + QStringLiteral("\r\r") + page;
        r.Caption = QStringLiteral("Kavro");
        r.Icon = TPromptIcon::Information;
        Prompts().Show(r);
    }
}

// ---- Language

void TForm1::Sprache1Click() {
    if (IsViewer()) return;
    TSpracheDlg dlg(this);
    dlg.setWindowTitle(QStringLiteral("Kavro"));
    dlg.SetLanguage(m_lifecycle->Language());
    if (!RunDialog(dlg)) return;
    TPromptRequest r;
    r.Caption = QStringLiteral("Kavro");
    switch (m_lifecycle->ChangeEditorLanguage(dlg.Language())) {
    case TAppLifecycle::TLanguageChange::Unchanged: return;
    case TAppLifecycle::TLanguageChange::Failed:
        r.Text = GetMessage(5004) + QStringLiteral("\r\r\"") + TAppLifecycle::LanguageFilePath() +
                 QLatin1Char('"');
        r.Icon = TPromptIcon::Information;
        break;
    case TAppLifecycle::TLanguageChange::Written:
        r.Text = dlg.Language() == 0
                     ? QStringLiteral("Die Änderung wird erst beim nächsten Programmstart wirksam.")
                     : QStringLiteral("The changing will take effect at the next start.");
        r.Icon = TPromptIcon::Warning;
        break;
    }
    Prompts().Show(r);
}

// ---- Docked panels

int TForm1::DockedContentMinimum(QWidget* panel) const {
    int need = panel->minimumSizeHint().width();
    // A scrolled page needs its widest row plus the vertical scroll bar and the margins around
    // it; the scroll area itself would let the panel shrink to a sliver.
    for (QScrollArea* area : panel->findChildren<QScrollArea*>()) {
        if (!area->widget() || !area->widgetResizable()) continue;
        int chrome = 2 * area->frameWidth() + area->verticalScrollBar()->sizeHint().width();
        for (QWidget* w = area->parentWidget(); w; w = w->parentWidget()) {
            if (const QLayout* l = w->layout()) {
                const QMargins m = l->contentsMargins();
                chrome += m.left() + m.right();
            }
            if (w == panel) break;
        }
        need = std::max(need, area->widget()->minimumSizeHint().width() + chrome);
    }
    return need;
}

void TForm1::RestoreDockedWidth(QWidget* panel) {
    TPanelSettings::Panel& stored = panel == P_Suchen          ? Settings().Panels.Suchen
                                    : panel == P_Eigenschaften ? Settings().Panels.Eigenschaften
                                                               : Settings().Panels.Pages;
    const int width = TPanelSettings::DockedWidth(stored.Width, DockedContentMinimum(panel));
    QList<int> sizes = SplitterPanels->sizes();
    const int index = SplitterPanels->indexOf(panel);
    if (index <= 0 || index >= sizes.size()) return;
    // The sheet column gives the room; a window not laid out yet has none to give.
    int total = 0;
    for (int s : sizes) total += s;
    total = std::max(total, SplitterPanels->width());
    int others = 0;
    for (int i = 1; i < sizes.size(); ++i)
        if (i != index && SplitterPanels->widget(i)->isVisibleTo(SplitterPanels)) others += sizes[i];
    sizes[index] = width;
    sizes[0] = std::max(1, total - others - width);
    SplitterPanels->setSizes(sizes);
}

void TForm1::RememberDockedWidth(QWidget* panel) {
    if (!panel->isVisible() || panel->width() <= 0) return;
    TPanelSettings::Panel& stored = panel == P_Suchen          ? Settings().Panels.Suchen
                                    : panel == P_Eigenschaften ? Settings().Panels.Eigenschaften
                                                               : Settings().Panels.Pages;
    stored.Width = TPanelSettings::DockedWidth(panel->width(), DockedContentMinimum(panel));
}
