// SPDX-License-Identifier: GPL-3.0-or-later
// The special-shape tool driven through the sheet's input as the widget sends it.
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/specialshapes.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/polygon.h"
#include "elements/shape.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "support/countingundo.h"
#include "support/sheetdriver.h"
#include "support/sheetimages.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Fixture that gives every test the same start: German interface texts, default view, drawing and
// special-shape settings, grid snap off, an 800 x 600 view at zoom 1 and a counting undo history.
// The four saved members copy the globals when the fixture is built, and TearDown writes them
// back, so a test may change g_ShapeStyle or g_SpecialShapes freely.
class SpecialShapeTool : public ::testing::Test {
protected:
    TEditor sheet;
    TSheetDriver d{sheet};
    // Raw pointer into the history that the sheet owns after SetUp moves it in, so it stays valid
    // for as long as sheet lives.
    TCountingUndo* undo = nullptr;
    // Counts OnToolDone calls; the handler also switches to Select, as the widget does, so tests
    // can check both the count and the mode.
    int toolDone = 0;
    TSheetViewSettings savedView = g_SheetViewSettings;
    TDrawingSettings savedDrawing = g_DrawingSettings;
    TShapeStyle savedStyle = g_ShapeStyle;
    TSpecialShapeSettings savedShapes = g_SpecialShapes;

    void SetUp() override {
        // German is set because the hint test compares the German texts.
        SetInterfaceLanguage(LangGerman);
        g_SheetViewSettings = TSheetViewSettings();
        g_DrawingSettings = TDrawingSettings();
        g_SpecialShapes = TSpecialShapeSettings();
        // One pixel per world unit, no grid snap: client points are world points.
        g_SheetViewSettings.GridSnap = false;
        sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet.SetZoom(1);
        // The raw pointer is taken before std::move hands the history to the sheet; afterwards
        // history is empty.
        auto history = std::make_unique<TCountingUndo>();
        undo = history.get();
        sheet.SetUndoHistory(std::move(history));
        sheet.OnToolDone = [this](TEditor& s) {
            ++toolDone;
            s.SetMode(TToolMode::Select);
        };
    }
    void TearDown() override {
        g_SheetViewSettings = savedView;
        g_DrawingSettings = savedDrawing;
        g_ShapeStyle = savedStyle;
        g_SpecialShapes = savedShapes;
    }

    // Bounding box of a point array, seeded from the first point, so the array must not be empty;
    // for example {10, 20} and {110, 70} give {10, 20, 110, 70}.
    TRRect Extent(const TRPointArray& p) const {
        TRRect r{p[0].X, p[0].Y, p[0].X, p[0].Y};
        for (TRPoint q : p) {
            r.Left = std::min(r.Left, q.X);
            r.Top = std::min(r.Top, q.Y);
            r.Right = std::max(r.Right, q.X);
            r.Bottom = std::max(r.Bottom, q.Y);
        }
        return r;
    }
};

// The quadrilateral dragged from (10, 20) to (110, 70) becomes four corners, starting at the press
// point and going clockwise. It takes its colour and width from g_ShapeStyle, and it is selected
// while the earlier polyline is not. Undo steps record element counts: {1} means the step was
// taken while only the polyline existed.
TEST_F(SpecialShapeTool, DraggedFigureIsCommittedWithThePresetAndSelected) {
    g_ShapeStyle.LineColor = 0x123456;
    g_ShapeStyle.LineWidth = 7;
    g_SpecialShapes.Kind = skQuadrilateral;
    auto other = std::make_unique<TPolyLine>();
    other->Points = {{500, 500}, {600, 500}};
    sheet.Elements.push_back(std::move(other));
    sheet.SetMode(TToolMode::SpecialShape);
    // Moving first puts the crosshair on the press point before the button goes down.
    d.Move({10, 20});
    d.Press({10, 20});
    EXPECT_TRUE(sheet.DraggingNew);
    // On press the figure is already appended to Elements beside the polyline, yet no undo step
    // exists until release.
    ASSERT_EQ(sheet.Elements.size(), 2u);
    d.Move({110, 70});
    // Nothing is committed while the button is held.
    EXPECT_TRUE(undo->Steps.empty());
    d.Release({110, 70});
    EXPECT_FALSE(sheet.DraggingNew);
    ASSERT_EQ(sheet.Elements.size(), 2u);
    auto* quad = dynamic_cast<TPolygon*>(sheet.Elements.back().get());
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Points, (TRPointArray{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    EXPECT_EQ(quad->LineColor, 0x123456);
    EXPECT_EQ(quad->LineWidth, 7);
    EXPECT_TRUE(quad->Selected);
    EXPECT_FALSE(sheet.Elements[0]->Selected);
    EXPECT_EQ(undo->Steps, std::vector<size_t>{1}) << "one step holding the sheet before it";
    // The tool stays active after a commit, so the next figure can follow without choosing the
    // tool again.
    EXPECT_EQ(sheet.Mode, TToolMode::SpecialShape);

    // The next figure deselects the previous one; ending the tool selects the last drawn.
    g_SpecialShapes.Kind = skGrid;
    g_SpecialShapes.GridTexts = true;
    d.Drag({200, 200}, {500, 400});
    ASSERT_EQ(sheet.Elements.size(), 3u);
    auto* grid = dynamic_cast<TGroup*>(sheet.Elements.back().get());
    ASSERT_NE(grid, nullptr);
    // Index 5 is the first child after the 1 + 2 + 2 counted first, and it carries the label A1
    // because GridTexts is on.
    EXPECT_EQ(grid->ChildCount(), 1 + 2 + 2 + 9);
    EXPECT_EQ(static_cast<TText&>(grid->Child(5)).SourceText, QStringLiteral("A1"));
    EXPECT_FALSE(quad->Selected);
    EXPECT_TRUE(grid->Selected);
    EXPECT_EQ(undo->Steps, (std::vector<size_t>{1, 2}));
    // Escape ends the tool through OnToolDone; the grid drawn last keeps its selection after the
    // switch to Select.
    EXPECT_TRUE(d.Key(Qt::Key_Escape));
    EXPECT_EQ(toolDone, 1);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
    EXPECT_TRUE(grid->Selected);
}

// Each case starts from an empty sheet and history. With Shift, (100, 100) to (130, 90) has dx 30
// and dy -10; the larger side, 30, is used in the dragged directions, giving {100, 70, 130, 100}.
// A leftward drag to (40, 120) gives side 60, so {40, 100, 100, 160}. A figure only 1 unit high or
// wide is dropped, while one 2 units each way is kept.
TEST_F(SpecialShapeTool, ShiftSquaresTheRectangleAndTooSmallIsDiscarded) {
    struct Case {
        const char* Name;
        int Kind;
        TRPoint From, To;
        Qt::KeyboardModifiers Keys;
        bool Kept;
        TRRect Want;
    } cases[] = {
        {"square above-right",
         skQuadrilateral,
         {100, 100},
         {130, 90},
         Qt::ShiftModifier,
         true,
         {100, 70, 130, 100}},
        {"square keeps a leftward drag",
         skArrowLeftRight,
         {100, 100},
         {40, 120},
         Qt::ShiftModifier,
         true,
         {40, 100, 100, 160}},
        {"flat", skQuadrilateral, {100, 100}, {200, 101}, Qt::NoModifier, false, {}},
        {"narrow", skLightning, {100, 100}, {101, 200}, Qt::NoModifier, false, {}},
        {"not moved", skStar, {100, 100}, {100, 100}, Qt::NoModifier, false, {}},
        {"two units each way",
         skTriangle,
         {100, 100},
         {102, 102},
         Qt::NoModifier,
         true,
         {100, 100, 102, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sheet.Elements.clear();
        undo->Steps.clear();
        g_SpecialShapes.Kind = c.Kind;
        sheet.SetMode(TToolMode::SpecialShape);
        d.Move(c.From, c.Keys);
        d.Press(c.From, c.Keys);
        d.Move(c.To, c.Keys);
        d.Release(c.To, c.Keys);
        // A discarded figure leaves neither an element nor an undo step.
        if (!c.Kept) {
            EXPECT_TRUE(sheet.Elements.empty());
            EXPECT_TRUE(undo->Steps.empty());
            continue;
        }
        ASSERT_EQ(sheet.Elements.size(), 1u);
        // Every kind in the table commits a TPolygon, so the cast holds for every kept case.
        const TRRect r = Extent(static_cast<TPolygon&>(*sheet.Elements[0]).Points);
        EXPECT_NEAR(r.Left, c.Want.Left, 0.01);
        EXPECT_NEAR(r.Top, c.Want.Top, 0.01);
        EXPECT_NEAR(r.Right, c.Want.Right, 0.01);
        EXPECT_NEAR(r.Bottom, c.Want.Bottom, 0.01);
        EXPECT_EQ(undo->Steps.size(), 1u);
    }
    // The leftward arrow points left: its tip is the leftmost point.
    g_SpecialShapes.Kind = skArrowLeftRight;
    sheet.Elements.clear();
    d.Drag({300, 100}, {100, 160});
    ASSERT_EQ(sheet.Elements.size(), 1u);
    EXPECT_EQ(static_cast<TPolygon&>(*sheet.Elements[0]).Points[3], (TRPoint{100, 130}));
}

// 200 x 100 units show as 20,0 and 10,0 in the read-out, with the decimal comma of the German
// interface. At line width 10, red at (200, 103) lies just inside the top edge y = 100. It is
// present in the overlay image but not in the sheet image while the button is held.
TEST_F(SpecialShapeTool, FigureBeingDraggedShowsOnlyInTheOverlay) {
    g_ShapeStyle.LineColor = clRed;
    g_ShapeStyle.LineWidth = 10;
    g_SpecialShapes.Kind = skQuadrilateral;
    TStatusTexts status;
    sheet.OnStatus = [&](TEditor&, const TStatusTexts& t) { status = t; };
    sheet.SetMode(TToolMode::SpecialShape);
    d.Press({100, 100});
    d.Move({300, 200});
    EXPECT_EQ(status.DX, QStringLiteral("20,0"));
    EXPECT_EQ(status.DY, QStringLiteral("10,0"));
    EXPECT_FALSE(RedAt(SheetImage(sheet, QSize(800, 600)), 200, 103));
    EXPECT_TRUE(RedAt(OverlayImage(sheet, QSize(800, 600)), 200, 103))
        << "beside the dotted rubber band";
    // A tool change during the drag drops the figure without a trace.
    sheet.SetMode(TToolMode::Select);
    EXPECT_TRUE(sheet.Elements.empty());
    EXPECT_FALSE(sheet.DraggingNew);
    EXPECT_TRUE(undo->Steps.empty());
}

// A right click with nothing dragged ends the tool and adds nothing to the sheet.
TEST_F(SpecialShapeTool, EscapeOrRightButtonEndsTheToolLikeTheOtherDragTools) {
    sheet.SetMode(TToolMode::SpecialShape);
    d.Move({50, 50});
    d.RightClick();
    EXPECT_EQ(toolDone, 1);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
    EXPECT_TRUE(sheet.Elements.empty());
}

TEST_F(SpecialShapeTool, HintsOfTheTool) {
    QString hint1, hint2;
    // The 9s differ from every expected value, so the comparison proves that OnKeyHints ran.
    TKeyHints keys{9, 9, 9};
    sheet.OnHint = [&](TEditor&, const QString& a, const QString& b) { hint1 = a, hint2 = b; };
    sheet.OnKeyHints = [&](TEditor&, const TKeyHints& k) { keys = k; };
    sheet.SetMode(TToolMode::SpecialShape);
    EXPECT_EQ(hint1, QStringLiteral("Spezialformen:"));
    EXPECT_EQ(hint2, QStringLiteral("Startpunkt anklicken, Form aufziehen, Maustaste loslassen"));
    EXPECT_EQ(keys, (TKeyHints{1, 2, 1}));
}

} // namespace
