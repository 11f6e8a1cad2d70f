// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools and snaps, driven through the sheet's input as the widget sends it.
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/snapping.h"
#include "editor/tools/measuretool.h"
#include "elements/dimension.h"
#include "elements/bezier.h"
#include "elements/ellipse.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/textrect.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"
#include "elements/shape.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "support/countingundo.h"
#include "support/sheetdriver.h"
#include "support/sheetimages.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Fixture with the same start as the special-shape one, plus the OnBusy values recorded in busy.
// View settings, drawing settings and g_ShapeStyle are saved and restored. g_FreehandStyle is not,
// so the freehand test resets it itself.
class DrawTools : public ::testing::Test {
protected:
    TEditor sheet;
    TSheetDriver d{sheet};
    TCountingUndo* undo = nullptr;
    // One entry per OnBusy call, so a test can check the on/off order, such as {true, false} for
    // one element built by clicks.
    std::vector<bool> busy;
    int toolDone = 0;
    TSheetViewSettings savedView = g_SheetViewSettings;
    TDrawingSettings savedDrawing = g_DrawingSettings;
    TShapeStyle savedShape = g_ShapeStyle;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        g_SheetViewSettings = TSheetViewSettings();
        g_DrawingSettings = TDrawingSettings();
        // One pixel per world unit: client points are world points.
        sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet.SetZoom(1);
        auto history = std::make_unique<TCountingUndo>();
        undo = history.get();
        sheet.SetUndoHistory(std::move(history));
        sheet.OnBusy = [this](TEditor&, bool on) { busy.push_back(on); };
        sheet.OnToolDone = [this](TEditor& s) {
            ++toolDone;
            s.SetMode(TToolMode::Select);
        };
    }
    void TearDown() override {
        g_SheetViewSettings = savedView;
        g_DrawingSettings = savedDrawing;
        g_ShapeStyle = savedShape;
    }

    // The sheet's last element seen as T, with the type checked by EXPECT_NE.
    template <class T> T& Last() {
        T* e = dynamic_cast<T*>(sheet.Elements.back().get());
        EXPECT_NE(e, nullptr);
        return *e;
    }

    // A wire from a to b on the sheet, to snap to.
    TPolyLine& AddLine(TRPoint a, TRPoint b) {
        auto line = std::make_unique<TPolyLine>();
        line->Points = {a, b};
        TPolyLine& l = *line;
        sheet.Elements.push_back(std::move(line));
        return l;
    }
};

// Bounding box of n points starting at p; n must be at least 1, because p[0] seeds the box before
// the loop starts at 1.
TRRect Extent(const TRPoint* p, size_t n) {
    TRRect r{p[0].X, p[0].Y, p[0].X, p[0].Y};
    for (size_t i = 1; i < n; ++i) {
        r.Left = std::min(r.Left, p[i].X);
        r.Top = std::min(r.Top, p[i].Y);
        r.Right = std::max(r.Right, p[i].X);
        r.Bottom = std::max(r.Bottom, p[i].Y);
    }
    return r;
}

// The geometric rectangle a drag-created element was fitted into.
TRRect Shape(const TElement& e) {
    // Rectangles and text boxes use their four corners and ellipses their whole outline; any other
    // type gives a default rectangle, so it can match only an empty Want.
    if (auto* r = dynamic_cast<const TRectangle*>(&e)) return Extent(r->Corners.data(), 4);
    if (auto* k = dynamic_cast<const TEllipse*>(&e))
        return Extent(k->Outline.data(), k->Outline.size());
    if (auto* t = dynamic_cast<const TTextRect*>(&e)) return Extent(t->Corners.data(), 4);
    return {};
}

// Coordinates are floating point, so each edge is compared within 0.01.
void ExpectRect(const TRRect& got, const TRRect& want) {
    EXPECT_NEAR(got.Left, want.Left, 0.01);
    EXPECT_NEAR(got.Top, want.Top, 0.01);
    EXPECT_NEAR(got.Right, want.Right, 0.01);
    EXPECT_NEAR(got.Bottom, want.Bottom, 0.01);
}

// ---------------------------------------------------------------------------------------------
// Drag-created shapes

struct DragCase {
    const char* Name;
    TToolMode Mode;
    // Sets both RectFromCentre and CircleFromCentre, so one flag serves the rectangle and ellipse
    // cases.
    bool Centred;
    TRPoint From, To;
    Qt::KeyboardModifiers Keys;
    // False means the release must drop the element and leave no undo step.
    bool Kept;
    TRRect Want;
};

// Worked numbers: from the centre, (100, 100) to (130, 120) mirrors the offset, giving {70, 80,
// 130, 120}. With Shift, the circle with offset (30, 10) takes radius 30, giving {70, 70, 130,
// 130}. Dragging up and left still yields left < right. A zero-height ellipse from the centre is
// kept, while points 1 apart are dropped and 2 apart are kept. A text box 5 units high is dropped.
// Ctrl is held in the cases whose points lie between the grid points.
TEST_F(DrawTools, DraggedShapesFollowShiftCentreAndDiscardRules) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const DragCase cases[] = {
        {"rectangle by corners",
         TToolMode::Rectangle,
         false,
         {10, 10},
         {50, 40},
         none,
         true,
         {10, 10, 50, 40}},
        {"rectangle dragged up-left",
         TToolMode::Rectangle,
         false,
         {50, 40},
         {10, 10},
         none,
         true,
         {10, 10, 50, 40}},
        {"SHIFT square above-right",
         TToolMode::Rectangle,
         false,
         {0, 0},
         {30, -10},
         Qt::ShiftModifier,
         true,
         {0, -30, 30, 0}},
        {"rectangle from the centre",
         TToolMode::Rectangle,
         true,
         {100, 100},
         {130, 120},
         none,
         true,
         {70, 80, 130, 120}},
        {"flat rectangle", TToolMode::Rectangle, false, {10, 10}, {50, 10}, none, false, {}},
        {"rectangle one unit wide",
         TToolMode::Rectangle,
         false,
         {10, 10},
         {11, 30},
         Qt::ControlModifier,
         true,
         {10, 10, 11, 30}},
        {"ellipse from the centre 10 mm right",
         TToolMode::Ellipse,
         true,
         {100, 100},
         {200, 100},
         none,
         true,
         {0, 100, 200, 100}},
        {"ellipse by corners",
         TToolMode::Ellipse,
         false,
         {0, 0},
         {40, 20},
         none,
         true,
         {0, 0, 40, 20}},
        {"SHIFT circle from the centre",
         TToolMode::Ellipse,
         true,
         {100, 100},
         {130, 110},
         Qt::ShiftModifier,
         true,
         {70, 70, 130, 130}},
        {"ellipse points 1 apart",
         TToolMode::Ellipse,
         false,
         {100, 100},
         {101, 100},
         Qt::ControlModifier,
         false,
         {}},
        {"ellipse points 2 apart",
         TToolMode::Ellipse,
         false,
         {100, 100},
         {102, 100},
         Qt::ControlModifier,
         true,
         {100, 100, 102, 100}},
        {"text box", TToolMode::TextBox, false, {0, 0}, {100, 50}, none, true, {0, 0, 100, 50}},
        {"text box ignores SHIFT",
         TToolMode::TextBox,
         false,
         {0, 0},
         {100, 50},
         Qt::ShiftModifier,
         true,
         {0, 0, 100, 50}},
        {"text box lower than 1 mm",
         TToolMode::TextBox,
         false,
         {0, 0},
         {100, 5},
         Qt::ControlModifier,
         false,
         {}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sheet.Elements.clear();
        undo->Steps.clear();
        // Assigns both flags in one chain, so every case sets them afresh.
        g_DrawingSettings.RectFromCentre = g_DrawingSettings.CircleFromCentre = c.Centred;
        sheet.SetMode(c.Mode);
        d.Move(c.From, c.Keys);
        d.Press(c.From, c.Keys);
        d.Move(c.To, c.Keys);
        // During the drag, the new element is already the only entry of Elements.
        EXPECT_TRUE(sheet.DraggingNew);
        ASSERT_EQ(sheet.Elements.size(), 1u);
        d.Release(c.To, c.Keys);
        EXPECT_FALSE(sheet.DraggingNew);
        if (!c.Kept) {
            EXPECT_TRUE(sheet.Elements.empty());
            EXPECT_TRUE(undo->Steps.empty());
            continue;
        }
        ASSERT_EQ(sheet.Elements.size(), 1u);
        ExpectRect(Shape(*sheet.Elements.back()), c.Want);
        // Only a new text box is selected: its text is typed in the properties panel next.
        EXPECT_EQ(sheet.Elements.back()->Selected, c.Mode == TToolMode::TextBox);
        // The undo step holds the sheet without the new element.
        EXPECT_EQ(undo->Steps, std::vector<size_t>{0});
        // The tool stays active after each committed shape.
        EXPECT_EQ(sheet.Mode, c.Mode);
    }
}

// Red at (200, 100) lies on the top edge of the rectangle from (100, 100) to (300, 200). While
// dragging, it is painted only by PaintOverlay; after release, the sheet's own painting shows it.
TEST_F(DrawTools, TheShapeBeingDraggedIsPaintedInTheOverlay) {
    g_ShapeStyle.LineColor = clRed;
    g_ShapeStyle.LineWidth = 10;
    sheet.SetMode(TToolMode::Rectangle);
    d.Press({100, 100});
    d.Move({300, 200});
    EXPECT_FALSE(RedAt(SheetImage(sheet, QSize(800, 600)), 200, 100));
    EXPECT_TRUE(RedAt(OverlayImage(sheet, QSize(800, 600)), 200, 100));
    d.Release({300, 200});
    EXPECT_TRUE(RedAt(SheetImage(sheet, QSize(800, 600)), 200, 100))
        << "committed: the sheet paints it";
}

// For every dimension kind and every listed tool, the overlay is painted at press, at release,
// after moving away, after a second click and after a further move. The only expectation is that
// switching to Select leaves nothing under construction; DimensionKind matters only to the
// Dimension tool.
TEST_F(DrawTools, OverlayPaintsEveryStageOfAnElementUnderConstruction) {
    QImage image(800, 600, QImage::Format_RGB32);
    // Each stage is painted onto a freshly whitened image through PaintOverlay alone.
    auto paint = [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        sheet.PaintOverlay(p);
    };
    for (int kind = TDimension::bkStandard; kind <= TDimension::bkAngle; ++kind)
        for (TToolMode mode : {TToolMode::Line, TToolMode::Polygon, TToolMode::Bezier,
                               TToolMode::Dimension, TToolMode::Freehand, TToolMode::Ellipse,
                               TToolMode::TextBox, TToolMode::Text, TToolMode::Measure}) {
            SCOPED_TRACE(int(mode));
            g_DrawingSettings.DimensionKind = kind;
            sheet.SetMode(mode);
            // Every point still where the first click put it, then apart.
            d.Move({100, 100});
            d.Press({100, 100});
            paint();
            d.Release({100, 100});
            paint();
            d.Move({200, 150});
            paint();
            d.Click({200, 150});
            d.Move({300, 100});
            paint();
            sheet.SetMode(TToolMode::Select);
        }
    EXPECT_FALSE(sheet.ElementUnderConstruction);
}

// 250 x 120 units show as 25,0 and 12,0. The drag updates only the differences, so X carries
// kStatusUnchanged.
TEST_F(DrawTools, DraggedSizeShowsInTheReadOut) {
    TStatusTexts status;
    sheet.OnStatus = [&](TEditor&, const TStatusTexts& t) { status = t; };
    sheet.SetMode(TToolMode::Rectangle);
    d.Press({100, 100});
    d.Move({350, 220});
    EXPECT_EQ(status.DX, QStringLiteral("25,0"));
    EXPECT_EQ(status.DY, QStringLiteral("12,0"));
    EXPECT_EQ(status.X, kStatusUnchanged);
}

// Both rectangles take the preset colour and width. Ending the tool by right click selects only
// the second, the last drawn.
TEST_F(DrawTools, NewShapesTakeTheirPresetAndTheToolSelectsTheLastOnEnding) {
    g_ShapeStyle.LineColor = 0x123456;
    g_ShapeStyle.LineWidth = 7;
    sheet.SetMode(TToolMode::Rectangle);
    d.Drag({10, 10}, {50, 40});
    d.Drag({100, 100}, {150, 140});
    ASSERT_EQ(sheet.Elements.size(), 2u);
    for (const auto& e : sheet.Elements) {
        EXPECT_EQ(e->LineColor, 0x123456);
        EXPECT_EQ(e->LineWidth, 7);
    }
    d.RightClick();
    EXPECT_EQ(toolDone, 1);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
    EXPECT_FALSE(sheet.Elements[0]->Selected);
    EXPECT_TRUE(sheet.Elements[1]->Selected);
}

// Nothing was drawn with the tool, so ending it leaves the existing line unselected.
TEST_F(DrawTools, EndingWithoutDrawingSelectsNothing) {
    AddLine({0, 0}, {100, 0});
    sheet.SetMode(TToolMode::Ellipse);
    EXPECT_TRUE(d.Key(Qt::Key_Escape));
    EXPECT_EQ(toolDone, 1);
    EXPECT_FALSE(sheet.Elements[0]->Selected);
}

// A tool change mid-drag removes the rectangle and ends the drag.
TEST_F(DrawTools, ToolChangeDuringADragDropsTheElement) {
    sheet.SetMode(TToolMode::Rectangle);
    d.Press({10, 10});
    d.Move({50, 50});
    sheet.SetMode(TToolMode::Select);
    EXPECT_TRUE(sheet.Elements.empty());
    EXPECT_FALSE(sheet.DraggingNew);
}

// At client x 795, near the right edge, the view scrolls by 16 and the rectangle keeps its size.
// Back at client x 400, the world x is 416, which snaps to 420, so the rectangle grows to {100,
// 100, 420, 300}.
TEST_F(DrawTools, DraggingAtTheViewEdgeScrollsInsteadOfResizing) {
    sheet.SetMode(TToolMode::Rectangle);
    d.Press({100, 100});
    d.Move({200, 200});
    const TRRect before = Shape(*sheet.Elements.back());
    d.MoveClient(QPoint(795, 300));
    EXPECT_EQ(sheet.Scroll(), QPoint(16, 0));
    ExpectRect(Shape(*sheet.Elements.back()), before);
    d.MoveClient(QPoint(400, 300));
    ExpectRect(Shape(*sheet.Elements.back()), {100, 100, 420, 300});
}

// ---------------------------------------------------------------------------------------------
// Connection snap and crosshair

TEST_F(DrawTools, CrosshairSnapsToConnectionsThenGrid) {
    // Worked: pointer (107, 103) would sit on grid point (110, 100), but the line end (105, 105)
    // is near enough to catch it. Alt, or snap switched off, leaves the grid point. (114, 113)
    // rounds to (110, 110), which still lies within reach of the end. (140, 140) is too far and
    // stays on its own grid point.
    AddLine({105, 105}, {205, 105});
    struct Case {
        const char* Name;
        TRPoint Pointer;
        Qt::KeyboardModifiers Keys;
        bool Snap;
        TRPoint Want;
        bool OnConnection;
    } cases[] = {
        {"near the end", {107, 103}, Qt::NoModifier, true, {105, 105}, true},
        {"ALT switches it off", {107, 103}, Qt::AltModifier, true, {110, 100}, false},
        {"switched off", {107, 103}, Qt::NoModifier, false, {110, 100}, false},
        {"from the grid point", {114, 113}, Qt::NoModifier, true, {105, 105}, true},
        {"too far", {140, 140}, Qt::NoModifier, true, {140, 140}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sheet.SetKeyState(c.Keys);
        TCrosshairState s;
        // Each case uses a fresh state, so the call reports a change and also updates the sheet's
        // crosshair.
        EXPECT_TRUE(PlaceCrosshair(sheet, d.Client(c.Pointer), c.Snap, s));
        EXPECT_EQ(s.Point, c.Want);
        EXPECT_EQ(s.OnConnection, c.OnConnection);
        ASSERT_TRUE(sheet.Crosshair());
        EXPECT_EQ(*sheet.Crosshair(), c.Want);
    }
}

TEST_F(DrawTools, NearestConnectionOfTheActiveLayerWins) {
    AddLine({100, 100}, {100, 300});
    AddLine({106, 100}, {106, 300});
    TPolyLine& form = AddLine({103, 101}, {0, 0});
    form.FormLayer = true;
    TRPoint w{104, 100};
    EXPECT_TRUE(SnapToConnection(sheet, w));
    EXPECT_EQ(w, (TRPoint{106, 100}));
    // Editing the form sheet, only its elements count.
    sheet.FormSheetEditing = true;
    w = {104, 100};
    EXPECT_TRUE(SnapToConnection(sheet, w));
    EXPECT_EQ(w, (TRPoint{103, 101}));
    // Skipped elements and the one under construction do not catch the point.
    sheet.FormSheetEditing = false;
    w = {104, 100};
    // Skipping the line at x 106 leaves (100, 100) as the nearest.
    EXPECT_TRUE(SnapToConnection(sheet, w, {sheet.Elements[1].get()}));
    EXPECT_EQ(w, (TRPoint{100, 100}));
    // After the swap, the line at x 106 is last. With ElementUnderConstruction set, the last
    // element is passed over, so (100, 100) wins again.
    sheet.Elements.Swap(1, 2);
    sheet.ElementUnderConstruction = true;
    w = {104, 100};
    EXPECT_TRUE(SnapToConnection(sheet, w));
    EXPECT_EQ(w, (TRPoint{100, 100}));
    sheet.ElementUnderConstruction = false;
}

// Once the crosshair sits on the end (105, 105), one-pixel steps around the start still resolve to
// the same point, and PlaceCrosshair returns false because nothing moved.
TEST_F(DrawTools, CrosshairStaysWhileThePointerCirclesAConnection) {
    AddLine({105, 105}, {205, 105});
    sheet.SetMode(TToolMode::Rectangle);
    const QPoint at = d.Client({106, 104});
    TCrosshairState s;
    EXPECT_TRUE(PlaceCrosshair(sheet, at, true, s));
    for (QPoint step : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1), QPoint(1, 1)}) {
        EXPECT_FALSE(PlaceCrosshair(sheet, at + step, true, s));
        EXPECT_EQ(s.Point, (TRPoint{105, 105}));
    }
    // Through the sheet's input the crosshair stays too.
    d.MoveClient(at);
    d.MoveClient(at + QPoint(1, 1));
    EXPECT_EQ(*sheet.Crosshair(), (TRPoint{105, 105}));
    // Losing the connection counts as a move even when the point would stay.
    sheet.SetKeyState(Qt::AltModifier);
    EXPECT_TRUE(PlaceCrosshair(sheet, at, true, s));
    EXPECT_FALSE(s.OnConnection);
}

// Freehand places the crosshair exactly at (103, 107), with neither grid nor connection snap.
TEST_F(DrawTools, FreehandCrosshairIsUnsnapped) {
    sheet.SetMode(TToolMode::Freehand);
    d.Move({103, 107});
    EXPECT_EQ(*sheet.Crosshair(), (TRPoint{103, 107}));
}

// ---------------------------------------------------------------------------------------------
// Moving with connection snap and rubber bands

struct MoveFixture {
    TJunctionDot* Dot;
    TPolyLine* Wire;
    TBezier* Curve;
    TPolyLine* Away;
    TText* Label;
};

// The selected dot at (100, 100) is moved. The wire's middle point (100.5, 99.5) and the curve's
// ends (101, 101) and (100, 100) lie on it and become rubber points. The curve's control points
// and Away's end at (102, 100) do not. Points holds 1 for the dot, and 0 with rubber band and
// connection snap both off or with only a text moved. Placing pasted elements gets no rubber band.
TEST_F(DrawTools, PrepareMoveFindsAttachedPointsWhenRubberBanding) {
    // Appends the element and returns its raw pointer with the concrete type, so the fixture
    // fields need no casts.
    auto add = [&](auto e) {
        auto* raw = e.get();
        sheet.Elements.push_back(std::move(e));
        return raw;
    };
    MoveFixture f;
    f.Dot = add(std::make_unique<TJunctionDot>(TRPoint{100, 100}));
    f.Wire = add(std::make_unique<TPolyLine>());
    f.Wire->Points = {{200, 100}, {100.5f, 99.5f}, {100, 300}};
    f.Curve = add(std::make_unique<TBezier>());
    f.Curve->Points = {{101, 101}, {150, 50}, {160, 50}, {100, 100}};
    f.Away = add(std::make_unique<TPolyLine>());
    f.Away->Points = {{102, 100}, {300, 300}};
    f.Label = add(std::make_unique<TText>());
    f.Dot->Selected = true;
    const std::vector<TElement*> moved{f.Dot};

    struct Case {
        const char* Name;
        bool Rubber, Snap, Placing;
        std::vector<TElement*> Moved;
        size_t Points;
        std::vector<TRPoint*> RubberPoints;
        std::vector<TElement*> RubberElements;
    } cases[] = {
        {"rubber band",
         true,
         true,
         false,
         moved,
         1,
         {&f.Wire->Points[1], &f.Curve->Points[0], &f.Curve->Points[3]},
         {f.Wire, f.Curve}},
        {"without rubber band", false, true, false, moved, 1, {}, {}},
        {"both switched off", false, false, false, moved, 0, {}, {}},
        {"placing pasted elements", true, true, true, moved, 1, {}, {}},
        {"texts only", true, true, false, {f.Label}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        g_DrawingSettings.RubberBand = c.Rubber;
        g_DrawingSettings.ConnectionSnap = c.Snap;
        const TMovePlan plan = PrepareMove(sheet, c.Moved, c.Placing, false);
        EXPECT_EQ(plan.Points.size(), c.Points);
        EXPECT_EQ(plan.RubberPoints, c.RubberPoints);
        EXPECT_EQ(plan.RubberElements, c.RubberElements);
    }
}

// The dot at (100, 100) moved by (100, 0) lands at (200, 100). The line end (205, 103) is near, so
// the offset becomes (105, 3), and the end is reported as a marker.
TEST_F(DrawTools, MoveOffsetSnapsTheFirstMovedPointThatMeetsAConnection) {
    auto dot = std::make_unique<TJunctionDot>(TRPoint{100, 100});
    TElement* moved = dot.get();
    sheet.Elements.push_back(std::move(dot));
    AddLine({205, 103}, {300, 103});
    const TMovePlan plan = PrepareMove(sheet, {moved}, false, false);
    ASSERT_EQ(plan.Points.size(), 1u);

    TRPoint d{100, 0};
    std::vector<TRPoint> markers;
    EXPECT_TRUE(SnapMoveToConnection(sheet, plan, d, &markers));
    EXPECT_EQ(d, (TRPoint{105, 3}));
    EXPECT_EQ(markers, (std::vector<TRPoint>{TRPoint{205, 103}}));
    // Already on it: nothing changes, the marker stays.
    EXPECT_FALSE(SnapMoveToConnection(sheet, plan, d, &markers));
    EXPECT_EQ(markers.size(), 1u);
    // The moved element does not catch its own point; ALT and the switch stop the snap.
    d = {1, 1};
    EXPECT_FALSE(SnapMoveToConnection(sheet, plan, d));
    EXPECT_EQ(d, (TRPoint{1, 1}));
    d = {100, 0};
    sheet.SetKeyState(Qt::AltModifier);
    EXPECT_FALSE(SnapMoveToConnection(sheet, plan, d));
    sheet.SetKeyState(Qt::NoModifier);
    g_DrawingSettings.ConnectionSnap = false;
    EXPECT_FALSE(SnapMoveToConnection(sheet, plan, d));
    EXPECT_EQ(d, (TRPoint{100, 0}));
}

// At zoom 0.05, 8 pixels cover 160 units. (200, 100) is 120 units from the end (320, 100), so the
// plain snap catches it. A move by 100 puts the dot at (200, 100), more than 100 units from that
// line, so the line is not asked. A move by 130 puts it 90 units away, and it snaps to an offset
// of 220.
TEST_F(DrawTools, MoveSnapAsksOnlyElementsNearTheMovedPoints) {
    // Far out the capture distance of a line end (8 pixels) exceeds the 100 units searched.
    sheet.SetZoom(0.05f);
    auto dot = std::make_unique<TJunctionDot>(TRPoint{100, 100});
    TElement* moved = dot.get();
    sheet.Elements.push_back(std::move(dot));
    AddLine({320, 100}, {400, 100});
    const TMovePlan plan = PrepareMove(sheet, {moved}, false, false);
    TRPoint w{200, 100};
    EXPECT_TRUE(SnapToConnection(sheet, w)) << "within the capture distance";
    TRPoint d{100, 0};
    EXPECT_FALSE(SnapMoveToConnection(sheet, plan, d));
    d = {130, 0};
    EXPECT_TRUE(SnapMoveToConnection(sheet, plan, d));
    EXPECT_EQ(d, (TRPoint{220, 0}));
}

// ---------------------------------------------------------------------------------------------
// Angle snap

TEST_F(DrawTools, AngleSnapTolerance) {
    // The tolerance in degrees is the angle of a 24-pixel arc at distance × zoom: 24 / (100π) ×
    // 180 ≈ 13.75. Equal products give equal results. At 10 the formula would give about 137.5,
    // and the result is 15.
    EXPECT_NEAR(AngleSnapTolerance(100, 1), 24.0 / (100 * M_PI) * 180, 1e-9);
    EXPECT_NEAR(AngleSnapTolerance(200, 1), AngleSnapTolerance(100, 2), 1e-9);
    EXPECT_EQ(AngleSnapTolerance(10, 1), 15.0);
}

// Worked: (103, 3) lies almost on the horizontal, and its length 103 snaps to the grid, giving
// (100, 0). With Ctrl, the free coordinate 103 stays. (100, 40) is about 22° off horizontal,
// beyond the tolerance at that distance. (1, 1) is too close to the origin to snap. Shift turns
// the snap off. Negative y is up, so (52, -48) counts as rising.
TEST_F(DrawTools, AngleSnapCodesAndGrid) {
    const TRPoint origin{0, 0};
    struct Case {
        const char* Name;
        TRPoint P;
        Qt::KeyboardModifiers Keys;
        int Code;
        TRPoint Want;
    } cases[] = {
        {"horizontal", {103, 3}, Qt::NoModifier, asHorizontal, {100, 0}},
        {"horizontal left", {-103, -3}, Qt::NoModifier, asHorizontal, {-100, 0}},
        {"vertical", {3, 97}, Qt::NoModifier, asVertical, {0, 100}},
        {"rising diagonal", {52, -48}, Qt::NoModifier, asRising, {50, -50}},
        {"falling diagonal", {-52, -48}, Qt::NoModifier, asFalling, {-50, -50}},
        {"falling diagonal down-right", {48, 52}, Qt::NoModifier, asFalling, {50, 50}},
        {"outside the tolerance", {100, 40}, Qt::NoModifier, asNone, {100, 40}},
        {"too close", {1, 1}, Qt::NoModifier, asNone, {1, 1}},
        {"SHIFT", {103, 3}, Qt::ShiftModifier, asNone, {103, 3}},
        {"CTRL keeps the free coordinate", {103, 3}, Qt::ControlModifier, asHorizontal, {103, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sheet.SetKeyState(c.Keys);
        TRPoint p = c.P;
        // Only the previous point is given; the base and the next point are null.
        EXPECT_EQ(SnapAngle(sheet, p, &origin, nullptr, nullptr), c.Code);
        EXPECT_NEAR(p.X, c.Want.X, 0.01);
        EXPECT_NEAR(p.Y, c.Want.Y, 0.01);
    }
    sheet.SetKeyState(Qt::NoModifier);
    // With the setting off, the snap is skipped without any modifier.
    g_DrawingSettings.AngleSnap = false;
    TRPoint p{103, 3};
    EXPECT_EQ(SnapAngle(sheet, p, &origin, nullptr, nullptr), asNone);
}

// Worked: previous (0, 0) and next (100, 100). (3, 97) fits vertical from the previous point and
// horizontal to the next, so both apply and the corner (0, 100) results, reported as vertical.
// (40, 97) is far from any angle to (0, 0), but horizontal to the next point gives (40, 100).
TEST_F(DrawTools, AngleSnapBetweenTwoNeighbours) {
    const TRPoint a{0, 0};
    struct Case {
        const char* Name;
        TRPoint Next, P;
        int Code;
        TRPoint Want;
    } cases[] = {
        {"corner of a horizontal and a vertical", {100, 100}, {3, 97}, asVertical, {0, 100}},
        {"same direction keeps the first", {0, 200}, {3, 104}, asVertical, {0, 100}},
        {"only the next one snaps", {100, 100}, {40, 97}, asHorizontal, {40, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRPoint p = c.P;
        EXPECT_EQ(SnapAngle(sheet, p, &a, nullptr, &c.Next), c.Code);
        EXPECT_NEAR(p.X, c.Want.X, 0.01);
        EXPECT_NEAR(p.Y, c.Want.Y, 0.01);
    }
    // A base aligns the free coordinate's grid to itself.
    const TRPoint base{3, 0};
    // With base (3, 0), the grid for x runs 3, 13, … 43, 53, so 47 becomes 43.
    TRPoint p{47, 2};
    EXPECT_EQ(SnapAngle(sheet, p, &a, &base, nullptr), asHorizontal);
    EXPECT_NEAR(p.X, 43, 0.01);
    EXPECT_NEAR(p.Y, 0, 0.01);
}

// ---------------------------------------------------------------------------------------------
// Click-built elements

struct PathCase {
    const char* Name;
    TToolMode Mode;
    std::vector<TRPoint> Clicks;
    int FinishKey;             // 0: the right button
    std::vector<TRPoint> Want; // empty: deleted
};

// Polygons and line-based elements hold their points in different types; any other type makes the
// reference dynamic_cast throw std::bad_cast.
const std::vector<TRPoint>& PointsOf(const TElement& e) {
    if (auto* p = dynamic_cast<const TPolygon*>(&e)) return p->Points;
    return dynamic_cast<const TLineBase&>(e).Points;
}

// Lines need two distinct points and polygons three. A Bezier keeps 3n + 1 points: of 6 clicks it
// keeps 4, 7 are kept and 3 are dropped. Equal points are accepted in a Bezier. The first right
// click or Escape only finishes the element; the tool stays.
TEST_F(DrawTools, ClickBuiltElementsKeepEnoughPoints) {
    const PathCase cases[] = {
        {"line",
         TToolMode::Line,
         {{100, 100}, {200, 100}, {200, 200}},
         0,
         {{100, 100}, {200, 100}, {200, 200}}},
        {"line clicked twice at one place", TToolMode::Line, {{100, 100}, {100, 100}}, 0, {}},
        {"line by ESC",
         TToolMode::Line,
         {{100, 100}, {300, 100}},
         Qt::Key_Escape,
         {{100, 100}, {300, 100}}},
        {"polygon of 3",
         TToolMode::Polygon,
         {{100, 100}, {200, 100}, {200, 200}},
         0,
         {{100, 100}, {200, 100}, {200, 200}}},
        {"polygon of 2", TToolMode::Polygon, {{100, 100}, {200, 100}}, 0, {}},
        {"Bezier of 6 keeps 4",
         TToolMode::Bezier,
         {{0, 0}, {10, 50}, {40, 50}, {50, 0}, {60, 30}, {80, 30}},
         0,
         {{0, 0}, {10, 50}, {40, 50}, {50, 0}}},
        {"Bezier of 7",
         TToolMode::Bezier,
         {{0, 0}, {10, 50}, {40, 50}, {50, 0}, {60, 30}, {80, 30}, {90, 0}},
         Qt::Key_Escape,
         {{0, 0}, {10, 50}, {40, 50}, {50, 0}, {60, 30}, {80, 30}, {90, 0}}},
        {"Bezier of 3", TToolMode::Bezier, {{0, 0}, {10, 50}, {40, 50}}, 0, {}},
        {"Bezier takes equal points",
         TToolMode::Bezier,
         {{0, 0}, {0, 0}, {50, 0}, {50, 0}},
         0,
         {{0, 0}, {0, 0}, {50, 0}, {50, 0}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sheet.Elements.clear();
        undo->Steps.clear();
        busy.clear();
        sheet.SetMode(c.Mode);
        for (TRPoint p : c.Clicks)
            d.Click(p);
        EXPECT_TRUE(sheet.ElementUnderConstruction);
        if (c.FinishKey)
            d.Key(c.FinishKey);
        else
            d.RightClick();
        EXPECT_FALSE(sheet.ElementUnderConstruction);
        // Busy turns on at the first click and off once the element is finished, whether it is
        // kept or dropped.
        EXPECT_EQ(busy, (std::vector<bool>{true, false}));
        EXPECT_EQ(sheet.Mode, c.Mode) << "the first finish only ends the element";
        if (c.Want.empty()) {
            EXPECT_TRUE(sheet.Elements.empty());
            EXPECT_TRUE(undo->Steps.empty());
            continue;
        }
        ASSERT_EQ(sheet.Elements.size(), 1u);
        EXPECT_EQ(PointsOf(*sheet.Elements[0]), c.Want);
        // The single step was taken while the sheet was still empty.
        EXPECT_EQ(undo->Steps, std::vector<size_t>{0});
    }
}

// From (100, 100), (197, 104) is near the horizontal and snaps to (200, 100). (303, 207) catches
// the line end (305, 205). (203, 147) is about 25° off and is fitted to the grid at (200, 150).
// Shift with Ctrl leaves the point free.
TEST_F(DrawTools, FloatingPointFollowsConnectionAngleOrGrid) {
    AddLine({305, 205}, {305, 405});
    sheet.SetMode(TToolMode::Line);
    d.Click({100, 100});
    auto floating = [&] { return Last<TPolyLine>().Points.back(); };
    d.Move({197, 104});
    EXPECT_EQ(floating(), (TRPoint{200, 100})) << "angle snapped";
    d.Move({303, 207});
    EXPECT_EQ(floating(), (TRPoint{305, 205})) << "on the connection";
    d.Move({203, 147});
    EXPECT_EQ(floating(), (TRPoint{200, 150})) << "grid";
    d.Move({203, 147}, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(floating(), (TRPoint{203, 147})) << "free";
}

// The first point is (100, 100) and the last is (200, 50). The pointer (103, 203) is fitted
// vertically under the first point, to (100, 200).
TEST_F(DrawTools, PolygonClosingSegmentSnapsToTheFirstPoint) {
    sheet.SetMode(TToolMode::Polygon);
    d.Click({100, 100});
    d.Click({200, 50});
    d.Move({103, 203});
    // Vertical under the first point, though no angle to the last point fits.
    EXPECT_EQ(Last<TPolygon>().Points.back(), (TRPoint{100, 200}));
}

// With one Space, the segment to (200, 150) runs horizontally first; with two, vertically first;
// with three, straight again. The click (203, 147) snaps to (200, 150). The floating point at
// (400, 300) is not kept by the right click.
TEST_F(DrawTools, SpaceRoutesTheLineOrthogonally) {
    struct Case {
        int Spaces;
        std::vector<TRPoint> Want;
    } cases[] = {
        {1, {{100, 100}, {200, 100}, {200, 150}}},
        {2, {{100, 100}, {100, 150}, {200, 150}}},
        {3, {{100, 100}, {200, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spaces);
        sheet.Elements.clear();
        sheet.SetMode(TToolMode::Line);
        // Before the first click SPACE only lends the zoom tool while it is held.
        d.Key(Qt::Key_Space);
        EXPECT_EQ(sheet.Mode, TToolMode::Line);
        d.Click({100, 100});
        for (int i = 0; i < c.Spaces; ++i)
            EXPECT_TRUE(d.Key(Qt::Key_Space));
        d.Click({203, 147});
        d.Move({400, 300});
        d.RightClick();
        ASSERT_EQ(sheet.Elements.size(), 1u);
        EXPECT_EQ(Last<TPolyLine>().Points, c.Want);
    }
}

// Standard and angle dimensions take three clicks, radial and diameter two. The element stays
// under construction until the last click. For angles the first click becomes the vertex C and the
// third becomes A. The third click, 50 units off the line, sets the standard offset.
TEST_F(DrawTools, DimensionKindsNeedTheirClicks) {
    struct Case {
        int Kind;
        int Clicks;
    } cases[] = {{TDimension::bkStandard, 3},
                 {TDimension::bkRadial, 2},
                 {TDimension::bkDiameter, 2},
                 {TDimension::bkAngle, 3}};
    const TRPoint at[] = {{100, 100}, {300, 100}, {200, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        sheet.Elements.clear();
        undo->Steps.clear();
        g_DrawingSettings.DimensionKind = c.Kind;
        sheet.SetMode(TToolMode::Dimension);
        for (int i = 0; i < c.Clicks; ++i) {
            d.Click(at[i]);
            EXPECT_EQ(sheet.ElementUnderConstruction, i + 1 < c.Clicks) << "after click " << i;
        }
        ASSERT_EQ(sheet.Elements.size(), 1u);
        const auto& dim = Last<TDimension>();
        EXPECT_EQ(dim.Kind, c.Kind);
        EXPECT_EQ(dim.ShowDiameter, c.Kind == TDimension::bkDiameter);
        EXPECT_EQ(dim.B, (TRPoint{300, 100}));
        if (c.Kind == TDimension::bkAngle) {
            EXPECT_EQ(dim.Suffix, QStringLiteral("°"));
            EXPECT_EQ(dim.C, (TRPoint{100, 100}));
            EXPECT_EQ(dim.A, (TRPoint{200, 50}));
        } else {
            EXPECT_EQ(dim.A, (TRPoint{100, 100}));
        }
        if (c.Kind == TDimension::bkStandard) EXPECT_NEAR(std::fabs(dim.Offset), 50, 0.01);
        EXPECT_EQ(undo->Steps, std::vector<size_t>{0});
    }
    // An unfinished dimension is dropped.
    sheet.Elements.clear();
    g_DrawingSettings.DimensionKind = TDimension::bkStandard;
    sheet.SetMode(TToolMode::Dimension);
    d.Click({100, 100});
    d.Click({300, 100});
    d.RightClick();
    EXPECT_TRUE(sheet.Elements.empty());
    EXPECT_FALSE(sheet.ElementUnderConstruction);
}

// ---------------------------------------------------------------------------------------------
// Point tools, freehand, measuring, zoom, pictures

TEST_F(DrawTools, JunctionDotsAndTextsArePlacedAtTheCrosshair) {
    // Clicks at (101, 99) and (203, 198) place dots on the grid at (100, 100) and (200, 200). Each
    // placement is its own step, taken at 0 and then 1 elements.
    sheet.SetMode(TToolMode::Junction);
    d.Click({101, 99});
    d.Click({203, 198});
    ASSERT_EQ(sheet.Elements.size(), 2u);
    EXPECT_EQ(dynamic_cast<TJunctionDot&>(*sheet.Elements[0]).Position, (TRPoint{100, 100}));
    EXPECT_EQ(dynamic_cast<TJunctionDot&>(*sheet.Elements[1]).Position, (TRPoint{200, 200}));
    EXPECT_EQ(undo->Steps, (std::vector<size_t>{0, 1}));

    sheet.Elements.clear();
    // Each new text takes the template text; the text placed last is selected, and the tool stays.
    g_DrawingSettings.TextTemplate = QStringLiteral("R1");
    sheet.SetMode(TToolMode::Text);
    d.Click({101, 99});
    d.Click({203, 198});
    ASSERT_EQ(sheet.Elements.size(), 2u);
    for (const auto& e : sheet.Elements)
        EXPECT_EQ(dynamic_cast<TText&>(*e).SourceText, QStringLiteral("R1"));
    EXPECT_FALSE(sheet.Elements[0]->Selected);
    EXPECT_TRUE(sheet.Elements[1]->Selected);
    EXPECT_EQ(sheet.Mode, TToolMode::Text);
}

// At zoom 1 the step is 5 units. (104, 103) is exactly 5 from the start and adds no point. (106,
// 100) is 6 away and (106, 121) is 21 away, so both are added. The line takes its colour from
// g_FreehandStyle.
TEST_F(DrawTools, FreehandAddsPointsAfterSteps) {
    g_FreehandStyle.LineColor = 0x00FF00;
    sheet.SetMode(TToolMode::Freehand);
    d.Move({100, 100});
    d.Press({100, 100});
    d.Move({104, 103}); // within max(5 / zoom, 2)
    d.Move({106, 100});
    d.Move({106, 121});
    d.Release({106, 121});
    // g_FreehandStyle is not restored by TearDown, so it is reset here.
    g_FreehandStyle = TLineStyle();
    ASSERT_EQ(sheet.Elements.size(), 1u);
    EXPECT_EQ(Last<TPolyLine>().Points, (TRPointArray{{100, 100}, {106, 100}, {106, 121}}));
    EXPECT_EQ(Last<TPolyLine>().LineColor, 0x00FF00);
    // A press without moving leaves nothing.
    d.Click({300, 300});
    EXPECT_EQ(sheet.Elements.size(), 1u);
}

// From (100, 500) to (400, 100), the offsets 300 and -400 show as 30,0 and -40,0. The distance is
// 50,0, and the angle is atan(40 / 30) ≈ 53,1°. The status DX field carries that distance. Release
// ends measuring without adding any element.
TEST_F(DrawTools, MeasuringShowsOffsetsDistanceAndAngle) {
    TStatusTexts status;
    sheet.OnStatus = [&](TEditor&, const TStatusTexts& t) { status = t; };
    sheet.SetMode(TToolMode::Measure);
    d.Move({100, 500});
    d.Press({100, 500});
    d.Move({400, 100});
    auto* tool = dynamic_cast<TMeasureTool*>(sheet.ModeTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->Measuring());
    // The read-out shows the distance from the start.
    EXPECT_EQ(status.DX, QStringLiteral("50,0"));
    const QStringList lines = tool->BoxLines(sheet);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("dX: 30,0"));
    EXPECT_EQ(lines[1], QStringLiteral("dY: -40,0"));
    EXPECT_EQ(lines[2], QStringLiteral("Abstand: 50,0"));
    EXPECT_EQ(lines[3], QStringLiteral("Winkel: 53,1°"));
    d.Release({400, 100});
    EXPECT_FALSE(tool->Measuring());
    EXPECT_TRUE(sheet.Elements.empty());
}

// A click zooms from 0.5 to 0.6, and a right click back to 0.5. The drag then frames a quarter of
// the view, so the zoom becomes four times 0.5.
TEST_F(DrawTools, ZoomToolZoomsInOutAndToARectangle) {
    sheet.SetZoom(0.5f);
    sheet.SetMode(TToolMode::Zoom);
    d.Click({200, 200});
    EXPECT_FLOAT_EQ(sheet.Zoom, 0.6f);
    d.RightClick();
    EXPECT_NEAR(sheet.Zoom, 0.5f, 1e-5);
    EXPECT_EQ(sheet.Mode, TToolMode::Zoom) << "the right button zooms out in this tool";
    // 400 x 300 units are 200 x 150 pixels: a quarter of the view's width and height.
    d.Drag({0, 0}, {400, 300});
    EXPECT_NEAR(sheet.Zoom, 2.0f, 0.01f);
    d.Key(Qt::Key_Escape);
    EXPECT_EQ(toolDone, 1);
}

// A readable file adds one selected picture and one step. A missing file adds no element, yet one
// step is recorded. An empty name adds nothing. In every case the tool ends at once.
TEST_F(DrawTools, PictureToolLoadsTheChosenFile) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("p.bmp"));
    QImage image(4, 3, QImage::Format_RGB888);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good, "BMP"));
    struct Case {
        QString File;
        size_t Elements;
        size_t UndoSteps;
    } cases[] = {
        {good, 1, 1}, {dir.filePath(QStringLiteral("missing.bmp")), 0, 1}, {QString(), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        sheet.Elements.clear();
        undo->Steps.clear();
        toolDone = 0;
        // The lambda stands in for the file dialog and returns the case's file name.
        sheet.ChoosePictureFile = [&](TEditor&) { return c.File; };
        sheet.SetMode(TToolMode::Picture);
        EXPECT_EQ(toolDone, 1);
        EXPECT_EQ(sheet.Mode, TToolMode::Select);
        ASSERT_EQ(sheet.Elements.size(), c.Elements);
        EXPECT_EQ(undo->Steps.size(), c.UndoSteps);
        if (c.Elements) EXPECT_TRUE(Last<TPixelBitmap>().Selected);
    }
}

// ---------------------------------------------------------------------------------------------
// Hints

TEST_F(DrawTools, EachToolShowsItsHintsAndKeyHints) {
    // Each tool sends its two hint texts and key hints as soon as it is chosen; switching the
    // language changes the texts sent at the next SetMode.
    struct Case {
        TToolMode Mode;
        const char* Hint1;
        const char* Hint2;
        TKeyHints Keys;
    } cases[] = {
        {TToolMode::Rectangle,
         "Rechteck:",
         "Startpunkt anklicken, Rechteck aufziehen, Maustaste loslassen",
         {1, 2, 1}},
        {TToolMode::Ellipse,
         "Kreis:",
         "Startpunkt anklicken, Kreis/Ellipse aufziehen, Maustaste loslassen",
         {1, 2, 1}},
        {TToolMode::Line,
         "Linie:",
         "Startpunkt anklicken, weitere Knotenpunkte anklicken, beenden mit RECHTER Maustaste",
         {1, 1, 1}},
        {TToolMode::Polygon,
         "Polygon:",
         "Startpunkt anklicken, weitere Knotenpunkte anklicken, beenden mit RECHTER Maustaste",
         {1, 1, 1}},
        {TToolMode::Text, "Text:", "Text mit Mausklick platzieren", {1, 0, 1}},
        {TToolMode::Zoom,
         "Zoom:",
         "Linke/rechte Maustaste zum Zoomen oder Zoomrechteck aufziehen",
         {0, 0, 0}},
        {TToolMode::Junction, "Lötpunkt:", "Lötpunkt mit Mausklick platzieren", {1, 0, 1}},
        {TToolMode::TextBox,
         "Mengentext:",
         "Startpunkt anklicken, Textrahmen aufziehen, Maustaste loslassen",
         {1, 0, 1}},
        {TToolMode::Bezier,
         "Bezierkurve:",
         "Alle Kontrollpunkte nacheinander anklicken, beenden mit RECHTER Maustaste",
         {1, 0, 1}},
        {TToolMode::Dimension,
         "Bemaßung:",
         "Alle Kontrollpunkte nacheinander anklicken, abbrechen mit RECHTER Maustaste",
         {1, 0, 1}},
        {TToolMode::Measure,
         "Messen:",
         "Startpunkt anklicken und gedrückt halten, Ziel anfahren",
         {1, 0, 1}},
        {TToolMode::Freehand,
         "Freihandlinie:",
         "Startpunkt anklicken, freihändig zeichnen, Maustaste loslassen",
         {0, 0, 0}},
    };
    QString hint1, hint2;
    // The 9s match no expected value, so each comparison shows that OnKeyHints ran for that tool.
    TKeyHints keys{9, 9, 9};
    sheet.OnHint = [&](TEditor&, const QString& a, const QString& b) { hint1 = a, hint2 = b; };
    sheet.OnKeyHints = [&](TEditor&, const TKeyHints& k) { keys = k; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hint1);
        sheet.SetMode(c.Mode);
        EXPECT_EQ(hint1, QString::fromUtf8(c.Hint1));
        EXPECT_EQ(hint2, QString::fromUtf8(c.Hint2));
        EXPECT_EQ(keys, c.Keys);
    }
    SetInterfaceLanguage(LangEnglish);
    sheet.SetMode(TToolMode::Rectangle);
    EXPECT_EQ(hint1, QStringLiteral("Rectangle:"));
    EXPECT_EQ(hint2, QStringLiteral(
                         "Click the start point, drag the rectangle, release the mouse button"));
    // German is restored because the interface language is global.
    SetInterfaceLanguage(LangGerman);
}

} // namespace
