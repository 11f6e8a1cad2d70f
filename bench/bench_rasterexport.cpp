// SPDX-License-Identifier: GPL-3.0-or-later
// PNG export at 300 dpi of an A3 sheet of 3 000 elements: drawn by one thread (as before bands
// were drawn on all cores), by all cores, and rsvg-convert of Kavro's own SVG of the same sheet
// to the same pixel size. Two sheets: line work only, and a mixed one with texts and components.
#include "document/document.h"
#include "output/export.h"
#include "support/cli_run.h"
#include "support/dense_sheet.h"
#include "support/mixed_document.h"
#include "support/guimain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const TElementList& sheet() {
    static const TElementList list = MakeDenseSheet(3000);
    return list;
}

// 3 000 of the 5 000 elements of a mixed document's first sheet, three in every five: line work,
// long polylines, texts and components with contacts and labels, as the sheet has them.
const std::vector<TElement*>& mixedSheet() {
    static TDocument doc;
    static const std::vector<TElement*> elements = [] {
        MakeMixedDocument(doc);
        std::vector<TElement*> out;
        const TElementList& all = doc.Sheet(0).Elements;
        for (size_t i = 0; i < all.size() && out.size() < 3000; ++i)
            if (i % 5 < 3) out.push_back(all[i].get());
        return out;
    }();
    return elements;
}

const std::vector<TElement*>& elementsOf(int sheetKind) {
    static const std::vector<TElement*> lineWork = ElementPointers(sheet());
    return sheetKind == 0 ? lineWork : mixedSheet();
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

TExportOptions pngOptions(int threads) {
    TExportOptions o;
    o.Format = TExportFormat::PNG;
    o.Resolution = 300;
    o.Threads = threads;
    return o;
}

// Arguments: threads (0: all cores), sheet (0: line work, 1: mixed).
void BM_PngA3At300Dpi(benchmark::State& state) {
    const TExportOptions o = pngOptions(int(state.range(0)));
    const std::vector<TElement*>& elements = elementsOf(int(state.range(1)));
    const QString name = folder().filePath(QStringLiteral("kavro.png"));
    for (auto _ : state) {
        QString error;
        if (!ExportElements(elements, PageRegion(420, 297), o, name, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.SetLabel(std::string(state.range(0) == 1 ? "one thread" : "all cores") +
                   (state.range(1) ? ", mixed" : ", line work"));
}
BENCHMARK(BM_PngA3At300Dpi)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// An A0 page at 300 dpi (140 million pixels) on all cores: run it alone under a tool that reads
// the process's peak memory, which the bands waiting for the encoder set.
void BM_PngA0At300Dpi(benchmark::State& state) {
    const TExportOptions o = pngOptions(0);
    const QString name = folder().filePath(QStringLiteral("a0.png"));
    for (auto _ : state) {
        QString error;
        if (!ExportElements(elementsOf(0), PageRegion(1189, 841), o, name, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_PngA0At300Dpi)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PngA3At300Dpi_RsvgOfKavroSvg(benchmark::State& state) {
    TExportOptions svg;
    svg.Format = TExportFormat::SVG;
    const QString svgName = folder().filePath(QStringLiteral("sheet.svg"));
    QString error;
    if (!ExportElements(elementsOf(int(state.range(0))), PageRegion(420, 297), svg, svgName,
                        &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QSize size = ExportOutputSize(PageRegion(420, 297), TExportFormat::PNG, 300);
    const QStringList args{QStringLiteral("-w"), QString::number(size.width()),
                           QStringLiteral("-h"), QString::number(size.height()),
                           QStringLiteral("-o"), folder().filePath(QStringLiteral("rsvg.png")),
                           svgName};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (RunProgram(QStringLiteral("rsvg-convert"), args) < 0)
            state.SkipWithError("rsvg-convert failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_PngA3At300Dpi_RsvgOfKavroSvg)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
