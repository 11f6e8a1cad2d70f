// SPDX-License-Identifier: GPL-3.0-or-later
// Zone positions of components and the cells of the contact mirror, on documents built in code.
#include "document/document.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "schematic/xref.h"
#include "support/twosheets.h"

#include <gtest/gtest.h>

namespace {

// Moves the component into the sheet's element list and returns a reference to it; the reference
// stays valid after later push_backs, because the vector only moves the owning pointer and not the
// component.
TComponent& Put(TSheet& sheet, std::unique_ptr<TComponent> c) {
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}

// The default zone grid: 10 columns of 280 and 8 rows of 237.5 units from (100, 100). Zone
// column 4 starts at x 940, zone row 2 at y 337.5.
class Xref : public ::testing::Test {
protected:
    // A fresh document for each test. SetUp gives it three sheets, so sheet index 2 is the sheet
    // numbered 3 in the expected texts.
    TDocument doc;
    // The component on the first sheet that SetUp marks as a parent and links the child to.
    TComponent* parent = nullptr;
    TComponent* child = nullptr; // sheet 3, row 2, column 4

    // The interface language is process-wide and the expected cell texts such as "Blatt 3" are
    // German, so each test starts from German.
    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        for (const char* name : {"Steuerung", "Licht", "Antrieb"})
            doc.CreateSheet(false).SheetName = QString::fromLatin1(name);
        parent = &Put(doc.Sheet(0), BuildCentredComponent("K1", "24V", 300, 300, {"A1", "A2"}));
        parent->IsParent = true;
        // Centred at (1050, 400): 1050 lies in 940..1220 and 400 in 337.5..575, which is the zone
        // written B4 in the full reference.
        child = &Put(doc.Sheet(2), BuildCentredComponent("K1", "NO", 1050, 400, {"13", "14"}));
        child->SetParent(parent);
    }
};

// Every mirror cell code is read for the child, which sits on a different sheet from its parent.
TEST_F(Xref, CellsOfAChildOnAnotherSheet) {
    TMirrorOptions numbersRowsLettersColumns;
    numbersRowsLettersColumns.RowStyle = TZoneStyle::Numbers;
    numbersRowsLettersColumns.ColumnStyle = TZoneStyle::Letters;
    TMirrorOptions noSlash;
    noSlash.Slash = false;
    const TMirrorOptions standard;
    // Options is held by reference; the three option sets above outlive the loop that reads them.
    struct TCase {
        const char* Name;
        int Code;
        const TMirrorOptions& Options;
        QString Expected;
    } cases[] = {
        {"designator", mcDesignator, standard, "K1"},
        {"contacts", mcContacts, standard, "13,14"},
        {"value", mcValue, standard, "NO"},
        {"sheet number", mcSheetNumber, standard, "Blatt 3"},
        {"sheet label", mcSheetName, standard, "Antrieb"},
        {"row letters, column numbers", mcRowColumn, standard, "B / 4"},
        {"row numbers, column letters", mcRowColumn, numbersRowsLettersColumns, "2 / D"},
        {"sheet.column with slash", mcSheetColumn, standard, "/3.4"},
        {"sheet.column without slash", mcSheetColumn, noSlash, "3.4"},
        {"full reference", mcFullReference, standard, "/3.B4-K1:13,14"},
        {"full reference, slash only for sheet.column", mcFullReference, noSlash, "/3.B4-K1:13,14"},
        {"full reference in the other styles", mcFullReference, numbersRowsLettersColumns,
         "/3.2D-K1:13,14"},
        {"unknown code", 9, standard, ""},
    };
    // Trace of "/3.B4-K1:13,14": sheet index 2 gives 3, row 2 gives B and column 4 gives 4, then
    // come the designator and the contacts joined by a comma. The full reference keeps its slash
    // even with Slash off; only the sheet.column cell drops it. Code 9 matches no cell and yields
    // an empty text.
    for (const TCase& c : cases)
        EXPECT_EQ(MirrorCell(doc, *child, c.Code, c.Options), c.Expected) << c.Name;
}

// With page numbers on, the sheet label gets the "3: " prefix and "<NAME>" is replaced by the user
// variable. The number cell follows the English language set here, "Page" instead of "Blatt".
TEST_F(Xref, SheetNumberAndLabelFollowTheDocument) {
    doc.SheetPageNumbers = true;
    doc.Sheet(2).SheetName = QStringLiteral("<NAME>");
    doc.UserVariables = {{QStringLiteral("NAME"), QStringLiteral("Pumpe")}};
    SetInterfaceLanguage(LangEnglish);
    EXPECT_EQ(MirrorCell(doc, *child, mcSheetNumber, {}), "Page 3");
    EXPECT_EQ(MirrorCell(doc, *child, mcSheetName, {}), "3: Pumpe");
}

// Each case builds a one-sheet document with the default grid and a component centred at (X, Y).
// Letters count on from the first number, so first number 5 and zone index 1 give 6 and F. With a
// first number of 0 the letters run one ahead, so zone 0 is still A. For column 27, X 2850 falls
// in zone index 9, and 18 + 9 = 27 comes after Z as AA.
TEST(XrefZone, RowAndColumnTextsOfTheGrid) {
    struct TCase {
        const char* Name;
        int FirstColumn, FirstRow;
        double X, Y;
        QString ColumnNumber, ColumnLetters, RowNumber, RowLetters;
    } cases[] = {
        {"first zone, first numbers 1", 1, 1, 101, 101, "1", "A", "1", "A"},
        {"first column number 0 still starts at A", 0, 1, 101, 101, "0", "A", "1", "A"},
        {"first row number 0 still starts at A", 1, 0, 101, 400, "1", "A", "1", "B"},
        {"first numbers 5", 5, 5, 1050, 400, "8", "H", "6", "F"},
        {"column 27 is AA", 18, 1, 2850, 101, "27", "AA", "1", "A"},
        {"left of and above the grid: no letters", 1, 1, 50, 50, "0", "", "0", ""},
        {"on the right edge: the zone after the last", 1, 1, 2900, 2000, "11", "K", "9", "I"},
    };
    // A point left of or above the grid still counts as found, with number 0 and no letter. A
    // point exactly on the right or bottom edge, (2900, 2000), lands in the zone after the last
    // one: 11 and 9, K and I.
    for (const TCase& c : cases) {
        TDocument doc;
        TSheet& sheet = doc.CreateSheet(false);
        sheet.ZoneGrid.FirstColumn = c.FirstColumn;
        sheet.ZoneGrid.FirstRow = c.FirstRow;
        // BuildCentredComponent takes float coordinates, so the doubles from the table are
        // narrowed here.
        const TComponent& part = Put(sheet, BuildCentredComponent("X1", {}, float(c.X), float(c.Y)));
        const TZonePosition z = ComponentZone(doc, part);
        // ASSERT ends the test on a case that is not found, because the text checks below would
        // mean nothing for it.
        ASSERT_TRUE(z.Found()) << c.Name;
        EXPECT_EQ(z.ColumnText(TZoneStyle::Numbers), c.ColumnNumber) << c.Name;
        EXPECT_EQ(z.ColumnText(TZoneStyle::Letters), c.ColumnLetters) << c.Name;
        EXPECT_EQ(z.RowText(TZoneStyle::Numbers), c.RowNumber) << c.Name;
        EXPECT_EQ(z.RowText(TZoneStyle::Letters), c.RowLetters) << c.Name;
    }
}

// The zone comes from the body's centre at (101, 101), just inside the first zone.
TEST(XrefZone, PositionIsTheCentreOfTheBodyNotOfTheLabels) {
    TDocument doc;
    TSheet& sheet = doc.CreateSheet(false);
    TComponent& part = Put(sheet, BuildCentredComponent("X1", "a long value text", 101, 101));
    // Labels far into another zone do not move the component.
    part.DesignatorLabel->PlaceAt({2500, 1800});
    part.ValueLabel->PlaceAt({2500, 1800});
    const TZonePosition z = ComponentZone(doc, part);
    EXPECT_EQ(z.ColumnText(TZoneStyle::Numbers), "1");
    EXPECT_EQ(z.RowText(TZoneStyle::Letters), "A");

    // A default-built component that is on no sheet has no zone, and its texts are then empty.
    const TComponent loose;
    const TZonePosition nowhere = ComponentZone(doc, loose);
    EXPECT_FALSE(nowhere.Found());
    EXPECT_EQ(nowhere.ColumnText(TZoneStyle::Numbers), "");
}

// Contact texts are joined by commas and empty ones are skipped, so no leading, trailing or
// doubled comma appears. Without a non-empty contact the result is empty.
TEST(XrefContacts, EmptyContactTextsLeaveNoComma) {
    struct TCase {
        const char* Name;
        QStringList Contacts;
        QString Expected;
    } cases[] = {
        {"two", {"13", "14"}, "13,14"},
        {"empty between", {"13", "", "14"}, "13,14"},
        {"empty first", {"", "13", "14"}, "13,14"},
        {"empty last", {"13", "14", ""}, "13,14"},
        {"only empty", {"", ""}, ""},
        {"none", {}, ""},
    };
    // The component from BuildCentredComponent is a temporary that lives until the end of the full
    // expression, which is long enough for ContactsText to read it.
    for (const TCase& c : cases)
        EXPECT_EQ(ContactsText(*BuildCentredComponent("K1", {}, 0, 0, c.Contacts)), c.Expected) << c.Name;
}

// The child linked first comes first even though its sheet is later, and the cells follow
// o.Columns. For the second child at (2700, 1900), (2700 - 100) / 280 = 9.3 gives column 10 and
// (1900 - 100) / 237.5 = 7.6 gives row H. Its empty contact is left out of "21,22".
TEST_F(Xref, RowsFollowTheChildrenListAndTheColumnOrder) {
    TComponent& second = Put(doc.Sheet(0), BuildCentredComponent("K1", "NC", 2700, 1900, {"21", "", "22"}));
    second.SetParent(parent);
    TMirrorOptions o;
    o.Columns = {mcFullReference, mcDesignator, mcValue};
    const std::vector<QStringList> rows = ContactMirrorRows(doc, *parent, o);
    const std::vector<QStringList> expected{{"/3.B4-K1:13,14", "K1", "NO"},
                                            {"/1.H10-K1:21,22", "K1", "NC"}};
    EXPECT_EQ(rows, expected);
    // The preview joins each row's cells with tabs and ends every row with one more tab.
    EXPECT_EQ(ContactMirrorPreview(rows),
              (QStringList{"/3.B4-K1:13,14\tK1\tNO\t", "/1.H10-K1:21,22\tK1\tNC\t"}));

    // A component that is not a parent gets no rows.
    const TComponent& lonely = Put(doc.Sheet(1), BuildCentredComponent("K9", {}, 500, 500));
    EXPECT_TRUE(ContactMirrorRows(doc, lonely, o).empty());
}

// Captions come from the current language, and code 0 names no column, so it gets an empty
// caption. German is set again at the end because the setting is global and outlives this test.
TEST(XrefCaptions, ColumnCaptionsFollowTheLanguage) {
    SetInterfaceLanguage(LangEnglish);
    EXPECT_EQ(MirrorColumnCaption(mcDesignator), "Identifier");
    EXPECT_EQ(MirrorColumnCaption(mcSheetColumn), "Page.column");
    EXPECT_EQ(MirrorColumnCaption(mcFullReference), "/Page.coordinate-identifier:contacts");
    SetInterfaceLanguage(LangFrench);
    EXPECT_EQ(MirrorColumnCaption(mcContacts), "Contacts");
    EXPECT_EQ(MirrorColumnCaption(mcValue), "Valeur");
    EXPECT_EQ(MirrorColumnCaption(0), "");
    SetInterfaceLanguage(LangGerman);
}

// Parents are listed by sheet and then by element order within a sheet, and one inside a group
// counts too. That gives parent and K2 on sheet 0, then K3 on sheet 1. S1 is not a parent and is
// left out.
TEST_F(Xref, ParentsInSheetAndElementOrderNestedIncluded) {
    auto group = std::make_unique<TGroup>();
    auto inGroup = BuildCentredComponent("K3", {}, 500, 500);
    inGroup->IsParent = true;
    // The pointer is taken before the move, because inGroup is empty afterwards.
    const TComponent* k3 = inGroup.get();
    group->Add(std::move(inGroup));
    doc.Sheet(1).Elements.push_back(std::move(group));
    TComponent& k2 = Put(doc.Sheet(0), BuildCentredComponent("K2", {}, 600, 600));
    k2.IsParent = true;
    Put(doc.Sheet(0), BuildCentredComponent("S1", {}, 700, 700)); // no parent
    EXPECT_EQ(DocumentParents(doc), (std::vector<const TComponent*>{parent, &k2, k3}));
}

} // namespace
