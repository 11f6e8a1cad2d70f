// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing order and grouping of the selection.
#include "commandsheet.h"
#include "editor/arrange.h"
#include "elements/text.h"

namespace {

// The fixture adds a fixed element layout and lookup of elements by their test names.
class Arranging : public SheetCommands {
protected:
    // F1 F2 on the form-sheet layer, then A B C D.
    void layout(bool formSheet) {
        // Form-sheet elements come first in list order, ahead of the drawing elements A to D.
        if (formSheet) {
            box("F1", {0, 0, 10, 10}).SetFormLayer(true);
            box("F2", {0, 0, 10, 10}).SetFormLayer(true);
        }
        for (const char* n : {"A", "B", "C", "D"})
            box(n, {20, 20, 60, 60});
    }
    // Linear search of the fixture's name map. The cast is needed because the map's keys are
    // const. An unknown name throws, so a typo fails the test instead of acting on a wrong
    // element.
    TElement& named(const std::string& n) {
        for (auto& [e, name] : names)
            if (name == n) return const_cast<TElement&>(*e);
        throw std::runtime_error(n);
    }
};

// Unselected elements keep their order while the selected ones go to one end in reverse order. For
// example, front with B and D gives A C D B; back gives D B A C. Outside form-sheet editing they
// stay after F1 F2; while editing, form-sheet elements stay within the form-sheet block.
TEST_F(Arranging, FrontAndBackKeepOthersInPlaceAndReverseTheSelection) {
    struct Case {
        const char* name;
        bool formSheet, editing, front;
        std::vector<std::string> chosen;
        const char* expected;
    } cases[] = {
        {"front", false, false, true, {"B", "D"}, "A C D B"},
        {"back", false, false, false, {"B", "D"}, "D B A C"},
        {"front of all three", false, false, true, {"A", "B", "C"}, "D C B A"},
        {"back stops behind the form sheet", true, false, false, {"C"}, "F1 F2 C A B D"},
        {"front stays in front of the form sheet", true, false, true, {"A"}, "F1 F2 B C D A"},
        {"editing: front ends the form-sheet block", true, true, true, {"F1"}, "F2 F1 A B C D"},
        {"editing: back goes to the start", true, true, false, {"F2"}, "F2 F1 A B C D"},
        // Selections reaching across the target are walked one element at a time.
        {"back with a form-sheet element", true, false, false, {"F1", "C"}, "F2 A C F1 B D"},
        {"editing: front with a drawing element", true, true, true, {"B", "F2"}, "F1 F2 B A C D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        layout(c.formSheet);
        sheet.FormSheetEditing = c.editing;
        for (const std::string& n : c.chosen)
            named(n).SetSelected(true);
        undo->Steps = 0;
        selectionEvents = 0;
        // The invalid region is cleared so the check below sees only what this command marked.
        port.Invalid.clear();
        EXPECT_TRUE(c.front ? BringToFront(sheet) : SendToBack(sheet));
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(undo->Steps, 1);
        EXPECT_EQ(selectionEvents, 1);
        EXPECT_TRUE(port.Everything()); // the order changes what covers what anywhere
    }
}

// Only top-level elements take part: a member selected inside a group gives nothing to move, so
// both commands refuse.
TEST_F(Arranging, OnlyTopLevelElementsMoveAndAHeldButtonRefuses) {
    box("A", {0, 0, 10, 10});
    TGroup& g = group("G");
    TRectangle& inner = box("X", {0, 0, 10, 10}, &g.Children);
    box("Y", {0, 0, 10, 10}, &g.Children);
    box("B", {0, 0, 10, 10});
    inner.SetSelected(true);
    EXPECT_FALSE(BringToFront(sheet));
    EXPECT_FALSE(SendToBack(sheet));
    EXPECT_EQ(order(), "A G(X Y) B");
    EXPECT_EQ(undo->Steps, 0);

    // A top-level element is selected, and the held mouse button alone now makes every command
    // refuse.
    sheet.Elements.front()->SetSelected(true);
    holdButton();
    EXPECT_FALSE(BringToFront(sheet));
    EXPECT_FALSE(GroupSelection(sheet));
    EXPECT_FALSE(UngroupSelection(sheet));
    EXPECT_EQ(order(), "A G(X Y) B");
    EXPECT_EQ(undo->Steps, 0);
}

// B and D are taken out, and the group takes D's place, after C. Naming index 2 "G" lets order()
// print it.
TEST_F(Arranging, GroupStandsWhereTheLastTakenElementStood) {
    layout(false);
    select({&named("B"), &named("D")});
    ASSERT_TRUE(GroupSelection(sheet));
    ASSERT_EQ(sheet.Elements.size(), 3u);
    names[sheet.Elements[2].get()] = "G";
    EXPECT_EQ(order(), "A C G(B D)");
    EXPECT_EQ(selected(), "G");
    EXPECT_EQ(undo->Steps, 1);
    EXPECT_EQ(selectionEvents, 1);
    EXPECT_TRUE(sheet.Selection().Handles().Shown);
    // Made from drawing elements outside form-sheet editing, the group stays off the form-sheet
    // layer.
    EXPECT_FALSE(sheet.Elements[2]->FormLayer);
}

// Grouping form-sheet elements while editing the form sheet puts the group on that layer, at the
// front of the list where they stood.
TEST_F(Arranging, GroupOnTheFormSheetTakesItsLayer) {
    layout(true);
    sheet.FormSheetEditing = true;
    select({&named("F1"), &named("F2")});
    ASSERT_TRUE(GroupSelection(sheet));
    ASSERT_EQ(sheet.Elements.front()->TypeCode, etGroup);
    EXPECT_TRUE(sheet.Elements.front()->FormLayer);
}

// A label does not count toward a group, so B with label L is one element and no group is made.
TEST_F(Arranging, OneElementAndALabelStandInMakeNoGroup) {
    layout(false);
    auto label = std::make_unique<TText>();
    label->IsLabel = true;
    TText& l = add("L", std::move(label));
    select({&named("B"), &l});
    EXPECT_FALSE(GroupSelection(sheet));
    EXPECT_EQ(order(), "A B C D L");
    EXPECT_EQ(undo->Steps, 0);
}

// Only the selected top-level groups G and K open. The nested H stays a group, takes G's place in
// the order, and comes out selected with the other freed members.
TEST_F(Arranging, UngroupOpensSelectedTopLevelGroupsOnly) {
    box("A", {0, 0, 10, 10});
    TGroup& g = group("G");
    box("B", {0, 0, 10, 10}, &g.Children);
    TGroup& h = group("H", &g.Children);
    box("C", {0, 0, 10, 10}, &h.Children);
    box("D", {0, 0, 10, 10});
    TGroup& k = group("K");
    box("E", {0, 0, 10, 10}, &k.Children);
    box("F", {0, 0, 10, 10}, &k.Children);
    select({&g, &k});
    ASSERT_TRUE(UngroupSelection(sheet));
    EXPECT_EQ(order(), "A B H(C) D E F");
    EXPECT_EQ(selected(), "B H E F");
    EXPECT_EQ(undo->Steps, 1);
    EXPECT_EQ(selectionEvents, 1);
    // H came out selected: one more step opens it too.
    EXPECT_TRUE(UngroupSelection(sheet));
    EXPECT_EQ(order(), "A B C D E F");
}

} // namespace
