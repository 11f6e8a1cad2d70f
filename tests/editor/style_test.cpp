// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, line widths and label fonts of the selection.
#include "commandsheet.h"
#include "editor/style.h"
#include "elements/bezier.h"
#include "elements/contacttext.h"
#include "elements/ellipse.h"
#include "elements/component.h"
#include "elements/polygon.h"
#include "elements/text.h"

namespace {

using Styling = SheetCommands;

// Worked numbers: at 50 %, halves round to even, so 3, 5, 1, 7 and 4 become 2, 2, 0, 4 and 2, and
// all five change. At 300 %, 2, 2, 0, 4 and 2 become 6, 6, 0, 12 and 6; P stays 0, so four change.
// Fixed 7 changes all five, and repeating it changes none. K inside the selected group and bz
// inside the component body are reached, while the unselected U and the text T keep their widths.
TEST_F(Styling, LineWidthsChangeForShapesAndLinesDownIntoGroupsAndComponents) {
    TRectangle& rect = box("R", {0, 0, 10, 10});
    TPolyLine& ln = line("L", {{0, 0}, {10, 0}});
    auto poly = std::make_unique<TPolygon>(TRPointArray{{0, 0}, {10, 0}, {5, 5}});
    TPolygon& pg = add("P", std::move(poly));
    TGroup& g = group("G");
    auto ellipse = std::make_unique<TEllipse>(TRRect{0, 0, 20, 20});
    TEllipse& k = add("K", std::move(ellipse), &g.Children);
    auto comp = std::make_unique<TComponent>();
    auto curve = std::make_unique<TBezier>();
    curve->Points = {{0, 0}, {5, 5}, {10, 5}, {15, 0}};
    TBezier& bz = *curve;
    comp->Body->Add(std::move(curve));
    TComponent& c = add("C", std::move(comp));
    TRectangle& untouched = box("U", {0, 0, 10, 10});
    auto text = std::make_unique<TText>();
    TText& t = add("T", std::move(text));
    rect.LineWidth = 3;
    ln.LineWidth = 5;
    pg.LineWidth = 1;
    k.LineWidth = 7;
    bz.LineWidth = 4;
    untouched.LineWidth = 3;
    t.LineWidth = 9;
    // Only the group and the component are selected, not K or bz themselves; they must be reached
    // through their containers.
    select({&rect, &ln, &pg, &g, &c, &t});

    struct Case {
        TLineWidthChange change;
        std::array<qint32, 5> expected; // R L P K bz
        int changed;
    } cases[] = {
        {{false, 0, 50}, {2, 2, 0, 4, 2}, 5}, // halves round to even
        {{false, 0, 300}, {6, 6, 0, 12, 6}, 4},
        {{true, 7, 100}, {7, 7, 7, 7, 7}, 5},
        // Nothing changes: no undo step, or the document would ask to be saved.
        {{true, 7, 100}, {7, 7, 7, 7, 7}, 0},
    };
    // Steps is reset in each case, so each count belongs to one call: a call that changes anything
    // adds exactly one step, and a call that changes nothing adds none.
    for (const Case& cs : cases) {
        undo->Steps = 0;
        EXPECT_EQ(ChangeLineWidth(sheet, cs.change), cs.changed);
        EXPECT_EQ((std::array<qint32, 5>{rect.LineWidth, ln.LineWidth, pg.LineWidth, k.LineWidth,
                                         bz.LineWidth}),
                  cs.expected);
        EXPECT_EQ(undo->Steps, cs.changed > 0 ? 1 : 0);
    }
    EXPECT_EQ(untouched.LineWidth, 3);
    EXPECT_EQ(t.LineWidth, 9);
    // Changing widths raises no selection event.
    EXPECT_EQ(selectionEvents, 0);
}

// The selected text has no line width and the rectangle is not selected, so the call reports 0 and
// adds no step.
TEST_F(Styling, LineWidthWithoutLinesChangesNothing) {
    auto text = std::make_unique<TText>();
    add("T", std::move(text)).SetSelected(true);
    box("U", {0, 0, 10, 10});
    EXPECT_EQ(ChangeLineWidth(sheet, {true, 5, 100}), 0);
    EXPECT_EQ(undo->Steps, 0);
}

TEST_F(Styling, RecolourGivesTheSelectionTheColour) {
    TPolyLine& ln = line("L", {{0, 0}, {10, 0}});
    auto text = std::make_unique<TText>();
    TText& t = add("T", std::move(text));
    TRectangle& other = box("O", {500, 500, 600, 600});
    select({&ln, &t});
    // The invalid areas are cleared first, so the checks below see only what the recolouring
    // invalidated: neither the whole view nor the far rectangle at (550, 550).
    port.Invalid.clear();
    // One colour goes to the line's LineColor and the text's Font.Color; the unselected rectangle
    // stays black.
    EXPECT_TRUE(RecolourSelection(sheet, 0x0000FF));
    EXPECT_EQ(ln.LineColor, 0x0000FF);
    EXPECT_EQ(t.Font.Color, 0x0000FF);
    EXPECT_EQ(other.LineColor, clBlack);
    EXPECT_EQ(undo->Steps, 1);
    EXPECT_EQ(selectionEvents, 1);
    EXPECT_FALSE(port.Everything());
    EXPECT_FALSE(port.Covers({550, 550}));

    // A negative value stands for no colour and is stored as black, 0.
    EXPECT_TRUE(RecolourSelection(sheet, -5)); // no colour: black
    EXPECT_EQ(ln.LineColor, 0);
    // The colour they already have changes nothing: no step, or the document would ask to be
    // saved.
    EXPECT_FALSE(RecolourSelection(sheet, 0));
    EXPECT_EQ(undo->Steps, 2);

    // With nothing selected, the call returns false and adds no step.
    sheet.Selection().DeselectAll(false);
    EXPECT_FALSE(RecolourSelection(sheet, 0x00FF00));
    EXPECT_EQ(undo->Steps, 2);
}

// make builds a component whose body holds a rectangle and a contact text "13", and sets the
// designator and value label texts.
TEST_F(Styling, LabelFontsReachComponentsInGroupsAndBodies) {
    auto make = [](const QString& designator, const QString& value) {
        auto c = std::make_unique<TComponent>();
        c->Body->Add(std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}));
        auto k = std::make_unique<TContactText>();
        k->SetSourceText(QStringLiteral("13"));
        c->Body->Add(std::move(k));
        c->DesignatorLabel->SetSourceText(designator);
        c->ValueLabel->SetSourceText(value);
        return c;
    };
    TComponent& a = add("A", make(QStringLiteral("R1"), QStringLiteral("<PAGE>")));
    TGroup& g = group("G");
    TComponent& b = add("B", make(QStringLiteral("R2"), QStringLiteral("4k7")), &g.Children);
    TComponent& inner = add("I", make(QStringLiteral("K1"), QString()));
    // inner was added last, so TakeBack moves it from the sheet into b's body, one level below the
    // selected group.
    b.Body->Add(sheet.Elements.TakeBack());
    TLabelFonts fonts;
    fonts.Designator = {QStringLiteral("Times"), fsBold, 0xFF0000, 35};
    fonts.Value = {QStringLiteral("Courier"), 0, 0x00FF00, 28};
    fonts.Contact = {QStringLiteral("Arial"), fsItalic, 0, 14};

    g.SetSelected(true);
    // With true, only the selection is affected: b inside the group and inner inside b's body get
    // all three fonts, and the unselected a does not.
    ASSERT_TRUE(SetLabelFonts(sheet, fonts, true));
    EXPECT_EQ(undo->Steps, 1);
    for (TComponent* c : {&b, &inner}) {
        EXPECT_EQ(c->DesignatorLabel->Font, fonts.Designator);
        EXPECT_EQ(c->ValueLabel->Font, fonts.Value);
        EXPECT_EQ(c->Contacts().front()->Font, fonts.Contact);
    }
    EXPECT_NE(a.DesignatorLabel->Font, fonts.Designator); // not selected
    EXPECT_EQ(b.DesignatorLabel->SourceText, QStringLiteral("R2"));

    // With false, every component is reached, a included. The label and contact texts, the
    // placeholder <PAGE> among them, keep their source text; only the fonts change.
    ASSERT_TRUE(SetLabelFonts(sheet, fonts, false));
    EXPECT_EQ(a.ValueLabel->Font, fonts.Value);
    EXPECT_EQ(a.ValueLabel->SourceText, QStringLiteral("<PAGE>")); // placeholders stay
    EXPECT_EQ(a.Contacts().front()->SourceText, QStringLiteral("13"));
    EXPECT_EQ(undo->Steps, 2);

    reset();
    // After reset() the call finds nothing to change, returns false and adds no step.
    EXPECT_FALSE(SetLabelFonts(sheet, fonts, false));
    EXPECT_EQ(undo->Steps, 2);
}

} // namespace
