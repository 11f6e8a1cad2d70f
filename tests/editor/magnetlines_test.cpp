// SPDX-License-Identifier: GPL-3.0-or-later
// Magnet lines: snapping, dragging on the sheet and out of the rulers, keys, deletion and undo.
#include "editor/magnetlines.h"

#include "document/document.h"
#include "editor/deletion.h"
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/viewsettings.h"
#include "elements/dimension.h"
#include "elements/bezier.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "support/sheetdriver.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from default view settings and default magnet-line switches, and both globals
// are restored afterwards. The driver is declared after `sheet`, so it is built with a fully
// constructed editor.
class MagnetLines : public ::testing::Test {
protected:
    TEditor sheet; // keeps real snapshots: undo rebuilds the lines
    TScriptedPrompt prompts;
    // `scope` holds `prompts` for the fixture's whole life. The messages the code under test shows
    // are collected there, and tests read them back with Texts().
    TScopedPrompts scope{prompts};
    TSheetViewSettings savedView = g_SheetViewSettings;
    TMagnetLineSwitches savedSwitches = g_MagnetLineSwitches;
    TSheetDriver drive{sheet};

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        g_SheetViewSettings = TSheetViewSettings();
        g_MagnetLineSwitches = TMagnetLineSwitches();
        sheet.SetClientSize(QSize(1000, 800), QSize(1000, 800));
        sheet.SetZoom(1);
        sheet.GridSize = 10;
        sheet.SetMode(TToolMode::Select);
    }
    void TearDown() override {
        g_SheetViewSettings = savedView;
        g_MagnetLineSwitches = savedSwitches;
    }
    // The returned reference stays valid after further push_backs, because the element lives on
    // the heap and only the unique_ptr moves.
    TRectangle& box(TRRect r) {
        sheet.Elements.push_back(std::make_unique<TRectangle>(r));
        return static_cast<TRectangle&>(*sheet.Elements.back());
    }
};

// The capture distance is in pixels. It is 20, or one grid step at the current zoom when grid
// snapping is on and that is wider. Grid 10 at zoom 3 gives 30, and at zoom 2.6 gives 26. Zoom 2
// gives exactly 20, and zoom 3 without snapping stays at 20.
TEST_F(MagnetLines, CaptureDistanceIsOneGridStepWhenThatIsWider) {
    struct Case {
        float zoom;
        bool gridSnap;
        int expected;
    } cases[] = {{1, true, 20}, {3, true, 30}, {3, false, 20}, {2, true, 20}, {2.6f, true, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        g_SheetViewSettings.GridSnap = c.gridSnap;
        sheet.SetZoom(c.zoom);
        EXPECT_EQ(MagnetCaptureDistance(sheet), c.expected);
    }
}

TEST_F(MagnetLines, SnapTakesTheLastCapturingLine) {
    const TRRect b{95, 50, 195, 150}; // left 95, right 195
    struct Case {
        const char* name;
        std::vector<float> v, h;
        TRPoint d;
        Qt::KeyboardModifiers keys;
        bool hidden;
        TRPoint expected;
    } cases[] = {
        {"no line", {}, {}, {0, 0}, {}, false, {0, 0}},
        {"left edge captured", {100}, {}, {0, 0}, {}, false, {5, 0}},
        {"right edge captured", {210}, {}, {0, 0}, {}, false, {15, 0}},
        {"out of reach", {116}, {}, {0, 0}, {}, false, {0, 0}},
        {"the later line wins, not the nearer", {96, 100}, {}, {0, 0}, {}, false, {5, 0}},
        {"later order reversed", {100, 96}, {}, {0, 0}, {}, false, {1, 0}},
        {"offset counted in", {130}, {}, {30, 7}, {}, false, {35, 7}},
        {"horizontal with the bottom edge", {}, {160}, {0, 0}, {}, false, {0, 10}},
        {"CTRL held", {100}, {160}, {0, 0}, Qt::ControlModifier, false, {0, 0}},
        {"lines hidden", {100}, {160}, {0, 0}, {}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.MagnetLinesV = c.v;
        sheet.MagnetLinesH = c.h;
        // SetKeyState supplies the modifiers that MagnetSnap reads to decide whether to snap.
        sheet.SetKeyState(c.keys);
        g_MagnetLineSwitches.Hidden = c.hidden;
        const TRPoint r = MagnetSnap(sheet, c.d, b);
        EXPECT_FLOAT_EQ(r.X, c.expected.X);
        EXPECT_FLOAT_EQ(r.Y, c.expected.Y);
    }
}

TEST_F(MagnetLines, AMovedSelectionSnapsToALineUnlessCtrlIsHeld) {
    g_SheetViewSettings.GridSnap = false;
    sheet.MagnetLinesV = {300};
    TRectangle& r = box({100, 100, 200, 200});
    auto right = [&r] { return SelectionBounds(std::vector<TElement*>{&r}, true).Right; };
    // Pressed on its border and moved by 90: the right edge lands on the line, 10 further.
    drive.Drag({100, 150}, {190, 150});
    EXPECT_FLOAT_EQ(right(), 300);
    drive.Drag({200, 150}, {195, 150}, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(right(), 295);
}

// Connection and angle snapping are off, so only the grid and the magnet lines act on the dragged
// node, which starts at (300, 100).
TEST_F(MagnetLines, ADraggedNodeSnapsWithItsOwnPoint) {
    const TDrawingSettings saved = g_DrawingSettings;
    g_DrawingSettings.ConnectionSnap = false;
    g_DrawingSettings.AngleSnap = false;
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{100, 100}, {300, 100}, {300, 300}};
    TPolyLine& l = *line;
    sheet.Elements.push_back(std::move(line));
    sheet.MagnetLinesV = {340};
    sheet.MagnetLinesH = {150};
    drive.Click({200, 100}); // selects the line: its nodes show
    ASSERT_TRUE(sheet.Selection().NodeHandles().Shown);
    // Grid 10 first (330, 160), then the lines within 20 pixels take the point.
    drive.Drag({300, 100}, {327, 163});
    EXPECT_EQ(l.Points[1], (TRPoint{340, 150}));
    g_DrawingSettings = saved;
}

// The same drag from (300, 100) is applied to a curve's end point and a dimension's point A. These
// are selected directly, with all handles shown, instead of by a click.
TEST_F(MagnetLines, CurveAndDimensionNodesSnapToo) {
    const TDrawingSettings saved = g_DrawingSettings;
    g_DrawingSettings.ConnectionSnap = false;
    g_DrawingSettings.AngleSnap = false;
    sheet.MagnetLinesV = {340};
    sheet.MagnetLinesH = {150};
    struct Case {
        const char* name;
        std::function<TElement*()> make;
        std::function<TRPoint(const TElement&)> node; // the dragged node afterwards
    } cases[] = {
        {"curve",
         [this] {
             auto c = std::make_unique<TBezier>();
             c->Points = {{100, 300}, {150, 300}, {250, 100}, {300, 100}};
             sheet.Elements.push_back(std::move(c));
             return sheet.Elements.back().get();
         },
         [](const TElement& e) { return static_cast<const TBezier&>(e).Points.back(); }},
        {"dimension",
         [this] {
             auto d = std::make_unique<TDimension>();
             d->A = {300, 100};
             d->B = {100, 400};
             d->SetOffset(-20);
             sheet.Elements.push_back(std::move(d));
             return sheet.Elements.back().get();
         },
         [](const TElement& e) { return static_cast<const TDimension&>(e).A; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        TElement* e = c.make();
        sheet.Selection().SetSelected(*e, true);
        sheet.Selection().ShowAllHandles();
        ASSERT_TRUE(sheet.Selection().NodeHandles().Shown);
        // Grid 10 first (330, 160), then the lines within 20 pixels take the point.
        drive.Drag({300, 100}, {327, 163});
        EXPECT_EQ(c.node(*sheet.Elements.front()), (TRPoint{340, 150}));
        // Deselecting before the next case stops handles from the previous element staying shown.
        sheet.Selection().DeselectAll(false);
    }
    g_DrawingSettings = saved;
}

// A line stays only where 0 <= x < w, w being the sheet width in units. Landing at w-1 or 0 keeps
// it and leaves it selected; landing at w, beyond w or at -5 deletes it. The wide client area
// keeps the sheet's right edge within the view.
TEST_F(MagnetLines, ALineDraggedOffTheSheetGoes) {
    g_SheetViewSettings.GridSnap = false;
    const float w = float(sheet.SheetWidth) * 10;
    sheet.SetClientSize(QSize(4000, 800), QSize(4000, 800));
    struct Case {
        const char* name;
        float to;
        bool stays;
    } cases[] = {
        {"last unit on the sheet", w - 1, true},
        {"sheet edge", w, false},
        {"beyond", w + 40, false},
        {"left of the sheet", -5, false},
        {"left edge", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from one line at 500 with no line selected.
        sheet.MagnetLinesV = {500};
        sheet.MagnetSelectedV.clear();
        drive.Drag({500, 300}, {c.to, 300});
        ASSERT_EQ(sheet.MagnetLinesV.size(), c.stays ? 1u : 0u);
        if (c.stays) {
            EXPECT_FLOAT_EQ(sheet.MagnetLinesV[0], c.to);
            EXPECT_TRUE(MagnetLineSelected(sheet, true, 0));
        }
    }
    // The drag is one undo step; undo brings the line back where it was.
    EXPECT_TRUE(sheet.Undo());
    ASSERT_EQ(sheet.MagnetLinesV.size(), 1u);
    EXPECT_FLOAT_EQ(sheet.MagnetLinesV[0], 500);
}

TEST_F(MagnetLines, ACrossingDragOffTheSheetDeletesOnlyTheLineThatLeft) {
    g_SheetViewSettings.GridSnap = false;
    sheet.SetClientSize(QSize(4000, 800), QSize(4000, 800));
    const float w = float(sheet.SheetWidth) * 10;
    sheet.MagnetLinesV = {700, 400};
    sheet.MagnetLinesH = {100, 300};
    box({390, 290, 420, 320}).SetSelected(true);
    // Pressing the crossing takes both lines (and drops the element selection).
    drive.Drag({400, 300}, {w + 100, 350});
    EXPECT_TRUE(sheet.Selection().SelectedList().empty());
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{700});
    EXPECT_EQ(sheet.MagnetLinesH, (std::vector<float>{100, 350}));
    EXPECT_TRUE(MagnetLineSelected(sheet, false, 1));
    EXPECT_FALSE(MagnetLineSelected(sheet, false, 0));
    // Both lines moved on the sheet: both stay.
    drive.Drag({700, 350}, {720, 360});
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{720});
    EXPECT_EQ(sheet.MagnetLinesH, (std::vector<float>{100, 360}));
}

TEST_F(MagnetLines, SnappedDragAndNoStepWithoutMovement) {
    sheet.MagnetLinesV = {500};
    // Grid snapping is on by default after SetUp, so x 523 becomes 520.
    drive.Drag({500, 300}, {523, 300}); // grid 10: 520
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{520});
    EXPECT_TRUE(sheet.HasUndoSteps());
    sheet.ClearUndo();
    // A click on the line without moving it must not add an undo step; the history was cleared
    // just before.
    drive.Click({520, 300});
    EXPECT_FALSE(sheet.HasUndoSteps());
}

TEST_F(MagnetLines, RulerDragCreatesALineThatStaysOnlyOverTheSheet) {
    g_SheetViewSettings.GridSnap = false;
    {
        // Creating a line from a ruler is a sequence: the first Move creates it at the pointer,
        // further Moves shift it, and End(sheet, true) keeps it. At zoom 1 with no scroll, pointer
        // y 233 gives the line at 233.
        TRulerLineDrag drag(true); // the top ruler: a horizontal line
        drag.Move(sheet, QPoint(100, 210));
        drag.Move(sheet, QPoint(120, 233));
        drag.End(sheet, true);
    }
    EXPECT_EQ(sheet.MagnetLinesH, std::vector<float>{233});
    EXPECT_TRUE(MagnetLineSelected(sheet, false, 0));
    EXPECT_TRUE(sheet.HasUndoSteps());
    {
        TRulerLineDrag drag(false); // the left ruler: a vertical line
        drag.Move(sheet, QPoint(340, 10));
        EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{340});
        // End with false removes the line and shows no message.
        drag.End(sheet, false); // released over the tool bar
    }
    EXPECT_TRUE(sheet.MagnetLinesV.empty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
    // Its undo step stays: undo gives the state before it, which has the first line.
    ASSERT_TRUE(sheet.Undo());
    EXPECT_EQ(sheet.MagnetLinesH, std::vector<float>{233});

    // Hidden or fixed lines take no new line; ending over the sheet says why.
    for (bool* sw : {&g_MagnetLineSwitches.Hidden, &g_MagnetLineSwitches.Fixed}) {
        *sw = true;
        prompts.Clear();
        TRulerLineDrag drag(true);
        drag.Move(sheet, QPoint(100, 300));
        drag.End(sheet, true);
        EXPECT_EQ(sheet.MagnetLinesH.size(), 1u);
        EXPECT_EQ(prompts.Texts(), QStringList{GetMessage(5211) + "\r" + GetMessage(5212)});
        *sw = false;
    }
}

TEST_F(MagnetLines, RulerDragWhoseLineWentEndsWithoutWriting) {
    g_SheetViewSettings.GridSnap = false;
    TRulerLineDrag drag(true);
    drag.Move(sheet, QPoint(100, 210));
    ASSERT_EQ(sheet.MagnetLinesH.size(), 1u);
    // The list is replaced beneath the drag (as a restored state would).
    sheet.MagnetLinesH.clear();
    drag.Move(sheet, QPoint(100, 260));
    EXPECT_TRUE(sheet.MagnetLinesH.empty()) << "neither written past the end nor made again";
    // Created() reports false once the drag finds its line gone, and End then writes nothing.
    EXPECT_FALSE(drag.Created());
    drag.End(sheet, true);
    EXPECT_TRUE(sheet.MagnetLinesH.empty());
}

TEST_F(MagnetLines, MenuLinesArrowKeysAndDeletion) {
    sheet.ScrollTo(QPoint(200, 100));
    box({0, 0, 10, 10}).SetSelected(true);
    // New lines are placed 50 units inside the scrolled view's left and top edges: 200 + 50 = 250
    // and 100 + 50 = 150.
    NewMagnetLineV(sheet, true);
    NewMagnetLineH(sheet, true);
    // 5 mm inside the view's left and top edges; the element selection is dropped.
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{250});
    EXPECT_EQ(sheet.MagnetLinesH, std::vector<float>{150});
    EXPECT_TRUE(sheet.Selection().SelectedList().empty());

    sheet.ClearUndo();
    SelectMagnetLine(sheet, true, 0, true);
    // Nudges move only selected magnet lines, by one grid step, without adding undo steps or
    // scrolling the view.
    sheet.NudgeSelection(1); // right by a grid step, no undo step
    sheet.NudgeSelection(3); // down: only horizontal lines, none selected
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{260});
    EXPECT_EQ(sheet.MagnetLinesH, std::vector<float>{150});
    EXPECT_FALSE(sheet.HasUndoSteps());
    EXPECT_EQ(sheet.Scroll(), QPoint(200, 100)); // the keys moved the line, not the view
    // Not closer than a step to the edge.
    sheet.MagnetLinesV[0] = 5;
    // At 5 units the line is closer than one grid step to the edge, so this nudge leaves it where
    // it is.
    sheet.NudgeSelection(2);
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{5});

    // Delete takes the selected line, as one undo step.
    EXPECT_TRUE(DeleteSelection(sheet));
    EXPECT_TRUE(sheet.MagnetLinesV.empty());
    EXPECT_EQ(sheet.MagnetLinesH.size(), 1u);
    ASSERT_TRUE(sheet.Undo());
    EXPECT_EQ(sheet.MagnetLinesV, std::vector<float>{5});

    // Deselecting everything deselects the lines too.
    SelectMagnetLine(sheet, false, 0, true);
    EXPECT_EQ(SelectedMagnetLineCount(sheet), 1);
    sheet.Selection().DeselectAll(false);
    EXPECT_EQ(SelectedMagnetLineCount(sheet), 0);
}

// The document is marked modified only when a nudge really moves a line. The line at 5 is held at
// the edge, so that case leaves Modified false.
TEST_F(MagnetLines, ArrowKeysMarkTheDocumentModifiedOnlyWhenALineMoved) {
    TDocument doc;
    sheet.Document = &doc;
    sheet.MagnetLinesV = {500, 5};
    struct Case {
        const char* name;
        size_t line;
        int direction;
        bool modified;
    } cases[] = {{"moved", 0, 1, true}, {"held at the edge", 1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Modified = false;
        sheet.Selection().DeselectAll(false);
        SelectMagnetLine(sheet, true, c.line, true);
        sheet.NudgeSelection(c.direction);
        EXPECT_EQ(doc.Modified, c.modified);
    }
    // `doc` is destroyed at the end of the test while `sheet` lives on in the fixture, so the
    // pointer is cleared first.
    sheet.Document = nullptr;
}

// After the delete, index 0 refers to the line at 200. Undo restores {100, 200}, where index 0
// would now mean 100, so restoring a state must drop the line selection.
TEST_F(MagnetLines, RestoredStatesDropTheLineSelection) {
    sheet.MagnetLinesV = {100, 200};
    SelectMagnetLine(sheet, true, 0, true);
    ASSERT_TRUE(DeleteSelection(sheet)); // undo step with both lines
    ASSERT_EQ(sheet.MagnetLinesV, std::vector<float>{200});
    SelectMagnetLine(sheet, true, 0, true); // the line at 200
    ASSERT_TRUE(sheet.Undo());
    EXPECT_EQ(SelectedMagnetLineCount(sheet), 0);
    // A delete now takes no line the user did not choose.
    DeleteSelection(sheet);
    EXPECT_EQ(sheet.MagnetLinesV, (std::vector<float>{100, 200}));
}

TEST_F(MagnetLines, HiddenOrFixedLinesCannotBeHit) {
    sheet.MagnetLinesV = {500};
    sheet.MagnetLinesH = {300};
    // At zoom 1, a point 4 pixels from the line hits it and a point 6 pixels away does not. The
    // crossing at (500, 300) reports index 0 in both directions.
    EXPECT_TRUE(MagnetLinesAt(sheet, QPoint(504, 10)).Any());
    EXPECT_FALSE(MagnetLinesAt(sheet, QPoint(506, 10)).Any());
    const TMagnetHit both = MagnetLinesAt(sheet, QPoint(500, 300));
    EXPECT_EQ(both.V, 0);
    EXPECT_EQ(both.H, 0);
    for (bool* sw : {&g_MagnetLineSwitches.Hidden, &g_MagnetLineSwitches.Fixed}) {
        *sw = true;
        EXPECT_FALSE(MagnetLinesAt(sheet, QPoint(500, 300)).Any());
        *sw = false;
    }
}

} // namespace
