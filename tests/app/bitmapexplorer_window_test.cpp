// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap explorer from the main window: its menu item, the properties panel's button, and
// reductions that are undone on the sheet.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/gui/BitmapExplorerDlg.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "elements/PixelBitmap.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class BitmapExplorerCommand : public AppTest {
protected:
    std::unique_ptr<TForm1> Start() {
        auto form = std::make_unique<TForm1>();
        form->show();
        form->SplashTimerTimer();
        return form;
    }
    // 3612 pixels over 12 inches: 301 dpi.
    static TPixelBitmap& Photo(TEditor& s) {
        auto p = std::make_unique<TPixelBitmap>();
        QImage img(3612, 100, QImage::Format_RGB888);
        img.fill(Qt::yellow);
        EXPECT_TRUE(p->SetImage(img));
        p->Corners = {TRPoint{100, 100}, TRPoint{3148, 100}, TRPoint{3148, 354}, TRPoint{100, 354}};
        s.Elements.push_back(std::move(p));
        return static_cast<TPixelBitmap&>(*s.Elements.back());
    }
};

TEST_F(BitmapExplorerCommand, MenuItemOpensTheWindowAndReductionsAreUndone) {
    auto form = Start();
    ASSERT_NE(form->BitmapExplorer1, nullptr);
    EXPECT_EQ(form->BitmapExplorer1->text(), "Bitmap-Explorer...");
    EXPECT_TRUE(form->Funktionen1->actions().contains(form->BitmapExplorer1));
    TEditor& s = *form->CurrentEditor();
    TPixelBitmap& photo = Photo(s);
    form->UpdateCommands();
    ASSERT_TRUE(form->BitmapExplorer1->isEnabled());
    form->BitmapExplorer1->trigger();
    TBitmapExplorerDlg* dlg = form->BitmapExplorerDlg;
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->Entries().size(), 1u);

    // Choosing the picture in the list selects it on its sheet.
    QTreeWidgetItem* item = dlg->TV->topLevelItem(0)->child(0);
    dlg->TV->setCurrentItem(item);
    dlg->TV->itemClicked(item, 0);
    EXPECT_TRUE(photo.Selected);

    EXPECT_EQ(dlg->ReduceAll(), 1);
    EXPECT_EQ(static_cast<TPixelBitmap&>(*s.Elements.back()).Image().width(), 3600);
    EXPECT_TRUE(form->Document->Modified);
    EXPECT_EQ(Prompt.Texts(), QStringList{"1 Bitmaps angepasst."});
    // The panel shows the selected picture's new pixels.
    EXPECT_EQ(form->EigenschaftenPanel->findChild<QLabel*>("L_BildGroesse")->text(),
              "3600 \u00D7 100 Pixel");
    form->UndoClick();
    EXPECT_EQ(static_cast<TPixelBitmap&>(*s.Elements.back()).Image().width(), 3612);

    // The menu item again shows the same window.
    form->BitmapExplorer1->trigger();
    EXPECT_EQ(form->BitmapExplorerDlg, dlg);
}

TEST_F(BitmapExplorerCommand, PicturePanelButtonOpensIt) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TPixelBitmap& photo = Photo(s);
    photo.SetSelected(true);
    s.RaiseSelectionChanged();
    auto* button = form->EigenschaftenPanel->findChild<QPushButton*>("B_BitmapExplorer");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Bitmap-Explorer...");
    EXPECT_FALSE(button->isHidden());
    button->click();
    ASSERT_NE(form->BitmapExplorerDlg, nullptr);
    EXPECT_TRUE(form->BitmapExplorerDlg->isVisible());
}

} // namespace
