// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap explorer from the main window: its menu item, the properties panel's button, and
// reductions that are undone on the sheet.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/gui/bitmapexplorerdlg.h"
#include "editor/gui/propertiespanel.h"
#include "elements/pixelbitmap.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class BitmapExplorerCommand : public AppTest {
protected:
    // Shows the main window and runs its deferred start-up, so the test works on a current editor
    // and built menus.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // 3612 pixels over 12 inches: 301 dpi.
    static TPixelBitmap& Photo(TEditor& s) {
        // The corners span 3148 − 100 = 3048 units across. At 254 units per inch that is 12
        // inches, and 3612 / 12 gives 301 dpi.
        auto p = std::make_unique<TPixelBitmap>();
        QImage img(3612, 100, QImage::Format_RGB888);
        img.fill(Qt::yellow);
        EXPECT_TRUE(p->SetImage(img));
        p->Corners = {TRPoint{100, 100}, TRPoint{3148, 100}, TRPoint{3148, 354}, TRPoint{100, 354}};
        s.Elements.push_back(std::move(p));
        return static_cast<TPixelBitmap&>(*s.Elements.back());
    }
};

// ReduceAll brings the 301 dpi picture to 3600 pixels, 300 dpi over the same 12 inches, with one
// prompt. UndoStep must restore the 3612 pixels.
TEST_F(BitmapExplorerCommand, MenuItemOpensTheWindowAndReductionsAreUndone) {
    auto form = Start();
    ASSERT_NE(form->BitmapExplorerAction, nullptr);
    EXPECT_EQ(form->BitmapExplorerAction->text(), "Bitmap-Explorer...");
    EXPECT_TRUE(form->FunctionsMenu->actions().contains(form->BitmapExplorerAction));
    TEditor& s = *form->CurrentEditor();
    TPixelBitmap& photo = Photo(s);
    form->UpdateCommands();
    ASSERT_TRUE(form->BitmapExplorerAction->isEnabled());
    form->BitmapExplorerAction->trigger();
    TBitmapExplorerDlg* dlg = form->BitmapExplorerDlg;
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->Entries().size(), 1u);

    // Choosing the picture in the list selects it on its sheet.
    QTreeWidgetItem* item = dlg->BitmapTree->topLevelItem(0)->child(0);
    dlg->BitmapTree->setCurrentItem(item);
    // itemClicked is emitted by hand, because setCurrentItem alone does not emit it.
    dlg->BitmapTree->itemClicked(item, 0);
    EXPECT_TRUE(photo.Selected);

    EXPECT_EQ(dlg->ReduceAll(), 1);
    // The picture is read again from the element list rather than through the reference taken
    // before the reduction.
    EXPECT_EQ(static_cast<TPixelBitmap&>(*s.Elements.back()).Image().width(), 3600);
    EXPECT_TRUE(form->Document->Modified);
    EXPECT_EQ(Prompt.Texts(), QStringList{"1 Bitmaps angepasst."});
    // The panel shows the selected picture's new pixels.
    EXPECT_EQ(form->PropertiesPanel->findChild<QLabel*>("PictureSizeLabel")->text(),
              "3600 \u00D7 100 Pixel");
    form->UndoStep();
    EXPECT_EQ(static_cast<TPixelBitmap&>(*s.Elements.back()).Image().width(), 3612);

    // The menu item again shows the same window.
    form->BitmapExplorerAction->trigger();
    EXPECT_EQ(form->BitmapExplorerDlg, dlg);
}

// Selecting the picture and raising the selection change makes the properties panel show its
// explorer button. A click on it must open the explorer window.
TEST_F(BitmapExplorerCommand, PicturePanelButtonOpensIt) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TPixelBitmap& photo = Photo(s);
    photo.SetSelected(true);
    s.RaiseSelectionChanged();
    auto* button = form->PropertiesPanel->findChild<QPushButton*>("BitmapExplorerButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Bitmap-Explorer...");
    EXPECT_FALSE(button->isHidden());
    button->click();
    ASSERT_NE(form->BitmapExplorerDlg, nullptr);
    EXPECT_TRUE(form->BitmapExplorerDlg->isVisible());
}

} // namespace
