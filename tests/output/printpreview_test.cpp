// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include "document/document.h"
#include "elements/polyline.h"
#include "output/gui/printpreview.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QDir>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TPolyLine> line(float x0, float y0, float x1, float y1) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = {{x0, y0}, {x1, y1}};
    return p;
}

// Sheet 1 fits A4, sheet 2 runs far off it, sheet 3 is reserved.
void makeDocument(TDocument& doc) {
    for (int i = 0; i < 3; ++i) {
        TSheet& s = doc.CreateSheet(false);
        s.SheetName = QStringLiteral("S%1").arg(i + 1);
        s.Elements.push_back(line(100, 100, i == 1 ? 9000.f : 1000.f, 800));
    }
    doc.Sheet(2).ReserveSheet = true;
    doc.ShowSheet(0);
}

// Runs `check` while the preview is open, then closes it.
bool runPreview(TPrintPreview& preview, const std::function<void()>& check) {
    QTimer::singleShot(0, &preview, [&] {
        check();
        preview.accept();
    });
    return preview.Execute();
}

} // namespace

TEST(PrintPreview, ClippedSheetsFitAndTheDocumentKnowsOfTheChange) {
    QTemporaryDir dir;
    TDocument doc;
    makeDocument(doc);
    TPrintPreview preview(doc);
    preview.PrinterCombo->setCurrentIndex(preview.PrinterCombo->count() - 1); // into a PDF file
    preview.resize(900, 700);
    const bool changed = runPreview(preview, [&] {
        EXPECT_EQ(preview.CurrentSheet(), 0);
        EXPECT_EQ(preview.Tabs->tabText(0), QStringLiteral("  1: S1  "));
        EXPECT_EQ(preview.Tabs->tabText(2), QString()); // reserved

        // "Alle Blätter" checks every sheet: the second is clipped.
        preview.AllPagesRadio->setChecked(true);
        EXPECT_EQ(preview.ClippedCount(), 1);
        EXPECT_TRUE(preview.Tabs->tabText(1).startsWith(QLatin1String("[!] ")));
        EXPECT_TRUE(preview.ClippedLabel->text().endsWith(QLatin1String(" 1")));
        EXPECT_EQ(preview.ClippedLabel->palette().color(QPalette::Window), QColor(255, 190, 190));
        // Two sheets of one page each; the reserved sheet is not printed.
        EXPECT_TRUE(preview.PrintButton->text().endsWith(QLatin1String("[ 2 ]")));

        preview.SelectSheet(1);
        preview.RunFunction(1); // "Anpassen"
        EXPECT_EQ(preview.ClippedCount(), 0);
        EXPECT_EQ(preview.Tabs->tabText(1), QStringLiteral("  2: S2  "));
        EXPECT_EQ(preview.ClippedLabel->palette().color(QPalette::Window), QColor(190, 255, 190));
        const int percent = preview.Layouts()[1].ScalePercent;
        EXPECT_LT(percent, 100);

        // Dragging moves the drawing without drawing it again.
        preview.PageView->grab();
        const int renders = preview.RenderCount();
        for (int i = 0; i < 5; ++i) {
            preview.DragBy(QPointF(40, 0));
            preview.PageView->grab();
        }
        EXPECT_EQ(preview.RenderCount(), renders);
        EXPECT_EQ(preview.ClippedCount(), 1); // moved off to the right
        preview.RunFunction(2);               // "Zentrieren"
        EXPECT_EQ(preview.ClippedCount(), 0);
        // The read-out speaks the interface language's decimal comma.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^X: -?\\d+,\\d mm\nY: -?\\d+,\\d mm$"))
                        .match(preview.OffsetLabel->text())
                        .hasMatch())
            << preview.OffsetLabel->text().toStdString();

        // A selection with a blank and the reserved sheet.
        preview.SelectionEdit->setText(QStringLiteral("1, 3"));
        preview.SelectionRadio->setChecked(true);
        EXPECT_TRUE(preview.PrintButton->text().endsWith(QLatin1String("[ 2 ]")));
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        EXPECT_TRUE(preview.Print(pdf));
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(preview.CurrentSheet(), 1); // the shown tab again
    });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.Sheet(1).PrintLayout.UseScale, 1);
    EXPECT_EQ(doc.PrintSelection, QStringLiteral("1, 3"));

    // Opening and closing without a change leaves the document as it was.
    doc.Modified = false;
    EXPECT_FALSE(runPreview(preview, [] {}));
    EXPECT_FALSE(doc.Modified);
}

TEST(PrintPreview, FailedPrintSaysWhyAndLeavesNothing) {
    QTemporaryDir dir;
    TDocument doc;
    makeDocument(doc);
    TPrintPreview preview(doc);
    preview.PrinterCombo->setCurrentIndex(preview.PrinterCombo->count() - 1);
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    runPreview(preview, [&] {
        EXPECT_FALSE(preview.Print(dir.filePath(QStringLiteral("none/out.pdf"))));
        // A clipped sheet asks first; Cancel prints nothing.
        preview.SelectSheet(1);
        prompts.Answer(TPromptResult::Cancel);
        EXPECT_FALSE(preview.Print(dir.filePath(QStringLiteral("clipped.pdf"))));
    });
    ASSERT_EQ(prompts.Texts().size(), 2);
    EXPECT_TRUE(prompts.Texts()[0].contains(QLatin1String("none/out.pdf")));
    // The system's reason follows the file name.
    EXPECT_FALSE(prompts.Texts()[0].trimmed().endsWith(QLatin1Char('"')))
        << prompts.Texts()[0].toStdString();
    EXPECT_TRUE(prompts.Texts()[1].startsWith(QLatin1String("1 ")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A sheet wider than its paper is drawn only as far as the pages show it (with room for drags):
// a long drag uncovers the rest, which is drawn then. Whichever part was drawn, the pages show
// the same pixels for the same offset.
TEST(PrintPreview, PartlyDrawnSheetShowsTheSamePixelsWhicheverPartWasDrawn) {
    // Drags by -248 and -8 pixels, painting after each step or only at the end.
    const auto dragged = [&](bool paintBetween, int* renders) {
        TDocument doc;
        TSheet& s = doc.CreateSheet(false);
        for (int i = 0; i < 40; ++i)
            s.Elements.push_back(line(100.f + 200 * i, 100, 300.f + 200 * i, 1900));
        doc.ShowSheet(0);
        TPrintPreview preview(doc);
        preview.PrinterCombo->setCurrentIndex(preview.PrinterCombo->count() - 1);
        preview.resize(900, 700);
        QImage out;
        runPreview(preview, [&] {
            preview.PageView->grab();
            const int before = preview.RenderCount();
            preview.DragBy(QPointF(-248, 0));
            if (paintBetween) preview.PageView->grab();
            preview.DragBy(QPointF(-8, 0));
            out = preview.PageView->grab().toImage();
            *renders = preview.RenderCount() - before;
        });
        return out;
    };
    int between = 0, atEnd = 0;
    // The part drawn around -248 still covers -256; the other draws the part around -256.
    const QImage a = dragged(true, &between);
    const QImage b = dragged(false, &atEnd);
    EXPECT_EQ(between, 1); // the right part was left out at first
    EXPECT_EQ(atEnd, 1);
    EXPECT_TRUE(a == b);
}
