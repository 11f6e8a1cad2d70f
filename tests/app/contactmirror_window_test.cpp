// SPDX-License-Identifier: GPL-3.0-or-later
// The contact mirror from the sheet's element menu: when it shows, its dialog's columns, order
// and preview, and its table placed on the sheet as one undo step.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "twosheet_window.h"
#include "editor/gui/propertiespanel.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/text.h"
#include "schematic/gui/contactmirrordlg.h"
#include "support/twosheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The tests share `form`, `first` and `second` from TwoSheetWindow. The helpers here only build
// elements and read back the menu and the column list, so each test sets up its own parent and
// children and its own selection.
class ContactMirrorWindow : public TwoSheetWindow {
protected:
    // The element menu as a right click on the element opens it; its contact mirror item.
    QAction* OpenMenu(TElement& at) {
        // The item is looked up only after the menu has opened for the current selection, because
        // that is when its visibility is set. A null return makes the callers' ASSERT_TRUE stop
        // the case.
        OpenElementMenu(at);
        for (QAction* a : form->ElementMenu->actions())
            if (a->objectName() == QLatin1String("ContactMirrorAction")) return a;
        return nullptr;
    }
    // A child "K1" whose body is a line centred on (x, y), its contacts placed there too.
    static TComponent& Contact(TEditor& sheet, float x, float y, const QStringList& contacts) {
        // The start at x - 25 and the shift by y - 100 move the body from where BuildComponent
        // puts it so that the line centres on (x, y). For example, Contact(*first, 420, 400, ...)
        // moves it 300 down.
        auto c = BuildComponent(x - 25, "K1");
        c->Body->MoveBy({0, y - 100});
        // There is one contact text per entry, empty strings included. The dialog's preview joins
        // the texts and skips the empty one: {"13", "", "14"} shows as "13,14".
        for (const QString& text : contacts) {
            auto k = std::make_unique<TContactText>();
            k->SetSourceText(text);
            k->PlaceAt({x, y});
            c->Body->Add(std::move(k));
        }
        // The reference is taken before ownership moves into the sheet's Elements, so the caller
        // can still reach the element once the sheet owns it.
        TComponent& ref = *c;
        sheet.Elements.push_back(std::move(c));
        return ref;
    }
    // The texts are read in display order, so comparing the result checks both which columns are
    // present and where they stand.
    static QStringList Entries(const QListWidget& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }
};

// Each case sets the selection, announces it and opens the menu on the first selected element. The
// item must show only for exactly one parent that has at least one child, and it must match the
// show-children submenu in every case.
TEST_F(ContactMirrorWindow, ItemShowsOnlyWithOneParentThatHasChildren) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true);
    TComponent& other = PlaceComponent(*first, 400, "K2", true);
    TComponent& contact = PlaceComponent(*first, 200, "K1", false, {"13", "14"});
    contact.SetParent(&relay);
    auto group = std::make_unique<TGroup>();
    group->Add(BuildComponent(600, "S1"));
    TElement& grouped = *group->Children.back();
    first->Elements.push_back(std::move(group));
    struct TCase {
        const char* Name;
        std::vector<TElement*> Selected;
        bool Shown;
    } cases[] = {
        {"the parent", {&relay}, true},
        {"the parent and its child", {&relay, &contact}, true},
        {"the parent and a component in a group", {&relay, &grouped}, true},
        {"a parent without children", {&other}, false},
        {"two parents", {&relay, &other}, false},
        {"a child", {&contact}, false},
    };
    for (const TCase& c : cases) {
        // Deselecting first makes each case start empty. The single RaiseSelectionChanged after
        // marking lets the window see the new selection before the menu opens.
        first->Selection().DeselectAll(false);
        for (TElement* e : c.Selected)
            e->SetSelected(true);
        first->RaiseSelectionChanged();
        QAction* item = OpenMenu(*c.Selected.front());
        ASSERT_TRUE(item) << c.Name;
        EXPECT_EQ(item->isVisible(), c.Shown) << c.Name;
        // The mirror item follows the same rule as the show-children submenu: it is visible only
        // where that submenu is both visible and enabled.
        EXPECT_EQ(item->isVisible(), form->ShowChildrenMenu->menuAction()->isVisible() &&
                                         form->ShowChildrenMenu->menuAction()->isEnabled())
            << c.Name;
        if (c.Shown) EXPECT_EQ(item->text(), GetMessage(2036)) << c.Name;
        // The menu is closed so that the next case opens it afresh.
        form->ElementMenu->hide();
    }

    // Two marked parents: nothing opens, even when the command is run.
    form->DialogHook = [](QDialog& d) { ADD_FAILURE() << d.objectName().toStdString(); };
    // Any dialog reaching the hook fails the test with its name, and the mode staying Select shows
    // that no placing started either.
    Select(*first, {&relay, &other});
    form->InsertContactMirror();
    EXPECT_EQ(first->Mode, TToolMode::Select);
}

// The button stays visible for every case but is enabled only for one parent with children. A
// click with that selection must open the dialog whose object name is ContactMirrorDlg.
TEST_F(ContactMirrorWindow, PropertiesPanelButtonOpensTheMirrorOfOneParent) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true);
    TComponent& other = PlaceComponent(*first, 400, "K2", true);
    PlaceComponent(*first, 200, "K1", false, {"13"}).SetParent(&relay);
    auto* button = form->PropertiesPanel->findChild<QPushButton*>("ContactMirrorButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), GetMessage(8806));
    struct TCase {
        const char* Name;
        std::vector<TElement*> Selected;
        bool Enabled;
    } cases[] = {
        {"the parent", {&relay}, true},
        {"a parent without children", {&other}, false},
        {"two parents", {&relay, &other}, false},
    };
    for (const TCase& c : cases) {
        Select(*first, c.Selected);
        EXPECT_FALSE(button->isHidden()) << c.Name;
        EXPECT_EQ(button->isEnabled(), c.Enabled) << c.Name;
    }
    QString opened;
    // The hook records which dialog opened and rejects it, so nothing is placed and the click
    // returns.
    form->DialogHook = [&](QDialog& d) {
        opened = d.objectName();
        d.reject();
    };
    Select(*first, {&relay});
    button->click();
    EXPECT_EQ(opened, QStringLiteral("ContactMirrorDlg"));

    // A whole selected group holding the parent: the button and the command agree.
    auto group = std::make_unique<TGroup>();
    TGroup& g = *group;
    // The relay is found by pointer and taken out of the sheet into a new group, and the group
    // goes back on the sheet. After this, the parent is reached only through its selected group.
    auto it = std::find_if(first->Elements.begin(), first->Elements.end(),
                           [&](const TElementPtr& e) { return e.get() == &relay; });
    ASSERT_NE(it, first->Elements.end());
    // The index passed to Take is the iterator's distance from the start, and Take hands back the
    // element's ownership for the group.
    g.Add(first->Elements.Take(size_t(it - first->Elements.begin())));
    first->Elements.push_back(std::move(group));
    Select(*first, {&g});
    // The enabled state and the command, both used here, look inside the selected group and find
    // the one parent.
    EXPECT_TRUE(button->isEnabled());
    opened.clear();
    button->click();
    EXPECT_EQ(opened, QStringLiteral("ContactMirrorDlg"));
}

// K1 has one child on each sheet. The hook checks the dialog's defaults, edits the columns,
// records the preview after each change and inserts; then the table is dropped by a click and
// undone, and a second run is cancelled.
TEST_F(ContactMirrorWindow, DialogBuildsTheTableThatIsPlacedAsOneUndoStep) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true, {"A1", "A2"});
    // Zones of 280 x 237.5 from (100, 100): row B, column 2 on the first sheet, column 4 on the
    // second.
    first->ZoneGrid = second->ZoneGrid = TZoneGrid{};
    // With the zones above, x 420 falls in column 2 because (420 - 100) / 280 = 1.14, x 1050 in
    // column 4 because (1050 - 100) / 280 = 3.39, and y 400 in row B because (400 - 100) / 237.5 =
    // 1.26.
    TComponent& here = Contact(*first, 420, 400, {"13", "", "14"});
    TComponent& there = Contact(*second, 1050, 400, {"21", "22"});
    here.SetParent(&relay);
    there.SetParent(&relay);
    Select(*first, {&relay});
    // This count is kept so the test can later check that placing adds exactly one element and
    // that undo removes it again.
    const size_t before = first->Elements.size();

    QStringList shown;
    form->DialogHook = [&](QDialog& d) {
        // A dynamic_cast lets a dialog of another type fail by its name instead of being misread
        // as the mirror dialog.
        auto* dlg = dynamic_cast<TContactMirrorDlg*>(&d);
        ASSERT_TRUE(dlg) << d.objectName().toStdString();
        EXPECT_EQ(dlg->windowTitle(), GetMessage(7420));
        // The default columns: contacts, value, sheet.column, full reference.
        EXPECT_EQ(Entries(*dlg->ColumnList), (QStringList{GetMessage(7428), GetMessage(7429),
                                                   GetMessage(7433), GetMessage(7444)}));
        EXPECT_TRUE(dlg->ContactsCheck->isChecked());
        EXPECT_FALSE(dlg->DesignatorCheck->isChecked());
        EXPECT_EQ(dlg->FontCombo->currentText(), "ARIAL");
        EXPECT_EQ(dlg->RowHeightSpin->value(), 18);
        EXPECT_EQ(dlg->RowStyleCombo->currentIndex(), 1);  // letters
        EXPECT_EQ(dlg->ColumnStyleCombo->currentIndex(), 0); // numbers
        // In the first preview each line is one child, its cells tab-separated in column order
        // with a trailing tab; the value cell is empty here.
        shown << dlg->PreviewMemo->toPlainText();

        // Clearing removes the entry, ticking appends it, and the preview follows each change.
        dlg->ValueCheck->click();
        dlg->DesignatorCheck->click();
        // After the two clicks the value column is gone and the designator stands last, so each
        // preview line ends in K1.
        EXPECT_EQ(Entries(*dlg->ColumnList), (QStringList{GetMessage(7428), GetMessage(7433),
                                                   GetMessage(7444), GetMessage(7427)}));
        shown << dlg->PreviewMemo->toPlainText();
        // Dragging moves an entry: the designator goes first.
        ASSERT_TRUE(dlg->ColumnList->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
        // The designator, at row 3, was moved to row 0.
        EXPECT_EQ(dlg->ColumnList->item(0)->text(), GetMessage(7427));
        // The slash setting is switched from its default, which drops the leading slash of the
        // sheet.column cell: /1.2 becomes 1.2. The stored Slash is false afterwards.
        dlg->SlashCheck->click();
        shown << dlg->PreviewMemo->toPlainText();
        // Column style 1 turns zone columns into letters: 2 becomes B and 4 becomes D, both in the
        // sheet.column cell (1.B) and in the full reference (/1.BB-K1).
        dlg->ColumnStyleCombo->setCurrentIndex(1);
        shown << dlg->PreviewMemo->toPlainText();

        // The entries follow the interface language.
        SetInterfaceLanguage(LangEnglish);
        // Translate rebuilds the entries from the current language. German is set again before
        // insert so that the GetMessage comparisons below match.
        dlg->Translate();
        EXPECT_EQ(dlg->ColumnList->item(0)->text(), "Identifier");
        SetInterfaceLanguage(LangGerman);
        dlg->Translate();

        // The alternate-rows setting is switched from its default, so the stored Alternate is
        // false afterwards.
        dlg->AlternateRowsCheck->click();
        dlg->InsertButton->click();
    };
    // The dialog runs through DialogHook, and Insert leaves the sheet placing the table.
    form->InsertContactMirror();
    EXPECT_EQ(shown,
              (QStringList{"13,14\t\t/1.2\t/1.B2-K1:13,14\t\n21,22\t\t/2.4\t/2.B4-K1:21,22\t",
                           "13,14\t/1.2\t/1.B2-K1:13,14\tK1\t\n21,22\t/2.4\t/2.B4-K1:21,22\tK1\t",
                           "K1\t13,14\t1.2\t/1.B2-K1:13,14\t\nK1\t21,22\t2.4\t/2.B4-K1:21,22\t",
                           "K1\t13,14\t1.B\t/1.BB-K1:13,14\t\nK1\t21,22\t2.D\t/2.BD-K1:21,22\t"}));
    // The choice is kept for the next time.
    const TChildListSettings& kept = Settings().ChildList;
    // The stored indices follow the list as dragged, with the designator first.
    EXPECT_EQ(kept.Columns, (QList<int>{1, 2, 7, 8}));
    EXPECT_FALSE(kept.Slash);
    // RowCharNum is 1 after the column style combo was set to index 1.
    EXPECT_EQ(kept.RowCharNum, 1);
    EXPECT_FALSE(kept.Alternate);

    // The table floats with the pointer until a click drops it.
    ASSERT_EQ(first->Mode, TToolMode::Placing);
    // Pressing and releasing at the same client point drops the floating table.
    first->MouseDown(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton, {});
    first->MouseUp(QPoint(300, 300), Qt::LeftButton, Qt::NoButton, {});
    ASSERT_EQ(first->Elements.size(), before + 1);
    const auto* table = dynamic_cast<const TGroup*>(first->Elements.back().get());
    ASSERT_TRUE(table);
    QStringList texts;
    // Only text children are collected, and any other child is skipped. Row by row they match the
    // fourth preview without the slash.
    for (int i = 0; i < table->ChildCount(); ++i)
        if (const auto* t = dynamic_cast<const TText*>(&table->Child(i))) texts << t->ShownText;
    EXPECT_EQ(texts, (QStringList{"K1", "13,14", "1.B", "/1.BB-K1:13,14", "K1", "21,22", "2.D",
                                  "/2.BD-K1:21,22"}));

    // A single undo takes the whole table back off.
    form->Undo->trigger();
    EXPECT_EQ(first->Elements.size(), before);

    // Cancel places nothing and keeps the settings as they were.
    form->DialogHook = [&](QDialog& d) {
        // The four stored columns come back. Toggling full reference and then cancelling must
        // leave them stored unchanged and start no placing.
        auto* dlg = dynamic_cast<TContactMirrorDlg*>(&d);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->ColumnList->count(), 4);
        dlg->FullReferenceCheck->click();
        dlg->CancelButton->click();
    };
    form->InsertContactMirror();
    EXPECT_EQ(first->Mode, TToolMode::Select);
    EXPECT_EQ(Settings().ChildList.Columns, (QList<int>{1, 2, 7, 8}));
}

TEST_F(ContactMirrorWindow, StoredColumnsThatMeanNothingAreLeftOut) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true);
    PlaceComponent(*first, 300, "K1", false, {"13"}).SetParent(&relay);
    Select(*first, {&relay});
    // Of {0, 3, 9, 3, 1, -5} the dialog keeps only 3 and then 1, in stored order and once each: 0,
    // 9 and -5 are dropped, and so is the second 3.
    Settings().ChildList.Columns = {0, 3, 9, 3, 1, -5};
    form->DialogHook = [&](QDialog& d) {
        auto* dlg = dynamic_cast<TContactMirrorDlg*>(&d);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(Entries(*dlg->ColumnList), (QStringList{GetMessage(7429), GetMessage(7427)}));
        // Without a column there is no table to insert.
        dlg->ValueCheck->click();
        dlg->DesignatorCheck->click();
        // Unticking both remaining columns empties the list, which disables Insert.
        EXPECT_FALSE(dlg->InsertButton->isEnabled());
        dlg->CancelButton->click();
    };
    form->InsertContactMirror();
}

} // namespace
