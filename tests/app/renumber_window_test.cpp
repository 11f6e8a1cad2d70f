// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering from the window: the menu item and the tool button, the sheet choice, the options
// dialog, and one undo step on each renumbered sheet.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "output/gui/pageselectdlg.h"
#include "platform/messages.h"
#include "schematic/gui/autonumdlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

// Fixture for renumbering through the main window; Put and Shown let each test build sheets of
// components and read back the designators they display.
class RenumberWindow : public AppTest {
protected:
    // Shows the window and runs DeferredStartUp before returning it, so the toolbar button and
    // actions checked below exist in their started state.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Builds a component whose body is one 20-unit horizontal line centred at (cx, cy), with a
    // hidden designator, AutoNum on and the given prefix and number, and appends it to the sheet;
    // the returned reference stays valid because only the owning pointer moves into Elements.
    static TComponent& Put(TSheet& sheet, const QString& prefix, float cx, float cy, int number) {
        auto c = std::make_unique<TComponent>();
        auto line = std::make_unique<TPolyLine>();
        line->Points = {{cx - 10, cy}, {cx + 10, cy}};
        c->Body->Add(std::move(line));
        c->DesignatorVisible = false;
        c->Designator = prefix;
        c->AutoNum = true;
        c->SetDesignatorNumber(number);
        TComponent& ref = *c;
        sheet.Elements.push_back(std::move(c));
        return ref;
    }
    // Returns ShownDesignator of each component in element order and skips every other element
    // type, so an empty list means the sheet holds no components.
    static QStringList Shown(const TSheet& sheet) {
        QStringList out;
        for (const auto& e : sheet.Elements)
            if (e->TypeCode == etComponent) out << static_cast<const TComponent&>(*e).ShownDesignator();
        return out;
    }
};

TEST_F(RenumberWindow, ColumnsOverTwoSheetsThenUndoOnOne) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    // The reserved middle sheet holds no components; the page dialog lists it under ReservedMarker
    // instead of a name.
    doc.Sheet(1).ReserveSheet = true;
    // Sheets 0 and 2 each get two R9, the first at x 500 and the second at x 100, so a column-wise
    // order numbers the second one first.
    for (int i : {0, 2}) {
        Put(doc.Sheet(i), "R", 500, 100, 9);
        Put(doc.Sheet(i), "R", 100, 900, 9);
    }
    doc.ShowSheet(0);

    auto* button = form->MainToolBar->findChild<QToolButton*>("RenumberButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(form->RenumberAction->text(), GetMessage(1414));

    // The hook counts every dialog: the page selection comes first, then the numbering options,
    // giving two for one click.
    int dialogs = 0;
    form->DialogHook = [&](QDialog& d) {
        ++dialogs;
        if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
            EXPECT_EQ(pages->windowTitle(), GetMessage(5700));
            EXPECT_EQ(pages->PageList->item(1)->text(), TPageSelectDlg::ReservedMarker);
            pages->SelectAllButton->click();
            pages->accept();
            return;
        }
        // Any dialog that is not the page selection must be the options dialog; a reference
        // dynamic_cast to the wrong type throws std::bad_cast.
        auto& dlg = dynamic_cast<TAutoNumDlg&>(d);
        EXPECT_TRUE(dlg.NoSortingRadio->isChecked());
        EXPECT_FALSE(dlg.GridGroup->isEnabled());
        EXPECT_FALSE(dlg.SelectedOnlyCheck->isEnabled());
        dlg.ByColumnsRadio->setChecked(true);
        EXPECT_TRUE(dlg.GridGroup->isEnabled());
        EXPECT_EQ(dlg.GridSpin->value(), 5);
        dlg.OkButton->click();
    };
    button->click();
    EXPECT_EQ(dialogs, 2);
    // Traced: on sheet 0 the component at x 100 takes R1 and the one at x 500 R2; numbering runs
    // on over the selected sheets, so sheet 2 gets R3 and R4.
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R2", "R1"}));
    EXPECT_EQ(Shown(doc.Sheet(1)), QStringList());
    EXPECT_EQ(Shown(doc.Sheet(2)), QStringList({"R4", "R3"}));
    EXPECT_TRUE(doc.Modified);

    // CTRL+Z on the third sheet gives back its numbers alone.
    doc.ShowSheet(2);
    // UpdateCommands runs after the sheet change so that Undo acts on the third sheet when
    // triggered.
    form->UpdateCommands();
    form->Undo->trigger();
    EXPECT_EQ(Shown(doc.Sheet(2)), QStringList({"R9", "R9"}));
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R2", "R1"}));

    // Marked components: no sheet choice, the option preset; Cancel changes nothing.
    doc.ShowSheet(0);
    // With an element marked, renumbering skips the page selection and presets the selected-only
    // option.
    form->CurrentEditor()->Elements[1]->SetSelected(true);
    dialogs = 0;
    form->DialogHook = [&](QDialog& d) {
        ++dialogs;
        auto& dlg = dynamic_cast<TAutoNumDlg&>(d);
        EXPECT_TRUE(dlg.SelectedOnlyCheck->isEnabled());
        EXPECT_TRUE(dlg.SelectedOnlyCheck->isChecked());
        dlg.CancelButton->click();
    };
    // The menu action runs the same renumbering as the toolbar button; Cancel leaves the numbers
    // on sheet 0 as they were.
    form->RenumberAction->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R2", "R1"}));
    // Modified is cleared before close, as a modified document makes closing ask about saving.
    doc.Modified = false;
    form->close();
}

} // namespace
