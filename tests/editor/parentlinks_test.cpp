// SPDX-License-Identifier: GPL-3.0-or-later
// Giving the selected components a parent (with a contact of it) or taking it away, the parents
// a document offers, the children of a parent and showing an element on another sheet.
#include "document/document.h"
#include "editor/editor.h"
#include "editor/parentlinks.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "platform/messages.h"
#include "support/twosheets.h"

#include <gtest/gtest.h>

namespace {

// Fixture over a document with two open sheets: first edits sheet 0, second edits sheet 1, and doc
// holds both, as the sheet indexes checked below show.
class ParentLinks : public ::testing::Test, protected TTwoSheetDocument {
protected:
    void SetUp() override {
        // Fixes the interface language so that the texts compared below do not depend on what an
        // earlier test set.
        SetInterfaceLanguage(LangGerman);
        OpenTwoSheets();
        for (TEditor* s : {first, second}) {
            // Both sheets get the same 400 x 300 client area at zoom 1, so each test starts every
            // sheet from a known view.
            s->SetClientSize(QSize(400, 300), QSize(400, 300));
            s->SetZoom(1);
        }
    }
    // Sets the parent flag before ownership passes to the sheet; the returned reference stays
    // valid because only the owning pointer moves into the list, not the component.
    TComponent& add(TEditor& sheet, std::unique_ptr<TComponent> c, bool parent = false) {
        c->IsParent = parent;
        TComponent& ref = *c;
        sheet.Elements.push_back(std::move(c));
        return ref;
    }
    void select(TEditor& sheet, std::initializer_list<TElement*> list) {
        // Clears the old selection first, so each call leaves exactly the listed elements
        // selected.
        sheet.Selection().DeselectAll(false);
        for (TElement* e : list)
            sheet.Selection().SetSelected(*e, true);
    }
};

TEST_F(ParentLinks, ChildTakesTheParentAndTheContactInItsDesignator) {
    // K1 carries the contacts 11, 21 and 31, and contact numbers count from 1: 2 picks 21, 3 picks
    // 31 and 0 means no contact.
    TComponent& relay = add(*first, BuildComponent(0, "K1", "24V", {"11", "21", "31"}), true);
    struct Case {
        const char* name;
        int contact;
        QString source;
        QString shown;
    } cases[] = {
        {"without contact", 0, "<PARENT_ID>", "K1"},
        {"second contact", 2, "<PARENT_ID>.<PARENT_CONTACT_2>", "K1.21"},
        {"third contact", 3, "<PARENT_ID>.<PARENT_CONTACT_3>", "K1.31"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Each case makes a fresh child with automatic numbering, prefix S and number 4, to show
        // that taking a parent replaces the numbered designator and turns numbering off.
        auto made = BuildComponent(200, "S", "", {});
        made->AutoNum = true;
        made->SetDesignatorNumber(4);
        TComponent& child = add(*first, std::move(made));
        select(*first, {&child});
        // Clearing the history first lets the next check see that AssignParent itself recorded an
        // undo step.
        first->ClearUndo();
        ASSERT_TRUE(AssignParent(*first, &relay, cs.contact));
        EXPECT_TRUE(first->HasUndoSteps());
        EXPECT_EQ(child.Parent, &relay);
        EXPECT_EQ(child.ParentId, relay.ComponentId);
        // The label keeps the placeholders, while ShownDesignator resolves them:
        // <PARENT_ID>.<PARENT_CONTACT_2> shows as K1.21.
        EXPECT_EQ(child.DesignatorLabel->SourceText, cs.source);
        EXPECT_EQ(child.ShownDesignator(), cs.shown);
        EXPECT_FALSE(child.AutoNum);
        // Each new child is appended to the parent's list, so after the three cases the relay
        // holds three children.
        EXPECT_EQ(relay.Children.back(), &child);
    }
    EXPECT_EQ(relay.Children.size(), 3u);
}

TEST_F(ParentLinks, SelectedParentIsNotGivenAParentAndTheRestIs) {
    TComponent& relay = add(*first, BuildComponent(0, "K1", ""), true);
    TComponent& other = add(*first, BuildComponent(100, "K2", ""), true);
    TComponent& lamp = add(*first, BuildComponent(200, "H1", ""));
    select(*first, {&other, &lamp});
    // Only lamp is a candidate: other is selected but is a parent itself, so it is passed over and
    // keeps its own designator.
    ASSERT_EQ(ParentCandidates(*first), std::vector<TComponent*>{&lamp});
    ASSERT_TRUE(AssignParent(*first, &relay, 0));
    EXPECT_EQ(other.Parent, nullptr);
    EXPECT_EQ(other.DesignatorLabel->SourceText, "K2");
    EXPECT_EQ(lamp.Parent, &relay);
    EXPECT_EQ(relay.Children, std::vector<TComponent*>{&lamp});

    // Only parents selected: nothing to do, and no undo step.
    first->ClearUndo();
    select(*first, {&other});
    // A selection of parents only yields no candidates, so AssignParent returns false and records
    // nothing.
    EXPECT_FALSE(AssignParent(*first, &relay, 0));
    EXPECT_FALSE(first->HasUndoSteps());
}

TEST_F(ParentLinks, RemovingAndMovingToAnotherParentLeaveTheOldParent) {
    TComponent& k1 = add(*first, BuildComponent(0, "K1", ""), true);
    TComponent& k2 = add(*second, BuildComponent(0, "K2", ""), true);
    TComponent& a = add(*first, BuildComponent(100, "S1", ""));
    TComponent& b = add(*first, BuildComponent(200, "S2", ""));
    select(*first, {&a, &b});
    ASSERT_TRUE(AssignParent(*first, &k1, 0));
    ASSERT_EQ(k1.Children.size(), 2u);

    select(*first, {&a});
    // Giving a to K2 on the second sheet, with contact 1, takes it out of K1's children; a parent
    // on another sheet is accepted.
    ASSERT_TRUE(AssignParent(*first, &k2, 1));
    EXPECT_EQ(k1.Children, std::vector<TComponent*>{&b});
    EXPECT_EQ(k2.Children, std::vector<TComponent*>{&a});
    EXPECT_EQ(a.ParentId, k2.ComponentId);

    first->ClearUndo();
    select(*first, {&a, &b});
    // A null parent removes the links of all selected children in one undo step, and ParentId goes
    // back to 0.
    ASSERT_TRUE(AssignParent(*first, nullptr, 0));
    EXPECT_TRUE(first->HasUndoSteps());
    EXPECT_EQ(a.Parent, nullptr);
    EXPECT_EQ(b.Parent, nullptr);
    EXPECT_EQ(a.ParentId, 0);
    EXPECT_TRUE(k1.Children.empty());
    EXPECT_TRUE(k2.Children.empty());

    // The one step brings both links back.
    ASSERT_TRUE(first->Undo());
    EXPECT_FALSE(first->HasUndoSteps());
    // After Undo the sheet holds new element objects, so the children are fetched again by
    // position: a's link points to K2 on the untouched second sheet, and b's to the restored K1 at
    // index 0.
    const auto* a2 = static_cast<TComponent*>(first->Elements[1].get());
    const auto* b2 = static_cast<TComponent*>(first->Elements[2].get());
    EXPECT_EQ(a2->Parent, &k2);
    EXPECT_EQ(b2->Parent, static_cast<TComponent*>(first->Elements[0].get()));
}

TEST_F(ParentLinks, ParentsByPageSortedWithTheirContacts) {
    add(*first, BuildComponent(0, "K3", ""), true);
    add(*first, BuildComponent(100, "K1", "24V", {"13", "14"}), true);
    TComponent& nested = add(*first, BuildComponent(200, "K2", ""), true);
    TComponent& top = add(*first, BuildComponent(300, "K9", ""), true);
    // K2 now has a parent, so it must not show up among the offered parents.
    nested.SetParent(&top); // a parent with a parent is offered nowhere
    add(*first, BuildComponent(400, "S1", ""));
    auto group = std::make_unique<TGroup>();
    auto inGroup = BuildComponent(0, "A1", "");
    inGroup->IsParent = true;
    group->Add(std::move(inGroup));
    second->Elements.push_back(std::move(group));
    // The third sheet has no parents and is left out of the result, which is why two entries are
    // expected.
    doc.CreateSheet(false); // a third sheet without parents

    const std::vector<TParentSheet> sheets = CollectParents(doc);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].SheetIndex, 0);
    EXPECT_EQ(sheets[0].Caption, doc.SheetCaption(0));
    QStringList captions;
    for (const TParentEntry& p : sheets[0].Parents)
        captions << p.Caption;
    // Parents on a sheet are sorted by caption, not by insertion order (K3 was added first), and a
    // value is appended as " = 24V".
    EXPECT_EQ(captions, QStringList({"K1 = 24V", "K3", "K9"}));
    EXPECT_EQ(sheets[0].Parents[0].Contacts, QStringList({"13", "14"}));
    EXPECT_TRUE(sheets[0].Parents[1].Contacts.isEmpty());
    // The second sheet's only parent sits inside a group and is still found.
    ASSERT_EQ(sheets[1].Parents.size(), 1u);
    EXPECT_EQ(sheets[1].Parents[0].Caption, "A1");
}

TEST_F(ParentLinks, ChildrenOnOtherSheetsNameTheirSheet) {
    TComponent& relay = add(*first, BuildComponent(0, "K1", ""), true);
    TComponent& here = add(*first, BuildComponent(100, "S1", "Not-Aus"));
    TComponent& hidden = add(*first, BuildComponent(200, "S2", "Ein"));
    // With its value hidden, a child's caption is its designator alone, unlike S1, whose value is
    // shown.
    hidden.ValueVisible = false;
    TComponent& there = add(*second, BuildComponent(300, "S3", ""));
    for (TComponent* c : {&here, &hidden, &there})
        c->SetParent(&relay);

    // The last argument is the sheet being viewed; a child on another sheet gets that sheet's
    // caption appended and carries its index and its element, so the list can jump there.
    const std::vector<TChildEntry> entries = ChildEntries(doc, relay, 0);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Caption, "S1 = Not-Aus");
    EXPECT_EQ(entries[1].Caption, "S2");
    EXPECT_EQ(entries[2].Caption, "S3  -> [" + doc.SheetCaption(1) + "]");
    EXPECT_EQ(entries[2].SheetIndex, 1);
    EXPECT_EQ(entries[2].Child, &there);
}

TEST_F(ParentLinks, RevealingAnElementOnAnotherSheetShowsItThere) {
    TComponent& relay = add(*first, BuildComponent(0, "K1", ""), true);
    select(*first, {&relay});
    // Far outside the 400 x 300 pixels the second sheet shows at its top left.
    TComponent& far = add(*second, BuildComponent(2500, "S9", ""));
    // The second sheet ends at zoom 0.5, the zoom set on the first sheet, not at its own 2.
    first->SetZoom(0.5f);
    second->SetZoom(2);

    ASSERT_TRUE(RevealElement(doc, far));
    EXPECT_EQ(doc.CurrentIndex(), 1);
    EXPECT_FALSE(relay.Selected);
    EXPECT_TRUE(far.Selected);
    EXPECT_FLOAT_EQ(second->Zoom, 0.5f);
    const TRRect b = NormalizedRect(far.GetBounds());
    // The centre of the element's bounds, mapped to client pixels, must lie inside the scrolled
    // client rectangle, so the view had to scroll to reach x 2500.
    const QPoint centre = second->WorldToClient({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    EXPECT_TRUE(QRect(second->Scroll(), second->ClientSize()).contains(centre));

    // An element that no sheet holds cannot be revealed, and the call returns false.
    TComponent stray; // in no sheet
    EXPECT_FALSE(RevealElement(doc, stray));
}

} // namespace
