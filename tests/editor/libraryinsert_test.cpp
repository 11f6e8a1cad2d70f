// SPDX-License-Identifier: GPL-3.0-or-later
// Placing library entries on a sheet: numbering, children in a row, grid alignment, clips,
// the value question, and one undo step or none.
#include "../library/libfixture.h"
#include "support/countingundo.h"
#include "support/ownerexpect.h"

#include "editor/editor.h"
#include "editor/libraryinsert.h"
#include "editor/viewsettings.h"
#include "library/libtransfer.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

namespace {

// Collects the components in sheet order and skips every other element type. The static_cast
// relies on TypeCode naming the element's real type.
std::vector<TComponent*> components(const TSheet& sheet) {
    std::vector<TComponent*> out;
    for (const auto& e : sheet.Elements)
        if (e->TypeCode == etComponent) out.push_back(static_cast<TComponent*>(e.get()));
    return out;
}

// A library entry (with children) in the drag buffer's form.
QByteArray entryBuffer(TSheet& page, TComponent& entry) {
    // The buffer lists the entry first and then its direct children in their order.
    std::vector<const TElement*> list{&entry};
    for (TComponent* c : entry.Children)
        list.push_back(c);
    (void)page;
    return WriteElementBuffer(list);
}

// The editor takes ownership of the counting undo history. The raw pointer in `undo` stays valid
// as long as `sheet` lives, so tests can read its Steps and Pre.
class LibraryInsert : public ::testing::Test {
protected:
    TEditor sheet;
    TCountingUndo* undo = nullptr;
    TSheet page;
    // The global view settings are copied at construction and restored in TearDown, so a test that
    // changes them does not affect the next one.
    TSheetViewSettings saved = g_SheetViewSettings;

    void SetUp() override {
        SetInterfaceLanguage(LangEnglish);
        auto history = std::make_unique<TCountingUndo>();
        undo = history.get();
        sheet.SetUndoHistory(std::move(history));
        sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet.GridSize = 10;
        // Owner links are checked on every selection change during a test, and again for both
        // sheets at teardown.
        sheet.OnSelectionChanged = [this](TEditor&) { ExpectOwnersKept(sheet); };
    }
    void TearDown() override {
        ExpectOwnersKept(sheet);
        ExpectOwnersKept(page);
        // A test that fails between BeginInsert and DropInsert would leave an insertion pending,
        // and only one may be pending at a time. Cancelling it here keeps that state out of the
        // next test.
        if (PendingInsertSheet()) CancelInsert(*PendingInsertSheet());
        g_SheetViewSettings = saved;
        SetInterfaceLanguage(LangGerman);
    }

    // The page is cleared first, so the buffer holds exactly one entry with no children.
    QByteArray single(const QString& prefix, bool autoNum = true) {
        page.Elements.clear();
        TComponent& c = AddComponent(page, MakeComponent(prefix, 3, 7, 40, 60, autoNum));
        return entryBuffer(page, c);
    }

    // The last component on the sheet after placing; none when none is left.
    TComponent* place(const QByteArray& buffer, TRPoint at = {500, 500}) {
        // The order of calls is Begin, then Move, then Drop. EXPECT is used rather than ASSERT, so
        // a failed step still reaches the lookup below.
        EXPECT_TRUE(BeginInsert(sheet, buffer));
        MoveInsert(sheet, at);
        EXPECT_TRUE(DropInsert(sheet));
        const auto all = components(sheet);
        return all.empty() ? nullptr : all.back();
    }
};

// The new number is one above the highest number already used with the same prefix. Hand-written
// designators count when they are that prefix followed by digits: R1 and R7 give R8. "RK9"
// (another prefix) and "Rx2" (not prefix plus digits) are ignored, so R1 follows. Prefixes
// beginning with a dash work the same way (-K2 gives -K3).
TEST_F(LibraryInsert, NumbersFollowTheHighestOnTheSheet) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, int>>
            present; // designator text or prefix, number (-1: hand-written)
        QString prefix;
        QString expected;
    } cases[] = {
        {"empty sheet", {}, "R", "R1"},
        {"auto R1 and hand-written R7", {{"R", 1}, {"R7", -1}}, "R", "R8"},
        {"other prefixes do not count", {{"K", 4}, {"RK9", -1}}, "R", "R1"},
        {"hand-written without digits", {{"R", -1}, {"Rx2", -1}}, "R", "R1"},
        {"dash prefixes", {{"-K", 2}}, "-K", "-K3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        for (const auto& [text, n] : c.present) {
            // Existing components sit far from the drop point at (500, 500). Automatic numbering
            // is switched on only for the cases that give a number.
            auto e = MakeComponent(text, -500, -500, 10, 10, n >= 0);
            if (n >= 0) e->SetDesignatorNumber(n);
            AddComponent(sheet, std::move(e));
        }
        TComponent* placed = place(single(c.prefix));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->ShownDesignator(), c.expected);
    }
}

TEST_F(LibraryInsert, SuccessiveEntriesCountOnPerPrefix) {
    const char* prefixes[] = {"K", "F", "M", "K", "F"};
    const char* expected[] = {"K1", "F1", "M1", "K2", "F2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(place(single(prefixes[i]))->ShownDesignator(), expected[i]) << i;
    // Every drop adds exactly one undo step, so five placements give five steps.
    EXPECT_EQ(undo->Steps.size(), 5u);
}

// The children start at unrelated positions (0,200) and (300,300). The insertion still lines them
// up in a row to the right of the parent, top-aligned with it.
TEST_F(LibraryInsert, ChildrenGoInARowRightOfTheParent) {
    TComponent& coil = AddComponent(page, MakeComponent("K", 0, 0, 40, 60));
    TComponent& a = AddComponent(page, MakeComponent("K", 0, 200, 20, 40, false));
    TComponent& b = AddComponent(page, MakeComponent("K", 300, 300, 20, 40, false));
    a.SetParent(&coil);
    b.SetParent(&coil);
    const QByteArray buffer = entryBuffer(page, coil);
    for (int grid : {10, 25}) {
        SCOPED_TRACE(grid);
        sheet.Elements.clear();
        sheet.GridSize = grid;
        // The expected gap is the smallest multiple of the grid greater than 20, computed with
        // integer division. For grid 10: (20/10)*10 + 10 = 30. For grid 25: (20/25)*25 + 25 = 0 +
        // 25 = 25.
        const float gap = float((20 / grid) * grid + grid);
        // BeginInsert already puts the parent and both children on the sheet and selects them,
        // before any move or drop.
        ASSERT_TRUE(BeginInsert(sheet, buffer));
        const auto placed = components(sheet);
        ASSERT_EQ(placed.size(), 3u);
        TComponent& p = *placed[0];
        ASSERT_EQ(p.Children.size(), 2u);
        const TRRect pb = p.GetBounds(), ab = p.Children[0]->GetBounds(),
                     bb = p.Children[1]->GetBounds();
        // The row keeps its gaps up to the grid alignment of each child.
        EXPECT_NEAR(ab.Left - pb.Right, gap, grid / 2.0);
        EXPECT_NEAR(bb.Left - ab.Right, gap, grid / 2.0);
        EXPECT_NEAR(ab.Top, pb.Top, grid / 2.0);
        EXPECT_NEAR(bb.Top, pb.Top, grid / 2.0);
        for (TComponent* c : placed) {
            const TRPoint g = c->GetGridAnchor();
            EXPECT_FLOAT_EQ(std::fmod(g.X, float(grid)), 0.f);
            EXPECT_FLOAT_EQ(std::fmod(g.Y, float(grid)), 0.f);
            EXPECT_TRUE(c->Selected);
        }
        EXPECT_TRUE(DropInsert(sheet));
        // The designator number is given at the drop, not at BeginInsert.
        EXPECT_EQ(p.ShownDesignator(), "K1");
    }
}

// An entry with an empty prefix and a fixed symbol acts as a clip. Dropping it leaves its body's
// two rectangles on the sheet and no component, so place() returns nullptr.
TEST_F(LibraryInsert, ClipLeavesOnlyItsElements) {
    auto clip = MakeComponent("", 0, 0, 40, 40);
    clip->Body->Add(std::make_unique<TRectangle>(TRRect{50, 0, 60, 10}));
    clip->FixedSymbol = true;
    TComponent& c = AddComponent(page, std::move(clip));
    EXPECT_EQ(place(entryBuffer(page, c)), nullptr);
    ASSERT_EQ(sheet.Elements.size(), 2u);
    for (const auto& e : sheet.Elements)
        EXPECT_EQ(e->TypeCode, etRectangle);
    EXPECT_EQ(undo->Steps.size(), 1u);
    EXPECT_EQ(undo->Steps[0], 0u); // the state before the insertion
}

// For an entry with AskOnInsert set, DropInsert calls the callback with message 8200 and the
// entry's current value. The returned text replaces the value label's source text.
TEST_F(LibraryInsert, ValueQuestionForEntriesThatAsk) {
    page.Elements.clear();
    TComponent& c = AddComponent(page, MakeComponent("R"));
    c.ValueLabel->SetSourceText("1k");
    c.AskOnInsert = true;
    QString askedCaption, askedValue;
    ASSERT_TRUE(BeginInsert(sheet, entryBuffer(page, c)));
    ASSERT_TRUE(DropInsert(sheet, [&](const QString& caption, const QString& value) {
        askedCaption = caption;
        askedValue = value;
        return std::optional<QString>("4k7");
    }));
    EXPECT_EQ(askedCaption, GetMessage(8200));
    EXPECT_EQ(askedValue, "1k");
    EXPECT_EQ(components(sheet).back()->ValueLabel->SourceText, "4k7");
}

// One component is already on the sheet, so the pending entry makes two elements. Cancelling
// removes only the pending entry, records no undo step and keeps no captured before-state, and it
// clears the pending sheet.
TEST_F(LibraryInsert, DragThatEndsElsewhereLeavesNothing) {
    AddComponent(sheet, MakeComponent("R", -100, -100, 10, 10)).SetDesignatorNumber(1);
    ASSERT_TRUE(BeginInsert(sheet, single("R")));
    EXPECT_EQ(sheet.Elements.size(), 2u);
    EXPECT_FALSE(BeginInsert(sheet, single("R"))); // one pending at a time
    MoveInsert(sheet, {300, 300});
    CancelInsert(sheet);
    EXPECT_EQ(sheet.Elements.size(), 1u);
    EXPECT_TRUE(undo->Steps.empty());
    EXPECT_FALSE(undo->Pre.has_value());
    EXPECT_EQ(PendingInsertSheet(), nullptr);
}

// Moving far outside the sheet clamps the entry, within a tolerance of 10 units, to the sheet
// area. A move inside the sheet centres the entry on the given point.
TEST_F(LibraryInsert, MovingKeepsTheEntryOnTheSheet) {
    sheet.SheetWidth = 100; // 1000 x 800 units
    sheet.SheetHeight = 80;
    ASSERT_TRUE(BeginInsert(sheet, single("R")));
    TComponent& c = *components(sheet).back();
    MoveInsert(sheet, {-400, 5000});
    const TRRect b = c.GetBounds();
    EXPECT_GE(b.Left, -10.f);
    EXPECT_LE(b.Bottom, 810.f);
    MoveInsert(sheet, {500, 400});
    const TRRect m = c.GetBounds();
    EXPECT_NEAR((m.Left + m.Right) / 2, 500, 10);
    EXPECT_NEAR((m.Top + m.Bottom) / 2, 400, 10);
    EXPECT_TRUE(DropInsert(sheet));
}

// Cutting 5 bytes off the end damages the buffer. BeginInsert must refuse it before adding
// anything or capturing a before-state for undo.
TEST_F(LibraryInsert, DamagedBufferChangesNothing) {
    QByteArray buffer = single("R");
    buffer.chop(5);
    EXPECT_FALSE(BeginInsert(sheet, buffer));
    EXPECT_TRUE(sheet.Elements.empty());
    EXPECT_FALSE(undo->Pre.has_value());
}

} // namespace
