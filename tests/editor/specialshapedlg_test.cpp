// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of the polygon, star, grid and wave figures.
#include "editor/gui/specialshapedlg.h"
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

// Covers the German captions, the four tabs, each spin box's starting value and range, the
// starting radio and check states, and retranslation into French and English. The interface
// language is set back to German at the end, because it is global state that later tests also
// read.
TEST(SpecialShapeDlg, PagesControlsAndLimits) {
    SetInterfaceLanguage(LangGerman);
    TSpecialShapeSettings settings;
    TSpecialShapeDlg dlg(settings);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Spezialformen"));
    ASSERT_EQ(dlg.ShapeTabs->count(), 4);
    const char* tabs[] = {"Vieleck", "Stern", "Gitter", "Schwingung"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.ShapeTabs->tabText(i), QString::fromUtf8(tabs[i]));
    EXPECT_EQ(dlg.CancelButton->text(), QStringLiteral("Abbrechen"));

    // Each row names a spin box by its object name, looked up with findChild, then gives its value
    // on a dialog built from default settings, its minimum and its maximum.
    struct Spin {
        const char* Name;
        int Value, Lower, Upper;
    } spins[] = {
        {"CornersSpin", 5, 3, 360},
        {"PolygonAngleSpin", 0, 0, 360},
        {"StarPointsSpin", 5, 3, 180},
        {"StarAngleSpin", 0, 0, 360},
        {"StarDepthSpin", 50, 0, 100},
        {"GridColumnsSpin", 3, 1, 50},
        {"GridRowsSpin", 3, 1, 50},
        {"GridLabelHeightSpin", 80, 5, 100},
        {"WaveCountSpin", 1, 1, 20},
    };
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.Name);
        auto* box = dlg.findChild<QSpinBox*>(s.Name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->value(), s.Value);
        EXPECT_EQ(box->minimum(), s.Lower);
        EXPECT_EQ(box->maximum(), s.Upper);
    }
    // The polygon and the star both start in their polygon form, not in their line form.
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("PolygonAsPolygonRadio")->isChecked());
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("StarAsPolygonRadio")->isChecked());
    EXPECT_EQ(dlg.PolygonAsLineRadio->text(), QStringLiteral("Als Linie"));
    EXPECT_TRUE(dlg.GridFrameCheck->isChecked());
    EXPECT_EQ(dlg.GridLabelsCheck->text(), QStringLiteral("Textfelder hinterlegen"));
    EXPECT_EQ(dlg.GridLabelHeightUnitLabel->text(), QStringLiteral("% der Zellenhoehe"));
    // The text height only while cells get texts.
    EXPECT_FALSE(dlg.GridLabelsCheck->isChecked());
    EXPECT_FALSE(dlg.GridLabelHeightSpin->isEnabled());
    EXPECT_FALSE(dlg.GridLabelHeightLabel->isEnabled());
    // Checking the box that gives cells texts enables both the height spin box and its unit label.
    dlg.GridLabelsCheck->setChecked(true);
    EXPECT_TRUE(dlg.GridLabelHeightSpin->isEnabled());
    EXPECT_TRUE(dlg.GridLabelHeightUnitLabel->isEnabled());
    ASSERT_EQ(dlg.WaveTypeCombo->count(), 5);
    EXPECT_EQ(dlg.WaveTypeCombo->currentIndex(), 0);
    EXPECT_EQ(dlg.WaveTypeCombo->itemText(4), QStringLiteral("Sägezahn"));

    // Typed beyond the limits, the spin boxes keep within them.
    dlg.GridColumnsSpin->setValue(80);
    // QSpinBox clamps setValue to its range, so 80 becomes the maximum of 50 and 2 becomes the
    // minimum of 3 corners.
    EXPECT_EQ(dlg.GridColumnsSpin->value(), 50);
    dlg.CornersSpin->setValue(2);
    EXPECT_EQ(dlg.CornersSpin->value(), 3);

    // Translate relabels the existing widgets for the current language.
    SetInterfaceLanguage(LangFrench);
    dlg.Translate();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Formes spéciales"));
    EXPECT_EQ(dlg.ShapeTabs->tabText(3), QStringLiteral("Ondulation"));
    EXPECT_EQ(dlg.WaveTypeCombo->itemText(4), QStringLiteral("Dents de scie"));
    SetInterfaceLanguage(LangEnglish);
    dlg.Translate();
    EXPECT_EQ(dlg.findChild<QLabel*>("StarDepthLabel")->text(), QStringLiteral("Edge depth:"));
    SetInterfaceLanguage(LangGerman);
}

// The settings start on the lightning kind, which has no tab. Prepare loads the settings into the
// controls and selects a tab. OK writes every page's values back and takes Kind from the tab shown
// at that moment.
TEST(SpecialShapeDlg, OkTakesThePageShownAndTheValuesStay) {
    SetInterfaceLanguage(LangGerman);
    TSpecialShapeSettings settings;
    settings.Kind = skLightning;
    TSpecialShapeDlg dlg(settings);

    // Opened on the star page, switched to the grid page: the grid it is.
    dlg.Prepare(1);
    EXPECT_EQ(dlg.ShapeTabs->currentIndex(), 1);
    dlg.open();
    dlg.StarPointsSpin->setValue(7);
    dlg.StarDepthSpin->setValue(30);
    dlg.StarAsLineRadio->setChecked(true);
    dlg.ShapeTabs->setCurrentIndex(2);
    dlg.GridColumnsSpin->setValue(4);
    dlg.GridLabelsCheck->setChecked(true);
    dlg.GridLabelHeightSpin->setValue(60);
    dlg.OkButton->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Kind follows the grid tab shown at OK, yet the star values edited on another page are
    // written back as well.
    EXPECT_EQ(settings.Kind, skGrid);
    EXPECT_EQ(settings.StarPoints, 7);
    EXPECT_EQ(settings.StarDepth, 30);
    EXPECT_TRUE(settings.StarAsLine);
    EXPECT_EQ(settings.GridColumns, 4);
    EXPECT_TRUE(settings.GridTexts);
    EXPECT_EQ(settings.GridTextHeight, 60);

    // Opened again on the wave page: the values confirmed before are shown.
    dlg.Prepare(3);
    // Prepare reloads the controls from the settings, so the star values confirmed earlier are
    // back. The height box is enabled because GridTexts was saved as true.
    EXPECT_EQ(dlg.ShapeTabs->currentIndex(), 3);
    EXPECT_EQ(dlg.StarPointsSpin->value(), 7);
    EXPECT_TRUE(dlg.StarAsLineRadio->isChecked());
    EXPECT_TRUE(dlg.GridLabelHeightSpin->isEnabled());
    dlg.open();
    // wtSawtooth is used directly as a combo index, so this relies on the combo's item order
    // matching the wave-type constants.
    dlg.WaveTypeCombo->setCurrentIndex(wtSawtooth);
    dlg.WaveCountSpin->setValue(4);
    dlg.OkButton->click();
    EXPECT_EQ(settings.Kind, skWave);
    EXPECT_EQ(settings.WaveType, wtSawtooth);
    EXPECT_EQ(settings.Waves, 4);

    // Cancel changes nothing, and the next opening shows the confirmed values again.
    const TSpecialShapeSettings before = settings;
    // Cancel must leave the settings equal to the copy taken before. A later Prepare(0) then
    // discards the unconfirmed 9 and shows 5 again.
    dlg.Prepare(0);
    dlg.open();
    dlg.CornersSpin->setValue(9);
    dlg.CancelButton->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(settings, before);
    dlg.Prepare(0);
    EXPECT_EQ(dlg.CornersSpin->value(), 5);
}

} // namespace
