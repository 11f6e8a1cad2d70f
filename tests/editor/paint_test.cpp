// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a sheet into an image: background, layer and grid order, culling by the clip
// rectangle, the element under construction, form-sheet editing, zone grid and overlay.
#include "counting_box.h"
#include "editor/editor.h"
#include "elements/renderer.h"
#include "elements/rectangle.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Sheets are painted into a 400 x 300 image at zoom 1, with the view and render globals restored
// after each test.
class SheetPaint : public ::testing::Test {
protected:
    TEditor sheet;
    TSheetViewSettings savedView = g_SheetViewSettings;
    TRenderSettings savedRender = g_RenderSettings;

    void SetUp() override {
        g_SheetViewSettings = TSheetViewSettings();
        sheet.SetClientSize(QSize(400, 300), QSize(400, 300));
        sheet.SetZoom(1);
    }
    void TearDown() override {
        g_SheetViewSettings = savedView;
        g_RenderSettings = savedRender;
    }
    // The image is filled black before painting, so any pixel that Paint leaves alone reads as
    // black.
    QImage Render(QRect clip = QRect(0, 0, 400, 300)) {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        sheet.Paint(p, clip);
        return img;
    }
    // The outline is switched off so a pixel inside the rectangle shows only its fill colour.
    // FormLayer puts the rectangle on the form sheet instead of the ordinary layer.
    TRectangle& AddFilled(TRRect r, qint32 fill, bool formLayer) {
        auto e = std::make_unique<TRectangle>(r);
        e->NoLine = true;
        e->NoFill = false;
        e->FillColor = fill;
        e->FormLayer = formLayer;
        TRectangle& ref = *e;
        sheet.Elements.push_back(std::move(e));
        return ref;
    }
    // A counting box's Draws field goes up each time the sheet draws it, so tests can tell which
    // elements a paint reached.
    TCountingBox& AddBox(TRRect r) {
        auto e = std::make_unique<TCountingBox>(r);
        TCountingBox& ref = *e;
        sheet.Elements.push_back(std::move(e));
        return ref;
    }
};

QRgb rgbOf(int r, int g, int b) {
    return qRgb(r, g, b);
}

// The default background is 0xFFFFFA. With grid 10 at zoom 1, a minor grid position such as (10,
// 10) is a single grey pixel. Every fifth step, at (50, 50), is a cross with 2-pixel arms, so (52,
// 50) and (50, 48) are grey while (53, 50) is background. A white background with contrast 3 draws
// black dots, and contrast 0 leaves no visible grid.
TEST_F(SheetPaint, BackgroundAndDotGrid) {
    const QImage img = Render();
    EXPECT_EQ(img.pixel(5, 5), rgbOf(0xFF, 0xFF, 0xFA));
    EXPECT_EQ(img.pixel(10, 10), rgbOf(0x80, 0x80, 0x80)) << "minor position: one pixel";
    EXPECT_EQ(img.pixel(11, 10), rgbOf(0xFF, 0xFF, 0xFA));
    // Every 5th step a cross with arms of 2 pixels.
    EXPECT_EQ(img.pixel(52, 50), rgbOf(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixel(50, 48), rgbOf(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixel(53, 50), rgbOf(0xFF, 0xFF, 0xFA));
    g_SheetViewSettings.WhiteBackground = true;
    g_SheetViewSettings.GridContrast = 3;
    const QImage white = Render();
    EXPECT_EQ(white.pixel(5, 5), rgbOf(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(white.pixel(10, 10), rgbOf(0, 0, 0));
    g_SheetViewSettings.GridContrast = 0;
    EXPECT_EQ(Render().pixel(10, 10), rgbOf(0xFF, 0xFF, 0xFF));
}

TEST_F(SheetPaint, OutsideTheCanvasNothingIsPainted) {
    sheet.SheetWidth = 100;
    sheet.SetZoom(0.2f); // 200 x 420 pixels
    const QImage img = Render();
    EXPECT_EQ(img.pixel(150, 10), rgbOf(0xFF, 0xFF, 0xFA));
    // x 250 lies beyond the 200-pixel sheet width, so the black fill from Render shows through.
    EXPECT_EQ(img.pixel(250, 10), rgbOf(0, 0, 0));
}

// (30, 30) is a grid dot, and it lies inside the red form-sheet rectangle. The smooth renderer
// puts the grid above or below the form sheet as GridOverFormSheet says; the plain renderer
// ignores the setting.
TEST_F(SheetPaint, LayerAndGridOrder) {
    AddFilled({0, 0, 200, 200}, clRed, true);
    struct Case {
        const char* name;
        bool smooth, gridOver;
        QRgb atGridDot;
    } cases[] = {
        {"grid over the form sheet", true, true, rgbOf(0x80, 0x80, 0x80)},
        {"grid beneath the form sheet", true, false, rgbOf(0xFF, 0, 0)},
        {"the plain renderer draws the grid above always", false, false, rgbOf(0x80, 0x80, 0x80)},
    };
    for (const Case& c : cases) {
        g_RenderSettings.Smooth = c.smooth;
        g_SheetViewSettings.GridOverFormSheet = c.gridOver;
        EXPECT_EQ(Render().pixel(30, 30), c.atGridDot) << c.name;
    }
    // Ordinary elements lie above the grid and the form sheet.
    g_RenderSettings.Smooth = true;
    g_SheetViewSettings.GridOverFormSheet = true;
    AddFilled({0, 0, 100, 100}, 0x00FF00, false);
    EXPECT_EQ(Render().pixel(30, 30), rgbOf(0, 0xFF, 0));
}

// Draws accumulate across renders. Clipped to the left half, only the left box is drawn. The full
// clip adds the right box, and the far box is drawn only after scrolling to it. At that point the
// left box is out of view and stays at 2.
TEST_F(SheetPaint, OnlyElementsMeetingTheClipAreDrawn) {
    TCountingBox& left = AddBox({10, 10, 50, 50});
    TCountingBox& right = AddBox({300, 10, 350, 50});
    TCountingBox& far = AddBox({2000, 1500, 2100, 1600});
    Render(QRect(0, 0, 200, 300));
    EXPECT_EQ(left.Draws, 1);
    EXPECT_EQ(right.Draws, 0);
    EXPECT_EQ(far.Draws, 0);
    Render();
    EXPECT_EQ(right.Draws, 1);
    EXPECT_EQ(far.Draws, 0);
    sheet.ScrollTo(QPoint(1900, 1400));
    Render();
    EXPECT_EQ(far.Draws, 1);
    EXPECT_EQ(left.Draws, 2) << "scrolled out of view";
}

// While an element is under construction, the last element is left to the tool and skipped by
// Paint, while earlier elements are drawn as usual.
TEST_F(SheetPaint, TheElementUnderConstructionBelongsToTheTool) {
    TCountingBox& a = AddBox({10, 10, 50, 50});
    TCountingBox& b = AddBox({60, 10, 90, 50});
    sheet.ElementUnderConstruction = true;
    Render();
    EXPECT_EQ(a.Draws, 1);
    EXPECT_EQ(b.Draws, 0);
}

TEST_F(SheetPaint, TheElementDraggedOutBelongsToTheTool) {
    TCountingBox& a = AddBox({10, 10, 50, 50});
    TCountingBox& b = AddBox({60, 10, 90, 50});
    // The element being dragged out is treated the same way, and it is painted again once the flag
    // clears.
    sheet.DraggingNew = true;
    Render();
    EXPECT_EQ(a.Draws, 1);
    EXPECT_EQ(b.Draws, 0);
    sheet.DraggingNew = false;
    Render();
    EXPECT_EQ(b.Draws, 1);
}

// In form-sheet editing only form-layer elements are drawn. The background turns 0xE4E4E4 with the
// smooth renderer and 0xFFEEEE with the plain one.
TEST_F(SheetPaint, FormSheetEditingShowsOnlyTheFormLayer) {
    g_RenderSettings.Smooth = true;
    TCountingBox& form = AddBox({10, 10, 50, 50});
    form.FormLayer = true;
    TCountingBox& plain = AddBox({60, 10, 90, 50});
    sheet.SetFormSheetEditing(true);
    const QImage img = Render();
    EXPECT_EQ(form.Draws, 1);
    EXPECT_EQ(plain.Draws, 0);
    EXPECT_EQ(img.pixel(5, 5), rgbOf(0xE4, 0xE4, 0xE4));
    g_RenderSettings.Smooth = false;
    EXPECT_EQ(Render().pixel(5, 5), rgbOf(0xFF, 0xEE, 0xEE));
}

// Two sheets in different editing modes draw side by side: the modes belong to each sheet.
TEST_F(SheetPaint, EditingModesBelongToTheirSheet) {
    // The fill 0x0000FF shows as pure red in the image, as the expectations below show, so colour
    // values keep red in their lowest byte.
    AddFilled({10, 10, 50, 50}, 0x0000FF, false);
    TEditor other;
    other.SetClientSize(QSize(400, 300), QSize(400, 300));
    other.SetZoom(1);
    auto box = std::make_unique<TRectangle>(TRRect{10, 10, 50, 50});
    box->NoLine = true;
    box->NoFill = false;
    box->FillColor = 0x0000FF;
    other.Elements.push_back(std::move(box));
    // Node editing is set on `sheet` only. The expectations below check that it changes how that
    // sheet paints and is read back from that sheet's view, while `other` stays unaffected.
    sheet.NodeEditing = true;
    const QImage editing = Render();
    QImage plain(400, 300, QImage::Format_RGB32);
    {
        QPainter p(&plain);
        other.Paint(p, QRect(0, 0, 400, 300));
    }
    EXPECT_EQ(plain.pixel(30, 30), qRgb(0xFF, 0, 0)) << "filled on the sheet without node editing";
    EXPECT_NE(editing.pixel(30, 30), qRgb(0xFF, 0, 0)) << "unfilled while its nodes are edited";
    EXPECT_TRUE(sheet.View().Modes.NodeEditing);
    EXPECT_FALSE(other.View().Modes.NodeEditing);
}

TEST_F(SheetPaint, ZoneGridAndMagnetLines) {
    g_SheetViewSettings.GridContrast = 0;
    sheet.ZoneGridVisible = true;
    QImage img = Render();
    // The zone grid is drawn in cyan, with lines at x 100 and x 380 in this view.
    EXPECT_EQ(img.pixel(100, 150), rgbOf(0, 0xFF, 0xFF)) << "left edge of the zone grid";
    EXPECT_EQ(img.pixel(380, 150), rgbOf(0, 0xFF, 0xFF)) << "second column line";
    EXPECT_EQ(img.pixel(50, 150), rgbOf(0xFF, 0xFF, 0xFA));
    sheet.ZoneGridVisible = false;
    sheet.ZoneGrid.Columns = 0; // counts as one zone instead of dividing by zero
    sheet.ZoneGridVisible = true;
    img = Render();
    EXPECT_EQ(img.pixel(100, 150), rgbOf(0, 0xFF, 0xFF));
    sheet.ZoneGridVisible = false;

    g_RenderSettings.Smooth = false;
    // The plain renderer draws a magnet line as a blue dashed line, with a dash at its top pixel.
    // Hiding magnet lines leaves the background there.
    sheet.MagnetLinesV = {200};
    img = Render();
    EXPECT_EQ(img.pixel(200, 1), rgbOf(0, 0, 0xFF)) << "dashed blue, starting with a dash";
    g_MagnetLineSwitches.Hidden = true;
    EXPECT_EQ(Render().pixel(200, 1), rgbOf(0xFF, 0xFF, 0xFA));
    g_MagnetLineSwitches.Hidden = false;
}

// Paint leaves the crosshair out. Only PaintOverlay draws it, as blue lines through (100, 100) in
// both directions.
TEST_F(SheetPaint, TheCrosshairIsOverlayOnly) {
    g_SheetViewSettings.GridContrast = 0;
    g_RenderSettings.Smooth = false;
    sheet.SetCrosshair(TRPoint{100, 100});
    QImage img = Render();
    EXPECT_EQ(img.pixel(100, 20), rgbOf(0xFF, 0xFF, 0xFA));
    {
        QPainter p(&img);
        sheet.PaintOverlay(p);
    }
    EXPECT_EQ(img.pixel(100, 20), rgbOf(0, 0, 0xFF));
    EXPECT_EQ(img.pixel(20, 100), rgbOf(0, 0, 0xFF));
}

} // namespace
