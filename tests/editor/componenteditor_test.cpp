// SPDX-License-Identifier: GPL-3.0-or-later
// The component editor without a window: filling its sheet (offsets, grid anchor, markers,
// contact names), the contact tool, writing back, deleting by emptying, and the session that
// appends, shows and removes the editor sheet.
#include "editor/componenteditor.h"

#include "document/document.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/elementlist.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/stream.h"
#include "support/sheetdriver.h"
#include "support/twosheets.h"

#include <gtest/gtest.h>

namespace {

// Serialises the element with the stream writer into a byte array, so two snapshots compare byte
// for byte and any changed written field shows up as a difference.
QByteArray recordOf(const TElement& e) {
    QByteArray out;
    TStreamWriter s(&out);
    WriteElement(s, e);
    return out;
}

// The width of the box a text shows `text` in, at its font.
float widthOf(const TText& t, const QString& text) {
    // A separate probe keeps the measured text untouched: only the font is copied, so the width
    // depends on that font and the given string alone.
    TText probe;
    probe.Font = t.Font;
    probe.SetSourceText(text);
    probe.Measure();
    return probe.GlyphWidth;
}

// Span of the box along X between its first two corners; the tests compare it with widthOf to
// check that a box was resized to fit what it shows.
float boxWidth(const TText& t) {
    return t.Corners[1].X - t.Corners[0].X;
}

// Collects the top-level elements flagged as labels, in list order; the tests read the first as
// the designator marker and the second as the value marker.
std::vector<TText*> markers(const TSheet& sheet) {
    std::vector<TText*> out;
    for (const TElementPtr& e : sheet.Elements)
        if (e->IsLabel) out.push_back(static_cast<TText*>(e.get()));
    return out;
}

// Each test gets the two-sheet document with first and second, and a session bound to that
// document; the session is built as a member before SetUp opens the sheets.
class ComponentEditing : public ::testing::Test, protected TTwoSheetDocument {
protected:
    TComponentEditorSession session{doc};

    void SetUp() override {
        // Marker texts and contact names depend on the interface language, so every test starts
        // from English.
        SetInterfaceLanguage(LangEnglish);
        OpenTwoSheets();
    }
    // Returns to German, the language the selection-command fixture also sets in its SetUp.
    void TearDown() override { SetInterfaceLanguage(LangGerman); }

    // The sheet of the open session, as an editor; only meaningful after Open has succeeded.
    TEditor& editorSheet() { return *EditorOf(session.Sheet()); }

    // A relay on the first sheet with designator, value and two contacts.
    TComponent& relay() {
        // The anchor test shows that a component built with 13 has its first body line starting at
        // (13, 100).
        std::unique_ptr<TComponent> c =
            BuildComponent(13, QStringLiteral("K1"), QStringLiteral("24V"), {"11", "14"});
        // The reference is taken before ownership moves into the first sheet's list, and it stays
        // usable while the element is held there.
        TComponent& ref = *c;
        first->Elements.push_back(std::move(c));
        return ref;
    }
};

TEST_F(ComponentEditing, TheAnchorLandsOnAGridPointAboutTenMillimetresIn) {
    struct Case {
        const char* name;
        int grid;
        TRPoint anchorOffset;
        TRPoint anchor; // where the marker stands
    };
    // The anchor lands at 100 on grids 10 and 25 and at 90 on grid 30; on grid 10 an X offset of 6
    // moves it to 110, while a Y offset of -7 leaves it at 100.
    const Case cases[] = {
        {"reference point on the grid", 10, {0, 0}, {100, 100}},
        {"anchor beside the grid", 10, {4, 3}, {100, 100}},
        {"anchor past half a step", 10, {6, -7}, {110, 100}},
        {"coarse grid", 30, {0, 0}, {90, 90}},
        {"grid of 25", 25, {0, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case, so no element or grid carries over between cases.
        TSheet sheet;
        std::unique_ptr<TComponent> k = BuildComponent(13, QStringLiteral("K1"));
        k->DesignatorVisible = false;
        k->EditGrid = c.grid;
        k->AnchorOffset = c.anchorOffset;
        // Copies the component onto the sheet; the last check of the loop confirms that the
        // component's own body line stays at (13, 100).
        FillComponentEditor(sheet, *k);
        EXPECT_EQ(sheet.GridSize, c.grid);
        EXPECT_FLOAT_EQ(sheet.Editing.Anchor.X, c.anchor.X);
        EXPECT_FLOAT_EQ(sheet.Editing.Anchor.Y, c.anchor.Y);
        // The drawing moved with the anchor: the anchor keeps its place on the symbol.
        const auto& line = static_cast<const TPolyLine&>(*sheet.Elements.front());
        // For the (6, -7) case the anchor (110, 100) minus the offset puts the line's first point
        // at (104, 107) on the editor sheet.
        EXPECT_NEAR(sheet.Editing.Anchor.X - line.Points[0].X, c.anchorOffset.X, 1e-4);
        EXPECT_NEAR(sheet.Editing.Anchor.Y - line.Points[0].Y, c.anchorOffset.Y, 1e-4);
        // The editor sheet is 800 by 800 on every grid in the table.
        EXPECT_EQ(sheet.SheetWidth, 800);
        EXPECT_EQ(sheet.SheetHeight, 800);
        // The component itself did not move.
        EXPECT_EQ(static_cast<const TPolyLine&>(k->Body->Child(0)).Points[0], (TRPoint{13, 100}));
    }
}

TEST_F(ComponentEditing, MarkersAndContactNamesFollowTheInterfaceLanguage) {
    struct Case {
        TLanguage language;
        const char* designator;
        const char* value;
        const char* third; // the name of the contact placed after two
    };
    // German markers read [Bez] and [Wert], and the contact placed after the two existing ones is
    // named K2; the other languages name it C2.
    const Case cases[] = {
        {LangGerman, "[Bez]", "[Wert]", "K2"},
        {LangEnglish, "[ID]", "[Value]", "C2"},
        {LangFrench, "[ID]", "[Valeur]", "C2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designator);
        // Set before the sheet is filled, because the markers and the contact names are made in
        // the language current at that moment.
        SetInterfaceLanguage(c.language);
        TEditor sheet;
        std::unique_ptr<TComponent> k =
            BuildComponent(13, QStringLiteral("K1"), QStringLiteral("24V"), {"11", "14"});
        FillComponentEditor(sheet, *k);
        // Exactly two markers: index 0 stands for the designator, index 1 for the value.
        const std::vector<TText*> m = markers(sheet);
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0]->SourceText, QString::fromUtf8(c.designator));
        EXPECT_EQ(m[1]->SourceText, QString::fromUtf8(c.value));
        // Contacts show their names while edited.
        for (TContactText* contact : FindContacts(sheet.Elements)) {
            // While edited, every contact shows its name, so its source text holds the name
            // instead of its number.
            EXPECT_TRUE(contact->ShowNames);
            EXPECT_EQ(contact->SourceText, contact->ContactName);
        }
        // The placed contact shows its name as its source text but gives 2 as its current contact
        // text, and its box is sized to the name; it comes out selected, with an undo step
        // recorded.
        TContactText& placed = PlaceContact(sheet, {200, 200});
        EXPECT_EQ(placed.ContactName, QString::fromUtf8(c.third));
        EXPECT_EQ(placed.SourceText, QString::fromUtf8(c.third));
        EXPECT_EQ(placed.CurrentContactText(), QStringLiteral("2"));
        // The box fits the name it shows.
        EXPECT_NEAR(boxWidth(placed), widthOf(placed, placed.ContactName), 0.01);
        EXPECT_TRUE(placed.Selected);
        EXPECT_TRUE(sheet.HasUndoSteps());
    }
}

// A contact placed after one was deleted never repeats a name still in use.
TEST_F(ComponentEditing, APlacedContactNeverTakesANameInUse) {
    SetInterfaceLanguage(LangEnglish);
    TEditor sheet;
    std::unique_ptr<TComponent> k =
        BuildComponent(13, QStringLiteral("K1"), QStringLiteral("24V"), {"11", "14"});
    FillComponentEditor(sheet, *k);
    // The first placed contact is C2 and the next one C3.
    TContactText* c2 = &PlaceContact(sheet, {200, 200});
    EXPECT_EQ(PlaceContact(sheet, {300, 200}).ContactName, QStringLiteral("C3"));
    // C2 is erased while C3 stays on the sheet, so the next contact is named C4 and shows 4, not
    // the freed C2.
    sheet.Elements.EraseIf([&](const TElementPtr& e) { return e.get() == c2; });
    TContactText& next = PlaceContact(sheet, {400, 200});
    EXPECT_EQ(next.ContactName, QStringLiteral("C4"));
    EXPECT_EQ(next.CurrentContactText(), QStringLiteral("4"));
}

// A component whose body is empty from the start (labels only) survives an untouched save.
TEST_F(ComponentEditing, AnUntouchedEmptyBodyIsNotDeleted) {
    TComponent& k = relay();
    // Only the labels remain, so the body is empty before the editor ever opens.
    k.Body->Children.clear();
    // false opens a component that sits on a sheet, as opposed to a library entry.
    ASSERT_TRUE(session.Open(k, false));
    const TComponentEditorSession::TSaved saved = session.Save();
    // Nothing was edited, so the empty body is neither reported as emptied nor deleted.
    EXPECT_FALSE(saved.BodyEmpty);
    EXPECT_FALSE(saved.Deleted);
}

TEST_F(ComponentEditing, SavingWithoutAChangeLeavesTheComponentBitForBit) {
    TComponent& k = relay();
    k.AnchorOffset = {4, 3}; // not on the component's grid
    // The record and the modified flag are captured before opening, to be compared after the save.
    const QByteArray before = recordOf(k);
    const bool modified = doc.Modified;
    ASSERT_TRUE(session.Open(k, false));
    EXPECT_TRUE(doc.CurrentSheet()->ComponentEditorSheet);
    // Putting the anchor on a grid point while filling does not count as a change, even for this
    // off-grid offset.
    EXPECT_FALSE(session.HasChanges());
    const TComponentEditorSession::TSaved saved = session.Save();
    EXPECT_FALSE(saved.BodyEmpty);
    EXPECT_EQ(recordOf(k), before);
    // The save changed nothing: no undo step and the same flag, the editor sheet is removed (two
    // sheets), first is current again and the component is selected.
    EXPECT_FALSE(first->HasUndoSteps());
    EXPECT_EQ(doc.Modified, modified);
    EXPECT_EQ(doc.SheetCount(), 2);
    EXPECT_EQ(doc.CurrentSheet(), first);
    EXPECT_TRUE(k.Selected);
}

TEST_F(ComponentEditing, ADrawnLineAndAContactComeBackAsOneUndoStep) {
    TComponent& k = relay();
    ASSERT_TRUE(session.Open(k, false));
    TEditor& ed = editorSheet();
    // The shift applied to the drawing on filling; anything drawn on the editor sheet comes back
    // into the body minus this offset.
    const TRPoint offset = ed.Editing.Offset;
    ed.RecordUndo();
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{100, 300}, {200, 300}};
    ed.Elements.push_back(std::move(line));
    PlaceContact(ed, {150, 250});
    EXPECT_TRUE(session.HasChanges());
    session.Save();

    // Body: the line, two contacts, the drawn line and the new contact.
    ASSERT_EQ(k.Body->ChildCount(), 5);
    const auto& drawn = static_cast<const TPolyLine&>(k.Body->Child(3));
    // A point drawn at (100, 300) lands at (100 - offset.X, 300 - offset.Y) in the body.
    EXPECT_NEAR(drawn.Points[0].X, 100 - offset.X, 1e-3);
    EXPECT_NEAR(drawn.Points[0].Y, 300 - offset.Y, 1e-3);
    std::vector<TContactText*> contacts = k.Contacts();
    ASSERT_EQ(contacts.size(), 3u);
    // Back in the component the new contact keeps its name C2 but shows its number 2, and no
    // contact shows names any more.
    EXPECT_EQ(contacts[2]->ContactName, QStringLiteral("C2"));
    EXPECT_EQ(contacts[2]->SourceText, QStringLiteral("2"));
    for (TContactText* c : contacts)
        EXPECT_FALSE(c->ShowNames);
    // Its box shrinks from the name to the width of 2.
    EXPECT_NEAR(boxWidth(*contacts[2]), widthOf(*contacts[2], QStringLiteral("2")), 0.01);
    // The original line is back where it was.
    const auto& old = static_cast<const TPolyLine&>(k.Body->Child(0));
    EXPECT_NEAR(old.Points[0].X, 13, 1e-3);
    EXPECT_NEAR(old.Points[0].Y, 100, 1e-3);
    EXPECT_TRUE(doc.Modified);

    // A single undo on the first sheet restores the three-child body, so the save was recorded as
    // one step.
    ASSERT_TRUE(first->Undo());
    // After undo the component is looked up again by its type code in the sheet's list instead of
    // being reached through k.
    TComponent* restored = nullptr;
    for (const TElementPtr& e : first->Elements)
        if (e->TypeCode == etComponent) restored = static_cast<TComponent*>(e.get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Body->ChildCount(), 3);
    EXPECT_FALSE(first->HasUndoSteps());
}

TEST_F(ComponentEditing, LabelsNamingTheParentAreExpandedAgainAfterSaving) {
    TComponent& k = relay();
    k.IsParent = true;
    // A child whose labels hold placeholders for the parent's designator and page number.
    std::unique_ptr<TComponent> made =
        BuildComponent(300, QStringLiteral("<PARENT_ID>"), QStringLiteral("/<PARENT_PAGENO>"));
    TComponent& child = *made;
    first->Elements.push_back(std::move(made));
    child.SetParent(&k);
    child.RefreshLabels();
    // Once linked and refreshed, the value placeholder shows /1 for the parent's page.
    ASSERT_EQ(child.ValueLabel->ShownText, QStringLiteral("/1"));
    ASSERT_TRUE(session.Open(k, false));
    PlaceContact(editorSheet(), {200, 200});
    session.Save();
    // After the parent is saved the child's labels are expanded again rather than left as
    // placeholders, and the child still points to the parent.
    EXPECT_EQ(child.ValueLabel->ShownText, QStringLiteral("/1"));
    EXPECT_EQ(child.DesignatorLabel->ShownText, QStringLiteral("K1"));
    EXPECT_EQ(child.Parent, &k);
}

TEST_F(ComponentEditing, MarkersMoveTheLabelsAndAMissingMarkerLeavesItsLabel) {
    TComponent& k = relay();
    // The value label's whole record and the designator label's position are captured before
    // editing.
    const QByteArray valueBefore = recordOf(*k.ValueLabel);
    const TRPoint designatorAt = k.DesignatorLabel->Corners[0];
    ASSERT_TRUE(session.Open(k, false));
    TEditor& ed = editorSheet();
    ed.RecordUndo();
    std::vector<TText*> m = markers(ed);
    ASSERT_EQ(m.size(), 2u);
    // Marker 0 is the designator marker; moving it by (30, 20) moves the designator label by the
    // same amount on save.
    m[0]->MoveBy({30, 20});
    // The value marker is deleted.
    ed.Elements.EraseIf([&](const TElementPtr& e) { return e.get() == m[1]; });
    session.Save();
    EXPECT_NEAR(k.DesignatorLabel->Corners[0].X, designatorAt.X + 30, 1e-3);
    EXPECT_NEAR(k.DesignatorLabel->Corners[0].Y, designatorAt.Y + 20, 1e-3);
    EXPECT_EQ(k.DesignatorLabel->SourceText, QStringLiteral("K1"));
    // The value label, whose marker was erased, is written back byte for byte unchanged.
    EXPECT_EQ(recordOf(*k.ValueLabel), valueBefore);
}

TEST_F(ComponentEditing, AnchorAndGridAreWrittenBack) {
    TComponent& k = relay();
    k.EditGrid = 10;
    ASSERT_TRUE(session.Open(k, false));
    TEditor& ed = editorSheet();
    // The anchor moved 20 to the right becomes an AnchorOffset of (20, 0), and the sheet's grid of
    // 5 becomes EditGrid.
    ed.Editing.Anchor.X += 20;
    ed.GridSize = 5;
    session.Save();
    EXPECT_NEAR(k.AnchorOffset.X, 20, 1e-3);
    EXPECT_NEAR(k.AnchorOffset.Y, 0, 1e-3);
    EXPECT_EQ(k.EditGrid, 5);
}

TEST_F(ComponentEditing, EmptyingTheSheetDeletesTheComponent) {
    struct Case {
        const char* name;
        bool inGroup;
    };
    for (const Case& c : {Case{"on the sheet", false}, Case{"inside a group", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty first sheet so the expected element count holds.
        first->Elements.clear();
        std::unique_ptr<TComponent> made = BuildComponent(13, QStringLiteral("K1"));
        TComponent& k = *made;
        // In the group case the group holds the component and one line.
        if (c.inGroup) {
            auto group = std::make_unique<TGroup>();
            group->Add(std::move(made));
            auto other = std::make_unique<TPolyLine>();
            other->Points = {{0, 0}, {10, 0}};
            group->Add(std::move(other));
            first->Elements.push_back(std::move(group));
        } else {
            first->Elements.push_back(std::move(made));
        }
        ASSERT_TRUE(session.Open(k, false));
        TEditor& ed = editorSheet();
        ed.RecordUndo();
        // Clearing every element on the editor sheet empties the body, and saving then removes the
        // component from whatever list holds it.
        ed.Elements.clear();
        const TComponentEditorSession::TSaved saved = session.Save();
        EXPECT_TRUE(saved.BodyEmpty);
        EXPECT_TRUE(saved.Deleted);
        // The group left with one line is replaced by it.
        ASSERT_EQ(first->Elements.size(), c.inGroup ? 1u : 0u);
        // In the group case the remaining element is the line.
        if (c.inGroup) EXPECT_EQ(first->Elements.front()->TypeCode, etPolyLine);
        // The deletion can be undone; ClearUndo then empties the history so the next case starts
        // without steps.
        EXPECT_TRUE(first->Undo());
        first->ClearUndo();
    }
}

TEST_F(ComponentEditing, ALibraryEntryIsLeftToItsPage) {
    // Not on any sheet: the page decides what becomes of it.
    std::unique_ptr<TComponent> entry = BuildComponent(13, QStringLiteral("K1"));
    // true opens a library entry: it has no holder, so an emptied body is reported but not
    // deleted, and the first sheet gets no undo step.
    ASSERT_TRUE(session.Open(*entry, true));
    EXPECT_TRUE(session.LibraryMode());
    EXPECT_EQ(session.Holder(), nullptr);
    TEditor& ed = editorSheet();
    ed.RecordUndo();
    ed.Elements.clear();
    const TComponentEditorSession::TSaved saved = session.Save();
    EXPECT_TRUE(saved.BodyEmpty);
    EXPECT_FALSE(saved.Deleted);
    EXPECT_EQ(entry->Body->ChildCount(), 0);
    EXPECT_FALSE(first->HasUndoSteps());
}

TEST_F(ComponentEditing, OpeningWhileOpenIsRefused) {
    TComponent& k = relay();
    ASSERT_TRUE(session.Open(k, false));
    TSheet* sheet = session.Sheet();
    // A second Open on the same session fails while one is open.
    EXPECT_FALSE(session.Open(k, false));
    // Another session on the same document sees the editor sheet shown.
    TComponentEditorSession other(doc);
    EXPECT_FALSE(other.Open(k, false));
    // Still three sheets: the editor sheet was appended only once, and the session keeps it.
    EXPECT_EQ(doc.SheetCount(), 3);
    EXPECT_EQ(session.Sheet(), sheet);
}

TEST_F(ComponentEditing, DiscardingLeavesEverythingAsItWas) {
    TComponent& k = relay();
    const QByteArray before = recordOf(k);
    // Showing the second sheet and clearing Modified beforehand lets the test check that
    // discarding restores both the current sheet and the flag.
    doc.ShowSheet(1);
    doc.Modified = false;
    ASSERT_TRUE(session.Open(k, false));
    TEditor& ed = editorSheet();
    ed.RecordUndo();
    ed.Elements.clear();
    EXPECT_TRUE(session.HasChanges());
    // Discard drops the editor sheet without writing back, despite the pending changes.
    session.Discard();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(doc.SheetCount(), 2);
    EXPECT_EQ(doc.CurrentSheet(), second);
    EXPECT_EQ(recordOf(k), before);
    EXPECT_FALSE(doc.Modified);
}

TEST_F(ComponentEditing, UndoOnTheEditorSheetKeepsMarkersAndContactNames) {
    TComponent& k = relay();
    ASSERT_TRUE(session.Open(k, false));
    TEditor& ed = editorSheet();
    ed.RecordUndo();
    markers(ed)[0]->MoveBy({10, 0});
    // Undo rebuilds the editor sheet's elements; the rebuilt markers are still found as labels,
    // and contacts still show their names.
    ASSERT_TRUE(ed.Undo());
    EXPECT_EQ(markers(ed).size(), 2u);
    for (TContactText* c : FindContacts(ed.Elements))
        EXPECT_EQ(c->SourceText, c->ContactName);
    // What undo rebuilt still goes back as the labels.
    const QByteArray value = recordOf(*k.ValueLabel);
    session.Save();
    // Save still maps the rebuilt markers to the labels: the value label's record is unchanged and
    // two contacts remain.
    EXPECT_EQ(recordOf(*k.ValueLabel), value);
    EXPECT_EQ(k.Contacts().size(), 2u);
}

TEST_F(ComponentEditing, TheAnchorIsDraggedFromGridPointToGridPoint) {
    TComponent& k = relay();
    ASSERT_TRUE(session.Open(k, false));
    TEditor& ed = editorSheet();
    ed.SetMode(TToolMode::Select);
    // A fixed client size, zoom 1 and no scroll make sheet units equal client pixels for the
    // driver's drag.
    ed.SetClientSize(QSize(800, 600), QSize(800, 600));
    ed.SetZoom(1);
    ed.ScrollTo({0, 0});
    TSheetDriver drive(ed);
    const TRPoint start = ed.Editing.Anchor;
    // The drag by (23, -7) snaps to the grid of 10, which moves the anchor by (+20, -10).
    drive.Drag(start, {start.X + 23, start.Y - 7});
    EXPECT_EQ(ed.Editing.Anchor, (TRPoint{start.X + 20, start.Y - 10}));
    EXPECT_TRUE(session.HasChanges());
    // Nothing else moved or got selected.
    EXPECT_TRUE(ed.Selection().SelectedList().empty());
    session.Save();
    // The dragged anchor comes back as an AnchorOffset of (20, -10).
    EXPECT_NEAR(k.AnchorOffset.X, 20, 1e-3);
    EXPECT_NEAR(k.AnchorOffset.Y, -10, 1e-3);
}

TEST_F(ComponentEditing, ANewGridOffersToPutTheAnchorOnIt) {
    struct Case {
        const char* name;
        int pitch;
        TPromptResult answer;
        bool asked;
        float shift; // what the anchor and the drawing moved by, both ways
    };
    const Case cases[] = {
        {"anchor on the new grid", 5, TPromptResult::Yes, false, 0},
        {"off the grid, declined", 30, TPromptResult::No, true, 0},
        {"off the grid, moved", 30, TPromptResult::Yes, true, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted prompt supplies the answer and records each question; the scoped object
        // routes prompts to it for this case only.
        TScriptedPrompt prompt;
        TScopedPrompts scoped(prompt);
        prompt.Answer(c.answer);
        TEditor sheet;
        std::unique_ptr<TComponent> k = BuildComponent(13, QStringLiteral("K1"));
        k->DesignatorVisible = false;
        FillComponentEditor(sheet, *k); // anchor at (100, 100) on the grid of 10
        const TRPoint line = static_cast<const TPolyLine&>(*sheet.Elements.front()).Points[0];
        // Anchor 100 is a multiple of 5, so no question is asked; on grid 30 a Yes moves anchor
        // and drawing by -10 to the grid point 90, and a No leaves both where they were.
        sheet.SetGrid(c.pitch);
        EXPECT_EQ(prompt.History().size(), c.asked ? 1 : 0);
        EXPECT_FLOAT_EQ(sheet.Editing.Anchor.X, 100 + c.shift);
        EXPECT_FLOAT_EQ(sheet.Editing.Anchor.Y, 100 + c.shift);
        const TRPoint moved = static_cast<const TPolyLine&>(*sheet.Elements.front()).Points[0];
        EXPECT_FLOAT_EQ(moved.X, line.X + c.shift);
        EXPECT_FLOAT_EQ(moved.Y, line.Y + c.shift);
    }
}

} // namespace
