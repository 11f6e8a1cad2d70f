// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli xref on documents written by the document writer.
#include "support/processes.h"
#include "support/twosheets.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A component centred on (x, y) with contacts of the given texts there, put at the end of list.
TComponent& Put(TElementList& list, const QString& designator, const QString& value, float x, float y,
              const QStringList& contacts = {}) {
    list.push_back(BuildCentredComponent(designator, value, x, y, contacts));
    // The new component is the last element; the cast relies on BuildCentredComponent making a
    // TComponent.
    return static_cast<TComponent&>(*list.back());
}

// Sheet 1 holds the relay K1 and, in a group, the relay K2. Sheet 3 holds a contact of K1 in
// row 2, column 4 (zones of 280 x 237.5 from (100, 100)); sheet 1 its second one, whose middle
// contact has no text; sheet 2, whose zone numbers start at 0, K2's child in the first zone.
class XrefCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path;

    // Zones: with 280 x 237.5 from (100, 100), the child at (2700, 1900) lies in column
    // (2700-100)/280 = 9.3, so 10, and row (1900-100)/237.5 = 7.6, so 8, which is H: zone H10. The
    // child at (1050, 400) gives 3.4 and 1.3, so B4. The parent K1 at (300, 300) is A1.
    void SetUp() override {
        TDocument d;
        TSheet& first = d.CreateSheet(false);
        d.CreateSheet(false);
        TSheet& third = d.CreateSheet(false);
        TComponent& k1 = Put(first.Elements, "K1", "24V", 300, 300, {"A1", "A2"});
        k1.IsParent = true;
        auto group = std::make_unique<TGroup>();
        TElementList inGroup;
        // K2 is built in a list of its own and moved into the group, so the parent the xref must
        // find sits inside a group.
        TComponent& k2 = Put(inGroup, "K2", "", 2000, 1000);
        k2.IsParent = true;
        group->Add(inGroup.Take(0));
        first.Elements.push_back(std::move(group));
        Put(third.Elements, "K1", "NO", 1050, 400, {"13", "14"}).SetParent(&k1);
        // The empty middle contact is dropped from the contact list, which comes out as "21,22".
        Put(first.Elements, "K1", "NC", 2700, 1900, {"21", "", "22"}).SetParent(&k1);
        TSheet& second = d.Sheet(1);
        // With zone numbering from 0, the child at (101, 101) on sheet 2 lies in zone A0.
        second.ZoneGrid.FirstColumn = 0;
        second.ZoneGrid.FirstRow = 0;
        Put(second.Elements, "K2", "", 101, 101, {"", "43", "44"}).SetParent(&k2);
        path = dir.filePath("relays.kav8");
        ASSERT_TRUE(SaveDocumentFile(d, path, FileKind::Document));
    }
};

// A loaded parent's children are listed as the file holds them: sheet order, element order.
TEST_F(XrefCli, OneTabSeparatedLinePerChild) {
    // Fields per line: parent designator, parent sheet, child designator, child sheet, zone,
    // contacts, child value, sheet.column, and the full reference. The sheet 1 child of K1 comes
    // before the sheet 3 one, and K2's parent sheet is 1 though it is grouped.
    const ProcessResult r = RunCli({"xref", path});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // The output ends with a newline, hence the empty last piece.
    EXPECT_EQ(r.Out().split('\n'),
              (QStringList{"K1\t1\tK1\t1\tH10\t21,22\tNC\t/1.10\t/1.H10-K1:21,22",
                           "K1\t1\tK1\t3\tB4\t13,14\tNO\t/3.4\t/3.B4-K1:13,14",
                           "K2\t1\tK2\t2\tA0\t43,44\t\t/2.0\t/2.A0-K2:43,44", ""}));
}

TEST_F(XrefCli, JsonNamesEveryParentWithItsChildren) {
    const ProcessResult r = RunCli({"xref", path, "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // r.out holds the raw bytes of standard output.
    const QJsonArray parents = QJsonDocument::fromJson(r.out).object()["parents"].toArray();
    ASSERT_EQ(parents.size(), 2);
    const QJsonObject k1 = parents[0].toObject();
    EXPECT_EQ(k1["designator"].toString(), "K1");
    EXPECT_EQ(k1["value"].toString(), "24V");
    EXPECT_EQ(k1["sheet"].toInt(), 1);
    EXPECT_EQ(k1["zone"].toString(), "A1");
    const QJsonArray children = k1["children"].toArray();
    ASSERT_EQ(children.size(), 2);
    // Index 1, because the sheet 1 child is listed first.
    const QJsonObject onSheet3 = children[1].toObject();
    EXPECT_EQ(onSheet3["designator"].toString(), "K1");
    EXPECT_EQ(onSheet3["sheet"].toInt(), 3);
    EXPECT_EQ(onSheet3["zone"].toString(), "B4");
    EXPECT_EQ(onSheet3["contacts"].toString(), "13,14");
    EXPECT_EQ(onSheet3["value"].toString(), "NO");
    EXPECT_EQ(onSheet3["sheetColumn"].toString(), "/3.4");
    EXPECT_EQ(onSheet3["reference"].toString(), "/3.B4-K1:13,14");
    EXPECT_EQ(parents[1].toObject()["children"].toArray()[0].toObject()["reference"].toString(),
              "/2.A0-K2:43,44");
}

// Usage errors exit with 2, a missing file with 3, and a file that is no drawing with 4.
TEST_F(XrefCli, FailuresHaveTheirExitCodes) {
    QFile junk(dir.filePath("junk.kav8"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a drawing at all");
    junk.close();
    struct TCase {
        const char* Name;
        QStringList Args;
        int Code;
    } cases[] = {
        {"unknown format", {"xref", path, "--format", "csv"}, 2},
        {"format without value", {"xref", path, "--format"}, 2},
        {"no file", {"xref"}, 2},
        {"missing file", {"xref", dir.filePath("none.kav8")}, 3},
        {"not a drawing", {"xref", junk.fileName()}, 4},
    };
    for (const TCase& c : cases) {
        const ProcessResult r = RunCli(c.Args);
        EXPECT_EQ(r.code, c.Code) << c.Name;
        // On failure nothing goes to standard output and exactly one line goes to standard error.
        EXPECT_TRUE(r.out.isEmpty()) << c.Name;
        EXPECT_EQ(r.Err().count('\n'), 1) << c.Name << ": " << r.Err().toStdString();
    }
}

// A component that is no parent gives empty TSV output, and JSON output with an empty parents
// array.
TEST(XrefCliEmpty, DocumentWithoutParentsPrintsNothing) {
    QTemporaryDir dir;
    TDocument d;
    Put(d.CreateSheet(false).Elements, "R1", "1k", 500, 500);
    const QString path = dir.filePath("plain.kav8");
    ASSERT_TRUE(SaveDocumentFile(d, path, FileKind::Document));
    const ProcessResult tsv = RunCli({"xref", path});
    EXPECT_EQ(tsv.code, 0);
    EXPECT_TRUE(tsv.out.isEmpty());
    const ProcessResult json = RunCli({"xref", path, "--format", "json"});
    EXPECT_EQ(json.code, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(json.out).object()["parents"].toArray().isEmpty());
}

} // namespace
