// SPDX-License-Identifier: GPL-3.0-or-later
// The insert dialog's positions and the sort dialog's moves of a selection.
#include "document/gui/sheetdialogs.h"
#include "platform/messages.h"

#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Each case re-prepares the dialog for four sheets with the first current, then picks a choice and
// a 1-based sheet number. Position is the 0-based place to insert, so "before sheet 2" gives 1,
// "after sheet 1" also gives 1, and "last" or "after sheet 4" give 4, the sheet count.
TEST(InsertSheetDlg, PositionsOfTheChoices) {
    SetInterfaceLanguage(LangGerman);
    TInsertSheetDlg dlg;
    struct Case {
        const char* name;
        QRadioButton* TInsertSheetDlg::*button;
        int sheet;
        int position;
    } cases[] = {
        {"first", &TInsertSheetDlg::FirstSheetRadio, 2, 0},
        {"last", &TInsertSheetDlg::LastSheetRadio, 2, 4},
        {"before sheet 2", &TInsertSheetDlg::BeforeRadio, 2, 1},
        {"after sheet 1", &TInsertSheetDlg::AfterRadio, 1, 1},
        {"after sheet 4", &TInsertSheetDlg::AfterRadio, 4, 4},
    };
    for (const Case& c : cases) {
        dlg.Prepare(4, 0, false);
        (dlg.*c.button)->click();
        dlg.SheetNumberSpin->setValue(c.sheet);
        EXPECT_EQ(dlg.Position(), c.position) << c.name;
        EXPECT_EQ(dlg.Count(), 1) << c.name;
    }
    // With the fourth sheet current (index 3), the spin shows 4, and its maximum is the sheet
    // count.
    dlg.Prepare(4, 3, true);
    EXPECT_EQ(dlg.SheetNumberSpin->value(), 4);
    EXPECT_EQ(dlg.SheetNumberSpin->maximum(), 4);
    EXPECT_EQ(dlg.CountSpin->maximum(), 99);
    dlg.CountSpin->setValue(3);
    EXPECT_EQ(dlg.Count(), 3);
}

// B (selected through index 1) and D move as one block. A move of −5 goes only one step because B
// reaches the top, giving B A D C E. A further −1 moves nothing and returns false. Then +2 brings
// B to 2 and D to 4. Order lists the original indices.
TEST(SortSheetsDlg, SelectedEntriesMoveTogetherAndStopAtTheEnds) {
    TSortSheetsDlg dlg;
    dlg.SetCaptions({"A", "B", "C", "D", "E"}, 1);
    dlg.SheetList->item(3)->setSelected(true); // B and D
    EXPECT_TRUE(dlg.MoveSelection(-5));          // stops when B reaches the top
    EXPECT_EQ(dlg.Order(), (std::vector<int>{1, 0, 3, 2, 4}));
    EXPECT_FALSE(dlg.MoveSelection(-1));
    EXPECT_TRUE(dlg.MoveSelection(2));
    EXPECT_EQ(dlg.Order(), (std::vector<int>{0, 2, 1, 4, 3}));
    QStringList shown;
    for (int i = 0; i < dlg.SheetList->count(); ++i)
        shown << dlg.SheetList->item(i)->text();
    EXPECT_EQ(shown.join(""), "ACBED");
    EXPECT_TRUE(dlg.SheetList->item(2)->isSelected());
    EXPECT_TRUE(dlg.SheetList->item(4)->isSelected());
}

} // namespace
