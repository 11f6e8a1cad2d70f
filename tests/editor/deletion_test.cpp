// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting the selection, with the rule that leaves no group empty or holding one element.
#include "commandsheet.h"
#include "editor/deletion.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/text.h"

namespace {

using Deleting = SheetCommands;

// Each case rebuilds the sheet, deletes the selection and compares order(). In the expected
// strings, G(B C) is group G holding B and C. A group left with one member disappears, and that
// member is appended to the end of the list that held the group, which is why B lands after D.
TEST_F(Deleting, NestedRemovalLeavesNoEmptyOrSingleGroups) {
    struct Case {
        const char* name;
        // Runs right after reset(), so it alone decides what the sheet holds and which elements
        // are selected.
        std::function<void(Deleting&)> build; // selects what goes
        const char* expected;
    } cases[] = {
        {"top level",
         [](Deleting& t) {
             t.box("A", {0, 0, 10, 10});
             t.box("B", {0, 0, 10, 10}).SetSelected(true);
             t.box("C", {0, 0, 10, 10});
         },
         "A C"},
        {"group left with two keeps its place",
         [](Deleting& t) {
             TGroup& g = t.group("G");
             t.box("A", {0, 0, 10, 10}, &g.Children).SetSelected(true);
             t.box("B", {0, 0, 10, 10}, &g.Children);
             t.box("C", {0, 0, 10, 10}, &g.Children);
             t.box("D", {0, 0, 10, 10});
         },
         "G(B C) D"},
        {"group left with one is replaced by it at the end",
         [](Deleting& t) {
             TGroup& g = t.group("G");
             t.box("A", {0, 0, 10, 10}, &g.Children).SetSelected(true);
             t.box("B", {0, 0, 10, 10}, &g.Children);
             t.box("D", {0, 0, 10, 10});
         },
         "D B"},
        {"emptied groups go up the chain",
         [](Deleting& t) {
             // B is H's only member and H is G's only member, so removing B empties H, which
             // empties G; both groups go, leaving X Y.
             t.box("X", {0, 0, 10, 10});
             TGroup& g = t.group("G");
             TGroup& h = t.group("H", &g.Children);
             t.box("B", {0, 0, 10, 10}, &h.Children).SetSelected(true);
             t.box("Y", {0, 0, 10, 10});
         },
         "X Y"},
        {"inner group emptied, outer left with one",
         [](Deleting& t) {
             // H goes once B is removed. G then holds only A, so G dissolves and A moves behind Y
             // at the top level.
             TGroup& g = t.group("G");
             t.box("A", {0, 0, 10, 10}, &g.Children);
             TGroup& h = t.group("H", &g.Children);
             t.box("B", {0, 0, 10, 10}, &h.Children).SetSelected(true);
             t.box("Y", {0, 0, 10, 10});
         },
         "Y A"},
        {"one left inside an enclosing group goes to that group's end",
         [](Deleting& t) {
             // H keeps only B, so H dissolves inside G and B is appended after C; G still has two
             // members and stays.
             TGroup& g = t.group("G");
             TGroup& h = t.group("H", &g.Children);
             t.box("A", {0, 0, 10, 10}, &h.Children).SetSelected(true);
             t.box("B", {0, 0, 10, 10}, &h.Children);
             t.box("C", {0, 0, 10, 10}, &g.Children);
         },
         "G(C B)"},
        {"both members of a group",
         [](Deleting& t) {
             TGroup& g = t.group("G");
             t.box("A", {0, 0, 10, 10}, &g.Children).SetSelected(true);
             t.box("B", {0, 0, 10, 10}, &g.Children).SetSelected(true);
             t.box("C", {0, 0, 10, 10});
         },
         "C"},
        {"label stand-ins stay",
         [](Deleting& t) {
             // The label text is selected together with A, yet only A is removed.
             auto label = std::make_unique<TText>();
             label->IsLabel = true;
             t.add("L", std::move(label)).SetSelected(true);
             t.box("A", {0, 0, 10, 10}).SetSelected(true);
         },
         "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.build(*this);
        // The counters are zeroed after building, so only the deletion is measured: one undo step
        // and one selection event, even when several groups dissolve.
        undo->Steps = 0;
        selectionEvents = 0;
        EXPECT_TRUE(DeleteSelection(sheet));
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(undo->Steps, 1);
        EXPECT_EQ(selectionEvents, 1);
    }
}

// Three refusals in turn: an empty selection, an element under construction and a held mouse
// button each make DeleteSelection return false without touching the list, the undo history or the
// selection events.
TEST_F(Deleting, NothingSelectedAHeldButtonOrAToolAtWorkChangesNothing) {
    box("A", {0, 0, 10, 10});
    EXPECT_FALSE(DeleteSelection(sheet));
    // A is selected from here on, so the next two refusals come from the construction flag and the
    // held button, not from an empty selection.
    sheet.Elements.front()->SetSelected(true);
    sheet.ElementUnderConstruction = true;
    EXPECT_FALSE(DeleteSelection(sheet));
    sheet.ElementUnderConstruction = false;
    holdButton();
    EXPECT_FALSE(DeleteSelection(sheet));
    EXPECT_EQ(order(), "A");
    EXPECT_EQ(undo->Steps, 0);
    EXPECT_EQ(selectionEvents, 0);
}

// Invalid is cleared after the handles are shown, so only what the deletion marks is checked: A's
// place around 150,150 is repainted, while B's place around 650,650 and the whole port are not.
TEST_F(Deleting, HandlesGoAndOnlyTheChangedPlacesAreRepainted) {
    box("A", {100, 100, 200, 200}).SetSelected(true);
    box("B", {600, 600, 700, 700});
    sheet.Selection().ShowAllHandles();
    port.Invalid.clear();
    ASSERT_TRUE(DeleteSelection(sheet));
    EXPECT_FALSE(sheet.Selection().Handles().Shown);
    EXPECT_FALSE(port.Everything());
    EXPECT_TRUE(port.Covers({150, 150}));
    EXPECT_FALSE(port.Covers({650, 650}));
}

// P is a parent and K its child holding a contact text. Deleting P must drop K's in-memory link
// and repaint K, while K's stored ParentId keeps P's old id.
TEST_F(Deleting, RelatedComponentsAreRepaintedAndKeepValidLinks) {
    auto parent = std::make_unique<TComponent>();
    auto child = std::make_unique<TComponent>();
    parent->IsParent = true;
    parent->Body->Add(std::make_unique<TRectangle>(TRRect{100, 100, 150, 150}));
    child->Body->Add(std::make_unique<TRectangle>(TRRect{600, 600, 650, 650}));
    auto contact = std::make_unique<TContactText>();
    TContactText& k = *contact;
    child->Body->Add(std::move(contact));
    child->SetParent(parent.get());
    TComponent& p = add("P", std::move(parent));
    TComponent& c = add("K", std::move(child));
    ASSERT_EQ(k.ParentComponent(), &p);
    const qint32 parentId = p.ComponentId;
    p.SetSelected(true);
    port.Invalid.clear();
    ASSERT_TRUE(DeleteSelection(sheet));
    EXPECT_TRUE(port.Covers({625, 625})); // the child's cross reference changes
    EXPECT_EQ(order(), "K");
    EXPECT_EQ(c.Parent, nullptr);
    EXPECT_EQ(k.ParentComponent(), nullptr);
    EXPECT_EQ(c.ParentId, parentId); // the stored link stays

    // Deleting the child of a parent takes it out of the parent's list.
    auto parent2 = std::make_unique<TComponent>();
    parent2->Body->Add(std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}));
    TComponent& p2 = add("P2", std::move(parent2));
    // K now hangs under P2, and deleting K must leave P2's Children empty.
    c.SetParent(&p2);
    sheet.Selection().DeselectAll(false);
    c.SetSelected(true);
    ASSERT_TRUE(DeleteSelection(sheet));
    EXPECT_TRUE(p2.Children.empty());
}

} // namespace
