// SPDX-License-Identifier: GPL-3.0-or-later
// Rotating, scaling and mirroring the selection from the window: the "&Funktionen" items, their
// keys and tool buttons, enabled while something is selected, and the arrow keys.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/gui/SheetView.h"
#include "editor/selection.h"
#include "editor/viewsettings.h"
#include "elements/polygon.h"
#include "output/gui/WertEingabeDlg.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class TransformWindow : public AppTest {
protected:
    std::unique_ptr<TForm1> Start() {
        auto form = std::make_unique<TForm1>(QStringList{});
        form->show();
        form->SplashTimerTimer();
        return form;
    }
};

TEST_F(TransformWindow, ItemsKeysAndButtonsFollowTheSelectionAndActOnIt) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    g_SheetViewSettings.RasterFang = true;
    sheet.GridSize = 10;
    auto owned = std::make_unique<TPolygon>(TRPointArray{{100, 100}, {200, 100}, {200, 160}});
    TPolygon& e = *owned;
    sheet.Elements.push_back(std::move(owned));

    QStringList captions;
    for (QAction* a : form->Funktionen1->actions())
        captions << a->text() + QLatin1Char('|') + a->shortcut().toString();
    for (const char* item : {"&Drehen...|", "Skalieren...|", "&Horizontal spiegeln|Ctrl+M",
                             "&Vertikal spiegeln|Ctrl+Alt+M"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(item))) << item;
    ASSERT_NE(form->Rotieren3, nullptr);
    EXPECT_EQ(form->Rotieren3->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_FALSE(form->Funktionen1->actions().contains(form->Rotieren3)) << "hidden item";

    QAction* items[] = {form->Rotieren3, form->Rotieren1, form->Skalieren2,
                        form->Horizontalspiegeln1, form->Vertikalspiegeln1};
    QToolButton* buttons[] = {form->TB_Rotieren, form->TB_SpiegelnH, form->TB_SpiegelnV};
    auto enabled = [&](bool on) {
        for (QAction* a : items)
            EXPECT_EQ(a->isEnabled(), on) << a->objectName().toStdString();
        for (QToolButton* b : buttons)
            EXPECT_EQ(b->isEnabled(), on) << b->objectName().toStdString();
    };
    sheet.RaiseSelectionChanged();
    enabled(false);
    sheet.Selection().SetSelected(e, true);
    sheet.Selection().ShowAllHandles();
    sheet.RaiseSelectionChanged();
    enabled(true);

    // TB_Rotieren: a quarter turn about (150, 130), and its picture turns along.
    const qint64 picture = form->TB_Rotieren->icon().cacheKey();
    form->TB_Rotieren->click();
    EXPECT_NEAR(e.Points[0].X, 180, 0.01);
    EXPECT_NEAR(e.Points[0].Y, 80, 0.01);
    EXPECT_NE(form->TB_Rotieren->icon().cacheKey(), picture);

    // "Drehen..." with its caption, last value and limits: another quarter turn.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TWertEingabeDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Drehen um ... \u00B0"));
        EXPECT_EQ(dlg.Lower, -360);
        EXPECT_EQ(dlg.Upper, 360);
        dlg.Edit1->setText("-90");
        dlg.B_OK->click();
    };
    form->Rotieren1->trigger();
    EXPECT_NEAR(e.Points[0].X, 100, 0.01);
    EXPECT_NEAR(e.Points[0].Y, 100, 0.01);

    // Mirroring and the arrow keys through the sheet view.
    form->Horizontalspiegeln1->trigger();
    EXPECT_NEAR(e.Points[0].X, 200, 0.01);
    QTest::keyClick(form->ScrollBox_Editor, Qt::Key_Down);
    EXPECT_NEAR(e.Points[0].Y, 110, 0.01);

    // Nothing selected: the items go grey and the arrow keys scroll.
    sheet.Selection().DeselectAll(true);
    enabled(false);
    const QPoint scroll = sheet.Scroll();
    QTest::keyClick(form->ScrollBox_Editor, Qt::Key_Down);
    EXPECT_EQ(sheet.Scroll().y(), std::min(scroll.y() + 40, sheet.MaxScroll().y()));
    EXPECT_NEAR(e.Points[0].Y, 110, 0.01);
    form->close();
}

TEST_F(TransformWindow, AnArrowKeyRefusedAtTheSheetEdgeLeavesTheDocumentUnmodified) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    g_SheetViewSettings.RasterFang = true;
    sheet.GridSize = 10;
    auto owned = std::make_unique<TPolygon>(TRPointArray{{0, 100}, {100, 100}, {100, 160}});
    TPolygon& e = *owned;
    sheet.Elements.push_back(std::move(owned));
    sheet.Selection().SetSelected(e, true);
    sheet.RaiseSelectionChanged();
    const struct {
        const char* name;
        Qt::Key key;
        bool modified;
        float x;
    } cases[] = {
        {"left, at the edge", Qt::Key_Left, false, 0},
        {"right", Qt::Key_Right, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->Document->Modified = false;
        sheet.ClearUndo();
        QTest::keyClick(form->ScrollBox_Editor, c.key);
        EXPECT_EQ(form->Document->Modified, c.modified);
        EXPECT_EQ(sheet.HasUndoSteps(), c.modified);
        EXPECT_NEAR(e.Points[0].X, c.x, 0.01);
    }
    form->Document->Modified = false;
    form->close();
}

} // namespace
