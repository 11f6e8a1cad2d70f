// SPDX-License-Identifier: GPL-3.0-or-later
// Making components from the selection and dissolving them.
#include "commandsheet.h"
#include "document/document.h"
#include "editor/components.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/registers.h"

namespace {

using Components = SheetCommands;

TEST_F(Components, MadeComponentHoldsTheSelectionWithLabelsAbove) {
    // Label fonts come from the global text settings, which TearDown restores.
    g_TextSettings.TextValue = {QStringLiteral("Courier"), 30, true, false, 0x0000FF};
    g_TextSettings.TextDesignator = {QStringLiteral("Times"), 20, false, true, 0x00FF00};
    TRectangle& a = box("A", {100, 200, 200, 300});
    box("B", {500, 500, 600, 600});
    TRectangle& c = box("C", {150, 250, 400, 350});
    select({&a, &c});
    // A and C are selected and B is not: the component takes their place and ends up after B.
    TComponent* made = MakeComponent(sheet);
    ASSERT_NE(made, nullptr);
    names[made] = "K";
    EXPECT_EQ(order(), "B K");
    ASSERT_EQ(made->Body->ChildCount(), 2);
    EXPECT_EQ(&made->Body->Child(0), &a);
    EXPECT_EQ(&made->Body->Child(1), &c);
    EXPECT_EQ(selected(), "K");
    // The whole command is one undo step and raises one selection event.
    EXPECT_EQ(undo->Steps, 1);
    EXPECT_EQ(selectionEvents, 1);

    const TRRect body = NormalizedRect(made->Body->GetBounds());
    const TText& value = *made->ValueLabel;
    const TText& designator = *made->DesignatorLabel;
    EXPECT_TRUE(value.SourceText.isEmpty());
    EXPECT_TRUE(designator.SourceText.isEmpty());
    EXPECT_EQ(value.Font, (TTextFont{QStringLiteral("Courier"), fsBold, 0x0000FF, 30}));
    EXPECT_EQ(designator.Font, (TTextFont{QStringLiteral("Times"), fsItalic, 0x00FF00, 20}));
    // Labels stand over the body at its left edge: the value 30 above the top (its size), the
    // designator 50 above (30 + 20).
    EXPECT_FLOAT_EQ(value.Corners[0].X, body.Left);
    EXPECT_FLOAT_EQ(value.Corners[0].Y, body.Top - 30);
    EXPECT_FLOAT_EQ(designator.Corners[0].X, body.Left);
    EXPECT_FLOAT_EQ(designator.Corners[0].Y, body.Top - 50);
    EXPECT_FALSE(made->FormLayer);
}

TEST_F(Components, NothingToTakeMakesNoComponent) {
    TGroup& g = group("G");
    box("A", {0, 0, 10, 10}, &g.Children).SetSelected(true); // not top level
    box("B", {0, 0, 10, 10}, &g.Children);
    // Only top-level selected elements are taken; A sits inside G, so nothing is made, the list is
    // unchanged and no step is recorded.
    EXPECT_EQ(MakeComponent(sheet), nullptr);
    EXPECT_EQ(order(), "G(A B)");
    EXPECT_EQ(undo->Steps, 0);
}

TEST_F(Components, MadeOnTheFormSheetItIsAFormSheetElement) {
    TRectangle& a = box("A", {0, 0, 10, 10});
    a.SetFormLayer(true);
    a.SetSelected(true);
    // In form-sheet editing the new component and its designator label are placed on the form
    // layer, and A stays on it.
    sheet.FormSheetEditing = true;
    TComponent* made = MakeComponent(sheet);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->FormLayer);
    EXPECT_TRUE(made->DesignatorLabel->FormLayer);
    EXPECT_TRUE(a.FormLayer);
}

// The next identity drawn after a fixed seed is given to a component already there, on this
// sheet or on another sheet of the document: the new component must draw again.
TEST_F(Components, MadeComponentGetsAnIdentityNoOtherComponentHas) {
    for (bool otherSheet : {false, true}) {
        SCOPED_TRACE(otherSheet ? "on another sheet" : "on this sheet");
        sheet.Elements.clear();
        TDocument doc;
        doc.CreateSheet(false);
        TComponent* o = nullptr;
        if (otherSheet) {
            auto other = std::make_unique<TComponent>();
            o = other.get();
            doc.Sheet(0).Elements.push_back(std::move(other));
            // Only through the document can the command see the component that sits on the other
            // sheet.
            sheet.Document = &doc;
        } else {
            o = &add("O", std::make_unique<TComponent>());
        }
        // Seeding twice with 4711 lets the test learn the first identity drawn and then replay the
        // same draw for MakeComponent.
        SeedIdentities(4711);
        qint32 next;
        {
            TComponent probe;
            next = probe.ComponentId;
        }
        SeedIdentities(4711);
        // The existing component takes that identity, so MakeComponent must draw another one.
        o->ComponentId = next;
        box("A", {0, 0, 10, 10}).SetSelected(true);
        TComponent* made = MakeComponent(sheet);
        // Detached before the checks, since doc is local to the loop body and the fixture's sheet
        // outlives it.
        sheet.Document = nullptr;
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->ComponentId, next);
        EXPECT_GT(made->ComponentId, 0);
    }
}

// A component with the given body boxes.
std::unique_ptr<TComponent> component(std::initializer_list<TRRect> boxes) {
    // The body gets one rectangle per box, in the given order.
    auto c = std::make_unique<TComponent>();
    for (const TRRect& r : boxes)
        c->Body->Add(std::make_unique<TRectangle>(r));
    return c;
}

TEST_F(Components, DissolvedBodiesGoToTheEndOfTheHoldingList) {
    struct Case {
        const char* name;
        std::function<void(Components&)> build;
        const char* expected;
    } cases[] = {
        {"top level",
         [](Components& t) {
             t.add("K", component({{0, 0, 5, 5}, {10, 10, 20, 20}})).SetSelected(true);
             t.box("A", {0, 0, 10, 10});
         },
         "A X Y"},
        {"inside a group with others",
         [](Components& t) {
             TGroup& g = t.group("G");
             t.add("K", component({{0, 0, 5, 5}, {10, 10, 20, 20}}), &g.Children).SetSelected(true);
             t.box("Z", {0, 0, 10, 10}, &g.Children);
         },
         "G(Z X Y)"},
        {"alone in a group with a one-element body",
         [](Components& t) {
             t.box("A", {0, 0, 10, 10});
             TGroup& g = t.group("G");
             t.add("K", component({{0, 0, 5, 5}}), &g.Children).SetSelected(true);
             t.box("B", {0, 0, 10, 10});
         },
         "A B X"},
    };
    // Top level gives A X Y; in a group the body joins Z inside G; a group left holding only K
    // gives way to its single body element, which ends up after B.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.build(*this);
        // Name the body elements before they come out.
        ForEachElementDeep({&sheet.Elements}, [&](TElement* e) {
            // Names are given before dissolving, because afterwards the body elements can no
            // longer be reached through K.
            if (auto* k = dynamic_cast<TComponent*>(e))
                for (int i = 0; i < k->Body->ChildCount(); ++i)
                    names[&k->Body->Child(i)] = i == 0 ? "X" : "Y";
        });
        // Counters are reset so that only the dissolve command is counted.
        undo->Steps = 0;
        selectionEvents = 0;
        // true records one undo step; the parent test below passes false and gets none.
        EXPECT_TRUE(DissolveComponents(sheet, true));
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(undo->Steps, 1);
        EXPECT_EQ(selectionEvents, 1);
    }
}

TEST_F(Components, DissolvingKeepsParentAndChildLinksValid) {
    TComponent& p = add("P", component({{0, 0, 10, 10}}));
    auto child = component({{100, 100, 110, 110}});
    auto contact = std::make_unique<TContactText>();
    TContactText& k = *contact;
    child->Body->Add(std::move(contact));
    TComponent& c = add("C", std::move(child));
    p.IsParent = true;
    c.SetParent(&p);
    // The contact in C's body answers for P through C's parent link.
    ASSERT_EQ(k.ParentComponent(), &p);

    // The child goes: its contact no longer answers for the parent, which forgets the child.
    c.SetSelected(true);
    // Dissolving C without an undo step empties P's child list and cuts the contact off from P.
    EXPECT_TRUE(DissolveComponents(sheet, false));
    EXPECT_EQ(undo->Steps, 0);
    EXPECT_TRUE(p.Children.empty());
    EXPECT_EQ(k.ParentComponent(), nullptr);

    // The parent goes: a remaining child keeps no reference to it.
    TComponent& c2 = add("C2", component({{200, 200, 210, 210}}));
    c2.SetParent(&p);
    sheet.Selection().DeselectAll(false);
    p.SetSelected(true);
    // Cleared so that only this dissolve's repaints count; C2's area at (205, 205) must be among
    // them.
    port.Invalid.clear();
    EXPECT_TRUE(DissolveComponents(sheet, true));
    EXPECT_EQ(c2.Parent, nullptr);
    EXPECT_TRUE(port.Covers({205, 205}));
}

TEST_F(Components, NoComponentSelectedDissolvesNothing) {
    box("A", {0, 0, 10, 10}).SetSelected(true);
    // A selection without components leaves nothing to dissolve: false and no undo step.
    EXPECT_FALSE(DissolveComponents(sheet, true));
    EXPECT_EQ(undo->Steps, 0);
}

} // namespace
