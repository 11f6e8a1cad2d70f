// SPDX-License-Identifier: GPL-3.0-or-later
// The contact, link and parent-child lists from "&Funktionen": the sheet choice, the grids and
// the tree as the dialogs show them, and the clipboard text with its message.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "output/gui/pageselectdlg.h"
#include "schematic/gui/childlistdlg.h"
#include "schematic/gui/xreflistsdlg.h"
#include "support/twosheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// A German interface and three sheets: "Steuerung", "Antrieb" and a reserve sheet, with the second
// sheet shown.
class ListsWindow : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetInterfaceLanguage(LangGerman);
        form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        TDocument& doc = *form->Document;
        // Sheet page numbers are off, so captions and clipboard rows carry the bare sheet names.
        doc.SheetPageNumbers = false;
        doc.Sheet(0).SheetName = "Steuerung";
        doc.CreateSheet(false).SheetName = "Antrieb";
        doc.CreateSheet(false).ReserveSheet = true;
        doc.ShowSheet(1);
    }
    void TearDown() override {
        // The document is marked unmodified before the window is destroyed.
        form->Document->Modified = false;
        form.reset();
        AppTest::TearDown();
    }
    TEditor& sheet(int i) { return *EditorOf(&form->Document->Sheet(i)); }
    // Reads the captions by logical column index, so moving header sections does not change the
    // result.
    static QStringList headers(const QTableWidget* grid) {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->horizontalHeaderItem(c)->text();
        return out;
    }
    std::unique_ptr<TMainWindow> form;
};

// The command first asks which sheets to use, then shows the list. The clipboard copy follows the
// column order as shown.
TEST_F(ListsWindow, ContactListAsksForSheetsAndCopiesTheShownColumnOrder) {
    PlaceComponent(sheet(0), 0, "K1", true, {"13", "14"});
    PlaceComponent(sheet(1), 0, "S1", false, {"3"});
    // Refreshes the command states, so the action's enabled state reflects the contacts just
    // placed.
    form->UpdateCommands();
    ASSERT_TRUE(form->ContactListAction->isEnabled());
    EXPECT_EQ(form->ContactListAction->text(), GetMessage(1417));

    QStringList seen;
    // The hook runs once for the sheet choice and once for the list. The names in seen record the
    // order.
    form->DialogHook = [&](QDialog& d) {
        if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
            seen << "pages";
            EXPECT_EQ(pages->windowTitle(), GetMessage(5011));
            // Only the current sheet is preselected. The reserve sheet carries the marker, and
            // select-all leaves it out.
            EXPECT_EQ(pages->SelectedLines(), std::vector<int>{1}); // the current sheet
            EXPECT_EQ(pages->PageList->item(2)->text(), TPageSelectDlg::ReservedMarker);
            pages->SelectAllButton->click();
            EXPECT_EQ(pages->SelectedLines(), (std::vector<int>{0, 1}));
            pages->accept();
            return;
        }
        auto* list = dynamic_cast<TContactListDlg*>(&d);
        ASSERT_TRUE(list);
        seen << "list";
        EXPECT_EQ(list->windowTitle(), GetMessage(6800));
        QTableWidget* grid = list->Grid;
        EXPECT_EQ(headers(grid), (QStringList{"Blatt", "Bauteil", "Kontakt", "Name"}));
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->item(2, 0)->text(), "Antrieb");
        EXPECT_EQ(grid->item(2, 1)->text(), "S1");
        EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection());
        EXPECT_TRUE(grid->horizontalHeader()->sectionsMovable());
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        const QFont font = form->font();
        // The row height is twice the rounded point size plus 4; for example, 9 pt gives 22.
        EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(),
                  int(std::lround(font.pointSizeF())) * 2 + 4);

        // The contact moved in front of the component: the copy follows what is shown.
        grid->horizontalHeader()->moveSection(2, 1);
        list->ClipboardButton->click();
        EXPECT_EQ(QApplication::clipboard()->text(), "Steuerung\t13\tK1\t13\r\n"
                                                     "Steuerung\t14\tK1\t14\r\n"
                                                     "Antrieb\t3\tS1\t3\r\n");
        EXPECT_EQ(Prompt.Texts(), QStringList{GetMessage(6807)});
        // The message confirming the copy is an information box.
        EXPECT_EQ(Prompt.History().front().Request.Icon, TPromptIcon::Information);
        list->CloseButton->click();
    };
    form->ContactListAction->trigger();
    EXPECT_EQ(seen, (QStringList{"pages", "list"}));

    // Cancel in the sheet choice shows no list.
    seen.clear();
    // Rejecting the sheet choice ends the command, so only one dialog is seen.
    form->DialogHook = [&](QDialog& d) {
        seen << d.objectName();
        d.reject();
    };
    form->ContactListAction->trigger();
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(ListsWindow, LinkListShowsTargetsAndQuestionMarksForAGoneOne) {
    SetInterfaceLanguage(LangEnglish);
    // Applies the English language to the window's texts after switching it.
    form->Translate();
    auto put = [&](int s, const QString& text) -> TText& {
        auto t = std::make_unique<TText>();
        t->SetSourceText(text);
        TText& ref = *t;
        sheet(s).Elements.push_back(std::move(t));
        return ref;
    };
    TText& target = put(1, "Motor");
    target.SetLinkTargetReleased(true);
    put(0, "to motor").SetLinkTarget(target.Id);
    put(0, "lost").SetLinkTarget(NewTextId());
    form->DialogHook = [&](QDialog& d) {
        auto* list = dynamic_cast<TLinkListDlg*>(&d);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), "Link list");
        EXPECT_EQ(headers(list->Grid),
                  (QStringList{"Page", "Link text", "->", "Page", "Link text"}));
        list->ClipboardButton->click();
        EXPECT_EQ(QApplication::clipboard()->text(), "Steuerung\tto motor\t->\tAntrieb\tMotor\r\n"
                                                     "Steuerung\tlost\t->\t???\t???\r\n");
        EXPECT_EQ(Prompt.Texts(), QStringList{GetMessage(7005)});
    };
    form->LinkListAction->trigger();
    // After the dialog closes, only the copy's message has been shown.
    EXPECT_EQ(Prompt.Texts().size(), 1);
}

// Each option click rebuilds the tree: show contacts, current page only and expand all. The copy
// writes one row per leaf with the path from sheet to leaf.
TEST_F(ListsWindow, ParentChildTreeRebuildsOnEveryOption) {
    TComponent& k1 = PlaceComponent(sheet(0), 0, "K1", true);
    // K1.1 on the first sheet has two contacts. K1.2 on the second sheet is also K1's child, and
    // K2.1 is K2's child on the second sheet.
    PlaceComponent(sheet(0), 100, "K1.1", false, {"13", "14"}).SetParent(&k1);
    PlaceComponent(sheet(1), 100, "K1.2", false).SetParent(&k1);
    TComponent& k2 = PlaceComponent(sheet(1), 0, "K2", true);
    PlaceComponent(sheet(1), 200, "K2.1", false).SetParent(&k2);
    form->DialogHook = [&](QDialog& d) {
        auto* list = dynamic_cast<TChildListDlg*>(&d);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), GetMessage(6400));
        QTreeWidget* tree = list->ChildTree;
        // The top-level items are the two sheets that hold parents.
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        const QTreeWidgetItem* k1Node = tree->topLevelItem(0)->child(0);
        EXPECT_EQ(k1Node->text(0), "K1");
        ASSERT_EQ(k1Node->childCount(), 2);
        // A child on a sheet other than its parent's gets the name of its own sheet appended.
        EXPECT_EQ(k1Node->child(1)->text(0), "K1.2 | auf Seite \"Antrieb\"");
        // Contacts are hidden until the option is checked.
        EXPECT_EQ(k1Node->child(0)->childCount(), 0);
        EXPECT_TRUE(k1Node->isExpanded());

        // With contacts shown, K1.1 gets one node for each of its two contacts.
        list->ShowContactsCheck->click();
        EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->childCount(), 2);
        // Only the shown sheet, "Antrieb", is left.
        list->CurrentPageOnlyCheck->click();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Antrieb");
        // Clicking expand-all here leaves the rebuilt sheet node collapsed.
        list->ExpandAllCheck->click();
        EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());

        // Back to all sheets with contacts still shown: each contact of K1.1 gives its own row,
        // and the other children end at their designator.
        list->CurrentPageOnlyCheck->click();
        list->ClipboardButton->click();
        EXPECT_EQ(QApplication::clipboard()->text(),
                  "Steuerung\tK1\tK1.1\t13\r\n"
                  "Steuerung\tK1\tK1.1\t14\r\n"
                  "Steuerung\tK1\tK1.2 | auf Seite \"Antrieb\"\r\n"
                  "Antrieb\tK2\tK2.1\r\n");
        EXPECT_EQ(Prompt.Texts(), QStringList{GetMessage(6406)});
    };
    form->ParentChildListAction->trigger();
    EXPECT_EQ(Prompt.Texts().size(), 1);
}

} // namespace
