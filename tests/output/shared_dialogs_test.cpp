// SPDX-License-Identifier: GPL-3.0-or-later
// The value dialog and the sheet selection dialog.
#include "output/gui/pageselectdlg.h"
#include "output/gui/valueinputdlg.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(ValueInputDlg, LimitsAndDecimalCommas) {
    // German texts make the button labels and number formatting take the German forms checked
    // below.
    SetInterfaceLanguage(LangGerman);
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    TValueInputDlg dlg;
    EXPECT_EQ(dlg.CancelButton->text(), "Abbrechen");
    struct Case {
        const char* typed;
        bool accepted;
        double value;
        const char* shown; // the edit after OK
    } cases[] = {
        {"12,5", true, 12.5, "12.5"}, {"400", false, 0, "400"}, {"360", true, 360, "360"},
        {"-360", true, -360, "-360"}, {"abc", false, 0, "abc"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the prompt count below belongs to this case alone.
        prompts.Clear();
        dlg.PrepareNumber("Drehen:", 0, -360, 360);
        dlg.open();
        dlg.ValueEdit->setText(c.typed);
        dlg.OkButton->click();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.typed;
        // A rejected value keeps the dialog open after one limits message. The case then calls
        // reject() so the next case starts closed.
        EXPECT_EQ(dlg.isVisible(), !c.accepted) << c.typed;
        EXPECT_EQ(dlg.ValueEdit->text(), c.shown) << c.typed;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(dlg.Value, c.value) << c.typed;
            EXPECT_TRUE(prompts.Texts().isEmpty()) << c.typed;
        } else {
            ASSERT_EQ(prompts.Texts().size(), 1) << c.typed;
            EXPECT_EQ(prompts.Texts()[0],
                      "Der Wert muss zwischen folgenden Grenzen liegen: -360 ... 360");
            dlg.reject();
        }
    }
    // The start value with the interface's separator; text mode takes anything.
    dlg.PrepareNumber("Zoomfaktor:", 0.67, 0.17, 99.9);
    // The start value is written with the interface's comma.
    EXPECT_EQ(dlg.ValueEdit->text(), "0,67");
    // Text mode does no number check, so a comma and spaces pass through to Text.
    dlg.PrepareText("Name:", "Plan");
    dlg.open();
    dlg.ValueEdit->setText("neu, mit Komma");
    dlg.OkButton->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Text, "neu, mit Komma");
}

TEST(PageSelectDlg, ReservedSheetsCannotBeChosen) {
    SetInterfaceLanguage(LangGerman);
    TPageSelectDlg dlg;
    const QString reserved = TPageSelectDlg::ReservedMarker;
    // The reserved line is index 2. Asking to preselect 2 and 3 selects only 3.
    dlg.SetLines({"1: A", "2: B", reserved, "4: D", "5: E"}, {2, 3});
    EXPECT_EQ(dlg.SelectedLines(), std::vector<int>{3});
    // The total counts every line, reserved ones included, so it reads 1 of 5.
    EXPECT_EQ(dlg.StatusLabel->text(), " Ausgewählt: 1 / 5");
    dlg.SelectAllButton->click();
    // Select all skips the reserved line.
    EXPECT_EQ(dlg.SelectedLines(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(dlg.StatusLabel->text(), " Ausgewählt: 4 / 5");
    dlg.PageList->item(2)->setSelected(true);
    // Selecting the reserved item by hand adds nothing to SelectedLines.
    EXPECT_EQ(dlg.SelectedLines().size(), 4u);
    dlg.SelectNoneButton->click();
    EXPECT_TRUE(dlg.SelectedLines().empty());
    EXPECT_EQ(dlg.PromptLabel->text(), "Blätter auswählen:");
    EXPECT_EQ(dlg.SelectAllButton->text(), "Alle auswählen");
}

} // namespace
