// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/polyline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes its own document into a fresh temporary directory, so output files from one
// test never affect another.
class CliPrint : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Three A4 landscape sheets with a line each; the second line runs off the A4 paper, the
    // third sheet is reserved.
    QString MakeDocument() const {
        TDocument doc;
        for (int i = 0; i < 3; ++i) {
            TSheet& s = doc.CreateSheet(false);
            s.SheetName = QStringLiteral("S%1").arg(i + 1);
            auto p = std::make_unique<TPolyLine>();
            p->ResetStyle();
            // Only sheet S2's line reaches x 5000, which is 490 mm at a tenth of a millimetre per
            // unit and far beyond A4 landscape; the other lines end at 1000.
            p->Points = {{100, 100}, {i == 1 ? 5000.f : 1000.f, 100}};
            s.Elements.push_back(std::move(p));
        }
        // The reserved third sheet is left out by --all-sheets when printing but can still be
        // named in --sheets.
        doc.Sheet(2).ReserveSheet = true;
        doc.ShowSheet(0);
        EXPECT_TRUE(SaveDocumentFile(doc, Path("plan.kav8"), FileKind::Document));
        return Path("plan.kav8");
    }

    // Returns -1 when pdfinfo prints no "Pages:" line, for example when the PDF was never written,
    // so the page count comparison fails instead of passing by accident.
    int Pages(const QString& pdf) const {
        const ProcessResult r = RunProgram(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(r.Out());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

} // namespace

TEST_F(CliPrint, ChoosesSheetsAndReportsClippedOnes) {
    if (!HaveTool(QStringLiteral("pdfinfo"))) GTEST_SKIP() << "pdfinfo not installed";
    const QString in = MakeDocument();
    const QString out = Path("out.pdf");
    const struct {
        const char* Name;
        QStringList Options;
        int Pages;
        int ClippedLines;
    } cases[] = {
        {"current sheet by default", {}, 1, 0},
        {"all sheets skip the reserved one", {"--all-sheets"}, 2, 1},
        {"a list with a blank", {"--sheets", "1, 3"}, 2, 0},
        {"a range", {"--sheets", "2-3"}, 2, 1},
        {"fit mends the clipped sheet", {"--all-sheets", "--fit"}, 2, 0},
    };
    for (const auto& c : cases) {
        // Deleting the previous case's PDF keeps a stale file from satisfying this case's page
        // count.
        QFile::remove(out);
        const ProcessResult r = RunCli(QStringList{"print", in, "-o", out} + c.Options);
        EXPECT_EQ(r.code, 0) << c.Name << ": " << r.err.toStdString();
        EXPECT_EQ(Pages(out), c.Pages) << c.Name;
        // Counts clip warnings on stderr. Only S2 can produce one, so the count is 1 exactly when
        // S2 is printed without --fit.
        EXPECT_EQ(r.err.count("is clipped (right)"), c.ClippedLines) << c.Name << r.err.toStdString();
    }
    // --fit leaves the file as it was.
    const ProcessResult again = RunCli({"print", in, "-o", out, "--sheets", "2"});
    EXPECT_EQ(again.err.count("sheet 2 \"S2\" is clipped"), 1) << again.err.toStdString();
}

// Needs no pdfinfo, since no case may produce a PDF. Usage errors exit 2, a sheet list matching no
// sheet exits 1, and an unwritable output path exits 7.
TEST_F(CliPrint, RefusesBadArgumentsAndUnwritableFiles) {
    const QString in = MakeDocument();
    const struct {
        const char* Name;
        QStringList Args;
        int Code;
    } cases[] = {
        {"no output", {"print", in}, 2},
        {"unknown paper", {"print", in, "-o", Path("a.pdf"), "--paper", "B5"}, 2},
        {"two ranges", {"print", in, "-o", Path("a.pdf"), "--current", "--all-sheets"}, 2},
        {"a list naming no sheet", {"print", in, "-o", Path("a.pdf"), "--sheets", "7"}, 1},
        {"missing folder", {"print", in, "-o", Path("none/a.pdf")}, 7},
        {"export to PDF with a resolution", {"export", in, "-o", Path("a.pdf"), "--dpi", "300"}, 2},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunCli(c.Args);
        EXPECT_EQ(r.code, c.Code) << c.Name << ": " << r.err.toStdString();
        // Each refusal is a single line on stderr.
        EXPECT_EQ(r.err.count('\n'), 1) << c.Name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("a.pdf"))) << c.Name;
    }
    // The count covers only files, so the directory holding nothing but plan.kav8 means no failing
    // run left output behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // the document alone
}

// Unlike print, export with --all-sheets keeps the reserved sheet, so the PDF has 3 pages.
TEST_F(CliPrint, ExportWritesEverySheetIntoOnePdf) {
    if (!HaveTool(QStringLiteral("pdfinfo"))) GTEST_SKIP() << "pdfinfo not installed";
    const QString in = MakeDocument();
    const ProcessResult r = RunCli({"export", in, "-o", Path("all.pdf"), "--all-sheets"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Pages(Path("all.pdf")), 3);
    EXPECT_EQ(RunCli({"export", in, "-o", Path("one.pdf"), "--sheet", "2"}).code, 0);
    EXPECT_EQ(Pages(Path("one.pdf")), 1);
}

TEST_F(CliPrint, ExportOfAllElementsIsOnePageOfTheirAreaPerSheet) {
    if (!HaveTool(QStringLiteral("pdfinfo"))) GTEST_SKIP() << "pdfinfo not installed";
    const QString in = MakeDocument();
    ProcessResult r =
        RunCli({"export", in, "-o", Path("area.pdf"), "--sheet", "2", "--area", "all"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Pages(Path("area.pdf")), 1);
    // The 490 mm line with 4 mm on either side (and its width): about 498 x 8 mm.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(RunProgram(QStringLiteral("pdfinfo"), {Path("area.pdf")}).Out());
    ASSERT_TRUE(m.hasMatch());
    // pdfinfo reports points, and 25.4 / 72 turns them into millimetres; for example, 1411.65 pts
    // gives 498 mm.
    EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, 498, 2);
    EXPECT_NEAR(m.captured(2).toDouble() * 25.4 / 72, 8, 2);

    // With several sheets and --area all, the output name gets a "-n" suffix per sheet, producing
    // one single-page PDF for each.
    r = RunCli({"export", in, "-o", Path("each.pdf"), "--all-sheets", "--area", "all"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char* name : {"each-1.pdf", "each-2.pdf", "each-3.pdf"})
        EXPECT_EQ(Pages(Path(name)), 1) << name;
    // Selection is refused with the usage code, and no file is created.
    EXPECT_EQ(RunCli({"export", in, "-o", Path("x.pdf"), "--area", "selection"}).code, 2);
    EXPECT_FALSE(QFile::exists(Path("x.pdf")));
}
