// SPDX-License-Identifier: GPL-3.0-or-later
// The pen-width dialog.
#include "editor/gui/penwidthdlg.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixed mode is preselected with width 2 and 100 percent, and only the spin box of the chosen mode
// is enabled.
TEST(PenWidthDlg, StartsFixedAtTwoWithThePercentageDisabled) {
    SetInterfaceLanguage(LangGerman);
    TPenWidthDlg d;
    d.show();
    EXPECT_TRUE(d.FixedRadio->isChecked());
    EXPECT_EQ(d.WidthSpin->value(), 2);
    EXPECT_TRUE(d.WidthSpin->isEnabled());
    EXPECT_EQ(d.PercentSpin->value(), 100);
    EXPECT_FALSE(d.PercentSpin->isEnabled());
    EXPECT_EQ(d.PercentSpin->minimum(), 5);
    EXPECT_EQ(d.PercentSpin->maximum(), 1000);
    // After the click the enabled states swap; the percent box clamps entries to 5..1000, so 2000
    // reads back as 1000 and 1 as 5.
    d.PercentRadio->click();
    EXPECT_FALSE(d.WidthSpin->isEnabled());
    EXPECT_TRUE(d.PercentSpin->isEnabled());
    d.PercentSpin->setValue(2000);
    EXPECT_EQ(d.PercentSpin->value(), 1000);
    d.PercentSpin->setValue(1);
    EXPECT_EQ(d.PercentSpin->value(), 5);
}

TEST(PenWidthDlg, OkKeepsTheChoiceCancelDropsTheEdits) {
    SetInterfaceLanguage(LangGerman);
    TPenWidthDlg d;
    d.show();
    d.PercentRadio->click();
    d.PercentSpin->setValue(50);
    // OK copies the widgets into Values: percentage mode with 50.
    d.OkButton->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.Values.Fixed);
    EXPECT_EQ(d.Values.Percent, 50);

    // Showing the dialog again reloads the widgets from Values, so the earlier choice is back.
    d.show();
    EXPECT_TRUE(d.PercentRadio->isChecked());
    EXPECT_EQ(d.PercentSpin->value(), 50);
    d.FixedRadio->click();
    d.WidthSpin->setValue(9);
    // Cancel leaves Values as OK stored them, so Fixed stays false although the fixed radio was
    // clicked.
    d.CancelButton->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.Values.Fixed);

    d.show();
    EXPECT_TRUE(d.PercentRadio->isChecked());
    // The width edited before Cancel is dropped: on the next show the spin box reads 2 again.
    EXPECT_EQ(d.WidthSpin->value(), 2);
}

TEST(PenWidthDlg, TextsInEachLanguage) {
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
    // One dialog serves every language; Translate rereads all texts after each switch, and the
    // unit label is the same in every language.
    TPenWidthDlg d;
    for (const Case& c : cases) {
        SetInterfaceLanguage(c.lang);
        d.Translate();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.WidthGroup->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(d.FixedRadio->text(), QString::fromUtf8(c.fixed));
        EXPECT_EQ(d.PercentRadio->text(), QString::fromUtf8(c.percent));
        EXPECT_EQ(d.CancelButton->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(d.WidthUnitLabel->text(), QStringLiteral("[1/10 mm]"));
    }
    // Restores German for the tests that run later in the same process.
    SetInterfaceLanguage(LangGerman);
}

} // namespace
