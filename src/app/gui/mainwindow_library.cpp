// SPDX-License-Identifier: GPL-3.0-or-later
// The library in the main window: the panel with its view, the library menus, the start-up and
// shutdown hooks, and the sheet view taking dragged entries. The page model and the placing
// itself are plain code (library/, editor/bibo, editor/libraryinsert); this file connects them.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"

#include "app/lifecycle.h"
#include "app/settings.h"
#include "document/document.h"
#include "editor/bibo.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/SheetView.h"
#include "editor/libraryinsert.h"
#include "editor/selection.h"
#include "elements/Gruppe.h"
#include "elements/bauteil.h"
#include "elements/text.h"
#include "library/gui/BiboBackupDlg.h"
#include "library/gui/BiboDlg.h"
#include "library/gui/BiboPanel.h"
#include "library/libtext.h"
#include "library/pagecatalog.h"
#include "library/starter.h"
#include "output/gui/WertEingabeDlg.h"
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

QAction* action(QMenu* menu, const char* name) {
    return Named(menu->addAction(QString()), name);
}

} // namespace

TLibraryHost::TLibraryHost(TForm1& form)
    : QObject(&form), Form(form), Bibo(std::make_unique<TBibo>()) {
    setObjectName(QStringLiteral("LibraryHost"));
}

TLibraryHost::~TLibraryHost() = default;

void TForm1::BuildLibrary() {
    LibraryHost = new TLibraryHost(*this);
    TLibraryHost& h = *LibraryHost;
    TBibo& bibo = *h.Bibo;
    h.Panel = new TBiboPanel(bibo);
    h.BiboDlg = new TBiboDlg(this);
    h.BiboBackupDlg = new TBiboBackupDlg(this);
    TLibrary& lib = bibo.Library;
    lib.AskPageName = [&h](int caption, const QString& preset) {
        return h.BiboDlg->AskName(caption, preset);
    };
    lib.OnPageChanged = [&h] {
        h.Panel->Refresh();
        h.PageChanged();
    };
    lib.OnTreeChanged = [&h] { h.Panel->Refresh(); };
    lib.OnBusy = [this, &h](bool busy) {
        // What is being typed for an entry goes into the page it was typed for, before that
        // page is replaced (another page, reading the library again).
        if (busy && EigenschaftenPanel) EigenschaftenPanel->CommitTyping();
        // While a page loads, its old entries are gone: the view must not paint them when a
        // question comes up meanwhile.
        h.Panel->View()->setVisible(!busy);
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    connect(h.Panel, &TBiboPanel::WidthChangeRequested, this, [this](int delta) {
        QList<int> sizes = Splitter1->sizes();
        if (sizes.size() >= 2) {
            sizes[0] += delta;
            sizes[1] -= delta;
            Splitter1->setSizes(sizes);
        }
    });
    connect(h.Panel, &TBiboPanel::PropertiesRequested, this,
            [&h](int index) { h.EditEntry(index); });

    // The library view's context menu.
    h.Bibo_Popup = Named(new QMenu(this), "Bibo_Popup");
    h.Eigenschaften2 = action(h.Bibo_Popup, "Eigenschaften2");
    h.Eigenschaften_Alle = action(h.Bibo_Popup, "Eigenschaften_Alle");
    h.Neu2 = action(h.Bibo_Popup, "Neu2");
    h.Bauteilkopieren1 = action(h.Bibo_Popup, "Bauteilkopieren1");
    h.Loeschen2 = action(h.Bibo_Popup, "Loeschen2");
    h.Bibo_Popup->addSeparator();
    h.BibliotheksSeite1 = Named(h.Bibo_Popup->addMenu(QString()), "BibliotheksSeite1");
    h.NeueSeiteerstellen1 = action(h.BibliotheksSeite1, "NeueSeiteerstellen1");
    h.BibliothekSeitekopieren1 = action(h.BibliotheksSeite1, "BibliothekSeitekopieren1");
    h.Seiteumbenennen1 = action(h.BibliotheksSeite1, "Seiteumbenennen1");
    h.Seitelschen1 = action(h.BibliotheksSeite1, "Seitelschen1");
    h.BibliotheksSeite1->addSeparator();
    h.Leeren1 = action(h.BibliotheksSeite1, "Leeren1");
    h.BibliotheksSeite1->addSeparator();
    h.AufBlattkopieren1 = Named(h.BibliotheksSeite1->addMenu(QString()), "AufBlattkopieren1");
    h.NurdieseSeite1 = action(h.AufBlattkopieren1, "NurdieseSeite1");
    h.AlleSeitendieserEbene1 = action(h.AufBlattkopieren1, "AlleSeitendieserEbene1");
    h.Extras1 = Named(h.Bibo_Popup->addMenu(QString()), "Extras1");
    h.BackupErstellen1 = action(h.Extras1, "BackupErstellen1");
    h.BackupEinspielen1 = action(h.Extras1, "BackupEinspielen1");
    h.NeuEinlesen1 = action(h.Extras1, "NeuEinlesen1");
    h.Extras1->addSeparator();
    h.Explorer3 = action(h.Extras1, "Explorer3");

    connect(h.Eigenschaften2, &QAction::triggered, this,
            [&h] { h.EditEntry(h.Bibo->Highlighted); });
    connect(h.Eigenschaften_Alle, &QAction::triggered, this, [&h] { h.EditEntry(-1); });
    connect(h.Neu2, &QAction::triggered, this, [&h] {
        const int index = h.Bibo->NewEntry();
        h.Panel->Refresh();
        if (index >= 0) h.EditEntry(index);
    });
    connect(h.Bauteilkopieren1, &QAction::triggered, this, [&h] {
        const int index = h.Bibo->CopyEntry(h.Bibo->Highlighted);
        h.Panel->Refresh();
        // The copy is opened for editing, as a new entry is.
        if (index >= 0) h.EditEntry(index);
    });
    connect(h.Loeschen2, &QAction::triggered, this, [&h] {
        h.Bibo->DeleteEntry(h.Bibo->Highlighted);
        h.Panel->Refresh();
    });
    connect(h.NeueSeiteerstellen1, &QAction::triggered, this, [&lib] { lib.NewPage(); });
    connect(h.BibliothekSeitekopieren1, &QAction::triggered, this, [&lib] { lib.CopyPage(); });
    connect(h.Seiteumbenennen1, &QAction::triggered, this, [&lib] { lib.RenamePage(); });
    connect(h.Seitelschen1, &QAction::triggered, this, [&lib] { lib.DeletePage(); });
    connect(h.Leeren1, &QAction::triggered, this, [&lib] { lib.EmptyPage(); });
    connect(h.NurdieseSeite1, &QAction::triggered, this, [&h] { h.CopyPageOntoSheet(); });
    connect(h.AlleSeitendieserEbene1, &QAction::triggered, this, [&h] { h.CopyLevelOntoSheets(); });
    connect(h.BackupErstellen1, &QAction::triggered, this,
            [&h, &lib] { h.BiboBackupDlg->RunBackup(lib.Root, Settings().Folders.BiboBackup); });
    connect(h.BackupEinspielen1, &QAction::triggered, this, [&h, &lib] {
        if (h.BiboBackupDlg->RunRestore(lib.Root, Settings().Folders.BiboBackup))
            lib.Restore(lib.CurrentFile);
    });
    connect(h.NeuEinlesen1, &QAction::triggered, this, [&lib] { lib.Restore(lib.CurrentFile); });
    connect(h.Explorer3, &QAction::triggered, this, [&lib] { ShellOpen(lib.Root); });
    connect(h.Panel, &TBiboPanel::ContextMenuRequested, this, [this, &h](QPoint global) {
        TEditor* s = CurrentEditor();
        if (s && s->ComponentEditorSheet) return;
        h.UpdatePopup();
        h.Bibo_Popup->popup(global);
    });

    // The library's commands in the component menu and the sheet's menu (the command table
    // places them).
    h.BauteilBiboCopy = findChild<QAction*>(QStringLiteral("BauteilBiboCopy"));
    h.BauteilBiboCopy2 = findChild<QAction*>(QStringLiteral("BauteilBiboCopy2"));
    h.AlsGruppeKopieren = findChild<QAction*>(QStringLiteral("AlsGruppeKopieren"));

    // Start-up and shutdown.
    TLifecycleHooks& hooks = Lifecycle().Hooks;
    auto applySettings = [&bibo] {
        const TLibrarySettings& s = Settings().Library;
        bibo.Columns = std::clamp(s.BiboSpalten, 1, 10);
        bibo.ShowNames = s.BiboText;
        bibo.FontSize = std::max(6, QApplication::font().pointSize());
    };
    hooks.FirstLibraryPage = [&lib, applySettings](const QString& root) {
        applySettings();
        lib.Root = root;
        // The default folder is made and filled on a first start; a folder the user named is
        // filled only when it exists (a mistyped one is reported by the scan instead).
        const auto clean = [](const QString& f) {
            return QDir::cleanPath(QFileInfo(f).absoluteFilePath());
        };
        if (QFileInfo(root).isDir() || clean(root) == clean(DataFolder() + "BIBO/"))
            InstallStarterLibrary(root);
        lib.Rescan();
        return FirstPageFile(lib.Tree);
    };
    hooks.LoadLibraryPage = [&lib, applySettings](const QString& file) {
        applySettings();
        lib.Root = Settings().Library.BiboDir;
        lib.Rescan();
        lib.LoadPage(file);
    };
    hooks.CloseLibraryPage = [&bibo, &lib] {
        TLibrarySettings& s = Settings().Library;
        s.AktLibFile = lib.CurrentFile;
        s.BiboSpalten = bibo.Columns;
        s.BiboText = bibo.ShowNames;
        lib.SavePage();
    };
    hooks.LibraryRootChanged = [&lib](const QString& root) {
        lib.Root = root;
        lib.Rescan();
        lib.LoadPage(FirstPageFile(lib.Tree));
    };
}

void TForm1::AttachLibraryPanel() {
    if (!LibraryHost || !Bibo_panel) return;
    SetLibraryPanelWidget(LibraryHost->Panel);
    LibraryHost->ConnectProperties();
    // Dragged entries land on the sheet view.
    ScrollBox_Editor->viewport()->setAcceptDrops(true);
    ScrollBox_Editor->viewport()->installEventFilter(LibraryHost);
}

void TForm1::TranslateLibrary() {
    if (LibraryHost) LibraryHost->Translate();
}

void TLibraryHost::Translate() {
    Eigenschaften2->setText(GetMessage(2200));
    Eigenschaften_Alle->setText(GetMessage(2201));
    Neu2->setText(GetMessage(2202));
    Bauteilkopieren1->setText(GetMessage(2203));
    Loeschen2->setText(GetMessage(2204));
    BibliotheksSeite1->setTitle(GetMessage(2210));
    NeueSeiteerstellen1->setText(GetMessage(2211));
    BibliothekSeitekopieren1->setText(GetMessage(2212));
    Seiteumbenennen1->setText(GetMessage(2213));
    Seitelschen1->setText(GetMessage(2214));
    Leeren1->setText(GetMessage(2215));
    AufBlattkopieren1->setTitle(GetMessage(2216));
    NurdieseSeite1->setText(GetMessage(2217));
    AlleSeitendieserEbene1->setText(GetMessage(2220));
    Extras1->setTitle(GetMessage(2221));
    BackupErstellen1->setText(GetMessage(2222));
    BackupEinspielen1->setText(GetMessage(2223));
    NeuEinlesen1->setText(GetMessage(2224));
    Explorer3->setText(GetMessage(2230));
    Panel->Translate();
    // Page and folder names follow the interface language.
    if (Bibo->Library.RootExists()) Bibo->Library.Rescan();
}

void TLibraryHost::UpdatePopup() {
    TLibrary& lib = Bibo->Library;
    const bool root = lib.RootExists();
    const bool page = lib.PageExists();
    const bool entry =
        page && Bibo->Highlighted >= 0 && Bibo->Highlighted < int(Bibo->Entries().size());
    Eigenschaften2->setEnabled(entry);
    Bauteilkopieren1->setEnabled(entry);
    Loeschen2->setEnabled(entry);
    Eigenschaften_Alle->setEnabled(page);
    Neu2->setEnabled(page);
    NeueSeiteerstellen1->setEnabled(root);
    Explorer3->setEnabled(root);
    for (QAction* a : {BibliothekSeitekopieren1, Seiteumbenennen1, Seitelschen1, Leeren1,
                       NurdieseSeite1, AlleSeitendieserEbene1})
        a->setEnabled(page);
}

void TLibraryHost::CopyMarked() {
    TEditor* s = Form.CurrentEditor();
    if (s && !s->ComponentEditorSheet && !IsViewer()) Bibo->Library.CopyMarkedComponents(*s);
}

void TLibraryHost::CopyMarkedAsClip() {
    TEditor* s = Form.CurrentEditor();
    if (s && !s->ComponentEditorSheet && !IsViewer()) Bibo->Library.CopyMarkedAsClip(*s);
}

void TLibraryHost::CopyPageOntoSheet() {
    TLibrary& lib = Bibo->Library;
    if (!lib.PageExists()) return;
    TDocument& doc = *Form.Document;
    TSheet& sheet = doc.CreateSheet(false);
    sheet.SheetName = LangPart(lib.Page.SheetName, InterfaceLanguage());
    ::CopyPageOntoSheet(lib.Page, sheet, doc.ElementLists());
    doc.ShowSheet(doc.SheetCount() - 1);
    doc.Modified = true;
    if (TEditor* s = Form.CurrentEditor()) s->ZoomSheet();
}

void TLibraryHost::CopyLevelOntoSheets() {
    TLibrary& lib = Bibo->Library;
    if (!lib.PageExists()) return;
    const std::vector<QString> pages = LevelPageFiles(lib.Tree, lib.CurrentFile);
    if (pages.size() > 1 && Prompts().Ask(QString::number(pages.size()) + u' ' + GetMessage(2218) +
                                              QStringLiteral("\r\r") + GetMessage(2219),
                                          TPromptButtons::OkCancel) != TPromptResult::Ok)
        return;
    const QString previous = lib.CurrentFile;
    for (const QString& page : pages) {
        lib.LoadPage(page);
        CopyPageOntoSheet();
    }
    lib.LoadPage(previous);
}

bool TLibraryHost::eventFilter(QObject* watched, QEvent* event) {
    const QString mime = QString::fromLatin1(kLibraryEntryMime);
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
        if (TEditor* s = PendingInsertSheet()) CancelInsert(*s);
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        TEditor* s = PendingInsertSheet();
        if (!s) return false;
        MoveInsert(*s, s->ClientPointToWorld(e->position()));
        DropInsert(*s,
                   [this](const QString& caption, const QString& value) -> std::optional<QString> {
                       if (!Form.WertEingabeDlg->InputText(caption, value)) return std::nullopt;
                       return Form.WertEingabeDlg->Text;
                   });
        e->acceptProposedAction();
        Form.UpdateCommands();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
