// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a large selection: the release that moves 5 000 selected elements of a 10 000-element
// sheet, the first movement that prepares the move, and a mouse move during the drag, which may
// touch only the overlay (alone, and with the overlay painted).
#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/handles.h"
#include "editor/selection.h"
#include "editor/tools/selecttool.h"
#include "support/dense_editor.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr QSize kClient = kBenchClient;

// 10 000 elements, every second one selected, handles shown.
std::unique_ptr<TEditor> halfSelected() {
    auto sheet = MakeDenseEditor(10000);
    sheet->SetMode(TToolMode::Select);
    for (size_t i = 0; i < sheet->Elements.size(); i += 2)
        sheet->Elements[i]->Selected = true;
    sheet->Selection().ShowAllHandles();
    return sheet;
}

// A point on the frame of the handles, between two handles: pressing there moves the selection.
QPoint framePoint(const TEditor& sheet) {
    const THandles& h = sheet.Selection().Handles();
    const QPoint a = h.HandleRect(sheet.View(), 0).center();
    const QPoint b = h.HandleRect(sheet.View(), 4).center();
    return QPoint(a.x() + (b.x() - a.x()) / 4, a.y());
}

bool moving(const TEditor& sheet) {
    const auto* tool = dynamic_cast<const TSelectTool*>(sheet.ModeTool());
    return tool && tool->Drag() == TSelectTool::TDrag::Move;
}

// The release only; the drag goes 20 pixels down and comes back the next time, so the selection
// stays where the sheet's edges let it move.
void BM_MoveRelease(benchmark::State& state) {
    const auto sheet = halfSelected();
    TCountingPort port;
    sheet->SetViewPort(&port);
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint from = framePoint(*sheet);
        const QPoint to = from + QPoint(0, down ? 20 : -20);
        down = !down;
        sheet->MouseDown(from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        if (!moving(*sheet)) state.SkipWithError("the press did not start a move");
        sheet->MouseMove(to, Qt::LeftButton, Qt::NoModifier);
        state.ResumeTiming();
        sheet->MouseUp(to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    }
    sheet->SetViewPort(nullptr);
}
BENCHMARK(BM_MoveRelease)->Unit(benchmark::kMillisecond);

// The first movement: the move plan (connection points, attached lines) and hiding the
// selection from the kept background.
void BM_MoveStart(benchmark::State& state) {
    const auto sheet = halfSelected();
    TCountingPort port;
    sheet->SetViewPort(&port);
    g_DrawingSettings.RubberBand = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint from = framePoint(*sheet);
        sheet->MouseDown(from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        state.ResumeTiming();
        sheet->MouseMove(from + QPoint(0, 1), Qt::LeftButton, Qt::NoModifier);
        state.PauseTiming();
        sheet->MouseUp(from + QPoint(0, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        state.ResumeTiming();
    }
    g_DrawingSettings.RubberBand = false;
    sheet->SetViewPort(nullptr);
}
BENCHMARK(BM_MoveStart)->Arg(0)->Arg(1)->ArgName("Gummiband")->Unit(benchmark::kMillisecond);

// Mouse moves while dragging; with `paint` the overlay is drawn after each, as the widget does.
void BM_MoveDragStep(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const auto sheet = halfSelected();
    TCountingPort port;
    sheet->SetViewPort(&port);
    QImage image(kClient, QImage::Format_ARGB32_Premultiplied);
    const QPoint from = framePoint(*sheet);
    sheet->MouseDown(from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (!moving(*sheet)) state.SkipWithError("the press did not start a move");
    sheet->MouseMove(from + QPoint(0, 1), Qt::LeftButton, Qt::NoModifier);
    const int startInvalidations = port.Invalidations;
    int step = 0;
    for (auto _ : state) {
        sheet->MouseMove(from + QPoint(step % 40 - 20, step % 30 - 15), Qt::LeftButton,
                         Qt::NoModifier);
        if (paint) {
            QPainter p(&image);
            sheet->PaintOverlay(p);
        }
        ++step;
    }
    state.counters["invalidations"] = port.Invalidations - startInvalidations;
    sheet->MouseUp(from, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    sheet->SetViewPort(nullptr);
}
BENCHMARK(BM_MoveDragStep)->Arg(0)->Arg(1)->ArgName("paint")->Unit(benchmark::kMicrosecond);

// A resize drag of the 5 000 selected elements: each mouse move and its overlay repaint.
void BM_ResizeDragStep(benchmark::State& state) {
    const auto sheet = halfSelected();
    QImage image(kClient, QImage::Format_ARGB32_Premultiplied);
    const QPoint from =
        sheet->Selection().Handles().HandleRect(sheet->View(), 4).center();
    sheet->MouseDown(from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    int step = 0;
    for (auto _ : state) {
        sheet->MouseMove(from + QPoint(step % 40 - 20, step % 30 - 15), Qt::LeftButton,
                         Qt::NoModifier);
        QPainter p(&image);
        sheet->PaintOverlay(p);
        ++step;
    }
    sheet->MouseUp(from, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}
BENCHMARK(BM_ResizeDragStep)->Unit(benchmark::kMillisecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
