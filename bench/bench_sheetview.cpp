// SPDX-License-Identifier: GPL-3.0-or-later
// Repainting a sheet view of 10 000 elements: the whole visible area (as after a zoom) in one
// pass on one thread and in bands on all cores, the strip a scroll step brings into view, and an
// overlay change on the kept background.
#include "document/paralleldraw.h"
#include "editor/editor.h"
#include "editor/gui/sheetview.h"
#include "editor/viewsettings.h"
#include "elements/renderer.h"
#include "support/dense_sheet.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {
constexpr QSize kClient(1600, 1000);

// An A3 sheet of `count` elements; each benchmark gets its own copy of the view state.
TEditor& sheetOf(int count) {
    static std::map<int, std::unique_ptr<TEditor>> sheets;
    std::unique_ptr<TEditor>& sheet = sheets[count];
    if (!sheet) {
        sheet = std::make_unique<TEditor>();
        sheet->SheetWidth = kA3Width / 10;
        sheet->SheetHeight = kA3Height / 10;
        sheet->Elements = MakeDenseSheet(count);
    }
    return *sheet;
}

TEditor& denseSheet() {
    return sheetOf(10000);
}

// Zoom: 0 the whole sheet in the view, 1 ten times closer (a quarter of the sheet wide).
void setUp(TEditor& s, int zoomCase) {
    s.SetViewPort(nullptr);
    s.SetClientSize(kClient, kClient);
    s.ZoomSheet();
    if (zoomCase == 1) s.ZoomAt({kA3Width / 2.f, kA3Height / 2.f}, false, s.Zoom * 4);
}

// The widget on the dense sheet, zoomed in, its picture rendered.
void showZoomedIn(TSheetView& view, TEditor& s) {
    view.resize(kClient);
    view.show();
    view.SetSheet(&s);
    s.SetClientSize(view.viewport()->size(), view.maximumViewportSize());
    s.ZoomSheet();
    s.ZoomAt({kA3Width / 2.f, kA3Height / 2.f}, false, s.Zoom * 4);
    view.RenderNow();
}

void BM_FullViewRepaint(benchmark::State& state) {
    g_RenderSettings.Smooth = state.range(0) != 0;
    g_SheetViewSettings.GridContrast = int(state.range(2));
    TEditor& s = sheetOf(int(state.range(4)));
    setUp(s, int(state.range(1)));
    QImage img(kClient, QImage::Format_ARGB32_Premultiplied);
    const QRect all(QPoint(0, 0), kClient);
    const bool banded = state.range(3) != 0;
    for (auto _ : state) {
        if (banded) {
            s.RenderCanvas(img, all, Qt::gray, DrawingThreads());
        } else {
            QPainter p(&img);
            s.Paint(p, all);
        }
    }
    state.SetLabel(std::string(banded ? "bands, " : "one pass, ") +
                   (g_RenderSettings.Smooth ? "antialiased" : "plain") +
                   (state.range(1) ? ", zoomed in" : ", whole sheet") +
                   (state.range(2) ? ", grid" : ", no grid"));
    g_SheetViewSettings.GridContrast = 2;
    state.counters["elements"] = double(s.Elements.size());
}
// Arguments: antialiased, zoomed in, grid contrast, in bands, elements on the sheet.
BENCHMARK(BM_FullViewRepaint)
    ->Args({1, 0, 2, 0, 10000})
    ->Args({1, 0, 2, 1, 10000})
    ->Args({0, 0, 2, 0, 10000})
    ->Args({0, 0, 2, 1, 10000})
    ->Args({1, 1, 2, 0, 10000})
    ->Args({1, 1, 2, 1, 10000})
    ->Args({0, 1, 2, 0, 10000})
    ->Args({0, 1, 2, 1, 10000})
    ->Args({1, 1, 0, 0, 10000})
    ->Args({1, 1, 0, 1, 10000})
    // A sparse sheet: little to draw, so what starting the bands costs shows.
    ->Args({1, 1, 2, 0, 200})
    ->Args({1, 1, 2, 1, 200})
    ->Args({0, 1, 2, 0, 200})
    ->Args({0, 1, 2, 1, 200})
    ->Unit(benchmark::kMillisecond);

// The walk over the list alone: a clip rectangle of one pixel that no element meets.
void BM_CullingWalk(benchmark::State& state) {
    TEditor& s = denseSheet();
    setUp(s, 1);
    QImage img(kClient, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        s.Paint(p, QRect(1599, 999, 1, 1));
    }
}
BENCHMARK(BM_CullingWalk)->Unit(benchmark::kMillisecond);

// The widget as the user scrolls with the arrows of a scroll bar: 40 pixels a step, the kept
// picture moves and only the new strip is rendered.
void BM_ScrollStep(benchmark::State& state) {
    g_RenderSettings.Smooth = state.range(0) != 0;
    TEditor& s = denseSheet();
    TSheetView view;
    showZoomedIn(view, s);
    int direction = 40;
    for (auto _ : state) {
        const QPoint before = s.Scroll();
        s.ScrollTo(before + QPoint(0, direction));
        if (s.Scroll() == before) {
            direction = -direction;
            s.ScrollTo(before + QPoint(0, direction));
        }
        view.RenderNow();
    }
    state.SetLabel(g_RenderSettings.Smooth ? "antialiased" : "plain");
    state.counters["full"] = view.FullRenders();
    state.counters["strips"] = view.PartialRenders();
    view.SetSheet(nullptr);
}
BENCHMARK(BM_ScrollStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The widget after a zoom step, back and forth between two zooms: with the second argument 1
// the picture kept of the zoom gone back to is shown; with 0 each step goes to a zoom not seen
// before, so the whole picture is rendered again, in bands on all cores.
void BM_ZoomStep(benchmark::State& state) {
    g_RenderSettings.Smooth = state.range(0) != 0;
    const bool kept = state.range(1) != 0;
    TEditor& s = denseSheet();
    TSheetView view;
    showZoomedIn(view, s);
    const float out = s.Zoom, in = s.Zoom * 1.2f;
    const QPoint scroll = s.Scroll();
    bool zoomIn = true;
    int step = 0;
    const int full = view.FullRenders();
    for (auto _ : state) {
        const float fresh = kept ? 0.f : float(++step) * 1e-5f;
        s.SetZoom((zoomIn ? in : out) + fresh);
        s.ScrollTo(scroll);
        view.RenderNow();
        zoomIn = !zoomIn;
    }
    state.SetLabel(std::string(g_RenderSettings.Smooth ? "antialiased" : "plain") +
                   (kept ? ", kept zoom" : ", new zoom"));
    state.counters["full"] = view.FullRenders() - full;
    view.SetSheet(nullptr);
}
BENCHMARK(BM_ZoomStep)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// One wire recoloured on the zoomed-in view, as an editing command invalidates it: the kept
// picture stays and only the wire's rectangle is rendered again.
void BM_ElementChange(benchmark::State& state) {
    g_RenderSettings.Smooth = state.range(0) != 0;
    TEditor& s = denseSheet();
    TSheetView view;
    showZoomedIn(view, s);
    const QRect client(QPoint(0, 0), view.viewport()->size());
    TElement* wire = nullptr;
    for (const TElementPtr& e : s.Elements)
        if (e->TypeCode == etPolyLine && client.contains(e->GetScreenRect(s.View()).ToQRect())) {
            wire = e.get();
            break;
        }
    if (!wire) {
        state.SkipWithError("no wire inside the view");
        return;
    }
    const qint32 colour = wire->LineColor;
    const int full = view.FullRenders(), partial = view.PartialRenders();
    for (auto _ : state) {
        wire->LineColor = wire->LineColor == colour ? 0x0000FF : colour;
        s.InvalidateWorld(wire->GetBounds());
        view.RenderNow();
    }
    wire->LineColor = colour;
    s.InvalidateWorld(wire->GetBounds());
    view.RenderNow();
    state.SetLabel(g_RenderSettings.Smooth ? "antialiased" : "plain");
    state.counters["full"] = view.FullRenders() - full;
    state.counters["partial"] = view.PartialRenders() - partial;
    view.SetSheet(nullptr);
}
BENCHMARK(BM_ElementChange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Moving the crosshair: the kept picture is copied and the overlay drawn; no element renders.
void BM_OverlayMove(benchmark::State& state) {
    TEditor& s = denseSheet();
    TSheetView view;
    view.resize(kClient);
    view.show();
    view.SetSheet(&s);
    s.SetClientSize(view.viewport()->size(), view.maximumViewportSize());
    s.ZoomSheet();
    view.RenderNow();
    float x = 100;
    for (auto _ : state) {
        x = x > 4000 ? 100 : x + 7;
        s.SetCrosshair(TRPoint{x, 1000});
        // What a paint of the view does: the kept picture and the overlay on it.
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    state.counters["full"] = view.FullRenders();
    view.SetSheet(nullptr);
}
BENCHMARK(BM_OverlayMove)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
