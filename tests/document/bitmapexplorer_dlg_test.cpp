// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include "document/gui/bitmapexplorerdlg.h"
#include "document/undohistory.h"
#include "elements/pixelbitmap.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A white w x 100 picture placed 12 x 1 inches (254 units per inch), so it has w / 12 dpi across
// and 100 dpi down: 3588 gives 299 and 3612 gives 301.
std::unique_ptr<TPixelBitmap> WidePicture(int w) {
    auto p = std::make_unique<TPixelBitmap>();
    QImage img(w, 100, QImage::Format_RGB888);
    img.fill(Qt::white);
    EXPECT_TRUE(p->SetImage(img));
    // 12 inches wide, one inch high: w / 12 dpi across.
    p->Corners = {TRPoint{0, 0}, TRPoint{3048, 0}, TRPoint{3048, 254}, TRPoint{0, 254}};
    return p;
}

class BitmapExplorerWindow : public DocumentFixture {
protected:
    TDocument doc;
    TPixelBitmap* under = nullptr; // 299 dpi, sheet 1
    TPixelBitmap* over = nullptr;  // 301 dpi, sheet 2
    // Every element the dialog asks to show, in order.
    std::vector<TElement*> shown;

    void SetUp() override {
        // German texts and locale, so captions and sizes are German with a decimal comma; TearDown
        // puts the default locale back to C.
        SetInterfaceLanguage(LangGerman);
        QLocale::setDefault(QLocale(QLocale::German));
        for (const char* name : {"Plan", "Fotos"}) {
            TSheet& s = doc.CreateSheet(false);
            s.SheetName = QString::fromLatin1(name);
            // Each sheet needs an undo history for a reduction to record a step on it.
            s.SetUndoHistory(std::make_unique<TSheetHistory>());
        }
        // Cleared so a test can see that a reduction sets it.
        doc.Modified = false;
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    void PutBoth() {
        under =
            static_cast<TPixelBitmap*>(doc.Sheet(0).Elements.emplace_back(WidePicture(3588)).get());
        over =
            static_cast<TPixelBitmap*>(doc.Sheet(1).Elements.emplace_back(WidePicture(3612)).get());
    }
    std::unique_ptr<TBitmapExplorerDlg> Open() {
        auto dlg = std::make_unique<TBitmapExplorerDlg>(doc);
        // Records the pictures the dialog shows instead of displaying them.
        dlg->ShowPicture = [this](TElement& e) { shown.push_back(&e); };
        return dlg;
    }
    // The top-level item, or its child when child is 0 or more.
    static QTreeWidgetItem* PictureItem(QTreeWidget* tv, int top, int child = -1) {
        QTreeWidgetItem* t = tv->topLevelItem(top);
        return child < 0 ? t : t->child(child);
    }
};

TEST_F(BitmapExplorerWindow, EmptyDocument) {
    auto dlg = Open();
    EXPECT_EQ(dlg->windowTitle(), "Bitmap-Explorer");
    EXPECT_EQ(dlg->BitmapTree->topLevelItemCount(), 0);
    EXPECT_EQ(dlg->BitmapCountValueLabel->text(), "0");
    EXPECT_EQ(dlg->MemoryValueLabel->text(), "0 Byte");
    EXPECT_FALSE(dlg->ResampleSelectedButton->isEnabled());
    // The default maximum is 300 dpi.
    EXPECT_EQ(dlg->ResampleCombo->currentText(), "300");
    EXPECT_EQ(dlg->ResampleAllButton->text(), ">>  Auf alle Bitmaps anwenden");
    EXPECT_EQ(dlg->ReduceAll(), 0);
    EXPECT_EQ(prompts.Texts(),
              QStringList{"Keine Bitmaps mit höherer DPI als das Maximum vorhanden."});
}

TEST_F(BitmapExplorerWindow, ListsBySheetAndFlat) {
    PutBoth();
    auto dlg = Open();
    EXPECT_EQ(dlg->BitmapCountValueLabel->text(), "2");
    // The sum of 3588 x 100 x 3 and 3612 x 100 x 3 bytes is 2 160 000, which is 2.06 MB.
    EXPECT_EQ(dlg->MemoryValueLabel->text(), "2,06 MB");
    ASSERT_EQ(dlg->BitmapTree->topLevelItemCount(), 2);
    EXPECT_EQ(PictureItem(dlg->BitmapTree, 0)->text(0), "1: Plan");
    // 301 and 100 dpi round to tens as 300 and 100, which differ, so both axes show.
    EXPECT_EQ(PictureItem(dlg->BitmapTree, 1, 0)->text(0), "\u25CF 1,03 MB...... (x=300 dpi  y=100 dpi)");
    EXPECT_TRUE(PictureItem(dlg->BitmapTree, 1)->isExpanded());

    // DPI order gives a flat list with no sheet nodes.
    dlg->SortByDpiRadio->click();
    ASSERT_EQ(dlg->BitmapTree->topLevelItemCount(), 2);
    EXPECT_EQ(PictureItem(dlg->BitmapTree, 0)->childCount(), 0);
    // 301 before 299, though both show as 300. A click shows the picture.
    dlg->show();
    QTest::mouseClick(dlg->BitmapTree->viewport(), Qt::LeftButton, {},
                      dlg->BitmapTree->visualItemRect(PictureItem(dlg->BitmapTree, 0)).center());
    EXPECT_EQ(shown, std::vector<TElement*>{over});
    // A press makes the item current first and selects it after: the button follows.
    dlg->BitmapTree->clearSelection();
    dlg->BitmapTree->setCurrentItem(nullptr);
    // Making the row current without selecting it leaves the button disabled; only the selection
    // enables it.
    const QModelIndex first = dlg->BitmapTree->model()->index(0, 0);
    dlg->BitmapTree->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(dlg->ResampleSelectedButton->isEnabled());
    dlg->BitmapTree->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(dlg->ResampleSelectedButton->isEnabled());
    ASSERT_EQ(dlg->ReduceSelected(), 1);
    // 300 dpi over 12 inches is 3600 pixels.
    EXPECT_EQ(over->Image().width(), 3600);

    // A sheet node is no picture.
    dlg->SortByPageRadio->click();
    // A sheet node being current does not enable the button.
    dlg->BitmapTree->setCurrentItem(PictureItem(dlg->BitmapTree, 0));
    EXPECT_FALSE(dlg->ResampleSelectedButton->isEnabled());
}

TEST_F(BitmapExplorerWindow, ReducingAllReportsWhatItDid) {
    PutBoth();
    auto dlg = Open();
    // Only the 301 dpi picture lies above 300, and it is shown as it is reduced. The undo step
    // goes to its sheet alone.
    EXPECT_EQ(dlg->ReduceAll(), 1);
    EXPECT_EQ(over->Image().width(), 3600);
    EXPECT_EQ(under->Image().width(), 3588);
    EXPECT_EQ(shown, std::vector<TElement*>{over});
    EXPECT_TRUE(doc.Modified);
    EXPECT_TRUE(doc.Sheet(1).HasUndoSteps());
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());
    // A lower maximum reaches the other one too; then nothing is left above.
    dlg->ResampleCombo->setCurrentText("250");
    // At 250 both pictures, now 300 and 299 dpi, are above. Every call reports its count in a
    // message, including the one that finds nothing.
    EXPECT_EQ(dlg->ReduceAll(), 2);
    EXPECT_EQ(dlg->ReduceAll(), 0);
    EXPECT_EQ(prompts.Texts(),
              QStringList({"1 Bitmaps angepasst.", "2 Bitmaps angepasst.",
                           "Keine Bitmaps mit höherer DPI als das Maximum vorhanden."}));
}

TEST_F(BitmapExplorerWindow, RefusesWhileTheDocumentMayNotChange) {
    PutBoth();
    auto dlg = Open();
    // While the document may not change, nothing is reduced and no message is shown.
    dlg->CanChange = [] { return false; };
    EXPECT_EQ(dlg->ReduceAll(), 0);
    EXPECT_EQ(over->Image().width(), 3612);
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(BitmapExplorerWindow, APictureGoneSinceListingIsLeftAlone) {
    PutBoth();
    auto dlg = Open();
    dlg->SortByMemoryRadio->click();
    // Memory order puts the larger picture, 3612 px wide, first.
    dlg->BitmapTree->setCurrentItem(PictureItem(dlg->BitmapTree, 0)); // the 301 dpi picture, the larger one
    doc.Sheet(1).Elements.clear();
    EXPECT_EQ(dlg->ReduceSelected(), 0);
    // The signal is emitted directly. Neither the reduction nor the click touches a picture that
    // is no longer in the document.
    dlg->BitmapTree->itemClicked(PictureItem(dlg->BitmapTree, 0), 0);
    EXPECT_TRUE(shown.empty());
}

} // namespace
