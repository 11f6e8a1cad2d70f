// SPDX-License-Identifier: GPL-3.0-or-later
// The component editor in the window: opening it from a sheet or the library, its mode (the
// editor bar blinking above the sheet, the menus and panels the command states hide), the contact
// tool, saving and cancelling. What happens to the component is TComponentEditorSession's.
#include "app/gui/mainwindow.h"

#include "app/gui/libraryhost.h"
#include "document/gui/BitmapExplorerDlg.h"
#include "document/gui/PagesPanel.h"
#include "document/gui/SheetTabs.h"
#include "editor/bibo.h"
#include "editor/componenteditor.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "elements/bauteil.h"
#include "library/gui/BiboPanel.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "schematic/gui/SuchenPanel.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kContactTag = 16; // TB_Kontakt
constexpr int kBlinkInterval = 1000;
const QColor kBarBlue(0xA6, 0xCB, 0xF0);
} // namespace

void TForm1::BuildComponentEditor() {
    ComponentEditor = std::make_shared<TComponentEditorSession>(*Document);

    // The bar above the sheet, over the form-sheet bar.
    Panel_BTEditor = Named(new QWidget, "Panel_BTEditor");
    Panel_BTEditor->setAutoFillBackground(true);
    QPalette bar = Panel_BTEditor->palette();
    bar.setColor(QPalette::Window, QColor(0x20, 0x4A, 0x87));
    Panel_BTEditor->setPalette(bar);
    auto* barLayout = new QHBoxLayout(Panel_BTEditor);
    barLayout->setContentsMargins(6, 2, 6, 2);
    L_BTEditor = Named(new QLabel, "L_BTEditor");
    QFont bold = L_BTEditor->font();
    bold.setBold(true);
    L_BTEditor->setFont(bold);
    B_BTEditorOK = Named(new QPushButton, "B_BTEditorOK");
    B_BTEditorCancel = Named(new QPushButton, "B_BTEditorCancel");
    barLayout->addWidget(L_BTEditor, 1);
    barLayout->addWidget(B_BTEditorOK);
    barLayout->addWidget(B_BTEditorCancel);
    Panel_BTEditor->setVisible(false);
    if (auto* area = qobject_cast<QVBoxLayout*>(P_SheetArea->layout()))
        area->insertWidget(0, Panel_BTEditor);
    connect(B_BTEditorOK, &QPushButton::clicked, this, &TForm1::SpeichernundBeenden1Click);
    connect(B_BTEditorCancel, &QPushButton::clicked, this, [this] { Abbrechen1Click(); });

    BTEditorBlink = Named(new QTimer(this), "BTEditorBlink");
    BTEditorBlink->setInterval(kBlinkInterval);
    connect(BTEditorBlink, &QTimer::timeout, this, [this] {
        QPalette pal = L_BTEditor->palette();
        const bool blue = pal.color(QPalette::WindowText) != kBarBlue;
        pal.setColor(QPalette::WindowText, blue ? kBarBlue : QColor(Qt::white));
        L_BTEditor->setPalette(pal);
    });

    // The contact tool places a contact at once and hands back to the selection tool.
    connect(this, &TForm1::ToolChosen, this, [this](int tag) {
        if (tag == kContactTag) KontaktClick();
    });

    connect(EigenschaftenPanel, &TEigenschaftenPanel::ComponentEditorRequested, this, [this] {
        if (EigenschaftenPanel->ShowsLibrary()) {
            TBibo& bibo = *LibraryHost->Bibo;
            const std::vector<TBauteil*> entries = bibo.Library.Entries();
            if (bibo.MarkedForEditing.size() != 1) return;
            const int index = bibo.MarkedForEditing.front();
            if (index >= 0 && index < int(entries.size()))
                OpenComponentEditor(*entries[size_t(index)], true);
            return;
        }
        TEditor* s = CurrentEditor();
        if (!s) return;
        const std::vector<TElement*> selected = s->Selection().SelectedList();
        if (selected.size() == 1 && selected.front()->TypeCode == etBauteil)
            OpenComponentEditor(static_cast<TBauteil&>(*selected.front()), false);
    });
    if (auto* category = EigenschaftenPanel->findChild<TComponentCategory*>())
        category->SetComponentEditorAvailable(!IsViewer());

    TLifecycleHooks& hooks = m_lifecycle->Hooks;
    hooks.ComponentEditorOpen = [this] { return ComponentEditorOpen(); };
    hooks.CancelComponentEditor = [this] { Abbrechen1Click(); };
}

void TForm1::TranslateComponentEditor() {
    if (!L_BTEditor) return;
    L_BTEditor->setText(QStringLiteral("  ") + GetMessage(5038) + QStringLiteral("  "));
    B_BTEditorOK->setText(GetMessage(5040));
    B_BTEditorCancel->setText(GetMessage(5041));
}

bool TForm1::ComponentEditorOpen() const {
    return ComponentEditor && ComponentEditor->IsOpen();
}

namespace {

QAction* paletteAction(QToolBar* palette, const char* name) {
    for (QAction* a : palette->actions())
        if (QWidget* w = palette->widgetForAction(a); w && w->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

} // namespace

bool TForm1::OpenComponentEditor(TBauteil& k, bool library) {
    if (IsViewer() || ComponentEditorOpen()) return false;
    TEditor* current = CurrentEditor();
    if (current && current->ComponentEditorSheet) return false;
    EndPlacing();
    if (EigenschaftenDlg && EigenschaftenDlg->isVisible()) EigenschaftenDlg->hide();
    P_SheetArea->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = ComponentEditor->Open(k, library);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        P_SheetArea->setVisible(true);
        return false;
    }
    TEditor* sheet = CurrentEditor();

    // The editor mode.
    if (BitmapExplorerDlg) BitmapExplorerDlg->close();
    ShowDockedPanel(P_Suchen, false);
    ShowDockedPanel(P_Pages, false);
    Panel_Tabs->setVisible(false);
    // Their free windows would lead to the document's sheets: they rest meanwhile.
    PagesFree->setEnabled(false);
    SuchenFree->setEnabled(false);
    if (QAction* contact = paletteAction(TB_Modus, "TB_Kontakt")) contact->setVisible(true);
    QPalette caption = L_BTEditor->palette();
    caption.setColor(QPalette::WindowText, Qt::white);
    L_BTEditor->setPalette(caption);
    Panel_BTEditor->setVisible(true);
    BTEditorBlink->start();
    if (library && LibraryHost)
        for (const char* name : {"SB_Bibo", "SB_BiboSeiteUp", "SB_BiboSeiteDown"})
            if (auto* b = LibraryHost->Panel->findChild<QToolButton*>(QLatin1String(name)))
                b->setEnabled(false);
    if (auto* category = EigenschaftenPanel->findChild<TComponentCategory*>())
        category->SetComponentEditorAvailable(false);

    P_SheetArea->setVisible(true);
    if (sheet) sheet->ZoomElements();
    P_SheetArea->RepaintRulers(true, true);
    UpdateSheetLabels();
    UpdateCommands();
    RefreshProperties();
    ScrollBox_Editor->setFocus();
    return true;
}

void TForm1::LeaveComponentEditorMode() {
    BTEditorBlink->stop();
    Panel_BTEditor->setVisible(false);
    if (QAction* contact = paletteAction(TB_Modus, "TB_Kontakt")) contact->setVisible(false);
    // The docked panels whose buttons are down come back; the sheet list replaces the tabs.
    const bool pagesDocked = TB_Pages->isChecked() && !PagesFree->isVisible();
    ShowDockedPanel(P_Suchen, TB_Suche->isChecked() && !SuchenFree->isVisible());
    ShowDockedPanel(P_Pages, pagesDocked);
    Panel_Tabs->setVisible(!pagesDocked && !FullScreenView());
    PagesFree->setEnabled(true);
    SuchenFree->setEnabled(true);
    if (LibraryHost)
        for (const char* name : {"SB_Bibo", "SB_BiboSeiteUp", "SB_BiboSeiteDown"})
            if (auto* b = LibraryHost->Panel->findChild<QToolButton*>(QLatin1String(name)))
                b->setEnabled(true);
    if (auto* category = EigenschaftenPanel->findChild<TComponentCategory*>())
        category->SetComponentEditorAvailable(true);
    RefreshSheetControls();
    RefreshProperties();
    ScrollBox_Editor->setFocus();
}

void TForm1::KontaktClick() {
    TEditor* s = CurrentEditor();
    if (!ComponentEditorOpen() || !s || !s->ComponentEditorSheet) return;
    // The new contact appears in the middle of the view, on the grid.
    const QSize client = ScrollBox_Editor->viewport()->size();
    const TRPoint middle =
        s->ClientPointToWorld(QPointF(client.width() / 2.0, client.height() / 2.0));
    PlaceContact(*s, s->SnapToGrid(middle, true));
    TB_Standard->setChecked(true);
    Q_EMIT ToolChosen(0);
    UpdateCommands();
    RefreshProperties();
}

void TForm1::SpeichernundBeenden1Click() {
    if (!ComponentEditorOpen()) return;
    TEditor* s = CurrentEditor();
    if (s) {
        EndPlacing();
        s->FinishTool();
    }
    const bool library = ComponentEditor->LibraryMode();
    TBauteil* k = ComponentEditor->Component();
    const TComponentEditorSession::TSaved saved = ComponentEditor->Save();
    if (library && LibraryHost) {
        TBibo& bibo = *LibraryHost->Bibo;
        if (saved.BodyEmpty && k) {
            // The entry goes with the children the page keeps beside it.
            bibo.Elements.EraseIf([k](const TElementPtr& e) {
                return e.get() != k && e->TypeCode == etBauteil &&
                       static_cast<const TBauteil&>(*e).Parent == k;
            });
            bibo.Elements.EraseIf([k](const TElementPtr& e) { return e.get() == k; });
            bibo.MarkedForEditing.clear();
            bibo.Highlighted = bibo.Hovered = -1;
            bibo.Library.PageEdited();
            bibo.Layout();
            LibraryHost->ReturnToSheet();
        } else {
            bibo.Library.PageEdited();
            bibo.Layout();
            LibraryHost->PageChanged();
        }
        LibraryHost->Panel->View()->update();
    } else if (TEditor* shown = CurrentEditor()) {
        shown->Invalidate();
        shown->RaiseSelectionChanged();
    }
    LeaveComponentEditorMode();
}

bool TForm1::Abbrechen1Click() {
    if (!ComponentEditorOpen()) return true;
    if (ComponentEditor->HasChanges()) {
        TPromptRequest ask;
        ask.Text = GetMessage(5036);
        ask.Caption = QStringLiteral("Kavro - ") + GetMessage(5038).trimmed();
        ask.Icon = TPromptIcon::Confirmation;
        ask.Buttons = TPromptButtons::YesNoCancel;
        const TPromptResult answer = Prompts().Show(ask);
        if (answer == TPromptResult::Cancel) return false;
        if (answer == TPromptResult::Yes) {
            SpeichernundBeenden1Click();
            return true;
        }
    }
    if (TEditor* s = CurrentEditor()) {
        EndPlacing();
        s->FinishTool();
    }
    const bool library = ComponentEditor->LibraryMode();
    ComponentEditor->Discard();
    if (library && LibraryHost) LibraryHost->PageChanged();
    if (TEditor* shown = CurrentEditor()) shown->Invalidate();
    LeaveComponentEditorMode();
    return true;
}
