// SPDX-License-Identifier: GPL-3.0-or-later
// The library in the main window: the starter library on a first start, stepping through pages
// with the panel's buttons, a dragged entry placed on the sheet as one undo step, the copy of
// selected components, the context menu's enabling, and the page copied onto a new sheet.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/document.h"
#include "library/gui/libraryview.h"
#include "editor/gui/sheetview.h"
#include "elements/component.h"
#include "library/gui/librarypanel.h"
#include "library/libtext.h"
#include "support/ownerexpect.h"

#include <QDockWidget>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace {

// Each test builds and owns its own window through Start.
class LibraryWindow : public AppTest {
protected:
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    static TLibraryView& LibraryView(TMainWindow& f) { return *f.LibraryHost->LibraryView; }

    // What the sheet view receives from a drag of the entry, from entering to dropping.
    static void DragOnto(TMainWindow& f, const QByteArray& buffer, QPoint at) {
        // The events go to the sheet view's viewport, with the buffer under the library entry MIME
        // type.
        QWidget* target = f.SheetView->viewport();
        QMimeData mime;
        mime.setData(QString::fromLatin1(kLibraryEntryMime), buffer);
        // Enter 40 pixels up and to the left of the target, move to it, then drop: the order a
        // real drag delivers.
        QDragEnterEvent enter(at - QPoint(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // This ASSERT returns only from the helper; the calling test goes on.
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        // Ownership links are checked after every drop.
        ExpectOwnersKept(*f.Document);
    }
    // Matches language part 1 of each caption; the first match wins, and -1 means none matched.
    static int EntryIndex(TLibraryView& libraryView, const QString& englishCaption) {
        for (size_t i = 0; i < libraryView.Entries().size(); ++i)
            if (LangPart(libraryView.Entries()[i]->LibraryCaption, 1) == englishCaption) return int(i);
        return -1;
    }
};

// A first start opens the starter library's first page. The buttons step through pages without
// going before the first, and closing stores the current page.
TEST_F(LibraryWindow, FirstStartShowsTheStarterLibraryAndSteps) {
    auto form = Start();
    TLibraryView& libraryView = LibraryView(*form);
    EXPECT_EQ(libraryView.Library.Root, Data() + "BIBO/");
    EXPECT_EQ(libraryView.Library.CurrentFile, Data() + "BIBO/LIB1.LIB");
    EXPECT_GT(libraryView.Entries().size(), 5u);
    auto* panel = form->findChild<TLibraryPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(form->LibraryDock->widget(), panel);
    panel->NextPageButton->click();
    EXPECT_EQ(libraryView.Library.CurrentFile, Data() + "BIBO/LIB2.LIB");
    // The tooltip starts with the page's two-digit number.
    EXPECT_TRUE(panel->LevelButton->toolTip().startsWith("02 "));
    panel->PreviousPageButton->click();
    panel->PreviousPageButton->click(); // the first page stays
    EXPECT_EQ(libraryView.Library.CurrentFile, Data() + "BIBO/LIB1.LIB");
    form->close();
    EXPECT_EQ(Settings().Library.CurrentPageFile, Data() + "BIBO/LIB1.LIB");
}

// Each drop adds one parent, numbered -K1 and then -K2, with three children carrying its
// designator. One undo takes back the whole second relay.
TEST_F(LibraryWindow, DraggedRelayArrivesNumberedWithItsContacts) {
    auto form = Start();
    TLibraryView& libraryView = LibraryView(*form);
    libraryView.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const int relay = EntryIndex(libraryView, "Relay with contacts");
    ASSERT_GE(relay, 0);
    TEditor* sheet = form->CurrentEditor();
    ASSERT_NE(sheet, nullptr);
    for (int n = 1; n <= 2; ++n) {
        DragOnto(*form, libraryView.EntryBuffer(relay), QPoint(200, 100 * n));
        // Children have Parent set, so only the relays themselves are counted.
        std::vector<TComponent*> parents;
        for (const auto& e : sheet->Elements)
            if (e->TypeCode == etComponent && !static_cast<TComponent*>(e.get())->Parent)
                parents.push_back(static_cast<TComponent*>(e.get()));
        ASSERT_EQ(int(parents.size()), n);
        EXPECT_EQ(parents.back()->ShownDesignator(), QString("-K%1").arg(n));
        EXPECT_EQ(parents.back()->Children.size(), 3u);
        for (TComponent* c : parents.back()->Children)
            EXPECT_EQ(c->ShownDesignator(), QString("-K%1").arg(n));
    }
    // Two relays of four elements each: a parent and three children.
    EXPECT_EQ(sheet->Elements.size(), 8u);
    EXPECT_TRUE(form->Document->Modified);
    ASSERT_TRUE(sheet->Undo());
    EXPECT_EQ(sheet->Elements.size(), 4u); // one step took the second relay with its contacts
    ExpectOwnersKept(*form->Document);
}

// Selected sheet components go into LIB1 as one new entry. Read back from the file, it keeps its
// three children and has designator number 0, where on the sheet it was -K1.
TEST_F(LibraryWindow, SelectedComponentsGoIntoTheCurrentPage) {
    auto form = Start();
    TLibraryView& libraryView = LibraryView(*form);
    libraryView.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const int relay = EntryIndex(libraryView, "Relay with contacts");
    DragOnto(*form, libraryView.EntryBuffer(relay), QPoint(200, 200));
    libraryView.Library.LoadPage(Data() + "BIBO/LIB1.LIB");
    const size_t before = libraryView.Entries().size();
    TEditor* sheet = form->CurrentEditor();
    for (const auto& e : sheet->Elements)
        e->SetSelected(true);
    // Refreshes the commands so the action's text and state follow the new selection.
    form->UpdateCommands();
    // The text joins three messages with single spaces.
    EXPECT_EQ(form->LibraryHost->AddToLibraryAction->text(),
              GetMessage(2031) + " " + GetMessage(2033) + " " + GetMessage(2032));
    EXPECT_TRUE(form->LibraryHost->AddToLibraryAction->isEnabled());
    form->LibraryHost->AddToLibraryAction->trigger();
    libraryView.Library.LoadPage(libraryView.Library.CurrentFile); // read back from the file
    ExpectOwnersKept(libraryView.Library.Page);
    libraryView.Layout();
    ASSERT_EQ(libraryView.Entries().size(), before + 1);
    EXPECT_EQ(libraryView.Entries().back()->Children.size(), 3u);
    EXPECT_EQ(libraryView.Entries().back()->DesignatorNumber, 0);
}

// The new sheet takes the page's name in the interface language and all of its elements, each
// inside the sheet.
TEST_F(LibraryWindow, PageBecomesACatalogueSheet) {
    auto form = Start();
    TLibraryView& libraryView = LibraryView(*form);
    libraryView.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const int sheets = form->Document->SheetCount();
    form->LibraryHost->CopyThisPageAction->trigger();
    ASSERT_EQ(form->Document->SheetCount(), sheets + 1);
    // The sheet is appended, so its index is the old sheet count.
    const TSheet& s = form->Document->Sheet(sheets);
    EXPECT_EQ(s.SheetName, LangPart(libraryView.Library.Page.SheetName, InterfaceLanguage()));
    EXPECT_EQ(s.Elements.size(), libraryView.Library.Page.Elements.size());
    ExpectOwnersKept(*form->Document);
    ExpectOwnersKept(libraryView.Library.Page);
    for (const auto& e : s.Elements) {
        const TRRect b = e->GetBounds();
        EXPECT_GE(b.Left, 0);
        EXPECT_GE(b.Top, 0);
        // The bound is the sheet size times ten; e.g. a width of 420 allows a right edge up to
        // 4200.
        EXPECT_LE(b.Right, s.SheetWidth * 10.f);
        EXPECT_LE(b.Bottom, s.SheetHeight * 10.f);
    }
}

// Entry actions need a highlighted entry and page actions need a loaded page; a new page is
// offered even without one.
TEST_F(LibraryWindow, PopupEnablesByPageAndHighlight) {
    auto form = Start();
    TLibraryHost& h = *form->LibraryHost;
    h.LibraryView->Highlighted = -1;
    h.UpdatePopup();
    EXPECT_FALSE(h.PropertiesAction->isEnabled());
    EXPECT_FALSE(h.DeleteEntryAction->isEnabled());
    EXPECT_TRUE(h.NewEntryAction->isEnabled());
    EXPECT_TRUE(h.DeletePageAction->isEnabled());
    h.LibraryView->Highlighted = 0;
    h.UpdatePopup();
    EXPECT_TRUE(h.PropertiesAction->isEnabled());
    h.LibraryView->Library.LoadPage(QString());
    h.UpdatePopup();
    EXPECT_FALSE(h.NewEntryAction->isEnabled());
    EXPECT_FALSE(h.DeletePageAction->isEnabled());
    EXPECT_TRUE(h.NewPageAction->isEnabled());
}

} // namespace

namespace {

// Level menu items start with the page number and hold a tab before the element count. The current
// page is checked, choosing an item loads it, and page names follow the interface language.
TEST_F(LibraryWindow, CaptionMenuListsTheLevelWithCountsAndNamesFollowTheLanguage) {
    auto form = Start();
    TLibraryView& libraryView = LibraryView(*form);
    auto* panel = form->findChild<TLibraryPanel*>();
    QMenu menu;
    panel->FillLevelMenu(&menu, libraryView.Library.CurrentFile);
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) texts << a->text();
    ASSERT_GE(texts.size(), 9);
    EXPECT_TRUE(texts[0].startsWith("01 ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains('\t')); // the element count, right-aligned
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    menu.actions()[1]->trigger();
    EXPECT_EQ(libraryView.Library.CurrentFile, Data() + "BIBO/LIB2.LIB");

    // The English name is read between switching the language and setting it back.
    SetInterfaceLanguage(LangEnglish);
    form->Translate();
    EXPECT_EQ(libraryView.Library.PageName(), "02 Fuses and circuit breakers");
    SetInterfaceLanguage(LangGerman);
    form->Translate();
}

// The column buttons change the count by one, the hint button toggles names, and closing stores
// both.
TEST_F(LibraryWindow, ColumnAndNameButtons) {
    auto form = Start();
    TLibraryView& libraryView = LibraryView(*form);
    auto* panel = form->findChild<TLibraryPanel*>();
    const int columns = libraryView.Columns;
    panel->MoreColumnsButton->click();
    EXPECT_EQ(libraryView.Columns, columns + 1);
    panel->FewerColumnsButton->click();
    EXPECT_EQ(libraryView.Columns, columns);
    const bool names = libraryView.ShowNames;
    panel->HintButton->click();
    EXPECT_EQ(libraryView.ShowNames, !names);
    form->close();
    EXPECT_EQ(Settings().Library.ShowNames, !names);
    // The count was raised and lowered again, so the original count is stored.
    EXPECT_EQ(Settings().Library.Columns, columns);
}

} // namespace

namespace {

// A library folder named in the settings that does not exist stays the root, is not created, and
// is reported with message 5020. No page loads, and the level button shows "---".
TEST_F(LibraryWindow, MissingFolderOfTheUserIsReportedNotMade) {
    WriteSettingsFile(MainIni(), "[BIBO]\nBiboDir=" + Scratch() + "typo/\n");
    auto form = Start();
    EXPECT_EQ(LibraryView(*form).Library.Root, Scratch() + "typo/");
    EXPECT_FALSE(QFileInfo::exists(Scratch() + "typo"));
    // The texts are joined so the message is found in any box.
    EXPECT_TRUE(Prompt.Texts().join('|').contains(GetMessage(5020)));
    EXPECT_TRUE(LibraryView(*form).Library.CurrentFile.isEmpty());
    auto* panel = form->findChild<TLibraryPanel*>();
    EXPECT_EQ(panel->LevelButton->text(), "---");
}

} // namespace
