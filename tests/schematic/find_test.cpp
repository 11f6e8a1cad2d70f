// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "schematic/search.h"
#include "support/countingundo.h"

#include <gtest/gtest.h>

namespace {

// Builds a component whose body holds one two-point polyline, sets the source texts of its
// designator and value labels, and appends it to the list. The returned reference stays valid
// after the move, because only the owning pointer moves into the list and the component itself
// stays where it is.
TComponent& AddComponent(TElementList& list, const QString& designator, const QString& value) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{0, 0}, {100, 0}};
    c->Body->Add(std::move(line));
    c->DesignatorLabel->SetSourceText(designator);
    c->ValueLabel->SetSourceText(value);
    TComponent& ref = *c;
    list.push_back(std::move(c));
    return ref;
}

// Starts from a component with empty labels, then turns on AutoNum and sets the prefix and number.
// The shown designator is then built from Designator plus the number, which the renumbering cases
// below depend on.
TComponent& AddNumbered(TElementList& list, const QString& prefix, int n) {
    TComponent& c = AddComponent(list, {}, {});
    c.AutoNum = true;
    c.Designator = prefix;
    c.SetDesignatorNumber(n);
    return c;
}

// The reference is taken before ownership moves into the list, and the source text is set only
// once the element is in place.
TText& AddText(TElementList& list, const QString& source) {
    auto t = std::make_unique<TText>();
    TText& ref = *t;
    list.push_back(std::move(t));
    ref.SetSourceText(source);
    return ref;
}

// Lines is assigned first and LayoutLines runs afterwards, so the box is laid out for the lines it
// actually holds.
TTextRect& AddBox(TElementList& list, const QStringList& lines) {
    auto b = std::make_unique<TTextRect>();
    TTextRect& ref = *b;
    list.push_back(std::move(b));
    ref.Lines = lines;
    ref.LayoutLines();
    return ref;
}

// Each test gets a document with three sheets named S1 to S3. Each sheet owns a counting undo
// history, and its raw pointer is kept in undos so a test can count the snapshots taken per sheet.
// The interface language is German for the test, so captions, the box node text and replace
// reports can be compared with German strings.
class Find : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous language is saved so that TearDown can restore it for the tests that run
        // afterwards.
        saved = InterfaceLanguage();
        SetInterfaceLanguage(LangGerman);
        for (int i = 0; i < 3; ++i) {
            TSheet& s = doc.CreateSheet(false);
            s.SheetName = QStringLiteral("S%1").arg(i + 1);
            auto undo = std::make_unique<TCountingUndo>();
            // The pointer is recorded before ownership passes to the sheet. It stays usable for
            // the whole test because the document member owns the sheet.
            undos.push_back(undo.get());
            s.SetUndoHistory(std::move(undo));
        }
        // Sheet 0 is the active sheet, which is what the "active sheet only" case below relies on.
        doc.ShowSheet(0);
    }
    void TearDown() override { SetInterfaceLanguage(saved); }

    TElementList& list(int sheet) { return doc.Sheet(sheet).Elements; }

    // The node texts of every hit, sheet by sheet: "1:R1 / 10k".
    QStringList Hits(const TSearchOptions& o) {
        QStringList out;
        // SheetIndex is zero-based, so a hit on the first sheet is written as "1:" followed by the
        // node text, for example "1:R1 / 10k".
        for (const TSheetHits& s : Search(doc, o).Sheets)
            for (const TSearchHit& h : s.Hits)
                out << QStringLiteral("%1:%2").arg(s.SheetIndex + 1).arg(h.Text);
        return out;
    }

    int saved = 0;
    TDocument doc;
    std::vector<TCountingUndo*> undos;
};

TEST_F(Find, ComponentsMatchEveryFilledField) {
    AddComponent(list(0), "R1", "10k");
    AddComponent(list(0), "R10", "10k");
    AddComponent(list(0), "R11", "4k7");
    AddComponent(list(0), "R2", "10k");
    // C1 has an empty value and is left out of the parts list. Its node therefore shows "---", and
    // it disappears once ComplistOnly is set.
    AddComponent(list(0), "C1", "").InPartsList = false;
    // Inside a group it counts; inside a component body it does not.
    auto g = std::make_unique<TGroup>();
    // R12 sits in a group on sheet 2 with the value "10K". It matches "10k" only when the search
    // ignores case.
    AddComponent(g->Children, "R12", "10K");
    list(1).push_back(std::move(g));
    TComponent& outer = AddComponent(list(1), "X1", "");
    // R13 is nested in the body of X1. Its designator contains "R1", yet no case ever lists it.
    AddComponent(outer.Body->Children, "R13", "10k");

    struct Case {
        const char* name;
        QString designator, value;
        bool caseSensitive, complistOnly, allPages;
        QStringList expected;
    };
    // Worked example: the designator "R1" matches R1, R10 and R11 on sheet 1 and R12 on sheet 2,
    // but not R2. Adding the value "10k" drops R11 (4k7), and turning on case sensitivity also
    // drops R12 (10K). Two empty fields find nothing at all. With AllPages off, only the active
    // sheet 1 is searched, so R12 on sheet 2 is missing.
    const Case cases[] = {
        {"both empty", "", "", false, false, true, {}},
        {"designator substring",
         "R1",
         "",
         false,
         false,
         true,
         {"1:R1 / 10k", "1:R10 / 10k", "1:R11 / 4k7", "2:R12 / 10K"}},
        {"designator and value",
         "R1",
         "10k",
         false,
         false,
         true,
         {"1:R1 / 10k", "1:R10 / 10k", "2:R12 / 10K"}},
        {"value with case", "R1", "10k", true, false, true, {"1:R1 / 10k", "1:R10 / 10k"}},
        {"value only", "", "4k", false, false, true, {"1:R11 / 4k7"}},
        {"designator in lower case", "r1", "", true, false, true, {}},
        {"no value shows dashes", "C", "", false, false, true, {"1:C1 / ---"}},
        {"parts list only", "C", "", false, true, true, {}},
        {"active sheet only", "R12", "", false, false, false, {}},
    };
    // Each case starts from fresh default options, so no setting carries over from the previous
    // case.
    for (const Case& c : cases) {
        TSearchOptions o;
        o.Page = TSearchOptions::Components;
        o.Designator = c.designator;
        o.Value = c.value;
        o.CaseSensitive = c.caseSensitive;
        o.ComplistOnly = c.complistOnly;
        o.AllPages = c.allPages;
        EXPECT_EQ(Hits(o), c.expected) << c.name;
    }
}

TEST_F(Find, TextsAndBoxLinesAreFoundWithTheirShownOrTypedText) {
    doc.ShowSheet(2);
    // With sheet 3 shown, its text "Seite <PAGENO>" is checked later as the node "Seite 3".
    TText& page = AddText(list(2), "Seite <PAGENO>");
    // The tab in this text shows up in the node text as a run of spaces: "Klemme      3".
    AddText(list(2), "Klemme\t3");
    // Only the line "drei 3" holds a 3. "Blatt <PAGENO>" on the first sheet produces no line hit,
    // since the box reports exactly one line, at index 1.
    TTextRect& box = AddBox(list(0), {"eins", "drei 3", "Blatt <PAGENO>"});
    // The designator K3 on sheet 2 produces no hit. The body text A3 of the same component does.
    TComponent& c = AddComponent(list(1), "K3", "");
    AddText(c.Body->Children, "A3");

    TSearchOptions o;
    o.Text = "3";
    const TSearchResult r = Search(doc, o);
    // Every sheet has at least one hit, so all three sheets appear in the result.
    ASSERT_EQ(r.Sheets.size(), 3u);
    // The box lists its matching lines under one node; only the typed 3 can be replaced.
    const TSearchHit& boxHit = r.Sheets[0].Hits.at(0);
    EXPECT_EQ(boxHit.Element, &box);
    EXPECT_EQ(boxHit.Text, "[Mengentext]");
    ASSERT_EQ(boxHit.Lines.size(), 1u);
    EXPECT_EQ(boxHit.Lines[0].Index, 1);
    EXPECT_TRUE(boxHit.Changeable);
    EXPECT_EQ(r.Sheets[1].Hits.at(0).Text, "A3"); // body texts count, labels do not
    EXPECT_EQ(r.Sheets[1].Caption, "2: S2");
    const TSearchHit& pageHit = r.Sheets[2].Hits.at(0);
    EXPECT_EQ(pageHit.Element, &page);
    EXPECT_EQ(pageHit.Text, "Seite 3");
    EXPECT_FALSE(pageHit.Changeable); // the 3 lies only inside the placeholder
    EXPECT_EQ(r.Sheets[2].Hits.at(1).Text, "Klemme      3");

    // With Variable off, "Seite <PAGENO>" is no longer found, so sheet 3 lists only the tab text.
    // This shows that the search then matches the typed text rather than the shown text.
    o.Variable = false;
    EXPECT_EQ(Hits(o), QStringList({"1:[Mengentext]", "2:A3", "3:Klemme      3"}));

    o.Text.clear();
    // An empty search text yields an empty result rather than every element.
    EXPECT_TRUE(Search(doc, o).Empty());
}

// The protect list keeps placeholders intact while the rest of the text is replaced. In the first
// case, "<pagecount>" written in lower case is kept even though the list spells it in upper case.
// With no protect list, the "PAGE" inside "<PAGENO>" is replaced, giving "<SeiteNO>". The last
// case shows that inserted text is not searched again: each "a" in "aa" becomes "aa" once, giving
// "aaaa".
TEST(ReplaceText, KeepsPlaceholdersAndFollowsTheCaseRule) {
    const QStringList names = {"<PAGENO>", "<PAGECOUNT>", "<PAGE>"};
    struct Case {
        const char* name;
        QString text, search, replacement;
        bool caseSensitive;
        QStringList protect;
        QString expected;
    };
    const Case cases[] = {
        {"page numbers kept", "Page <PAGENO> of <pagecount> page", "page", "Seite", false, names,
         "Seite <PAGENO> of <pagecount> Seite"},
        {"unprotected", "Page <PAGENO>", "page", "Seite", false, {}, "Seite <SeiteNO>"},
        {"case sensitive", "Page page", "page", "Seite", true, {}, "Page Seite"},
        {"inside placeholder only", "Seite <PAGENO>", "NO", "x", false, names, "Seite <PAGENO>"},
        {"earliest name wins", "<PAGE><PAGENO>", "E", "e", true, names, "<PAGE><PAGENO>"},
        {"empty search", "abc", "", "x", false, {}, "abc"},
        {"marker character kept", QString::fromUtf16(u"a\u0001b <PAGENO> a"), "a", "c", false,
         names, QString::fromUtf16(u"c\u0001b <PAGENO> c")},
        {"replacement holding the search", "aa", "a", "aa", false, {}, "aaaa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ReplaceText(c.text, c.search, c.replacement, c.caseSensitive, c.protect).toStdString(),
            c.expected.toStdString())
            << c.name;
}

TEST_F(Find, ReplaceAtTheRootTakesOneSnapshotPerChangedSheet) {
    TText& a = AddText(list(0), "page one, page two");
    TText& b = AddText(list(0), "Page <PAGENO> of <PAGECOUNT>");
    AddText(list(1), "nothing here");
    TTextRect& box = AddBox(list(2), {"page", "x", "a page"});
    doc.Sheet(2).SheetName = "Titlepage";
    // The sheet name "Titlepage" contains "page", so <PAGENAME> makes this text a hit. The match
    // lies only inside the placeholder, however.
    TText& onlyInside = AddText(list(2), "<PAGENAME>");

    TSearchOptions o;
    o.Text = "page";
    o.Replace = "Seite";
    const TSearchResult r = Search(doc, o);
    // The four hits are a, b, the box and onlyInside.
    ASSERT_EQ(r.HitCount(), 4);
    TReplaceCommand cmd(doc, o, TReplaceField::Text);
    std::vector<TSheet*> told;
    // The callback fires once per sheet, at that sheet's first change, in sheet order: sheets 0
    // and 2 here.
    cmd.SheetFirstChanged = [&](TSheet& s) { told.push_back(&s); };
    cmd.ReplaceAll(r);

    EXPECT_EQ(cmd.Count(), 3); // elements, not occurrences; the placeholder-only hit is left
    EXPECT_EQ(a.SourceText, "Seite one, Seite two");
    EXPECT_EQ(b.SourceText, "Seite <PAGENO> of <PAGECOUNT>");
    EXPECT_EQ(box.Lines, QStringList({"Seite", "x", "a Seite"}));
    EXPECT_EQ(onlyInside.SourceText, "<PAGENAME>");
    // Sheet 0 had two changed texts but still gets a single undo step. Sheet 1 had nothing to
    // change and gets none.
    EXPECT_EQ(undos[0]->Steps.size(), 1u);
    EXPECT_EQ(undos[1]->Steps.size(), 0u);
    EXPECT_EQ(undos[2]->Steps.size(), 1u);
    EXPECT_EQ(told, std::vector<TSheet*>({&doc.Sheet(0), &doc.Sheet(2)}));
    EXPECT_TRUE(doc.Modified);
    // The report uses the singular form only for exactly one text. Zero counts as plural.
    EXPECT_EQ(ReplaceReport(cmd.Count()), "3 Texte ersetzt");
    EXPECT_EQ(ReplaceReport(1), "1 Text ersetzt");
    EXPECT_EQ(ReplaceReport(0), "0 Texte ersetzt");
}

// The 3 that "Seite <PAGENO>" shows on sheet 3 comes from the placeholder, so replacing it finds
// nothing to change. Accordingly no undo step is taken and the document is not marked modified.
TEST_F(Find, ReplacingOnlyInsidePlaceholdersChangesNothing) {
    doc.ShowSheet(2);
    TText& t = AddText(list(2), "Seite <PAGENO>");
    TSearchOptions o;
    o.Text = "3";
    o.Replace = "4";
    TReplaceCommand cmd(doc, o, TReplaceField::Text);
    cmd.ReplaceAll(Search(doc, o));
    EXPECT_EQ(cmd.Count(), 0);
    EXPECT_EQ(t.SourceText, "Seite <PAGENO>");
    EXPECT_TRUE(undos[2]->Steps.empty());
    EXPECT_FALSE(doc.Modified);
}

TEST_F(Find, ComponentReplaceRenumbersAndRefreshesChildren) {
    AddNumbered(list(1), "C", 7);
    // Sheet 2 then holds C7 and C3, so a renamed prefix C becomes C8, one above the highest C on
    // that sheet.
    AddNumbered(list(1), "C", 3);
    AddNumbered(list(0), "C", 20); // another sheet does not count
    TComponent& r12 = AddNumbered(list(1), "R", 12);
    TComponent& k1 = AddComponent(list(1), "K1", "24V");
    // The contact's labels hold placeholders that show the designator and value of its parent once
    // the parent link and IsParent are set. This is checked with K1 just below.
    TComponent& contact = AddComponent(list(1), "<PARENT_ID>", "<PARENT_VALUE>");
    contact.SetParent(&k1);
    k1.IsParent = true;
    contact.RefreshLabels();
    ASSERT_EQ(contact.ShownDesignator(), "K1");

    struct Case {
        const char* name;
        TReplaceField field;
        TElement* element;
        QString search, replacement;
        QString shownDesignator, shownValue;
        TComponent* probe;
    };
    // The cases share k1 and run in order. K1 first becomes KA1 while keeping 24V, then 24 is
    // replaced by 230, and the final no-match case must leave KA1 and 230V unchanged. The contact,
    // as probe, shows the parent's new designator and value. R12 has no value, so its shown value
    // stays empty.
    const Case cases[] = {
        {"prefix R to C", TReplaceField::Designator, &r12, "R", "C", "C8", "", &r12},
        {"plain designator", TReplaceField::Designator, &k1, "K", "KA", "KA1", "24V", &contact},
        {"value", TReplaceField::Value, &k1, "24", "230", "KA1", "230V", &contact},
        {"no match", TReplaceField::Value, &k1, "xyz", "1", "KA1", "230V", &contact},
    };
    for (const Case& c : cases) {
        TSearchOptions o;
        o.Page = TSearchOptions::Components;
        (c.field == TReplaceField::Value ? o.Value : o.Designator) = c.search;
        (c.field == TReplaceField::Value ? o.ValueReplace : o.DesignatorReplace) = c.replacement;
        TReplaceCommand cmd(doc, o, c.field);
        // ReplaceIn works on one given element of the given sheet, with no search result involved.
        cmd.ReplaceIn(doc.Sheet(1), *c.element);
        c.probe->RefreshLabels();
        EXPECT_EQ(c.probe->ShownDesignator(), c.shownDesignator) << c.name;
        EXPECT_EQ(c.probe->ShownValue(), c.shownValue) << c.name;
    }
    EXPECT_EQ(r12.Designator, "C");
    EXPECT_EQ(r12.DesignatorNumber, 8);
    // Three undo steps in total: the no-match command changed nothing and added none.
    EXPECT_EQ(undos[1]->Steps.size(), 3u); // one per command that changed the sheet
}

// SheetHolding returns the zero-based index of the sheet whose tree contains the element. It finds
// the element at the top level, inside groups, inside component bodies and among label objects. An
// element found on no sheet, and nullptr, both give -1.
TEST_F(Find, SheetHoldingFindsNestedElementsByAddressOnly) {
    auto g = std::make_unique<TGroup>();
    TText& inGroup = AddText(g->Children, "a");
    list(1).push_back(std::move(g));
    TComponent& c = AddComponent(list(2), "K1", "");
    TText& inBody = AddText(c.Body->Children, "b");
    TText& top = AddText(list(0), "c");
    // This text has the same type as the others but belongs to no sheet, so the lookup goes by
    // address, not content.
    TText loose;
    const std::pair<const TElement*, int> cases[] = {
        {&top, 0},    {&inGroup, 1}, {&c, 2}, {&inBody, 2}, {c.ValueLabel.get(), 2},
        {&loose, -1}, {nullptr, -1},
    };
    for (auto [e, sheet] : cases)
        EXPECT_EQ(SheetHolding(doc, e), sheet);
}

// Judging by the cases, a node's first field is its depth: 0 for the root, 1 for a sheet, 2 for an
// element, 3 for a box line, which also carries the line index. Survivor keeps the first node if
// it is still in the new result and otherwise falls back to the second. Here the sheet 2 node is
// gone because "Motor 2" no longer matches the box, and nodeA is gone too, so the outcome is
// invalid.
TEST_F(Find, TreeNodesSurviveARebuildByIdentity) {
    TText& a = AddText(list(0), "Motor 1");
    TText& b = AddText(list(0), "Motor 2");
    TTextRect& box = AddBox(list(1), {"Motor", "Pumpe"});
    TSearchOptions o;
    o.Text = "Motor";
    const TSearchResult all = Search(doc, o);
    o.Text = "Motor 2";
    const TSearchResult fewer = Search(doc, o);

    const TSearchNode nodeA{2, &a}, nodeB{2, &b}, sheet2{1, &doc.Sheet(1)};
    const TSearchNode line{3, &box, 0};
    EXPECT_TRUE(HasNode(all, {0, nullptr}));
    EXPECT_TRUE(HasNode(all, line));
    EXPECT_FALSE(HasNode(all, {3, &box, 1}));
    EXPECT_EQ(WithoutLine(line), (TSearchNode{2, &box, -1}));
    EXPECT_EQ(Survivor(fewer, nodeB, nodeA), nodeB);
    EXPECT_EQ(Survivor(fewer, nodeA, nodeB), nodeB);
    EXPECT_FALSE(Survivor(fewer, sheet2, nodeA).Valid());
    // An empty result does not even have a root node.
    EXPECT_FALSE(HasNode(TSearchResult{}, {0, nullptr}));
}

} // namespace
