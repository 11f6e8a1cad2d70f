// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting on a sheet without a window: hit testing, rectangles, Tab, handles and their
// geometry, the selection tool's clicks and hover feedback, elements outside the sheet and the
// node commands.
#include "editor/editor.h"
#include "editor/handles.h"
#include "editor/nodecommands.h"
#include "editor/selection.h"
#include "editor/tools/selecttool.h"
#include "editor/viewsettings.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"
#include "platform/messages.h"
#include "support/ownerexpect.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// View port that only remembers the client rectangles it was asked to repaint, so tests can check
// what a change repaints; the other notifications are ignored.
class TRecordingPort : public TSheetViewPort {
public:
    std::vector<QRect> Invalid;
    void CanvasChanged() override {}
    void Invalidate(const QRect& r) override { Invalid.push_back(r); }
    void OverlayChanged() override {}
    void SetPointer(QPoint) override {}
};

std::unique_ptr<TRectangle> box(float l, float t, float r, float b) {
    // Boxes are made filled; the hit tests below click inside them.
    auto e = std::make_unique<TRectangle>(TRRect{l, t, r, b});
    e->NoFill = false;
    return e;
}

std::unique_ptr<TPolyLine> line(TRPointArray pts) {
    auto e = std::make_unique<TPolyLine>();
    e->Points = std::move(pts);
    return e;
}

// A sheet at zoom 1 without scrolling: client pixels are world units.
class Selecting : public ::testing::Test {
protected:
    TEditor sheet;
    TRecordingPort port;
    // Test names of the added elements, used to turn selections and hits into readable strings.
    std::map<const TElement*, std::string> names;
    std::vector<std::string> events;
    std::vector<TCursorKind> cursors;
    std::vector<std::pair<QString, QString>> hints;
    // The view settings are global; the copy taken at construction is put back in TearDown, so the
    // grid-snap changes made here do not reach other tests.
    TSheetViewSettings savedSettings = g_SheetViewSettings;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        g_SheetViewSettings = TSheetViewSettings();
        sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet.SetZoom(1);
        sheet.SetViewPort(&port);
        // The handlers record every selection change, cursor and hint, so tests can check what was
        // reported and in which order.
        sheet.OnSelectionChanged = [this](TEditor&) { events.push_back("selection"); };
        sheet.OnCursor = [this](TEditor&, TCursorKind c) { cursors.push_back(c); };
        sheet.OnHint = [this](TEditor&, const QString& a, const QString& b) {
            hints.emplace_back(a, b);
        };
    }
    void TearDown() override {
        ExpectOwnersKept(sheet);
        g_SheetViewSettings = savedSettings;
    }

    // Names each element for readable expectations; with a list given, the element goes into that
    // group's children instead of onto the sheet.
    template <class T>
    T& add(std::string name, std::unique_ptr<T> e, TElementList* list = nullptr) {
        T& r = *e;
        names[&r] = std::move(name);
        (list ? *list : sheet.Elements).push_back(std::move(e));
        return r;
    }
    TGroup& group(std::string name, TElementList* list = nullptr) {
        return add(std::move(name), std::make_unique<TGroup>(), list);
    }
    // A null element, as HitTest returns on a miss, reads as none.
    std::string nameOf(const TElement* e) const { return e ? names.at(e) : "none"; }
    std::set<std::string> selected() const {
        std::set<std::string> out;
        for (TElement* e : sheet.Selection().SelectedList())
            out.insert(nameOf(e));
        return out;
    }

    void press(QPoint p, Qt::KeyboardModifiers k = Qt::NoModifier) {
        // Press reports the left button as held; release reports no button held, as Qt does.
        sheet.MouseDown(p, Qt::LeftButton, Qt::LeftButton, k);
    }
    void release(QPoint p, Qt::KeyboardModifiers k = Qt::NoModifier) {
        sheet.MouseUp(p, Qt::LeftButton, Qt::NoButton, k);
    }
    void click(QPoint p, Qt::KeyboardModifiers k = Qt::NoModifier) {
        press(p, k);
        release(p, k);
    }
    // A drag makes one move to the target before releasing, enough for the tool to see a movement.
    void dragTo(QPoint a, QPoint b, Qt::KeyboardModifiers k = Qt::NoModifier) {
        press(a, k);
        sheet.MouseMove(b, Qt::LeftButton, k);
        release(b, k);
    }
    // The select mode's tool, for checking its drag state; the cast throws std::bad_cast when
    // another mode is active.
    TSelectTool& tool() { return dynamic_cast<TSelectTool&>(*sheet.ModeTool()); }
};

// Two overlapping filled boxes, a junction dot under a later line, a group holding a box and a
// nested group, and a box on the form-sheet layer.
class SelectingLayout : public Selecting {
protected:
    void SetUp() override {
        Selecting::SetUp();
        // A and B overlap between 200 and 300 on both axes.
        add("A", box(100, 100, 300, 300));
        add("B", box(200, 200, 400, 400));
        // The dot lies on the line, which is added after it; the hit test still prefers the dot.
        add("dot", std::make_unique<TJunctionDot>(TRPoint{500, 150}));
        add("line", line({{450, 150}, {600, 150}}));
        TGroup& g = group("G");
        add("C", box(100, 450, 200, 550), &g.Children);
        TGroup& inner = group("G2", &g.Children);
        add("D", box(250, 450, 350, 550), &inner.Children);
        TElement& e = add("E", box(600, 400, 700, 500));
        // E lies on the form-sheet layer and is reachable only while the form sheet is edited.
        e.SetFormLayer(true);
    }
};

TEST_F(SelectingLayout, HitTestPicksTheTopmostElementOfTheActiveLayer) {
    struct Case {
        const char* name;
        QPoint p;
        Qt::KeyboardModifiers keys;
        bool formSheet;
        const char* expected;
    } cases[] = {
        {"overlap: the later box wins", {250, 250}, Qt::NoModifier, false, "B"},
        {"only the earlier box", {150, 150}, Qt::NoModifier, false, "A"},
        {"junction dot before the line on top", {500, 150}, Qt::NoModifier, false, "dot"},
        {"line away from the dot", {560, 150}, Qt::NoModifier, false, "line"},
        {"group as one element", {150, 500}, Qt::NoModifier, false, "G"},
        {"ALT reaches the member", {150, 500}, Qt::AltModifier, false, "C"},
        {"ALT reaches into the nested group", {300, 500}, Qt::AltModifier, false, "D"},
        {"form sheet not edited", {650, 450}, Qt::NoModifier, false, "none"},
        {"form sheet edited", {650, 450}, Qt::NoModifier, true, "E"},
        {"drawing layer while the form sheet is edited", {150, 150}, Qt::NoModifier, true, "none"},
        {"empty space", {750, 50}, Qt::NoModifier, false, "none"},
    };
    // Each case sets the form-sheet flag and the key state; with ALT the hit test goes into
    // groups, down to the innermost member under the point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.FormSheetEditing = c.formSheet;
        sheet.SetKeyState(c.keys);
        EXPECT_EQ(nameOf(sheet.Selection().HitTest(c.p)), c.expected);
    }
}

// Large sheets hit-test through an index of screen rectangles; it must find exactly what the
// walk over the whole list finds, in every view and after elements moved or went.
TEST_F(Selecting, HitTestOnALargeSheetAgreesWithTheWalk) {
    // A fixed seed makes the layout repeatable, so a failing point can be reproduced.
    std::srand(7);
    auto rnd = [](int n) { return float(std::rand() % n); };
    // Cycles through boxes, lines, dots and groups holding a box and a line, all placed within the
    // 800 x 600 client area.
    for (int i = 0; i < 1500; ++i) {
        const float x = rnd(780), y = rnd(580);
        switch (i % 4) {
        case 0:
            add("box", box(x, y, x + 5 + rnd(60), y + 5 + rnd(40)));
            break;
        case 1:
            add("line", line({{x, y}, {x + rnd(200), y + rnd(100)}, {x + rnd(50), y}}));
            break;
        case 2:
            add("dot", std::make_unique<TJunctionDot>(TRPoint{x, y}));
            break;
        default: {
            // A big element lies over many cells of the index.
            if (i % 40 == 3) {
                // For i 3, 43, 83 and so on the fourth kind is a box of 800 by 600 around its
                // point instead of a group.
                add("big", box(x - 400, y - 300, x + 400, y + 300));
                break;
            }
            TGroup& g = group("group");
            add("member", box(x, y, x + 20, y + 20), &g.Children);
            add("member", line({{x, y + 30}, {x + 40, y + 30}}), &g.Children);
        }
        }
    }
    // Every tenth element goes to the form layer, so both layers are mixed in the index.
    for (int i = 0; i < 1500; i += 10) sheet.Elements[i]->FormLayer = true;
    auto agree = [&](const char* when) {
        int hits = 0;
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; x += 7) {
                const QPoint p(x, y);
                // HitTest with an explicit list walks that list; without one it uses the index,
                // and both must agree at each point of a 7-pixel raster.
                TElement* walked = sheet.Selection().HitTest(p, &sheet.Elements);
                ASSERT_EQ(sheet.Selection().HitTest(p), walked) << when << " at " << x << "," << y;
                hits += walked != nullptr;
            }
        // More than 100 hits show that the raster did not only meet empty space.
        EXPECT_GT(hits, 100) << when;
    };
    agree("zoom 1");
    sheet.SetZoom(2.5f);
    sheet.ScrollTo(QPoint(300, 200));
    agree("zoomed in and scrolled");
    for (int i = 0; i < 1500; i += 3) {
        sheet.Elements[i]->MoveBy({13, -7});
        // Each moved element is reported through InvalidateWorld with its new bounds; the index
        // must then find it at its new place.
        sheet.InvalidateWorld(sheet.Elements[i]->GetBounds());
    }
    agree("after moves");
    sheet.Elements.erase(sheet.Elements.begin() + 10, sheet.Elements.begin() + 20);
    // After elements are erased, the whole sheet is invalidated.
    sheet.Invalidate();
    agree("after deleting");
    sheet.SetZoom(0.4f);
    sheet.ScrollTo(QPoint(0, 0));
    // ALT makes both searches reach into the groups' members.
    sheet.SetKeyState(Qt::AltModifier);
    agree("zoomed out, reaching into groups");
    sheet.SetKeyState(Qt::NoModifier);
    sheet.SetFormSheetEditing(true);
    agree("on the form layer");
}

TEST_F(SelectingLayout, SelectInRectOnlyAdds) {
    struct Case {
        const char* name;
        QRect r;
        Qt::KeyboardModifiers keys;
        const char* preselected;
        std::set<std::string> expected;
    } cases[] = {
        {"touching", QRect(QPoint(90, 90), QPoint(310, 310)), Qt::NoModifier, nullptr, {"A", "B"}},
        {"CTRL encloses",
         QRect(QPoint(90, 90), QPoint(310, 310)),
         Qt::ControlModifier,
         nullptr,
         {"A"}},
        {"dragged up and left",
         QRect(QPoint(310, 310), QPoint(90, 90)),
         Qt::ControlModifier,
         nullptr,
         {"A"}},
        {"a group as a whole",
         QRect(QPoint(90, 440), QPoint(210, 560)),
         Qt::NoModifier,
         nullptr,
         {"G"}},
        {"ALT takes the members it catches",
         QRect(QPoint(90, 440), QPoint(210, 560)),
         Qt::AltModifier,
         nullptr,
         {"C"}},
        {"other layer", QRect(QPoint(590, 390), QPoint(710, 510)), Qt::NoModifier, nullptr, {}},
        {"kept selection",
         QRect(QPoint(90, 90), QPoint(150, 150)),
         Qt::NoModifier,
         "dot",
         {"A", "dot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Selection().DeselectAll(false);
        for (auto& [e, n] : names)
            if (c.preselected && n == c.preselected) const_cast<TElement*>(e)->SetSelected(true);
        sheet.SetKeyState(c.keys);
        // Without CTRL a box the rectangle touches is taken, with CTRL only a box it encloses:
        // 90..310 encloses A but only cuts B; the rectangle may be given from either corner, and
        // an earlier selection stays.
        sheet.Selection().SelectInRect(c.r);
        EXPECT_EQ(selected(), c.expected);
    }
}

TEST_F(SelectingLayout, SelectAllTakesTheActiveLayerUnlessAButtonIsHeld) {
    // SelectAll takes A, B, the dot, the line and group G as a whole, but not E on the form layer,
    // shows handles and signals one selection change.
    sheet.Selection().SelectAll();
    EXPECT_EQ(selected(), (std::set<std::string>{"A", "B", "dot", "line", "G"}));
    EXPECT_TRUE(sheet.Selection().Handles().Shown);
    EXPECT_EQ(events, std::vector<std::string>{"selection"});

    sheet.Selection().DeselectAll(false);
    EXPECT_FALSE(sheet.Selection().Handles().Shown);
    sheet.FormSheetEditing = true;
    sheet.Selection().SelectAll();
    EXPECT_EQ(selected(), std::set<std::string>{"E"});

    sheet.Selection().DeselectAll(false);
    // The press on empty space leaves the left button held, and SelectAll then selects nothing.
    press({750, 50});
    sheet.Selection().SelectAll();
    EXPECT_TRUE(selected().empty());
}

TEST_F(SelectingLayout, SetSelectedRepaintsOnlyAChange) {
    TElement& a = *sheet.Elements[0];
    port.Invalid.clear();
    // The first change repaints a client rectangle covering A's box; setting the same state again
    // repaints nothing.
    sheet.Selection().SetSelected(a, true);
    ASSERT_EQ(port.Invalid.size(), 1u);
    EXPECT_TRUE(port.Invalid[0].contains(QRect(100, 100, 200, 200)));
    sheet.Selection().SetSelected(a, true);
    EXPECT_EQ(port.Invalid.size(), 1u);
    EXPECT_TRUE(a.Selected);
}

TEST_F(SelectingLayout, ShiftClickOnAMemberDeselectsItAndItsGroups) {
    sheet.SetMode(TToolMode::Select);
    // A plain click at C's place selects group G as a whole.
    click({150, 500});
    EXPECT_EQ(selected(), std::set<std::string>{"G"});
    // SHIFT with ALT toggles the innermost member under the pointer, here D inside G2 inside G.
    click({300, 500}, Qt::ShiftModifier | Qt::AltModifier);
    // The member and both groups around it lose their flags; the sibling stays selected.
    EXPECT_EQ(selected(), std::set<std::string>{"C"});
}

// Three drawing-layer elements around a form-sheet element at the end.
TEST_F(Selecting, TabWalksTheActiveLayer) {
    // p and q lie on the drawing layer, f on the form layer at the end of the list.
    add("p", box(10, 10, 20, 20));
    add("q", box(30, 10, 40, 20));
    add("f", box(50, 10, 60, 20)).SetFormLayer(true);
    struct Case {
        const char* name;
        const char* start;
        bool backwards;
        bool formSheet;
        const char* expected;
    } cases[] = {
        {"no selection starts at the first", nullptr, false, false, "p"},
        {"no selection backwards starts at the last", nullptr, true, false, "q"},
        {"next", "p", false, false, "q"},
        {"walk ends on the other layer", "q", false, false, "none"},
        {"backwards wraps and skips the other layer", "p", true, false, "q"},
        {"form sheet skips forwards", nullptr, false, true, "f"},
        {"form sheet wraps to its only element", "f", false, true, "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.FormSheetEditing = c.formSheet;
        sheet.Selection().DeselectAll(false);
        for (auto& [e, n] : names)
            if (c.start && n == c.start) const_cast<TElement*>(e)->SetSelected(true);
        // From q forwards the next element is f on the other layer and nothing ends up selected;
        // backwards from p wraps to the end and skips f to reach q; on the form layer f forwards
        // wraps to f itself.
        sheet.Selection().SelectNext(c.backwards);
        const std::set<std::string> s = selected();
        EXPECT_EQ(s.empty() ? "none" : *s.begin(), c.expected);
        // At most one element is selected after each step.
        EXPECT_LE(s.size(), 1u);
    }
}

TEST_F(Selecting, TabAndShiftTabReachTheSelectionThroughTheTool) {
    add("p", box(10, 10, 20, 20));
    add("q", box(30, 10, 40, 20));
    sheet.SetMode(TToolMode::Select);
    // In select mode Tab and Shift+Tab are consumed by the tool, and the new selection shows its
    // handles.
    EXPECT_TRUE(sheet.KeyDown(Qt::Key_Tab, Qt::NoModifier, {}));
    EXPECT_EQ(selected(), std::set<std::string>{"p"});
    EXPECT_TRUE(sheet.KeyDown(Qt::Key_Backtab, Qt::ShiftModifier, {}));
    EXPECT_EQ(selected(), std::set<std::string>{"q"});
    EXPECT_TRUE(sheet.Selection().Handles().Shown);
    // CTRL+Tab switches sheets in the window.
    EXPECT_FALSE(sheet.KeyDown(Qt::Key_Tab, Qt::ControlModifier, {}));
    EXPECT_EQ(selected(), std::set<std::string>{"q"});
}

// ---------------------------------------------------------------------------------------------
// Handles

TEST(Handles, ResizeHandlesSitOutsideTheBoxByTheScaledOffset) {
    // Resize handles are numbered clockwise from the top-left corner, 0 to 7, with edge handles
    // centred on their edge: handle 1 spans x 196..203 around 200, handle 3 spans y 146..153
    // around 150.
    struct Case {
        double scale;
        int index;
        QRect expected;
    } cases[] = {
        {1, 0, QRect(QPoint(88, 88), QSize(8, 8))}, // s 4, m 8
        {1, 1, QRect(QPoint(196, 88), QSize(8, 8))},
        {1, 2, QRect(QPoint(304, 88), QSize(8, 8))},
        {1, 3, QRect(QPoint(304, 146), QSize(8, 8))},
        {1, 4, QRect(QPoint(304, 204), QSize(8, 8))},
        {1, 5, QRect(QPoint(196, 204), QSize(8, 8))},
        {1, 6, QRect(QPoint(88, 204), QSize(8, 8))},
        {1, 7, QRect(QPoint(88, 146), QSize(8, 8))},
        {2, 0, QRect(QPoint(83, 83), QSize(16, 16))}, // s 8, m 9
        {2, 4, QRect(QPoint(301, 201), QSize(16, 16))},
        {1.5, 0, QRect(QPoint(86, 86), QSize(12, 12))}, // s 6, m 8
    };
    // A default view maps the box to the same pixel coordinates, as the expected rectangles show.
    const TView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " handle " << c.index);
        THandles h;
        h.Box = {100, 100, 300, 200};
        // DeviceScale grows both the handle and its distance from the box: at scale 2 the 16-pixel
        // handle starts at 83, and its centre 91 lies nine pixels off the corner.
        h.DeviceScale = c.scale;
        EXPECT_EQ(h.HandleRect(view, c.index), c.expected);
    }
}

TEST(Handles, RotateHandlesLieOutsideTheCornersAndEdges) {
    // Rotate handles are 16 pixels square; the corner ones overlap the corner (the first spans
    // 86..101), the edge ones lie further out (the top one ends at y 93, seven pixels above the
    // edge).
    const QRect expected[8] = {
        QRect(QPoint(86, 86), QPoint(101, 101)),   QRect(QPoint(192, 78), QPoint(207, 93)),
        QRect(QPoint(298, 86), QPoint(313, 101)),  QRect(QPoint(306, 142), QPoint(321, 157)),
        QRect(QPoint(298, 198), QPoint(313, 213)), QRect(QPoint(192, 206), QPoint(207, 221)),
        QRect(QPoint(86, 198), QPoint(101, 213)),  QRect(QPoint(78, 142), QPoint(93, 157)),
    };
    THandles h;
    h.Box = {100, 100, 300, 200};
    h.Mode = THandleMode::Rotate;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.HandleRect(TView(), i), expected[i]);
    }
}

TEST(Handles, TheHighestNumberedHandleWins) {
    THandles h;
    // With a zero-sized box the handles pile up: 100,90 lies in handles 0, 1 and 2, and 2 is
    // returned; 150,150 lies in none and gives -1.
    h.Box = {100, 100, 100, 100}; // a point: rotate handles overlap
    h.Mode = THandleMode::Rotate;
    struct Case {
        QPoint p;
        int expected;
    } cases[] = {{{100, 90}, 2},  {{95, 90}, 1},   {{90, 95}, 7},
                 {{100, 100}, 6}, {{112, 112}, 4}, {{150, 150}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        EXPECT_EQ(h.HandleAt(TView(), c.p), c.expected);
    }
}

TEST(Handles, FrameIsFourPixelsEitherSideOfTheLineThroughTheHandles) {
    THandles h;
    h.Box = {100, 100, 300, 200}; // handle centres 92,92 and 308,208
    struct Case {
        QPoint p;
        bool on;
    } cases[] = {{{92, 150}, true},   {{88, 150}, true},  {{87, 150}, false},
                 {{100, 150}, false}, {{200, 211}, true}, {{200, 150}, false}};
    // x 88 is four pixels left of the handle column at 92 and still counts, 87 does not, 100 lies
    // inside the box and off the frame, and y 211 is three pixels below the bottom line at 208.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        EXPECT_EQ(h.OnFrame(TView(), c.p), c.on);
    }
    // The screen area reaches four pixels past the outer handle edges at scale 1, 88 and 311
    // across and 88 and 211 down, giving 84 to 315 and 84 to 215.
    EXPECT_EQ(h.ScreenArea(TView()), QRect(QPoint(84, 84), QPoint(315, 215)));
}

TEST(NodeHandles, InsertionHandlesSitBetweenNodesAndNodesWin) {
    TPolyLine l;
    l.Points = {{100, 100}, {200, 100}, {200, 200}};
    TPolygon g({{100, 300}, {200, 300}, {200, 400}});
    TPolyLine close;
    // Two nodes four units apart put the insertion handle at 102 on top of the node handle at 104.
    close.Points = {{100, 500}, {104, 500}};
    // A rectangle gets a single node handle and no insertion handles.
    TRectangle r(TRRect{0, 0, 10, 10});
    struct Case {
        const char* name;
        TElement* e;
        int count;
        QPoint p;
        int expected;
        bool insertion;
    } cases[] = {
        {"node", &l, 5, {200, 100}, 1, false},
        {"first segment middle", &l, 5, {150, 100}, 3, true},
        {"second segment middle", &l, 5, {200, 150}, 4, true},
        {"polygon closing segment", &g, 6, {150, 350}, 5, true},
        {"polygon node", &g, 6, {100, 300}, 0, false},
        {"a node beats the insertion handle on it", &close, 3, {102, 500}, 1, false},
        {"nothing", &l, 5, {300, 300}, -1, false},
        {"no insertion handles on other types", &r, 1, {0, 5}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNodeHandles n;
        n.Fill(*c.e);
        // Count is the nodes plus one insertion handle per segment: 3 + 2 for the open line, 3 + 3
        // for the polygon with its closing segment; insertion handles follow the nodes, so segment
        // k has index node count + k.
        EXPECT_EQ(n.Count(), c.count);
        const int at = n.HandleAt(TView(), c.p);
        EXPECT_EQ(at, c.expected);
        // Only a hit has a kind to check.
        if (at >= 0) EXPECT_EQ(n.IsInsertion(at), c.insertion);
    }
}

TEST_F(Selecting, HandlesRepaintTheirAreaWhenTheyComeAndGo) {
    TElement& a = add("A", box(100, 100, 300, 200));
    add("l", line({{400, 100}, {500, 100}}));
    sheet.Selection().SetSelected(a, true);
    port.Invalid.clear();
    // ShowAllHandles shows frame handles on A's bounds and the box's grip as a node handle, and
    // the first repaint covers the handles' screen area.
    sheet.Selection().ShowAllHandles();
    const THandles& h = sheet.Selection().Handles();
    EXPECT_TRUE(h.Shown);
    EXPECT_EQ(h.Box, a.GetBounds());
    EXPECT_TRUE(sheet.Selection().NodeHandles().Shown); // the box's rounding grip
    ASSERT_FALSE(port.Invalid.empty());
    EXPECT_EQ(port.Invalid.front(), h.ScreenArea(sheet.View()));

    port.Invalid.clear();
    // Hiding repaints the same area to remove them, and Shown goes back to false.
    sheet.Selection().HideHandles();
    EXPECT_FALSE(h.Shown);
    ASSERT_FALSE(port.Invalid.empty());
    EXPECT_EQ(port.Invalid.front(), h.ScreenArea(sheet.View()));

    // One line selected: its node handles show, and their area goes when hidden.
    sheet.Selection().DeselectAll(false);
    sheet.Selection().SetSelected(*sheet.Elements[1], true);
    sheet.Selection().ShowAllHandles();
    const TNodeHandles& n = sheet.Selection().NodeHandles();
    ASSERT_TRUE(n.Shown);
    // The line's node handles reach from 394,94 to 505,105 around its ends at 400,100 and 500,100.
    EXPECT_EQ(n.ScreenArea(sheet.View()), QRect(QPoint(394, 94), QPoint(505, 105)));
    port.Invalid.clear();
    sheet.Selection().HideHandles();
    EXPECT_FALSE(n.Shown);
    // Among the repainted rectangles is the node handles' area.
    EXPECT_NE(std::find(port.Invalid.begin(), port.Invalid.end(), n.ScreenArea(sheet.View())),
              port.Invalid.end());
}

// ---------------------------------------------------------------------------------------------
// The selection tool

TEST_F(Selecting, ClicksSelectToggleAndDeselect) {
    TElement& a = add("A", box(100, 100, 300, 300));
    add("B", box(400, 100, 500, 200));
    sheet.SetMode(TToolMode::Select);
    const THandles& h = sheet.Selection().Handles();
    const TRRect before = a.GetBounds();

    click({150, 150});
    EXPECT_EQ(selected(), std::set<std::string>{"A"});
    EXPECT_TRUE(h.Shown);
    EXPECT_EQ(h.Mode, THandleMode::Resize);
    // Clicking the selected element again switches its handles between resize and rotate.
    click({150, 150});
    EXPECT_EQ(h.Mode, THandleMode::Rotate);
    click({150, 150});
    EXPECT_EQ(h.Mode, THandleMode::Resize);
    click({150, 150});
    EXPECT_EQ(h.Mode, THandleMode::Rotate);
    // A click on another element replaces the selection and shows resize handles.
    click({450, 150});
    EXPECT_EQ(selected(), std::set<std::string>{"B"});
    EXPECT_EQ(h.Mode, THandleMode::Resize);
    // SHIFT toggles the clicked element in or out of the selection.
    click({150, 150}, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<std::string>{"A", "B"}));
    click({150, 150}, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::set<std::string>{"B"});
    // A click on empty space deselects all and hides the handles; none of the clicks moved A.
    click({700, 500});
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(h.Shown);
    EXPECT_EQ(a.GetBounds(), before);
    // Eight events: four clicks on A, one on B, two with SHIFT and one on empty space.
    EXPECT_EQ(events, std::vector<std::string>(8, "selection")); // one per click
}

TEST_F(Selecting, RubberBandSelectsWhatItCatchesOnRelease) {
    add("A", box(100, 100, 200, 200));
    add("B", box(300, 100, 400, 200));
    add("C", box(500, 100, 600, 200));
    sheet.SetMode(TToolMode::Select);
    press({50, 50});
    // A move with the button held after a press on empty space starts a rubber band from the press
    // to the pointer; nothing is selected before release.
    sheet.MouseMove({250, 250}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(tool().Drag(), TSelectTool::TDrag::RubberBand);
    EXPECT_EQ(tool().RubberBand(sheet), QRect(QPoint(50, 50), QPoint(250, 250)));
    EXPECT_TRUE(selected().empty());

    // The band is drawn as a dotted blue outline over the sheet.
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        sheet.PaintOverlay(p);
    }
    int blue = 0;
    // Counting blue pixels along the band's top edge, 201 pixels long, tells a dotted line from a
    // solid one; the inside stays white.
    for (int x = 50; x <= 250; ++x)
        blue += img.pixel(x, 50) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 20);
    EXPECT_LT(blue, 200); // dotted, not solid
    EXPECT_EQ(img.pixel(150, 150), qRgb(255, 255, 255));

    // On release only A is caught: the band ends at 250, before B starts at 300.
    release({250, 250});
    EXPECT_EQ(selected(), std::set<std::string>{"A"});
    EXPECT_TRUE(sheet.Selection().Handles().Shown);
    // With SHIFT the band adds to the selection.
    dragTo({450, 250}, {650, 50}, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<std::string>{"A", "C"}));
    // Without, a click on empty space starts afresh.
    dragTo({250, 250}, {450, 50});
    EXPECT_EQ(selected(), std::set<std::string>{"B"});
}

TEST_F(Selecting, PressOnHandlesAndNodesStartsTheirDragsThatChangeElementsAtTheRelease) {
    TPolyLine& l = add("l", line({{100, 100}, {300, 100}, {300, 300}}));
    sheet.SetMode(TToolMode::Select);
    // Clicking the line's first segment selects it and shows its node handles next to the frame
    // handles.
    click({200, 100});
    ASSERT_TRUE(sheet.Selection().NodeHandles().Shown);
    const TRPointArray before = l.Points;
    struct Case {
        const char* name;
        QPoint p;
        TSelectTool::TDrag drag;
        int index;
    } cases[] = {
        {"node handle", {300, 100}, TSelectTool::TDrag::Node, 1},
        {"insertion handle", {200, 100}, TSelectTool::TDrag::Node, 3},
        {"resize handle", {308, 308}, TSelectTool::TDrag::Handle, 4},
        {"frame", {150, 308}, TSelectTool::TDrag::Move, -1},
        {"selected element", {300, 250}, TSelectTool::TDrag::Move, -1},
    };
    // Node 1 sits at 300,100, the first segment's insertion handle, index 3, at its middle
    // 200,100, resize handle 4 eight pixels beyond the corner 300,300, and the frame's bottom line
    // at y 308.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.p);
        EXPECT_EQ(tool().Drag(), c.drag);
        EXPECT_EQ(tool().DragIndex(), c.index);
        // After a move by 30,30 the points must be unchanged, except that an insertion drag adds
        // its node with the first movement.
        sheet.MouseMove(c.p + QPoint(30, 30), Qt::LeftButton, Qt::NoModifier);
        if (c.index == 3)
            EXPECT_EQ(l.Points.size(), 4u) << "the new node comes with the first movement";
        else
            EXPECT_EQ(l.Points, before) << "elements change at the release";
        release(c.p + QPoint(30, 30));
        EXPECT_EQ(tool().Drag(), TSelectTool::TDrag::None);
        EXPECT_NE(l.Points, before);
        EXPECT_EQ(selected(), std::set<std::string>{"l"});
        // Restores the points and rebuilds the handles, so each case starts from the same line.
        l.Points = before;
        sheet.Selection().HideHandles();
        sheet.Selection().ShowAllHandles();
    }
    // ALT on a segment of the selected line takes that segment.
    press({300, 250}, Qt::AltModifier);
    EXPECT_EQ(tool().Drag(), TSelectTool::TDrag::Segment);
    EXPECT_EQ(tool().DragIndex(), 1);
    release({300, 250}, Qt::AltModifier);
}

TEST_F(Selecting, HoverShowsCursorAndHintOfTheHandleUnderThePointer) {
    add("A", box(100, 100, 300, 200));
    add("l", line({{400, 300}, {600, 300}}));
    // Entering select mode from another tool must replace that tool's hint with its own.
    sheet.SetMode(TToolMode::Line);
    hints.clear();
    sheet.SetMode(TToolMode::Select);
    ASSERT_FALSE(hints.empty()) << "the selection tool replaces the hint of the tool before";
    EXPECT_EQ(hints.back().second, GetMessage(5100));
    const QString resize = GetMessage(5150) + ":";
    struct Case {
        const char* name;
        QPoint select;
        int clicks;
        QPoint hover;
        TCursorKind cursor;
        QString hint1, hint2;
    } cases[] = {
        {"resize top middle",
         {150, 100},
         1,
         {200, 92},
         TCursorKind::SizeNS,
         resize,
         GetMessage(5151)},
        {"resize corner",
         {150, 100},
         1,
         {308, 92},
         TCursorKind::SizeNESW,
         resize,
         GetMessage(5151)},
        {"resize left", {150, 100}, 1, {92, 150}, TCursorKind::SizeWE, resize, GetMessage(5151)},
        {"rotate corner",
         {150, 100},
         2,
         {94, 94},
         TCursorKind::Rotate,
         "Drehen:",
         "Anklicken und ziehen"},
        {"shear top",
         {150, 100},
         2,
         {200, 86},
         TCursorKind::ShearH,
         "Scheren:",
         "Anklicken und ziehen"},
        {"shear right",
         {150, 100},
         2,
         {314, 150},
         TCursorKind::ShearV,
         "Scheren:",
         "Anklicken und ziehen"},
        {"node",
         {500, 300},
         1,
         {600, 300},
         TCursorKind::Changer,
         "Knoten:",
         "Anklicken und ziehen zum Verschieben"},
        {"insertion",
         {450, 300},
         1,
         {500, 300},
         TCursorKind::Changer,
         "Neuer Knoten:",
         "Anklicken und ziehen um neuen Knoten zu erzeugen"},
        {"rounding grip of the box",
         {150, 100},
         1,
         {100, 100},
         TCursorKind::Changer,
         GetMessage(5147) + ":",
         GetMessage(5145)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click on empty space clears the selection first; two clicks on the box switch it to
        // rotate handles, where corners rotate and edges shear.
        click({700, 550});
        for (int i = 0; i < c.clicks; ++i)
            click(c.select);
        hints.clear();
        // Hovering without a button reports the cursor and hint of the handle under the pointer:
        // 200,86 lies in the top edge handle spanning y 78..93, 314,150 in the right one.
        sheet.MouseMove(c.hover, Qt::NoButton, Qt::NoModifier);
        ASSERT_FALSE(cursors.empty());
        EXPECT_EQ(cursors.back(), c.cursor);
        ASSERT_FALSE(hints.empty());
        EXPECT_EQ(hints.back().first, c.hint1);
        EXPECT_EQ(hints.back().second, c.hint2);
        // Leaving the handle brings the tool's own hint back.
        sheet.MouseMove({700, 520}, Qt::NoButton, Qt::NoModifier);
        EXPECT_EQ(cursors.back(), TCursorKind::Arrow);
        EXPECT_EQ(hints.back(), std::make_pair(QString("Standard:"), GetMessage(5100)));
    }
}

TEST_F(Selecting, HoverHighlightsTheNodeHandleAndAltShowsTheSegmentCursor) {
    add("l", line({{400, 300}, {600, 300}, {600, 400}}));
    sheet.SetMode(TToolMode::Select);
    click({450, 300});
    const TNodeHandles& n = sheet.Selection().NodeHandles();
    // Over node 1 at 600,300 the node handle is highlighted; away from all handles Highlighted is
    // -1.
    sheet.MouseMove({600, 300}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(n.Highlighted, 1);
    sheet.MouseMove({700, 500}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(n.Highlighted, -1);
    // ALT over a segment of the selected line shows the cross cursor, and without ALT the arrow
    // returns.
    sheet.MouseMove({450, 300}, Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(cursors.back(), TCursorKind::Cross);
    sheet.MouseMove({450, 300}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(cursors.back(), TCursorKind::Arrow);
}

TEST_F(Selecting, RightClickOpensTheNodeMenuOnANodeElseTheElementMenu) {
    TPolyLine& l = add("l", line({{100, 100}, {300, 100}, {300, 300}}));
    add("A", box(500, 100, 600, 200));
    std::vector<std::string> menus;
    sheet.OnNodeMenu = [&](TEditor&, TElement& e, int node, QPoint at) {
        menus.push_back(nameOf(&e) + " node " + std::to_string(node) + " at " +
                        std::to_string(at.x()));
    };
    sheet.OnElementMenu = [&](TEditor&, QPoint at) {
        menus.push_back("element menu at " + std::to_string(at.x()));
    };
    sheet.SetMode(TToolMode::Select);
    // The line is selected first, so its node and insertion handles are up for the right clicks.
    click({200, 100});
    auto rightClick = [&](QPoint p) {
        sheet.MouseDown(p, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        sheet.MouseUp(p, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    };
    // A right click on node 1 opens the node menu with the node index and the click's x.
    rightClick({300, 100});
    rightClick({200, 100}); // an insertion handle has no node menu
    EXPECT_EQ(selected(), std::set<std::string>{"l"});
    // An unselected element becomes the selection before its menu opens.
    rightClick({550, 150});
    EXPECT_EQ(menus, (std::vector<std::string>{"l node 1 at 300", "element menu at 200",
                                               "element menu at 550"}));
    EXPECT_EQ(selected(), std::set<std::string>{"A"});
    // The newly selected A gets resize handles; none of the clicks added or removed a node.
    EXPECT_EQ(sheet.Selection().Handles().Mode, THandleMode::Resize);
    EXPECT_EQ(l.PointCount(), 3);
}

// A double click arrives as press, release, double click, press, release.
TEST_F(Selecting, DoubleClickShowsPropertiesOnAnElementAndPansOnEmptySpace) {
    add("A", box(100, 100, 300, 200));
    std::vector<std::string> shown;
    sheet.OnShowProperties = [&](TEditor&, TElement& e) { shown.push_back(nameOf(&e)); };
    sheet.SetMode(TToolMode::Select);
    // Replays a double click: press and release, the double click, then the second press, left
    // without a release.
    auto doubleClick = [&](QPoint p) {
        click(p);
        sheet.MouseDoubleClick(p, Qt::LeftButton, Qt::NoModifier);
        sheet.MouseDown(p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    };

    const TRRect before = sheet.Elements[0]->GetBounds();
    // On the box the double click asks for its properties.
    doubleClick({200, 150});
    EXPECT_EQ(shown, std::vector<std::string>{"A"});
    // The second press is dropped: moving with the button held does not drag the element.
    auto* tool = dynamic_cast<TSelectTool*>(sheet.ModeTool());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Drag(), TSelectTool::TDrag::None);
    // Moving and releasing after the dropped press leave the box where it was.
    sheet.MouseMove({260, 180}, Qt::LeftButton, Qt::NoModifier);
    sheet.MouseUp({260, 180}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Elements[0]->GetBounds(), before);
    // Only that one press: the next click works as usual.
    click({500, 500});
    EXPECT_TRUE(selected().empty());

    // On empty space the view follows the pointer until the button is released.
    sheet.ScrollTo({300, 300});
    ASSERT_EQ(sheet.Scroll(), QPoint(300, 300));
    doubleClick({500, 400});
    EXPECT_TRUE(sheet.Panning());
    EXPECT_EQ(cursors.back(), TCursorKind::SizeAll);
    // The scroll follows the pointer's offset from the press: moving from 500,400 to 520,390
    // scrolls to 300 - 20 and 300 + 10, that is 280,310; at 470,350 it becomes 330,350.
    sheet.MouseMove({520, 390}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Scroll(), QPoint(280, 310));
    sheet.MouseMove({470, 350}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Scroll(), QPoint(330, 350));
    EXPECT_EQ(tool->Drag(), TSelectTool::TDrag::None) << "no rubber band while panning";
    sheet.MouseUp({470, 350}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(sheet.Panning());
    // After the release, moves without a button scroll no more.
    sheet.MouseMove({400, 300}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Scroll(), QPoint(330, 350));
    EXPECT_EQ(shown.size(), 1u);

    // Other tools leave double clicks to their own presses.
    sheet.SetMode(TToolMode::Zoom);
    sheet.MouseDoubleClick({200, 150}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(sheet.Panning());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Selecting, AltEnterShowsThePropertiesOfTheOneSelectedElement) {
    add("A", box(100, 100, 300, 200));
    add("B", box(400, 100, 500, 200));
    std::vector<std::string> shown;
    sheet.OnShowProperties = [&](TEditor&, TElement& e) { shown.push_back(nameOf(&e)); };
    sheet.SetMode(TToolMode::Select);
    const struct {
        std::vector<QPoint> clicks; // the second one with SHIFT
        Qt::KeyboardModifiers keys;
        bool used;
        std::vector<std::string> shown;
    } cases[] = {
        {{{450, 150}}, Qt::AltModifier, true, {"B"}},
        {{{450, 150}}, Qt::NoModifier, false, {}},
        {{{150, 150}, {450, 150}}, Qt::AltModifier, false, {}},
        {{}, Qt::AltModifier, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks.size());
        shown.clear();
        sheet.Selection().DeselectAll(false);
        for (size_t i = 0; i < c.clicks.size(); ++i)
            click(c.clicks[i], i ? Qt::ShiftModifier : Qt::NoModifier);
        // Alt+Return shows the properties only with exactly one element selected; without ALT,
        // with two selected or with none, KeyDown reports the key unused.
        EXPECT_EQ(sheet.KeyDown(Qt::Key_Return, c.keys, {}), c.used);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Selecting, ChoosingAnotherToolDeselectsAndHidesTheHandles) {
    add("A", box(100, 100, 300, 200));
    sheet.SetMode(TToolMode::Select);
    click({150, 100});
    ASSERT_TRUE(sheet.Selection().Handles().Shown);
    sheet.SetMode(TToolMode::Line);
    // The new mode clears the selection, and both kinds of handles go away.
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(sheet.Selection().Handles().Shown);
    EXPECT_FALSE(sheet.Selection().NodeHandles().Shown);
}

TEST_F(Selecting, HandlesPaintIntoTheOverlay) {
    add("A", box(100, 100, 300, 200));
    sheet.SetMode(TToolMode::Select);
    click({150, 100});
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        sheet.PaintOverlay(p);
    }
    const THandles& h = sheet.Selection().Handles();
    // The centre pixel of each resize handle is black in the overlay, while the inside of the box
    // stays white.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(img.pixel(h.HandleRect(sheet.View(), i).center()), qRgb(0, 0, 0)) << i;
    EXPECT_EQ(img.pixel(200, 150), qRgb(255, 255, 255));
}

// ---------------------------------------------------------------------------------------------
// Elements outside the sheet

TEST_F(Selecting, OutsideElementsAreFoundAndMovedBackInside) {
    // The sheet is 2970 x 2100 world units.
    struct Case {
        const char* name;
        TRRect r;
        bool outside;
        TRRect moved; // bounds afterwards, one unit wider than the points
    } cases[] = {
        {"beyond the right edge", {3000, 100, 3100, 200}, true, {2868, 99, 2970, 201}},
        {"beyond the bottom edge", {100, 2200, 200, 2300}, true, {99, 1998, 201, 2100}},
        {"left of the sheet", {-300, 100, -200, 200}, true, {0, 99, 102, 201}},
        {"above and left", {-300, -300, -200, -200}, true, {0, 0, 102, 102}},
        {"straddling the edge", {2900, 100, 3100, 200}, false, {2899, 99, 3101, 201}},
        {"on the sheet", {100, 100, 200, 200}, false, {99, 99, 201, 201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        // A triangle over three corners of the case's rectangle.
        auto& e =
            add("e", std::make_unique<TPolygon>(TRPointArray{
                         {c.r.Left, c.r.Top}, {c.r.Right, c.r.Top}, {c.r.Right, c.r.Bottom}}));
        e.LineWidth = 0; // bounds widen by at least one unit
        add("on", box(100, 100, 200, 200));
        // Only an element wholly outside is reported; neither the straddling one nor the box on
        // the sheet is.
        const std::vector<TElement*> out = CheckOutside(sheet);
        EXPECT_EQ(out.size(), c.outside ? 1u : 0u);
        if (c.outside) EXPECT_EQ(out.front(), &e);
        // With the on-sheet box as second argument nothing is reported in any case.
        EXPECT_TRUE(CheckOutside(sheet, sheet.Elements[1].get()).empty());
        // An outside element is shifted until its bounds end on the edge it was beyond: 2999..3101
        // becomes 2868..2970; elements on or straddling the sheet keep their place.
        MoveInside(sheet, e);
        EXPECT_EQ(e.GetBounds(), c.moved);
    }
}

// Keeps the bounds of the sheet's elements as they were when a step was recorded.
class TSnapshotHistory : public TUndoHistory {
public:
    std::vector<std::vector<TRRect>> Steps;
    bool HasSteps() const override { return !Steps.empty(); }
    // Each record stores every element's bounds, so a test can compare them with the state before
    // a change.
    void Record(const TSheet& sheet) override {
        std::vector<TRRect> step;
        for (const TElementPtr& e : sheet.Elements)
            step.push_back(e->GetBounds());
        Steps.push_back(step);
    }
};

TEST_F(Selecting, OutsideElementsAreDeletedOrMovedInsideAsOneUndoStep) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move inside" : "delete");
        sheet.Elements.clear();
        events.clear();
        auto history = std::make_unique<TSnapshotHistory>();
        TSnapshotHistory& steps = *history;
        // A fresh history in each pass, so exactly one recorded step can be checked.
        sheet.SetUndoHistory(std::move(history));
        add("on", box(100, 100, 200, 200));
        add("right", box(3000, 100, 3100, 200));
        add("below", box(100, 2200, 200, 2300));
        std::vector<TRRect> before;
        for (const TElementPtr& e : sheet.Elements)
            before.push_back(e->GetBounds());
        sheet.SetMode(TToolMode::Select);
        // Only the box on the sheet is selected before the command runs.
        click({150, 150});
        const std::vector<TElement*> out = CheckOutside(sheet);
        ASSERT_EQ(out.size(), 2u);
        // Either command records one step before changing anything and signals a selection change;
        // moving selects the moved elements with handles, deleting leaves nothing selected.
        if (move)
            MoveElementsInside(sheet, out);
        else
            DeleteElements(sheet, out);
        ASSERT_EQ(steps.Steps.size(), 1u);
        EXPECT_EQ(steps.Steps[0], before) << "recorded before the change";
        EXPECT_TRUE(CheckOutside(sheet).empty());
        EXPECT_EQ(events.back(), "selection");
        if (move) {
            EXPECT_EQ(sheet.Elements.size(), 3u);
            EXPECT_EQ(selected(), (std::set<std::string>{"right", "below"}));
            EXPECT_TRUE(sheet.Selection().Handles().Shown);
            // right now ends on the right edge 2970, below on the bottom edge 2100.
            EXPECT_EQ(NormalizedRect(sheet.Elements[1]->GetBounds()).Right, 2970);
            EXPECT_EQ(NormalizedRect(sheet.Elements[2]->GetBounds()).Bottom, 2100);
        } else {
            ASSERT_EQ(sheet.Elements.size(), 1u);
            EXPECT_EQ(nameOf(sheet.Elements[0].get()), "on");
            EXPECT_TRUE(selected().empty());
            EXPECT_FALSE(sheet.Selection().Handles().Shown);
        }
    }
}

TEST_F(Selecting, DeviceScaleResizesShownHandles) {
    add("l", line({{100, 100}, {300, 100}, {300, 300}}));
    sheet.SetMode(TToolMode::Select);
    click({200, 100});
    const TView view = sheet.View();
    TSelection& sel = sheet.Selection();
    ASSERT_TRUE(sel.Handles().Shown && sel.NodeHandles().Shown);
    const int size = sel.Handles().HandleRect(view, 0).width();
    const int nodeSize = sel.NodeHandles().HandleRect(view, 0).width();
    port.Invalid.clear();
    // A new device scale enlarges both kinds of handles while they stay shown, and repaints the
    // old and new areas.
    sel.SetDeviceScale(2);
    EXPECT_TRUE(sel.Handles().Shown && sel.NodeHandles().Shown);
    EXPECT_GT(sel.Handles().HandleRect(view, 0).width(), size);
    EXPECT_GT(sel.NodeHandles().HandleRect(view, 0).width(), nodeSize);
    EXPECT_FALSE(port.Invalid.empty()) << "the old and the new handles are repainted";
    port.Invalid.clear();
    // The same scale again changes nothing and repaints nothing.
    sel.SetDeviceScale(2);
    EXPECT_TRUE(port.Invalid.empty());
}

// ---------------------------------------------------------------------------------------------
// Node commands

TEST(NodeMenu, ItemsFollowTheNodeAndTheNodeCount) {
    TPolyLine two, three;
    two.Points = {{0, 0}, {10, 0}};
    three.Points = {{0, 0}, {10, 0}, {10, 10}};
    TPolygon tri({{0, 0}, {10, 0}, {10, 10}});
    TPolygon quad({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* name;
        const TElement* e;
        int node;
        TNodeMenu expected;
    } cases[] = {
        {"line of two, first", &two, 0, {false, true, false, true}},
        {"line of two, last", &two, 1, {false, true, false, true}},
        {"line of three, inner", &three, 1, {true, true, true, false}},
        {"line of three, last", &three, 2, {true, true, false, true}},
        {"triangle", &tri, 1, {false, false, false, false}},
        {"quadrilateral", &quad, 0, {true, false, false, false}},
        {"no such node", &three, 3, {}},
    };
    // The expected flags depend on whether the node is an end or inner node and on the node count;
    // a two-node line and a triangle are at their minimum, and a node index past the end gives a
    // default menu.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NodeMenuOf(*c.e, c.node), c.expected);
    }
}

TEST_F(Selecting, RemoveNodeKeepsTheMinimum) {
    TPolyLine& l = add("l", line({{0, 0}, {100, 0}, {100, 100}}));
    TPolygon& g = add(
        "g", std::make_unique<TPolygon>(TRPointArray{{0, 200}, {100, 200}, {100, 300}, {0, 300}}));
    // Removing node 1 of a three-node line leaves two, the minimum, so a further removal fails; a
    // polygon keeps at least three.
    EXPECT_TRUE(RemoveNode(sheet, l, 1));
    EXPECT_EQ(l.Points, (TRPointArray{{0, 0}, {100, 100}}));
    EXPECT_FALSE(RemoveNode(sheet, l, 0));
    EXPECT_EQ(l.PointCount(), 2);
    EXPECT_TRUE(RemoveNode(sheet, g, 3));
    EXPECT_EQ(g.Points, (TRPointArray{{0, 200}, {100, 200}, {100, 300}}));
    EXPECT_FALSE(RemoveNode(sheet, g, 0));
    EXPECT_EQ(g.PointCount(), 3);
}

TEST_F(Selecting, AlignNodesSnapsLikeTheGrid) {
    struct Case {
        const char* name;
        bool all;
        bool snapOn;
        Qt::KeyboardModifiers keys;
        TRPointArray expected;
    } cases[] = {
        {"one node", false, true, Qt::NoModifier, {{12, 3}, {20, 30}, {33, 47}}},
        {"all nodes", true, true, Qt::NoModifier, {{10, 0}, {20, 30}, {30, 50}}},
        {"grid snap off", true, false, Qt::NoModifier, {{12, 3}, {18, 27}, {33, 47}}},
        {"CTRL held", true, true, Qt::ControlModifier, {{12, 3}, {18, 27}, {33, 47}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        TPolyLine& l = add("l", line({{12, 3}, {18, 27}, {33, 47}}));
        // Snap follows the global setting, and CTRL suspends it, so in those cases the nodes stay
        // put while the command still returns true; with snap on, 18,27 becomes 20,30 and 33,47
        // becomes 30,50 here.
        g_SheetViewSettings.GridSnap = c.snapOn;
        sheet.SetKeyState(c.keys);
        EXPECT_TRUE(c.all ? AlignAllNodesToGrid(sheet, l) : AlignNodeToGrid(sheet, l, 1));
        EXPECT_EQ(l.Points, c.expected);
    }
}

TEST_F(Selecting, SplitLineCutsAtAnInnerNodeAndTheEndStyleMoves) {
    TPolyLine& l = add("l", line({{0, 0}, {100, 0}, {100, 100}, {200, 100}}));
    l.LineWidth = 7;
    l.LineColor = 0x123456;
    l.StartEnd = 1;
    l.FinishEnd = 2;
    l.SetFormLayer(true);
    add("after", box(500, 500, 600, 600));
    // The first and the last node cannot split a line, so both give nullptr.
    EXPECT_EQ(SplitLine(sheet, l, 0), nullptr);
    EXPECT_EQ(SplitLine(sheet, l, 3), nullptr);
    // Splitting at node 2 keeps 100,100 in both parts; the tail goes right after the line, before
    // the element that followed it.
    TPolyLine* tail = SplitLine(sheet, l, 2);
    ASSERT_NE(tail, nullptr);
    ASSERT_EQ(sheet.Elements.size(), 3u);
    EXPECT_EQ(sheet.Elements[1].get(), tail);
    EXPECT_EQ(l.Points, (TRPointArray{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(tail->Points, (TRPointArray{{100, 100}, {200, 100}}));
    // The start end stays with the head and the finish end moves to the tail, the cut ends get
    // leNone, and the tail copies width, colour and layer.
    EXPECT_EQ(l.StartEnd, 1);
    EXPECT_EQ(l.FinishEnd, leNone);
    EXPECT_EQ(tail->StartEnd, leNone);
    EXPECT_EQ(tail->FinishEnd, 2);
    EXPECT_EQ(tail->LineWidth, 7);
    EXPECT_EQ(tail->LineColor, 0x123456);
    EXPECT_TRUE(tail->FormLayer);
}

TEST_F(Selecting, JoinLinesTakesTheOtherLineFromItsMatchingEnd) {
    struct Case {
        const char* name;
        TRPointArray other;
        int node;
        TRPointArray expected;
    } cases[] = {
        {"last node, other starts there",
         {{100, 0}, {100, 50}},
         1,
         {{0, 0}, {100, 0}, {100, 0}, {100, 50}}},
        {"last node, other ends there",
         {{100, 50}, {100, 0}},
         1,
         {{0, 0}, {100, 0}, {100, 0}, {100, 50}}},
        {"first node, other ends there",
         {{-50, 0}, {0, 0}},
         0,
         {{-50, 0}, {0, 0}, {0, 0}, {100, 0}}},
        {"first node, other starts there",
         {{0, 0}, {-50, 0}},
         0,
         {{-50, 0}, {0, 0}, {0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        TPolyLine& l = add("l", line({{0, 0}, {100, 0}}));
        add("other", line(c.other));
        // The other line must end at the chosen end node; it is turned round when needed, its
        // points go after the last node or before the first, the shared point appears twice, and
        // the other line leaves the sheet.
        EXPECT_TRUE(JoinLines(sheet, l, c.node));
        EXPECT_EQ(l.Points, c.expected);
        ASSERT_EQ(sheet.Elements.size(), 1u);
        EXPECT_EQ(sheet.Elements[0].get(), &l);
    }
    sheet.Elements.clear();
    TPolyLine& l = add("l", line({{0, 0}, {100, 0}, {200, 0}}));
    add("away", line({{300, 300}, {400, 300}}));
    // No line ends at 200,0, so the last node cannot join, and an inner node is refused as well.
    EXPECT_FALSE(JoinLines(sheet, l, 2));
    EXPECT_FALSE(JoinLines(sheet, l, 1)); // inner node: not offered
    EXPECT_EQ(sheet.Elements.size(), 2u);
    EXPECT_EQ(l.PointCount(), 3);
}

} // namespace
