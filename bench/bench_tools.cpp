// SPDX-License-Identifier: GPL-3.0-or-later
// The selection and the drawing tools on large sheets: a hit test on 100 000 elements, mouse
// moves while rubber-banding and while drawing a line on 10 000 (they must touch only the
// overlay), and the connection snap of the drawing cursor on 10 000.
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "support/dense_editor.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr QSize kClient = kBenchClient;

void BM_HitTest(benchmark::State& state) {
    static const auto sheet = MakeDenseEditor(100000);
    unsigned i = 0;
    for (auto _ : state) {
        // Points across the whole view, hits and misses alike.
        const QPoint p(int(i * 7919 % unsigned(kClient.width())),
                       int(i * 104729 % unsigned(kClient.height())));
        benchmark::DoNotOptimize(sheet->Selection().HitTest(p));
        ++i;
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// The same points through the walk over the whole list, which the index replaces on large sheets.
void BM_HitTestWalk(benchmark::State& state) {
    static const auto sheet = MakeDenseEditor(100000);
    unsigned i = 0;
    for (auto _ : state) {
        const QPoint p(int(i * 7919 % unsigned(kClient.width())),
                       int(i * 104729 % unsigned(kClient.height())));
        benchmark::DoNotOptimize(sheet->Selection().HitTest(p, &sheet->Elements));
        ++i;
    }
}
BENCHMARK(BM_HitTestWalk)->Unit(benchmark::kMicrosecond);

void BM_RubberBandMove(benchmark::State& state) {
    static const auto sheet = MakeDenseEditor(10000);
    TCountingPort port;
    sheet->SetViewPort(&port);
    sheet->SetMode(TToolMode::Select);
    // A press where nothing lies starts the rubber band.
    QPoint start(2, 2);
    sheet->MouseDown(start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    int step = 0;
    for (auto _ : state) {
        const QPoint p(200 + step % 600, 150 + step % 400);
        sheet->MouseMove(p, Qt::LeftButton, Qt::NoModifier);
        ++step;
    }
    sheet->MouseUp(QPoint(3, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    sheet->SetViewPort(nullptr);
    state.counters["invalidations"] = port.Invalidations;
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

void BM_ConnectionSnap(benchmark::State& state) {
    static const auto sheet = MakeDenseEditor(10000);
    unsigned i = 0;
    for (auto _ : state) {
        TRPoint w{float(i * 7919 % kA3Width), float(i * 104729 % kA3Height)};
        benchmark::DoNotOptimize(SnapToConnection(*sheet, w));
        ++i;
    }
}
BENCHMARK(BM_ConnectionSnap)->Unit(benchmark::kMicrosecond);

// A line being drawn: each move places the crosshair (grid and connection snap) and moves the
// floating point; only the overlay may change.
void BM_DrawingMove(benchmark::State& state) {
    static const auto sheet = MakeDenseEditor(10000);
    TCountingPort port;
    sheet->SetViewPort(&port);
    sheet->SetMode(TToolMode::Line);
    sheet->MouseDown(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sheet->MouseUp(QPoint(300, 300), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    int step = 0;
    for (auto _ : state) {
        sheet->MouseMove(QPoint(320 + step % 700, 310 + step % 500), Qt::NoButton, Qt::NoModifier);
        ++step;
    }
    sheet->FinishTool();
    sheet->SetMode(TToolMode::Select);
    sheet->SetViewPort(nullptr);
    state.counters["invalidations"] = port.Invalidations;
}
BENCHMARK(BM_DrawingMove)->Unit(benchmark::kMicrosecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
