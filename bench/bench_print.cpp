// SPDX-License-Identifier: GPL-3.0-or-later
// Printing speed: a 20-sheet document into one PDF by kavro-cli against rsvg-convert of the
// same sheets' SVG (time, and file size in the "MB" counter), and the print preview switching
// to a sheet of 10 000 elements and following a drag of its offset.
#include "document/document.h"
#include "output/gui/printpreview.h"
#include "support/cli_run.h"
#include "support/dense_sheet.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}
QString Path(const QString& name) { return Folder().filePath(name); }

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double FileMb(const QString& path) { return double(QFileInfo(path).size()) / (1024 * 1024); }

void BM_PdfOfTwentySheets_Kavro(benchmark::State& state) {
    const QString out = Path(QStringLiteral("kavro.pdf"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (RunCli({QStringLiteral("export"), Path(QStringLiteral("twenty.kav8")),
                    QStringLiteral("--all-sheets"), QStringLiteral("-o"), out}) < 0)
            state.SkipWithError("kavro-cli failed");
        state.SetIterationTime(Seconds(start));
    }
    state.counters["MB"] = FileMb(out);
}

void BM_PdfOfTwentySheets_RsvgOfKavroSvg(benchmark::State& state) {
    // Kavro's own SVG of every sheet, written before the clock runs.
    const QString svgs = Path(QStringLiteral("svg"));
    QDir().mkpath(svgs);
    if (RunCli({QStringLiteral("export"), Path(QStringLiteral("twenty.kav8")), QStringLiteral("--all-sheets"),
                QStringLiteral("-o"), svgs + QStringLiteral("/sheet.svg")}) < 0) {
        state.SkipWithError("kavro-cli failed");
        return;
    }
    QStringList args{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("-o"),
                     Path(QStringLiteral("rsvg.pdf"))};
    for (const QFileInfo& f : QDir(svgs).entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        args << f.filePath();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (RunProgram(QStringLiteral("rsvg-convert"), args) < 0)
            state.SkipWithError("rsvg-convert failed");
        state.SetIterationTime(Seconds(start));
    }
    state.counters["MB"] = FileMb(Path(QStringLiteral("rsvg.pdf")));
}

// A small first sheet and a dense A3 sheet of 10 000 elements.
TDocument& PreviewDocument() {
    static TDocument* doc = [] {
        auto* d = new TDocument;
        d->New();
        TSheet& dense = d->CreateSheet(false);
        dense.SheetWidth = 420;
        dense.SheetHeight = 297;
        dense.Elements = MakeDenseSheet(10000);
        d->ShowSheet(0);
        return d;
    }();
    return *doc;
}

// Paints the page images as the screen would.
void Paint(TPrintPreview& preview) { benchmark::DoNotOptimize(preview.PageView->grab()); }

// The preview as the window opens it (the sheets' settings copied in), running `measure`.
void InPreview(const std::function<void(TPrintPreview&)>& measure) {
    TPrintPreview preview(PreviewDocument());
    preview.Execute([&](QDialog& d) {
        d.resize(1200, 800);
        d.show();
        measure(preview);
        d.close();
    });
}

// Each iteration switches from the small sheet to the dense one and paints the page images.
void BM_PreviewSwitchToDenseSheet(benchmark::State& state) {
    InPreview([&](TPrintPreview& preview) {
        const int before = preview.RenderCount();
        for (auto _ : state) {
            state.PauseTiming();
            preview.SelectSheet(0);
            Paint(preview);
            state.ResumeTiming();
            preview.SelectSheet(1);
            Paint(preview);
        }
        state.counters["renders"] =
            double(preview.RenderCount() - before) / double(state.iterations()) / 2;
    });
}

// Each iteration is one mouse move of a drag: the offset changes and the pages are painted
// again, without drawing the sheet anew.
void BM_PreviewDragOnDenseSheet(benchmark::State& state) {
    InPreview([&](TPrintPreview& preview) {
        preview.SelectSheet(1);
        Paint(preview);
        const int before = preview.RenderCount();
        int step = 0;
        for (auto _ : state) {
            preview.DragBy(QPointF(++step % 2 ? 3 : -3, 1));
            Paint(preview);
        }
        state.counters["renders"] = double(preview.RenderCount() - before);
    });
}

} // namespace

BENCHMARK(BM_PdfOfTwentySheets_Kavro)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfOfTwentySheets_RsvgOfKavroSvg)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewSwitchToDenseSheet)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewDragOnDenseSheet)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MakeTwentySheets(Path(QStringLiteral("twenty.kav8")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
