// SPDX-License-Identifier: GPL-3.0-or-later
// DXF export of a crowded mixed sheet (line work, shapes, texts, components), measured against
// the SVG export of the same sheet, both written to a file the way the export command does.
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "output/export.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Split below into 8000 dense elements, 1000 texts and 1000 components.
constexpr int kElements = 10000;

std::unique_ptr<TPolyLine> line(TRPointArray pts) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = std::move(pts);
    return p;
}

// 8000 elements of line work and shapes, 1000 texts and 1000 components of ten symbols.
const TElementList& sheet() {
    // The list is built once, on the first call, and shared by both benchmarks, so they export the
    // same elements. That first call comes before any timed loop.
    static const TElementList list = [] {
        TElementList l = MakeDenseSheet(kElements * 8 / 10);
        for (int i = 0; i < kElements / 10; ++i) {
            auto t = std::make_unique<TText>();
            t->SetSourceText(QStringLiteral("Klemme X%1:%2").arg(i / 40).arg(i % 40));
            // The texts stand in 25 columns 160 apart and 40 rows 70 apart.
            t->PlaceAt({float(50 + (i % 25) * 160), float(60 + (i / 25) * 70)});
            l.push_back(std::move(t));
        }
        for (int i = 0; i < kElements / 10; ++i) {
            auto c = std::make_unique<TComponent>();
            const float h = float(40 + 10 * (i % 10)); // ten different symbols
            // Each body is drawn at the origin: a box of height h, from 40 to 130, with a lead
            // above and one below. MoveBy then shifts the whole component, labels included, into
            // 40 columns 100 apart and 25 rows 110 apart.
            c->Body->Add(line({{0, 0}, {0, h}, {40, h}, {40, 0}, {0, 0}}));
            c->Body->Add(line({{20, -20}, {20, 0}}));
            c->Body->Add(line({{20, h}, {20, h + 20}}));
            c->DesignatorLabel->SetSourceText(QStringLiteral("K%1").arg(i + 1));
            c->DesignatorLabel->PlaceAt({50, 0});
            c->ValueLabel->SetSourceText(QStringLiteral("24 V"));
            c->ValueLabel->PlaceAt({50, 40});
            c->MoveBy({float(100 + (i % 40) * 100), float(100 + (i / 40) * 110)});
            l.push_back(std::move(c));
        }
        return l;
    }();
    return list;
}

void exportAs(benchmark::State& state, TExportFormat format, const char* name) {
    QTemporaryDir dir;
    // The export gets a pointer to every element, and SheetElements points at the same whole list.
    const std::vector<TElement*> elements = ElementPointers(sheet());
    TExportOptions options;
    options.Format = format;
    options.SheetElements = &sheet();
    const QString file = dir.filePath(QString::fromLatin1(name));
    QString error;
    // Every iteration writes over the same file, so the byte count read after the loop is the size
    // of the last file. A failing export stops the benchmark with the message ExportElements gave.
    for (auto _ : state)
        if (!ExportElements(elements, PageRegion(420, 297), options, file, &error))
            state.SkipWithError(error.toUtf8().constData());
    state.counters["elements"] = double(elements.size());
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_ExportSvg(benchmark::State& state) {
    exportAs(state, TExportFormat::SVG, "sheet.svg");
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);

void BM_ExportDxf(benchmark::State& state) {
    exportAs(state, TExportFormat::DXF, "sheet.dxf");
}
BENCHMARK(BM_ExportDxf)->Unit(benchmark::kMillisecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
