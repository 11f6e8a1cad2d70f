// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's sheet area and document commands: the "&Datei", "B&latt" and "&Formblatt"
// menus, the tool bars, the sheet tabs, the pages panel, the status read-out, and the
// TDocumentHost calls that keep all of them in step with the document.
#include "app/gui/mainwindow.h"
#include "app/gui/libraryhost.h"

#include "app/settings.h"
#include "document/gui/PagesPanel.h"
#include "document/gui/SheetDialogs.h"
#include "document/gui/SheetTabs.h"
#include "document/sheetproperties.h"
#include "document/uservars.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/ElementeAusserhalbDlg.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "editor/gui/cursors.h"
#include "editor/nodecommands.h"
#include "editor/selection.h"
#include "elements/bauteil.h"
#include "editor/toolpresets.h"
#include "editor/viewplan.h"
#include "editor/viewsettings.h"
#include "elements/Polyline.h"
#include "output/gui/PageSelectDlg.h"
#include "output/gui/WertEingabeDlg.h"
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

QString DefaultSuffix(const QString& file, const char* suffix) {
    if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
    return file + QLatin1Char('.') + QLatin1String(suffix);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building

void TForm1::BuildNodeMenu() {
    Knoten_Popup = Named(new QMenu(this), "Knoten_Popup");
    const std::pair<QAction**, const char*> items[] = {
        {&KnotenEntfernen1, "KnotenEntfernen1"},       {&KnotenAmRaster1, "KnotenAmRaster1"},
        {&AlleKnotenAmRaster1, "AlleKnotenAmRaster1"}, {&LinieAuftrennen1, "LinieAuftrennen1"},
        {&LinienVerbinden1, "LinienVerbinden1"},
    };
    for (auto [item, name] : items) {
        *item = Named(Knoten_Popup->addAction(QString()), name);
        QAction* a = *item;
        connect(a, &QAction::triggered, this, [this, a] { RunNodeCommand(a); });
    }
}

void TForm1::BuildSheetMenus() {
    Popup_NeuesBlatt = Named(new QMenu(this), "Popup_NeuesBlatt");
    connect(Popup_NeuesBlatt, &QMenu::aboutToShow, this, &TForm1::FillNewSheetMenu);
    Popup_GotoPage = Named(new QMenu(this), "Popup_GotoPage");
    connect(Popup_GotoPage, &QMenu::aboutToShow, this, [this] { FillGotoMenu(Popup_GotoPage); });
}

QWidget* TForm1::BuildSheetArea() {
    // Grid snap is read by the sheets from the view settings.
    if (auto* snap = findChild<QToolButton*>(QStringLiteral("SB_Rasterfang")))
        connect(snap, &QToolButton::toggled, this,
                [](bool on) { g_SheetViewSettings.RasterFang = on; });
    P_SheetArea = new TSheetArea;
    ScrollBox_Editor = P_SheetArea->ScrollBox_Editor;
    Panel_Tabs = new TSheetTabStrip;
    Panel_Tabs->SB_NeuesBlatt->setMenu(Popup_NeuesBlatt);
    Panel_Tabs->SB_GotoPage->setMenu(Popup_GotoPage);
    connect(P_SheetArea, &TSheetArea::FormSheetBarClosed, this,
            &TForm1::HintergrundbearbeitenClick);
    TSheetTabs* tabs = Panel_Tabs->TabSet;
    connect(tabs, &TSheetTabs::TabClicked, this, &TForm1::GotoSheet);
    connect(tabs, &TSheetTabs::TabMoved, this, &TForm1::TabMoved);
    connect(tabs, &TSheetTabs::TabContextMenu, this, [this](int, QPoint at) {
        if (!IsViewer()) Popup_Tab->popup(at);
    });

    auto* column = Named(new QWidget, "P_SheetColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_SheetArea, 1);
    layout->addWidget(Panel_Tabs);

    SplitterPanels = Named(new QSplitter(Qt::Horizontal), "SplitterPanels");
    SplitterPanels->addWidget(column);
    SplitterPanels->setStretchFactor(0, 1);
    // A panel dragged to nothing would come back at no width.
    SplitterPanels->setChildrenCollapsible(false);
    BuildSidePanels();
    return SplitterPanels;
}

void TForm1::BuildSidePanels() {
    QLabel* title = nullptr;
    QToolButton* free = nullptr;
    QToolButton* close = nullptr;
    // From the sheet area outwards: search, properties, sheet list.
    P_Suchen =
        PanelFrame("P_Suchen", title, free, close, "L_SuchenTitel", "SB_SuchenFree", "SB_SuchenX");
    BuildSearchPanel(free, close);
    P_Eigenschaften = PanelFrame("P_Eigenschaften", title, free, close, "L_EigenschaftenTitel",
                                 "SB_EigenschaftenFree", "SB_EigenschaftenX");
    connect(free, &QToolButton::clicked, this, [this] { SetPropertiesFree(true); });
    connect(close, &QToolButton::clicked, this, [this] { TB_Eigenschaften->setChecked(false); });
    EigenschaftenPanel = new TEigenschaftenPanel;
    P_Eigenschaften->layout()->addWidget(EigenschaftenPanel);
    EigenschaftenDlg = new TEigenschaftenDlg(this);
    EigenschaftenFree = new TEigenschaftenFenster(this);
    connect(EigenschaftenFree, &TEigenschaftenFenster::Closed, this, &TForm1::DockProperties);
    connect(EigenschaftenPanel, &TEigenschaftenPanel::SheetPropertiesChanged, this,
            &TForm1::SheetPropertiesEdited);
    connect(EigenschaftenPanel, &TEigenschaftenPanel::PresetChanged, this, [this] {
        if (!m_toolPreset) return;
        if (m_menuPresetTag)
            StoreMenuPreset(m_menuPresetTag, *m_toolPreset);
        else
            StoreToolPreset(m_toolPresetMode, *m_toolPreset);
    });
    connect(EigenschaftenPanel, &TEigenschaftenPanel::ElementsChanged, this, [this](bool geometry) {
        UpdateCommands();
        if (geometry) UpdateCheckOutside();
    });
    connect(EigenschaftenPanel, &TEigenschaftenPanel::AlignRequested, this, [this](QPoint at) {
        if (Popup_Ausrichten) Popup_Ausrichten->popup(at);
    });
    EigenschaftenPanel->SetDocument(Document.get());
    connect(EigenschaftenPanel, &TEigenschaftenPanel::ElementShowRequested, this,
            [this](TElement* element) { ShowElement(*element); });
    connect(EigenschaftenPanel, &TEigenschaftenPanel::BitmapExplorerRequested, this,
            [this] { BitmapExplorer1Click(); });
    connect(EigenschaftenPanel, &TEigenschaftenPanel::FormSheetGenerateRequested, this,
            &TForm1::FormblattCreateClick);
    connect(EigenschaftenPanel, &TEigenschaftenPanel::ContactMirrorRequested, this,
            [this] { Kontaktspiegel1Click(); });
    P_Pages =
        PanelFrame("P_Pages", title, free, close, "L_PagesTitel", "SB_PagesFree", "SB_PagesX");
    PagesContent = new TSheetListPanel;
    P_Pages->layout()->addWidget(PagesContent);
    connect(free, &QToolButton::clicked, this, [this] { SetPagesFree(true); });
    connect(close, &QToolButton::clicked, this, [this] { TB_Pages->setChecked(false); });
    for (QWidget* panel : {P_Suchen, P_Eigenschaften, P_Pages})
        SplitterPanels->addWidget(panel);
    for (int i = 1; i <= 3; ++i)
        SplitterPanels->setStretchFactor(i, 0);

    PagesFree = new TPagesPanel(this);
    connect(PagesFree, &TPagesPanel::Closed, this, [this] { SetPagesFree(false); });

    connect(TB_Eigenschaften, &QToolButton::toggled, this, [this](bool on) {
        if (on && Settings().Tools.AlteDialoge) {
            // The panel is shown in its dialog instead.
            const QSignalBlocker block(TB_Eigenschaften);
            TB_Eigenschaften->setChecked(false);
            Blatteinrichten1Click();
            return;
        }
        if (EigenschaftenFree->isVisible()) EigenschaftenFree->close();
        DockProperties();
        ShowDockedPanel(P_Eigenschaften, on);
    });
    connect(TB_Pages, &QToolButton::toggled, this, [this](bool on) {
        if (PagesFree->isVisible()) PagesFree->close();
        ShowDockedPanel(P_Pages, on);
    });

    TSheetListPanel* list = PagesContent;
    // Every action of the panel, plain selection too, counts as a change of the document.
    connect(list, &TSheetListPanel::RowSelected, this, [this](int row) {
        GotoSheet(row);
        Document->Modified = true;
    });
    connect(list, &TSheetListPanel::RowMoved, this,
            [this](int from, int to) { TabMoved(from, to); });
    connect(list, &TSheetListPanel::DeleteRequested, this, &TForm1::Blattlschen1Click);
    connect(list, &TSheetListPanel::NewSheetRequested, this,
            [this](int position) { Document->InsertNewSheet(position); });
    connect(list, &TSheetListPanel::CopyRequested, this,
            [this](int source, int position) { CopySheets(source, position, 1); });
    connect(list, &TSheetListPanel::CopyMoreRequested, this, &TForm1::Blattkopieren2Click);
    connect(list, &TSheetListPanel::PropertiesRequested, this, &TForm1::Blatteinrichten1Click);
    connect(list, &TSheetListPanel::TableOfContentsRequested, this,
            &TForm1::Inhaltsverzeichnis1Click);
}

void TForm1::ShowDockedPanel(QWidget* panel, bool on) {
    if (!on) RememberDockedWidth(panel);
    // In the full-screen view the panel's state is kept for the return.
    panel->setVisible(on && !m_fullScreen);
    if (on && !m_fullScreen) RestoreDockedWidth(panel);
    // While the sheet list is docked it replaces the tabs.
    if (panel == P_Pages) {
        Panel_Tabs->setVisible(!on && !m_fullScreen);
        if (on) RefreshSheetControls();
    }
}

void TForm1::DockProperties() {
    if (EigenschaftenPanel->parentWidget() == P_Eigenschaften) return;
    EigenschaftenDlg->hide();
    P_Eigenschaften->layout()->addWidget(EigenschaftenPanel);
    EigenschaftenPanel->show();
}

void TForm1::SetPropertiesFree(bool free) {
    if (!free) {
        if (EigenschaftenFree->isVisible()) EigenschaftenFree->close();
        return;
    }
    const QPoint at = P_Eigenschaften->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 10);
    const QSize size = P_Eigenschaften->size();
    TB_Eigenschaften->setChecked(false); // hides the docked frame, which keeps the panel
    EigenschaftenFree->TakePanel(EigenschaftenPanel);
    EigenschaftenFree->move(at);
    EigenschaftenFree->resize(size);
    EigenschaftenFree->show();
    RefreshProperties();
}

void TForm1::Blatteinrichten1Click() {
    if (IsViewer() || !Document->CurrentSheet()) return;
    RefreshProperties();
    if (!Settings().Tools.AlteDialoge) {
        // A free window stays where it is.
        if (EigenschaftenFree->isVisible()) {
            EigenschaftenFree->raise();
            return;
        }
        TB_Eigenschaften->setChecked(true);
        DockProperties();
        return;
    }
    TB_Eigenschaften->setChecked(false);
    EigenschaftenDlg->TakePanel(EigenschaftenPanel);
    EigenschaftenDlg->Place();
    EigenschaftenDlg->show();
    EigenschaftenDlg->raise();
}

void TForm1::RefreshProperties() {
    // Library entries stay in the panel until the sheet's selection is wanted again.
    if (LibraryHost && LibraryHost->KeepsProperties()) return;
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) {
        EigenschaftenPanel->ShowNothing();
        EigenschaftenPanel->setEnabled(false);
        return;
    }
    EigenschaftenPanel->ShowSheet(ReadSheetProperties(*s), s->ComponentEditorSheet);
    // A preset chosen in the settings menu stays until a selection or a tool takes its place.
    if (m_menuPresetTag) {
        if (m_toolPreset && EigenschaftenPanel->ShowsPreset(m_toolPreset.get())) return;
        m_menuPresetTag = 0;
        m_toolPreset.reset();
    }
    const std::vector<TElement*> selected = s->Selection().SelectedList();
    // A drawing tool with nothing selected: its preset.
    if (selected.empty() && ToolPresetMessage(s->Mode)) {
        if (!m_toolPreset || m_toolPresetMode != s->Mode) {
            m_toolPreset = MakeToolPreset(s->Mode);
            m_toolPresetMode = s->Mode;
        }
        if (m_toolPreset && !EigenschaftenPanel->ShowsPreset(m_toolPreset.get()))
            EigenschaftenPanel->ShowPreset(m_toolPreset.get(),
                                           GetMessage(ToolPresetMessage(s->Mode)),
                                           s->Mode == TToolMode::Text);
        return;
    }
    EigenschaftenPanel->ShowElements(s, selected);
    m_toolPreset.reset();
}

void TForm1::ShowElementProperties(TEditor& sheet, TElement& element) {
    if (&sheet != P_SheetArea->Sheet()) return;
    if (LibraryHost) LibraryHost->ReturnToSheet();
    // With the panel shown, a component's properties are its symbol: the component editor.
    if (element.TypeCode == etBauteil && EigenschaftenPanel->isVisible() &&
        OpenComponentEditor(static_cast<TBauteil&>(element), false))
        return;
    // The panel comes up with the selection's categories.
    Blatteinrichten1Click();
}

void TForm1::ShowNodeMenu(TEditor& sheet, TElement& element, int node, QPoint client) {
    if (&sheet != P_SheetArea->Sheet() || IsViewer()) return;
    const TNodeMenu m = NodeMenuOf(element, node);
    KnotenEntfernen1->setEnabled(m.Remove);
    LinieAuftrennen1->setVisible(m.LineItems);
    LinieAuftrennen1->setEnabled(m.Split);
    LinienVerbinden1->setVisible(m.LineItems);
    LinienVerbinden1->setEnabled(m.Join);
    m_nodeSheet = &sheet;
    m_nodeElement = &element;
    m_node = node;
    // The menu takes the release of the right button that opened it; the sheet must still
    // learn that the button is up, or it goes on swallowing keys as if it were held.
    connect(
        Knoten_Popup, &QMenu::aboutToHide, this,
        [this, client] {
            if (TEditor* s = m_nodeSheet; s && s == P_SheetArea->Sheet())
                s->MouseUp(client, Qt::RightButton,
                           QGuiApplication::mouseButtons() & ~Qt::RightButton,
                           QGuiApplication::keyboardModifiers());
        },
        Qt::SingleShotConnection);
    Knoten_Popup->popup(ScrollBox_Editor->viewport()->mapToGlobal(client));
}

void TForm1::RunNodeCommand(QAction* item) {
    TEditor* s = m_nodeSheet;
    // The menu acts on the node it was opened for, as long as that element still shows its nodes.
    if (!s || s != CurrentEditor() || !m_nodeElement ||
        s->Selection().NodeHandles().Element != m_nodeElement)
        return;
    TElement& e = *m_nodeElement;
    bool changed = false;
    if (item == KnotenEntfernen1) {
        changed = RemoveNode(*s, e, m_node);
    } else if (item == KnotenAmRaster1) {
        changed = AlignNodeToGrid(*s, e, m_node);
    } else if (item == AlleKnotenAmRaster1) {
        changed = AlignAllNodesToGrid(*s, e);
    } else if (item == LinieAuftrennen1 && e.TypeCode == etPolyLine) {
        changed = SplitLine(*s, static_cast<TPolyLine&>(e), m_node) != nullptr;
    } else if (item == LinienVerbinden1 && e.TypeCode == etPolyLine) {
        changed = JoinLines(*s, static_cast<TPolyLine&>(e), m_node);
        if (!changed) Prompts().Information(GetMessage(2505));
    }
    if (changed) Document->Modified = true;
    s->Selection().ShowAllHandles();
    UpdateCommands();
    RefreshProperties();
    UpdateCheckOutside();
}

void TForm1::UpdateCheckOutside() {
    if (!TB_CheckAusserhalbAction) return; // before the tool bars are built
    const TEditor* s = CurrentEditor();
    const bool outside = s && !IsViewer() && !CheckOutside(*s).empty();
    TB_CheckAusserhalbSeparator->setVisible(outside);
    TB_CheckAusserhalbAction->setVisible(outside);
}

void TForm1::TB_CheckAusserhalbClick() {
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) return;
    const std::vector<TElement*> outside = CheckOutside(*s);
    if (outside.empty()) {
        UpdateCheckOutside();
        Prompts().Information(GetMessage(8534));
        return;
    }
    ElementeAusserhalbDlg->Prepare(int(outside.size()));
    if (!RunDialog(*ElementeAusserhalbDlg)) return;
    switch (ElementeAusserhalbDlg->Choice) {
    case TElementeAusserhalbDlg::TChoice::Delete:
        DeleteElements(*s, outside);
        break;
    case TElementeAusserhalbDlg::TChoice::MoveInside:
        MoveElementsInside(*s, outside);
        break;
    case TElementeAusserhalbDlg::TChoice::None:
        return;
    }
    Document->Modified = true;
    UpdateCheckOutside();
}

void TForm1::ApplyDeviceScale() {
    TEditor* s = CurrentEditor();
    const QScreen* screen = ScrollBox_Editor->screen();
    if (!s || !screen) return;
    s->Selection().SetDeviceScale(screen->devicePixelRatio() * screen->logicalDotsPerInchX() /
                                  96.0);
}

void TForm1::SheetPropertiesEdited(const TSheetProperties& values) {
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) return;
    const int changed = ApplySheetProperties(*Document, *s, values);
    if (changed & SheetChangedSize) s->SetZoom(s->Zoom); // the canvas takes the new size
    if (changed & (SheetChangedSize | SheetChangedScale | SheetChangedZoneGrid)) {
        ScrollBox_Editor->Invalidate(QRect());
        P_SheetArea->RepaintRulers(true, true);
    }
    if (changed & SheetChangedScale) UpdateSheetLabels();
    if (changed & SheetChangedSize) UpdateCheckOutside();
    // The panel shows what the sheet took (values kept within their limits).
    RefreshProperties();
}

void TForm1::SetPagesFree(bool free) {
    if (free) {
        const QPoint at = P_Pages->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 10);
        const QSize size = P_Pages->size();
        PagesFree->TakeContent(PagesContent);
        TB_Pages->setChecked(false);
        PagesFree->move(at);
        PagesFree->resize(size);
        PagesFree->show();
        RefreshSheetControls();
    } else {
        P_Pages->layout()->addWidget(PagesContent);
    }
}

void TForm1::ApplyPanelSettings() {
    // Widths are set as each panel is shown (ShowDockedPanel).
    const TPanelSettings::Panel& pages = Settings().Panels.Pages;
    ApplySearchSettings();
    if (IsViewer()) return;
    const TPanelSettings::Panel& props = Settings().Panels.Eigenschaften;
    if (Settings().Tools.AlteDialoge) {
        TB_Eigenschaften->setChecked(false);
    } else if (props.FreeDlgVisible) {
        EigenschaftenFree->TakePanel(EigenschaftenPanel);
        EigenschaftenFree->setGeometry(props.X, props.Y, props.W, props.H);
        EigenschaftenFree->show();
    } else {
        TB_Eigenschaften->setChecked(props.Visible);
    }
    // Categories keep their folded state between runs, keyed by their names.
    for (const auto& [name, collapsed] : Settings().PropPanelCollapsed)
        if (auto* c = EigenschaftenPanel->findChild<TCategoryPanel*>(name))
            c->SetCollapsed(collapsed);
    if (pages.FreeDlgVisible) {
        PagesFree->TakeContent(PagesContent);
        PagesFree->setGeometry(pages.X, pages.Y, pages.W, pages.H);
        PagesFree->show();
    } else {
        TB_Pages->setChecked(pages.Visible);
    }
}

void TForm1::RememberPanelSettings() {
    if (!Settings().DeferredSectionsRead || IsViewer()) return;
    RememberSearchSettings();
    TPanelSettings::Panel& pages = Settings().Panels.Pages;
    TPanelSettings::Panel& props = Settings().Panels.Eigenschaften;
    // With "AlteDialoge" the docked panel is not used; its stored state stays.
    if (!Settings().Tools.AlteDialoge) {
        props.Visible = TB_Eigenschaften->isChecked();
        props.FreeDlgVisible = EigenschaftenFree->isVisible();
    }
    RememberDockedWidth(P_Eigenschaften);
    if (EigenschaftenFree->isVisible()) {
        const QRect g = EigenschaftenFree->geometry();
        props.X = g.x();
        props.Y = g.y();
        props.W = g.width();
        props.H = g.height();
    }
    auto& collapsed = Settings().PropPanelCollapsed;
    for (TCategoryPanel* c : EigenschaftenPanel->findChildren<TCategoryPanel*>()) {
        const QString name = c->objectName();
        auto entry = std::find_if(collapsed.begin(), collapsed.end(),
                                  [&](const auto& e) { return e.first == name; });
        if (entry != collapsed.end())
            entry->second = c->Collapsed();
        else
            collapsed.emplace_back(name, c->Collapsed());
    }
    pages.Visible = TB_Pages->isChecked();
    RememberDockedWidth(P_Pages);
    pages.FreeDlgVisible = PagesFree->isVisible();
    if (pages.FreeDlgVisible) {
        const QRect g = PagesFree->geometry();
        pages.X = g.x();
        pages.Y = g.y();
        pages.W = g.width();
        pages.H = g.height();
    }
}

void TForm1::ConnectSheetHooks() {
    TLifecycleHooks& h = m_lifecycle->Hooks;
    h.SetSheetColors = [] {
        g_SheetViewSettings = Settings().View;
        ShareToolSettings(Settings().Tools);
    };
    h.RepaintSheet = [this] {
        ScrollBox_Editor->Invalidate(QRect());
        P_SheetArea->RepaintRulers(true, true);
    };
    h.ZoomToWholeSheet = [this] {
        if (TEditor* s = CurrentEditor()) s->ZoomSheet();
    };
    h.SetGrid = [this](int pitch) {
        TEditor* s = CurrentEditor();
        if (!s) return;
        s->SetGrid(pitch);
        // A grid made visible by the new pitch stays visible.
        Settings().View.Kontrast = g_SheetViewSettings.Kontrast;
        UpdateSheetLabels();
    };
    h.SheetCaptionsChanged = [this] { RefreshSheetControls(); };
    connect(this, &TForm1::ToolChosen, this, [this](int tag) {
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
            EigenschaftenPanel->isVisible())
            EigenschaftenPanel->FocusTextField();
    });
}

void TForm1::TranslateDocumentCommands() {
    const std::pair<QAction*, int> items[] = {
        {KnotenEntfernen1, 2500}, {KnotenAmRaster1, 2501},  {AlleKnotenAmRaster1, 2502},
        {LinieAuftrennen1, 2503}, {LinienVerbinden1, 2504},
    };
    for (auto [a, id] : items)
        a->setText(GetMessage(id));
    L_DXCaption->setText(GetMessage(5200));
    L_DYCaption->setText(GetMessage(5201));
    findChild<QLabel*>(QStringLiteral("L_EigenschaftenTitel"))->setText(GetMessage(8399));
    EigenschaftenPanel->Translate();
    EigenschaftenDlg->Translate();
    EigenschaftenFree->Translate();
    TranslateSearch();
    findChild<QLabel*>(QStringLiteral("L_PagesTitel"))->setText(GetMessage(7750));
    PagesFree->setWindowTitle(GetMessage(7750));
    PagesContent->Translate();
    P_SheetArea->Translate();
    WertEingabeDlg->Translate();
    PageSelectDlg->Translate();
    BlattEinfuegenDlg->Translate();
    BlattSortierenDlg->Translate();
    ElementeAusserhalbDlg->Translate();
    UpdateSheetLabels();
}

void TForm1::HideDocumentEditing() {
    // The command table hides the editing commands themselves.
    UpdateCommands();
    Panel_Tabs->SB_NeuesBlatt->setVisible(false);
    // The search toggle is all the viewer keeps of ToolBar2.
    TB_CheckAusserhalbSeparator->setVisible(false);
    // A separator stays only between two visible groups.
    QAction* pending = nullptr;
    bool any = false;
    for (QAction* a : ToolBar1->actions()) {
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

void TForm1::SheetsChanged() {
    RefreshSheetControls();
}

void TForm1::RefreshSheetControls() {
    const TDocument& doc = *Document;
    std::vector<TSheetTabs::TTab> tabs;
    std::vector<TSheetListPanel::TRow> rows;
    for (int i = 0; i < doc.SheetCount(); ++i) {
        const TSheet& s = doc.Sheet(i);
        // The component editor's sheet is no page of the document (and always the last).
        if (s.ComponentEditorSheet) continue;
        const QString hint = ReplaceUserVariables(s.SheetDescription, doc.UserVariables);
        tabs.push_back({doc.TabText(i), s.ReserveSheet, hint});
        QString name = s.ReserveSheet ? doc.SheetCaption(i) : s.SheetName;
        if (name.contains(QLatin1Char('<')) && name.contains(QLatin1Char('>')))
            name = ReplaceUserVariables(name, doc.UserVariables);
        rows.push_back({QString::number(i + 1), name, hint});
    }
    Panel_Tabs->TabSet->SetTabs(std::move(tabs), doc.CurrentIndex());
    if (P_Pages->isVisible() || PagesFree->isVisible())
        PagesContent->SetRows(rows, doc.CurrentIndex());
    UpdateCommands();
}

void TForm1::CurrentSheetChanged() {
    TEditor* s = CurrentEditor();
    if (!s) {
        P_SheetArea->SetSheet(nullptr);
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
    P_SheetArea->SetSheet(s);
    ScrollBox_Editor->Invalidate(QRect());
    if (m_zoomOnShow == s) {
        m_zoomOnShow = nullptr;
        s->ZoomSheet();
    } else {
        s->ScrollTo(s->ScrollPosition);
    }
    P_SheetArea->RepaintRulers(true, true);
    P_SheetArea->ShowFormSheetBar(s->FormSheetEditing);
    UpdateSheetLabels();
    RefreshSheetControls();
    RefreshProperties();
    ApplyDeviceScale();
    UpdateCheckOutside();
}

void TForm1::PageLabelsChanged() {
    if (ScrollBox_Editor) ScrollBox_Editor->Invalidate(QRect());
}

void TForm1::FormSheetEditingChanged() {
    const TEditor* s = CurrentEditor();
    P_SheetArea->ShowFormSheetBar(s && s->FormSheetEditing);
    ScrollBox_Editor->Invalidate(QRect());
    UpdateCommands();
}

std::unique_ptr<TSheet> TForm1::MakeSheet() {
    return std::make_unique<TEditor>();
}

void TForm1::SheetCreated(TSheet& created) {
    TEditor& sheet = *EditorOf(&created);
    sheet.OnScrolled = [this](TEditor& s, bool h, bool v) {
        if (&s == P_SheetArea->Sheet()) P_SheetArea->RepaintRulers(h, v);
    };
    sheet.OnStatus = [this](TEditor& s, const TStatusTexts& t) { ShowStatus(s, t); };
    sheet.OnKeyHints = [this](TEditor& s, const TKeyHints& k) {
        if (&s == P_SheetArea->Sheet()) ShowKeyHints(k);
    };
    sheet.ChoosePictureFile = [this](TEditor&) {
        const QString file =
            ChooseFile(false, QStringLiteral("Bitmaps (*.BMP *.bmp *.JPG *.jpg *.JPEG *.jpeg)"),
                       Settings().Folders.Bitmap, QString());
        if (!file.isEmpty()) Settings().Folders.Bitmap = QFileInfo(file).absolutePath();
        return file;
    };
    sheet.OnToolDone = [this](TEditor& s) {
        if (&s != P_SheetArea->Sheet()) return;
        // The viewer's resting tool is the zoom tool, the editor's the selection tool.
        if (IsViewer())
            HotkeyButtons[hkZoom]->click();
        else
            TB_Standard->click();
    };
    sheet.OnBusy = [this](TEditor& s, bool busy) {
        if (&s != P_SheetArea->Sheet()) return;
        // While an element is under construction no command may change the sheet beneath it.
        menuBar()->setEnabled(!busy);
        ToolBar1->setEnabled(!busy);
        TB_Modus->setEnabled(!busy);
    };
    sheet.OnHint = [this](TEditor& s, const QString& hint1, const QString& hint2) {
        if (&s != P_SheetArea->Sheet()) return;
        L_Hint1->setText(hint1);
        L_Hint2->setText(hint2);
    };
    sheet.OnCursor = [this](TEditor& s, TCursorKind kind) {
        if (&s != P_SheetArea->Sheet()) return;
        ScrollBox_Editor->viewport()->setCursor(CursorFor(kind, devicePixelRatioF()));
    };
    sheet.OnSelectionChanged = [this](TEditor& s) {
        if (&s != P_SheetArea->Sheet()) return;
        m_menuPresetTag = 0;
        if (LibraryHost) LibraryHost->ReturnToSheet();
        UpdateCommands();
        RefreshProperties();
        UpdateCheckOutside();
        // A text box just drawn is selected: its text is typed in the panel.
        if (s.Mode == TToolMode::TextBox && EigenschaftenPanel->isVisible())
            EigenschaftenPanel->FocusTextField();
    };
    sheet.OnNodeMenu = [this](TEditor& s, TElement& e, int node, QPoint client) {
        ShowNodeMenu(s, e, node, client);
    };
    sheet.OnShowProperties = [this](TEditor& s, TElement& e) { ShowElementProperties(s, e); };
    sheet.OnElementMenu = [this](TEditor& s, QPoint client) { ShowPlanPopup(s, client); };
    sheet.OnHistoryChanged = [this](TEditor& s) {
        if (&s == P_SheetArea->Sheet()) UpdateCommands();
    };
    sheet.OnModeChanged = [this](TEditor& s) {
        if (&s != P_SheetArea->Sheet()) return;
        // SPACE lent the zoom tool: its button shows while held, and the pointer goes back to
        // where it was when SPACE is released.
        if (s.Mode == TToolMode::Zoom) {
            m_pointerBeforeZoom = QCursor::pos();
        } else if (m_pointerBeforeZoom) {
            QCursor::setPos(*m_pointerBeforeZoom);
            m_pointerBeforeZoom.reset();
        }
        for (QToolButton* b : TB_Modus->findChildren<QToolButton*>()) {
            const QVariant tag = b->property("Tag");
            if (tag.isValid() && ToolModeOfTag(tag.toInt()) == s.Mode) {
                b->setChecked(true);
                break;
            }
        }
    };
    ConnectTransformHooks(sheet);
    sheet.SetMode(ToolModeOfTag(m_toolTag));
    // A sheet the user creates is shown whole; sheets of a file keep their stored view.
    m_zoomOnShow = Document->IsLoading() ? nullptr : &sheet;
}

void TForm1::SyncShownSheet(TSheet& sheet) {
    TEditor* shown = P_SheetArea->Sheet();
    if (!shown || shown != &sheet) return;
    // The document is saved or the sheet left: floating pasted elements must not stay in it.
    EndPlacing();
    sheet.ScrollPosition = shown->Scroll();
}

void TForm1::SheetDeleting(TSheet& sheet) {
    if (P_SheetArea->Sheet() == &sheet) P_SheetArea->SetSheet(nullptr);
    if (m_nodeSheet == &sheet) m_nodeSheet = nullptr;
    if (m_zoomOnShow == &sheet) m_zoomOnShow = nullptr;
}

void TForm1::SetBusy(bool busy) {
    if (busy) {
        if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void TForm1::SetSheetAreaVisible(bool visible) {
    ScrollBox_Editor->viewport()->setUpdatesEnabled(visible);
    if (visible) ScrollBox_Editor->Invalidate(QRect());
}

QString TForm1::ChooseSaveFileName(const QString& preset, const QString& startFolder) {
    return ChooseFile(true, FilterSaveDocument, startFolder, preset);
}

std::vector<int> TForm1::ChooseSheets(int titleMessage, const std::vector<int>& candidates,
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

void TForm1::ShowStatus(TEditor& sheet, const TStatusTexts& t) {
    if (&sheet != P_SheetArea->Sheet()) return;
    auto set = [](QLabel* l, const QString& text) {
        if (text != kStatusUnchanged) l->setText(text);
    };
    set(L_KX, t.X);
    set(L_KY, t.Y);
    set(L_DX, t.DX);
    set(L_DY, t.DY);
    // Lengths get the captions; angles and percentages carry their own signs.
    const QString dy = L_DY->text();
    const bool captions = !dy.isEmpty() && !dy.contains(QChar(0x00B0)) && !dy.contains('%');
    L_DXCaption->setVisible(captions);
    L_DYCaption->setVisible(captions);
    L_Zoomfaktor->setText(ZoomLabelText(t.Zoom));
    P_SheetArea->SetRulerMarkers(t.Position);
}

void TForm1::ShowKeyHints(const TKeyHints& hints) {
    auto show = [](QLabel* key, QLabel* hint, int code, std::initializer_list<int> messages) {
        const bool on = code > 0 && code <= int(messages.size());
        key->setVisible(on);
        hint->setVisible(on);
        if (on) hint->setText(QStringLiteral(" = ") + GetMessage(*(messages.begin() + code - 1)));
    };
    show(L_Key_STRG, L_KeyHint_STRG, hints.Ctrl, {5170, 5171, 5172});
    show(L_Key_SHIFT, L_KeyHint_SHIFT, hints.Shift, {5173, 5174});
    show(L_Key_ALT, L_KeyHint_ALT, hints.Alt, {5175, 5176});
    UpdateKeyHintStates(QGuiApplication::queryKeyboardModifiers());
}

void TForm1::UpdateSheetLabels() {
    const TEditor* s = CurrentEditor();
    if (!s) return;
    L_Raster->setText(GridLabelText(s->GridSize, s->Scale, s->UnitDivisor));
    L_Massstab->setText(QStringLiteral("1:") + FormatTrimmed(s->Scale, 6));
    L_Einheit->setText(UnitText(s->UnitDivisor));
    L_Zoomfaktor->setText(ZoomLabelText(s->Zoom));
}

void TForm1::ZoomDialog() {
    TEditor* s = CurrentEditor();
    if (!s) return;
    WertEingabeDlg->PrepareNumber(GetMessage(5208), std::nearbyint(s->Zoom * 333.0) / 100, 0.17,
                                  99.9);
    if (!RunDialog(*WertEingabeDlg)) return;
    s->SetZoom(float(WertEingabeDlg->Value / kShownZoomFactor));
    ScrollBox_Editor->Invalidate(QRect());
    P_SheetArea->RepaintRulers(true, true);
}

void TForm1::UpdateKeyHintStates(Qt::KeyboardModifiers mods) {
    const TToolSettings& tools = Settings().Tools;
    struct Row {
        QLabel* key;
        QLabel* hint;
        Qt::KeyboardModifier modifier;
        bool snapOn; // the snap this key suspends
    } rows[] = {
        {L_Key_STRG, L_KeyHint_STRG, Qt::ControlModifier, Settings().View.RasterFang},
        {L_Key_SHIFT, L_KeyHint_SHIFT, Qt::ShiftModifier, tools.WinkelFang},
        {L_Key_ALT, L_KeyHint_ALT, Qt::AltModifier, tools.AnschlussFang},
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
            pal = P_KeyHint->palette();
        }
        r.key->setPalette(pal);
        QFont f = r.hint->font();
        f.setBold(pressed);
        r.hint->setFont(f);
    }
}

bool TForm1::MouseEventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            if (QMenu* menu = ToolOptionMenuAt(watched, m->position().toPoint())) {
                const auto* b = static_cast<QWidget*>(watched);
                menu->popup(b->mapToGlobal(QPoint(b->width(), b->height())));
                return true;
            }
        }
        if (watched == L_Raster && !IsViewer()) {
            Popup_Raster->popup(QCursor::pos());
            return true;
        }
        if (watched == L_Zoomfaktor) {
            ZoomDialog();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TForm1::RunDialog(QDialog& dialog) {
    if (DialogHook) {
        dialog.open();
        DialogHook(dialog);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result() == QDialog::Accepted;
    }
    return dialog.exec() == QDialog::Accepted;
}

QString TForm1::ChooseFile(bool save, const QString& filter, const QString& folder,
                           const QString& preset) {
    const QString start = QFileInfo(folder).isDir() ? folder : QString();
    if (FileDialogHook) return FileDialogHook(save, filter, start, preset);
    const QString initial =
        preset.isEmpty() ? start : QDir(start).filePath(QFileInfo(preset).fileName());
    return save ? QFileDialog::getSaveFileName(this, QString(), initial, filter)
                : QFileDialog::getOpenFileName(this, QString(), initial, filter);
}

void TForm1::Neu1Click() {
    EndPlacing();
    // The editor's sheet is outside the question about changes: it is dealt with first.
    if (!Abbrechen1Click() || !Document->New()) return;
    Q_EMIT ToolChosen(0);
    TB_Standard->setChecked(true);
}

void TForm1::OeffnenClick() {
    EndPlacing();
    if (!Abbrechen1Click() || !Document->AskSaveChanges()) return;
    const QString file = ChooseFile(false, FilterOpenDocument, Document->Settings.DocumentFolder);
    if (file.isEmpty()) return;
    Document->Open(file, false);
    ScrollBox_Editor->Invalidate(QRect());
}

void TForm1::SpeichernClick() {
    Document->Save();
    UpdateCommands();
}

void TForm1::SpeichernunterClick() {
    Document->SaveAs();
    ScrollBox_Editor->Invalidate(QRect());
}

void TForm1::NeuVonVorlageClick(const QString& file) {
    if (!Abbrechen1Click()) return;
    Document->NewFromTemplate(file);
}

void TForm1::AlsVorlageSpeichern1Click() {
    Document->SaveAsTemplate();
}

void TForm1::Explorer2Click() {
    const QString folder = Document->Settings.TemplateFolder;
    if (!folder.isEmpty()) ShellOpen(folder);
}

void TForm1::FillTemplateMenu() {
    NeuvonVorlage1->clear();
    const QStringList files = Document->TemplateFiles();
    for (const QString& file : files) {
        QAction* a = NeuvonVorlage1->addAction(QFileInfo(file).completeBaseName());
        a->setData(file);
        connect(
            a, &QAction::triggered, this, [this, file] { NeuVonVorlageClick(file); },
            Qt::QueuedConnection);
    }
    NeuvonVorlage1->setEnabled(!files.isEmpty());
}

void TForm1::FillGotoMenu(QMenu* menu) {
    menu->clear();
    for (int i = 0; i < Document->SheetCount(); ++i) {
        QAction* a = menu->addAction(Document->SheetCaption(i));
        a->setCheckable(true);
        a->setChecked(i == Document->CurrentIndex());
        connect(a, &QAction::triggered, this, [this, i] { GotoSheet(i); });
    }
}

void TForm1::FillNewSheetMenu() {
    Popup_NeuesBlatt->clear();
    QAction* empty = Popup_NeuesBlatt->addAction(GetMessage(2110));
    connect(empty, &QAction::triggered, this, [this] { Document->AppendNewSheet(); });
    QMenu* copy = Popup_NeuesBlatt->addMenu(GetMessage(2111));
    for (int i = 0; i < Document->SheetCount(); ++i) {
        QAction* a = copy->addAction(Document->SheetCaption(i));
        connect(a, &QAction::triggered, this,
                [this, i] { CopySheets(i, Document->SheetCount(), 1); });
    }
}

void TForm1::GotoSheet(int index) {
    // The component editor's sheet stays shown until it is saved or cancelled.
    if (ComponentEditorOpen()) return;
    if (index < 0 || index >= Document->SheetCount() || index == Document->CurrentIndex()) return;
    Document->ShowSheet(index);
}

bool TForm1::ChooseInsertPosition(bool copy, int& position, int& count) {
    if (TSheet* s = Document->CurrentSheet()) SyncShownSheet(*s);
    BlattEinfuegenDlg->Prepare(Document->SheetCount(), Document->CurrentIndex(), copy);
    if (!RunDialog(*BlattEinfuegenDlg)) return false;
    position = BlattEinfuegenDlg->Position();
    count = BlattEinfuegenDlg->Count();
    return true;
}

void TForm1::NeuesBlatt1Click() {
    int position = 0, count = 1;
    if (!ChooseInsertPosition(false, position, count)) return;
    Document->InsertNewSheet(position);
}

void TForm1::Blattkopieren2Click() {
    int position = 0, count = 1;
    if (!ChooseInsertPosition(true, position, count)) return;
    CopySheets(Document->CurrentIndex(), position, count);
}

void TForm1::CopySheets(int source, int position, int count) {
    Document->CopySheet(source, position, count);
}

void TForm1::Blattlschen1Click() {
    Document->DeleteCurrentSheet();
}

void TForm1::Sortieren2Click() {
    QStringList captions;
    for (int i = 0; i < Document->SheetCount(); ++i)
        captions << Document->SheetCaption(i, true);
    BlattSortierenDlg->SetCaptions(captions, Document->CurrentIndex());
    if (!RunDialog(*BlattSortierenDlg)) return;
    const std::vector<int> order = BlattSortierenDlg->Order();
    bool changed = false;
    for (size_t i = 0; i < order.size(); ++i)
        changed |= order[i] != int(i);
    if (changed) Document->SortSheets(order);
}

void TForm1::TabMoved(int from, int to) {
    if (from == to) return;
    Document->MoveSheet(from, to);
    Document->SheetsChanged();
    ScrollBox_Editor->Invalidate(QRect());
}

void TForm1::Blattladen1Click() {
    int position = 0, count = 1;
    if (!ChooseInsertPosition(false, position, count)) return;
    const QString file = ChooseFile(false, FilterSheetFile, Document->Settings.DocumentFolder);
    if (file.isEmpty()) return;
    Document->LoadSheetFile(file, position);
}

void TForm1::Blattspeichernunter1Click() {
    const QString file =
        DefaultSuffix(ChooseFile(true, FilterSheetFile, Document->Settings.DocumentFolder), "blt");
    if (!file.isEmpty()) Document->SaveSheetFile(file);
}

void TForm1::HintergrundbearbeitenClick() {
    Document->ToggleFormSheetEditing();
}

void TForm1::Hintergrundladen1Click() {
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
    ScrollBox_Editor->Invalidate(QRect());
    UpdateCommands();
}

void TForm1::Hintergrundspeichern1Click() {
    const QString file =
        DefaultSuffix(ChooseFile(true, FilterFormSheet, Document->Settings.FormSheetFolder), "sbk");
    if (!file.isEmpty()) Document->SaveFormSheet(file);
}

void TForm1::Formblattentfernen1Click() {
    Document->RemoveFormSheetCommand();
    ScrollBox_Editor->Invalidate(QRect());
    UpdateCommands();
}
