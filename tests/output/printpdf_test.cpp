// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include "document/document.h"
#include "elements/rectangle.h"
#include "elements/text.h"
#include "output/pdfoutline.h"
#include "output/export.h"
#include "output/printpdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a left-aligned text element placed at `at`. The unique_ptr passes ownership to the sheet
// or list that receives it.
std::unique_ptr<TText> text(const QString& s, TRPoint at) {
    auto t = std::make_unique<TText>();
    t->SetTextAndFormat(s, t->Font, taLeft, 40);
    t->PlaceAt(at);
    return t;
}

// The rectangle starts at the origin and spans w by h world units. Ten units make one millimetre
// here, so 4200 by 2970 covers a 420 by 297 mm sheet.
std::unique_ptr<TRectangle> frame(float w, float h) {
    auto r = std::make_unique<TRectangle>(TRRect{0, 0, w, h});
    r->ResetStyle();
    return r;
}

// An A3 landscape sheet spread over 2 x 1 pages with 10 mm overlap (a frame fills the sheet, a
// word sits where the pages overlap), a normal A4 sheet and a reserved sheet.
void makeDocument(TDocument& doc) {
    // Sheet creation order sets the indices used below: Banner is 0, Normal is 1 and Reserve is 2.
    // Selection text such as "3" counts from one.
    TSheet& a3 = doc.CreateSheet(false);
    a3.SheetName = QStringLiteral("Banner");
    a3.SheetWidth = 420;
    a3.SheetHeight = 297;
    a3.PrintLayout.PagesAcross = 2;
    a3.PrintLayout.Overlap = 10;
    a3.Elements.push_back(frame(4200, 2970));
    // 2880 units is 288 mm. The first 297 mm wide page ends at 297 mm, and the second starts 10 mm
    // earlier at 287 mm, so the word lies in the strip both pages print.
    a3.Elements.push_back(text(QStringLiteral("K5"), {2880, 1000}));
    TSheet& a4 = doc.CreateSheet(false);
    a4.SheetName = QStringLiteral("Normal");
    a4.Elements.push_back(text(QStringLiteral("K17"), {500, 500}));
    TSheet& reserved = doc.CreateSheet(false);
    reserved.SheetName = QStringLiteral("Reserve");
    // A reserved sheet is left out when everything is printed. It still prints when named in a
    // selection or passed by index.
    reserved.ReserveSheet = true;
    reserved.Elements.push_back(text(QStringLiteral("SPARE"), {500, 500}));
    doc.ShowSheet(0);
}

// The words of each page with their left edge in points, from pdftotext's boxes.
std::vector<std::vector<std::pair<QString, double>>> wordsByPage(const QString& pdf) {
    // Runs pdftotext with -bbox, which writes an HTML-like listing to stdout. Each "<page" match
    // opens a new inner vector. Each word match appends its text (group 2) and xMin (group 1) to
    // the latest page. Words seen before any page are dropped. If the tool gives no output, the
    // result is empty.
    const ProcessResult r =
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<std::pair<QString, double>>> pages;
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"(-?[0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(r.Out()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().emplace_back(m.captured(2), m.captured(1).toDouble());
    }
    return pages;
}

// The word's left edge; NaN when the page does not hold it.
double wordX(const std::vector<std::pair<QString, double>>& page, const QString& w) {
    // Linear search that returns the first word with this text. A word printed twice on one page
    // reports only its first position.
    for (const auto& [text, x] : page)
        if (text == w) return x;
    // NaN makes EXPECT_NEAR fail for a missing word, and std::isnan can test for absence on
    // purpose.
    return std::nan("");
}

int pageCount(const QString& pdf) {
    // Returns -1 when pdfinfo's output has no "Pages:" line, for example for an unreadable file.
    // That value never equals a real count.
    const ProcessResult r = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(r.Out());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// All three programs are needed. Tests that inspect the written PDF skip instead of failing when
// any of them is missing.
bool havePdfTools() {
    return HaveTool(QStringLiteral("pdfinfo")) && HaveTool(QStringLiteral("pdftotext")) &&
           HaveTool(QStringLiteral("qpdf"));
}

} // namespace

TEST(PrintPdf, BannerPagesOverlapAndTextsStayText) {
    if (!havePdfTools()) GTEST_SKIP() << "poppler-utils or qpdf not installed";
    QTemporaryDir dir;
    TDocument doc;
    makeDocument(doc);
    const QString out = dir.filePath(QStringLiteral("print.pdf"));
    TPdfPrintOptions options;
    // TPrintRange::All ignores the empty selection text and leaves out the reserved sheet.
    const std::vector<TPrintItem> items =
        PrintItemsOf(doc, SheetsToPrint(doc, TPrintRange::All, {}), options);
    QString error;
    ASSERT_TRUE(PrintItemsToPdf(items, options, out, &error)) << error.toStdString();
    // Two pages come from the banner sheet and one from Normal. Reserve adds none.
    EXPECT_EQ(pageCount(out), 3);
    // An exit code of 0 from `qpdf --check` means the file's structure parsed without errors.
    EXPECT_EQ(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), out}).code, 0);

    // A4 landscape without margins: the second page starts 287 mm on, 10 mm before the first
    // page's edge, so the word at 288 mm shows on both, 287 mm further left on the second.
    const auto pages = wordsByPage(out);
    ASSERT_EQ(pages.size(), 3u);
    // Points per millimetre, about 2.835. 288 mm is about 816.4 pt and 1 mm about 2.8 pt.
    const double mmPt = 72 / 25.4;
    const double first = wordX(pages[0], QStringLiteral("K5"));
    const double second = wordX(pages[1], QStringLiteral("K5"));
    EXPECT_NEAR(first, 288 * mmPt, 1.5);
    EXPECT_NEAR(second, 1 * mmPt, 1.5);
    EXPECT_NEAR(wordX(pages[2], QStringLiteral("K17")), 0, 0.5);
    // The third page is the Normal sheet, so the reserved sheet's word must not appear anywhere on
    // it.
    EXPECT_TRUE(std::isnan(wordX(pages[2], QStringLiteral("SPARE"))));

    // A reserved sheet prints when it is listed.
    const std::vector<TPrintItem> listed =
        PrintItemsOf(doc, SheetsToPrint(doc, TPrintRange::Selection, QStringLiteral("3")), options);
    ASSERT_TRUE(PrintItemsToPdf(listed, options, out, &error));
    EXPECT_NEAR(wordX(wordsByPage(out).at(0), QStringLiteral("SPARE")), 0, 0.5);
}

TEST(PrintPdf, FitAndCentreWorkOnCopies) {
    TDocument doc;
    makeDocument(doc);
    TPdfPrintOptions options;
    options.Fit = true;
    // PrintItemsOf is expected to apply Fit to the item's copy of the layout. The sheet's own
    // PrintLayout keeps UseScale 0 and 100 percent.
    const std::vector<TPrintItem> items = PrintItemsOf(doc, {0}, options);
    EXPECT_EQ(items[0].Layout.UseScale, 1);
    EXPECT_EQ(doc.Sheet(0).PrintLayout.UseScale, 0);
    EXPECT_EQ(doc.Sheet(0).PrintLayout.ScalePercent, 100);
}

TEST(PrintPdf, ExportHasOnePagePerSheetAndAnOutline) {
    if (!havePdfTools()) GTEST_SKIP() << "poppler-utils or qpdf not installed";
    QTemporaryDir dir;
    TDocument doc;
    makeDocument(doc);
    const QString out = dir.filePath(QStringLiteral("sheets.pdf"));
    QString error;
    // Exporting by explicit index includes the reserved sheet. Each sheet becomes one page at its
    // own paper size, so the banner is not split.
    ASSERT_TRUE(ExportSheetsToPdf(doc, {0, 1, 2}, QStringLiteral("plan.kav8"), out, &error));
    EXPECT_EQ(pageCount(out), 3);
    const ProcessResult info = RunProgram(QStringLiteral("pdfinfo"), {out});
    EXPECT_TRUE(info.Out().contains(QLatin1String("plan.kav8"))) << info.out.toStdString();
    EXPECT_TRUE(info.Out().contains(QRegularExpression(QStringLiteral("Creator:\\s+Kavro"))));
    // A3 landscape page: 420 x 297 mm.
    EXPECT_TRUE(info.Out().contains(QLatin1String("1191 x 842 pts"))) << info.out.toStdString();
    const auto pages = wordsByPage(out);
    ASSERT_EQ(pages.size(), 3u);
    // With no page split, K5 keeps its 288 mm distance from the left edge.
    EXPECT_NEAR(wordX(pages[0], QStringLiteral("K5")), 288 * 72 / 25.4, 1.5);

    // The page checks above have already run. Only the outline check depends on the optional
    // library.
    if (!PdfOutlinesSupported()) GTEST_SKIP() << "built without the outline library";
    const ProcessResult json = RunProgram(
        QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), out});
    const QString o = json.Out();
    // indexOf returns -1 for a missing title, so `a >= 0` fails then. `b > a` and `c > b` require
    // the entries in sheet order.
    const qsizetype a = o.indexOf(QLatin1String("\"title\": \"Banner\""));
    const qsizetype b = o.indexOf(QLatin1String("\"title\": \"Normal\""));
    const qsizetype c = o.indexOf(QLatin1String("\"title\": \"Reserve\""));
    EXPECT_TRUE(a >= 0 && b > a && c > b) << o.toStdString();
}

TEST(PrintPdf, FailedWriteLeavesNothingAndSaysWhy) {
    QTemporaryDir dir;
    TDocument doc;
    makeDocument(doc);
    // The "missing" folder is never created, so opening the output file must fail.
    const QString out = dir.filePath(QStringLiteral("missing/print.pdf"));
    QString error;
    int systemError = 0;
    const std::vector<TPrintItem> items = PrintItemsOf(doc, {1}, {});
    EXPECT_FALSE(PrintItemsToPdf(items, {}, out, &error, &systemError));
    // A failed open should report the operating system's error code, not just false.
    EXPECT_NE(systemError, 0);
    EXPECT_TRUE(error.contains(out)) << error.toStdString();
    // The sheet export is checked against the same unreachable path after the print path.
    EXPECT_FALSE(ExportSheetsToPdf(doc, {0}, {}, out, &error, &systemError));
    // Zero entries means neither call left a partial file or created the missing folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

namespace {
// The first page's size in points, from pdfinfo.
QSizeF pageSizePt(const QString& pdf) {
    const ProcessResult r = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(r.Out());
    // QSizeF() is the invalid size (-1, -1), which fails the size comparisons when pdfinfo shows
    // no page size.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}
} // namespace

TEST(PrintPdf, AnExportAreaIsOnePageOfItsSizeAtOneToOne) {
    if (!havePdfTools()) GTEST_SKIP() << "poppler-utils or qpdf not installed";
    QTemporaryDir dir;
    TElementList sheet;
    sheet.push_back(text(QStringLiteral("K5"), {2880, 1000}));
    sheet.push_back(text(QStringLiteral("K17"), {500, 500}));
    const double mmPt = 72 / 25.4;
    const struct {
        const char* Name;
        std::vector<TElement*> Elements;
        TExportRegion Region;
        // NaN here expects K5 to be absent from the page.
        double K5At; // mm from the page's left edge; NaN: not on the page
        bool K17;
    } cases[] = {
        {"A3 page", ElementPointers(sheet), PageRegion(420, 297), 288, true},
        {"an area around K5", ElementPointers(sheet), {{2000, 500}, 100, 60}, 88, false},
        {"only K17 of the page", {sheet[1].get()}, PageRegion(420, 297), std::nan(""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case writes the same file name. Each case overwrites the last before its checks.
        const QString out = dir.filePath(QStringLiteral("area.pdf"));
        TExportOptions options;
        options.Format = TExportFormat::PDF;
        QString error;
        ASSERT_TRUE(ExportElements(c.Elements, c.Region, options, out, &error))
            << error.toStdString();
        EXPECT_EQ(pageCount(out), 1);
        EXPECT_EQ(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), out}).code, 0);
        const QSizeF page = pageSizePt(out);
        // At one to one, the page is exactly the region's size in millimetres converted to points.
        EXPECT_NEAR(page.width(), c.Region.WidthMm * mmPt, 0.5);
        EXPECT_NEAR(page.height(), c.Region.HeightMm * mmPt, 0.5);
        const auto pages = wordsByPage(out);
        ASSERT_EQ(pages.size(), 1u);
        const double k5 = wordX(pages[0], QStringLiteral("K5"));
        if (std::isnan(c.K5At))
            EXPECT_TRUE(std::isnan(k5));
        else
            EXPECT_NEAR(k5, c.K5At * mmPt, 1.5);
        // Compares presence with the expected flag, so both a missing and an unexpected K17 fail.
        EXPECT_EQ(!std::isnan(wordX(pages[0], QStringLiteral("K17"))), c.K17);
    }
}

TEST(PrintPdf, AFailedAreaExportLeavesNothingAndSaysWhy) {
    QTemporaryDir dir;
    TElementList sheet;
    sheet.push_back(text(QStringLiteral("K5"), {500, 500}));
    // As in the sheet export case, the parent folder is absent, so the area export must fail too.
    const QString out = dir.filePath(QStringLiteral("missing/area.pdf"));
    TExportOptions options;
    options.Format = TExportFormat::PDF;
    QString error;
    int systemError = 0;
    EXPECT_FALSE(ExportElements(ElementPointers(sheet), PageRegion(210, 297), options, out, &error,
                                &systemError));
    EXPECT_NE(systemError, 0);
    EXPECT_TRUE(error.contains(out)) << error.toStdString();
    // The failed area export must leave the temporary folder empty.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}
