// SPDX-License-Identifier: GPL-3.0-or-later
// What the properties panel edits without its widgets: which categories fit the edited
// elements, what several elements show at once, and how a value reaches them as one undo step.
#include "editor/editor.h"
#include "editor/properties.h"
#include "editor/propertyfields.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/ellipse.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "platform/messages.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using C = TPropCategory;

TEST(PropertyCategories, VisibleForTheEditedTypes) {
    // Masks of single element types; a case that edits several types together ORs their bits.
    const quint16 rect = TypeBit(etRectangle), line = TypeBit(etPolyLine), poly = TypeBit(etPolygon),
                  text = TypeBit(etText), comp = TypeBit(etComponent), box = TypeBit(etTextRect),
                  designator = TypeBit(etBezier);
    struct TCase {
        const char* Name;
        TPropContext Context;
        std::vector<C> Shown;
    };
    // Mixing types keeps only the categories both share: a rectangle with a line loses Fill and
    // Rectangle, and text with a line keeps only Position.
    const TCase cases[] = {
        {"rectangle and line", {rect | line}, {C::Position, C::Outline}},
        {"rectangle", {rect}, {C::Position, C::Outline, C::Fill, C::Rectangle}},
        {"polygons", {poly}, {C::Position, C::Outline, C::Fill}},
        {"line and Bezier", {line | designator}, {C::Position, C::Outline, C::LineEnds}},
        {"text", {text}, {C::Position, C::Font, C::Text, C::TextLinks}},
        {"text preset", {text, true}, {C::Font}},
        {"text tool's preset", {text, true, false, false, true, false, true}, {C::Font, C::Text}},
        {"text in the component editor",
         {text, false, false, true},
         {C::Position, C::Font, C::Text}},
        {"text and text box", {text | box}, {C::Position, C::Font}},
        {"text and line", {text | line}, {C::Position}},
        {"component", {comp}, {C::Position, C::Component, C::LibraryCaption, C::ParentChild}},
        {"component with contacts",
         {comp, false, false, false, true, true},
         {C::Position, C::Component, C::LibraryCaption, C::ComponentContacts, C::ParentChild}},
        {"library element", {comp, false, true}, {C::Component, C::LibraryCaption}},
        {"nothing", {0}, {C::Sheet, C::Scale, C::FormSheet}},
        {"nothing in the component editor", {0, false, false, true}, {C::Scale}},
        {"no sheet", {0, false, false, false, false}, {}},
    };
    // Walks every category value in order, so each expected vector must list its categories in the
    // enum's order.
    for (const TCase& c : cases) {
        std::vector<C> shown;
        for (int i = 0; i < kPropCategoryCount; ++i)
            if (CategoryVisible(C(i), c.Context)) shown.push_back(C(i));
        EXPECT_EQ(shown, c.Shown) << c.Name;
    }
}

// Rectangle with the given left, top, right and bottom in world units.
std::unique_ptr<TRectangle> box(float l, float t, float r, float b) {
    return std::make_unique<TRectangle>(TRRect{l, t, r, b});
}

// Polyline through the points, with line width 2 unless given.
std::unique_ptr<TPolyLine> line(TRPointArray pts, int width = 2) {
    auto e = std::make_unique<TPolyLine>();
    e->Points = std::move(pts);
    e->LineWidth = width;
    return e;
}

// Edits a sheet's selection through TPropertyEdit; steps counts how often the edit asked for an
// undo record.
class PropertyEditing : public ::testing::Test {
protected:
    TEditor sheet;
    TPropertyEdit edit;
    int steps = 0;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        // Runs before the first change that follows arming; here it records the sheet as it was
        // before that change and counts the call.
        edit.BeforeFirstChange = [this] {
            ++steps;
            sheet.RecordUndo();
        };
        // Changed world areas are passed on to the sheet to be repainted.
        edit.Repaint = [this](const TRRect& r) { sheet.InvalidateWorld(r); };
    }
    template <class E> E* add(std::unique_ptr<E> e) {
        E* raw = e.get();
        sheet.Elements.push_back(std::move(e));
        return raw;
    }
    void selectAll() {
        // Flags are set on the elements directly, then the edited list is built from the sheet's
        // selection as the panel does.
        for (auto& e : sheet.Elements)
            e->SetSelected(true);
        edit.SetEdited(EditedList(sheet.Selection().SelectedList()));
    }
};

TEST_F(PropertyEditing, GroupsOpenIntoTheirSelectedMembersComponentsStay) {
    auto outer = std::make_unique<TGroup>();
    auto inner = std::make_unique<TGroup>();
    // The inner group holds two polygons and sits inside the outer group next to a third polygon.
    TPolygon* p1 = static_cast<TPolygon*>(&inner->Add(std::make_unique<TPolygon>()));
    TPolygon* p2 = static_cast<TPolygon*>(&inner->Add(std::make_unique<TPolygon>()));
    outer->Add(std::move(inner));
    TPolygon* p3 = static_cast<TPolygon*>(&outer->Add(std::make_unique<TPolygon>()));
    TGroup* g = add(std::move(outer));
    TComponent* c = add(std::make_unique<TComponent>());
    selectAll();
    // The groups are opened down to their polygons in document order, inner members first, while
    // the component stays one entry.
    EXPECT_EQ(edit.Edited(), (std::vector<TElement*>{p1, p2, p3, c}));
    EXPECT_EQ(edit.Mask(), TypeBit(etPolygon) | TypeBit(etComponent));
    // Of the four edited elements only the three polygons are of fill types.
    EXPECT_EQ(CountOfTypes(edit.Edited(), kFillTypes), 3);

    // A member taken out of the selection stays out; the group itself stays selected.
    p2->SetSelected(false);
    // Rebuilding from the group alone skips the deselected member p2.
    EXPECT_EQ(EditedList({g}), (std::vector<TElement*>{p1, p3}));
}

TEST_F(PropertyEditing, ClipsAreLeftOutOfTheEditedList) {
    auto inGroup = std::make_unique<TGroup>();
    auto nested = std::make_unique<TComponent>();
    // A component marked FixedSymbol is left out both inside a group, as here, and at the top
    // level.
    nested->FixedSymbol = true;
    inGroup->Add(std::move(nested));
    TPolygon* p = static_cast<TPolygon*>(&inGroup->Add(std::make_unique<TPolygon>()));
    add(std::move(inGroup));
    TComponent* clip = add(std::make_unique<TComponent>());
    clip->FixedSymbol = true;
    TComponent* c = add(std::make_unique<TComponent>());
    selectAll();
    EXPECT_EQ(edit.Edited(), (std::vector<TElement*>{p, c}));
    // A list holding only such a component edits nothing.
    EXPECT_TRUE(EditedList({clip}).empty());
}

TEST_F(PropertyEditing, DifferingValuesShowTheFirstAsMixed) {
    add(line({{0, 0}, {100, 0}}, 3));
    add(line({{0, 50}, {100, 50}}, 5));
    add(box(0, 0, 10, 10))->LineWidth = 3;
    selectAll();
    auto width = [](const TElement& e) { return e.LineWidth; };
    // Gather returns the first fitting element's value, whether any other differs, and how many
    // fitted: the lines hold 3 and 5, so the value is 3 and Mixed is set, while the rectangle's 3
    // does not count under kLineTypes.
    const TShown<qint32> both = Gather<qint32>(edit.Edited(), kLineTypes, width);
    EXPECT_EQ(both.Value, 3);
    EXPECT_TRUE(both.Mixed);
    EXPECT_EQ(both.Count, 2);
    // With one fitting element the value cannot be mixed.
    const TShown<qint32> rect = Gather<qint32>(edit.Edited(), TypeBit(etRectangle), width);
    EXPECT_FALSE(rect.Mixed);
    EXPECT_EQ(rect.Count, 1);
}

TEST_F(PropertyEditing, AValueReachesEveryFittingElementAsOneUndoStepPerFilling) {
    TPolyLine* a = add(line({{0, 0}, {100, 0}}, 3));
    TPolyLine* b = add(line({{0, 50}, {100, 50}}, 5));
    TText* t = add(std::make_unique<TText>());
    selectAll();
    auto get = [](const TElement& e) { return e.LineWidth; };
    auto set = [](TElement& e, qint32 v) { e.LineWidth = v; };
    const qint32 textWidth = t->LineWidth;

    // SetField returns how many elements it changed; the text is skipped because it is not an
    // outline type.
    EXPECT_EQ(edit.SetField(kOutlineTypes, 7, get, set), 2);
    EXPECT_EQ(a->LineWidth, 7);
    EXPECT_EQ(b->LineWidth, 7);
    EXPECT_EQ(t->LineWidth, textWidth); // not of the category's types
    // A second value within the same filling changes both lines again but asks for no further undo
    // record.
    EXPECT_EQ(edit.SetField(kOutlineTypes, 8, get, set), 2);
    EXPECT_EQ(steps, 1);
    // The value all already hold changes nothing and records nothing, even when armed.
    edit.Arm();
    EXPECT_EQ(edit.SetField(kOutlineTypes, 8, get, set), 0);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(edit.Armed());

    // The one recorded step restores the widths from before the first SetField, 3 and 5, not the 7
    // in between; the elements are fetched again after Undo, and there is no second step.
    ASSERT_TRUE(sheet.Undo());
    const auto* l0 = static_cast<TPolyLine*>(sheet.Elements[0].get());
    const auto* l1 = static_cast<TPolyLine*>(sheet.Elements[1].get());
    EXPECT_EQ(l0->LineWidth, 3);
    EXPECT_EQ(l1->LineWidth, 5);
    EXPECT_FALSE(sheet.Undo());
}

TEST_F(PropertyEditing, NoLineAndNoFillNeverBothSet) {
    TRectangle* r = add(box(0, 0, 100, 100));
    r->NoLine = true;
    r->NoFill = false;
    selectAll();
    // Switching the fill off clears NoLine, and switching the line off then clears NoFill, so the
    // two flags do not end up set together.
    edit.SetField(
        kFillTypes, true, [](const TElement& e) { return e.NoFill; }, SetNoFill);
    EXPECT_TRUE(r->NoFill);
    EXPECT_FALSE(r->NoLine);
    edit.SetField(
        kOutlineTypes, true, [](const TElement& e) { return e.NoLine; }, SetNoLine);
    EXPECT_TRUE(r->NoLine);
    EXPECT_FALSE(r->NoFill);
}

TEST_F(PropertyEditing, PositionMovesEachOrTheWholeGroup) {
    TRectangle* a = add(box(300, 300, 500, 400));
    TRectangle* b = add(box(600, 200, 700, 800));
    selectAll();
    // Group, top-left: the common left edge comes to 10 mm, both move alike.
    EXPECT_EQ(edit.MoveTo(true, WorldLength(10, 1), TPosReference::TopLeft, true), 2);
    EXPECT_FLOAT_EQ(GeometricBounds(*a).Left, 100);
    EXPECT_FLOAT_EQ(GeometricBounds(*b).Left, 400);
    // One by one, bottom-right: each bottom edge comes to 90 mm.
    EXPECT_EQ(edit.MoveTo(false, WorldLength(90, 1), TPosReference::BottomRight, false), 2);
    EXPECT_FLOAT_EQ(GeometricBounds(*a).Bottom, 900);
    EXPECT_FLOAT_EQ(GeometricBounds(*b).Bottom, 900);
    // Both moves fall into one filling and so record one step.
    EXPECT_EQ(steps, 1);
    // Already there: no move, no step.
    edit.Arm();
    EXPECT_EQ(edit.MoveTo(false, 900, TPosReference::BottomRight, false), 0);
    EXPECT_EQ(steps, 1);
    // The centre of the group.
    EXPECT_EQ(edit.MoveTo(true, 0, TPosReference::Center, true), 2);
    const TRRect all = SelectionBounds(edit.Edited(), true);
    EXPECT_FLOAT_EQ(all.Left + all.Right, 0);
}

TEST(PropertyUnits, LengthsFollowTheScaleAndClampOnEntry) {
    SetInterfaceLanguage(LangGerman);
    // 200 world units at scale 2 show as 40, formatted with the German decimal comma.
    EXPECT_EQ(FormatLength(ShownLength(200, 2)), QStringLiteral("40,00"));
    EXPECT_DOUBLE_EQ(WorldLength(40, 2), 200);
    // A tiny negative value rounds to 0,00 without a sign.
    EXPECT_EQ(FormatLength(-0.001), QStringLiteral("0,00"));
    struct TCase {
        const char* Text;
        double Scale, Minimum, Shown;
    };
    const TCase cases[] = {
        {"12,5", 1, 0, 12.5},  {"12.5", 1, 0, 12.5}, {"abc", 1, 0, 0},     {"-3", 1, 0, 0},
        {"5000", 1, 0, 1200},  {"5000", 2, 0, 2400}, {"0", 1, 0.01, 0.01}, {"0", 10, 0.01, 0.1},
        {"1,234", 1, 0, 1.23}, {"", 1, 0, 0},        {"inf", 1, 0, 0},     {" 7 ", 1, 0, 7},
    };
    // Parsing accepts a comma or a point and surrounding spaces and yields 0 for letters, empty
    // input and inf; clamping keeps the value between the minimum and 1200, both times the scale,
    // and rounds to two decimals: 5000 at scale 2 gives 2400, 0 with minimum 0.01 at scale 10
    // gives 0.1, and -3 gives 0.
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(
            ClampShownLength(ParseNumber(QString::fromLatin1(c.Text)), c.Scale, c.Minimum), c.Shown)
            << c.Text << " at scale " << c.Scale;
}

TEST(PropertyFields, FillStylesInTheListsOrder) {
    // kFillStyleOrder lists styles in the order of the panel's list, and FillStyleEntry maps a
    // style back to its position.
    for (int entry = 0; entry < 7; ++entry)
        EXPECT_EQ(FillStyleEntry(kFillStyleOrder[entry]), entry);
    // Style 1 is not in the list and gives -1, while position 1 holds style 5.
    EXPECT_EQ(FillStyleEntry(1), -1);
    EXPECT_EQ(kFillStyleOrder[1], 5);
}

TEST(PropertyFields, ShapeSizesAndCentres) {
    TRectangle r(TRRect{0, 0, 200, 100});
    r.SetWidth(WorldLength(40, 2)); // 40 mm shown at scale 2
    EXPECT_NEAR(r.Width(), 200, 0.01);
    // The first argument picks the axis, x when true; moving the centre keeps the width set above.
    SetShapeCenter(r, true, 500);
    SetShapeCenter(r, false, -50);
    EXPECT_NEAR(ShapeCenter(r).X, 500, 0.01);
    EXPECT_NEAR(ShapeCenter(r).Y, -50, 0.01);

    TEllipse k(TRRect{0, 0, 200, 100});
    // Diameters are read per axis within half a unit; changing the vertical one to 300 leaves the
    // horizontal at 200.
    EXPECT_NEAR(EllipseDiameter(k, true), 200, 0.5);
    EXPECT_NEAR(EllipseDiameter(k, false), 100, 0.5);
    SetEllipseDiameter(k, false, 300);
    EXPECT_NEAR(EllipseDiameter(k, false), 300, 0.5);
    EXPECT_NEAR(EllipseDiameter(k, true), 200, 0.5);
    SetEllipseAngle(k, true, 90);
    EXPECT_NEAR(EllipseAngle(k, true), 90, 0.01);
    SetEllipseAngle(k, false, -90);
    // Angles read back within 0 to 360, so -90 comes back as 270.
    EXPECT_NEAR(EllipseAngle(k, false), 270, 0.01);
}

TEST(PropertyFields, TextFormatOfTextsAndBoxes) {
    SetInterfaceLanguage(LangGerman);
    TText t;
    TTextFont f = TextFontOf(t);
    f.Style = fsBold;
    f.Height = 80;
    // SetTextFont applies style and height, and the text's current height follows the new 80.
    SetTextFont(t, f);
    EXPECT_EQ(TextFontOf(t).Style, fsBold);
    EXPECT_EQ(TextFontOf(t).Height, 80);
    EXPECT_NEAR(t.CurrentHeight(), 80, 0.5);
    // Entry 2 of the panel's alignment list is right alignment.
    SetPanelAlignment(t, 2);
    EXPECT_EQ(t.Alignment, taRight);
    // The source text is cut to 254 characters.
    SetTextSource(t, QString(300, QLatin1Char('x')));
    EXPECT_EQ(t.SourceText.size(), 254);
}

TEST(PropertyFields, ComponentDesignatorIsTheLabelOrWithNumberingItsPrefix) {
    SetInterfaceLanguage(LangGerman);
    TComponent c;
    c.DesignatorLabel->SetSourceText(QStringLiteral("K1"));
    EXPECT_EQ(ComponentDesignatorOf(c), QStringLiteral("K1"));
    SetComponentDesignator(c, QStringLiteral("K7"));
    EXPECT_EQ(c.DesignatorLabel->SourceText, QStringLiteral("K7"));
    c.Designator = QStringLiteral("R");
    c.DesignatorNumber = 4;
    // With automatic numbering the designator field shows only the prefix R while the label holds
    // prefix and number, R4; setting the designator then replaces only the prefix, giving C4.
    SetComponentAutoNum(c, true);
    EXPECT_EQ(ComponentDesignatorOf(c), QStringLiteral("R"));
    EXPECT_EQ(c.DesignatorLabel->SourceText, QStringLiteral("R4"));
    SetComponentDesignator(c, QStringLiteral("C"));
    EXPECT_EQ(c.DesignatorLabel->SourceText, QStringLiteral("C4"));
    SetComponentValue(c, QStringLiteral("10k"));
    EXPECT_EQ(ComponentValueOf(c), QStringLiteral("10k"));
}

TEST(PropertyFields, ContactNameAndTextWhicheverIsLaidOut) {
    SetInterfaceLanguage(LangGerman);
    TContactText k;
    SetContactText(k, QStringLiteral("13-14"));
    SetContactName(k, QStringLiteral("S1"));
    EXPECT_EQ(k.SourceText, QStringLiteral("13-14"));
    EXPECT_EQ(ContactNameOf(k), QStringLiteral("S1"));
    // With names shown the name is laid out and the text kept aside.
    k.ShowNames = true;
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter p(&image);
    TDrawContext dc(p, TView{}, true);
    k.Draw(dc);
    ASSERT_TRUE(k.NamesShown());
    // While names are laid out, SourceText holds the name and the contact text is kept apart, so
    // setting either leaves the other intact.
    SetContactText(k, QStringLiteral("23-24"));
    EXPECT_EQ(ContactTextOf(k), QStringLiteral("23-24"));
    EXPECT_EQ(k.SourceText, QStringLiteral("S1"));
    SetContactName(k, QStringLiteral("S2"));
    EXPECT_EQ(k.SourceText, QStringLiteral("S2"));
}

} // namespace
