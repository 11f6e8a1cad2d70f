// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile export of a dense sheet against the SVG export of the same sheet, both written to
// a file the way the export command writes them: 9 000 elements of mixed line work and 1 000
// texts on an A3 sheet.
#include "elements/text.h"
#include "output/export.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
TElementList& sheet() {
    static TElementList list = [] {
        TElementList l = MakeDenseSheet(9000);
        for (int i = 0; i < 1000; ++i) {
            auto t = std::make_unique<TText>();
            t->SetTextAndFormat(QStringLiteral("K%1 24V").arg(i), t->Font, taLeft, 35);
            t->PlaceAt({float(100 + (i % 25) * 160), float(100 + (i / 25) * 70)});
            l.push_back(std::move(t));
        }
        return l;
    }();
    return list;
}

void exportAs(benchmark::State& state, TExportFormat format, const char* suffix) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("sheet.") + QLatin1String(suffix));
    const std::vector<TElement*> elements = ElementPointers(sheet());
    TExportOptions options;
    options.Format = format;
    options.SheetElements = &sheet();
    options.PageWidthMm = kA3Width / 10;
    options.PageHeightMm = kA3Height / 10;
    for (auto _ : state) {
        QString error;
        int cause = 0;
        if (!ExportElements(elements, PageRegion(kA3Width / 10, kA3Height / 10), options, name,
                            &error, &cause))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["elements"] = double(elements.size());
    state.counters["bytes"] = double(QFileInfo(name).size());
}

void BM_ExportSvg(benchmark::State& state) {
    exportAs(state, TExportFormat::SVG, "svg");
}
void BM_ExportEmf(benchmark::State& state) {
    exportAs(state, TExportFormat::EMF, "emf");
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEmf)->Unit(benchmark::kMillisecond);
} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
