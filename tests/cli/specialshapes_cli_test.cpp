// SPDX-License-Identifier: GPL-3.0-or-later
// Every special-shape figure on one sheet, exported by kavro-cli as SVG (drawn by rsvg-convert)
// and as PNG: each figure shows in its place in both.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "editor/specialshapes.h"
#include "elements/shape.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An A4 landscape sheet of 2970 x 2100 units (tenths of a millimetre) cut into 6 x 3 cells of 495
// x 700. That gives 18 cells for the 17 figures.
constexpr int kColumns = 6, kRows = 3;
constexpr double kCellW = 2970.0 / kColumns, kCellH = 2100.0 / kRows;

// Counts pixels that are both mostly opaque (alpha over 128) and dark (grey under 160) inside a
// rectangle given in fractions of the image. White paper and faint anti-aliased fringes add
// nothing. The rectangle is clamped to the image.
int InkIn(const QImage& img, const QRectF& fraction) {
    const QRect r(int(fraction.left() * img.width()), int(fraction.top() * img.height()),
                  int(fraction.width() * img.width()), int(fraction.height() * img.height()));
    int ink = 0;
    // QRect::bottom() is top + height - 1, so the inclusive bounds cover exactly height rows.
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x) {
            const QRgb c = img.pixel(x, y);
            ink += qAlpha(c) > 128 && qGray(c) < 160;
        }
    return ink;
}

TEST(SpecialShapesExport, EveryFigureRendersInSvgAndPng) {
    if (!HaveTool(QStringLiteral("rsvg-convert"))) GTEST_SKIP() << "rsvg-convert not installed";
    QTemporaryDir dir;
    TShapeStyle style;
    style.LineWidth = 8;
    TDocument doc;
    doc.New();
    TSheet& sheet = doc.Sheet(0);
    sheet.SheetWidth = 297;
    sheet.SheetHeight = 210;
    std::vector<QRectF> cells;
    int index = 0;
    for (int kind : kSpecialShapeKinds) {
        TSpecialShapeSettings s;
        s.Kind = kind;
        s.GridTexts = true;
        s.Waves = 2;
        // col and row come from the index before it is incremented, so figure i sits in cell (i %
        // 6, i / 6).
        const int col = index % kColumns, row = index / kColumns;
        ++index;
        // A 60-unit margin inside each cell keeps figures apart; the empty strip checked at the
        // end (50 units) lies within it.
        const double L = col * kCellW + 60, T = row * kCellH + 60;
        const double R = (col + 1) * kCellW - 60, B = (row + 1) * kCellH - 60;
        TElementPtr e = CreateSpecialShape(s, style);
        ASSERT_NE(e, nullptr) << kind;
        // Every other figure dragged from right to left.
        if (index % 2)
            FitSpecialShape(*e, s, L, T, R, B);
        else
            FitSpecialShape(*e, s, R, T, L, B);
        sheet.Elements.push_back(std::move(e));
        // Kept as fractions of the sheet so the same rectangle fits both rendered images, whatever
        // their pixel size.
        cells.push_back(QRectF(L / 2970, T / 2100, (R - L) / 2970, (B - T) / 2100));
    }
    ASSERT_EQ(cells.size(), 17u);
    const QString plan = dir.filePath(QStringLiteral("shapes.kav8"));
    ASSERT_TRUE(SaveDocumentFile(doc, plan, FileKind::Document));

    const QString svg = dir.filePath(QStringLiteral("shapes.svg"));
    ProcessResult r = RunCli({"export", plan, "--format", "svg", "-o", svg});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    if (HaveTool(QStringLiteral("xmllint"))) {
        const ProcessResult lint = RunProgram(QStringLiteral("xmllint"), {"--noout", svg});
        EXPECT_EQ(lint.code, 0) << lint.Err().toStdString();
    }
    const QString drawn = dir.filePath(QStringLiteral("svg.png"));
    // The width is fixed and the background painted white, so the rendered SVG can be compared
    // with the PNG by fractions.
    r = RunProgram(QStringLiteral("rsvg-convert"), {"-w", "1188", "-b", "white", "-o", drawn, svg});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QString png = dir.filePath(QStringLiteral("shapes.png"));
    r = RunCli({"export", plan, "--format", "png", "--dpi", "100", "-o", png});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QImage fromSvg(drawn), fromPng(png);
    ASSERT_FALSE(fromSvg.isNull());
    ASSERT_FALSE(fromPng.isNull());
    // Setting the variable keeps copies of both images for inspection.
    if (qEnvironmentVariableIsSet("KAVRO_KEEP_TEST_IMAGES")) {
        QFile::copy(png, QStringLiteral("/tmp/kavro-shapes.png"));
        QFile::copy(drawn, QStringLiteral("/tmp/kavro-shapes-svg.png"));
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(kSpecialShapeKinds[i]);
        const int a = InkIn(fromPng, cells[i]), b = InkIn(fromSvg, cells[i]);
        EXPECT_GT(a, 100) << "the figure shows in the PNG";
        EXPECT_GT(b, 100) << "the figure shows in the SVG";
        // The SVG's dark pixel count must lie within 35% of the PNG's.
        EXPECT_NEAR(b, a, a * 0.35) << "about as much line in both";
    }
    // The space between the cells stays empty.
    EXPECT_EQ(InkIn(fromPng, QRectF(0, 0, 1, 50.0 / 2100)), 0);
}

} // namespace
