// SPDX-License-Identifier: GPL-3.0-or-later
// The properties panel's element categories on a sheet without a window: what they show for
// the selected elements and what typing, clicking and ESC do to them.
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/contacttextdlg.h"
#include "editor/gui/unicodedlg.h"
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "editor/properties.h"
#include "editor/propertyfields.h"
#include "editor/selection.h"
#include "elements/dimension.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/glyphs.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "support/sheetdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A sheet without a window and a panel showing its selection. Elements are pushed straight into
// sheet.Elements outside undo, so undoSteps counts only what the panel records. German captions
// keep the decimal comma used in the expected texts.
class ElementPanel : public ::testing::Test {
protected:
    TEditor sheet;
    TPropertiesPanel panel;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        panel.Translate();
        panel.show();
    }
    // Hands ownership to the sheet's list and returns the raw pointer, which stays valid until
    // that list is cleared.
    template <class E> E* add(std::unique_ptr<E> e) {
        E* raw = e.get();
        sheet.Elements.push_back(std::move(e));
        return raw;
    }
    // Coordinates are in world units. The panel shows lengths in millimetres at ten units to one,
    // so a 200-unit width shows as 20,00.
    TRectangle* rect(float l, float t, float r, float b) {
        return add(std::make_unique<TRectangle>(TRRect{l, t, r, b}));
    }
    // Points are in world units; width is the stored line width that the spin box shows.
    TPolyLine* line(TRPointArray pts, int width = 2) {
        auto e = std::make_unique<TPolyLine>();
        e->Points = std::move(pts);
        e->LineWidth = width;
        return add(std::move(e));
    }
    // Marks every element through the element itself, then hands the resulting selection to the
    // panel.
    void selectAll() {
        for (auto& e : sheet.Elements)
            e->SetSelected(true);
        show();
    }
    // Showing the same list again leaves the panel as it was filled, which
    // TheSameSelectionKeepsWhatIsTyped relies on.
    void show() { panel.ShowElements(&sheet, sheet.Selection().SelectedList()); }
    template <class T> T* find(const char* name) {
        T* w = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    bool visible(const char* category) {
        auto* c = find<QWidget>(category);
        return c && c->isVisibleTo(&panel);
    }
    // Types as a user would: the old content is selected so Delete clears it, the text is typed,
    // and Return commits it.
    static void type(QWidget* field, const QString& text) {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
        if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Steps the sheet can undo.
    int undoSteps() {
        int n = 0;
        while (sheet.Undo())
            ++n;
        return n;
    }
};

// A rectangle and a line share the position and outline categories. The fill and rectangle
// categories stay hidden for this mix.
TEST_F(ElementPanel, CategoriesAndCountsFollowTheSelection) {
    rect(0, 0, 100, 100);
    line({{0, 0}, {100, 0}});
    selectAll();
    EXPECT_TRUE(visible("PositionCategory"));
    EXPECT_TRUE(visible("OutlineCategory"));
    EXPECT_FALSE(visible("FillCategory"));
    EXPECT_FALSE(visible("RectangleCategory"));
    EXPECT_FALSE(visible("SheetCategory"));
    EXPECT_EQ(panel.OutlineCategory->Caption(), QStringLiteral("Umriss - [2]"));
    // The type list: the total first, then one line per type.
    ASSERT_TRUE(panel.TypeList->isVisibleTo(&panel));
    // Three rows: the total, then one row per element type with its count.
    ASSERT_EQ(panel.TypeList->count(), 3);
    EXPECT_EQ(panel.TypeList->item(0)->text(), QStringLiteral("Elemente insgesamt: 2"));
    EXPECT_EQ(panel.TypeList->item(1)->text(), QStringLiteral("1 Linie"));
    EXPECT_EQ(panel.TypeList->item(2)->text(), QStringLiteral("1 Rechteck"));

    // Choosing the line narrows the edited list to it: the line categories show.
    panel.TypeList->item(1)->setSelected(true);
    // Selecting a type row narrows the edited list to that type, so the line-only categories
    // appear and the caption counts one line.
    EXPECT_TRUE(visible("LineEndsCategory"));
    EXPECT_EQ(panel.OutlineCategory->Caption(), QStringLiteral("Linie - [1]"));
    EXPECT_EQ(panel.Editing().Edited().size(), 1u);
    // The line runs 100 world units, shown as 10,00 mm, over two nodes.
    EXPECT_EQ(panel.OutlineCategory->LineLengthLabel->text(), QStringLiteral("10,00"));
    EXPECT_EQ(panel.OutlineCategory->NodeCountLabel->text(), QStringLiteral("2"));
    // The rectangle alone has no length to show.
    panel.TypeList->clearSelection();
    panel.TypeList->item(2)->setSelected(true);
    EXPECT_TRUE(visible("RectangleCategory"));
    EXPECT_FALSE(panel.OutlineCategory->LineLengthLabel->isVisibleTo(&panel));
    // Only the total again: both.
    panel.TypeList->clearSelection();
    // The total row brings every selected element back into the edited list.
    panel.TypeList->item(0)->setSelected(true);
    EXPECT_EQ(panel.Editing().Edited().size(), 2u);

    // Nothing selected: the element categories go.
    sheet.Selection().DeselectAll(false);
    show();
    EXPECT_FALSE(visible("PositionCategory"));
    EXPECT_FALSE(panel.TypeList->isVisibleTo(&panel));
}

// Three polygons inside one group: the fill caption counts the members, three, not the single
// group.
TEST_F(ElementPanel, AGroupOfPolygonsCountsItsMembers) {
    auto g = std::make_unique<TGroup>();
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<TPolygon>();
        // The third point differs per polygon, so the three are not identical.
        p->Points = {{0, 0}, {100, 0}, {50, float(50 + i)}};
        g->Add(std::move(p));
    }
    add(std::move(g));
    selectAll();
    EXPECT_TRUE(visible("FillCategory"));
    EXPECT_EQ(panel.FillCategory->Caption(), QStringLiteral("Füllung - [3]"));
    // One type only: no type list.
    EXPECT_FALSE(panel.TypeList->isVisibleTo(&panel));
}

TEST_F(ElementPanel, DifferingWidthsShowTheFirstAndTakeTheTypedOneAsOneStep) {
    // Widths 3 and 5 differ. The spin box shows the first line's 3, and its mixed property stays
    // set until a typed value replaces both.
    TPolyLine* a = line({{0, 0}, {100, 0}}, 3);
    TPolyLine* b = line({{0, 50}, {100, 50}}, 5);
    selectAll();
    QSpinBox* width = find<QSpinBox>("LineWidthSpin");
    EXPECT_EQ(width->value(), 3);
    EXPECT_TRUE(width->property("mixed").toBool());
    EXPECT_EQ(width->toolTip(), GetMessage(8320));
    type(width, QStringLiteral("7"));
    EXPECT_EQ(a->LineWidth, 7);
    EXPECT_EQ(b->LineWidth, 7);
    EXPECT_FALSE(width->property("mixed").toBool());
    // A second change in the same filling is part of the same step.
    panel.OutlineCategory->InnerStripeCheck->click();
    EXPECT_TRUE(a->InnerStripe && b->InnerStripe);
    // The single undo reverts width and stripe together on every line.
    EXPECT_EQ(undoSteps(), 1);
    // Read from the list after undo: the first line is back at width 3 without the stripe.
    const auto* l0 = static_cast<const TPolyLine*>(sheet.Elements[0].get());
    EXPECT_EQ(l0->LineWidth, 3);
    EXPECT_FALSE(l0->InnerStripe);
}

// Widths are 200 and 300 units, and the field shows the first, 20,00, marked mixed. Return and
// editingFinished without any typing must not push 20,00 onto the second rectangle or record a
// step.
TEST_F(ElementPanel, LeavingAMixedFieldUntouchedChangesNothing) {
    TRectangle* a = rect(0, 0, 200, 100);
    TRectangle* b = rect(300, 0, 600, 100);
    selectAll();
    QLineEdit* w = find<QLineEdit>("RectWidthField");
    EXPECT_EQ(w->text(), QStringLiteral("20,00"));
    EXPECT_TRUE(w->property("mixed").toBool());
    QTest::keyClick(w, Qt::Key_Return);
    Q_EMIT w->editingFinished();
    EXPECT_NEAR(a->Width(), 200, 0.01);
    EXPECT_NEAR(b->Width(), 300, 0.01);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ElementPanel, PositionByReferenceAloneOrAsGroup) {
    // a spans 300..500 by 300..400 and b spans 600..700 by 200..800. Alone, the fields show a's
    // top-left divided by ten: 30,00 and 30,00.
    TRectangle* a = rect(300, 300, 500, 400);
    TRectangle* b = rect(600, 200, 700, 800);
    selectAll();
    QLineEdit* x = find<QLineEdit>("PositionXField");
    QLineEdit* y = find<QLineEdit>("PositionYField");
    // The first element's top-left.
    EXPECT_EQ(x->text(), QStringLiteral("30,00"));
    EXPECT_EQ(y->text(), QStringLiteral("30,00"));
    find<QCheckBox>("PositionAsGroupCheck")->click();
    EXPECT_EQ(y->text(), QStringLiteral("20,00")); // the union's top
    // As a group, x sets the union's left, which moves from 300 to 100. Every element shifts by
    // -200, so a goes to 100 and b from 600 to 400.
    type(x, QStringLiteral("10"));
    EXPECT_FLOAT_EQ(GeometricBounds(*a).Left, 100);
    EXPECT_FLOAT_EQ(GeometricBounds(*b).Left, 400);
    EXPECT_EQ(x->text(), QStringLiteral("10,00"));
    // A decimal comma is read; positions clamp at 0.
    type(y, QStringLiteral("12,5"));
    // The union's top, which is b's, becomes 125 units for 12,5 mm. Then -4 is clamped to 0, and
    // the field shows the clamped value.
    EXPECT_FLOAT_EQ(GeometricBounds(*b).Top, 125);
    type(y, QStringLiteral("-4"));
    EXPECT_FLOAT_EQ(GeometricBounds(*b).Top, 0);
    EXPECT_EQ(y->text(), QStringLiteral("0,00"));
    // The centre of each element alone.
    find<QCheckBox>("PositionAsGroupCheck")->click();
    // Index 4 of the reference list is the centre. setCurrentIndex alone does not emit activated,
    // so the signal is sent by hand as a user's choice would send it.
    find<QComboBox>("PositionReferenceCombo")->setCurrentIndex(4);
    Q_EMIT find<QComboBox>("PositionReferenceCombo")->activated(4);
    // Alone, each element's own centre goes to x 50 mm, which is 500 units, so both end up centred
    // on the same line.
    type(x, QStringLiteral("50"));
    EXPECT_FLOAT_EQ((GeometricBounds(*a).Left + GeometricBounds(*a).Right) / 2, 500);
    EXPECT_FLOAT_EQ((GeometricBounds(*b).Left + GeometricBounds(*b).Right) / 2, 500);
}

// Escape puts back the shown 30,00, selects it whole and clears the modified flag, so the
// following Return has nothing to apply and no step is recorded.
TEST_F(ElementPanel, EscRestoresTheShownValueAndChangesNothing) {
    TRectangle* a = rect(300, 300, 500, 400);
    selectAll();
    QLineEdit* x = find<QLineEdit>("PositionXField");
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("55"));
    QTest::keyClick(x, Qt::Key_Escape);
    EXPECT_EQ(x->text(), QStringLiteral("30,00"));
    EXPECT_EQ(x->selectedText(), x->text());
    EXPECT_FALSE(x->isModified());
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_FLOAT_EQ(GeometricBounds(*a).Left, 300);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ElementPanel, LengthsAreShownInTheSheetsScale) {
    // Scale 2 doubles every shown length: 200 units, or 20 mm, show as 40,00, and typing 60 gives
    // 60 / 2 × 10 = 300 units.
    sheet.Scale = 2;
    TRectangle* r = rect(0, 0, 200, 100); // 20 mm wide
    selectAll();
    QLineEdit* width = find<QLineEdit>("RectWidthField");
    EXPECT_EQ(width->text(), QStringLiteral("40,00"));
    type(width, QStringLiteral("60"));
    EXPECT_NEAR(r->Width(), 300, 0.01);
    // At most scale x 1200, at least scale x 0,01.
    type(width, QStringLiteral("99999"));
    EXPECT_EQ(width->text(), QStringLiteral("2400,00"));
    EXPECT_NEAR(r->Width(), 12000, 0.5);
    type(width, QStringLiteral("0"));
    EXPECT_EQ(width->text(), QStringLiteral("0,02"));
    EXPECT_NEAR(r->Width(), 0.1, 0.01);
}

TEST_F(ElementPanel, NoFillClearsNoLineOnTheSameShape) {
    // The rectangle starts with NoLine set. Checking NoFill also clears NoLine, and the NoLine box
    // follows.
    TRectangle* r = rect(0, 0, 100, 100);
    r->NoLine = true;
    r->NoFill = false;
    selectAll();
    QCheckBox* noFill = find<QCheckBox>("NoFillCheck");
    EXPECT_FALSE(noFill->isChecked());
    noFill->click();
    EXPECT_TRUE(r->NoFill);
    EXPECT_FALSE(r->NoLine);
    EXPECT_FALSE(find<QCheckBox>("NoLineCheck")->isChecked());
}

TEST_F(ElementPanel, DifferingChecksAndStylesShowNoValue) {
    // Each pair differs in one property each: NoFill, FillStyle, and the line colour, which only a
    // is given.
    TRectangle* a = rect(0, 0, 100, 100);
    TRectangle* b = rect(200, 0, 300, 100);
    a->NoFill = false;
    b->NoFill = true;
    a->FillStyle = 0;
    b->FillStyle = 5;
    a->LineColor = 0x0000FF;
    selectAll();
    QCheckBox* noFill = find<QCheckBox>("NoFillCheck");
    // Differing values show no value: a partially checked box, no combo entry (-1) and a swatch
    // reading ?.
    EXPECT_EQ(noFill->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(find<QComboBox>("FillStyleCombo")->currentIndex(), -1);
    auto* colour = find<TColorSwatch>("LineColorSwatch");
    EXPECT_TRUE(colour->Mixed());
    EXPECT_EQ(colour->text(), QStringLiteral("?"));
    // A click on the grey box sets it for both.
    noFill->click();
    EXPECT_TRUE(a->NoFill && b->NoFill);
    // The list's second entry is the stored style 5.
    QComboBox* style = find<QComboBox>("FillStyleCombo");
    // setCurrentIndex does not emit activated, so the signal is emitted to act as the user's
    // choice.
    style->setCurrentIndex(1);
    Q_EMIT style->activated(1);
    EXPECT_EQ(a->FillStyle, 5);
    // Choosing a colour on the mixed swatch sets it for both rectangles.
    colour->Choose(0x00FF00);
    EXPECT_EQ(a->LineColor, 0x00FF00);
    EXPECT_EQ(b->LineColor, 0x00FF00);
}

TEST_F(ElementPanel, TheSameSelectionKeepsWhatIsTyped) {
    rect(0, 0, 100, 100);
    selectAll();
    QLineEdit* x = find<QLineEdit>("PositionXField");
    // Text that was typed but not committed survives a repeated show of the same selection.
    x->setText(QStringLiteral("77"));
    show();
    EXPECT_EQ(x->text(), QStringLiteral("77"));
    // Once elements came or went the panel fills again, even at the same addresses.
    sheet.Elements.clear();
    // The new rectangle may reuse the old one's address, yet the panel refills and shows its left
    // edge, 0,00.
    rect(0, 0, 100, 100)->SetSelected(true);
    show();
    EXPECT_EQ(x->text(), QStringLiteral("0,00"));
}

TEST_F(ElementPanel, ASubstitutedFaceIsNamedAndKept) {
    // ISOCPEUR appears in the combo under the name ShownFontName gives it, not under its stored
    // name. A style change keeps the stored name.
    auto t = std::make_unique<TText>();
    t->Font.Name = QStringLiteral("ISOCPEUR");
    TText* text = add(std::move(t));
    selectAll();
    EXPECT_TRUE(visible("FontCategory"));
    EXPECT_TRUE(visible("TextCategory"));
    QComboBox* font = find<QComboBox>("FontCombo");
    EXPECT_EQ(font->currentText(), ShownFontName(QStringLiteral("ISOCPEUR")));
    EXPECT_NE(font->currentText(), QStringLiteral("ISOCPEUR"));
    find<QCheckBox>("BoldCheck")->click();
    EXPECT_TRUE(text->Font.Bold());
    EXPECT_EQ(text->Font.Name, QStringLiteral("ISOCPEUR"));
    // The text itself.
    type(find<QLineEdit>("TextEdit"), QStringLiteral("K1"));
    EXPECT_EQ(text->SourceText, QStringLiteral("K1"));
}

TEST_F(ElementPanel, TheExtendedTextInputEditsTheTextAsOneStep) {
    auto t = std::make_unique<TText>();
    t->SourceText = QStringLiteral("Motor");
    TText* text = add(std::move(t));
    selectAll();
    QString offered;
    bool accept = false;
    // The hook gets the current text by reference, may change it, and returns whether the change
    // counts. With false, the text it appended must not reach the element.
    panel.ExtendedTextInput = [&](QString& value) {
        offered = value;
        value += QStringLiteral(" [Bez]");
        return accept;
    };
    auto* more = find<QToolButton>("TextMoreButton");
    more->click(); // Cancel
    EXPECT_EQ(offered, QStringLiteral("Motor"));
    EXPECT_EQ(text->SourceText, QStringLiteral("Motor"));
    accept = true;
    more->click();
    EXPECT_EQ(text->SourceText, QStringLiteral("Motor [Bez]"));
    EXPECT_EQ(find<QLineEdit>("TextEdit")->text(), QStringLiteral("Motor [Bez]"));
    // Accepted input is one undo step, and undoing it brings back Motor.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(static_cast<TText&>(*sheet.Elements.front()).SourceText, QStringLiteral("Motor"));
}

TEST_F(ElementPanel, ContactsShowNameAndText) {
    // The name S1 identifies the contact; its text is typed in a separate field and stored in
    // SourceText.
    auto k = std::make_unique<TContactText>();
    k->ContactName = QStringLiteral("S1");
    TContactText* contact = add(std::move(k));
    selectAll();
    EXPECT_TRUE(visible("ContactCategory"));
    EXPECT_EQ(panel.ContactCategory->Caption(), QStringLiteral("Bauteil-Kontakt - [1]"));
    EXPECT_EQ(find<QLineEdit>("ContactNameEdit")->text(), QStringLiteral("S1"));
    type(find<QLineEdit>("ContactTextEdit"), QStringLiteral("13-14"));
    EXPECT_EQ(contact->SourceText, QStringLiteral("13-14"));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ElementPanel, DimensionsShowTheirValueAndTakePrefixAndFixedValue) {
    auto d = std::make_unique<TDimension>();
    // A to B is 200 units, so the measured value shows as 20.
    d->A = {0, 0};
    d->B = {200, 0};
    d->SetOffset(50);
    TDimension* dim = add(std::move(d));
    selectAll();
    EXPECT_TRUE(visible("DimensionCategory"));
    EXPECT_TRUE(visible("FontCategory"));
    EXPECT_EQ(find<QLabel>("DimensionValueLabel")->text(), QStringLiteral("20"));
    // The prefix goes before the value in the label's text: L= plus 20.
    type(find<QLineEdit>("DimensionPrefixEdit"), QStringLiteral("L="));
    EXPECT_EQ(dim->ValueLabel->SourceText, QStringLiteral("L=20"));
    // A fixed value shows instead of the measured one, which the panel still names.
    type(find<QLineEdit>("DimensionFixedValueEdit"), QStringLiteral("x"));
    // Unchecking auto makes the label use the fixed value x typed just before. Prefix, fixed value
    // and the auto check together make one undo step.
    find<QCheckBox>("DimensionAutoCheck")->click();
    EXPECT_FALSE(dim->AutoValue);
    EXPECT_EQ(dim->ValueLabel->SourceText, QStringLiteral("L=x"));
    EXPECT_EQ(find<QLabel>("DimensionValueLabel")->text(), QStringLiteral("20"));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ElementPanel, TheAngleOfTheLineBeingDrawnShowsUntilItEnds) {
    // g_DrawingSettings is global, so it is saved, reset and restored around the test. Angle snap
    // is off so the raw pointer direction is shown.
    const TDrawingSettings saved = g_DrawingSettings;
    g_DrawingSettings = TDrawingSettings();
    g_DrawingSettings.AngleSnap = false;
    sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
    sheet.SetZoom(1);
    // The sheet reports the drawing angle through this hook, which forwards it to the panel.
    sheet.OnDrawingAngle = [this](TEditor&, std::optional<double> a) { panel.ShowDrawingAngle(a); };
    sheet.SetMode(TToolMode::Line);
    TSheetDriver d{sheet};
    d.Click({100, 300});
    // Screen y grows downward, so 100 right and 100 up gives 45°. The next segment, straight left
    // from 200,200, gives 180°.
    d.Move({200, 200}); // up and to the right on the screen
    EXPECT_TRUE(panel.AngleLabel->isVisibleTo(&panel));
    EXPECT_EQ(panel.AngleLabel->text(), QString::fromUtf8("Winkel: 45,0°"));
    d.Click({200, 200});
    d.Move({100, 200});
    EXPECT_EQ(panel.AngleLabel->text(), QString::fromUtf8("Winkel: 180,0°"));
    // The right click ends the line, and the label hides.
    d.RightClick();
    EXPECT_FALSE(panel.AngleLabel->isVisibleTo(&panel));
    g_DrawingSettings = saved;
}

TEST_F(ElementPanel, APresetChangesWithoutUndoAndSaysSo) {
    // A preset element lives outside any sheet. Edits reach it directly, emit PresetChanged once
    // and record no undo step, while position and node count are hidden.
    TPolyLine preset;
    QSignalSpy changed(&panel, &TPropertiesPanel::PresetChanged);
    panel.ShowPreset(&preset, QStringLiteral("Linie"));
    EXPECT_TRUE(panel.PresetBanner->isVisibleTo(&panel));
    EXPECT_EQ(panel.PresetBanner->text(),
              QStringLiteral("LINIE\n- Voreinstellungen für neue Elemente -"));
    EXPECT_FALSE(visible("PositionCategory"));
    EXPECT_TRUE(visible("LineEndsCategory"));
    EXPECT_FALSE(panel.OutlineCategory->NodeCountLabel->isVisibleTo(&panel));
    type(find<QSpinBox>("LineWidthSpin"), QStringLiteral("9"));
    EXPECT_EQ(preset.LineWidth, 9);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ElementPanel, ClipsAreLeftAlone) {
    // A component with FixedSymbol set gets no element category at all.
    auto clip = std::make_unique<TComponent>();
    clip->FixedSymbol = true;
    add(std::move(clip));
    selectAll();
    // Something is selected, so the sheet's categories stay hidden as well.
    for (TPropertyCategory* c : panel.ElementCategories())
        EXPECT_FALSE(c->isVisibleTo(&panel)) << c->objectName().toStdString();
    EXPECT_FALSE(visible("SheetCategory"));
    // Added beside the clip, the rectangle is the only element edited: its category shows, with no
    // component category, no type list and one edited element.
    rect(0, 0, 100, 100);
    selectAll();
    EXPECT_TRUE(visible("RectangleCategory"));
    EXPECT_FALSE(visible("ComponentCategory"));
    EXPECT_FALSE(panel.TypeList->isVisibleTo(&panel));
    EXPECT_EQ(panel.Editing().Edited().size(), 1u);
}

TEST_F(ElementPanel, CtrlInsertInATextFieldInsertsAPickedCharacterInTheTextsTypeface) {
    // The panel's character picker is set, so Ctrl+Insert in either text field opens it.
    TUnicodeDlg picker;
    panel.SetCharacterPicker(&picker);
    auto t = std::make_unique<TText>();
    t->SetSourceText(QStringLiteral("ab"));
    t->Font.Name = QStringLiteral("DejaVu Serif");
    TText* text = add(std::move(t));
    auto k = std::make_unique<TContactText>();
    k->ContactName = QStringLiteral("11");
    k->SetSourceText(QStringLiteral("ab"));
    TContactText* contact = add(std::move(k));
    struct Case {
        TElement* element;
        const char* field;
        std::function<QString()> stored;
    } cases[] = {
        {text, "TextEdit", [&] { return text->SourceText; }},
        {contact, "ContactTextEdit", [&] { return ContactTextOf(*contact); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        sheet.Selection().DeselectAll(false);
        sheet.Selection().SetSelected(*c.element, true);
        show();
        auto* field = find<QLineEdit>(c.field);
        field->activateWindow();
        field->setFocus();
        field->setCursorPosition(1);
        // The zero timer fires from the event loop once Ctrl+Insert has opened the picker and
        // chooses cell 0,1. The expected text shows it inserts ! at cursor position 1.
        QTimer::singleShot(0, &picker, [&] { picker.ChooseGridCell(0, 1); });
        QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(field->text(), QStringLiteral("a!b"));
        // Return commits the field, so the stored text, read through ContactTextOf for the
        // contact, becomes the same a!b.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(c.stored(), QStringLiteral("a!b"));
    }
    // TextEdit took the text's typeface while it showed that text.
    EXPECT_EQ(find<QLineEdit>("TextEdit")->font().family(), QStringLiteral("DejaVu Serif"));
}

TEST_F(ElementPanel, TheContactTextDialogEditsThePlainTextAsOneStep) {
    TUnicodeDlg picker;
    panel.SetCharacterPicker(&picker);
    auto k = std::make_unique<TContactText>();
    k->ContactName = QStringLiteral("11");
    k->SetSourceText(QStringLiteral("13-14"));
    k->Font.Name = QStringLiteral("DejaVu Serif");
    TContactText* contact = add(std::move(k));
    selectAll();
    struct Case {
        const char* name;
        bool ok;
        QString typed;
        QString stored;
        int steps;
    } cases[] = {
        {"Cancel changes nothing", false, QStringLiteral("Motor"), QStringLiteral("13-14"), 0},
        {"OK is one step, a line break a blank", true, QStringLiteral("Motor\nein"),
         QStringLiteral("Motor ein"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString offered, face;
        bool pickable = false;
        // The dialog runs modally, so a zero timer drives it: it fetches the active modal widget,
        // reads what the dialog was offered, types, and presses OK or Cancel.
        QTimer::singleShot(0, &panel, [&] {
            auto* dlg = qobject_cast<TContactTextDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            offered = dlg->Text();
            face = dlg->ContactTextMemo->font().family();
            pickable = dlg->SpecialCharacterButton->isVisibleTo(dlg);
            dlg->ContactTextMemo->setPlainText(c.typed);
            (c.ok ? dlg->OkButton : dlg->CancelButton)->click();
        });
        find<QToolButton>("ContactTextMoreButton")->click();
        EXPECT_EQ(offered, QStringLiteral("13-14"));
        EXPECT_EQ(face, QStringLiteral("DejaVu Serif"));
        EXPECT_TRUE(pickable);
        EXPECT_EQ(ContactTextOf(*contact), c.stored);
        EXPECT_EQ(find<QLineEdit>("ContactTextEdit")->text(), c.stored);
        // Cancel leaves no step; OK leaves one, with the line break turned into a blank.
        EXPECT_EQ(undoSteps(), c.steps);
    }
}

// The two texts differ, and both input ways return OK with the offered text unchanged. Neither
// text may take the other's, and nothing is recorded.
TEST_F(ElementPanel, OkOnAnUnchangedTextKeepsMixedTexts) {
    TUnicodeDlg picker;
    panel.SetCharacterPicker(&picker);
    // Accepts at once without changing the value it is given.
    panel.ExtendedTextInput = [](QString&) { return true; };
    auto text = [](const char* source) {
        auto t = std::make_unique<TText>();
        t->SourceText = QString::fromLatin1(source);
        return t;
    };
    auto contact = [](const char* source) {
        auto k = std::make_unique<TContactText>();
        k->SetSourceText(QString::fromLatin1(source));
        return k;
    };
    struct Case {
        const char* name;
        bool contacts;
        const char* button;
    } cases[] = {
        {"extended text input", false, "TextMoreButton"},
        {"contact text dialog", true, "ContactTextMoreButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        // Contact texts are held as TText pointers too, since TContactText converts to TText.
        TText* a = c.contacts ? add(contact("13-14")) : add(text("Motor"));
        TText* b = c.contacts ? add(contact("21-22")) : add(text("Pumpe"));
        selectAll();
        if (c.contacts)
            QTimer::singleShot(0, &panel, [] {
                auto* dlg = qobject_cast<TContactTextDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(dlg, nullptr);
                dlg->OkButton->click();
            });
        find<QToolButton>(c.button)->click();
        EXPECT_NE(a->SourceText, b->SourceText);
        EXPECT_EQ(undoSteps(), 0);
    }
}

// The limit counts UTF-16 units. 253 x plus an emoji, a surrogate pair of two units, would make
// 255, so the whole pair is dropped rather than split, leaving 253.
TEST(ContactTextDlg, KeepsOneLineOfAtMost254Characters) {
    SetInterfaceLanguage(LangGerman);
    TContactTextDlg dlg;
    const QString long300(300, QLatin1Char('x'));
    const struct {
        const char* name;
        QString typed;
        QString kept;
    } cases[] = {
        {"line breaks and tabs", QStringLiteral("a\nb\tc"), QStringLiteral("a b c")},
        {"too long", long300, long300.left(254)},
        {"a pair of surrogates is not cut", QString(253, QLatin1Char('x')) + QStringLiteral("😀"),
         QString(253, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.SetText(c.typed);
        EXPECT_EQ(dlg.Text(), c.kept);
        // The label shows the kept length out of 254, for example 254 / 254 for the 300-character
        // input.
        EXPECT_EQ(dlg.TextLengthLabel->text(), QStringLiteral("%1 / 254").arg(c.kept.size()));
    }
    // Without a picker the character button would do nothing, so it is not there.
    EXPECT_FALSE(dlg.SpecialCharacterButton->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kontakttext"));

    // ENTER confirms instead of breaking the line; CTRL+Insert picks a character.
    TUnicodeDlg picker;
    dlg.SetCharacterPicker(&picker);
    dlg.SetText(QStringLiteral("ab"));
    dlg.show();
    dlg.activateWindow();
    QTextCursor cursor = dlg.ContactTextMemo->textCursor();
    cursor.setPosition(1);
    dlg.ContactTextMemo->setTextCursor(cursor);
    // As in the panel test, a zero timer picks cell 0,1 once the picker is open, and ! lands at
    // cursor position 1.
    QTimer::singleShot(0, &picker, [&] { picker.ChooseGridCell(0, 1); });
    QTest::keyClick(dlg.ContactTextMemo, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(dlg.Text(), QStringLiteral("a!b"));
    QTest::keyClick(dlg.ContactTextMemo, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Text(), QStringLiteral("a!b"));
}

TEST_F(ElementPanel, LibraryEntriesAreEditedWithoutUndoAndSaySo) {
    // These library entries are owned by the test, not by a sheet. Both values are set to 4k7 and
    // then first to 10k, so they differ.
    TComponent first, second;
    second.FixedSymbol = true; // a clip is an entry too
    for (TComponent* c : {&first, &second})
        SetComponentValue(*c, QStringLiteral("4k7"));
    SetComponentValue(first, QStringLiteral("10k"));
    rect(0, 0, 100, 100);
    selectAll(); // the sheet's selection before
    QSignalSpy changed(&panel, &TPropertiesPanel::LibraryElementsChanged);
    QSignalSpy sheetChanged(&panel, &TPropertiesPanel::ElementsChanged);
    // The panel gets a function that returns the entries, not the list itself.
    panel.ShowLibraryElements([&] { return std::vector<TElement*>{&first, &second}; });
    EXPECT_TRUE(panel.ShowsLibrary());
    EXPECT_TRUE(panel.PresetBanner->isVisibleTo(&panel));
    EXPECT_EQ(panel.PresetBanner->text(), QStringLiteral("Bibliotheks-Element"));
    const std::pair<const char*, bool> categories[] = {
        {"PositionCategory", false}, {"ParentChildCategory", false}, {"RectangleCategory", false},
        {"SheetCategory", false},    {"ComponentCategory", true},      {"LibraryCaptionCategory", true},
    };
    for (auto [name, shown] : categories)
        EXPECT_EQ(visible(name), shown) << name;
    EXPECT_EQ(panel.ComponentCategory->Caption(), QStringLiteral("Bauteil - [2]"));
    // Differing values show the first; typing sets both.
    auto* value = find<QLineEdit>("ComponentValueEdit");
    EXPECT_EQ(value->text(), QStringLiteral("10k"));
    EXPECT_TRUE(value->property("mixed").toBool());
    type(value, QStringLiteral("22k"));
    EXPECT_EQ(ComponentValueOf(first), QStringLiteral("22k"));
    EXPECT_EQ(ComponentValueOf(second), QStringLiteral("22k"));
    // Typing reports one LibraryElementsChanged, no sheet ElementsChanged and no undo step, as the
    // entries are not on the sheet.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sheetChanged.count(), 0);
    EXPECT_EQ(undoSteps(), 0);

    // The sheet's selection shown again leaves library mode.
    show();
    EXPECT_FALSE(panel.ShowsLibrary());
    EXPECT_FALSE(panel.PresetBanner->isVisibleTo(&panel));
    EXPECT_TRUE(visible("RectangleCategory"));
}

TEST_F(ElementPanel, TheLibraryCaptionIsThePartOfTheInterfaceLanguage) {
    // LibraryCaption holds one part per language, separated by carriage returns. With English set,
    // the second part is shown and typing replaces only that part, while a single part serves
    // every language and is replaced whole.
    const struct {
        const char* name;
        QString stored;
        QString shown;
        QString after; // "Neu" typed with English as interface language
    } cases[] = {
        {"three languages", QStringLiteral("Relais\rRelay\rRelais"), QStringLiteral("Relay"),
         QStringLiteral("Relais\rNeu\rRelais")},
        {"one for all", QStringLiteral("Relais"), QStringLiteral("Relais"), QStringLiteral("Neu")},
    };
    SetInterfaceLanguage(LangEnglish);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TComponent entry;
        entry.LibraryCaption = c.stored;
        panel.ShowLibraryElements([&] { return std::vector<TElement*>{&entry}; });
        auto* field = find<QLineEdit>("CaptionEdit");
        EXPECT_EQ(field->text(), c.shown);
        type(field, QStringLiteral("Neu"));
        EXPECT_EQ(entry.LibraryCaption, c.after);
        panel.ShowNothing();
    }
}

TEST_F(ElementPanel, CaptionsInEachLanguage) {
    rect(0, 0, 100, 100);
    selectAll();
    const std::pair<TLanguage, const char*> cases[] = {{LangGerman, "Füllung - [1]"},
                                                       {LangEnglish, "Fill - [1]"},
                                                       {LangFrench, "Remplissage - [1]"}};
    // Translate re-reads the captions after each language change, and the count suffix stays.
    for (auto [language, caption] : cases) {
        SetInterfaceLanguage(language);
        panel.Translate();
        EXPECT_EQ(panel.FillCategory->Caption(), QString::fromUtf8(caption));
    }
}

TEST(StylePictures, DrawnAtTheDevicesResolution) {
    const QIcon arrow = LineEndIcon(2, false);
    // The same line end is drawn at pixel ratios 1 and 2; the second image has twice the size and
    // carries its ratio.
    const QImage one = StylePicture(arrow, kStylePictureSize, 1);
    const QImage two = StylePicture(arrow, kStylePictureSize, 2);
    EXPECT_EQ(two.size(), kStylePictureSize * 2);
    EXPECT_DOUBLE_EQ(two.devicePixelRatio(), 2);
    // Fully covered device pixels: twice as many rows at twice the resolution, so the line was
    // drawn there rather than blown up.
    auto solidRows = [](const QImage& image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_GT(solidRows(one), 0);
    // The bound is 2 × rows - 1: with 3 solid rows at ratio 1, at least 5 are needed at ratio 2.
    EXPECT_GE(solidRows(two), 2 * solidRows(one) - 1);
    // Different styles make different pictures.
    EXPECT_NE(StylePicture(LineEndIcon(4, false), kStylePictureSize, 1), one);
    EXPECT_NE(StylePicture(PenStyleIcon(1), kStylePictureSize, 1),
              StylePicture(PenStyleIcon(2), kStylePictureSize, 1));
}

} // namespace

namespace {

// Adds pictures of a single colour with a chosen pixel size and corners; at(i) reads element i
// back as a picture.
class PicturePanel : public ElementPanel {
protected:
    // A picture of w × h pixels, `width` world units wide and `height` high.
    TPixelBitmap* picture(int w, int h, float width, float height) {
        auto p = std::make_unique<TPixelBitmap>();
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(QColor(100, 150, 200));
        // SetImage reports whether the image was taken, and the test fails here if it was not.
        EXPECT_TRUE(p->SetImage(image));
        // Corners go top-left, top-right, bottom-right, bottom-left, in world units.
        p->Corners = {TRPoint{0, 0}, TRPoint{width, 0}, TRPoint{width, height}, TRPoint{0, height}};
        return add(std::move(p));
    }
    TPixelBitmap* at(int i) { return static_cast<TPixelBitmap*>(sheet.Elements[i].get()); }
};

TEST_F(PicturePanel, ShowsTheFiguresOfTheFirstAndMarksDifferingOnes) {
    // 100 × 80 pixels over 254 × 254 units, which is 25,4 mm or one inch each way, gives 100 × 80
    // dpi; RGB888 shows as 24 bit.
    picture(100, 80, 254, 254);
    selectAll();
    ASSERT_TRUE(visible("PictureCategory"));
    EXPECT_EQ(panel.PictureCategory->Caption(), QStringLiteral("Bild - [1]"));
    EXPECT_EQ(find<QLabel>("PictureSizeLabel")->text(), QStringLiteral("100 \u00D7 80 Pixel"));
    EXPECT_EQ(find<QLabel>("PictureColorDepthLabel")->text(), QStringLiteral("24 Bit"));
    EXPECT_EQ(find<QLabel>("PictureResolutionLabel")->text(), QStringLiteral("100 \u00D7 80 dpi"));
    EXPECT_FALSE(find<QLabel>("PictureSizeLabel")->property("mixed").toBool());
    // The explorer lists a document's pictures: a sheet of none has no button for it.
    EXPECT_TRUE(find<QPushButton>("BitmapExplorerButton")->isHidden());

    // The second picture has other figures: the first picture's values stay, and the size label is
    // marked mixed.
    picture(50, 50, 254, 254);
    selectAll();
    EXPECT_EQ(panel.PictureCategory->Caption(), QStringLiteral("Bild - [2]"));
    EXPECT_EQ(find<QLabel>("PictureSizeLabel")->text(), QStringLiteral("100 \u00D7 80 Pixel"));
    EXPECT_TRUE(find<QLabel>("PictureSizeLabel")->property("mixed").toBool());
    // A picture with anything else selected has no picture category.
    rect(0, 0, 10, 10);
    selectAll();
    EXPECT_FALSE(visible("PictureCategory"));
}

TEST_F(PicturePanel, CommandsReachEverySelectedPictureOneUndoStepPerPress) {
    picture(100, 80, 400, 200);
    picture(60, 60, 100, 100);
    selectAll();
    const qint32 id0 = at(0)->ImageId;
    // Reduce scales each side by about 0,707, halving the pixel count: 100 × 80 becomes 71 × 57
    // and 60 × 60 becomes 42 × 42. The new pixels get a new ImageId.
    find<QPushButton>("ReducePictureButton")->click();
    EXPECT_EQ(at(0)->Image().size(), QSize(71, 57));
    EXPECT_EQ(at(1)->Image().size(), QSize(42, 42));
    EXPECT_NE(at(0)->ImageId, id0);
    EXPECT_EQ(find<QLabel>("PictureSizeLabel")->text(), QStringLiteral("71 \u00D7 57 Pixel"));

    // Rotation turns the pixels a quarter turn, so 71 × 57 becomes 57 × 71, and the 400 × 200
    // corners become 200 × 400.
    find<QPushButton>("RotatePictureButton")->click();
    EXPECT_EQ(at(0)->Image().size(), QSize(57, 71));
    // The corners turn with the pixels: the picture is 200 wide and 400 high now.
    EXPECT_NEAR(at(0)->GetBounds().Width(), 200, 1);
    EXPECT_NEAR(at(0)->GetBounds().Height(), 400, 1);

    find<QPushButton>("BrightenPictureButton")->click();
    // Brighten raised each channel of 100, 150, 200 by 5.
    EXPECT_EQ(QColor(at(0)->Image().pixel(5, 5)), QColor(105, 155, 205));

    // Normalising fits the corners to the pixels' aspect (the longer side is kept).
    at(1)->Corners = {TRPoint{0, 0}, TRPoint{300, 0}, TRPoint{300, 100}, TRPoint{0, 100}};
    find<QPushButton>("NormalizePictureButton")->click();
    EXPECT_NEAR(at(1)->GetBounds().Width(), 100, 1);
    EXPECT_NEAR(at(1)->GetBounds().Height(), 100, 1);
    // Four presses give four steps, and undoing them all restores the first picture's original 100
    // × 80 pixels.
    EXPECT_EQ(undoSteps(), 4);
    EXPECT_EQ(at(0)->Image().size(), QSize(100, 80));
}

TEST_F(PicturePanel, SmallPicturesCannotBeReduced) {
    // At 40 × 40 pixels, the reduce button is disabled when this picture is selected on its own.
    picture(40, 40, 100, 100);
    selectAll();
    EXPECT_FALSE(find<QPushButton>("ReducePictureButton")->isEnabled());
    picture(200, 200, 100, 100);
    selectAll();
    EXPECT_TRUE(find<QPushButton>("ReducePictureButton")->isEnabled());
    // With a larger picture selected too, the button works, but the small picture keeps its 40 ×
    // 40 while 200 × 200 becomes 141 × 141.
    find<QPushButton>("ReducePictureButton")->click();
    EXPECT_EQ(at(0)->Image().size(), QSize(40, 40));
    EXPECT_EQ(at(1)->Image().size(), QSize(141, 141));
}

} // namespace
