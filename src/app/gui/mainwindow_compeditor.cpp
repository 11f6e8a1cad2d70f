// SPDX-License-Identifier: GPL-3.0-or-later
// The component editor in the window: opening it from a sheet or the library, its mode (the
// editor bar blinking above the sheet, the menus and panels the command states hide), the contact
// tool, saving and cancelling. What happens to the component is TComponentEditorSession's.
#include "app/gui/mainwindow.h"

#include "app/gui/libraryhost.h"
#include "document/gui/bitmapexplorerdlg.h"
#include "document/gui/pagespanel.h"
#include "document/gui/sheettabs.h"
#include "library/gui/libraryview.h"
#include "editor/componenteditor.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "elements/component.h"
#include "library/gui/librarypanel.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "schematic/gui/searchpanel.h"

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
// The tag ToolChosen carries for the contact tool. The handler in BuildComponentEditor answers it
// by placing a contact at once, and AddContact then emits tag 0 to restore the selection tool.
constexpr int kContactTag = 16; // ContactToolButton
// Milliseconds between caption colour swaps. Each timeout flips the colour once, so one full
// blue-and-white cycle takes two seconds.
constexpr int kBlinkInterval = 1000;
// The light blue the caption alternates with white. The timer compares the label's current text
// colour against it to pick the next colour.
const QColor kBarBlue(0xA6, 0xCB, 0xF0);
} // namespace

// Creates the session bound to the document, builds the hidden editor bar and wires its buttons,
// the blink timer, the contact tool, the properties panel's request and the lifecycle hooks.
// SheetArea, PropertiesPanel and m_lifecycle are dereferenced, so they must already exist.
void TMainWindow::BuildComponentEditor() {
    ComponentEditor = std::make_shared<TComponentEditorSession>(*Document);

    // The bar above the sheet, over the form-sheet bar.
    ComponentEditorBar = Named(new QWidget, "ComponentEditorBar");
    // Without background auto-fill, the Window colour set in the palette below would not be
    // painted and the dark bar would not show.
    ComponentEditorBar->setAutoFillBackground(true);
    QPalette bar = ComponentEditorBar->palette();
    bar.setColor(QPalette::Window, QColor(0x20, 0x4A, 0x87));
    ComponentEditorBar->setPalette(bar);
    auto* barLayout = new QHBoxLayout(ComponentEditorBar);
    barLayout->setContentsMargins(6, 2, 6, 2);
    ComponentEditorLabel = Named(new QLabel, "ComponentEditorLabel");
    QFont bold = ComponentEditorLabel->font();
    bold.setBold(true);
    ComponentEditorLabel->setFont(bold);
    ComponentEditorOkButton = Named(new QPushButton, "ComponentEditorOkButton");
    ComponentEditorCancelButton = Named(new QPushButton, "ComponentEditorCancelButton");
    barLayout->addWidget(ComponentEditorLabel, 1);
    barLayout->addWidget(ComponentEditorOkButton);
    barLayout->addWidget(ComponentEditorCancelButton);
    // The bar stays hidden until OpenComponentEditor shows it; LeaveComponentEditorMode hides it
    // again.
    ComponentEditorBar->setVisible(false);
    // Index 0 puts the bar above everything already in the sheet area's layout. If that layout is
    // not a QVBoxLayout, the bar is never added.
    if (auto* area = qobject_cast<QVBoxLayout*>(SheetArea->layout()))
        area->insertWidget(0, ComponentEditorBar);
    connect(ComponentEditorOkButton, &QPushButton::clicked, this, &TMainWindow::SaveAndExitComponentEditor);
    // The bool that CancelComponentEditor returns is dropped on a click. If the user answers
    // Cancel to its question, the editor simply stays open.
    connect(ComponentEditorCancelButton, &QPushButton::clicked, this, [this] { CancelComponentEditor(); });

    // Parented to the window. It runs only between OpenComponentEditor and
    // LeaveComponentEditorMode.
    ComponentEditorBlinkTimer = Named(new QTimer(this), "ComponentEditorBlinkTimer");
    ComponentEditorBlinkTimer->setInterval(kBlinkInterval);
    connect(ComponentEditorBlinkTimer, &QTimer::timeout, this, [this] {
        QPalette pal = ComponentEditorLabel->palette();
        // Any colour other than kBarBlue, such as the white set on opening, switches to blue; blue
        // switches back to white.
        const bool blue = pal.color(QPalette::WindowText) != kBarBlue;
        pal.setColor(QPalette::WindowText, blue ? kBarBlue : QColor(Qt::white));
        ComponentEditorLabel->setPalette(pal);
    });

    // The contact tool places a contact at once and hands back to the selection tool.
    connect(this, &TMainWindow::ToolChosen, this, [this](int tag) {
        // AddContact checks for itself that the editor is open on a component sheet, so this tag
        // does nothing elsewhere.
        if (tag == kContactTag) AddContact();
    });

    connect(PropertiesPanel, &TPropertiesPanel::ComponentEditorRequested, this, [this] {
        // In the library, exactly one entry must be marked for editing, and its index must fall
        // inside Entries(); otherwise nothing opens.
        if (PropertiesPanel->ShowsLibrary()) {
            TLibraryView& libraryView = *LibraryHost->LibraryView;
            const std::vector<TComponent*> entries = libraryView.Library.Entries();
            if (libraryView.MarkedForEditing.size() != 1) return;
            const int index = libraryView.MarkedForEditing.front();
            if (index >= 0 && index < int(entries.size()))
                OpenComponentEditor(*entries[size_t(index)], true);
            return;
        }
        // On a sheet, the selection must be a single component, and it opens with library set to
        // false.
        TEditor* s = CurrentEditor();
        if (!s) return;
        const std::vector<TElement*> selected = s->Selection().SelectedList();
        if (selected.size() == 1 && selected.front()->TypeCode == etComponent)
            OpenComponentEditor(static_cast<TComponent&>(*selected.front()), false);
    });
    // In the viewer the command is offered as unavailable, matching OpenComponentEditor's own
    // refusal there.
    if (auto* category = PropertiesPanel->findChild<TComponentCategory*>())
        category->SetComponentEditorAvailable(!IsViewer());

    // The hooks capture this, so they are valid only as long as the window lives.
    TLifecycleHooks& hooks = m_lifecycle->Hooks;
    hooks.ComponentEditorOpen = [this] { return ComponentEditorOpen(); };
    hooks.CancelComponentEditor = [this] { CancelComponentEditor(); };
}

// Returns early if BuildComponentEditor has not yet created the label. The two spaces on each side
// of the caption are trimmed again for the cancel question's title.
void TMainWindow::TranslateComponentEditor() {
    if (!ComponentEditorLabel) return;
    ComponentEditorLabel->setText(QStringLiteral("  ") + GetMessage(5038) + QStringLiteral("  "));
    ComponentEditorOkButton->setText(GetMessage(5040));
    ComponentEditorCancelButton->setText(GetMessage(5041));
}

// False both before the session exists and while it is closed.
bool TMainWindow::ComponentEditorOpen() const {
    return ComponentEditor && ComponentEditor->IsOpen();
}

namespace {

// Returns the toolbar action whose widget has the given object name, or nullptr. Callers toggle
// that action rather than the widget, because a QToolBar widget's visibility follows its action.
QAction* paletteAction(QToolBar* palette, const char* name) {
    for (QAction* a : palette->actions())
        if (QWidget* w = palette->widgetForAction(a); w && w->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

} // namespace

// Returns false and leaves the window unchanged in the viewer, while the editor is already open,
// or when the current sheet is already a component editor sheet. It also returns false if the
// session fails to open, and then shows the sheet area again.
bool TMainWindow::OpenComponentEditor(TComponent& k, bool library) {
    if (IsViewer() || ComponentEditorOpen()) return false;
    TEditor* current = CurrentEditor();
    if (current && current->ComponentEditorSheet) return false;
    EndPlacing();
    if (PropertiesDlg && PropertiesDlg->isVisible()) PropertiesDlg->hide();
    // The sheet area stays hidden while the session opens and while the mode is set up. It
    // reappears further down, once everything is in place.
    SheetArea->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = ComponentEditor->Open(k, library);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        SheetArea->setVisible(true);
        return false;
    }
    // Read after Open, so this is the sheet shown once the session is open. It may be null, which
    // is why ZoomElements is guarded.
    TEditor* sheet = CurrentEditor();

    // The editor mode.
    if (BitmapExplorerDlg) BitmapExplorerDlg->close();
    ShowDockedPanel(SearchDock, false);
    ShowDockedPanel(PagesDock, false);
    TabStrip->setVisible(false);
    // Their free windows would lead to the document's sheets: they rest meanwhile.
    PagesFree->setEnabled(false);
    SearchFree->setEnabled(false);
    if (QAction* contact = paletteAction(ToolPalette, "ContactToolButton")) contact->setVisible(true);
    // The caption starts white on every opening, so the first timeout turns it blue.
    QPalette caption = ComponentEditorLabel->palette();
    caption.setColor(QPalette::WindowText, Qt::white);
    ComponentEditorLabel->setPalette(caption);
    ComponentEditorBar->setVisible(true);
    ComponentEditorBlinkTimer->start();
    // In library mode, the panel's level and page buttons are disabled, so the library page cannot
    // be switched while its entry is edited.
    if (library && LibraryHost)
        for (const char* name : {"LevelButton", "PreviousPageButton", "NextPageButton"})
            if (auto* b = LibraryHost->Panel->findChild<QToolButton*>(QLatin1String(name)))
                b->setEnabled(false);
    // Disabled so the panel does not offer to open a second editor while this one is open.
    if (auto* category = PropertiesPanel->findChild<TComponentCategory*>())
        category->SetComponentEditorAvailable(false);

    SheetArea->setVisible(true);
    if (sheet) sheet->ZoomElements();
    SheetArea->RepaintRulers(true, true);
    UpdateSheetLabels();
    UpdateCommands();
    RefreshProperties();
    SheetView->setFocus();
    return true;
}

// Undoes OpenComponentEditor's window changes after the session has saved or discarded. The
// library buttons are re-enabled whenever a LibraryHost exists, whichever mode was used.
void TMainWindow::LeaveComponentEditorMode() {
    ComponentEditorBlinkTimer->stop();
    ComponentEditorBar->setVisible(false);
    if (QAction* contact = paletteAction(ToolPalette, "ContactToolButton")) contact->setVisible(false);
    // The docked panels whose buttons are down come back; the sheet list replaces the tabs.
    const bool pagesDocked = PagesButton->isChecked() && !PagesFree->isVisible();
    ShowDockedPanel(SearchDock, SearchButton->isChecked() && !SearchFree->isVisible());
    ShowDockedPanel(PagesDock, pagesDocked);
    TabStrip->setVisible(!pagesDocked && !FullScreenView());
    PagesFree->setEnabled(true);
    SearchFree->setEnabled(true);
    if (LibraryHost)
        for (const char* name : {"LevelButton", "PreviousPageButton", "NextPageButton"})
            if (auto* b = LibraryHost->Panel->findChild<QToolButton*>(QLatin1String(name)))
                b->setEnabled(true);
    if (auto* category = PropertiesPanel->findChild<TComponentCategory*>())
        category->SetComponentEditorAvailable(true);
    RefreshSheetControls();
    RefreshProperties();
    SheetView->setFocus();
}

void TMainWindow::AddContact() {
    TEditor* s = CurrentEditor();
    if (!ComponentEditorOpen() || !s || !s->ComponentEditorSheet) return;
    // The new contact appears in the middle of the view, on the grid.
    const QSize client = SheetView->viewport()->size();
    const TRPoint middle =
        s->ClientPointToWorld(QPointF(client.width() / 2.0, client.height() / 2.0));
    PlaceContact(*s, s->SnapToGrid(middle, true));
    // Checking the select button and emitting tag 0 restores the selection tool. Tag 0 is not
    // kContactTag, so the handler does not place another contact.
    SelectToolButton->setChecked(true);
    Q_EMIT ToolChosen(0);
    UpdateCommands();
    RefreshProperties();
}

// Does nothing while the editor is closed. A placing or tool in progress is finished before Save
// runs.
void TMainWindow::SaveAndExitComponentEditor() {
    if (!ComponentEditorOpen()) return;
    TEditor* s = CurrentEditor();
    if (s) {
        EndPlacing();
        s->FinishTool();
    }
    // Mode and component are read before Save() and used after it.
    const bool library = ComponentEditor->LibraryMode();
    TComponent* k = ComponentEditor->Component();
    const TComponentEditorSession::TSaved saved = ComponentEditor->Save();
    if (library && LibraryHost) {
        TLibraryView& libraryView = *LibraryHost->LibraryView;
        // An empty body removes the entry from the library view. The first pass erases components
        // whose Parent is k, comparing pointers only; the second pass erases k itself.
        if (saved.BodyEmpty && k) {
            // The entry goes with the children the page keeps beside it.
            libraryView.Elements.EraseIf([k](const TElementPtr& e) {
                return e.get() != k && e->TypeCode == etComponent &&
                       static_cast<const TComponent&>(*e).Parent == k;
            });
            libraryView.Elements.EraseIf([k](const TElementPtr& e) { return e.get() == k; });
            // The marks and the highlighted and hovered indices pointed into the list just
            // shortened, so they are reset (to -1 for the indices).
            libraryView.MarkedForEditing.clear();
            libraryView.Highlighted = libraryView.Hovered = -1;
            libraryView.Library.PageEdited();
            libraryView.Layout();
            LibraryHost->ReturnToSheet();
        } else {
            libraryView.Library.PageEdited();
            libraryView.Layout();
            LibraryHost->PageChanged();
        }
        LibraryHost->Panel->View()->update();
    } else if (TEditor* shown = CurrentEditor()) {
        shown->Invalidate();
        shown->RaiseSelectionChanged();
    }
    LeaveComponentEditorMode();
}

// Returns false only when the user answers Cancel to the question, leaving the editor open.
// Otherwise it returns true: Yes saves through SaveAndExitComponentEditor, and No, or no changes
// at all, discards. It also returns true when the editor was not open.
bool TMainWindow::CancelComponentEditor() {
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
            SaveAndExitComponentEditor();
            return true;
        }
    }
    // Any tool in progress is finished before Discard, as Save also does.
    if (TEditor* s = CurrentEditor()) {
        EndPlacing();
        s->FinishTool();
    }
    const bool library = ComponentEditor->LibraryMode();
    ComponentEditor->Discard();
    // After discarding in library mode, the library page is refreshed through PageChanged.
    if (library && LibraryHost) LibraryHost->PageChanged();
    if (TEditor* shown = CurrentEditor()) shown->Invalidate();
    LeaveComponentEditorMode();
    return true;
}
