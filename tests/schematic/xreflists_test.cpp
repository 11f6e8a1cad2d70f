// SPDX-License-Identifier: GPL-3.0-or-later
// The contact list, the link list and the parent-child tree of a document, their clipboard
// texts, and the broken cross references the check reports.
#include "document/document.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "schematic/xreflists.h"
#include "support/twosheets.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

// Each test gets a German-language document with three named sheets. The helpers below append
// elements to a given list and return references that stay valid while that list owns the element.
class XrefLists : public ::testing::Test {
protected:
    TDocument doc;
    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        for (const char* name : {"Steuerung", "Antrieb", "Motor"})
            doc.CreateSheet(false).SheetName = QString::fromUtf8(name);
    }
    TElementList& list(int sheet) { return doc.Sheet(sheet).Elements; }
    // A component with contacts given as name and text.
    TComponent& part(TElementList& into, const QString& designator, const QString& value = {},
                   const std::vector<std::pair<QString, QString>>& contacts = {}) {
        auto c = BuildComponent(0, designator, value);
        // Each name/text pair becomes a contact text added to the body in the order given, and the
        // contact list reports them in that order.
        for (const auto& [name, text] : contacts) {
            auto k = std::make_unique<TContactText>();
            k->ContactName = name;
            k->SetSourceText(text);
            c->Body->Add(std::move(k));
        }
        TComponent& ref = *c;
        into.push_back(std::move(c));
        return ref;
    }
    TGroup& group(TElementList& into) {
        auto g = std::make_unique<TGroup>();
        TGroup& ref = *g;
        into.push_back(std::move(g));
        return ref;
    }
    TText& text(TElementList& into, const QString& s) {
        auto t = std::make_unique<TText>();
        t->SetSourceText(s);
        TText& ref = *t;
        into.push_back(std::move(t));
        return ref;
    }
    // A link target needs an identity and the released flag. A text with an identity but without
    // the flag is not found by the link list, as the "zu Unfreigegebenem" row shows.
    TText& target(TElementList& into, const QString& s) {
        TText& t = text(into, s);
        t.SetTextId(NewTextId());
        t.SetLinkTargetReleased(true);
        return t;
    }
};

// Each case sets the name, the reserve flag and the numbering of sheet 0 anew, so no case depends
// on the one before. A name in angle brackets is replaced by the user variable of that name, an
// unclosed bracket is kept as typed, and numbering adds the sheet number and a colon.
TEST_F(XrefLists, SheetLabelResolvesVariablesAndNumbersSheets) {
    doc.UserVariables.append({QStringLiteral("ANLAGE"), QStringLiteral("Presse 2")});
    struct Case {
        const char* name;
        QString sheetName;
        bool numbers;
        bool reserve;
        QString label;
    } cases[] = {
        {"plain", "Steuerung", false, false, "Steuerung"},
        {"numbered", "Steuerung", true, false, "1: Steuerung"},
        {"variable", "<ANLAGE> Antrieb", false, false, "Presse 2 Antrieb"},
        {"only one bracket stays as typed", "<ANLAGE", false, false, "<ANLAGE"},
        // A reserve sheet's tab shows "(1)"; a list names it.
        {"reserve sheet", "Reserve", true, true, "1: Reserve"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        doc.Sheet(0).SheetName = cs.sheetName;
        doc.Sheet(0).ReserveSheet = cs.reserve;
        doc.SheetPageNumbers = cs.numbers;
        EXPECT_EQ(SheetLabel(doc, 0), cs.label);
    }
}

// Rows hold sheet label, designator, contact name and contact text. A contact with empty text
// still gives a row, and a component without contacts gives none. Components inside a group or
// inside another component's body are found in element order, the inner one right after its owner.
// Sheet 2 holds nothing, so choosing sheets 1 and 2 lists only S1.
TEST_F(XrefLists, ContactListWalksChosenSheetsAndNestedComponents) {
    part(list(0), "K1", "24V", {{"A1", "Spule"}, {"13", ""}});
    part(list(0), "R1", "4k7"); // no contacts: no row
    TGroup& g = group(list(0));
    part(g.Children, "K2", {}, {{"11", "Tor"}});
    TComponent& outer = part(list(0), "A1", {}, {{"1", "Eingang"}});
    part(outer.Body->Children, "K3", {}, {{"21", "innen"}});
    part(list(1), "S1", {}, {{"3", "Start"}, {"4", "Stopp"}});

    struct Case {
        const char* name;
        std::vector<int> sheets;
        Rows rows;
    } cases[] = {
        {"first sheet, element order",
         {0},
         {{"Steuerung", "K1", "A1", "Spule"},
          {"Steuerung", "K1", "13", ""},
          {"Steuerung", "K2", "11", "Tor"},
          {"Steuerung", "A1", "1", "Eingang"},
          {"Steuerung", "K3", "21", "innen"}}},
        {"sheets in the order chosen",
         {1, 2},
         {{"Antrieb", "S1", "3", "Start"}, {"Antrieb", "S1", "4", "Stopp"}}},
        {"none chosen", {}, {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(BuildContactList(doc, cs.sheets), cs.rows);
    }
}

TEST_F(XrefLists, LinkListNamesTargetsExternalLinksAndMissingOnes) {
    doc.SheetPageNumbers = true;
    TText& onSecond = target(list(1), "Motor ein");
    TGroup& g = group(list(2));
    TText& inGroup = target(g.Children, "Not-Aus");
    // Kept only to read its identity before the text is erased below.
    TText& gone = target(list(2), "weg");
    // A later released text of the same identity (a copy) does not take the links over.
    target(list(2), "Kopie").SetTextId(onSecond.Id);

    // A text with neither a link nor an external link gives no row.
    text(list(0), "ohne Link");
    text(list(0), "nach Antrieb").SetLinkTarget(onSecond.Id);
    text(list(0), "in Gruppe").SetLinkTarget(inGroup.Id);
    text(list(0), "verloren").SetLinkTarget(gone.Id);
    text(list(1), "Handbuch").ExternalLink = QStringLiteral("/doc/handbuch.pdf");
    TText& both = text(list(1), "beides");
    both.SetLinkTarget(onSecond.Id);
    both.ExternalLink = QStringLiteral("https://example.org");
    // Only top-level texts are listed.
    text(g.Children, "in einer Gruppe").SetLinkTarget(onSecond.Id);
    // A text that is no released target is not found.
    TText& unreleased = text(list(2), "nicht freigegeben");
    unreleased.SetTextId(NewTextId());
    text(list(2), "zu Unfreigegebenem").SetLinkTarget(unreleased.Id);

    // Erasing the element destroys the text behind gone, so the link set on "verloren" now points
    // at an identity that no sheet holds.
    const auto delIt = std::find_if(list(2).begin(), list(2).end(),
                                    [&](const TElementPtr& e) { return e.get() == &gone; });
    list(2).erase(delIt);

    const std::vector<TLinkRow> rows = BuildLinkList(doc);
    const Rows expected = {
        {"1: Steuerung", "nach Antrieb", "->", "2: Antrieb", "Motor ein"},
        {"1: Steuerung", "in Gruppe", "->", "3: Motor", "Not-Aus"},
        {"1: Steuerung", "verloren", "->", "???", "???"},
        {"2: Antrieb", "Handbuch", "->", "Extern", "/doc/handbuch.pdf"},
        {"2: Antrieb", "beides", "->", "2: Antrieb", "Motor ein"},
        {"2: Antrieb", "beides", "->", "Extern", "https://example.org"},
        {"3: Motor", "zu Unfreigegebenem", "->", "???", "???"},
    };
    // The ASSERT keeps the indexing below within the rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Cells, expected[i]);
    }
    // A missing target has sheet -1, and a found one has its zero-based sheet index, so Motor is
    // 2. A purely external row is marked External, and a resolved internal row is neither External
    // nor Missing.
    EXPECT_TRUE(rows[2].Missing);
    EXPECT_EQ(rows[2].TargetSheet, -1);
    EXPECT_EQ(rows[1].TargetSheet, 2);
    EXPECT_TRUE(rows[3].External);
    EXPECT_FALSE(rows[4].External || rows[4].Missing);

    // The reserve sheet's caption is its tab's, trimmed.
    doc.Sheet(0).ReserveSheet = true;
    // The link list uses the tab caption "(1)" here, whereas SheetLabel names the same reserve
    // sheet "1: Reserve".
    EXPECT_EQ(BuildLinkList(doc).front().Cells.front(), "(1)");
}

// Each case adds one child to k1, builds the tree with default options and reads the one child
// text. A child on sheet 2 adds no sheet node, because only sheet 0 holds a parent. Sheet
// numbering is off, so the other sheet is named by its plain label, "Motor".
TEST_F(XrefLists, ChildTextsShowValueAndTheSheetOfAChildElsewhere) {
    TComponent& k1 = part(list(0), "K1", "24V");
    k1.IsParent = true;
    struct Case {
        const char* name;
        QString designator;
        QString value;
        bool designatorVisible;
        bool valueVisible;
        int sheet;
        int language;
        QString text;
    } cases[] = {
        {"designator and value", "K1.1", "NO", true, true, 0, LangGerman, "K1.1 / NO"},
        {"no value", "K1.1", "", true, true, 0, LangGerman, "K1.1"},
        {"value hidden", "K1.1", "NO", true, false, 0, LangGerman, "K1.1"},
        // The designator names the child even when hidden; the separator keeps it apart.
        {"designator hidden", "K1.1", "NO", false, true, 0, LangGerman, "K1.1 / NO"},
        {"no designator", "", "NO", true, true, 0, LangGerman, "NO"},
        {"on page 3, German", "K1.2", "", true, true, 2, LangGerman, "K1.2 | auf Seite \"Motor\""},
        {"on page 3, English", "K1.2", "NC", true, true, 2, LangEnglish,
         "K1.2 / NC | on page \"Motor\""},
        {"on page 3, French", "K1.2", "", true, true, 2, LangFrench, "K1.2 | en page \"Motor\""},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // The language is set per case because the "on page" suffix follows it.
        SetInterfaceLanguage(cs.language);
        TComponent& child = part(list(cs.sheet), cs.designator, cs.value);
        child.DesignatorVisible = cs.designatorVisible;
        child.ValueVisible = cs.valueVisible;
        child.SetParent(&k1);
        const std::vector<TSheetNode> tree = BuildChildList(doc, {});
        ASSERT_EQ(tree.size(), 1u);
        ASSERT_EQ(tree[0].Parents.size(), 1u);
        ASSERT_EQ(tree[0].Parents[0].Children.size(), 1u);
        EXPECT_EQ(tree[0].Parents[0].Children[0].Text, cs.text);
        // pop_back removes exactly this child, because part appended it last, so the next case
        // again finds k1 without children.
        list(cs.sheet).pop_back();
    }
}

// Sorting is natural: K2 comes before K10 and K10.2 before K10.14, and K10.2's contacts come out
// as a9, a10, b, though everything is created in another order. Each clipboard row holds sheet
// label, parent designator and child text, plus one row per contact text when contacts are asked
// for. A child without contacts keeps a single row with no contact cell. A child on another sheet
// than its parent carries that sheet's numbered label.
TEST_F(XrefLists, ChildListTreeIsInNaturalOrderBelowEachSheet) {
    doc.SheetPageNumbers = true;
    auto parent = [&](TElementList& into, const QString& d) -> TComponent& {
        TComponent& p = part(into, d);
        p.IsParent = true;
        return p;
    };
    TComponent& k10 = parent(list(0), "K10");
    TGroup& g = group(list(0));
    TComponent& k2 = parent(g.Children, "K2");
    parent(list(0), "K3"); // no children: left out
    TComponent& k5 = parent(list(2), "K5");
    // Linked out of order: the tree sorts.
    part(list(0), "K10.14", {}, {{"14", "Ende"}}).SetParent(&k10);
    part(list(0), "K10.2", {}, {{"4", "b"}, {"3", "a10"}, {"2", "a9"}}).SetParent(&k10);
    part(list(2), "K2.1").SetParent(&k2);
    part(list(0), "K5.1", {}, {{"1", "x"}}).SetParent(&k5);

    const QString away = QStringLiteral(" | auf Seite \"3: Motor\"");
    const QString back = QStringLiteral(" | auf Seite \"1: Steuerung\"");
    struct Case {
        const char* name;
        // The cases show that the first flag limits the list to the sheet given by the third value
        // and the second flag adds contact rows. Sheet 2 holds K5, while sheet 1 holds no parent
        // and so gives nothing.
        TChildListOptions options;
        QString clipboard;
    } cases[] = {
        {"all sheets without contacts",
         {false, false, 2},
         "1: Steuerung\tK2\tK2.1" + away +
             "\r\n"
             "1: Steuerung\tK10\tK10.2\r\n"
             "1: Steuerung\tK10\tK10.14\r\n"
             "3: Motor\tK5\tK5.1" +
             back + "\r\n"},
        {"with contacts",
         {false, true, 0},
         "1: Steuerung\tK2\tK2.1" + away +
             "\r\n"
             "1: Steuerung\tK10\tK10.2\ta9\r\n"
             "1: Steuerung\tK10\tK10.2\ta10\r\n"
             "1: Steuerung\tK10\tK10.2\tb\r\n"
             "1: Steuerung\tK10\tK10.14\tEnde\r\n"
             "3: Motor\tK5\tK5.1" +
             back + "\tx\r\n"},
        {"current sheet only", {true, false, 2}, "3: Motor\tK5\tK5.1" + back + "\r\n"},
        {"current sheet without parents", {true, false, 1}, ""},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(ChildListClipboardText(BuildChildList(doc, cs.options)), cs.clipboard);
    }
    // Sheet 1 holds no parent and gets no node, so the tree has nodes only for sheets 0 and 2,
    // labelled as SheetLabel would label them.
    const std::vector<TSheetNode> tree = BuildChildList(doc, {});
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].Text, "1: Steuerung");
    EXPECT_EQ(tree[0].Sheet, 0);
    EXPECT_EQ(tree[1].Sheet, 2);
}

// Cells are joined by tabs, every row ends with CR LF, and empty cells are kept. Each tab, CR or
// LF inside a cell becomes one space, so "c\r\nd" turns into "c  d".
TEST_F(XrefLists, ClipboardTextSeparatesCellsByTabAndEndsRowsWithCrLf) {
    struct Case {
        const char* name;
        Rows rows;
        QString text;
    } cases[] = {
        {"nothing", {}, ""},
        {"two rows", {{"a", "b"}, {"c", ""}}, "a\tb\r\nc\t\r\n"},
        {"empty last cell kept", {{"1", "", ""}}, "1\t\t\r\n"},
        // A tab or line break inside a cell would break the table apart.
        {"cells with control characters", {{"a\tb", "c\r\nd"}}, "a b\tc  d\r\n"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(ListClipboardText(cs.rows), cs.text);
    }
}

// The check first runs on an intact document and reports nothing; then the target "weg" and the
// parent K2 are erased. The link from "gut" and the child of the surviving K1 stay valid. The link
// from inside the group is reported, so the check, unlike the link list, looks into groups.
TEST_F(XrefLists, CheckFindsLinksToGoneTargetsAndChildrenOfGoneParents) {
    TText& kept = target(list(1), "Ziel");
    TGroup& g = group(list(0));
    TText& gone = target(list(2), "weg");
    text(list(0), "gut").SetLinkTarget(kept.Id);
    text(g.Children, "in Gruppe").SetLinkTarget(gone.Id);
    text(list(1), "kein Link");
    TComponent& k1 = part(list(0), "K1");
    k1.IsParent = true;
    TComponent& k2 = part(list(1), "K2");
    k2.IsParent = true;
    part(list(1), "K1.1").SetParent(&k1);
    TComponent& orphan = part(list(2), "K2.1");
    orphan.SetParent(&k2);
    // The identity is read before K2 is erased, because k2 refers to a destroyed element
    // afterwards.
    const qint32 k2Id = k2.ComponentId;
    EXPECT_TRUE(FindBrokenLinks(doc).empty());
    EXPECT_TRUE(FindOrphanChildren(doc).empty());

    list(2).erase(std::find_if(list(2).begin(), list(2).end(),
                               [&](const TElementPtr& e) { return e.get() == &gone; }));
    list(1).erase(std::find_if(list(1).begin(), list(1).end(),
                               [&](const TElementPtr& e) { return e.get() == &k2; }));
    const std::vector<TBrokenLink> links = FindBrokenLinks(doc);
    ASSERT_EQ(links.size(), 1u);
    // The broken link is reported on the sheet of the linking text, 0, and not on the sheet of the
    // erased target.
    EXPECT_EQ(links[0].Sheet, 0);
    EXPECT_EQ(links[0].Text, "in Gruppe");
    const std::vector<TOrphanChild> orphans = FindOrphanChildren(doc);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Sheet, 2);
    EXPECT_EQ(orphans[0].Designator, "K2.1");
    EXPECT_EQ(orphans[0].ParentId, k2Id);
}

} // namespace
