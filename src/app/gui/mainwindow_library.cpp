// SPDX-License-Identifier: GPL-3.0-or-later
// The library in the main window: the panel with its view, the library menus, the start-up and
// shutdown hooks, and the sheet view taking dragged entries. The page model and the placing
// itself are plain code (library/, editor/bibo, editor/libraryinsert); this file connects them.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"

#include "app/lifecycle.h"
#include "app/settings.h"
#include "document/document.h"
#include "library/gui/libraryview.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetview.h"
#include "editor/libraryinsert.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/component.h"
#include "elements/text.h"
#include "library/gui/librarybackupdlg.h"
#include "library/gui/libraryentrydlg.h"
#include "library/gui/librarypanel.h"
#include "library/libtext.h"
#include "library/pagecatalog.h"
#include "library/starter.h"
#include "output/gui/valueinputdlg.h"
#include "platform/config.h"
#include "platform/folders.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The action is created with empty text, which Translate fills in later; Named gives it the object
// name used to find it.
QAction* action(QMenu* menu, const char* name) {
    return Named(menu->addAction(QString()), name);
}

} // namespace

// The host is a child of the form, so Qt deletes it along with the form. The host owns the library
// view through a unique_ptr.
TLibraryHost::TLibraryHost(TMainWindow& form)
    : QObject(&form), Form(form), LibraryView(std::make_unique<TLibraryView>()) {
    setObjectName(QStringLiteral("LibraryHost"));
}

// The destructor is defined here, where TLibraryView's header is included, because a unique_ptr
// needs the complete type to delete its object.
TLibraryHost::~TLibraryHost() = default;

// Builds the host, its panel and dialogs, then connects the library's callbacks, the context menu
// and the start-up hooks. Many lambdas capture the host and the library by reference; they stay
// valid because the host lives as long as the form.
void TMainWindow::BuildLibrary() {
    LibraryHost = new TLibraryHost(*this);
    TLibraryHost& h = *LibraryHost;
    TLibraryView& libraryView = *h.LibraryView;
    h.Panel = new TLibraryPanel(libraryView);
    h.EntryDlg = new TLibraryEntryDlg(this);
    h.BackupDlg = new TLibraryBackupDlg(this);
    TLibrary& lib = libraryView.Library;
    // This copies the document's setting once, when the library is built.
    lib.CompressPictures = Document->Settings.CompressPictures;
    lib.AskPageName = [&h](int caption, const QString& preset) {
        return h.EntryDlg->AskName(caption, preset);
    };
    // The panel is refreshed first; PageChanged then drops marks that belong to another page and
    // shows the marked entries again.
    lib.OnPageChanged = [&h] {
        h.Panel->Refresh();
        h.PageChanged();
    };
    lib.OnTreeChanged = [&h] { h.Panel->Refresh(); };
    lib.OnBusy = [this, &h](bool busy) {
        // What is being typed for an entry goes into the page it was typed for, before that
        // page is replaced (another page, reading the library again).
        if (busy && PropertiesPanel) PropertiesPanel->CommitTyping();
        // While a page loads, its old entries are gone: the view must not paint them when a
        // question comes up meanwhile.
        h.Panel->View()->setVisible(!busy);
        // Qt keeps override cursors on a stack, so each busy call with true must be matched by one
        // with false, or the wait cursor stays.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // The first part of the splitter grows by the delta and the second shrinks by the same amount,
    // so the total width stays the same. For example, sizes {300, 900} with delta 50 become {350,
    // 850}. A splitter with fewer than two parts is left alone.
    connect(h.Panel, &TLibraryPanel::WidthChangeRequested, this, [this](int delta) {
        QList<int> sizes = MainSplitter->sizes();
        if (sizes.size() >= 2) {
            sizes[0] += delta;
            sizes[1] -= delta;
            MainSplitter->setSizes(sizes);
        }
    });
    connect(h.Panel, &TLibraryPanel::PropertiesRequested, this,
            [&h](int index) { h.EditEntry(index); });

    // The library view's context menu.
    h.LibraryMenu = Named(new QMenu(this), "LibraryMenu");
    h.PropertiesAction = action(h.LibraryMenu, "PropertiesAction");
    h.PropertiesAllAction = action(h.LibraryMenu, "PropertiesAllAction");
    h.NewEntryAction = action(h.LibraryMenu, "NewEntryAction");
    h.DuplicateEntryAction = action(h.LibraryMenu, "DuplicateEntryAction");
    h.DeleteEntryAction = action(h.LibraryMenu, "DeleteEntryAction");
    h.LibraryMenu->addSeparator();
    h.LibraryPageMenu = Named(h.LibraryMenu->addMenu(QString()), "LibraryPageMenu");
    h.NewPageAction = action(h.LibraryPageMenu, "NewPageAction");
    h.CopyPageAction = action(h.LibraryPageMenu, "CopyPageAction");
    h.RenamePageAction = action(h.LibraryPageMenu, "RenamePageAction");
    h.DeletePageAction = action(h.LibraryPageMenu, "DeletePageAction");
    h.LibraryPageMenu->addSeparator();
    h.EmptyPageAction = action(h.LibraryPageMenu, "EmptyPageAction");
    h.LibraryPageMenu->addSeparator();
    h.CopyOntoSheetMenu = Named(h.LibraryPageMenu->addMenu(QString()), "CopyOntoSheetMenu");
    h.CopyThisPageAction = action(h.CopyOntoSheetMenu, "CopyThisPageAction");
    h.CopyLevelPagesAction = action(h.CopyOntoSheetMenu, "CopyLevelPagesAction");
    h.ExtrasMenu = Named(h.LibraryMenu->addMenu(QString()), "ExtrasMenu");
    h.CreateBackupAction = action(h.ExtrasMenu, "CreateBackupAction");
    h.RestoreBackupAction = action(h.ExtrasMenu, "RestoreBackupAction");
    h.ReloadLibraryAction = action(h.ExtrasMenu, "ReloadLibraryAction");
    h.ExtrasMenu->addSeparator();
    h.ShowInFileManagerAction = action(h.ExtrasMenu, "ShowInFileManagerAction");

    // UpdatePopup enables this action only for a highlighted entry within range. That matters
    // because EditEntry treats a negative index as every entry of the page.
    connect(h.PropertiesAction, &QAction::triggered, this,
            [&h] { h.EditEntry(h.LibraryView->Highlighted); });
    // An index of -1 marks every entry of the page for editing.
    connect(h.PropertiesAllAction, &QAction::triggered, this, [&h] { h.EditEntry(-1); });
    connect(h.NewEntryAction, &QAction::triggered, this, [&h] {
        // A negative index means no entry was made: the panel is still refreshed, but nothing is
        // opened for editing.
        const int index = h.LibraryView->NewEntry();
        h.Panel->Refresh();
        if (index >= 0) h.EditEntry(index);
    });
    connect(h.DuplicateEntryAction, &QAction::triggered, this, [&h] {
        const int index = h.LibraryView->CopyEntry(h.LibraryView->Highlighted);
        h.Panel->Refresh();
        // The copy is opened for editing, as a new entry is.
        if (index >= 0) h.EditEntry(index);
    });
    connect(h.DeleteEntryAction, &QAction::triggered, this, [&h] {
        h.LibraryView->DeleteEntry(h.LibraryView->Highlighted);
        h.Panel->Refresh();
    });
    connect(h.NewPageAction, &QAction::triggered, this, [&lib] { lib.NewPage(); });
    connect(h.CopyPageAction, &QAction::triggered, this, [&lib] { lib.CopyPage(); });
    connect(h.RenamePageAction, &QAction::triggered, this, [&lib] { lib.RenamePage(); });
    connect(h.DeletePageAction, &QAction::triggered, this, [&lib] { lib.DeletePage(); });
    connect(h.EmptyPageAction, &QAction::triggered, this, [&lib] { lib.EmptyPage(); });
    connect(h.CopyThisPageAction, &QAction::triggered, this, [&h] { h.CopyPageOntoSheet(); });
    connect(h.CopyLevelPagesAction, &QAction::triggered, this, [&h] { h.CopyLevelOntoSheets(); });
    connect(h.CreateBackupAction, &QAction::triggered, this,
            [&h, &lib] { h.BackupDlg->RunBackup(lib.Root, Settings().Folders.LibraryBackup); });
    // The current page is reloaded only when RunRestore reports success, so a cancelled restore
    // keeps the page as it is.
    connect(h.RestoreBackupAction, &QAction::triggered, this, [&h, &lib] {
        if (h.BackupDlg->RunRestore(lib.Root, Settings().Folders.LibraryBackup))
            lib.Restore(lib.CurrentFile);
    });
    connect(h.ReloadLibraryAction, &QAction::triggered, this, [&lib] { lib.Restore(lib.CurrentFile); });
    connect(h.ShowInFileManagerAction, &QAction::triggered, this, [&lib] { ShellOpen(lib.Root); });
    // There is no library menu while the current editor is a component editor sheet. UpdatePopup
    // runs before each popup, so the enabled states match the page and highlight at that moment.
    connect(h.Panel, &TLibraryPanel::ContextMenuRequested, this, [this, &h](QPoint global) {
        TEditor* s = CurrentEditor();
        if (s && s->ComponentEditorSheet) return;
        h.UpdatePopup();
        h.LibraryMenu->popup(global);
    });

    // The library's commands in the component menu and the sheet's menu (the command table
    // places them).
    h.AddToLibraryAction = findChild<QAction*>(QStringLiteral("AddToLibraryAction"));
    h.PopupAddToLibraryAction = findChild<QAction*>(QStringLiteral("PopupAddToLibraryAction"));
    h.ClipToLibraryAction = findChild<QAction*>(QStringLiteral("ClipToLibraryAction"));

    // Start-up and shutdown.
    TLifecycleHooks& hooks = Lifecycle().Hooks;
    // Columns are clamped to 1..10, so a saved 0 becomes 1 and a saved 12 becomes 10. The font
    // size is at least 6; QFont::pointSize returns -1 for a font set in pixels, and that also ends
    // up as 6.
    auto applySettings = [&libraryView] {
        const TLibrarySettings& s = Settings().Library;
        libraryView.Columns = std::clamp(s.Columns, 1, 10);
        libraryView.ShowNames = s.ShowNames;
        libraryView.FontSize = std::max(6, QApplication::font().pointSize());
    };
    // Runs on start-up: it applies the view settings, fills the starter library where allowed,
    // scans the tree and returns its first page file.
    hooks.FirstLibraryPage = [&lib, applySettings](const QString& root) {
        applySettings();
        lib.Root = root;
        // The default folder is made and filled on a first start; a folder the user named is
        // filled only when it exists (a mistyped one is reported by the scan instead).
        const auto clean = [](const QString& f) {
            // Absolute, cleaned paths make spellings of the same folder compare equal; for
            // example, a path ending in "BIBO/" and one ending in "BIBO" match, since cleanPath
            // removes the trailing separator.
            return QDir::cleanPath(QFileInfo(f).absoluteFilePath());
        };
        if (QFileInfo(root).isDir() || clean(root) == clean(DataFolder() + "BIBO/"))
            InstallStarterLibrary(root);
        lib.Rescan();
        return FirstPageFile(lib.Tree);
    };
    // The root comes from the saved settings, not from the file argument, and the tree is
    // rescanned before the page loads.
    hooks.LoadLibraryPage = [&lib, applySettings](const QString& file) {
        applySettings();
        lib.Root = Settings().Library.RootFolder;
        lib.Rescan();
        lib.LoadPage(file);
    };
    // The current page, column count and names setting go into the settings before the page itself
    // is saved.
    hooks.CloseLibraryPage = [&libraryView, &lib] {
        TLibrarySettings& s = Settings().Library;
        s.CurrentPageFile = lib.CurrentFile;
        s.Columns = libraryView.Columns;
        s.ShowNames = libraryView.ShowNames;
        lib.SavePage();
    };
    // A new root always opens the first page of the new tree; the page shown before is not kept.
    hooks.LibraryRootChanged = [&lib](const QString& root) {
        lib.Root = root;
        lib.Rescan();
        lib.LoadPage(FirstPageFile(lib.Tree));
    };
}

// Needs both the host and the dock. The host filters the viewport's events, so drags over the
// sheet reach its eventFilter.
void TMainWindow::AttachLibraryPanel() {
    if (!LibraryHost || !LibraryDock) return;
    SetLibraryPanelWidget(LibraryHost->Panel);
    LibraryHost->ConnectProperties();
    // Dragged entries land on the sheet view.
    SheetView->viewport()->setAcceptDrops(true);
    SheetView->viewport()->installEventFilter(LibraryHost);
}

void TMainWindow::TranslateLibrary() {
    if (LibraryHost) LibraryHost->Translate();
}

void TLibraryHost::Translate() {
    PropertiesAction->setText(GetMessage(2200));
    PropertiesAllAction->setText(GetMessage(2201));
    NewEntryAction->setText(GetMessage(2202));
    DuplicateEntryAction->setText(GetMessage(2203));
    DeleteEntryAction->setText(GetMessage(2204));
    LibraryPageMenu->setTitle(GetMessage(2210));
    NewPageAction->setText(GetMessage(2211));
    CopyPageAction->setText(GetMessage(2212));
    RenamePageAction->setText(GetMessage(2213));
    DeletePageAction->setText(GetMessage(2214));
    EmptyPageAction->setText(GetMessage(2215));
    CopyOntoSheetMenu->setTitle(GetMessage(2216));
    CopyThisPageAction->setText(GetMessage(2217));
    CopyLevelPagesAction->setText(GetMessage(2220));
    ExtrasMenu->setTitle(GetMessage(2221));
    CreateBackupAction->setText(GetMessage(2222));
    RestoreBackupAction->setText(GetMessage(2223));
    ReloadLibraryAction->setText(GetMessage(2224));
    ShowInFileManagerAction->setText(GetMessage(2230));
    Panel->Translate();
    // Page and folder names follow the interface language.
    if (LibraryView->Library.RootExists()) LibraryView->Library.Rescan();
}

void TLibraryHost::UpdatePopup() {
    TLibrary& lib = LibraryView->Library;
    const bool root = lib.RootExists();
    const bool page = lib.PageExists();
    // A highlighted entry needs a page and an index inside the view's list; with 5 entries, only 0
    // to 4 count. New page and the file manager need only the root, and the page commands need a
    // page.
    const bool entry =
        page && LibraryView->Highlighted >= 0 && LibraryView->Highlighted < int(LibraryView->Entries().size());
    PropertiesAction->setEnabled(entry);
    DuplicateEntryAction->setEnabled(entry);
    DeleteEntryAction->setEnabled(entry);
    PropertiesAllAction->setEnabled(page);
    NewEntryAction->setEnabled(page);
    NewPageAction->setEnabled(root);
    ShowInFileManagerAction->setEnabled(root);
    for (QAction* a : {CopyPageAction, RenamePageAction, DeletePageAction, EmptyPageAction,
                       CopyThisPageAction, CopyLevelPagesAction})
        a->setEnabled(page);
}

void TLibraryHost::CopyMarked() {
    TEditor* s = Form.CurrentEditor();
    // Nothing is copied in the viewer, without an editor, or onto a component editor sheet.
    if (s && !s->ComponentEditorSheet && !IsViewer()) LibraryView->Library.CopyMarkedComponents(*s);
}

void TLibraryHost::CopyMarkedAsClip() {
    TEditor* s = Form.CurrentEditor();
    if (s && !s->ComponentEditorSheet && !IsViewer()) LibraryView->Library.CopyMarkedAsClip(*s);
}

void TLibraryHost::CopyPageOntoSheet() {
    TLibrary& lib = LibraryView->Library;
    if (!lib.PageExists()) return;
    TDocument& doc = *Form.Document;
    // Each call adds a new sheet named after the page, in the interface language. The new sheet is
    // the last one, and ShowSheet then shows it.
    TSheet& sheet = doc.CreateSheet(false);
    sheet.SheetName = LangPart(lib.Page.SheetName, InterfaceLanguage());
    ::CopyPageOntoSheet(lib.Page, sheet, doc.ElementLists());
    doc.ShowSheet(doc.SheetCount() - 1);
    doc.Modified = true;
    if (TEditor* s = Form.CurrentEditor()) s->ZoomSheet();
}

void TLibraryHost::CopyLevelOntoSheets() {
    TLibrary& lib = LibraryView->Library;
    if (!lib.PageExists()) return;
    const std::vector<QString> pages = LevelPageFiles(lib.Tree, lib.CurrentFile);
    // Confirmation is asked only when the level has more than one page. For example, 3 pages give
    // a prompt beginning with "3", and if accepted, three new sheets.
    if (pages.size() > 1 && Prompts().Ask(QString::number(pages.size()) + u' ' + GetMessage(2218) +
                                              QStringLiteral("\r\r") + GetMessage(2219),
                                          TPromptButtons::OkCancel) != TPromptResult::Ok)
        return;
    const QString previous = lib.CurrentFile;
    // Each page is loaded in turn, because CopyPageOntoSheet copies the current page. The page
    // shown before is loaded again afterwards.
    for (const QString& page : pages) {
        lib.LoadPage(page);
        CopyPageOntoSheet();
    }
    lib.LoadPage(previous);
}

bool TLibraryHost::eventFilter(QObject* watched, QEvent* event) {
    const QString mime = QString::fromLatin1(kLibraryEntryMime);
    // Only data in the library entry format is taken. A drag that enters starts an insert, unless
    // one is already pending on this sheet; if the start fails, the drag is refused.
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        TEditor* s = Form.CurrentEditor();
        if (!s || IsViewer() || !e->mimeData()->hasFormat(mime)) return false;
        if (PendingInsertSheet() != s && !BeginInsert(*s, e->mimeData()->data(mime))) return false;
        MoveInsert(*s, s->ClientPointToWorld(e->position()));
        e->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        TEditor* s = PendingInsertSheet();
        if (!s) return false;
        MoveInsert(*s, s->ClientPointToWorld(e->position()));
        e->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        // Leaving cancels any pending insert. The event is consumed even when no insert is
        // pending.
        if (TEditor* s = PendingInsertSheet()) CancelInsert(*s);
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        TEditor* s = PendingInsertSheet();
        if (!s) return false;
        MoveInsert(*s, s->ClientPointToWorld(e->position()));
        // Values the inserted entry asks for come from the value input dialog; a cancel in that
        // dialog gives std::nullopt.
        DropInsert(*s,
                   [this](const QString& caption, const QString& value) -> std::optional<QString> {
                       if (!Form.ValueInputDlg->InputText(caption, value)) return std::nullopt;
                       return Form.ValueInputDlg->Text;
                   });
        e->acceptProposedAction();
        Form.UpdateCommands();
        return true;
    }
    default:
        // Events that are not drags go to the base class.
        return QObject::eventFilter(watched, event);
    }
}
