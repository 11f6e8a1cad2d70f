// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting a special-shape figure happens on every mouse movement of the drag.
#include "editor/specialshapes.h"
#include "elements/shape.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void Fit(benchmark::State& state, TSpecialShapeSettings s) {
    TElementPtr e = CreateSpecialShape(s, TShapeStyle{});
    double x = 1000;
    for (auto _ : state) {
        FitSpecialShape(*e, s, 100, 100, x, 2000);
        x = x < 2900 ? x + 1 : 1000;
        benchmark::ClobberMemory();
    }
}

// The largest grid the dialog allows, with a text in each of its 2500 cells.
void BM_FitGridWithTexts(benchmark::State& state) {
    TSpecialShapeSettings s;
    s.Kind = skGrid;
    s.GridColumns = s.GridRows = int(state.range(0));
    s.GridTexts = true;
    Fit(state, s);
}
BENCHMARK(BM_FitGridWithTexts)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_FitSine(benchmark::State& state) {
    TSpecialShapeSettings s;
    s.Kind = skWave;
    s.Waves = 20;
    Fit(state, s);
}
BENCHMARK(BM_FitSine)->Unit(benchmark::kMicrosecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
