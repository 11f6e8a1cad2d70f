// SPDX-License-Identifier: GPL-3.0-or-later
// The pen-width dialog.
#include "editor/gui/StrichstaerkeDlg.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog starts in fixed mode at width 2, with the percent box disabled at 100. Clicking the
// percent radio button swaps which box is enabled. Values set outside 5..1000 are clamped, so 2000
// reads back as 1000 and 1 as 5.
TEST(StrichstaerkeDlg, StartsFixedAtTwoWithThePercentageDisabled) {
    SetInterfaceLanguage(LangGerman);
    TStrichstaerkeDlg d;
    d.show();
    EXPECT_TRUE(d.RB_Fest->isChecked());
    EXPECT_EQ(d.SE_Breite->value(), 2);
    EXPECT_TRUE(d.SE_Breite->isEnabled());
    EXPECT_EQ(d.SE_Prozent->value(), 100);
    EXPECT_FALSE(d.SE_Prozent->isEnabled());
    EXPECT_EQ(d.SE_Prozent->minimum(), 5);
    EXPECT_EQ(d.SE_Prozent->maximum(), 1000);
    d.RB_Prozent->click();
    EXPECT_FALSE(d.SE_Breite->isEnabled());
    EXPECT_TRUE(d.SE_Prozent->isEnabled());
    d.SE_Prozent->setValue(2000);
    EXPECT_EQ(d.SE_Prozent->value(), 1000);
    d.SE_Prozent->setValue(1);
    EXPECT_EQ(d.SE_Prozent->value(), 5);
}

// OK copies the controls into Values, here Fixed false and Percent 50. Showing the dialog again
// loads the controls from Values. After Cancel, Values keeps the percent choice, so the edits to
// fixed mode and width 9 are lost: the percent button is checked again and the width is back at 2.
TEST(StrichstaerkeDlg, OkKeepsTheChoiceCancelDropsTheEdits) {
    SetInterfaceLanguage(LangGerman);
    TStrichstaerkeDlg d;
    d.show();
    d.RB_Prozent->click();
    d.SE_Prozent->setValue(50);
    d.B_OK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.Values.Fixed);
    EXPECT_EQ(d.Values.Percent, 50);

    d.show();
    EXPECT_TRUE(d.RB_Prozent->isChecked());
    EXPECT_EQ(d.SE_Prozent->value(), 50);
    d.RB_Fest->click();
    d.SE_Breite->setValue(9);
    d.B_Abbrechen->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.Values.Fixed);

    d.show();
    EXPECT_TRUE(d.RB_Prozent->isChecked());
    EXPECT_EQ(d.SE_Breite->value(), 2);
}

// One dialog is reused; Translate rereads every text for the current language. The unit label is
// the same in all three languages.
TEST(StrichstaerkeDlg, TextsInEachLanguage) {
    struct Case {
        TLanguage lang;
        const char *caption, *group, *fixed, *percent, *cancel;
    } cases[] = {
        {LangGerman, "Strichstärke verändern", "Neue Strichstärke", "Auf festen Wert setzen",
         "Prozentual ändern", "Abbrechen"},
        {LangEnglish, "Adjust pen width", "New pen width", "Set to fixed value",
         "Adjust percentage", "Cancel"},
        {LangFrench, "Régler ligne", "Nouvelle largeur", "Régler à valeur fixe",
         "Réglez pourcentage", "Annuler"},
    };
    TStrichstaerkeDlg d;
    for (const Case& c : cases) {
        SetInterfaceLanguage(c.lang);
        d.Translate();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.GB_Breite->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(d.RB_Fest->text(), QString::fromUtf8(c.fixed));
        EXPECT_EQ(d.RB_Prozent->text(), QString::fromUtf8(c.percent));
        EXPECT_EQ(d.B_Abbrechen->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(d.L_Zehntelmm->text(), QStringLiteral("[1/10 mm]"));
    }
    // The interface language is global, so German is restored for the tests that follow.
    SetInterfaceLanguage(LangGerman);
}

} // namespace
