// SPDX-License-Identifier: GPL-3.0-or-later
// The view's picture drawn in horizontal bands on several threads is the single-pass picture
// pixel for pixel: on dense line work across band edges and on a document with every element
// type, antialiased and plain; the widget shows it after a zoom.
#include "document/document.h"
#include "document/fileformat.h"
#include "editor/editor.h"
#include "editor/gui/sheetview.h"
#include "editor/viewsettings.h"
#include "elements/bezier.h"
#include "elements/ellipse.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/text.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const QColor kOutside(0x80, 0x80, 0x80);

// Line work, curves, filled and hatched parts and texts strewn over a small sheet, many of them
// across band edges at every zoom.
void fill(TEditor& sheet, int count) {
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const float w = sheet.SheetWidth * 10.f, h = sheet.SheetHeight * 10.f;
    for (int i = 0; i < count; ++i) {
        const float x = uni(-50, w), y = uni(-50, h);
        switch (pick(6)) {
        case 0: {
            auto e = std::make_unique<TRectangle>(TRRect{x, y, x + uni(20, 300), y + uni(20, 300)});
            e->LineWidth = 1 + pick(5);
            e->NoFill = pick(2) == 0;
            e->FillStyle = quint8(pick(2) ? 0 : 2 + pick(6));
            e->FillColor = 0xC0E0A0;
            e->HatchDistance = 20;
            sheet.Elements.push_back(std::move(e));
            break;
        }
        case 1: {
            const float d = uni(5, 200);
            auto e = std::make_unique<TEllipse>(TRRect{x, y, x + d, y + d});
            e->LineWidth = 1 + pick(4);
            sheet.Elements.push_back(std::move(e));
            break;
        }
        case 2: {
            auto b = std::make_unique<TBezier>();
            b->ResetStyle();
            b->Points = {{x, y}, {x + 60, y - 90}, {x + 120, y + 90}, {x + 180, y}};
            b->LineWidth = 1 + pick(4);
            sheet.Elements.push_back(std::move(b));
            break;
        }
        case 3: {
            auto t = std::make_unique<TText>();
            TTextFont f = t->Font;
            f.Height = 20 + pick(60);
            t->SetTextAndFormat(QStringLiteral("K%1 Relais").arg(i), f, taLeft, f.Height);
            t->PlaceAt({x, y});
            sheet.Elements.push_back(std::move(t));
            break;
        }
        default: {
            auto p = std::make_unique<TPolyLine>();
            p->ResetStyle();
            p->Points = {{x, y}, {x + uni(-400, 400), y + uni(-30, 30)},
                         {x + uni(-400, 400), y + uni(-300, 300)}};
            p->LineWidth = 1 + pick(7);
            p->PenStyle = quint8(pick(3) == 0 ? 1 + pick(7) : 0);
            p->TwoColor = pick(4) == 0;
            if (pick(5) == 0) p->FinishEnd = quint8(1 + pick(11));
            sheet.Elements.push_back(std::move(p));
            break;
        }
        }
    }
}

// The client rectangle `clip` painted in one pass, as an image of its own at a pixel ratio.
QImage onePass(const TEditor& sheet, const QRect& clip, qreal dpr = 1) {
    QImage img(clip.size() * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    p.translate(-clip.topLeft());
    p.fillRect(clip, kOutside);
    sheet.Paint(p, clip);
    return img;
}

// The first differing pixel, for a readable failure.
std::string firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y);
    return "equal";
}

// Every thread count draws the one-pass picture of `clip`. The bands come first: what elements
// lay out on their first drawing must have been prepared before the threads start.
void expectBandsEqualOnePass(const TEditor& sheet, const QRect& clip, const std::string& what,
                             qreal dpr = 1) {
    std::vector<std::pair<int, QImage>> banded;
    for (int threads : {3, 2, 1}) {
        QImage img(clip.size() * dpr, QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        // Rows a band leaves alone would show this.
        img.fill(Qt::magenta);
        sheet.RenderCanvas(img, clip, kOutside, threads);
        banded.emplace_back(threads, img);
    }
    const QImage full = onePass(sheet, clip, dpr);
    for (const auto& [threads, img] : banded)
        EXPECT_TRUE(img == full) << what << ", " << threads
                                 << " threads: " << firstDifference(img, full);
}

// The window's sheets: interactive ones.
class TEditorHost : public TDocumentHost {
public:
    std::unique_ptr<TSheet> MakeSheet() override { return std::make_unique<TEditor>(); }
};

class Bands : public ::testing::Test {
protected:
    TSheetViewSettings savedView = g_SheetViewSettings;
    TRenderSettings savedRender = g_RenderSettings;

    void SetUp() override { g_SheetViewSettings = TSheetViewSettings(); }
    void TearDown() override {
        g_SheetViewSettings = savedView;
        g_RenderSettings = savedRender;
    }
    TEditorHost host;
    TDocument doc;

    // The demo document's first sheet shown in a 640 x 480 view, the scroll bars settled.
    TEditor& showDemo(TSheetView& view) {
        readDemo();
        auto& sheet = dynamic_cast<TEditor&>(doc.Sheet(0));
        view.resize(640, 480);
        view.SetSheet(&sheet);
        view.show();
        QApplication::processEvents();
        return sheet;
    }
    void readDemo() {
        doc.Host = &host;
        QFile f(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_EQ(ReadDocumentData(doc, f.readAll(), FileKind::Document).Outcome,
                  TLoadOutcome::Ok);
    }
};

TEST_F(Bands, DenseLineWorkComesOutAsInOnePass) {
    struct Case {
        bool smooth;
        float zoom;
        QPoint scroll;
        QSize client;
        QRect clip; // empty: the whole client area
        qreal dpr = 1;
    } cases[] = {
        {true, 1.37f, {301, 199}, {900, 700}, {}},
        {false, 1.37f, {301, 199}, {900, 700}, {}},
        {true, 0.41f, {0, 0}, {640, 333}, {}},
        {false, 2.9f, {1777, 1301}, {517, 611}, {}},
        {true, 0.913f, {333, 127}, {640, 480}, {37, 51, 500, 400}},
        // A fractional ratio and an odd height: the image has a device row more than the
        // logical rows rounded down.
        {true, 1.1f, {200, 100}, {640, 601}, {}, 1.5},
        {false, 1.1f, {200, 100}, {640, 603}, {}, 1.25},
    };
    TEditor sheet;
    sheet.SheetWidth = 150;
    sheet.SheetHeight = 100;
    sheet.ZoneGridVisible = true;
    g_SheetViewSettings.GridContrast = 2;
    fill(sheet, 400);
    for (size_t i = 0; i < sheet.Elements.size(); i += 7)
        sheet.Elements[i]->SetSelected(true);
    for (const Case& c : cases) {
        g_RenderSettings.Smooth = c.smooth;
        sheet.SetClientSize(c.client, c.client);
        sheet.SetZoom(c.zoom);
        sheet.ScrollTo(c.scroll);
        const QRect clip = c.clip.isEmpty() ? QRect(QPoint(0, 0), c.client) : c.clip;
        expectBandsEqualOnePass(sheet, clip,
                                "zoom " + std::to_string(c.zoom) + (c.smooth ? " antialiased" : "") +
                                    ", ratio " + std::to_string(c.dpr),
                                c.dpr);
    }
}

// The form-sheet layer under or over the grid, the form sheet under editing, an element a tool
// is building, dot and line grids: the bands leave out and draw what one pass does.
TEST_F(Bands, LayersAndModesComeOutAsInOnePass) {
    struct Case {
        const char* what;
        bool smooth, gridOverForm, formEditing, building;
        bool lineGrid = false;
        float zoom = 0.47f;
    } cases[] = {
        {"form layer under the grid", true, false, false, false},
        {"form layer over the grid", true, true, false, false},
        {"form sheet edited", true, true, true, false},
        {"form sheet edited, plain", false, true, true, false},
        {"element under construction", true, true, false, true},
        {"element under construction, plain", false, false, false, true},
        {"line grid", true, true, false, false, true},
        {"line grid, plain", false, true, false, false, true},
        {"line grid, close", true, false, false, false, true, 2.3f},
        {"line grid, close, plain", false, true, false, false, true, 2.3f},
        {"dot grid, close", true, true, false, false, false, 2.3f},
        {"dot grid, close, plain", false, true, false, false, false, 2.3f},
    };
    TEditor sheet;
    sheet.SheetWidth = 150;
    sheet.SheetHeight = 100;
    g_SheetViewSettings.GridContrast = 3;
    fill(sheet, 300);
    for (size_t i = 0; i < sheet.Elements.size(); i += 3)
        sheet.Elements[i]->FormLayer = true;
    // The last element, the one a tool builds, crosses every band.
    auto last = std::make_unique<TRectangle>(TRRect{10, 10, 1400, 950});
    last->LineWidth = 9;
    sheet.Elements.push_back(std::move(last));
    sheet.SetClientSize(QSize(700, 500), QSize(700, 500));
    for (const Case& c : cases) {
        sheet.SetZoom(c.zoom);
        sheet.ScrollTo(QPoint(13, 7));
        g_SheetViewSettings.DotGrid = !c.lineGrid;
        g_RenderSettings.Smooth = c.smooth;
        g_SheetViewSettings.GridOverFormSheet = c.gridOverForm;
        sheet.FormSheetEditing = c.formEditing;
        sheet.ElementUnderConstruction = c.building;
        expectBandsEqualOnePass(sheet, QRect(0, 0, 700, 500), c.what);
    }
}

// Texts, components, dimensions, pictures and hatches: elements that lay themselves out on
// their first drawing are prepared before the bands start, whatever is selected.
TEST_F(Bands, EveryElementTypeComesOutAsInOnePass) {
    readDemo();
    ASSERT_GE(doc.SheetCount(), 1);
    for (int s = 0; s < doc.SheetCount(); ++s) {
        auto& sheet = dynamic_cast<TEditor&>(doc.Sheet(s));
        for (size_t i = 0; i < sheet.Elements.size(); i += 3)
            sheet.Elements[i]->SetSelected(true);
        for (bool smooth : {true, false})
            for (float zoom : {0.37f, 1.3f}) {
                g_RenderSettings.Smooth = smooth;
                sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
                sheet.SetZoom(zoom);
                sheet.ScrollTo(QPoint(50, 40));
                expectBandsEqualOnePass(sheet, QRect(0, 0, 800, 600),
                                        "sheet " + std::to_string(s) + ", zoom " +
                                            std::to_string(zoom) + (smooth ? " antialiased" : ""));
            }
    }
}

// The view renders its whole picture in bands after a zoom and keeps moving it on a scroll:
// both show what the sheet paints in one pass.
TEST_F(Bands, TheViewShowsTheOnePassPicture) {
    TSheetView view;
    TEditor& sheet = showDemo(view);
    auto shownEqualsPainted = [&](const char* step) {
        QApplication::processEvents(); // the scroll bars settle
        view.RenderNow();
        ASSERT_EQ(view.viewport()->size(), sheet.ClientSize());
        const QImage shown =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = onePass(sheet, QRect(QPoint(0, 0), sheet.ClientSize()));
        EXPECT_TRUE(shown == expected) << step << ": " << firstDifference(shown, expected);
    };
    for (bool smooth : {true, false}) {
        g_RenderSettings.Smooth = smooth;
        const int full = view.FullRenders();
        sheet.SetZoom(1.1f + (smooth ? 0.2f : 0.f));
        shownEqualsPainted(smooth ? "zoomed, antialiased" : "zoomed, plain");
        EXPECT_GT(view.FullRenders(), full);
        const int partial = view.PartialRenders();
        sheet.ScrollTo(sheet.Scroll() + QPoint(23, 31));
        shownEqualsPainted("scrolled");
        EXPECT_GT(view.PartialRenders(), partial) << "a scroll renders only the new strip";
    }
    view.SetSheet(nullptr);
}

// A wheel step shows the kept picture scaled at once, without rendering; the new picture
// follows on the next turn of the event loop and is the one-pass picture of the new zoom.
TEST_F(Bands, AWheelZoomShowsTheScaledPictureFirst) {
    TSheetView view;
    TEditor& sheet = showDemo(view);
    view.RenderNow();
    const float before = sheet.Zoom;
    const int full = view.FullRenders();
    const QPointF at(300, 200);
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    ASSERT_GT(sheet.Zoom, before);
    const QImage scaled = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(view.FullRenders(), full) << "the scaled picture needs no rendering";
    for (int i = 0; i < 100 && view.FullRenders() == full; ++i)
        QApplication::processEvents();
    EXPECT_EQ(view.FullRenders(), full + 1);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = onePass(sheet, QRect(QPoint(0, 0), sheet.ClientSize()));
    EXPECT_TRUE(shown == expected) << firstDifference(shown, expected);
    EXPECT_FALSE(scaled == expected) << "the first picture was the scaled one";
    // The scaled picture stands where the new one does: the drawing's dark pixels of the new
    // picture find dark pixels of the scaled one next to them.
    auto dark = [](const QImage& img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
               qGray(img.pixel(x, y)) < 96;
    };
    int inked = 0, matched = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (!dark(expected, x, y)) continue;
            ++inked;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = dark(scaled, x + dx, y + dy);
            matched += near;
        }
    ASSERT_GT(inked, 1000);
    EXPECT_GT(matched, inked / 3) << matched << " of " << inked;
    view.SetSheet(nullptr);
}

} // namespace

// Going back to a zoom seen since the last change shows the picture kept of it, without
// rendering, and that picture is the one-pass picture; a change anywhere on the sheet, also
// outside the view, drops the kept pictures; their memory stays bounded.
TEST_F(Bands, GoingBackToAZoomShowsItsKeptPicture) {
    TSheetView view;
    TEditor& sheet = showDemo(view);
    auto expectShown = [&](const char* step) {
        const QImage shown =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = onePass(sheet, QRect(QPoint(0, 0), sheet.ClientSize()));
        EXPECT_TRUE(shown == expected) << step << ": " << firstDifference(shown, expected);
    };
    const TRPoint at = sheet.ClientPointToWorld(QPoint(300, 200));
    sheet.ZoomAt(at, false, 1.f);
    view.RenderNow();
    const float zooms[] = {1.f, 1.2f, 1.44f};
    for (float z : zooms) {
        sheet.ZoomAt(at, false, z);
        view.RenderNow();
    }
    const int full = view.FullRenders();
    for (float z : {1.2f, 1.f, 1.2f, 1.44f}) {
        sheet.ZoomAt(at, false, z);
        view.RenderNow();
        expectShown(("kept, zoom " + std::to_string(z)).c_str());
    }
    EXPECT_EQ(view.FullRenders(), full) << "every zoom was kept";
    EXPECT_EQ(view.KeptPictures(), 3) << "the opening zoom's and two of the three";

    // A change far outside the view tells the view nothing but must still drop the pictures.
    sheet.InvalidateWorld({sheet.SheetWidth * 10.f - 20, sheet.SheetHeight * 10.f - 20,
                           sheet.SheetWidth * 10.f, sheet.SheetHeight * 10.f});
    sheet.ZoomAt(at, false, 1.2f);
    view.RenderNow();
    EXPECT_EQ(view.FullRenders(), full + 1) << "a change drops the kept pictures";
    expectShown("after a change");

    // A large view keeps only what fits the bound.
    view.resize(2400, 1800);
    QApplication::processEvents();
    for (int i = 0; i < 12; ++i) {
        sheet.ZoomAt(at, false, 0.5f + 0.1f * float(i));
        view.RenderNow();
    }
    EXPECT_GT(view.KeptPictures(), 0);
    EXPECT_LE(view.KeptBytes(), qint64(64) << 20);
    EXPECT_LT(view.KeptPictures(), 11);
    view.SetSheet(nullptr);
}
