// SPDX-License-Identifier: GPL-3.0-or-later
// The label-font dialog: the families it offers, the scope choices and the preview.
#include "editor/gui/labelfontsdlg.h"
#include "elements/text.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// UsableFamilies keeps the input order and drops every name that starts with '@' or is empty, so
// the four names given here leave only "Liberation Sans". The dialog's three font combos must then
// offer that family and no '@' name at all.
TEST(LabelFontsDlg, NeverOffersVerticalFonts) {
    const QStringList usable = TLabelFontsDlg::UsableFamilies(
        {QStringLiteral("@Liberation Sans"), QStringLiteral("Liberation Sans"), QString(),
         QStringLiteral("@DejaVu Sans")});
    EXPECT_EQ(usable, QStringList{QStringLiteral("Liberation Sans")});

    SetInterfaceLanguage(LangGerman);
    TLabelFontsDlg dlg;
    dlg.show(); // the lists are filled when the dialog is first shown
    for (const char* name : {"DesignatorFontCombo", "ValueFontCombo", "ContactFontCombo"}) {
        auto* box = dlg.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        ASSERT_GT(box->count(), 0);
        // Each combo has to contain this family, so the family list the dialog fills its combos
        // from must include it.
        EXPECT_GE(box->findText(QStringLiteral("Liberation Sans")), 0);
        for (int i = 0; i < box->count(); ++i)
            EXPECT_FALSE(box->itemText(i).startsWith(u'@')) << box->itemText(i).toStdString();
    }
}

// Fonts() after Prepare() returns the entries as given. A negative height comes back as its
// absolute value (-30 gives 30), and a family name that matches no installed font is kept as
// entered.
TEST(LabelFontsDlg, FontsComeOutAsEnteredAndThePreviewFollows) {
    SetInterfaceLanguage(LangGerman);
    TLabelFontsDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Bauteilbeschriftung"));
    TLabelFonts in;
    in.Designator = {QStringLiteral("Liberation Sans"), fsBold, 0x0000FF, 24};
    in.Value = {QStringLiteral("Liberation Serif"), fsItalic, 0, -30}; // a negative height counts
    in.Contact = {QStringLiteral("Fehlt Ganz"), 0, 0x00FF00, 16};      // kept though missing
    dlg.Prepare(in, false, false);
    TLabelFonts out = dlg.Fonts();
    EXPECT_EQ(out.Designator, in.Designator);
    EXPECT_EQ(out.Value.Height, 30);
    EXPECT_EQ(out.Value.Name, in.Value.Name);
    EXPECT_TRUE(out.Value.Italic());
    EXPECT_EQ(out.Contact.Name, QStringLiteral("Fehlt Ganz"));
    EXPECT_EQ(out.Contact.Color, 0x00FF00);

    // The preview's label 0 follows the designator font. Doubling its height from 24 to 48 should
    // roughly double the label's bounds height, and 20% of the old height is allowed for font
    // metrics. The rectangle is normalized before Height() is taken.
    const float before = NormalizedRect(dlg.Preview->Label(0).GetBounds()).Height();
    dlg.findChild<QSpinBox*>(QStringLiteral("DesignatorHeightSpin"))->setValue(48);
    dlg.ContactGroup.Italic->setChecked(true);
    // ColorHook stands in for the colour picker that the value colour button opens. Its result of
    // -5 must be stored as 0.
    dlg.ColorHook = [](qint32) { return -5; }; // a negative colour is black
    dlg.findChild<QPushButton*>(QStringLiteral("ValueColorButton"))->click();
    out = dlg.Fonts();
    EXPECT_EQ(out.Designator.Height, 48);
    EXPECT_TRUE(out.Contact.Italic());
    EXPECT_EQ(out.Value.Color, 0);
    EXPECT_EQ(dlg.Preview->Label(0).Font.Height, 48);
    EXPECT_NEAR(NormalizedRect(dlg.Preview->Label(0).GetBounds()).Height(), before * 2,
                before * 0.2);
    // Labels 2 and 3 both take the contact font, so checking italic on the contact group changes
    // both of them.
    EXPECT_TRUE(dlg.Preview->Label(2).Font.Italic());
    EXPECT_TRUE(dlg.Preview->Label(3).Font.Italic());
}

// The second argument of Prepare says whether components are selected. The "selected" radio is
// enabled only then and becomes the default scope; otherwise the scope falls back to the sheet.
// With the third argument false, the library-page choice stays disabled in both cases.
TEST(LabelFontsDlg, SelectedComponentsChooseTheScope) {
    SetInterfaceLanguage(LangGerman);
    TLabelFontsDlg dlg;
    const TLabelFonts fonts;
    struct Case {
        bool selected;
        bool markedEnabled;
        TLabelScope scope;
    } cases[] = {{true, true, TLabelScope::Selected}, {false, false, TLabelScope::Sheet}};
    for (const Case& cs : cases) {
        dlg.Prepare(fonts, cs.selected, false);
        EXPECT_EQ(dlg.SelectedRadio->isEnabled(), cs.markedEnabled);
        EXPECT_FALSE(dlg.LibraryPageRadio->isEnabled());
        EXPECT_EQ(dlg.Scope(), cs.scope);
    }
    // Checking the whole-project radio by hand overrides the default that Prepare chose.
    dlg.WholeProjectRadio->setChecked(true);
    EXPECT_EQ(dlg.Scope(), TLabelScope::All);
}

} // namespace
