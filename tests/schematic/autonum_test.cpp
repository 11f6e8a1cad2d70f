// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "document/undohistory.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "schematic/autonum.h"

#include <gtest/gtest.h>

namespace {

// A component whose bounds are a 20-unit line centred on (cx, cy); the label is hidden, so the
// centre is exactly where the case puts it. `auto` numbers show prefix + number, the others
// show their designator as written.
std::unique_ptr<TComponent> MakePart(const QString& designator, bool autoNum, float cx, float cy,
                                   int number = 0) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{cx - 10, cy}, {cx + 10, cy}};
    c->Body->Add(std::move(line));
    c->DesignatorVisible = false;
    c->Designator = designator;
    c->AutoNum = autoNum;
    // An auto-numbered part gets its number through SetDesignatorNumber; a hand-written one has
    // its label text set directly, so ShownDesignator gives the designator exactly as typed.
    if (autoNum) {
        c->SetDesignatorNumber(number);
    } else {
        TText& d = *c->DesignatorLabel;
        d.SetTextAndFormat(designator, d.Font, d.Alignment, d.Font.Height);
    }
    return c;
}

// One component of a case; Number is what an auto part holds before the pass, 9 unless given, so
// the expected list shows which numbers the pass changed and which it kept.
struct TPart {
    const char* Designator; // the prefix when auto-numbered
    bool Auto;
    float X, Y;
    int Number = 9;
    bool Selected = false;
};

// The returned reference points at the component object itself, so it stays valid after the
// unique_ptr moves into the sheet.
TComponent& Put(TSheet& sheet, const TPart& p) {
    auto c = MakePart(QString::fromUtf8(p.Designator), p.Auto, p.X, p.Y, p.Number);
    c->Selected = p.Selected;
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}

// Lists only top-level components, in element order; components inside groups or bodies are
// checked through their own references.
QStringList Shown(const TSheet& sheet) {
    QStringList out;
    for (const auto& e : sheet.Elements)
        if (e->TypeCode == etComponent) out << static_cast<const TComponent&>(*e).ShownDesignator();
    return out;
}

// Defaults mean no sorting, every prefix, numbers from 1 and all components, not only the selected
// ones.
TAutoNumOptions Opts(TAutoNumOrder order = TAutoNumOrder::None, const char* prefix = "",
                     int start = 1, bool marked = false) {
    TAutoNumOptions o;
    o.Order = order;
    o.Prefix = QString::fromUtf8(prefix);
    o.Start = start;
    o.OnlyMarked = marked;
    return o;
}

// The sheet is A4 landscape (2970 x 2100 units); with 5 mm the cells are 50 units wide.
TEST(AutoNum, SheetPassCases) {
    using O = TAutoNumOrder;
    struct TCase {
        const char* Name;
        std::vector<TPart> Parts;
        TAutoNumOptions Options;
        QStringList Expected;
    } cases[] = {
        {"each prefix counts on its own",
         {{"R", true, 100, 100},
          {"C", true, 200, 100},
          {"R", true, 300, 100},
          {"C", true, 400, 100}},
         Opts(),
         {"R1", "C1", "R2", "C2"}},
        {"start number",
         {{"R", true, 100, 100}, {"R", true, 300, 100}},
         Opts(O::None, "", 5),
         {"R5", "R6"}},
        {"a hand-written R3 is skipped",
         {{"R", true, 100, 100},
          {"R3", false, 200, 100},
          {"R", true, 300, 100},
          {"R", true, 400, 100},
          {"R", true, 500, 100}},
         Opts(),
         {"R1", "R3", "R2", "R4", "R5"}},
        {"columns: left column top to bottom first",
         {{"R", true, 120, 300},
          {"R", true, 120, 60},
          {"R", true, 20, 1000},
          {"R", true, 70, 2000}},
         Opts(O::Columns),
         {"R4", "R3", "R1", "R2"}},
        {"rows: top row left to right first",
         {{"R", true, 120, 300},
          {"R", true, 120, 60},
          {"R", true, 20, 1000},
          {"R", true, 70, 2000}},
         Opts(O::Rows),
         {"R2", "R1", "R3", "R4"}},
        // x = 100 lies on the border of columns 1 and 2: column 1 is visited first, so it comes
        // before the component at the top of column 2.
        {"a centre on a cell border goes with the earlier cell",
         {{"R", true, 120, 10}, {"R", true, 100, 2000}},
         Opts(O::Columns),
         {"R2", "R1"}},
        {"no sorting: a component off the sheet keeps its number",
         {{"R", true, 100, 100, 7}, {"R", true, 3500, 100, 9}, {"R", true, 300, 100, 8}},
         Opts(),
         {"R1", "R9", "R2"}},
        {"sorting: a component off the grid keeps its number",
         {{"R", true, 100, -300, 7}, {"R", true, 300, 100, 8}},
         Opts(O::Columns),
         {"R7", "R1"}},
        {"prefix filter K leaves k and R alone",
         {{"K", true, 100, 100, 5},
          {"k", true, 200, 100, 5},
          {"R", true, 300, 100, 5},
          {"K", true, 400, 100, 6}},
         Opts(O::None, "K"),
         {"K1", "k5", "R5", "K2"}},
        {"only marked components",
         {{"R", true, 100, 100, 8, true},
          {"R", true, 200, 100, 7, false},
          {"R", true, 300, 100, 6, true}},
         Opts(O::None, "", 1, true),
         {"R1", "R7", "R2"}},
        // Numbers kept by components outside the run are not given out again.
        {"marked R4 and R5 among R1 to R5 keep their numbers",
         {{"R", true, 100, 100, 1},
          {"R", true, 200, 100, 2},
          {"R", true, 300, 100, 3},
          {"R", true, 400, 100, 4, true},
          {"R", true, 500, 100, 5, true}},
         Opts(O::None, "", 1, true),
         {"R1", "R2", "R3", "R4", "R5"}},
        {"a number kept off the sheet is skipped",
         {{"R", true, -500, 100, 1}, {"R", true, 200, 100, 7}, {"R", true, 300, 100, 8}},
         Opts(),
         {"R1", "R2", "R3"}},
        {"hand-written numbers of another prefix do not block",
         {{"C1", false, 100, 100}, {"R", true, 200, 100, 4}},
         Opts(),
         {"C1", "R1"}},
    };
    // Each case gets its own sheet and fresh counters, so no number carries over from one case to
    // the next.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSheet sheet;
        for (const TPart& p : c.Parts)
            Put(sheet, p);
        TAutoNumCounters counters;
        RenumberSheet(sheet, c.Options, counters);
        EXPECT_EQ(Shown(sheet), c.Expected);
    }
}

// Without sorting, numbers follow the element list and not the position: the group's component at
// x = 800 is numbered first, the outer component before the one in its body, then the last
// top-level part gets R4.
TEST(AutoNum, NestedComponentsFollowTheirContainer) {
    TSheet sheet;
    // A group holding a component, then a component whose body holds another.
    auto group = std::make_unique<TGroup>();
    TComponent& inGroup = static_cast<TComponent&>(group->Add(MakePart("R", true, 800, 100)));
    sheet.Elements.push_back(std::move(group));
    auto outer = MakePart("R", true, 100, 100);
    TComponent& inner = static_cast<TComponent&>(outer->Body->Add(MakePart("R", true, 300, 100)));
    TComponent& outerRef = *outer;
    sheet.Elements.push_back(std::move(outer));
    Put(sheet, {"R", true, 500, 100});

    TAutoNumCounters counters;
    RenumberSheet(sheet, Opts(), counters);
    EXPECT_EQ(inGroup.ShownDesignator(), "R1");
    EXPECT_EQ(outerRef.ShownDesignator(), "R2");
    EXPECT_EQ(inner.ShownDesignator(), "R3");
    EXPECT_EQ(Shown(sheet).last(), "R4");
}

// The coil, marked as a parent, gets K1 although the contact already shows "K1", because a
// hand-written label with a ParentId does not reserve its number.
TEST(AutoNum, ChildrenAreNumberedAndLabelsFollowingAParentDoNotBlock) {
    TSheet sheet;
    TComponent& coil = Put(sheet, {"K", true, 100, 100, 5});
    coil.IsParent = true;
    // An auto-numbered child counts like any other; a contact showing "K1" by hand under a
    // parent is no hand-written number.
    TComponent& child = Put(sheet, {"K", true, 200, 100, 7});
    child.SetParent(&coil);
    TComponent& contact = Put(sheet, {"K1", false, 300, 100});
    contact.ParentId = coil.ComponentId;

    TAutoNumCounters counters;
    RenumberSheet(sheet, Opts(), counters);
    EXPECT_EQ(coil.ShownDesignator(), "K1");
    EXPECT_EQ(child.ShownDesignator(), "K2");
    child.SetParent(nullptr);
}

// Three sheets, each with R, C, R all numbered 9; Modified is cleared after setup, so a test sees
// whether renumbering sets it.
class AutoNumDocument : public ::testing::Test {
protected:
    TDocument doc;
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            TSheet& s = doc.CreateSheet(false);
            s.SetUndoHistory(std::make_unique<TSheetHistory>());
            Put(s, {"R", true, 100, 100, 9});
            Put(s, {"C", true, 200, 100, 9});
            Put(s, {"R", true, 300, 100, 9});
        }
        doc.ShowSheet(0);
        doc.Modified = false;
    }
};

// The sheets are handled in ascending order although the list gives 2 before 0, and the counters
// run on across them: sheet 0 takes R1, C1, R2, then sheet 2 goes on with R3, C2, R4.
TEST_F(AutoNumDocument, SheetsShareTheCountersAndTakeOneUndoStepEach) {
    const auto changes = RenumberSheets(doc, {2, 0}, Opts());
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R1", "C1", "R2"}));
    EXPECT_EQ(Shown(doc.Sheet(1)), QStringList({"R9", "C9", "R9"}));
    EXPECT_EQ(Shown(doc.Sheet(2)), QStringList({"R3", "C2", "R4"}));
    EXPECT_TRUE(doc.Modified);
    // Changes are listed in the order made: sheet 0's three come first, so index 3 is sheet 2's
    // first component, R9 becoming R3.
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[3].Sheet, 2);
    EXPECT_EQ(changes[3].Before, "R9");
    EXPECT_EQ(changes[3].After, "R3");

    auto steps = [&](int i) {
        return static_cast<TSheetHistory&>(doc.Sheet(i).UndoHistory()).UndoStack().size();
    };
    // One undo step for each changed sheet, none for the sheet that was not in the list.
    EXPECT_EQ(steps(0), 1u);
    EXPECT_EQ(steps(1), 0u);
    EXPECT_EQ(steps(2), 1u);
    // Undoing one sheet brings back its numbers alone.
    ASSERT_TRUE(doc.Sheet(2).UndoHistory().Undo(doc.Sheet(2)));
    EXPECT_EQ(Shown(doc.Sheet(2)), QStringList({"R9", "C9", "R9"}));
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R1", "C1", "R2"}));
}

TEST_F(AutoNumDocument, NothingToNumberTakesNoStep) {
    // Prefix X matches no component, so there are no changes, no undo step and the document stays
    // unmodified.
    const auto changes = RenumberSheets(doc, {1}, Opts(TAutoNumOrder::None, "X"));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(doc.Sheet(1).HasUndoSteps());
    EXPECT_FALSE(doc.Modified);
}

// Answers the sheet choice from a script and records what it was offered.
class TScriptedHost : public TDocumentHost {
public:
    // The list ChooseSheets returns; an empty list stands for a cancelled choice.
    std::vector<int> Answer;
    int Asked = 0;
    std::vector<int> Candidates, Preselected;
    // Counts only the calls that switch busy on.
    int Busy = 0;
    std::vector<int> ChooseSheets(int title, const std::vector<int>& candidates,
                                  const std::vector<int>& preselected) override {
        ++Asked;
        // The title is checked only for the value the command passes.
        EXPECT_EQ(title, 5700);
        Candidates = candidates;
        Preselected = preselected;
        return Answer;
    }
    void SetBusy(bool busy) override { Busy += busy ? 1 : 0; }
};

// Sheet 1 is reserved and sheet 2 is current; the options lambda records how often it was asked,
// whether the run was for marked components and whether OnlyMarked came preset.
TEST_F(AutoNumDocument, CommandFlow) {
    TScriptedHost host;
    doc.Host = &host;
    doc.Sheet(1).ReserveSheet = true;
    doc.ShowSheet(2);
    struct TAsked {
        int Count = 0;
        bool Marked = false;
        bool Preset = false;
    } asked;
    auto options = [&](bool answer) {
        return [&asked, answer](TAutoNumOptions& o, bool marked) {
            ++asked.Count;
            asked.Marked = marked;
            asked.Preset = o.OnlyMarked;
            return answer;
        };
    };

    // Cancelling the sheet choice, then the options, changes nothing.
    host.Answer = {};
    // A cancelled sheet choice ends the command before the options are asked.
    EXPECT_FALSE(RunAutoNumCommand(doc, options(true)));
    EXPECT_EQ(asked.Count, 0);
    host.Answer = {0, 2};
    // Options that are refused end the command after one question, and no sheet gets an undo step.
    EXPECT_FALSE(RunAutoNumCommand(doc, options(false)));
    EXPECT_EQ(asked.Count, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(doc.Sheet(i).HasUndoSteps()) << i;
    // The reserved sheet is offered among the candidates, and only the current sheet is
    // preselected.
    EXPECT_EQ(host.Candidates, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(host.Preselected, std::vector<int>({2}));

    // A reserved sheet handed back is never renumbered.
    host.Answer = {0, 1, 2};
    // The reserved sheet stays at R9, C9, R9 although it was chosen, and busy is switched on once
    // for the run.
    EXPECT_TRUE(RunAutoNumCommand(doc, options(true)));
    EXPECT_FALSE(asked.Marked);
    EXPECT_FALSE(asked.Preset);
    EXPECT_EQ(host.Busy, 1);
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R1", "C1", "R2"}));
    EXPECT_EQ(Shown(doc.Sheet(1)), QStringList({"R9", "C9", "R9"}));
    EXPECT_EQ(Shown(doc.Sheet(2)), QStringList({"R3", "C2", "R4"}));

    // Marked components: the current sheet alone, without asking for sheets, with the option
    // preset.
    const int askedSheets = host.Asked;
    // Selects sheet 2's third component, which holds R4 at this point.
    static_cast<TComponent&>(*doc.Sheet(2).Elements[2]).Selected = true;
    EXPECT_TRUE(RunAutoNumCommand(doc, options(true)));
    EXPECT_EQ(host.Asked, askedSheets);
    EXPECT_TRUE(asked.Marked);
    EXPECT_TRUE(asked.Preset);
    // Only the marked component changes, and it gets R1 although sheet 0 holds R1: for marked
    // components only the current sheet's numbers block.
    EXPECT_EQ(Shown(doc.Sheet(2)), QStringList({"R3", "C2", "R1"}));
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R1", "C1", "R2"}));
    doc.Host = nullptr;
}

TEST(AutoNum, OneSheetIsNotAskedFor) {
    TScriptedHost host;
    TDocument doc;
    doc.Host = &host;
    Put(doc.CreateSheet(false), {"R", true, 100, 100, 4});
    // With a single sheet the choice is skipped, and the options callback alone decides the run.
    EXPECT_TRUE(RunAutoNumCommand(doc, [](TAutoNumOptions&, bool) { return true; }));
    EXPECT_EQ(host.Asked, 0);
    EXPECT_EQ(Shown(doc.Sheet(0)), QStringList({"R1"}));
    doc.Host = nullptr;
}

// Duplicates are counted per sheet and reported in sheet order with their number of holders.
TEST(AutoNum, DuplicateDesignators) {
    TDocument doc;
    TSheet& a = doc.CreateSheet(false);
    Put(a, {"R", true, 100, 100, 1});
    // A hand-written R1 next to the auto-numbered R1 makes the count 2 on sheet 0.
    Put(a, {"R1", false, 200, 100});
    Put(a, {"R", true, 300, 100, 2});
    TComponent& contact = Put(a, {"R2", false, 400, 100}); // follows a parent: left out
    // With a ParentId set this contact is left out, so its R2 does not pair with the auto-numbered
    // R2.
    contact.ParentId = 12345;
    TSheet& b = doc.CreateSheet(false);
    Put(b, {"R", true, 100, 100, 2}); // another sheet: no duplicate
    Put(b, {"K", true, 100, 100, 1});
    Put(b, {"K", true, 100, 100, 1});
    Put(b, {"K", true, 100, 100, 1});
    // Its three K1 would be duplicates on any other sheet, but a reserved sheet is not checked at
    // all.
    TSheet& reserved = doc.CreateSheet(false); // a catalogue, not part of the drawing
    reserved.ReserveSheet = true;
    Put(reserved, {"K", true, 100, 100, 1});
    Put(reserved, {"K", true, 100, 100, 1});

    const auto d = FindDuplicateDesignators(doc);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].Sheet, 0);
    EXPECT_EQ(d[0].Designator, "R1");
    EXPECT_EQ(d[0].Count, 2);
    EXPECT_EQ(d[1].Sheet, 1);
    EXPECT_EQ(d[1].Designator, "K1");
    EXPECT_EQ(d[1].Count, 3);
}

} // namespace
