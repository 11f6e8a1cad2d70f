// SPDX-License-Identifier: GPL-3.0-or-later
// Drags and commands that change the selected elements: moving, handle drags (resize, shear,
// rotate), node and segment drags, nudging with the arrow keys, rotating, scaling and mirroring.
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/tools/selecttool.h"
#include "editor/transformcommands.h"
#include "editor/transformdrag.h"
#include "editor/viewsettings.h"
#include "elements/group.h"
#include "elements/component.h"
#include "elements/polyline.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "elements/textsettings.h"
#include "platform/messages.h"
#include "support/sheetdriver.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Viewport that only counts its calls. Tests compare Invalidated and Overlays before and after
// mouse moves to tell a repaint of the canvas from a repaint of the overlay alone. The other
// callbacks do nothing.
class TCountingPort : public TSheetViewPort {
public:
    // These counters are never reset. Tests take a snapshot and compare later values against it.
    int Invalidated = 0, Overlays = 0;
    void CanvasChanged() override {}
    void Invalidate(const QRect&) override { ++Invalidated; }
    void OverlayChanged() override { ++Overlays; }
    void SetPointer(QPoint) override {}
};

// Undo history that keeps no states and only counts calls. HasSteps turns true after the first
// Record. Tests reset it by assigning a fresh object through the fixture's pointer, which zeroes
// all three counters while the editor keeps owning the same object.
class TCountingHistory : public TUndoHistory {
public:
    // Records counts finished undo steps, PreRecords counts states taken before a change, and
    // PreCleared counts discards of such a taken state.
    int Records = 0, PreRecords = 0, PreCleared = 0;
    bool HasSteps() const override { return Records > 0; }
    void Record(const TSheet&) override { ++Records; }
    void PreRecord(const TSheet&) override { ++PreRecords; }
    void ClearPreRecorded() override { ++PreCleared; }
};

// Builds a filled rectangle from four points in the order left-top, right-top, right-bottom,
// left-bottom, so Points[0] is the top-left corner that many cases check. The line width is set to
// 0.
std::unique_ptr<TPolygon> polygon(float l, float t, float r, float b) {
    auto e = std::make_unique<TPolygon>(TRPointArray{{l, t}, {r, t}, {r, b}, {l, b}});
    e->NoFill = false;
    e->LineWidth = 0;
    return e;
}

// Builds a text element with a fixed font name, left alignment and size 40, placed at the given
// point.
std::unique_ptr<TText> text(const QString& s, TRPoint at) {
    auto t = std::make_unique<TText>();
    t->Font.Name = QStringLiteral("Arial");
    t->SetTextAndFormat(s, t->Font, taLeft, 40);
    t->PlaceAt(at);
    return t;
}

// Compares each axis separately with an inclusive absolute tolerance. For example, (1, 1) and
// (1.005, 0.995) are near at 0.01, but (1, 1) and (1.02, 1) are not.
bool near(TRPoint a, TRPoint b, double tol = 0.01) {
    return std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol;
}
// On failure, prints both points so the message shows which axis is off.
#define EXPECT_NEAR_PT(a, b, tol)                                                                  \
    EXPECT_TRUE(near(a, b, tol)) << "(" << (a).X << ", " << (a).Y << ") vs (" << (b).X << ", "     \
                                 << (b).Y << ")"

// Converts degrees to radians for RotatePoint. Because p is taken by value, the caller's point
// stays unchanged and the rotated copy is returned as the expected value.
TRPoint rotated(TRPoint p, TRPoint c, double degrees) {
    RotatePoint(p, c, degrees * std::numbers::pi / 180);
    return p;
}

// A sheet at zoom 1 without scrolling (client pixels are world units), grid 10 with snapping,
// no connection snap unless a test asks for it.
class Transforming : public ::testing::Test {
protected:
    // The editor under test. Because the drive member below refers to it, sheet is declared first
    // and so is built first.
    TEditor sheet;
    TCountingPort port;
    // Points to the history that the editor owns after SetUp. It is taken before the unique_ptr is
    // moved away.
    TCountingHistory* history = nullptr;
    TSheetDriver drive{sheet};
    // Incremented by the callbacks installed in SetUp. Cases that need a fresh count reset them
    // themselves.
    int selectionEvents = 0, scrolled = 0, refreshed = 0, outsideChecks = 0;
    std::vector<TKeyHints> keyHints;
    std::vector<QString> hints;
    // Copied when the fixture is built, before SetUp changes the globals, and written back in
    // TearDown so one test's settings never reach the next.
    TSheetViewSettings savedView = g_SheetViewSettings;
    TDrawingSettings savedDrawing = g_DrawingSettings;
    TTextSettings savedTexts = g_TextSettings;

    // German is set so the captions in the dialog test compare to German strings. Settings go back
    // to their defaults, with grid snap on and connection snap off. The history is installed
    // before anything can record, and zoom 1 with equal client and sheet sizes makes client pixels
    // equal world units.
    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        g_SheetViewSettings = TSheetViewSettings();
        g_SheetViewSettings.GridSnap = true;
        g_DrawingSettings = TDrawingSettings();
        g_DrawingSettings.ConnectionSnap = false;
        auto h = std::make_unique<TCountingHistory>();
        history = h.get();
        sheet.SetUndoHistory(std::move(h));
        // The client size is set before SetZoom and SetViewPort.
        sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet.SetZoom(1);
        sheet.SetViewPort(&port);
        sheet.SetMode(TToolMode::Select);
        // Each callback only counts or stores what it receives, so tests can check how often the
        // editor reported an event.
        sheet.OnSelectionChanged = [this](TEditor&) { ++selectionEvents; };
        sheet.OnScrolled = [this](TEditor&, bool, bool) { ++scrolled; };
        sheet.OnRefreshProperties = [this](TEditor&) { ++refreshed; };
        sheet.OnCheckOutside = [this](TEditor&) { ++outsideChecks; };
        sheet.OnKeyHints = [this](TEditor&, const TKeyHints& k) { keyHints.push_back(k); };
        sheet.OnHint = [this](TEditor&, const QString& a, const QString&) { hints.push_back(a); };
    }
    // Restores the three global settings objects changed by SetUp and by the cases.
    void TearDown() override {
        g_SheetViewSettings = savedView;
        g_DrawingSettings = savedDrawing;
        g_TextSettings = savedTexts;
    }

    // Node handles point into their element: they go first.
    void clear() {
        sheet.Selection().DeselectAll(false);
        // Destroying the elements only after the deselect above leaves no handle pointing into a
        // freed element.
        sheet.Elements.clear();
    }
    // Returns a reference to the element now owned by sheet.Elements. It stays valid until clear()
    // empties that list.
    template <class T> T& add(std::unique_ptr<T> e) {
        T& r = *e;
        sheet.Elements.push_back(std::move(e));
        return r;
    }
    // Deselecting first leaves e as the only selected element. ShowAllHandles lays out the handles
    // that handleCentre and nodeCentre read.
    void select(TElement& e) {
        sheet.Selection().DeselectAll(false);
        sheet.Selection().SetSelected(e, true);
        sheet.Selection().ShowAllHandles();
    }
    // Centre of handle h in client coordinates under the current view. At zoom 1 it also equals
    // world coordinates.
    QPoint handleCentre(int h) const {
        return sheet.Selection().Handles().HandleRect(sheet.View(), h).center();
    }
    QPoint nodeCentre(int h) const {
        return sheet.Selection().NodeHandles().HandleRect(sheet.View(), h).center();
    }
    // The button-less move first lets the editor see the pointer position, as it would from
    // hovering, before the press.
    void press(QPoint c, Qt::KeyboardModifiers k = Qt::NoModifier) {
        sheet.MouseMove(c, Qt::NoButton, k);
        sheet.MouseDown(c, Qt::LeftButton, Qt::LeftButton, k);
    }
    void move(QPoint c, Qt::KeyboardModifiers k = Qt::NoModifier) {
        sheet.MouseMove(c, Qt::LeftButton, k);
    }
    void release(QPoint c, Qt::KeyboardModifiers k = Qt::NoModifier) {
        sheet.MouseUp(c, Qt::LeftButton, Qt::NoButton, k);
    }
    // Uses one intermediate move only, so the case's offset arrives in a single step.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers k = Qt::NoModifier) {
        press(from, k);
        move(to, k);
        release(to, k);
    }
    // Returns null when the active mode tool is not a select tool. Otherwise it returns that
    // tool's current drag, which may itself be null.
    const TTransformDrag* transform() const {
        auto* tool = dynamic_cast<TSelectTool*>(sheet.ModeTool());
        return tool ? tool->Transform() : nullptr;
    }
};

// The pivot is the box centre, snapped to the grid point (10, 10) when snapping is on. With CTRL
// held or snapping off it stays at the exact centre (12.3, 7.8).
TEST_F(Transforming, RotationTurnsAboutTheBoxCentreOnTheGridUnlessCtrlIsHeld) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool gridSnap;
        TRPoint pivot;
    } cases[] = {
        {"grid snap", Qt::NoModifier, true, {10, 10}},
        {"ctrl", Qt::ControlModifier, true, {12.3f, 7.8f}},
        {"grid snap off", Qt::NoModifier, false, {12.3f, 7.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty sheet with zeroed counters, so the single rotation's
        // record, selection event and refresh can be counted exactly.
        clear();
        *history = TCountingHistory();
        selectionEvents = refreshed = 0;
        g_SheetViewSettings.GridSnap = c.gridSnap;
        // Line widths widen the box evenly: its centre is (12.3, 7.8).
        auto& line = add(std::make_unique<TPolyLine>());
        line.Points = {{2.3f, 2.8f}, {22.3f, 12.8f}};
        select(line);
        const TRPointArray before = line.Points;
        // RotateSelection reads the modifiers from the editor's key state and not from an event.
        // The state is cleared right after, so the next case starts without CTRL.
        sheet.SetKeyState(c.keys);
        sheet.RotateSelection(90);
        sheet.SetKeyState(Qt::NoModifier);
        ASSERT_EQ(line.Points.size(), 2u);
        // Each point must land where the same 90-degree rotation about the case's pivot puts it.
        for (size_t i = 0; i < 2; ++i)
            EXPECT_NEAR_PT(line.Points[i], rotated(before[i], c.pivot, 90), 0.01);
        // A quarter turn clockwise on the screen: the first point goes up and right of the pivot.
        EXPECT_GT(line.Points[0].X, c.pivot.X);
        EXPECT_LT(line.Points[0].Y, c.pivot.Y);
        // The command leaves one undo step and one selection and property notification, and shows
        // the handles again afterwards.
        EXPECT_EQ(history->Records, 1);
        EXPECT_EQ(selectionEvents, 1);
        EXPECT_EQ(refreshed, 1);
        EXPECT_TRUE(sheet.Selection().Handles().Shown);
    }
}

// The first pass runs with nothing selected. The second has the box selected but with the left
// button still down from a press on empty space.
TEST_F(Transforming, CommandsDoNothingWithoutSelectionOrWhileTheButtonIsHeld) {
    auto& box = add(polygon(100, 100, 200, 150));
    const TRPointArray before = box.Points;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "button held" : "nothing selected");
        if (held) {
            select(box);
            // A press on empty space keeps the button held.
            sheet.MouseDown(QPoint(600, 500), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            // The flag is set directly so the commands see a selected element, and only the held
            // button is left to stop them.
            box.Selected = true;
        }
        // All five commands are tried, and none may move a point or record a step.
        sheet.RotateSelection(90);
        sheet.MirrorHorizontal();
        sheet.MirrorVertical();
        sheet.ScaleSelection(200);
        sheet.NudgeSelection(1);
        EXPECT_EQ(box.Points, before);
        EXPECT_EQ(history->Records, 0);
    }
}

// Corner case: the box is 100 by 50, dragged by (50, 10). The factors are 150/100 = 1.5 and 60/50
// = 1.2, and the smaller one, 1.2, gives 120 by 60 from (100, 100). With ALT the offset counts
// twice about the centre (150, 125): 200/100 = 2.0 and 70/50 = 1.4, so 140 by 70 gives (80, 90,
// 220, 160). Top-left inwards: the factors are 0.5 and 0, the height keeps one unit, so the factor
// is 1/50 and the width is 2.
TEST_F(Transforming, HandleDragsScaleShearAndKeepOneUnit) {
    struct Case {
        const char* name;
        TRRect box;
        THandleMode mode;
        int handle;
        QPoint by;
        Qt::KeyboardModifiers keys;
        TRRect expected; // bounds of the points after the release
        TRPoint topLeft; // where the first point ends
    } cases[] = {
        {"corner scales both axes by the smaller factor about the opposite corner",
         {100, 100, 200, 150},
         THandleMode::Resize,
         4,
         {50, 10},
         Qt::NoModifier,
         {100, 100, 220, 160},
         {100, 100}},
        {"ALT doubles the offset about the centre",
         {100, 100, 200, 150},
         THandleMode::Resize,
         4,
         {50, 10},
         Qt::AltModifier,
         {80, 90, 220, 160},
         {80, 90}},
        {"edge keeps at least one unit",
         {100, 100, 200, 150},
         THandleMode::Resize,
         3,
         {-200, 0},
         Qt::NoModifier,
         {100, 100, 101, 150},
         {100, 100}},
        {"top-left corner towards the inside",
         {100, 100, 200, 150},
         THandleMode::Resize,
         0,
         {50, 50},
         Qt::NoModifier,
         {198, 149, 200, 150},
         {198, 149}},
        {"top shear handle moves the top edge only",
         {100, 100, 200, 140},
         THandleMode::Rotate,
         1,
         {20, 0},
         Qt::NoModifier,
         {100, 100, 220, 140},
         {120, 100}},
        {"right shear handle moves the right edge only",
         {100, 100, 200, 140},
         THandleMode::Rotate,
         3,
         {0, 30},
         Qt::NoModifier,
         {100, 100, 200, 170},
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        *history = TCountingHistory();
        auto& e = add(polygon(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom));
        select(e);
        // The handles are hidden before the mode changes and shown afterwards, so the shown
        // handles are laid out for the new mode before handleCentre reads them.
        sheet.Selection().HideHandles();
        sheet.Selection().Handles().Mode = c.mode;
        sheet.Selection().ShowAllHandles();
        const TRPointArray before = e.Points;
        const QPoint from = handleCentre(c.handle);
        press(from, c.keys);
        move(from + c.by, c.keys);
        // The drag only previews, so the points must still match until the button is released.
        EXPECT_EQ(e.Points, before) << "nothing changes before the release";
        release(from + c.by, c.keys);
        const TRRect b = BoundsOf(e.Points);
        // The whole bounding box is compared, and Points[0] separately, so a flip or a move of the
        // wrong corner is caught too.
        EXPECT_NEAR_PT((TRPoint{b.Left, b.Top}), (TRPoint{c.expected.Left, c.expected.Top}), 0.01);
        EXPECT_NEAR_PT((TRPoint{b.Right, b.Bottom}), (TRPoint{c.expected.Right, c.expected.Bottom}),
                       0.01);
        EXPECT_NEAR_PT(e.Points[0], c.topLeft, 0.01);
        EXPECT_EQ(history->Records, 1);
    }
}

// A flat box still scales by its one extent at a corner; a box thinner than the minimum does
// not jump when its edge handle moves inwards.
TEST_F(Transforming, FlatAndThinBoxesScaleWithoutJumping) {
    // Flat box: its height is zero, so only the x factor 150/100 = 1.5 applies and the right end
    // goes to 250. Thin box: it is 0.5 wide, below the one-unit minimum, so moving its left edge
    // inwards changes nothing and leaves no record.
    struct Case {
        const char* name;
        TRPointArray points;
        int handle;
        QPoint by;
        TRRect expected;
        int records;
    } cases[] = {
        {"flat box, corner outwards", {{100, 100}, {200, 100}}, 4, {50, 0}, {100, 100, 250, 100}, 1},
        {"thin box, left edge inwards", {{100, 100}, {100.5f, 150}}, 7, {10, 0},
         {100, 100, 100.5f, 150}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        *history = TCountingHistory();
        auto& line = add(std::make_unique<TPolyLine>());
        // Line width 0 keeps the bounds at the points themselves, so the expected rectangles are
        // the plain point bounds.
        line.Points = c.points;
        line.LineWidth = 0;
        select(line);
        const QPoint from = handleCentre(c.handle);
        drag(from, from + c.by);
        const TRRect b = BoundsOf(line.Points);
        EXPECT_NEAR_PT((TRPoint{b.Left, b.Top}), (TRPoint{c.expected.Left, c.expected.Top}), 0.01);
        EXPECT_NEAR_PT((TRPoint{b.Right, b.Bottom}), (TRPoint{c.expected.Right, c.expected.Bottom}),
                       0.01);
        EXPECT_EQ(history->Records, c.records);
    }
}

// A right click while the left button drags belongs to nobody: the drag goes on and ends as
// usual at the left release.
TEST_F(Transforming, RightClickDuringADragIsIgnored) {
    // The press on the left edge drags by (30, 20), which lies on the grid, so the top-left corner
    // ends at (130, 120).
    auto& e = add(polygon(100, 100, 200, 150));
    select(e);
    int menus = 0;
    sheet.OnElementMenu = [&](TEditor&, QPoint) { ++menus; };
    press(QPoint(100, 120));
    move(QPoint(130, 140));
    // The right press and release both report the left button as still held, so the drag stays
    // active throughout.
    sheet.MouseDown(QPoint(130, 140), Qt::RightButton, Qt::LeftButton | Qt::RightButton,
                    Qt::NoModifier);
    sheet.MouseUp(QPoint(130, 140), Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(menus, 0);
    release(QPoint(130, 140));
    EXPECT_EQ(e.Points[0], (TRPoint{130, 120}));
    // The moved element is hidden during the drag, as the move test shows, and must be visible
    // again after the release.
    EXPECT_TRUE(e.Visible);
    EXPECT_EQ(history->Records, 1);
}

// Commands that would change nothing leave no undo step (the document would ask to be saved).
TEST_F(Transforming, CommandsThatChangeNothingLeaveNoUndoStep) {
    // A full turn, a zero turn and 100 % all leave the points as they are and add no step. The
    // 90-degree turn afterwards shows the history still records.
    auto& e = add(polygon(100, 100, 200, 150));
    select(e);
    const TRPointArray before = e.Points;
    sheet.RotateSelection(360);
    sheet.RotateSelection(0);
    sheet.ScaleSelection(100);
    EXPECT_EQ(e.Points, before);
    EXPECT_EQ(history->Records, 0);
    sheet.RotateSelection(90);
    EXPECT_EQ(history->Records, 1);
}

// The step is given in tenths of a degree: 150 snaps to 15 degrees. The pointer turns by 20
// degrees, which becomes 15 with the step. With CTRL or a zero step, the nearest tenth is kept.
TEST_F(Transforming, RotateHandleSnapsToTheRotationStepOrToTenthsWithCtrl) {
    struct Case {
        const char* name;
        int step;
        Qt::KeyboardModifiers keys;
        double expected, tolerance;
    } cases[] = {
        {"step 15 degrees", 150, Qt::NoModifier, 15, 1e-9},
        {"ctrl: tenths", 150, Qt::ControlModifier, 20, 0.15},
        {"step off: tenths", 0, Qt::NoModifier, 20, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        *history = TCountingHistory();
        outsideChecks = 0;
        g_DrawingSettings.RotationSnapStep = c.step;
        // Box centre (150, 130) lies on the grid: the pivot.
        auto& e = add(polygon(100, 100, 200, 160));
        select(e);
        sheet.Selection().HideHandles();
        sheet.Selection().Handles().Mode = THandleMode::Rotate;
        sheet.Selection().ShowAllHandles();
        const TRPointArray before = e.Points;
        const TRPoint pivot{150, 130};
        const QPoint from = handleCentre(0);
        // The pointer goes 20 degrees clockwise round the pivot, far out for a precise angle.
        const TRPoint start = sheet.ClientPointToWorld(from);
        // The start point is stretched to lie 400 units from the pivot. Rounding the target to
        // whole pixels then shifts the angle by at most about 1/400 radian, roughly 0.14 degrees,
        // inside the 0.15 tolerance.
        const double r = 400 / Distance(start, pivot);
        const TRPoint far{float(pivot.X + (start.X - pivot.X) * r),
                          float(pivot.Y + (start.Y - pivot.Y) * r)};
        const QPoint to = sheet.WorldToClientPoint(rotated(far, pivot, 20));
        press(from, c.keys);
        move(to, c.keys);
        ASSERT_NE(transform(), nullptr);
        // The drag already knows the snapped angle while the button is down, before any point
        // changes.
        const double angle = transform()->AngleDegrees();
        EXPECT_NEAR(angle, c.expected, c.tolerance);
        // Whatever the snapping, the angle is a whole number of tenths.
        EXPECT_NEAR(angle * 10, std::nearbyint(angle * 10), 1e-9);
        EXPECT_EQ(e.Points, before);
        release(to, c.keys);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR_PT(e.Points[i], rotated(before[i], pivot, angle), 0.01);
        EXPECT_EQ(history->Records, 1);
        // The release triggers one outside check.
        EXPECT_EQ(outsideChecks, 1);
    }
}

// The first move may repaint the canvas, since the element leaves the kept background. After that
// only the overlay changes. The raw offset at the release is (84, 2), which snaps to (80, 0), so
// the first point goes from (100, 100) to (180, 100).
TEST_F(Transforming, MovingChangesTheElementsOnceAtTheReleaseAndRepaintsOnlyTheOverlay) {
    auto& a = add(polygon(100, 100, 200, 150));
    auto& other = add(polygon(400, 400, 450, 450));
    const TRPointArray beforeOther = other.Points;
    select(a);
    const TRPointArray before = a.Points;
    press(QPoint(150, 125));
    move(QPoint(160, 125));
    // Snapshots taken after the first move, so only the later moves are measured.
    const int invalidated = port.Invalidated;
    const int overlays = port.Overlays;
    for (int x = 170; x <= 230; x += 10)
        move(QPoint(x, 125));
    EXPECT_EQ(port.Invalidated, invalidated) << "later moves repaint the overlay only";
    EXPECT_GT(port.Overlays, overlays);
    EXPECT_EQ(a.Points, before);
    EXPECT_FALSE(a.Visible) << "left out of the kept background";
    // Before the release the offset is (80, 0), from pointer x 150 to 230.
    EXPECT_EQ(transform()->Offset(), (TRPoint{80, 0}));
    ASSERT_FALSE(keyHints.empty());
    EXPECT_EQ(keyHints.back(), (TKeyHints{1, 0, 1}));
    EXPECT_EQ(hints.back(), GetMessage(5160));
    release(QPoint(234, 127));
    EXPECT_TRUE(a.Visible);
    EXPECT_EQ(a.Points[0], (TRPoint{180, 100})) << "offset snapped to the grid";
    // Only the selected element moves; the other one keeps its points.
    EXPECT_EQ(other.Points, beforeOther);
    EXPECT_EQ(history->Records, 1);
    EXPECT_EQ(keyHints.back(), TKeyHints{}) << "key hints cleared at the end";
    EXPECT_TRUE(sheet.Selection().Handles().Shown);
}

// From (100, 100), a free drag by (40, 20) reaches (140, 120). With SHIFT only the larger
// component counts: (40, 20) keeps x and (20, 40) keeps y. The two edge cases go 300 units out and
// stop at 0.
TEST_F(Transforming, MoveIsLockedToOneAxisWithShiftAndClampedToTheSheet) {
    struct Case {
        const char* name;
        QPoint by;
        Qt::KeyboardModifiers keys;
        TRPoint firstPoint;
    } cases[] = {
        {"free", {40, 20}, Qt::NoModifier, {140, 120}},
        {"shift, mostly across", {40, 20}, Qt::ShiftModifier, {140, 100}},
        {"shift, mostly down", {20, 40}, Qt::ShiftModifier, {100, 140}},
        // Clamped to the box's edge (one unit out for the widening), then snapped to the grid.
        {"left edge", {-300, 0}, Qt::NoModifier, {0, 100}},
        {"top edge", {0, -300}, Qt::NoModifier, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        auto& e = add(polygon(100, 100, 200, 150));
        select(e);
        // The target is worked out in client points and passed to the driver as floats, since zoom
        // 1 makes both the same.
        const QPoint to = QPoint(150, 125) + c.by;
        // SHIFT at the press would deselect: it comes with the movement.
        drive.Press({150, 125});
        drive.Move({float(to.x()), float(to.y())}, c.keys);
        drive.Release({float(to.x()), float(to.y())}, c.keys);
        EXPECT_NEAR_PT(e.Points[0], c.firstPoint, 0.01);
    }
}

// The line moves by (103, 47), so its end would reach (303, 147). With connection snap it jumps
// onto the other line's start at (303, 152). Otherwise, or with ALT, the offset snaps to the grid
// as (100, 50), giving (300, 150).
TEST_F(Transforming, MoveSnapsAConnectionPointOntoAnotherElsewhereTheGrid) {
    struct Case {
        const char* name;
        bool connectionSnap;
        Qt::KeyboardModifiers keys;
        TRPoint end;
    } cases[] = {
        {"connection snap", true, Qt::NoModifier, {303, 152}},
        {"connection snap off: grid", false, Qt::NoModifier, {300, 150}},
        {"ALT: grid", true, Qt::AltModifier, {300, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        g_DrawingSettings.ConnectionSnap = c.connectionSnap;
        auto& moved = add(std::make_unique<TPolyLine>());
        moved.Points = {{100, 100}, {200, 100}};
        auto& other = add(std::make_unique<TPolyLine>());
        other.Points = {{303, 152}, {400, 152}};
        select(moved);
        // Away from the insertion handle in the middle of the line.
        press(QPoint(120, 100));
        move(QPoint(223, 147), c.keys);
        release(QPoint(223, 147), c.keys);
        ASSERT_EQ(moved.Points.size(), 2u);
        EXPECT_NEAR_PT(moved.Points[1], c.end, 0.01);
        // Snapping moves only the dragged line; the line it snaps onto keeps its start point.
        EXPECT_EQ(other.Points[0], (TRPoint{303, 152}));
    }
}

// A click or a one-pixel move that snaps to a zero offset adds no point and no step. A drag of 30
// down puts a new middle point at (200, 130), below the segment's midpoint (200, 100).
TEST_F(Transforming, InsertionHandleAddsANodeOnlyWhenDragged) {
    struct Case {
        const char* name;
        QPoint by;
        size_t points;
        int records;
    } cases[] = {
        {"click", {0, 0}, 2, 0},
        {"one pixel, snapped to nothing", {1, 1}, 2, 0},
        {"dragged", {0, 30}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        *history = TCountingHistory();
        auto& line = add(std::make_unique<TPolyLine>());
        line.Points = {{100, 100}, {300, 100}};
        select(line);
        // Node handles must be shown before nodeCentre can find the insertion handle.
        ASSERT_TRUE(sheet.Selection().NodeHandles().Shown);
        const QPoint from = nodeCentre(2); // the insertion handle of the only segment
        press(from);
        if (!c.by.isNull()) move(from + c.by);
        release(from + c.by);
        ASSERT_EQ(line.Points.size(), c.points);
        EXPECT_EQ(line.Points.front(), (TRPoint{100, 100}));
        EXPECT_EQ(line.Points.back(), (TRPoint{300, 100}));
        if (c.points == 3) EXPECT_EQ(line.Points[1], (TRPoint{200, 130}));
        EXPECT_EQ(history->Records, c.records);
        // In every case the state taken at the press is thrown away again.
        EXPECT_EQ(history->PreCleared > 0, true) << "the pre-recorded state is discarded";
    }
}

// Node handles come first in the numbering. On this three-point line index 2 is the last node,
// while on the two-point line of the insertion test the same index was the insertion handle.
TEST_F(Transforming, NodeAndSegmentDragsMoveTheirPointsAtTheRelease) {
    auto& line = add(std::make_unique<TPolyLine>());
    line.Points = {{100, 100}, {300, 100}, {300, 300}};
    select(line);
    // Node 2 down by 40.
    const QPoint node = nodeCentre(2);
    press(node);
    move(node + QPoint(0, 40));
    // The node keeps its place while the button is held and moves only at the release.
    EXPECT_EQ(line.Points[2], (TRPoint{300, 300}));
    release(node + QPoint(0, 40));
    EXPECT_EQ(line.Points[2], (TRPoint{300, 340}));
    EXPECT_EQ(outsideChecks, 1);
    EXPECT_GE(refreshed, 1);
    // ALT-drag of the first segment by 20 down moves both its ends.
    drag(QPoint(150, 100), QPoint(150, 120), Qt::AltModifier);
    EXPECT_EQ(line.Points[0], (TRPoint{100, 120}));
    EXPECT_EQ(line.Points[1], (TRPoint{300, 120}));
    EXPECT_EQ(line.Points[2], (TRPoint{300, 340}));
    // Two records: one for the node drag and one for the segment drag.
    EXPECT_EQ(history->Records, 2);
}

// Scaling works about the box centre. Example: 50 % of (100, 100, 200, 140) about (150, 120) gives
// 50 by 20, that is (125, 110, 175, 130). A box that still overlaps the sheet stays where it is. A
// box lying wholly outside is moved back: from (-50, -50) to (0, 0), and from x 3000 to 2960.
TEST_F(Transforming, ScalingKeepsTheGeometricCentreAndBringsBackOnlyWhatLeftTheSheet) {
    struct Case {
        const char* name;
        TRRect box;
        double percent;
        TRRect expected;
    } cases[] = {
        {"200 % at the corner still overlaps", {0, 0, 10, 10}, 200, {-5, -5, 15, 15}},
        {"50 %", {100, 100, 200, 140}, 50, {125, 110, 175, 130}},
        {"wholly left and above", {-50, -50, -40, -40}, 100, {0, 0, 10, 10}},
        {"wholly right", {3000, 100, 3010, 110}, 100, {2960, 100, 2970, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        auto& e = add(polygon(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom));
        select(e);
        sheet.ScaleSelection(c.percent);
        const TRRect b = BoundsOf(e.Points);
        EXPECT_NEAR_PT((TRPoint{b.Left, b.Top}), (TRPoint{c.expected.Left, c.expected.Top}), 0.01);
        EXPECT_NEAR_PT((TRPoint{b.Right, b.Bottom}), (TRPoint{c.expected.Right, c.expected.Bottom}),
                       0.01);
    }
}

// The stub records each caption, offered value and limit, and returns answer. An empty answer acts
// as a cancel. The dialog values are reset first, so the first offers are the defaults 90 and 100.
TEST_F(Transforming, AskDialogsUseTheirCaptionsLimitsAndRememberTheValue) {
    auto& e = add(polygon(100, 100, 200, 160));
    select(e);
    struct Asked {
        QString caption;
        double value, lower, upper;
    };
    std::vector<Asked> asked;
    std::optional<double> answer = 45;
    sheet.AskNumber = [&](TEditor&, const QString& caption, double v, double lo, double hi) {
        asked.push_back({caption, v, lo, hi});
        return answer;
    };
    const TTransformDialogValues saved = g_TransformDialogValues;
    g_TransformDialogValues = TTransformDialogValues();
    // Both rotations answer 45. The second one is offered 45, the last angle given.
    sheet.AskRotate();
    sheet.AskRotate();
    // The scale answers 45 %, which lies inside the limits 20 to 500.
    sheet.AskScale();
    answer.reset();
    const TRPointArray before = e.Points;
    sheet.AskScale();
    EXPECT_EQ(e.Points, before) << "cancel changes nothing";
    // The globals are restored before the ASSERT below, so a failing count cannot skip the
    // restore.
    g_TransformDialogValues = saved;
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Drehen um ... \u00B0"));
    EXPECT_EQ(asked[0].value, 90);
    EXPECT_EQ(asked[0].lower, -360);
    EXPECT_EQ(asked[0].upper, 360);
    EXPECT_EQ(asked[1].value, 45) << "the last angle is offered again";
    EXPECT_EQ(asked[2].caption, QStringLiteral("Skalieren auf ... %"));
    EXPECT_EQ(asked[2].value, 100);
    EXPECT_EQ(asked[2].lower, 20);
    EXPECT_EQ(asked[2].upper, 500);
    EXPECT_EQ(asked[3].value, 45);
    // Three records: two rotations and one scale. The cancelled scale adds none.
    EXPECT_EQ(history->Records, 3);
}

// The pivot snaps to the grid point (10, 10), so mirroring maps x to 20 - x and y to 20 - y. Point
// 0 goes from (2.3, 2.8) to (17.7, 2.8), then to (17.7, 17.2).
TEST_F(Transforming, MirroringAboutThePivot) {
    auto& line = add(std::make_unique<TPolyLine>());
    line.Points = {{2.3f, 2.8f}, {22.3f, 12.8f}}; // centre (12.3, 7.8), on the grid (10, 10)
    select(line);
    sheet.MirrorHorizontal();
    EXPECT_NEAR_PT(line.Points[0], (TRPoint{17.7f, 2.8f}), 0.001);
    sheet.MirrorVertical();
    EXPECT_NEAR_PT(line.Points[0], (TRPoint{17.7f, 17.2f}), 0.001);
    EXPECT_EQ(history->Records, 2);
}

// Directions 1 to 4 are right, left, down and up, as the case names say. A grid step of 10 would
// cross the edge 5 units away, so the step is refused. With CTRL or without grid snap the step is
// 1 unit.
TEST_F(Transforming, ArrowKeysNudgeByTheGridRefuseAtTheEdgeAndScrollWithoutSelection) {
    const float right = float(sheet.SheetWidth) * 10;
    struct Case {
        const char* name;
        int direction;
        Qt::KeyboardModifiers keys;
        bool gridSnap;
        float dx, dy;
    } cases[] = {
        {"right refused 5 units from the edge", 1, Qt::NoModifier, true, 0, 0},
        {"right with CTRL by one unit", 1, Qt::ControlModifier, true, 1, 0},
        {"right without grid snap by one unit", 1, Qt::NoModifier, false, 1, 0},
        {"left by a grid step", 2, Qt::NoModifier, true, -10, 0},
        {"down", 3, Qt::NoModifier, true, 0, 10},
        {"up", 4, Qt::NoModifier, true, 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        *history = TCountingHistory();
        g_SheetViewSettings.GridSnap = c.gridSnap;
        auto& e = add(polygon(0, 500, 100, 600));
        // The box (with its widening) ends 5 units before the sheet's right edge.
        e.MoveBy({right - 5 - SelectionBounds({&e}, false).Right, 0});
        select(e);
        const TRPointArray before = e.Points;
        sheet.SetKeyState(c.keys);
        sheet.NudgeSelection(c.direction);
        sheet.SetKeyState(Qt::NoModifier);
        EXPECT_NEAR_PT(e.Points[0], (TRPoint{before[0].X + c.dx, before[0].Y + c.dy}), 0.001);
        // A refused step must not leave an undo step either.
        EXPECT_EQ(history->Records, c.dx == 0 && c.dy == 0 ? 0 : 1);
        EXPECT_TRUE(sheet.Selection().Handles().Shown);
    }
    // With nothing selected, the arrow keys scroll instead. Right and down reach (40, 40), left
    // and up return to (0, 0), and the second up at the top edge scrolls nothing, so 5 calls give
    // 4 scroll events.
    sheet.Selection().DeselectAll(false);
    sheet.ScrollTo(QPoint(0, 0));
    scrolled = 0;
    sheet.NudgeSelection(1);
    sheet.NudgeSelection(3);
    EXPECT_EQ(sheet.Scroll(), QPoint(40, 40));
    sheet.NudgeSelection(2);
    sheet.NudgeSelection(4);
    sheet.NudgeSelection(4);
    EXPECT_EQ(sheet.Scroll(), QPoint(0, 0));
    EXPECT_EQ(scrolled, 4) << "a step at the top edge scrolls nothing";
}

// The attached line ends on the box's corner at (100, 100). Nudging left by 10 moves that corner,
// and so the end, to (90, 100).
TEST_F(Transforming, NudgeDragsRubberBandLinesAlongAndMergesTheirPoints) {
    g_DrawingSettings.RubberBand = true;
    auto& e = add(polygon(100, 100, 200, 200));
    auto& attached = add(std::make_unique<TPolyLine>());
    attached.Points = {{50, 100}, {90, 100}, {100, 100}};
    select(e);
    sheet.NudgeSelection(2);
    // The end followed the corner to (90, 100), on top of the point before it: merged.
    EXPECT_EQ(attached.Points, (TRPointArray{{50, 100}, {90, 100}}));
    EXPECT_EQ(history->Records, 1);
}

// The attached line's end lies on the box's corner (100, 100). After a move by 50 it ends at (150,
// 100). The loose line touches nothing and stays put.
TEST_F(Transforming, AttachedLinesFollowAMovedSelectionAtTheRelease) {
    g_DrawingSettings.RubberBand = true;
    auto& e = add(polygon(100, 100, 200, 200));
    auto& attached = add(std::make_unique<TPolyLine>());
    attached.Points = {{0, 100}, {100, 100}};
    auto& loose = add(std::make_unique<TPolyLine>());
    loose.Points = {{0, 300}, {100, 300}};
    select(e);
    press(QPoint(150, 150));
    move(QPoint(200, 150));
    EXPECT_EQ(attached.Points[1], (TRPoint{100, 100})) << "the line waits for the release";
    // While the drag lasts, the attached line is hidden from the kept background.
    EXPECT_FALSE(attached.Visible) << "drawn over the kept background meanwhile";
    release(QPoint(200, 150));
    EXPECT_TRUE(attached.Visible);
    EXPECT_EQ(attached.Points, (TRPointArray{{0, 100}, {150, 100}}));
    EXPECT_EQ(loose.Points, (TRPointArray{{0, 300}, {100, 300}}));
    // The box and the line it pulls along share a single undo step.
    EXPECT_EQ(history->Records, 1);
}

// A text turns when selected on its own. Inside a group it keeps its orientation unless
// RotateTexts is set. The check compares the angle of the edge from corner 0 to corner 1 before
// and after the turn.
TEST_F(Transforming, TextsTurnAloneOrKeepTheirOrientationInAGroup) {
    struct Case {
        const char* name;
        bool grouped;
        bool rotateTexts;
        bool turns;
    } cases[] = {
        {"single text, texts keep orientation", false, false, true},
        {"text in a group, texts keep orientation", true, false, false},
        {"text in a group, texts turn", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        g_TextSettings.RotateTexts = c.rotateTexts;
        TText* t = nullptr;
        TElement* selected = nullptr;
        if (c.grouped) {
            auto group = std::make_unique<TGroup>();
            // Add returns a reference to the element now held by the group. It is used as the
            // text, since a text was just passed in.
            t = &static_cast<TText&>(group->Add(text(QStringLiteral("K1"), {200, 200})));
            group->Add(polygon(100, 100, 150, 150));
            selected = &add(std::move(group));
        } else {
            t = &add(text(QStringLiteral("K1"), {200, 200}));
            selected = t;
        }
        select(*selected);
        const auto before = t->Corners;
        const double edgeBefore = AngleOf(before[0], before[1]);
        sheet.RotateSelection(90);
        const double edgeAfter = AngleOf(t->Corners[0], t->Corners[1]);
        // After the 90-degree turn, the edge angle equals the old one minus a quarter turn, modulo
        // a full turn. std::remainder also accepts a result near ±2π.
        if (c.turns)
            EXPECT_NEAR(
                std::remainder(edgeAfter - edgeBefore + std::numbers::pi / 2, 2 * std::numbers::pi),
                0, 1e-3);
        else
            EXPECT_NEAR(edgeAfter, edgeBefore, 1e-3);
    }
}

// Moving by (300, 200) puts the filled box at (400, 300, 500, 350), which covers (450, 325). Its
// old centre (150, 125) must stay white in the overlay.
TEST_F(Transforming, PreviewDrawsTheDraggedElementAtItsNewPlace) {
    auto& e = add(polygon(100, 100, 200, 150));
    e.FillColor = clBlack;
    select(e);
    press(QPoint(150, 125));
    move(QPoint(450, 325));
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        sheet.PaintOverlay(p);
    }
    // The filled shape is drawn at its preview place and not at its old one.
    EXPECT_NE(image.pixel(450, 325), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(150, 125), QColor(Qt::white).rgb());
    // Ends the drag so the box is not left hidden in the middle of a drag.
    release(QPoint(450, 325));
}

// A resize of a large selection previews the selection's picture under the drag's map: the
// shapes show where the release will put them, exact copies or not.
TEST_F(Transforming, ResizePreviewOfALargeSelectionShowsTheScaledShapes) {
    // The same resize is painted with 400 tiny squares and with 10.
    for (int small : {0, 1}) {
        SCOPED_TRACE(small ? "exact copies" : "picture under the map");
        clear();
        // A filled square at the far corner, and enough tiny ones to make the selection large.
        auto& far = add(polygon(180, 180, 200, 200));
        far.FillColor = clBlack;
        const int count = small ? 10 : 400;
        for (int i = 0; i < count; ++i)
            add(polygon(100 + i % 20, 100 + i / 20 % 20, 101 + i % 20, 101 + i / 20 % 20));
        sheet.Selection().DeselectAll(false);
        sheet.Selection().SelectAll();
        // The selection spans (100, 100) to (200, 200), so dragging handle 4 by (100, 100) scales
        // by 2 about (100, 100). The far square goes from 180..200 to 260..300.
        const QPoint from = handleCentre(4);
        press(from);
        move(from + QPoint(100, 100)); // doubles the 100-unit box about its top-left corner
        QImage image(800, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            sheet.PaintOverlay(p);
        }
        // The square scaled about (100, 100) covers (260..300); its old place stays empty.
        EXPECT_NE(image.pixel(280, 280), QColor(Qt::white).rgb());
        EXPECT_EQ(image.pixel(190, 190), QColor(Qt::white).rgb());
        release(from + QPoint(100, 100));
        const TRRect b = BoundsOf(far.Points);
        EXPECT_NEAR_PT((TRPoint{b.Left, b.Top}), (TRPoint{260, 260}), 0.5);
    }
}

// Dragging a component's text moves that text alone inside the component, as one undo step
// taken before the press; with "MoveBezWertmitALT" only with ALT, else the whole component moves.
TEST_F(Transforming, ComponentTextsAreDraggedAlone) {
    struct Case {
        const char* name;
        bool onlyWithAlt;
        Qt::KeyboardModifiers keys;
        bool textAlone;
    } cases[] = {
        {"plain drag", false, Qt::NoModifier, true},
        {"option set, no ALT", true, Qt::NoModifier, false},
        {"option set, ALT", true, Qt::AltModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        *history = TCountingHistory();
        g_DrawingSettings.MoveLabelsOnlyWithAlt = c.onlyWithAlt;
        auto made = std::make_unique<TComponent>();
        made->Body->Add(polygon(100, 200, 200, 300));
        TText& label = *made->DesignatorLabel;
        label.Font.Name = QStringLiteral("Arial");
        label.SetTextAndFormat(QStringLiteral("K1"), label.Font, taLeft, 40);
        label.PlaceAt({100, 100});
        TComponent& part = add(std::move(made));
        sheet.Invalidate();
        // Normalised rectangles keep the comparisons independent of the corner order the bounds
        // come in.
        const TRRect before = NormalizedRect(label.GetBounds());
        const QPoint on = sheet.WorldToClientPoint(
            {(before.Left + before.Right) / 2, (before.Top + before.Bottom) / 2});
        press(on, c.keys);
        move(on + QPoint(50, 20), c.keys);
        release(on + QPoint(50, 20), c.keys);
        const TRRect after = NormalizedRect(label.GetBounds());
        EXPECT_NEAR(after.Left - before.Left, 50, 0.01);
        EXPECT_NEAR(after.Top - before.Top, 20, 0.01);
        const TRRect body = NormalizedRect(part.Body->GetBounds());
        EXPECT_NEAR(body.Left, c.textAlone ? 100 : 150, 1.5);
        EXPECT_EQ(part.Selected, !c.textAlone);
        EXPECT_EQ(history->Records, 1);
        // Only a drag of the label alone takes a state before the press.
        EXPECT_EQ(history->PreRecords, c.textAlone ? 1 : 0);
    }
}

// A drag that ends without its release (the tool changes) changes nothing: the point an
// insertion handle added goes again.
TEST_F(Transforming, AnAbandonedNodeDragTakesBackItsInsertedPoint) {
    // Moving by (1, 1) adds the point at the insertion handle. Switching the tool ends the drag
    // without a release, which must remove that point, add no step and show the line again.
    auto& line = add(std::make_unique<TPolyLine>());
    line.Points = {{100, 100}, {300, 100}};
    select(line);
    const QPoint from = nodeCentre(2); // the insertion handle
    press(from);
    move(from + QPoint(1, 1)); // inserts the point, snaps to no offset
    ASSERT_EQ(line.Points.size(), 3u);
    sheet.SetMode(TToolMode::Line);
    EXPECT_EQ(line.Points, (TRPointArray{{100, 100}, {300, 100}}));
    EXPECT_EQ(history->Records, 0);
    EXPECT_TRUE(line.Visible);
}

// An element being drawn belongs to its tool: select all, rotating and nudging leave it alone.
TEST_F(Transforming, CommandsLeaveAnElementUnderConstructionAlone) {
    // Two clicks in line mode start a line that stays under construction.
    sheet.SetMode(TToolMode::Line);
    drive.Click({100, 100});
    drive.Click({200, 100});
    ASSERT_TRUE(sheet.ElementUnderConstruction);
    const int records = history->Records;
    sheet.Selection().SelectAll();
    // SelectAll skips the element under construction.
    EXPECT_TRUE(sheet.Selection().SelectedList().empty());
    auto& drawn = static_cast<TPolyLine&>(*sheet.Elements.back());
    // Marked selected by hand, so only its state of being under construction can keep the commands
    // away.
    drawn.SetSelected(true);
    const TRPointArray before = drawn.Points;
    sheet.RotateSelection(90);
    sheet.MirrorHorizontal();
    sheet.NudgeSelection(1);
    EXPECT_EQ(drawn.Points, before);
    EXPECT_EQ(history->Records, records);
    // Ends the drawing so the element does not stay under construction when the test finishes.
    sheet.FinishTool();
}

} // namespace
