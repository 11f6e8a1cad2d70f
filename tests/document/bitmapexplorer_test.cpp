// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include "document/bitmapexplorer.h"
#include "document/undohistory.h"
#include "elements/group.h"
#include "elements/pixelbitmap.h"
#include "elements/component.h"

#include <QImage>
#include <QLocale>

namespace {

// A picture of w x h pixels (24 bits) placed upright, `widthMm` x `heightMm` on the sheet.
std::unique_ptr<TPixelBitmap> Picture(int w, int h, double widthMm, double heightMm,
                                      float x = 100) {
    auto p = std::make_unique<TPixelBitmap>();
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(Qt::darkCyan);
    EXPECT_TRUE(p->SetImage(img));
    // Millimetres times 10 give sheet units; the top edge is at y 100.
    const float r = float(x + widthMm * 10), b = float(100 + heightMm * 10);
    p->Corners = {TRPoint{x, 100}, TRPoint{r, 100}, TRPoint{r, b}, TRPoint{x, b}};
    return p;
}

class BitmapExplorer : public DocumentFixture {
protected:
    TDocument doc;
    // Sheets "Plan" and "Fotos" with interactive undo histories.
    void TwoSheets() {
        for (const char* name : {"Plan", "Fotos"}) {
            TSheet& s = doc.CreateSheet(false);
            s.SheetName = QString::fromLatin1(name);
            s.SetUndoHistory(std::make_unique<TSheetHistory>());
        }
        doc.Modified = false;
    }
    // The reference is taken before ownership moves into the sheet.
    TPixelBitmap& Put(int sheet, std::unique_ptr<TPixelBitmap> p) {
        TPixelBitmap& ref = *p;
        doc.Sheet(sheet).Elements.push_back(std::move(p));
        return ref;
    }
};

// Memory is w x h x 3 bytes, and dpi is pixels over inches placed. For example, 3000 px over 254
// mm (10 in) is 300, and 20 px over 10 mm is 50.8, so 51, shown rounded to tens as 50. A
// zero-length edge gives 0 dpi on that axis. 30000 bytes / 1024 is 29.30 kB.
TEST_F(BitmapExplorer, FiguresOfAPicture) {
    const QLocale de(QLocale::German);
    struct Case {
        const char* name;
        int w, h;
        double widthMm, heightMm;
        qint64 memory;
        int dpiX, dpiY;
        const char* size;
        const char* resolution;
    } cases[] = {
        {"photo placed 254 mm wide", 3000, 2000, 254, 169.3, 18000000, 300, 300, "17,17 MB",
         "300 dpi"},
        {"stretched", 600, 600, 50.8, 101.6, 1080000, 300, 150, "1,03 MB", "x=300 dpi  y=150 dpi"},
        {"small", 20, 10, 10, 5, 600, 51, 51, "600 Byte", "50 dpi"},
        {"edge of no length", 100, 100, 0, 10, 30000, 0, 254, "29,30 kB", "x=0 dpi  y=250 dpi"},
    };
    for (const Case& c : cases) {
        auto p = Picture(c.w, c.h, c.widthMm, c.heightMm);
        const TBitmapEntry e = DescribeBitmap(0, *p);
        EXPECT_EQ(e.Memory, c.memory) << c.name;
        EXPECT_EQ(e.DpiX, c.dpiX) << c.name;
        EXPECT_EQ(e.DpiY, c.dpiY) << c.name;
        EXPECT_EQ(BitmapSizeText(e.Memory, de), QString::fromUtf8(c.size)) << c.name;
        EXPECT_EQ(BitmapResolutionText(e.DpiX, e.DpiY), QString::fromUtf8(c.resolution)) << c.name;
    }
}

// Under 1024 is shown in bytes, under 1048576 in kB, and above that in MB, with two decimals.
// 1048575 / 1024 is 1023.999, which rounds up to 1024,00 kB.
TEST_F(BitmapExplorer, SizeTexts) {
    const QLocale de(QLocale::German), en(QLocale::English);
    struct Case {
        qint64 bytes;
        const char* german;
        const char* english;
    } cases[] = {
        {0, "0 Byte", "0 Byte"},
        {1023, "1023 Byte", "1023 Byte"},
        {1024, "1,00 kB", "1.00 kB"},
        {1048575, "1024,00 kB", "1024.00 kB"},
        {1048576, "1,00 MB", "1.00 MB"},
        // No group separators in large figures.
        {qint64(3000) * 1048576 + 524288, "3000,50 MB", "3000.50 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitmapSizeText(c.bytes, de), QString::fromLatin1(c.german)) << c.bytes;
        EXPECT_EQ(BitmapSizeText(c.bytes, en), QString::fromLatin1(c.english)) << c.bytes;
    }
}

// Each axis is rounded to tens with halves to even. One figure is shown when the rounded values
// are within 10 of each other, and both are shown otherwise.
TEST_F(BitmapExplorer, ResolutionTexts) {
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {
        {301, 299, "300 dpi"},
        {295, 305, "300 dpi"}, // halves go to even tens: 29.5 and 30.5 both give 300
        {300, 314, "300 dpi"}, // tens 300 and 310 lie within 10
        {300, 316, "x=300 dpi  y=320 dpi"},
        {96, 0, "x=100 dpi  y=0 dpi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitmapResolutionText(c.x, c.y), QString::fromLatin1(c.text)) << c.x << " " << c.y;
}

// Top-level pictures and those in groups are collected in document order, with a zero-based sheet
// index. Pictures inside a component body are skipped.
TEST_F(BitmapExplorer, CollectsSheetsGroupsButNotComponentBodies) {
    TwoSheets();
    TPixelBitmap& a = Put(0, Picture(60, 60, 10, 10));
    auto group = std::make_unique<TGroup>();
    TPixelBitmap& inGroup = static_cast<TPixelBitmap&>(group->Add(Picture(70, 70, 10, 10)));
    doc.Sheet(0).Elements.push_back(std::move(group));
    auto component = std::make_unique<TComponent>();
    component->Body->Add(Picture(80, 80, 10, 10));
    doc.Sheet(1).Elements.push_back(std::move(component));
    TPixelBitmap& b = Put(1, Picture(90, 90, 10, 10));

    const std::vector<TBitmapEntry> list = CollectBitmaps(doc);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Picture, &a);
    EXPECT_EQ(list[1].Picture, &inGroup);
    EXPECT_EQ(list[2].Picture, &b);
    EXPECT_EQ(list[2].Sheet, 1);
    EXPECT_TRUE(CollectBitmaps(TDocument()).empty());
}

TEST_F(BitmapExplorer, TreeBySheetMemoryAndResolution) {
    TwoSheets();
    doc.CreateSheet(false).SheetName = QStringLiteral("Leer");
    // Sheet 1: 150 dpi 60 kB; 300 dpi 60 kB. Sheet 2: 200 dpi 1.03 MB.
    Put(0, Picture(150, 150, 25.4, 25.4));
    Put(0, Picture(300, 75, 25.4, 6.35));
    Put(1, Picture(600, 600, 76.2, 76.2));
    const std::vector<TBitmapEntry> list = CollectBitmaps(doc);
    const QLocale de(QLocale::German);
    const QString small = QStringLiteral("\u25CF 65,92 kB..... ("),
                  big = QStringLiteral("\u25CF 1,03 MB...... (");
    // Flattens the tree to text#entry lines. Children are indented, and sheet nodes carry entry
    // -1.
    const auto texts = [](const std::vector<TBitmapNode>& nodes) {
        QStringList out;
        for (const TBitmapNode& n : nodes) {
            out << n.Text + QLatin1Char('#') + QString::number(n.Entry);
            for (const TBitmapNode& c : n.Children)
                out << QStringLiteral("  ") + c.Text + QLatin1Char('#') + QString::number(c.Entry);
        }
        return out;
    };

    EXPECT_EQ(texts(BuildBitmapTree(doc, list, TBitmapSort::Sheet, de)),
              QStringList({"1: Plan#-1", "  " + small + "150 dpi)#0", "  " + small + "300 dpi)#1",
                           "2: Fotos#-1", "  " + big + "200 dpi)#2"}));
    doc.SheetPageNumbers = true; // the caption carries the number already
    EXPECT_EQ(BuildBitmapTree(doc, list, TBitmapSort::Sheet, de).at(1).Text, "2: Fotos");

    // Equal memory keeps document order.
    EXPECT_EQ(texts(BuildBitmapTree(doc, list, TBitmapSort::Memory, de)),
              QStringList({big + "200 dpi)#2", small + "150 dpi)#0", small + "300 dpi)#1"}));
    // DPI order is highest first and puts the size in brackets.
    EXPECT_EQ(texts(BuildBitmapTree(doc, list, TBitmapSort::Dpi, de)),
              QStringList({"\u25CF 300 dpi.... (65,92 kB)#1", "\u25CF 200 dpi.... (1,03 MB)#2",
                           "\u25CF 150 dpi.... (65,92 kB)#0"}));
    // An empty list gives no nodes even though the document has sheets.
    EXPECT_TRUE(BuildBitmapTree(doc, {}, TBitmapSort::Sheet, de).empty());
}

TEST_F(BitmapExplorer, ReducesOnlyAboveTheMaximum) {
    TwoSheets();
    // 3612 px over 12 inches: 301 dpi; 3588 px: 299 dpi. 100 px high over 1 inch: 100 dpi.
    TPixelBitmap& over = Put(1, Picture(3612, 100, 304.8, 25.4));
    TPixelBitmap& under = Put(0, Picture(3588, 100, 304.8, 25.4));
    // Far above, but too small to lose pixels: stays, and is not counted.
    Put(0, Picture(40, 40, 1, 1));
    // An edge of no length has no resolution to bring down.
    TPixelBitmap& flat = Put(0, Picture(3000, 100, 0, 25.4));
    // Kept to show the picture below the maximum keeps its image unchanged.
    const qint32 underId = under.ImageId;

    std::vector<TPixelBitmap*> heard;
    const int n = ReduceBitmaps(doc, CollectBitmaps(doc), 300,
                                [&](const TBitmapEntry& e) { heard.push_back(e.Picture); });
    // Only the 301 dpi picture counts. It is brought to 3600 x 100, and its height stays, being at
    // 100 dpi.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(heard, std::vector<TPixelBitmap*>{&over});
    EXPECT_EQ(over.Image().width(), 3600);
    EXPECT_EQ(over.Image().height(), 100);
    EXPECT_EQ(over.HorizontalDpi(), 300);
    EXPECT_EQ(under.ImageId, underId);
    EXPECT_EQ(flat.Image().width(), 3000);
    EXPECT_TRUE(doc.Modified);
    // One step on the changed sheet only; it brings the old pixels back.
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());
    ASSERT_TRUE(doc.Sheet(1).HasUndoSteps());
    ASSERT_TRUE(doc.Sheet(1).UndoHistory().Undo(doc.Sheet(1)));
    // Sheet 2 holds only this picture, which undo has given back its old pixels.
    const auto& back = static_cast<const TPixelBitmap&>(*doc.Sheet(1).Elements.front());
    EXPECT_EQ(back.Image().width(), 3612);

    // Nothing above: no step, no change.
    doc.Modified = false;
    // After the first reduction nothing is above 400 that may be reduced.
    EXPECT_EQ(ReduceBitmaps(doc, CollectBitmaps(doc), 400), 0);
    EXPECT_FALSE(doc.Modified);
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());
}

// The factor is the larger axis resolution over the maximum, and only when it is above: 600 / 300
// = 2. It is 0 at or below the maximum, without a maximum, or when either axis has no length, even
// with 900 on the other.
TEST_F(BitmapExplorer, ReductionFactor) {
    struct Case {
        const char* name;
        double rx, ry;
        int max;
        double factor;
    } cases[] = {
        {"larger axis counts", 150, 600, 300, 2},
        {"at the maximum", 300, 300, 300, 0},
        {"unrounded above", 300.4, 100, 300, 300.4 / 300},
        {"edge of no length", 0, 900, 300, 0},
        {"no maximum", 600, 600, 0, 0},
    };
    for (const Case& c : cases) {
        TBitmapEntry e;
        e.ResolutionX = c.rx;
        e.ResolutionY = c.ry;
        EXPECT_DOUBLE_EQ(BitmapReductionFactor(e, c.max), c.factor) << c.name;
    }
}

} // namespace
