// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>

// The main function of a benchmark that draws or measures text: those need a GUI application,
// offscreen so the benchmarks run without a display.
#define KAVRO_GUI_BENCHMARK_MAIN()                                                             \
    int main(int argc, char** argv) {                                                          \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QGuiApplication app(argc, argv);                                                       \
        benchmark::Initialize(&argc, argv);                                                    \
        benchmark::RunSpecifiedBenchmarks();                                                   \
        benchmark::Shutdown();                                                                 \
        return 0;                                                                              \
    }
