// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli renumber on documents written by the document writer, and the duplicate report of
// kavro-cli check.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One component to place. Number is used only when Auto is set and defaults to 9, so an
// auto-numbered part shows as its prefix plus 9 (R9, C9) until renumbered, while {"K", true, 500,
// 100, 5} shows as K5.
struct TPart {
    const char* Designator; // the prefix when auto-numbered
    bool Auto;
    float X, Y;
    int Number = 9;
};

// Builds a component whose body is a 20-unit horizontal line centred on (X, Y) and adds it at the
// end of the sheet, so element order is call order. Auto parts get their number through
// SetDesignatorNumber. Hand-written ones copy the whole designator into the label, so "R3" shows
// as written and blocks the number 3 for the R prefix.
void Put(TSheet& sheet, const TPart& p) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    // The body gives the component its place, so X = -500 puts it at -510..-490, which is the
    // off-sheet part whose R20 the renumbering keeps.
    line->Points = {{p.X - 10, p.Y}, {p.X + 10, p.Y}};
    c->Body->Add(std::move(line));
    c->DesignatorVisible = false;
    c->Designator = QString::fromUtf8(p.Designator);
    c->AutoNum = p.Auto;
    if (p.Auto) {
        c->SetDesignatorNumber(p.Number);
    } else {
        TText& d = *c->DesignatorLabel;
        // Only the text changes; the label's own font, alignment and height are passed back
        // unchanged.
        d.SetTextAndFormat(c->Designator, d.Font, d.Alignment, d.Font.Height);
    }
    sheet.Elements.push_back(std::move(c));
}

// Shown designators of the top-level components in element order; other element types are skipped,
// and group contents are not visited.
QStringList Shown(const TSheet& sheet) {
    QStringList out;
    for (const auto& e : sheet.Elements)
        if (e->TypeCode == etComponent) out << static_cast<const TComponent&>(*e).ShownDesignator();
    return out;
}

// SkipEmptyParts drops the empty piece after the trailing newline, so a report compares as its
// lines alone.
QStringList Lines(const ProcessResult& r) {
    return r.Out().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every file lives in a temporary directory that exists as long as the fixture, so each test
// starts with no inputs or outputs.
class RenumberCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Sheet 1: R and C counted apart, a hand-written R3, K and k, an R off the sheet; sheet 2
    // continues; sheet 3 is reserved.
    QString Plan(const QString& name) {
        TDocument doc;
        TSheet& a = doc.CreateSheet(false);
        // Element order is the order renumbering reports in. The R at x 100 gets R1 and the one at
        // 400 gets R2. R3 is taken by the hand-written part, so the one at 450 gets R4. C, K and k
        // each count from 1 on their own, and the R at -500 is left as R20.
        for (const TPart& p : std::initializer_list<TPart>{{"R", true, 100, 100},
                                                           {"C", true, 200, 100},
                                                           {"R3", false, 300, 100},
                                                           {"R", true, 400, 100},
                                                           {"R", true, 450, 100},
                                                           {"K", true, 500, 100, 5},
                                                           {"k", true, 600, 100, 5},
                                                           {"R", true, -500, 100, 20}})
            Put(a, p);
        // The second sheet's R, which continues the count from sheet 1 (R5) when several sheets
        // are renumbered.
        Put(doc.CreateSheet(false), {"R", true, 100, 100});
        TSheet& reserved = doc.CreateSheet(false);
        // A reserved sheet is passed over by --all-sheets but is renumbered when --sheets names it
        // (R6 in the "1-3" case).
        reserved.ReserveSheet = true;
        Put(reserved, {"R", true, 100, 100});
        // Sheet 1 is the one a run without sheet options works on, per the first case.
        doc.ShowSheet(0);
        const QString path = Path(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function returning a QString.
        EXPECT_TRUE(SaveDocumentFile(doc, path, FileKind::Document));
        return path;
    }

    // Loads a saved document and returns the shown designators sheet by sheet, so one comparison
    // covers every sheet, reserved ones included.
    static std::vector<QStringList> Read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        TDocument doc;
        EXPECT_EQ(ReadDocumentData(doc, f.readAll(), FileKind::Document).Outcome, TLoadOutcome::Ok);
        std::vector<QStringList> sheets;
        for (int i = 0; i < doc.SheetCount(); ++i)
            sheets.push_back(Shown(doc.Sheet(i)));
        return sheets;
    }
};

TEST_F(RenumberCli, OptionsAndSheets) {
    const QString plan = Plan("plan.kav8");
    // Report lines for sheet 1 in element order: the hand-written R3 and the off-sheet R20 produce
    // no line.
    const QStringList first = {"R9 -> R1", "C9 -> C1", "R9 -> R2",
                               "R9 -> R4", "K5 -> K1", "k5 -> k1"};
    // Sheet 1 as saved; used for runs that do not touch it and to show the input file is
    // unchanged.
    const QStringList untouched = {"R9", "C9", "R3", "R9", "R9", "K5", "k5", "R20"};
    struct TCase {
        const char* Name;
        QStringList Args;
        QStringList Out;
        std::vector<QStringList> Sheets;
    } cases[] = {
        {"the current sheet, prefixes apart, R3 skipped, off the sheet kept",
         {},
         first,
         {{"R1", "C1", "R3", "R2", "R4", "K1", "k1", "R20"}, {"R9"}, {"R9"}}},
        {"all sheets: the second continues, the reserved one stays",
         {"--all-sheets"},
         first + QStringList{"R9 -> R5"},
         {{"R1", "C1", "R3", "R2", "R4", "K1", "k1", "R20"}, {"R5"}, {"R9"}}},
        {"a reserved sheet named is used",
         {"--sheets", "1-3"},
         first + QStringList{"R9 -> R5", "R9 -> R6"},
         {{"R1", "C1", "R3", "R2", "R4", "K1", "k1", "R20"}, {"R5"}, {"R6"}}},
        {"prefix K leaves k alone",
         {"--prefix", "K"},
         {"K5 -> K1"},
         {{"R9", "C9", "R3", "R9", "R9", "K1", "k5", "R20"}, {"R9"}, {"R9"}}},
        {"start number",
         {"--sheets", "2", "--start", "10"},
         {"R9 -> R10"},
         {untouched, {"R10"}, {"R9"}}},
        {"columns over a 10 mm grid",
         {"--sheets", "1", "--order", "columns", "--cell", "10"},
         first,
         {{"R1", "C1", "R3", "R2", "R4", "K1", "k1", "R20"}, {"R9"}, {"R9"}}},
    };
    // Every case writes the same output name, and it is removed first so a file left by the
    // previous case cannot satisfy this one.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString out = Path(QStringLiteral("out.kav8"));
        QFile::remove(out);
        // -o writes to a separate file; the plan itself is read only, which the last check
        // confirms.
        const ProcessResult r = RunCli(QStringList{"renumber", plan, "-o", out} + c.Args);
        ASSERT_EQ(r.code, 0) << r.Err().toStdString();
        EXPECT_EQ(Lines(r), c.Out);
        EXPECT_EQ(Read(out), c.Sheets);
    }
    EXPECT_EQ(Read(plan)[0], untouched) << "the input is left as it was";
}

// All parts on sheet 1 of the plan share y = 100, so in the options test column order gives the
// same numbers as the default. This test separates the orders. Columns go left to right, each top
// to bottom: x 100 gives R1 (y 200) and R2 (y 1500), then x 1000 gives R3 (y 50) and R4 (y 100).
// Rows go top to bottom, y 50, 100, 200, 1500, giving R1 to R4 in that order.
TEST_F(RenumberCli, ColumnsNumberTheLeftColumnTopToBottomFirst) {
    TDocument doc;
    TSheet& s = doc.CreateSheet(false);
    Put(s, {"R", true, 1000, 100});
    Put(s, {"R", true, 100, 1500});
    Put(s, {"R", true, 100, 200});
    // Sheet units are tenths of a millimetre, so 50 is 5 mm, exactly one cell edge.
    Put(s, {"R", true, 1000, 50}); // on the border of rows 0 and 1 with 5 mm: the upper cell
    const QString in = Path("columns.kav8"), out = Path("columns-out.kav8");
    ASSERT_TRUE(SaveDocumentFile(doc, in, FileKind::Document));
    ASSERT_EQ(RunCli({"renumber", in, "-o", out, "--order", "columns"}).code, 0);
    EXPECT_EQ(Read(out)[0], QStringList({"R4", "R2", "R1", "R3"}));
    ASSERT_EQ(RunCli({"renumber", in, "-o", out, "--order", "rows"}).code, 0);
    EXPECT_EQ(Read(out)[0], QStringList({"R2", "R4", "R3", "R1"}));
}

// A folder input: only the drawings are renumbered and written, and each report line starts with
// its file name.
TEST_F(RenumberCli, AFolderOfDrawings) {
    QDir(dir.path()).mkdir("in");
    Plan("in/a.kav8");
    Plan("in/b.kav8");
    QFile note(Path("in/readme.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a drawing");
    note.close();
    const ProcessResult r = RunCli({"renumber", Path("in"), "-o", Path("out"), "--prefix", "C"});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // --prefix C limits each file to its one C component.
    EXPECT_EQ(Lines(r), QStringList({"a.kav8: C9 -> C1", "b.kav8: C9 -> C1"}));
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList({"a.kav8", "b.kav8"}));
    // Element 1 of sheet 1 is the C part of Plan.
    EXPECT_EQ(Read(Path("out/b.kav8"))[0][1], "C1");
}

// Usage errors exit with 2, a missing input with 3, and an output folder that does not exist with
// 7. The 1 and 51 cases show that those cell sizes are refused.
TEST_F(RenumberCli, BadArguments) {
    const QString plan = Plan("plan.kav8");
    const QString out = Path("never.kav8");
    const struct {
        QStringList Args;
        int Code;
    } cases[] = {
        {{"renumber", plan}, 2},
        {{"renumber", plan, "-o", out, "--order", "diagonal"}, 2},
        {{"renumber", plan, "-o", out, "--order", "columns", "--cell", "1"}, 2},
        {{"renumber", plan, "-o", out, "--order", "columns", "--cell", "51"}, 2},
        {{"renumber", plan, "-o", out, "--start", "-1"}, 2},
        {{"renumber", plan, "-o", out, "--sheets", "0"}, 2},
        {{"renumber", plan, "-o", out, "--sheets", "4"}, 2},
        // A range at the end of the int range is no endless walk.
        {{"renumber", plan, "-o", out, "--sheets", "2147483600-2147483647"}, 2},
        {{"renumber", plan, "-o", out, "--sheets", "1,,2"}, 2},
        {{"renumber", plan, "-o", out, "--sheets", "1", "--all-sheets"}, 2},
        {{"renumber", Path("missing.kav8"), "-o", out}, 3},
        {{"renumber", plan, "-o", Path("no/folder/x.kav8")}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const ProcessResult r = RunCli(c.Args);
        EXPECT_EQ(r.code, c.Code) << r.Err().toStdString();
        // No failing run may leave an output file behind.
        EXPECT_FALSE(QFile::exists(out));
    }
    // 2-3 is a valid range, so the error comes from the far range. The message gives the sheet
    // count and the first sheet number that does not exist.
    const ProcessResult far =
        RunCli({"renumber", plan, "-o", out, "--sheets", "2-3,2147483600-2147483647"});
    EXPECT_TRUE(far.Err().contains("has 3 sheets; there is no sheet 2147483600"))
        << far.Err().toStdString();
}

// Duplicates count per sheet. The auto R1 and the hand-written R1 on sheet 1 clash, but R2 on
// sheets 1 and 2 does not. The report makes check exit with 1.
TEST_F(RenumberCli, CheckReportsDesignatorsShownTwiceOnOneSheet) {
    TDocument doc;
    TSheet& a = doc.CreateSheet(false);
    a.SheetName = "Steuerung";
    Put(a, {"R", true, 100, 100, 1});
    Put(a, {"R1", false, 200, 100});
    Put(a, {"R", true, 300, 100, 2});
    Put(doc.CreateSheet(false), {"R", true, 100, 100, 2});
    const QString path = Path("twice.kav8");
    ASSERT_TRUE(SaveDocumentFile(doc, path, FileKind::Document));
    ProcessResult r = RunCli({"check", path});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r),
              QStringList({"fine: document, version 80, 2 sheets",
                           "duplicate designator R1 on sheet 1 (Steuerung): 2 components"}));

    // Renumbering leaves none behind.
    ASSERT_EQ(RunCli({"renumber", path, "-o", path, "--all-sheets"}).code, 0);
    // Renumbering with -o equal to the input rewrites it in place, and a second check then exits
    // with 0.
    r = RunCli({"check", path});
    EXPECT_EQ(r.code, 0) << r.Out().toStdString();
}

} // namespace
