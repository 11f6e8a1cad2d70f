// SPDX-License-Identifier: GPL-3.0-or-later
// What elements take from their sheet and from each other is brought up to date in one pass that
// every output runs first, so the screen, the exports and the file show the same drawing.
#include "elements/dimension.h"
#include "elements/group.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/derived.h"
#include "elements/junctiondot.h"
#include "elements/text.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TPolyLine> Wire(TRPoint a, TRPoint b, int width, qint32 color) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = {a, b};
    p->LineWidth = width;
    p->LineColor = color;
    return p;
}

// A dimension over 254 units whose label still shows a value of some other time.
std::unique_ptr<TDimension> StaleDimension() {
    auto d = std::make_unique<TDimension>();
    d->A = {100, 300};
    d->B = {354, 300};
    d->SetOffset(-40);
    d->ValueLabel->SetSourceText(QStringLiteral("?"));
    d->Layout();
    return d;
}

// A sheet: two crossing wires of different width and colour with an automatic dot (size M) where
// they cross, and a group holding a stale dimension.
struct TSheetFixture {
    TElementList list;
    TJunctionDot* dot = nullptr;
    TDimension* dim = nullptr;
    TSheetFixture() {
        list.push_back(Wire({0, 100}, {400, 100}, 3, 0x0000FF));
        list.push_back(Wire({200, 0}, {200, 200}, 6, 0x00FF00));
        auto d = std::make_unique<TJunctionDot>(TRPoint{200, 100});
        d->SetAutomatic(true, 2);
        d->SetDiameter(12);
        d->FillColor = 0xFF00FF;
        dot = d.get();
        list.push_back(std::move(d));
        auto group = std::make_unique<TGroup>();
        auto stale = StaleDimension();
        dim = stale.get();
        group->Add(std::move(stale));
        list.push_back(std::move(group));
    }
};

} // namespace

TEST(DerivedValues, NestedDimensionsAndAutomaticDotsFollowTheSheet) {
    struct Case {
        double scale;
        const char* value;
    } cases[] = {{1, "25.4"}, {2, "50.8"}, {0.5, "12.7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TSheetFixture s;
        EXPECT_TRUE(UpdateDerivedValues(s.list, c.scale));
        EXPECT_EQ(s.dim->ValueLabel->ShownText, QLatin1String(c.value));
        EXPECT_EQ(s.dim->LastValue, QLatin1String(c.value));
        EXPECT_EQ(s.dot->Diameter, 30) << "widest wire 6 times (3 + 2)";
        EXPECT_EQ(s.dot->FillColor, 0x00FF00) << "the later wire's colour";
        EXPECT_FALSE(UpdateDerivedValues(s.list, c.scale)) << "nothing left to change";
    }
}

// The label is laid out for the new text: a stale "?" is narrower than "25.4".
TEST(DerivedValues, TheValueLabelIsLaidOutForTheNewText) {
    TSheetFixture s;
    const double before = Distance(s.dim->ValueLabel->Corners[0], s.dim->ValueLabel->Corners[1]);
    UpdateDerivedValues(s.list, 1);
    const double after = Distance(s.dim->ValueLabel->Corners[0], s.dim->ValueLabel->Corners[1]);
    EXPECT_GT(after, before * 2);
    // Centred over the dimension line, as the layout places it.
    const TRPoint mid = Midpoint(s.dim->ValueLabel->Corners[0], s.dim->ValueLabel->Corners[1]);
    EXPECT_NEAR(mid.X, 227, 1);
}

// Elements exported without their sheet: dimensions still take the scale, dots keep their look.
TEST(DerivedValues, ASelectionWithoutItsSheetKeepsTheDotsAsStored) {
    TSheetFixture s;
    std::vector<TElement*> some{s.dot, s.list.back().get()};
    EXPECT_TRUE(UpdateDerivedValues(some, nullptr, 1));
    EXPECT_EQ(s.dim->ValueLabel->ShownText, QStringLiteral("25.4"));
    EXPECT_EQ(s.dot->Diameter, 12);
    EXPECT_EQ(s.dot->FillColor, 0xFF00FF);
    UpdateDerivedValues(some, &s.list, 1);
    EXPECT_EQ(s.dot->Diameter, 30);
}

// A dot is sized in world units: a wire that passes one unit beside the centre is no wire of the
// dot at any zoom (on the screen one pixel may hold several units).
TEST(DerivedValues, DotsAreSizedTheSameAtEveryZoom) {
    TElementList list;
    list.push_back(Wire({0, 100}, {400, 100}, 0, 0x0000FF));
    list.push_back(Wire({0, 103}, {400, 103}, 0, 0x00FF00));
    auto d = std::make_unique<TJunctionDot>(TRPoint{200, 100});
    d->SetAutomatic(true, 0);
    TJunctionDot& dot = *d;
    list.push_back(std::move(d));
    UpdateDerivedValues(list, 1);
    EXPECT_EQ(dot.FillColor, 0x0000FF);
    // Drawing at a small zoom with the sheet named sizes it the same way.
    for (float zoom : {0.05f, 1.0f, 8.0f}) {
        dot.FillColor = 0;
        QImage img(50, 50, QImage::Format_RGB32);
        QPainter p(&img);
        TView view;
        view.ZoomX = view.ZoomY = zoom;
        TDrawContext dc(p, view, true);
        dc.SheetElements = &list;
        dot.Draw(dc);
        EXPECT_EQ(dot.FillColor, 0x0000FF) << zoom;
    }
}

// A context that names no drawing scale draws the value computed last; it does not fall back to
// scale 1 (the screen and the image export would otherwise state another value than the file).
TEST(DerivedValues, DrawingWithoutAScaleKeepsTheComputedValue) {
    TSheetFixture s;
    UpdateDerivedValues(s.list, 10);
    EXPECT_EQ(s.dim->ValueLabel->ShownText, QStringLiteral("254"));
    QImage img(400, 400, QImage::Format_RGB32);
    QPainter p(&img);
    TDrawContext dc(p, TView{}, false);
    for (const TElementPtr& e : s.list)
        e->Draw(dc);
    EXPECT_EQ(s.dim->ValueLabel->ShownText, QStringLiteral("254"));
    EXPECT_EQ(s.dot->Diameter, 30);
}
