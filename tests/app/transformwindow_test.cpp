// SPDX-License-Identifier: GPL-3.0-or-later
// Rotating, scaling and mirroring the selection from the window: the "&Funktionen" items, their
// keys and tool buttons, enabled while something is selected, and the arrow keys.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/gui/sheetview.h"
#include "editor/selection.h"
#include "editor/viewsettings.h"
#include "elements/polygon.h"
#include "output/gui/valueinputdlg.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class TransformWindow : public AppTest {
protected:
    // Shows the window and runs DeferredStartUp before the sheet and its actions are used.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>(QStringList{});
        form->show();
        form->DeferredStartUp();
        return form;
    }
};

TEST_F(TransformWindow, ItemsKeysAndButtonsFollowTheSelectionAndActOnIt) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    // Grid snapping with a grid of 10 makes each arrow key step move the selection by 10, e.g. Y
    // 100 to 110 below.
    g_SheetViewSettings.GridSnap = true;
    sheet.GridSize = 10;
    // The triangle's bounds span 100..200 by 100..160, so the centre used for turning and
    // mirroring is (150, 130).
    auto owned = std::make_unique<TPolygon>(TRPointArray{{100, 100}, {200, 100}, {200, 160}});
    TPolygon& e = *owned;
    sheet.Elements.push_back(std::move(owned));

    QStringList captions;
    // Each entry is "caption|shortcut". An item without a key ends in a bare "|", as the first two
    // expected entries do.
    for (QAction* a : form->FunctionsMenu->actions())
        captions << a->text() + QLatin1Char('|') + a->shortcut().toString();
    for (const char* item : {"&Drehen...|", "Skalieren...|", "&Horizontal spiegeln|Ctrl+M",
                             "&Vertikal spiegeln|Ctrl+Alt+M"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(item))) << item;
    ASSERT_NE(form->Rotate90Action, nullptr);
    EXPECT_EQ(form->Rotate90Action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // The quarter-turn action answers to its key but has no entry in the menu.
    EXPECT_FALSE(form->FunctionsMenu->actions().contains(form->Rotate90Action)) << "hidden item";

    QAction* items[] = {form->Rotate90Action, form->RotateAction, form->ScaleAction,
                        form->MirrorHorizontalAction, form->MirrorVerticalAction};
    QToolButton* buttons[] = {form->RotateButton, form->MirrorHorizontalButton, form->MirrorVerticalButton};
    auto enabled = [&](bool on) {
        for (QAction* a : items)
            EXPECT_EQ(a->isEnabled(), on) << a->objectName().toStdString();
        for (QToolButton* b : buttons)
            EXPECT_EQ(b->isEnabled(), on) << b->objectName().toStdString();
    };
    // With nothing selected, raising the change greys out every item and button.
    sheet.RaiseSelectionChanged();
    enabled(false);
    sheet.Selection().SetSelected(e, true);
    sheet.Selection().ShowAllHandles();
    sheet.RaiseSelectionChanged();
    enabled(true);

    // RotateButton: a quarter turn about (150, 130), and its picture turns along.
    const qint64 picture = form->RotateButton->icon().cacheKey();
    form->RotateButton->click();
    // Point (100, 100) lies at (-50, -30) from the centre. The quarter turn carries it to (30,
    // -50), which is (180, 80).
    EXPECT_NEAR(e.Points[0].X, 180, 0.01);
    EXPECT_NEAR(e.Points[0].Y, 80, 0.01);
    EXPECT_NE(form->RotateButton->icon().cacheKey(), picture);

    // "Drehen..." with its caption, last value and limits: another quarter turn.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TValueInputDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Drehen um ... \u00B0"));
        EXPECT_EQ(dlg.Lower, -360);
        EXPECT_EQ(dlg.Upper, 360);
        dlg.ValueEdit->setText("-90");
        dlg.OkButton->click();
    };
    form->RotateAction->trigger();
    EXPECT_NEAR(e.Points[0].X, 100, 0.01);
    EXPECT_NEAR(e.Points[0].Y, 100, 0.01);

    // Mirroring and the arrow keys through the sheet view.
    form->MirrorHorizontalAction->trigger();
    // Mirroring about x = 150 sends x 100 to 200.
    EXPECT_NEAR(e.Points[0].X, 200, 0.01);
    QTest::keyClick(form->SheetView, Qt::Key_Down);
    EXPECT_NEAR(e.Points[0].Y, 110, 0.01);

    // Nothing selected: the items go grey and the arrow keys scroll.
    sheet.Selection().DeselectAll(true);
    enabled(false);
    const QPoint scroll = sheet.Scroll();
    QTest::keyClick(form->SheetView, Qt::Key_Down);
    // With no selection, Down scrolls the view by 40 pixels but stops at the maximum scroll
    // position. The element stays where it was.
    EXPECT_EQ(sheet.Scroll().y(), std::min(scroll.y() + 40, sheet.MaxScroll().y()));
    EXPECT_NEAR(e.Points[0].Y, 110, 0.01);
    form->close();
}

TEST_F(TransformWindow, AnArrowKeyRefusedAtTheSheetEdgeLeavesTheDocumentUnmodified) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    g_SheetViewSettings.GridSnap = true;
    sheet.GridSize = 10;
    // The triangle starts at x = 0, so Left would move it to -10, past the sheet edge, while Right
    // moves it to 10.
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
        // The modified flag and the undo history are cleared before each case, so each key is
        // judged on its own effect: a refused move must leave no undo step and no change.
        form->Document->Modified = false;
        sheet.ClearUndo();
        QTest::keyClick(form->SheetView, c.key);
        EXPECT_EQ(form->Document->Modified, c.modified);
        EXPECT_EQ(sheet.HasUndoSteps(), c.modified);
        EXPECT_NEAR(e.Points[0].X, c.x, 0.01);
    }
    // Clears the flag again so closing finds an unmodified document after the Right move.
    form->Document->Modified = false;
    form->close();
}

} // namespace
