// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of the polygon, star, grid and wave figures.
#include "editor/gui/VieleckDlg.h"
#include "editor/specialshapes.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

TEST(VieleckDlg, PagesControlsAndLimits) {
    SetInterfaceLanguage(LangGerman);
    TSpecialShapeSettings settings;
    TVieleckDlg dlg(settings);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Spezialformen"));
    ASSERT_EQ(dlg.PageControl->count(), 4);
    const char* tabs[] = {"Vieleck", "Stern", "Gitter", "Schwingung"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.PageControl->tabText(i), QString::fromUtf8(tabs[i]));
    EXPECT_EQ(dlg.B_Abbrechen->text(), QStringLiteral("Abbrechen"));

    // Each entry gives the shown value and the lower and upper limit of one spin box, which is
    // found by its object name.
    struct Spin {
        const char* Name;
        int Value, Lower, Upper;
    } spins[] = {
        {"SE_Ecken", 5, 3, 360},
        {"SE_WinkelOffset", 0, 0, 360},
        {"SE_SternZacken", 5, 3, 180},
        {"SE_SternWinkelOffset", 0, 0, 360},
        {"SE_SternZackenTiefe", 50, 0, 100},
        {"SE_TabSpalten", 3, 1, 50},
        {"SE_TabZeilen", 3, 1, 50},
        {"SE_TabTextHoehe", 80, 5, 100},
        {"SE_SchwingungAnz", 1, 1, 20},
    };
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.Name);
        auto* box = dlg.findChild<QSpinBox*>(s.Name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->value(), s.Value);
        EXPECT_EQ(box->minimum(), s.Lower);
        EXPECT_EQ(box->maximum(), s.Upper);
    }
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("RB_VieleckPolygon")->isChecked());
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("RB_SternPolygon")->isChecked());
    EXPECT_EQ(dlg.RB_VieleckLinie->text(), QStringLiteral("Als Linie"));
    EXPECT_TRUE(dlg.CB_TabRahmen->isChecked());
    EXPECT_EQ(dlg.CB_TabText->text(), QStringLiteral("Textfelder hinterlegen"));
    EXPECT_EQ(dlg.L_TabTextHoeheEinheit->text(), QStringLiteral("% der Zellenhoehe"));
    // The text height only while cells get texts.
    EXPECT_FALSE(dlg.CB_TabText->isChecked());
    EXPECT_FALSE(dlg.SE_TabTextHoehe->isEnabled());
    EXPECT_FALSE(dlg.L_TabTextHoehe->isEnabled());
    dlg.CB_TabText->setChecked(true);
    EXPECT_TRUE(dlg.SE_TabTextHoehe->isEnabled());
    EXPECT_TRUE(dlg.L_TabTextHoeheEinheit->isEnabled());
    ASSERT_EQ(dlg.CB_SchwingungTyp->count(), 5);
    EXPECT_EQ(dlg.CB_SchwingungTyp->currentIndex(), 0);
    EXPECT_EQ(dlg.CB_SchwingungTyp->itemText(4), QStringLiteral("Sägezahn"));

    // Typed beyond the limits, the spin boxes keep within them.
    dlg.SE_TabSpalten->setValue(80);
    EXPECT_EQ(dlg.SE_TabSpalten->value(), 50);
    dlg.SE_Ecken->setValue(2);
    EXPECT_EQ(dlg.SE_Ecken->value(), 3);

    // Translate relabels the open dialog after a language change. German is set again at the end,
    // since the interface language is global to all tests.
    SetInterfaceLanguage(LangFrench);
    dlg.Translate();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Formes spéciales"));
    EXPECT_EQ(dlg.PageControl->tabText(3), QStringLiteral("Ondulation"));
    EXPECT_EQ(dlg.CB_SchwingungTyp->itemText(4), QStringLiteral("Dents de scie"));
    SetInterfaceLanguage(LangEnglish);
    dlg.Translate();
    EXPECT_EQ(dlg.findChild<QLabel*>("L_SternZackenTiefe")->text(), QStringLiteral("Edge depth:"));
    SetInterfaceLanguage(LangGerman);
}

TEST(VieleckDlg, OkTakesThePageShownAndTheValuesStay) {
    SetInterfaceLanguage(LangGerman);
    TSpecialShapeSettings settings;
    // The kind starts as skLightning, so a skGrid after OK can come only from the page shown.
    settings.Kind = skLightning;
    TVieleckDlg dlg(settings);

    // Opened on the star page, switched to the grid page: the grid it is.
    dlg.Prepare(1);
    EXPECT_EQ(dlg.PageControl->currentIndex(), 1);
    dlg.open();
    dlg.SE_SternZacken->setValue(7);
    dlg.SE_SternZackenTiefe->setValue(30);
    dlg.RB_SternLinie->setChecked(true);
    dlg.PageControl->setCurrentIndex(2);
    dlg.SE_TabSpalten->setValue(4);
    dlg.CB_TabText->setChecked(true);
    dlg.SE_TabTextHoehe->setValue(60);
    // OK stores the grid kind, from the page shown at that moment. The star values typed before
    // the switch are kept as well.
    dlg.B_OK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(settings.Kind, skGrid);
    EXPECT_EQ(settings.StarPoints, 7);
    EXPECT_EQ(settings.StarDepth, 30);
    EXPECT_TRUE(settings.StarAsLine);
    EXPECT_EQ(settings.GridColumns, 4);
    EXPECT_TRUE(settings.GridTexts);
    EXPECT_EQ(settings.GridTextHeight, 60);

    // Opened again on the wave page: the values confirmed before are shown.
    dlg.Prepare(3);
    EXPECT_EQ(dlg.PageControl->currentIndex(), 3);
    EXPECT_EQ(dlg.SE_SternZacken->value(), 7);
    EXPECT_TRUE(dlg.RB_SternLinie->isChecked());
    EXPECT_TRUE(dlg.SE_TabTextHoehe->isEnabled());
    dlg.open();
    // wtSawtooth is used as the combo index, so the item order follows the wave type values.
    dlg.CB_SchwingungTyp->setCurrentIndex(wtSawtooth);
    dlg.SE_SchwingungAnz->setValue(4);
    dlg.B_OK->click();
    EXPECT_EQ(settings.Kind, skWave);
    EXPECT_EQ(settings.WaveType, wtSawtooth);
    EXPECT_EQ(settings.Waves, 4);

    // Cancel changes nothing, and the next opening shows the confirmed values again.
    const TSpecialShapeSettings before = settings;
    dlg.Prepare(0);
    dlg.open();
    dlg.SE_Ecken->setValue(9);
    dlg.B_Abbrechen->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(settings, before);
    dlg.Prepare(0);
    // The 9 typed before Cancel is gone: Prepare shows the 5 that is still in the settings.
    EXPECT_EQ(dlg.SE_Ecken->value(), 5);
}

} // namespace
