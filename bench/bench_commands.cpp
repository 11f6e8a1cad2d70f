// SPDX-License-Identifier: GPL-3.0-or-later
// The selection commands on a crowded sheet of 10 000 elements with everything selected:
// reordering, deleting and aligning must stay well below a second.
#include "editor/align.h"
#include "editor/arrange.h"
#include "editor/deletion.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// A dense sheet of count elements on an A3 page, with every element selected, which is where each
// command below starts from.
std::unique_ptr<TEditor> selectedSheet(int count) {
    auto sheet = std::make_unique<TEditor>();
    sheet->SheetWidth = kA3Width / 10;
    sheet->SheetHeight = kA3Height / 10;
    sheet->Elements = MakeDenseSheet(count);
    for (const TElementPtr& e : sheet->Elements)
        e->SetSelected(true);
    return sheet;
}

void BM_BringToFrontAll(benchmark::State& state) {
    // The same sheet serves every iteration, so each run starts from the order the previous run
    // left.
    const auto sheet = selectedSheet(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BringToFront(*sheet));
}
BENCHMARK(BM_BringToFrontAll)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SendToBackHalf(benchmark::State& state) {
    const auto sheet = selectedSheet(int(state.range(0)));
    // Every element at an even index is unselected, so one element in two, half the sheet, is
    // moved.
    for (size_t i = 0; i < sheet->Elements.size(); i += 2)
        sheet->Elements[i]->SetSelected(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendToBack(*sheet));
}
BENCHMARK(BM_SendToBackHalf)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DeleteAll(benchmark::State& state) {
    std::unique_ptr<TEditor> sheet;
    // Deletion consumes the selection, so a fresh sheet is built for each iteration with the timer
    // paused. The old sheet is also freed inside that paused span.
    for (auto _ : state) {
        state.PauseTiming();
        sheet = selectedSheet(int(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeleteSelection(*sheet));
    }
}
BENCHMARK(BM_DeleteAll)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DistributeAll(benchmark::State& state) {
    const auto sheet = selectedSheet(int(state.range(0)));
    // Later runs spread out positions that the first run already distributed.
    for (auto _ : state)
        benchmark::DoNotOptimize(DistributeSelection(*sheet, TAlignKind::DistributeHorizontal));
}
BENCHMARK(BM_DistributeAll)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
