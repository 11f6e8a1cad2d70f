// SPDX-License-Identifier: GPL-3.0-or-later
// The memory and time of kavro-cli at the edges of size, each command in a process of its own:
// the peak resident memory ("peak MB") is what the system counted for that process.
#include "document/document.h"
#include "document/documentfile.h"
#include "elements/polyline.h"
#include "support/cli_run.h"
#include "support/dense_sheet.h"
#include "support/mixed_document.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

// One temporary folder serves the whole run. It is made on the first call and removed only at
// program exit, so the inputs that main writes are still there when each benchmark runs.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}
// The same name always gives the same path, so an output such as demo.png is written over on every
// iteration.
QString Path(const char* name) { return Folder().filePath(QLatin1String(name)); }

// 50 000 elements on ten A3 sheets, some 14 MB: dense line work and long polylines.
void MakeFiftyThousand(const QString& path) {
    TDocument doc;
    doc.New();
    // A fixed seed makes the file the same on every run.
    std::mt19937 rng(5);
    for (int s = 0; s < 10; ++s) {
        // The new document already has sheet 0, so only nine more are created. Each sheet gets
        // 4000 dense elements and 1000 polylines, 5000 in all and 50 000 over ten sheets.
        TSheet& sheet = s == 0 ? doc.Sheet(0) : doc.CreateSheet(false);
        sheet.SheetWidth = 420;
        sheet.SheetHeight = 297;
        sheet.Elements = MakeDenseSheet(4000, unsigned(s + 1));
        for (int i = 0; i < 1000; ++i) {
            auto p = std::make_unique<TPolyLine>();
            p->ResetStyle();
            float x = float(rng() % 4000), y = float(rng() % 2800);
            // A random walk of 130 points: rng() % 21 - 10 moves each step by -10 to +10 in x and
            // in y, starting from a point within 0..3999 by 0..2799.
            for (int k = 0; k < 130; ++k) {
                p->Points.push_back({x, y});
                x += float(rng() % 21) - 10;
                y += float(rng() % 21) - 10;
            }
            sheet.Elements.push_back(std::move(p));
        }
    }
    doc.ShowSheet(0);
    SaveDocumentFile(doc, path, FileKind::Document);
}

// 2 GB that are no document (sparse: it takes no room on the disk).
void MakeTwoGigabytes(const QString& path) {
    QFile f(path);
    // qint64(2) << 30 is 2 147 483 648 bytes. Only the size is set and nothing is written. If the
    // open fails, no file is made.
    if (f.open(QIODevice::WriteOnly)) f.resize(qint64(2) << 30);
}

// Time is taken around RunCli alone and handed over with SetIterationTime, which the registrations
// below use through UseManualTime. A negative peak is how RunCli's failure shows here.
// expectedExit is passed on with the exit code the command is meant to end with.
void Measure(benchmark::State& state, const QStringList& args, int expectedExit = 0) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double peak = RunCli(args, expectedExit);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (peak < 0) state.SkipWithError("kavro-cli failed");
        state.counters["peak MB"] = peak;
    }
}

const QString kDemo = QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8");

void BM_InfoOfTwoGigabytesOfNoDocument(benchmark::State& state) {
    // On this file the command is expected to end with exit code 4, not 0.
    Measure(state, {"info", Path("big.kav8")}, 4);
}
void BM_ExportDemoAt1600Dpi(benchmark::State& state) {
    Measure(state, {"export", kDemo, "-o", Path("demo.png"), "--dpi", "1600"});
}
void BM_ExportTwentySheets(benchmark::State& state) {
    // The dpi comes from the registered argument, 150 or 300.
    Measure(state, {"export", Path("twenty.kav8"), "--all-sheets", "-o", Path("sheet.png"), "--dpi",
                    QString::number(state.range(0))});
}
void BM_DumpFiftyThousandElements(benchmark::State& state) {
    Measure(state, {"dump", Path("fifty.kav8")});
}

void BM_InfoMixedDocument(benchmark::State& state) {
    Measure(state, {"info", Path("mixed.kav8")});
}
void BM_CheckMixedDocument(benchmark::State& state) {
    Measure(state, {"check", Path("mixed.kav8")});
}

} // namespace

BENCHMARK(BM_InfoOfTwoGigabytesOfNoDocument)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDemoAt1600Dpi)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTwentySheets)->Arg(150)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpFiftyThousandElements)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoMixedDocument)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckMixedDocument)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // This is set before QGuiApplication is built, so the offscreen platform is used and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Every input file is made before the benchmarks start, so none is written inside a timed run.
    // The mixed document lives only until it is saved.
    MakeTwoGigabytes(Path("big.kav8"));
    MakeTwentySheets(Path("twenty.kav8"));
    MakeFiftyThousand(Path("fifty.kav8"));
    {
        TDocument mixed;
        MakeMixedDocument(mixed);
        SaveDocumentFile(mixed, Path("mixed.kav8"), FileKind::Document);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
