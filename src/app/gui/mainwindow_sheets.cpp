// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's sheet area and document commands: the "&Datei", "B&latt" and "&Formblatt"
// menus, the tool bars, the sheet tabs, the pages panel, the status read-out, and the
// TDocumentHost calls that keep all of them in step with the document.
#include "app/gui/mainwindow.h"
#include "app/gui/libraryhost.h"

#include "app/settings.h"
#include "document/gui/pagespanel.h"
#include "document/gui/sheetdialogs.h"
#include "document/gui/sheettabs.h"
#include "document/sheetproperties.h"
#include "document/uservars.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/outsideelementsdlg.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/cursors.h"
#include "editor/nodecommands.h"
#include "editor/selection.h"
#include "elements/component.h"
#include "editor/toolpresets.h"
#include "editor/viewplan.h"
#include "editor/viewsettings.h"
#include "elements/polyline.h"
#include "output/gui/pageselectdlg.h"
#include "output/gui/valueinputdlg.h"
#include "platform/config.h"
#include "platform/gui/icons.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/shell.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Builds a hidden side-panel frame with a head row: a bold title that takes all spare width, then
// a float button and a close button. The three head widgets come back through the reference
// parameters so the caller can connect them. The panel's content is added later to the frame's
// vertical layout, below the head.
QWidget* PanelFrame(const char* name, QLabel*& title, QToolButton*& free, QToolButton*& close,
                    const char* titleName, const char* freeName, const char* closeName) {
    auto* frame = Named(new QWidget, name);
    title = Named(new QLabel, titleName);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    free = Named(new QToolButton, freeName);
    free->setIcon(KavroIcon(QStringLiteral("panel-float")));
    free->setAutoRaise(true);
    close = Named(new QToolButton, closeName);
    close->setIcon(KavroIcon(QStringLiteral("panel-close")));
    close->setAutoRaise(true);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(4, 2, 2, 2);
    head->addWidget(title, 1);
    head->addWidget(free);
    head->addWidget(close);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(head);
    frame->setVisible(false);
    return frame;
}

// An empty name, as from a cancelled file dialog, stays empty, and a name that already has a
// suffix is kept as it is. Otherwise the given suffix is appended: "plan" with "blt" gives
// "plan.blt", while "plan.old" stays, since QFileInfo sees "old" as its suffix.
QString DefaultSuffix(const QString& file, const char* suffix) {
    if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
    return file + QLatin1Char('.') + QLatin1String(suffix);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building

void TMainWindow::BuildNodeMenu() {
    // The node actions start with empty texts, which TranslateDocumentCommands fills. Each action
    // is stored through a pointer to its member so RunNodeCommand can tell them apart by identity,
    // and the lambda hands over the action itself.
    NodeMenu = Named(new QMenu(this), "NodeMenu");
    const std::pair<QAction**, const char*> items[] = {
        {&DeleteNodeAction, "DeleteNodeAction"},       {&NodeToGridAction, "NodeToGridAction"},
        {&AllNodesToGridAction, "AllNodesToGridAction"}, {&SplitLineAction, "SplitLineAction"},
        {&JoinLinesAction, "JoinLinesAction"},
    };
    for (auto [item, name] : items) {
        *item = Named(NodeMenu->addAction(QString()), name);
        QAction* a = *item;
        connect(a, &QAction::triggered, this, [this, a] { RunNodeCommand(a); });
    }
}

void TMainWindow::BuildSheetMenus() {
    // Both menus are refilled on every aboutToShow, so they list the sheets as they are when
    // opened, not as they were when built.
    NewSheetMenu = Named(new QMenu(this), "NewSheetMenu");
    connect(NewSheetMenu, &QMenu::aboutToShow, this, &TMainWindow::FillNewSheetMenu);
    GotoPageMenu = Named(new QMenu(this), "GotoPageMenu");
    connect(GotoPageMenu, &QMenu::aboutToShow, this, [this] { FillGotoMenu(GotoPageMenu); });
}

// The tab strip's buttons take NewSheetMenu and GotoPageMenu, so BuildSheetMenus must run first.
// The grid snap button is connected only if a child by that name exists.
QWidget* TMainWindow::BuildSheetArea() {
    // Grid snap is read by the sheets from the view settings.
    if (auto* snap = findChild<QToolButton*>(QStringLiteral("GridSnapButton")))
        connect(snap, &QToolButton::toggled, this,
                [](bool on) { g_SheetViewSettings.GridSnap = on; });
    SheetArea = new TSheetArea;
    SheetView = SheetArea->SheetView;
    TabStrip = new TSheetTabStrip;
    TabStrip->NewSheetButton->setMenu(NewSheetMenu);
    TabStrip->GotoPageButton->setMenu(GotoPageMenu);
    connect(SheetArea, &TSheetArea::FormSheetBarClosed, this,
            &TMainWindow::EditFormSheet);
    TSheetTabs* tabs = TabStrip->Tabs;
    connect(tabs, &TSheetTabs::TabClicked, this, &TMainWindow::GotoSheet);
    connect(tabs, &TSheetTabs::TabMoved, this, &TMainWindow::TabMoved);
    // Tab context menus open only in the editor; in the viewer a right click on a tab does
    // nothing.
    connect(tabs, &TSheetTabs::TabContextMenu, this, [this](int, QPoint at) {
        if (!IsViewer()) TabMenu->popup(at);
    });

    auto* column = Named(new QWidget, "SheetColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SheetArea, 1);
    layout->addWidget(TabStrip);

    // The sheet column is the splitter's first widget, with stretch 1. The side panels added in
    // BuildSidePanels get stretch 0, so resizing the window widens or narrows only the sheets.
    SplitterPanels = Named(new QSplitter(Qt::Horizontal), "SplitterPanels");
    SplitterPanels->addWidget(column);
    SplitterPanels->setStretchFactor(0, 1);
    // A panel dragged to nothing would come back at no width.
    SplitterPanels->setChildrenCollapsible(false);
    BuildSidePanels();
    return SplitterPanels;
}

// PanelFrame hands back its head widgets through the same three variables on every call. Each
// panel's float and close buttons must therefore be connected before the next PanelFrame call
// overwrites them; BuildSearchPanel receives the search panel's buttons the same way.
void TMainWindow::BuildSidePanels() {
    QLabel* title = nullptr;
    QToolButton* free = nullptr;
    QToolButton* close = nullptr;
    // From the sheet area outwards: search, properties, sheet list.
    SearchDock =
        PanelFrame("SearchDock", title, free, close, "SearchTitleLabel", "SearchFloatButton", "SearchCloseButton");
    BuildSearchPanel(free, close);
    PropertiesDock = PanelFrame("PropertiesDock", title, free, close, "PropertiesTitleLabel",
                                 "PropertiesFloatButton", "PropertiesCloseButton");
    connect(free, &QToolButton::clicked, this, [this] { SetPropertiesFree(true); });
    connect(close, &QToolButton::clicked, this, [this] { PropertiesButton->setChecked(false); });
    PropertiesPanel = new TPropertiesPanel;
    PropertiesDock->layout()->addWidget(PropertiesPanel);
    PropertiesDlg = new TPropertiesDlg(this);
    PropertiesFree = new TPropertiesWindow(this);
    connect(PropertiesFree, &TPropertiesWindow::Closed, this, &TMainWindow::DockProperties);
    connect(PropertiesPanel, &TPropertiesPanel::SheetPropertiesChanged, this,
            &TMainWindow::SheetPropertiesEdited);
    // Every edit of a shown preset is written back at once. It goes to the settings-menu preset
    // while m_menuPresetTag is non-zero, and otherwise to the preset of the tool mode it was made
    // for.
    connect(PropertiesPanel, &TPropertiesPanel::PresetChanged, this, [this] {
        if (!m_toolPreset) return;
        if (m_menuPresetTag)
            StoreMenuPreset(m_menuPresetTag, *m_toolPreset);
        else
            StoreToolPreset(m_toolPresetMode, *m_toolPreset);
    });
    // Only geometry changes can move elements across the sheet's border, so only they rerun the
    // outside check.
    connect(PropertiesPanel, &TPropertiesPanel::ElementsChanged, this, [this](bool geometry) {
        UpdateCommands();
        if (geometry) UpdateCheckOutside();
    });
    connect(PropertiesPanel, &TPropertiesPanel::AlignRequested, this, [this](QPoint at) {
        if (AlignMenu) AlignMenu->popup(at);
    });
    PropertiesPanel->SetDocument(Document.get());
    connect(PropertiesPanel, &TPropertiesPanel::ElementShowRequested, this,
            [this](TElement* element) { ShowElement(*element); });
    connect(PropertiesPanel, &TPropertiesPanel::BitmapExplorerRequested, this,
            [this] { ShowBitmapExplorer(); });
    connect(PropertiesPanel, &TPropertiesPanel::FormSheetGenerateRequested, this,
            &TMainWindow::ShowZoneFrameDlg);
    connect(PropertiesPanel, &TPropertiesPanel::ContactMirrorRequested, this,
            [this] { InsertContactMirror(); });
    PagesDock =
        PanelFrame("PagesDock", title, free, close, "PagesTitleLabel", "PagesFloatButton", "PagesCloseButton");
    PagesContent = new TSheetListPanel;
    PagesDock->layout()->addWidget(PagesContent);
    connect(free, &QToolButton::clicked, this, [this] { SetPagesFree(true); });
    connect(close, &QToolButton::clicked, this, [this] { PagesButton->setChecked(false); });
    // Added in this order, the panels sit at splitter indices 1 to 3, which the loop below sets to
    // stretch 0.
    for (QWidget* panel : {SearchDock, PropertiesDock, PagesDock})
        SplitterPanels->addWidget(panel);
    for (int i = 1; i <= 3; ++i)
        SplitterPanels->setStretchFactor(i, 0);

    PagesFree = new TPagesPanel(this);
    connect(PagesFree, &TPagesPanel::Closed, this, [this] { SetPagesFree(false); });

    // Toggling this button shows or hides the docked frame and also pulls the panel back from the
    // free window. A checked button therefore means the panel sits in the dock.
    connect(PropertiesButton, &QToolButton::toggled, this, [this](bool on) {
        if (on && Settings().Tools.OldDialogs) {
            // The panel is shown in its dialog instead.
            const QSignalBlocker block(PropertiesButton);
            PropertiesButton->setChecked(false);
            ShowSheetProperties();
            return;
        }
        if (PropertiesFree->isVisible()) PropertiesFree->close();
        DockProperties();
        ShowDockedPanel(PropertiesDock, on);
    });
    // The pages button never reparents the content. Closing the free window puts the content back
    // through its Closed handler, which calls SetPagesFree(false).
    connect(PagesButton, &QToolButton::toggled, this, [this](bool on) {
        if (PagesFree->isVisible()) PagesFree->close();
        ShowDockedPanel(PagesDock, on);
    });

    TSheetListPanel* list = PagesContent;
    // Every action of the panel, plain selection too, counts as a change of the document.
    connect(list, &TSheetListPanel::RowSelected, this, [this](int row) {
        GotoSheet(row);
        Document->Modified = true;
    });
    connect(list, &TSheetListPanel::RowMoved, this,
            [this](int from, int to) { TabMoved(from, to); });
    connect(list, &TSheetListPanel::DeleteRequested, this, &TMainWindow::DeleteSheet);
    connect(list, &TSheetListPanel::NewSheetRequested, this,
            [this](int position) { Document->InsertNewSheet(position); });
    connect(list, &TSheetListPanel::CopyRequested, this,
            [this](int source, int position) { CopySheets(source, position, 1); });
    connect(list, &TSheetListPanel::CopyMoreRequested, this, &TMainWindow::CopySheet);
    connect(list, &TSheetListPanel::PropertiesRequested, this, &TMainWindow::ShowSheetProperties);
    connect(list, &TSheetListPanel::TableOfContentsRequested, this,
            &TMainWindow::InsertTableOfContents);
}

// A panel's width is remembered when it is hidden and restored when it is shown again, so it keeps
// its size across hide and show.
void TMainWindow::ShowDockedPanel(QWidget* panel, bool on) {
    if (!on) RememberDockedWidth(panel);
    // In the full-screen view the panel's state is kept for the return.
    panel->setVisible(on && !m_fullScreen);
    if (on && !m_fullScreen) RestoreDockedWidth(panel);
    // While the sheet list is docked it replaces the tabs.
    if (panel == PagesDock) {
        // RefreshSheetControls fills the list's rows only while a pages view is visible, so
        // showing the docked list needs a refresh to catch up.
        TabStrip->setVisible(!on && !m_fullScreen);
        if (on) RefreshSheetControls();
    }
}

// Moves the panel back into the docked frame from the dialog or the free window; adding it to the
// dock's layout reparents it. The early return makes repeated calls harmless, for example one from
// the button and one from the free window's Closed signal.
void TMainWindow::DockProperties() {
    if (PropertiesPanel->parentWidget() == PropertiesDock) return;
    PropertiesDlg->hide();
    PropertiesDock->layout()->addWidget(PropertiesPanel);
    PropertiesPanel->show();
}

// Unfloating only closes the free window, and its Closed signal docks the panel. Floating places
// the window 10 pixels left of and 10 pixels below the dock's top-left corner, at the dock's size,
// both read before the dock is hidden.
void TMainWindow::SetPropertiesFree(bool free) {
    if (!free) {
        if (PropertiesFree->isVisible()) PropertiesFree->close();
        return;
    }
    const QPoint at = PropertiesDock->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 10);
    const QSize size = PropertiesDock->size();
    PropertiesButton->setChecked(false); // hides the docked frame, which keeps the panel
    // The button must be unchecked before the window takes the panel, because the button's handler
    // docks the panel and would otherwise pull it back out of the free window.
    PropertiesFree->TakePanel(PropertiesPanel);
    PropertiesFree->move(at);
    PropertiesFree->resize(size);
    PropertiesFree->show();
    RefreshProperties();
}

// Nothing happens in the viewer or without a current sheet. With the panel in use, a visible free
// window is only raised; otherwise checking the button shows the dock. With the old dialogs the
// dialog takes the panel, and the button is unchecked so the dock stays hidden.
void TMainWindow::ShowSheetProperties() {
    if (IsViewer() || !Document->CurrentSheet()) return;
    RefreshProperties();
    if (!Settings().Tools.OldDialogs) {
        // A free window stays where it is.
        if (PropertiesFree->isVisible()) {
            PropertiesFree->raise();
            return;
        }
        PropertiesButton->setChecked(true);
        DockProperties();
        return;
    }
    PropertiesButton->setChecked(false);
    PropertiesDlg->TakePanel(PropertiesPanel);
    PropertiesDlg->Place();
    PropertiesDlg->show();
    PropertiesDlg->raise();
}

// The panel's content is chosen in this order. Without an editor, or in the viewer, it shows
// nothing and is disabled. Otherwise it always shows the sheet's own properties, followed by a
// settings-menu preset, a tool preset or the selected elements.
void TMainWindow::RefreshProperties() {
    // Library entries stay in the panel until the sheet's selection is wanted again.
    if (LibraryHost && LibraryHost->KeepsProperties()) return;
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) {
        PropertiesPanel->ShowNothing();
        PropertiesPanel->setEnabled(false);
        return;
    }
    PropertiesPanel->ShowSheet(ReadSheetProperties(*s), s->ComponentEditorSheet);
    // A preset chosen in the settings menu stays until a selection or a tool takes its place.
    if (m_menuPresetTag) {
        // A menu preset lasts only while the panel still shows it. Once something else has taken
        // the panel, the tag is cleared and the preset dropped, so this and later calls fall
        // through to the tool or the selection.
        if (m_toolPreset && PropertiesPanel->ShowsPreset(m_toolPreset.get())) return;
        m_menuPresetTag = 0;
        m_toolPreset.reset();
    }
    const std::vector<TElement*> selected = s->Selection().SelectedList();
    // A drawing tool with nothing selected: its preset.
    if (selected.empty() && ToolPresetMessage(s->Mode)) {
        // A tool preset is built once per mode and then kept, so edits made through the panel stay
        // on the same object; switching to another drawing tool rebuilds it for the new mode.
        if (!m_toolPreset || m_toolPresetMode != s->Mode) {
            m_toolPreset = MakeToolPreset(s->Mode);
            m_toolPresetMode = s->Mode;
        }
        // The preset is shown again only when the panel shows something else, so a refresh while
        // it is already shown does not reset the panel.
        if (m_toolPreset && !PropertiesPanel->ShowsPreset(m_toolPreset.get()))
            PropertiesPanel->ShowPreset(m_toolPreset.get(),
                                           GetMessage(ToolPresetMessage(s->Mode)),
                                           s->Mode == TToolMode::Text);
        return;
    }
    // Showing a selection drops the tool preset, so the next empty selection under a drawing tool
    // builds it anew through MakeToolPreset.
    PropertiesPanel->ShowElements(s, selected);
    m_toolPreset.reset();
}

// Acts only for the shown sheet. If the component editor does not open, a component falls through
// to the panel like any other element.
void TMainWindow::ShowElementProperties(TEditor& sheet, TElement& element) {
    if (&sheet != SheetArea->Sheet()) return;
    if (LibraryHost) LibraryHost->ReturnToSheet();
    // With the panel shown, a component's properties are its symbol: the component editor.
    if (element.TypeCode == etComponent && PropertiesPanel->isVisible() &&
        OpenComponentEditor(static_cast<TComponent&>(element), false))
        return;
    // The panel comes up with the selection's categories.
    ShowSheetProperties();
}

// NodeMenuOf decides which node commands apply; the split and join items are visible only for line
// elements and enabled only when possible. The sheet, element and node are stored because the
// popup returns at once and RunNodeCommand runs later.
void TMainWindow::ShowNodeMenu(TEditor& sheet, TElement& element, int node, QPoint client) {
    if (&sheet != SheetArea->Sheet() || IsViewer()) return;
    const TNodeMenu m = NodeMenuOf(element, node);
    DeleteNodeAction->setEnabled(m.Remove);
    SplitLineAction->setVisible(m.LineItems);
    SplitLineAction->setEnabled(m.Split);
    JoinLinesAction->setVisible(m.LineItems);
    JoinLinesAction->setEnabled(m.Join);
    m_nodeSheet = &sheet;
    m_nodeElement = &element;
    m_node = node;
    // The menu takes the release of the right button that opened it; the sheet must still
    // learn that the button is up, or it goes on swallowing keys as if it were held.
    connect(
        NodeMenu, &QMenu::aboutToHide, this,
        [this, client] {
            // The single-shot connection makes this run once per popup, so handlers do not pile up
            // over many popups. It acts only if the sheet that opened the menu is still shown, and
            // it reports every button still held except the right one.
            if (TEditor* s = m_nodeSheet; s && s == SheetArea->Sheet())
                s->MouseUp(client, Qt::RightButton,
                           QGuiApplication::mouseButtons() & ~Qt::RightButton,
                           QGuiApplication::keyboardModifiers());
        },
        Qt::SingleShotConnection);
    NodeMenu->popup(SheetView->viewport()->mapToGlobal(client));
}

void TMainWindow::RunNodeCommand(QAction* item) {
    TEditor* s = m_nodeSheet;
    // The menu acts on the node it was opened for, as long as that element still shows its nodes.
    if (!s || s != CurrentEditor() || !m_nodeElement ||
        s->Selection().NodeHandles().Element != m_nodeElement)
        return;
    TElement& e = *m_nodeElement;
    bool changed = false;
    if (item == DeleteNodeAction) {
        changed = RemoveNode(*s, e, m_node);
    } else if (item == NodeToGridAction) {
        changed = AlignNodeToGrid(*s, e, m_node);
    } else if (item == AllNodesToGridAction) {
        changed = AlignAllNodesToGrid(*s, e);
    } else if (item == SplitLineAction && e.TypeCode == etPolyLine) {
        // A split counts as a change only when SplitLine returns non-null. A join that fails shows
        // an information message instead.
        changed = SplitLine(*s, static_cast<TPolyLine&>(e), m_node) != nullptr;
    } else if (item == JoinLinesAction && e.TypeCode == etPolyLine) {
        changed = JoinLines(*s, static_cast<TPolyLine&>(e), m_node);
        if (!changed) Prompts().Information(GetMessage(2505));
    }
    if (changed) Document->Modified = true;
    // Handles, commands, properties and the outside check are refreshed after every node command,
    // whether or not it changed anything.
    s->Selection().ShowAllHandles();
    UpdateCommands();
    RefreshProperties();
    UpdateCheckOutside();
}

void TMainWindow::UpdateCheckOutside() {
    if (!CheckOutsideButtonAction) return; // before the tool bars are built
    const TEditor* s = CurrentEditor();
    // The button and its separator show only in the editor, and only while the current sheet has
    // elements outside its border.
    const bool outside = s && !IsViewer() && !CheckOutside(*s).empty();
    CheckOutsideSeparator->setVisible(outside);
    CheckOutsideButtonAction->setVisible(outside);
}

// With nothing outside, a button left showing from before is hidden and the user is told. A
// cancelled dialog or the None choice leaves Modified untouched; only Delete and MoveInside set
// it.
void TMainWindow::HandleOutsideElements() {
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) return;
    const std::vector<TElement*> outside = CheckOutside(*s);
    if (outside.empty()) {
        UpdateCheckOutside();
        Prompts().Information(GetMessage(8534));
        return;
    }
    OutsideElementsDlg->Prepare(int(outside.size()));
    if (!RunDialog(*OutsideElementsDlg)) return;
    switch (OutsideElementsDlg->Choice) {
    case TOutsideElementsDlg::TChoice::Delete:
        DeleteElements(*s, outside);
        break;
    case TOutsideElementsDlg::TChoice::MoveInside:
        MoveElementsInside(*s, outside);
        break;
    case TOutsideElementsDlg::TChoice::None:
        return;
    }
    Document->Modified = true;
    UpdateCheckOutside();
}

// The selection's scale grows with the device pixel ratio and with the screen's logical dpi
// measured against 96. A ratio of 2 at 96 dpi gives 2.0, and a ratio of 1 at 144 dpi gives 1.5.
void TMainWindow::ApplyDeviceScale() {
    TEditor* s = CurrentEditor();
    const QScreen* screen = SheetView->screen();
    if (!s || !screen) return;
    s->Selection().SetDeviceScale(screen->devicePixelRatio() * screen->logicalDotsPerInchX() /
                                  96.0);
}

// ApplySheetProperties returns a bit set of what changed, and each follow-up step runs only for
// its own bits. A new size redoes the zoom so the canvas is resized, and it can leave elements
// outside the border, hence the outside check.
void TMainWindow::SheetPropertiesEdited(const TSheetProperties& values) {
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) return;
    const int changed = ApplySheetProperties(*Document, *s, values);
    if (changed & SheetChangedSize) s->SetZoom(s->Zoom); // the canvas takes the new size
    if (changed & (SheetChangedSize | SheetChangedScale | SheetChangedZoneGrid)) {
        SheetView->Invalidate(QRect());
        SheetArea->RepaintRulers(true, true);
    }
    if (changed & SheetChangedScale) UpdateSheetLabels();
    if (changed & SheetChangedSize) UpdateCheckOutside();
    // The panel shows what the sheet took (values kept within their limits).
    RefreshProperties();
}

// Floating moves the content into the free window at the dock's place, offset like the properties
// window; the refresh then fills its rows, since a pages view is now visible. Unfloating runs when
// the free window closes and only puts the content back in the dock, leaving the button as it was.
void TMainWindow::SetPagesFree(bool free) {
    if (free) {
        const QPoint at = PagesDock->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 10);
        const QSize size = PagesDock->size();
        PagesFree->TakeContent(PagesContent);
        PagesButton->setChecked(false);
        PagesFree->move(at);
        PagesFree->resize(size);
        PagesFree->show();
        RefreshSheetControls();
    } else {
        PagesDock->layout()->addWidget(PagesContent);
    }
}

// The search settings are applied in the viewer too, the rest only in the editor. The properties
// panel is restored in one of three ways: kept off under the old dialogs, floating at its stored
// geometry, or docked as stored.
void TMainWindow::ApplyPanelSettings() {
    // Widths are set as each panel is shown (ShowDockedPanel).
    const TPanelSettings::Panel& pages = Settings().Panels.Pages;
    ApplySearchSettings();
    if (IsViewer()) return;
    const TPanelSettings::Panel& props = Settings().Panels.Properties;
    if (Settings().Tools.OldDialogs) {
        PropertiesButton->setChecked(false);
    } else if (props.FreeDlgVisible) {
        PropertiesFree->TakePanel(PropertiesPanel);
        PropertiesFree->setGeometry(props.X, props.Y, props.W, props.H);
        PropertiesFree->show();
    } else {
        PropertiesButton->setChecked(props.Visible);
    }
    // Categories keep their folded state between runs, under their settings keys.
    for (const auto& [key, collapsed] : Settings().PropPanelCollapsed)
        for (TCategoryPanel* c : PropertiesPanel->findChildren<TCategoryPanel*>())
            if (c->SettingsKey() == key) c->SetCollapsed(collapsed);
    // A pages view restored as floating leaves the button unchecked, so the docked frame does not
    // show as well.
    if (pages.FreeDlgVisible) {
        PagesFree->TakeContent(PagesContent);
        PagesFree->setGeometry(pages.X, pages.Y, pages.W, pages.H);
        PagesFree->show();
    } else {
        PagesButton->setChecked(pages.Visible);
    }
}

// Runs only once DeferredSectionsRead is set, and never in the viewer. A free window's geometry is
// stored only while it is visible; otherwise the last stored geometry stays in the settings.
void TMainWindow::RememberPanelSettings() {
    if (!Settings().DeferredSectionsRead || IsViewer()) return;
    RememberSearchSettings();
    TPanelSettings::Panel& pages = Settings().Panels.Pages;
    TPanelSettings::Panel& props = Settings().Panels.Properties;
    // With "AlteDialoge" the docked panel is not used; its stored state stays.
    if (!Settings().Tools.OldDialogs) {
        props.Visible = PropertiesButton->isChecked();
        props.FreeDlgVisible = PropertiesFree->isVisible();
    }
    RememberDockedWidth(PropertiesDock);
    if (PropertiesFree->isVisible()) {
        const QRect g = PropertiesFree->geometry();
        props.X = g.x();
        props.Y = g.y();
        props.W = g.width();
        props.H = g.height();
    }
    // Each folded state is updated by its key or appended. Entries for categories not present now
    // are kept, so no stored state is lost between runs.
    auto& collapsed = Settings().PropPanelCollapsed;
    for (TCategoryPanel* c : PropertiesPanel->findChildren<TCategoryPanel*>()) {
        const QString key = c->SettingsKey();
        auto entry = std::find_if(collapsed.begin(), collapsed.end(),
                                  [&](const auto& e) { return e.first == key; });
        if (entry != collapsed.end())
            entry->second = c->Collapsed();
        else
            collapsed.emplace_back(key, c->Collapsed());
    }
    pages.Visible = PagesButton->isChecked();
    RememberDockedWidth(PagesDock);
    pages.FreeDlgVisible = PagesFree->isVisible();
    if (pages.FreeDlgVisible) {
        const QRect g = PagesFree->geometry();
        pages.X = g.x();
        pages.Y = g.y();
        pages.W = g.width();
        pages.H = g.height();
    }
}

// SetSheetColors copies the view settings into the global g_SheetViewSettings that the sheets
// read, and shares the tool settings. The zoom and grid hooks do nothing without a current editor.
void TMainWindow::ConnectSheetHooks() {
    TLifecycleHooks& h = m_lifecycle->Hooks;
    h.SetSheetColors = [] {
        g_SheetViewSettings = Settings().View;
        ShareToolSettings(Settings().Tools);
    };
    h.RepaintSheet = [this] {
        SheetView->Invalidate(QRect());
        SheetArea->RepaintRulers(true, true);
    };
    h.ZoomToWholeSheet = [this] {
        if (TEditor* s = CurrentEditor()) s->ZoomSheet();
    };
    h.SetGrid = [this](int pitch) {
        TEditor* s = CurrentEditor();
        if (!s) return;
        s->SetGrid(pitch);
        // A grid made visible by the new pitch stays visible.
        Settings().View.GridContrast = g_SheetViewSettings.GridContrast;
        UpdateSheetLabels();
    };
    h.SheetCaptionsChanged = [this] { RefreshSheetControls(); };
    // The chosen tag is kept even without an editor, because each new sheet starts in its mode.
    // Clearing m_menuPresetTag first lets RefreshProperties replace a settings-menu preset with
    // the new tool's preset.
    connect(this, &TMainWindow::ToolChosen, this, [this](int tag) {
        m_toolTag = tag;
        m_menuPresetTag = 0;
        TEditor* s = CurrentEditor();
        if (!s) return;
        s->SetMode(ToolModeOfTag(tag));
        // Leaving placing makes the clipboard commands usable again.
        UpdateCommands();
        RefreshProperties();
        // The text tools are typed for in the panel.
        if ((s->Mode == TToolMode::Text || s->Mode == TToolMode::TextBox) &&
            PropertiesPanel->isVisible())
            PropertiesPanel->FocusTextField();
    });
}

// The node actions get their texts only here, so a node menu shown before this runs has empty
// items. The title labels are looked up by the names PanelFrame gave them, so this must run after
// BuildSidePanels.
void TMainWindow::TranslateDocumentCommands() {
    const std::pair<QAction*, int> items[] = {
        {DeleteNodeAction, 2500}, {NodeToGridAction, 2501},  {AllNodesToGridAction, 2502},
        {SplitLineAction, 2503}, {JoinLinesAction, 2504},
    };
    for (auto [a, id] : items)
        a->setText(GetMessage(id));
    DeltaXCaptionLabel->setText(GetMessage(5200));
    DeltaYCaptionLabel->setText(GetMessage(5201));
    findChild<QLabel*>(QStringLiteral("PropertiesTitleLabel"))->setText(GetMessage(8399));
    PropertiesPanel->Translate();
    PropertiesDlg->Translate();
    PropertiesFree->Translate();
    TranslateSearch();
    findChild<QLabel*>(QStringLiteral("PagesTitleLabel"))->setText(GetMessage(7750));
    PagesFree->setWindowTitle(GetMessage(7750));
    PagesContent->Translate();
    SheetArea->Translate();
    ValueInputDlg->Translate();
    PageSelectDlg->Translate();
    InsertSheetDlg->Translate();
    SortSheetsDlg->Translate();
    OutsideElementsDlg->Translate();
    UpdateSheetLabels();
}

// The loop below hides every separator, then shows only the last separator of a run, and only when
// it sits between two visible actions. For A, sep1, hidden B, sep2, C only sep2 shows; leading and
// trailing separators stay hidden.
void TMainWindow::HideDocumentEditing() {
    // The command table hides the editing commands themselves.
    UpdateCommands();
    TabStrip->NewSheetButton->setVisible(false);
    // The search toggle is all the viewer keeps of PanelToolBar.
    CheckOutsideSeparator->setVisible(false);
    // A separator stays only between two visible groups.
    QAction* pending = nullptr;
    bool any = false;
    for (QAction* a : MainToolBar->actions()) {
        if (a->isSeparator()) {
            a->setVisible(false);
            if (any) pending = a;
        } else if (a->isVisible()) {
            if (pending) pending->setVisible(true);
            pending = nullptr;
            any = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TDocumentHost

void TMainWindow::SheetsChanged() {
    RefreshSheetControls();
}

// The tabs are rebuilt every time, the list's rows only while a pages view is visible. Since the
// component editor's sheet is the last one, skipping it leaves each tab's index equal to its
// document index, which GotoSheet and TabMoved receive.
void TMainWindow::RefreshSheetControls() {
    const TDocument& doc = *Document;
    std::vector<TSheetTabs::TTab> tabs;
    std::vector<TSheetListPanel::TRow> rows;
    for (int i = 0; i < doc.SheetCount(); ++i) {
        const TSheet& s = doc.Sheet(i);
        // The component editor's sheet is no page of the document (and always the last).
        if (s.ComponentEditorSheet) continue;
        const QString hint = ReplaceUserVariables(s.SheetDescription, doc.UserVariables);
        tabs.push_back({doc.TabText(i), s.ReserveSheet, hint});
        // Reserve sheets are listed by their caption, other sheets by their name. Variables in a
        // name are replaced only when it contains both '<' and '>', while the description hint
        // always goes through them. Row numbers are document positions plus one.
        QString name = s.ReserveSheet ? doc.SheetCaption(i) : s.SheetName;
        if (name.contains(QLatin1Char('<')) && name.contains(QLatin1Char('>')))
            name = ReplaceUserVariables(name, doc.UserVariables);
        rows.push_back({QString::number(i + 1), name, hint});
    }
    TabStrip->Tabs->SetTabs(std::move(tabs), doc.CurrentIndex());
    if (PagesDock->isVisible() || PagesFree->isVisible())
        PagesContent->SetRows(rows, doc.CurrentIndex());
    UpdateCommands();
}

// Without a current editor the sheet area is cleared. In the viewer, each sheet that is shown is
// switched to the zoom tool with the zone grid hidden.
void TMainWindow::CurrentSheetChanged() {
    TEditor* s = CurrentEditor();
    if (!s) {
        SheetArea->SetSheet(nullptr);
        UpdateCheckOutside();
        return;
    }
    if (IsViewer()) {
        s->SetMode(TToolMode::Zoom);
        s->ZoneGridVisible = false;
    }
    // The stored zoom sizes the canvas, the stored scroll position comes back; the sheet may
    // have changed while it was not shown.
    s->SetZoom(s->Zoom);
    SheetArea->SetSheet(s);
    SheetView->Invalidate(QRect());
    // A sheet marked by SheetCreated is shown whole once and the mark is cleared. Any other sheet
    // returns to the scroll position that SyncShownSheet stored.
    if (m_zoomOnShow == s) {
        m_zoomOnShow = nullptr;
        s->ZoomSheet();
    } else {
        s->ScrollTo(s->ScrollPosition);
    }
    SheetArea->RepaintRulers(true, true);
    SheetArea->ShowFormSheetBar(s->FormSheetEditing);
    UpdateSheetLabels();
    RefreshSheetControls();
    RefreshProperties();
    ApplyDeviceScale();
    UpdateCheckOutside();
}

void TMainWindow::PageLabelsChanged() {
    if (SheetView) SheetView->Invalidate(QRect());
}

void TMainWindow::FormSheetEditingChanged() {
    const TEditor* s = CurrentEditor();
    SheetArea->ShowFormSheetBar(s && s->FormSheetEditing);
    SheetView->Invalidate(QRect());
    UpdateCommands();
}

std::unique_ptr<TSheet> TMainWindow::MakeSheet() {
    return std::make_unique<TEditor>();
}

// Connects each new sheet's callbacks to the window. Most of them act only for the sheet now
// shown, so sheets in the background never touch the shared labels, cursor or tool bars. The
// status, node-menu and properties callbacks make the same check inside the methods they call.
void TMainWindow::SheetCreated(TSheet& created) {
    TEditor& sheet = *EditorOf(&created);
    sheet.OnScrolled = [this](TEditor& s, bool h, bool v) {
        if (&s == SheetArea->Sheet()) SheetArea->RepaintRulers(h, v);
    };
    sheet.OnStatus = [this](TEditor& s, const TStatusTexts& t) { ShowStatus(s, t); };
    sheet.OnKeyHints = [this](TEditor& s, const TKeyHints& k) {
        if (&s == SheetArea->Sheet()) ShowKeyHints(k);
    };
    // The bitmap folder is remembered only when a file was actually chosen.
    sheet.ChoosePictureFile = [this](TEditor&) {
        const QString file =
            ChooseFile(false, QStringLiteral("Bitmaps (*.BMP *.bmp *.JPG *.jpg *.JPEG *.jpeg)"),
                       Settings().Folders.Bitmap, QString());
        if (!file.isEmpty()) Settings().Folders.Bitmap = QFileInfo(file).absolutePath();
        return file;
    };
    sheet.OnToolDone = [this](TEditor& s) {
        if (&s != SheetArea->Sheet()) return;
        // The viewer's resting tool is the zoom tool, the editor's the selection tool.
        if (IsViewer())
            HotkeyButtons[hkZoom]->click();
        else
            SelectToolButton->click();
    };
    sheet.OnBusy = [this](TEditor& s, bool busy) {
        if (&s != SheetArea->Sheet()) return;
        // While an element is under construction no command may change the sheet beneath it.
        menuBar()->setEnabled(!busy);
        MainToolBar->setEnabled(!busy);
        ToolPalette->setEnabled(!busy);
    };
    sheet.OnHint = [this](TEditor& s, const QString& hint1, const QString& hint2) {
        if (&s != SheetArea->Sheet()) return;
        FirstHintLabel->setText(hint1);
        SecondHintLabel->setText(hint2);
    };
    sheet.OnCursor = [this](TEditor& s, TCursorKind kind) {
        if (&s != SheetArea->Sheet()) return;
        SheetView->viewport()->setCursor(CursorFor(kind, devicePixelRatioF()));
    };
    // A new selection ends any settings-menu preset and returns the panel from a library entry
    // before the panel is refreshed.
    sheet.OnSelectionChanged = [this](TEditor& s) {
        if (&s != SheetArea->Sheet()) return;
        m_menuPresetTag = 0;
        if (LibraryHost) LibraryHost->ReturnToSheet();
        UpdateCommands();
        RefreshProperties();
        UpdateCheckOutside();
        // A text box just drawn is selected: its text is typed in the panel.
        if (s.Mode == TToolMode::TextBox && PropertiesPanel->isVisible())
            PropertiesPanel->FocusTextField();
    };
    sheet.OnNodeMenu = [this](TEditor& s, TElement& e, int node, QPoint client) {
        ShowNodeMenu(s, e, node, client);
    };
    sheet.OnShowProperties = [this](TEditor& s, TElement& e) { ShowElementProperties(s, e); };
    sheet.OnElementMenu = [this](TEditor& s, QPoint client) { ShowElementMenu(s, client); };
    sheet.OnHistoryChanged = [this](TEditor& s) {
        if (&s == SheetArea->Sheet()) UpdateCommands();
    };
    sheet.OnModeChanged = [this](TEditor& s) {
        if (&s != SheetArea->Sheet()) return;
        // SPACE lent the zoom tool: its button shows while held, and the pointer goes back to
        // where it was when SPACE is released.
        if (s.Mode == TToolMode::Zoom) {
            m_pointerBeforeZoom = QCursor::pos();
        } else if (m_pointerBeforeZoom) {
            QCursor::setPos(*m_pointerBeforeZoom);
            m_pointerBeforeZoom.reset();
        }
        // The first palette button whose Tag maps to the new mode is checked; buttons without a
        // Tag property are skipped.
        for (QToolButton* b : ToolPalette->findChildren<QToolButton*>()) {
            const QVariant tag = b->property("Tag");
            if (tag.isValid() && ToolModeOfTag(tag.toInt()) == s.Mode) {
                b->setChecked(true);
                break;
            }
        }
    };
    ConnectTransformHooks(sheet);
    // A new sheet starts with the tool last chosen through ToolChosen.
    sheet.SetMode(ToolModeOfTag(m_toolTag));
    // A sheet the user creates is shown whole; sheets of a file keep their stored view.
    m_zoomOnShow = Document->IsLoading() ? nullptr : &sheet;
}

// Acts only when the sheet is the one shown. It stores the view's scroll position so
// CurrentSheetChanged can restore it later.
void TMainWindow::SyncShownSheet(TSheet& sheet) {
    TEditor* shown = SheetArea->Sheet();
    if (!shown || shown != &sheet) return;
    // The document is saved or the sheet left: floating pasted elements must not stay in it.
    EndPlacing();
    sheet.ScrollPosition = shown->Scroll();
}

// Clears every pointer the window holds to the sheet, so no later callback, node-menu command or
// zoom-on-show reaches the deleted sheet.
void TMainWindow::SheetDeleting(TSheet& sheet) {
    if (SheetArea->Sheet() == &sheet) SheetArea->SetSheet(nullptr);
    if (m_nodeSheet == &sheet) m_nodeSheet = nullptr;
    if (m_zoomOnShow == &sheet) m_zoomOnShow = nullptr;
}

// Busy calls nest by counting. For example, busy, busy, not busy leaves the wait cursor on, and
// only the last not-busy restores the cursor; a not-busy at zero is ignored.
void TMainWindow::SetBusy(bool busy) {
    if (busy) {
        if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
}

// Repaints are suspended while the area is hidden, and one full repaint follows when it is shown
// again.
void TMainWindow::SetSheetAreaVisible(bool visible) {
    SheetView->viewport()->setUpdatesEnabled(visible);
    if (visible) SheetView->Invalidate(QRect());
}

QString TMainWindow::ChooseSaveFileName(const QString& preset, const QString& startFolder) {
    return ChooseFile(true, FilterSaveDocument, startFolder, preset);
}

std::vector<int> TMainWindow::ChooseSheets(int titleMessage, const std::vector<int>& candidates,
                                      const std::vector<int>& preselected) {
    QStringList lines;
    std::vector<int> pre;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int sheet = candidates[i];
        lines << (Document->Sheet(sheet).ReserveSheet ? TPageSelectDlg::ReservedMarker
                                                      : Document->SheetCaption(sheet, true));
        if (std::find(preselected.begin(), preselected.end(), sheet) != preselected.end())
            pre.push_back(int(i));
    }
    PageSelectDlg->setWindowTitle(GetMessage(titleMessage));
    PageSelectDlg->SetLines(lines, pre);
    std::vector<int> chosen;
    if (!RunDialog(*PageSelectDlg)) return chosen;
    for (int line : PageSelectDlg->SelectedLines())
        chosen.push_back(candidates[size_t(line)]);
    return chosen;
}

// ---------------------------------------------------------------------------------------------
// Status bar and rulers

void TMainWindow::ShowStatus(TEditor& sheet, const TStatusTexts& t) {
    // Only the shown sheet writes the status bar. A text equal to kStatusUnchanged leaves its
    // label as it was.
    if (&sheet != SheetArea->Sheet()) return;
    auto set = [](QLabel* l, const QString& text) {
        if (text != kStatusUnchanged) l->setText(text);
    };
    set(CursorXLabel, t.X);
    set(CursorYLabel, t.Y);
    set(DeltaXLabel, t.DX);
    set(DeltaYLabel, t.DY);
    // Lengths get the captions; angles and percentages carry their own signs.
    const QString dy = DeltaYLabel->text();
    // The test reads the label after the update, so it also holds when DY arrived as unchanged.
    const bool captions = !dy.isEmpty() && !dy.contains(QChar(0x00B0)) && !dy.contains('%');
    DeltaXCaptionLabel->setVisible(captions);
    DeltaYCaptionLabel->setVisible(captions);
    ZoomFactorLabel->setText(ZoomLabelText(t.Zoom));
    SheetArea->SetRulerMarkers(t.Position);
}

// A hint code picks its message by position, counting from 1. Ctrl code 2 shows message 5171,
// while Shift code 3 is out of range and hides the key and its hint, as code 0 does. The key
// colours then follow the modifiers held right now.
void TMainWindow::ShowKeyHints(const TKeyHints& hints) {
    auto show = [](QLabel* key, QLabel* hint, int code, std::initializer_list<int> messages) {
        const bool on = code > 0 && code <= int(messages.size());
        key->setVisible(on);
        hint->setVisible(on);
        if (on) hint->setText(QStringLiteral(" = ") + GetMessage(*(messages.begin() + code - 1)));
    };
    show(CtrlKeyLabel, CtrlHintLabel, hints.Ctrl, {5170, 5171, 5172});
    show(ShiftKeyLabel, ShiftHintLabel, hints.Shift, {5173, 5174});
    show(AltKeyLabel, AltHintLabel, hints.Alt, {5175, 5176});
    UpdateKeyHintStates(QGuiApplication::queryKeyboardModifiers());
}

void TMainWindow::UpdateSheetLabels() {
    const TEditor* s = CurrentEditor();
    if (!s) return;
    GridLabel->setText(GridLabelText(s->GridSize, s->Scale, s->UnitDivisor));
    ScaleLabel->setText(QStringLiteral("1:") + FormatTrimmed(s->Scale, 6));
    UnitLabel->setText(UnitText(s->UnitDivisor));
    ZoomFactorLabel->setText(ZoomLabelText(s->Zoom));
}

void TMainWindow::ZoomDialog() {
    TEditor* s = CurrentEditor();
    if (!s) return;
    ValueInputDlg->PrepareNumber(GetMessage(5208), std::nearbyint(s->Zoom * 333.0) / 100, 0.17,
                                  99.9);
    if (!RunDialog(*ValueInputDlg)) return;
    s->SetZoom(float(ValueInputDlg->Value / kShownZoomFactor));
    SheetView->Invalidate(QRect());
    SheetArea->RepaintRulers(true, true);
}

// While held, a modifier's key label turns green with black text. When not held, it is grey with
// white text if its snap is off, and otherwise takes the hint panel's palette. The hint text is
// bold only while its key is held.
void TMainWindow::UpdateKeyHintStates(Qt::KeyboardModifiers mods) {
    const TToolSettings& tools = Settings().Tools;
    struct Row {
        QLabel* key;
        QLabel* hint;
        Qt::KeyboardModifier modifier;
        bool snapOn; // the snap this key suspends
    } rows[] = {
        {CtrlKeyLabel, CtrlHintLabel, Qt::ControlModifier, Settings().View.GridSnap},
        {ShiftKeyLabel, ShiftHintLabel, Qt::ShiftModifier, tools.AngleSnap},
        {AltKeyLabel, AltHintLabel, Qt::AltModifier, tools.ConnectionSnap},
    };
    for (const Row& r : rows) {
        QPalette pal = r.key->palette();
        const bool pressed = (mods & r.modifier) != 0;
        if (pressed) {
            pal.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
            pal.setColor(QPalette::WindowText, Qt::black);
        } else if (!r.snapOn) {
            pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
            pal.setColor(QPalette::WindowText, Qt::white);
        } else {
            pal = KeyHintPanel->palette();
        }
        r.key->setPalette(pal);
        QFont f = r.hint->font();
        f.setBold(pressed);
        r.hint->setFont(f);
    }
}

// A left press on a widget that has a tool option menu opens that menu at the widget's
// bottom-right corner and is consumed. Any press on the grid label opens the grid menu (editor
// only), and one on the zoom label opens the zoom dialog. Every other event goes on to
// QMainWindow.
bool TMainWindow::MouseEventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            if (QMenu* menu = ToolOptionMenuAt(watched, m->position().toPoint())) {
                const auto* b = static_cast<QWidget*>(watched);
                menu->popup(b->mapToGlobal(QPoint(b->width(), b->height())));
                return true;
            }
        }
        if (watched == GridLabel && !IsViewer()) {
            GridMenu->popup(QCursor::pos());
            return true;
        }
        if (watched == ZoomFactorLabel) {
            ZoomDialog();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TMainWindow::RunDialog(QDialog& dialog) {
    // With DialogHook set, the dialog is opened without blocking and handed to the hook, which may
    // accept it. A dialog still open afterwards is rejected, so its result is never left pending.
    // Without a hook, exec runs the dialog modally.
    if (DialogHook) {
        dialog.open();
        DialogHook(dialog);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result() == QDialog::Accepted;
    }
    return dialog.exec() == QDialog::Accepted;
}

// The start folder is used only if it is an existing directory. The preset contributes only its
// file name, joined to that folder: preset "/a/plan" with folder "/docs" starts at "/docs/plan".
// When FileDialogHook is set, it gets the checked folder and the untouched preset instead.
QString TMainWindow::ChooseFile(bool save, const QString& filter, const QString& folder,
                           const QString& preset) {
    const QString start = QFileInfo(folder).isDir() ? folder : QString();
    if (FileDialogHook) return FileDialogHook(save, filter, start, preset);
    const QString initial =
        preset.isEmpty() ? start : QDir(start).filePath(QFileInfo(preset).fileName());
    return save ? QFileDialog::getSaveFileName(this, QString(), initial, filter)
                : QFileDialog::getOpenFileName(this, QString(), initial, filter);
}

// Placing ends before anything else. CancelComponentEditor or the document's New may refuse, and
// then nothing changes. Afterwards the tool goes back to tag 0 with the select button checked.
void TMainWindow::NewDocument() {
    EndPlacing();
    // The editor's sheet is outside the question about changes: it is dealt with first.
    if (!CancelComponentEditor() || !Document->New()) return;
    Q_EMIT ToolChosen(0);
    SelectToolButton->setChecked(true);
}

void TMainWindow::OpenDocument() {
    EndPlacing();
    // Unsaved changes are dealt with before the file dialog, so cancelling the file choice leaves
    // the current document open.
    if (!CancelComponentEditor() || !Document->AskSaveChanges()) return;
    const QString file = ChooseFile(false, FilterOpenDocument, Document->Settings.DocumentFolder);
    if (file.isEmpty()) return;
    Document->Open(file, false);
    SheetView->Invalidate(QRect());
}

void TMainWindow::SaveDocument() {
    Document->Save();
    UpdateCommands();
}

void TMainWindow::SaveDocumentAs() {
    Document->SaveAs();
    SheetView->Invalidate(QRect());
}

void TMainWindow::NewFromTemplate(const QString& file) {
    if (!CancelComponentEditor()) return;
    Document->NewFromTemplate(file);
}

void TMainWindow::SaveAsTemplate() {
    Document->SaveAsTemplate();
}

void TMainWindow::OpenTemplateFolder() {
    const QString folder = Document->Settings.TemplateFolder;
    if (!folder.isEmpty()) ShellOpen(folder);
}

// The menu is rebuilt on each show, and each action also carries its file in its data. The queued
// connection opens the template only after the triggering menu has finished its own handling. With
// no templates the menu is disabled.
void TMainWindow::FillTemplateMenu() {
    NewFromTemplateMenu->clear();
    const QStringList files = Document->TemplateFiles();
    for (const QString& file : files) {
        QAction* a = NewFromTemplateMenu->addAction(QFileInfo(file).completeBaseName());
        a->setData(file);
        connect(
            a, &QAction::triggered, this, [this, file] { NewFromTemplate(file); },
            Qt::QueuedConnection);
    }
    NewFromTemplateMenu->setEnabled(!files.isEmpty());
}

// Lists every document sheet, with the current one checked.
void TMainWindow::FillGotoMenu(QMenu* menu) {
    menu->clear();
    for (int i = 0; i < Document->SheetCount(); ++i) {
        QAction* a = menu->addAction(Document->SheetCaption(i));
        a->setCheckable(true);
        a->setChecked(i == Document->CurrentIndex());
        connect(a, &QAction::triggered, this, [this, i] { GotoSheet(i); });
    }
}

// An item of the copy submenu copies its sheet once, to the end of the document.
void TMainWindow::FillNewSheetMenu() {
    NewSheetMenu->clear();
    QAction* empty = NewSheetMenu->addAction(GetMessage(2110));
    connect(empty, &QAction::triggered, this, [this] { Document->AppendNewSheet(); });
    QMenu* copy = NewSheetMenu->addMenu(GetMessage(2111));
    for (int i = 0; i < Document->SheetCount(); ++i) {
        QAction* a = copy->addAction(Document->SheetCaption(i));
        connect(a, &QAction::triggered, this,
                [this, i] { CopySheets(i, Document->SheetCount(), 1); });
    }
}

// Indices out of range and the current index are ignored.
void TMainWindow::GotoSheet(int index) {
    // The component editor's sheet stays shown until it is saved or cancelled.
    if (ComponentEditorOpen()) return;
    if (index < 0 || index >= Document->SheetCount() || index == Document->CurrentIndex()) return;
    Document->ShowSheet(index);
}

// The shown sheet is synced first, so a copy of it carries its current scroll position and no
// floating pasted elements. Position and count are written only when the dialog is accepted.
bool TMainWindow::ChooseInsertPosition(bool copy, int& position, int& count) {
    if (TSheet* s = Document->CurrentSheet()) SyncShownSheet(*s);
    InsertSheetDlg->Prepare(Document->SheetCount(), Document->CurrentIndex(), copy);
    if (!RunDialog(*InsertSheetDlg)) return false;
    position = InsertSheetDlg->Position();
    count = InsertSheetDlg->Count();
    return true;
}

void TMainWindow::NewSheet() {
    int position = 0, count = 1;
    if (!ChooseInsertPosition(false, position, count)) return;
    Document->InsertNewSheet(position);
}

void TMainWindow::CopySheet() {
    int position = 0, count = 1;
    if (!ChooseInsertPosition(true, position, count)) return;
    CopySheets(Document->CurrentIndex(), position, count);
}

void TMainWindow::CopySheets(int source, int position, int count) {
    Document->CopySheet(source, position, count);
}

void TMainWindow::DeleteSheet() {
    Document->DeleteCurrentSheet();
}

// The dialog returns the new order as old indices. An identity order such as {0, 1, 2} leaves the
// document alone, while {0, 2, 1} sorts it.
void TMainWindow::SortSheets() {
    QStringList captions;
    for (int i = 0; i < Document->SheetCount(); ++i)
        captions << Document->SheetCaption(i, true);
    SortSheetsDlg->SetCaptions(captions, Document->CurrentIndex());
    if (!RunDialog(*SortSheetsDlg)) return;
    const std::vector<int> order = SortSheetsDlg->Order();
    bool changed = false;
    for (size_t i = 0; i < order.size(); ++i)
        changed |= order[i] != int(i);
    if (changed) Document->SortSheets(order);
}

// After the move, the document is told explicitly that its sheets changed, and the view is
// repainted.
void TMainWindow::TabMoved(int from, int to) {
    if (from == to) return;
    Document->MoveSheet(from, to);
    Document->SheetsChanged();
    SheetView->Invalidate(QRect());
}

// The position comes from the insert dialog before the file is chosen; a cancel at either step
// loads nothing.
void TMainWindow::LoadSheet() {
    int position = 0, count = 1;
    if (!ChooseInsertPosition(false, position, count)) return;
    const QString file = ChooseFile(false, FilterSheetFile, Document->Settings.DocumentFolder);
    if (file.isEmpty()) return;
    Document->LoadSheetFile(file, position);
}

// A chosen name without a suffix gets "blt"; a cancelled dialog saves nothing.
void TMainWindow::SaveSheet() {
    const QString file =
        DefaultSuffix(ChooseFile(true, FilterSheetFile, Document->Settings.DocumentFolder), "blt");
    if (!file.isEmpty()) Document->SaveSheetFile(file);
}

void TMainWindow::EditFormSheet() {
    Document->ToggleFormSheetEditing();
}

// With one sheet, the form sheet goes to it without asking. With more, all sheets are offered with
// the current one preselected, and an empty choice cancels.
void TMainWindow::LoadFormSheet() {
    if (!Document->CurrentSheet()) return;
    std::vector<int> sheets{Document->CurrentIndex()};
    if (Document->SheetCount() > 1) {
        std::vector<int> all(static_cast<size_t>(Document->SheetCount()));
        for (int i = 0; i < Document->SheetCount(); ++i)
            all[size_t(i)] = i;
        sheets = ChooseSheets(5050, all, sheets);
        if (sheets.empty()) return;
    }
    const QString file = ChooseFile(false, FilterFormSheet, Document->Settings.FormSheetFolder);
    if (file.isEmpty()) return;
    Document->LoadFormSheet(file, sheets);
    SheetView->Invalidate(QRect());
    UpdateCommands();
}

// A chosen name without a suffix gets "sbk"; a cancelled dialog saves nothing.
void TMainWindow::SaveFormSheet() {
    const QString file =
        DefaultSuffix(ChooseFile(true, FilterFormSheet, Document->Settings.FormSheetFolder), "sbk");
    if (!file.isEmpty()) Document->SaveFormSheet(file);
}

void TMainWindow::RemoveFormSheet() {
    Document->RemoveFormSheetCommand();
    SheetView->Invalidate(QRect());
    UpdateCommands();
}
