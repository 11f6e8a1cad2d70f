// SPDX-License-Identifier: GPL-3.0-or-later
// The library in the main window: the starter library on a first start, stepping through pages
// with the panel's buttons, a dragged entry placed on the sheet as one undo step, the copy of
// selected components, the context menu's enabling, and the page copied onto a new sheet.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/document.h"
#include "editor/bibo.h"
#include "editor/gui/SheetView.h"
#include "elements/bauteil.h"
#include "library/gui/BiboPanel.h"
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

class LibraryWindow : public AppTest {
protected:
    std::unique_ptr<TForm1> Start() {
        auto form = std::make_unique<TForm1>();
        form->show();
        form->SplashTimerTimer();
        return form;
    }
    static TBibo& Bibo(TForm1& f) { return *f.LibraryHost->Bibo; }

    // What the sheet view receives from a drag of the entry, from entering to dropping.
    static void DragOnto(TForm1& f, const QByteArray& buffer, QPoint at) {
        QWidget* target = f.ScrollBox_Editor->viewport();
        QMimeData mime;
        mime.setData(QString::fromLatin1(kLibraryEntryMime), buffer);
        QDragEnterEvent enter(at - QPoint(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        ExpectOwnersKept(*f.Document);
    }
    static int EntryIndex(TBibo& bibo, const QString& englishCaption) {
        for (size_t i = 0; i < bibo.Entries().size(); ++i)
            if (LangPart(bibo.Entries()[i]->LibraryCaption, 1) == englishCaption) return int(i);
        return -1;
    }
};

TEST_F(LibraryWindow, FirstStartShowsTheStarterLibraryAndSteps) {
    auto form = Start();
    TBibo& bibo = Bibo(*form);
    EXPECT_EQ(bibo.Library.Root, Data() + "BIBO/");
    EXPECT_EQ(bibo.Library.CurrentFile, Data() + "BIBO/LIB1.LIB");
    EXPECT_GT(bibo.Entries().size(), 5u);
    auto* panel = form->findChild<TBiboPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(form->Bibo_panel->widget(), panel);
    panel->SB_BiboSeiteDown->click();
    EXPECT_EQ(bibo.Library.CurrentFile, Data() + "BIBO/LIB2.LIB");
    EXPECT_TRUE(panel->SB_Bibo->toolTip().startsWith("02 "));
    panel->SB_BiboSeiteUp->click();
    panel->SB_BiboSeiteUp->click(); // the first page stays
    EXPECT_EQ(bibo.Library.CurrentFile, Data() + "BIBO/LIB1.LIB");
    form->close();
    EXPECT_EQ(Settings().Library.AktLibFile, Data() + "BIBO/LIB1.LIB");
}

TEST_F(LibraryWindow, DraggedRelayArrivesNumberedWithItsContacts) {
    auto form = Start();
    TBibo& bibo = Bibo(*form);
    bibo.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const int relay = EntryIndex(bibo, "Relay with contacts");
    ASSERT_GE(relay, 0);
    TEditor* sheet = form->CurrentEditor();
    ASSERT_NE(sheet, nullptr);
    for (int n = 1; n <= 2; ++n) {
        DragOnto(*form, bibo.EntryBuffer(relay), QPoint(200, 100 * n));
        std::vector<TBauteil*> parents;
        for (const auto& e : sheet->Elements)
            if (e->TypeCode == etBauteil && !static_cast<TBauteil*>(e.get())->Parent)
                parents.push_back(static_cast<TBauteil*>(e.get()));
        ASSERT_EQ(int(parents.size()), n);
        EXPECT_EQ(parents.back()->ShownDesignator(), QString("-K%1").arg(n));
        EXPECT_EQ(parents.back()->Children.size(), 3u);
        for (TBauteil* c : parents.back()->Children)
            EXPECT_EQ(c->ShownDesignator(), QString("-K%1").arg(n));
    }
    EXPECT_EQ(sheet->Elements.size(), 8u);
    EXPECT_TRUE(form->Document->Modified);
    ASSERT_TRUE(sheet->Undo());
    EXPECT_EQ(sheet->Elements.size(), 4u); // one step took the second relay with its contacts
    ExpectOwnersKept(*form->Document);
}

TEST_F(LibraryWindow, SelectedComponentsGoIntoTheCurrentPage) {
    auto form = Start();
    TBibo& bibo = Bibo(*form);
    bibo.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const int relay = EntryIndex(bibo, "Relay with contacts");
    DragOnto(*form, bibo.EntryBuffer(relay), QPoint(200, 200));
    bibo.Library.LoadPage(Data() + "BIBO/LIB1.LIB");
    const size_t before = bibo.Entries().size();
    TEditor* sheet = form->CurrentEditor();
    for (const auto& e : sheet->Elements)
        e->SetSelected(true);
    form->UpdateCommands();
    EXPECT_EQ(form->LibraryHost->BauteilBiboCopy->text(),
              GetMessage(2031) + " " + GetMessage(2033) + " " + GetMessage(2032));
    EXPECT_TRUE(form->LibraryHost->BauteilBiboCopy->isEnabled());
    form->LibraryHost->BauteilBiboCopy->trigger();
    bibo.Library.LoadPage(bibo.Library.CurrentFile); // read back from the file
    ExpectOwnersKept(bibo.Library.Page);
    bibo.Layout();
    ASSERT_EQ(bibo.Entries().size(), before + 1);
    EXPECT_EQ(bibo.Entries().back()->Children.size(), 3u);
    EXPECT_EQ(bibo.Entries().back()->DesignatorNumber, 0);
}

TEST_F(LibraryWindow, PageBecomesACatalogueSheet) {
    auto form = Start();
    TBibo& bibo = Bibo(*form);
    bibo.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const int sheets = form->Document->SheetCount();
    form->LibraryHost->NurdieseSeite1->trigger();
    ASSERT_EQ(form->Document->SheetCount(), sheets + 1);
    const TSheet& s = form->Document->Sheet(sheets);
    EXPECT_EQ(s.SheetName, LangPart(bibo.Library.Page.SheetName, InterfaceLanguage()));
    EXPECT_EQ(s.Elements.size(), bibo.Library.Page.Elements.size());
    ExpectOwnersKept(*form->Document);
    ExpectOwnersKept(bibo.Library.Page);
    for (const auto& e : s.Elements) {
        const TRRect b = e->GetBounds();
        EXPECT_GE(b.Left, 0);
        EXPECT_GE(b.Top, 0);
        EXPECT_LE(b.Right, s.SheetWidth * 10.f);
        EXPECT_LE(b.Bottom, s.SheetHeight * 10.f);
    }
}

TEST_F(LibraryWindow, PopupEnablesByPageAndHighlight) {
    auto form = Start();
    TLibraryHost& h = *form->LibraryHost;
    h.Bibo->Highlighted = -1;
    h.UpdatePopup();
    EXPECT_FALSE(h.Eigenschaften2->isEnabled());
    EXPECT_FALSE(h.Loeschen2->isEnabled());
    EXPECT_TRUE(h.Neu2->isEnabled());
    EXPECT_TRUE(h.Seitelschen1->isEnabled());
    h.Bibo->Highlighted = 0;
    h.UpdatePopup();
    EXPECT_TRUE(h.Eigenschaften2->isEnabled());
    h.Bibo->Library.LoadPage(QString());
    h.UpdatePopup();
    EXPECT_FALSE(h.Neu2->isEnabled());
    EXPECT_FALSE(h.Seitelschen1->isEnabled());
    EXPECT_TRUE(h.NeueSeiteerstellen1->isEnabled());
}

} // namespace

namespace {

TEST_F(LibraryWindow, CaptionMenuListsTheLevelWithCountsAndNamesFollowTheLanguage) {
    auto form = Start();
    TBibo& bibo = Bibo(*form);
    auto* panel = form->findChild<TBiboPanel*>();
    QMenu menu;
    panel->FillLevelMenu(&menu, bibo.Library.CurrentFile);
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) texts << a->text();
    ASSERT_GE(texts.size(), 9);
    EXPECT_TRUE(texts[0].startsWith("01 ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains('\t')); // the element count, right-aligned
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    menu.actions()[1]->trigger();
    EXPECT_EQ(bibo.Library.CurrentFile, Data() + "BIBO/LIB2.LIB");

    SetInterfaceLanguage(LangEnglish);
    form->Translate();
    EXPECT_EQ(bibo.Library.PageName(), "02 Fuses and circuit breakers");
    SetInterfaceLanguage(LangGerman);
    form->Translate();
}

TEST_F(LibraryWindow, ColumnAndNameButtons) {
    auto form = Start();
    TBibo& bibo = Bibo(*form);
    auto* panel = form->findChild<TBiboPanel*>();
    const int columns = bibo.Columns;
    panel->SB_BiboSpaltenPlus->click();
    EXPECT_EQ(bibo.Columns, columns + 1);
    panel->SB_BiboSpaltenMinus->click();
    EXPECT_EQ(bibo.Columns, columns);
    const bool names = bibo.ShowNames;
    panel->SB_Hint->click();
    EXPECT_EQ(bibo.ShowNames, !names);
    form->close();
    EXPECT_EQ(Settings().Library.BiboText, !names);
    EXPECT_EQ(Settings().Library.BiboSpalten, columns);
}

} // namespace

namespace {

TEST_F(LibraryWindow, MissingFolderOfTheUserIsReportedNotMade) {
    WriteSettingsFile(MainIni(), "[BIBO]\nBiboDir=" + Scratch() + "typo/\n");
    auto form = Start();
    EXPECT_EQ(Bibo(*form).Library.Root, Scratch() + "typo/");
    EXPECT_FALSE(QFileInfo::exists(Scratch() + "typo"));
    EXPECT_TRUE(Prompt.Texts().join('|').contains(GetMessage(5020)));
    EXPECT_TRUE(Bibo(*form).Library.CurrentFile.isEmpty());
    auto* panel = form->findChild<TBiboPanel*>();
    EXPECT_EQ(panel->SB_Bibo->text(), "---");
}

} // namespace
