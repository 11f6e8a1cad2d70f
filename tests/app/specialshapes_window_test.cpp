// SPDX-License-Identifier: GPL-3.0-or-later
// The special-shape button of the tool palette with its figure menu and dialog.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "editor/gui/specialshapedlg.h"
#include "editor/specialshapes.h"
#include "editor/tools/tool.h"

#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Saves the global special-shape settings when the fixture is built and restores them in TearDown,
// so the figure one test picks does not carry over into the next test.
class SpecialShapeButton : public AppTest {
protected:
    TSpecialShapeSettings saved = g_SpecialShapes;
    void TearDown() override {
        g_SpecialShapes = saved;
        AppTest::TearDown();
    }
    // Shows the window and runs DeferredStartUp before the tests look up any child widget by its
    // object name.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>(QStringList{});
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Opens the figure menu from the button's corner triangle.
    static QMenu* OpenMenu(TMainWindow& form) {
        auto* b = form.findChild<QToolButton*>("SpecialShapeToolButton");
        auto* menu = form.findChild<QMenu*>("SpecialShapesMenu");
        if (!b || !menu) return nullptr;
        // Clicks two pixels in from the bottom right corner, where the menu triangle sits. The
        // menu is returned only if that click made it visible, so the caller's ASSERT catches a
        // click that only chose the tool.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 2, b->height() - 2));
        return menu->isVisible() ? menu : nullptr;
    }
    // Returns the first non-separator action whose data equals the figure tag, or nullptr if there
    // is none. Callers dereference the result unchecked, so a missing tag crashes the test.
    static QAction* Item(QMenu& menu, int tag) {
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->data().toInt() == tag) return a;
        return nullptr;
    }
};

TEST_F(SpecialShapeButton, MenuListsTheFiguresAndTakesFixedOnesDirectly) {
    SetInterfaceLanguage(LangGerman);
    auto form = Start();
    g_SpecialShapes.Kind = skPolygon;
    auto* b = form->findChild<QToolButton*>("SpecialShapeToolButton");
    ASSERT_NE(b, nullptr);
    // The tooltip is in German because SetInterfaceLanguage ran before Start.
    EXPECT_EQ(b->toolTip(), QStringLiteral("Spezialformen"));
    // A click away from the corner only chooses the tool.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 3, b->height() / 3));
    EXPECT_FALSE(form->findChild<QMenu*>("SpecialShapesMenu")->isVisible());
    EXPECT_EQ(form->CurrentEditor()->Mode, TToolMode::SpecialShape);
    // Goes back to the selection tool so the later checks can show that picking a figure chooses
    // the special-shape tool again.
    form->CurrentEditor()->SetMode(TToolMode::Select);
    form->findChild<QToolButton*>("SelectToolButton")->setChecked(true);

    QMenu* menu = OpenMenu(*form);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QList<int> tags;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) {
            texts << a->text();
            tags << a->data().toInt();
        }
    ASSERT_EQ(texts.size(), 17);
    EXPECT_EQ(texts.first(), QStringLiteral("Vieleck..."));
    EXPECT_EQ(texts[4], QStringLiteral("Geschweifte Klammer"));
    EXPECT_EQ(texts.last(), QStringLiteral("Blitz"));
    // The tags jump from 4 to 10: four figures, then the thirteen tags 10 to 22, which makes the
    // 17 entries counted above.
    EXPECT_EQ(tags, (QList<int>{1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    EXPECT_TRUE(Item(*menu, skPolygon)->isChecked());
    // A fixed figure is taken at once: its kind is stored, the tool is chosen and the button is
    // checked.
    Item(*menu, skArrowUpDown)->trigger();
    // Triggering an action in code leaves the menu open, so it is hidden before the next OpenMenu.
    menu->hide();
    EXPECT_EQ(g_SpecialShapes.Kind, skArrowUpDown);
    EXPECT_EQ(form->CurrentEditor()->Mode, TToolMode::SpecialShape);
    EXPECT_TRUE(b->isChecked());

    menu = OpenMenu(*form);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Item(*menu, skArrowUpDown)->isChecked());
    EXPECT_FALSE(Item(*menu, skPolygon)->isChecked());
    menu->hide();
    form->close();
}

TEST_F(SpecialShapeButton, DialogItemsOpenTheirPageOkTakesThePageCancelReturnsToSelecting) {
    SetInterfaceLanguage(LangGerman);
    auto form = Start();
    // Resets the settings to their defaults so the six corners checked later can only have come
    // from the dialog.
    g_SpecialShapes = TSpecialShapeSettings();
    g_SpecialShapes.Kind = skRhombus;
    int shownPage = -1;
    bool accept = true;
    // Stands in for the user. It records which page the dialog opened on and, when accepting, sets
    // six corners and switches to page 0 before OK, so the page shown at OK decides the figure,
    // not the item that was clicked.
    form->DialogHook = [&](QDialog& d) {
        auto* dlg = dynamic_cast<TSpecialShapeDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        shownPage = dlg->ShapeTabs->currentIndex();
        if (!accept) return;
        dlg->CornersSpin->setValue(6);
        dlg->ShapeTabs->setCurrentIndex(0); // switched to the polygon page
        dlg->accept();
    };
    QMenu* menu = OpenMenu(*form);
    ASSERT_NE(menu, nullptr);
    Item(*menu, skWave)->trigger();
    menu->hide();
    // The wave item opens the dialog on page 3, but the accepted page 0 makes the figure a
    // polygon.
    EXPECT_EQ(shownPage, 3);
    EXPECT_EQ(g_SpecialShapes.Kind, skPolygon);
    EXPECT_EQ(g_SpecialShapes.PolygonCorners, 6);
    EXPECT_EQ(form->CurrentEditor()->Mode, TToolMode::SpecialShape);

    accept = false;
    menu = OpenMenu(*form);
    ASSERT_NE(menu, nullptr);
    Item(*menu, skStar)->trigger();
    menu->hide();
    EXPECT_EQ(shownPage, 1);
    EXPECT_EQ(g_SpecialShapes.Kind, skPolygon) << "cancel keeps the figure chosen before";
    // Cancelling leaves the figure alone and also drops the special-shape tool in favour of
    // selecting.
    EXPECT_EQ(form->CurrentEditor()->Mode, TToolMode::Select);
    EXPECT_TRUE(form->findChild<QToolButton*>("SelectToolButton")->isChecked());
    form->close();
}

} // namespace
