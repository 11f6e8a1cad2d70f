// PNG export at 300 dpi of an A3 sheet of 3 000 elements: drawn by one thread (as before bands
// were drawn on all cores), by all cores, and rsvg-convert of Kavro's own SVG of the same sheet
// to the same pixel size.
#include "output/export.h"
#include "support/cli_run.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const TElementList& sheet() {
    static const TElementList list = MakeDenseSheet(3000);
    return list;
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

void BM_PngA3At300Dpi(benchmark::State& state) {
    const TExportOptions o = pngOptions(int(state.range(0)));
    const std::vector<TElement*> elements = ElementPointers(sheet());
    const QString name = folder().filePath(QStringLiteral("kavro.png"));
    for (auto _ : state) {
        QString error;
        if (!ExportElements(elements, PageRegion(420, 297), o, name, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.SetLabel(state.range(0) == 1 ? "one thread" : "all cores");
}
BENCHMARK(BM_PngA3At300Dpi)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PngA3At300Dpi_RsvgOfKavroSvg(benchmark::State& state) {
    TExportOptions svg;
    svg.Format = TExportFormat::SVG;
    const QString svgName = folder().filePath(QStringLiteral("sheet.svg"));
    QString error;
    if (!ExportElements(ElementPointers(sheet()), PageRegion(420, 297), svg, svgName, &error)) {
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
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
