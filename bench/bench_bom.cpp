// SPDX-License-Identifier: GPL-3.0-or-later
// The parts list of 10 000 components on 20 sheets, merged: collected, grouped, merged, wrapped
// and laid out as the report window builds it (measured in the report font); and kavro-cli bom
// of the same document written to a file.
#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "elements/component.h"
#include "elements/text.h"
#include "schematic/partslist.h"
#include "support/guimain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TPartsDocument {
    TDocument doc;
    TPartsDocument(int sheets, int perSheet) {
        static const char* const prefixes[] = {"R", "C", "K", "F", "X", "Q"};
        static const char* const values[] = {"1k", "10k", "100n", "relay 24 V", "", "4,7k"};
        // Labels are laid out before the sheets exist: each label looks for its document, and
        // that search walks every sheet already filled.
        std::vector<std::unique_ptr<TComponent>> parts;
        for (int n = 0; n < sheets * perSheet; ++n) {
            auto c = std::make_unique<TComponent>();
            c->Designator = QString::fromLatin1(prefixes[n % 6]);
            c->AutoNum = true;
            c->SetDesignatorNumber(n / 6 + 1);
            TText& v = *c->ValueLabel;
            v.SetTextAndFormat(QString::fromLatin1(values[(n / 6) % 6]), v.Font, v.Alignment,
                               v.Font.Height);
            if (n % 10 == 0) c->ExtraText[0] = QStringLiteral("order %1").arg(n % 30);
            parts.push_back(std::move(c));
        }
        for (int s = 0; s < sheets; ++s) {
            TSheet& sheet = doc.CreateSheet(false);
            for (int i = 0; i < perSheet; ++i)
                sheet.Elements.push_back(std::move(parts[size_t(s * perSheet + i)]));
        }
        doc.ShowSheet(0);
    }
};

void BM_MergedReport(benchmark::State& state) {
    TPartsDocument d(20, 500);
    std::vector<int> sheets;
    for (int i = 0; i < d.doc.SheetCount(); ++i)
        sheets.push_back(i);
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<TPartsListEntry> entries = CollectPartsList(d.doc, sheets);
        TPartsListOptions o;
        o.Merge = true;
        o.Extra = DefaultExtraColumns(entries);
        const TTextWidth width = FontTextWidth(QStringLiteral("Arial"), o.FontSize);
        o.DesignatorWidth = 600; // pixels: long lists wrap
        const TPartsListReport r = BuildPartsListReport(entries, o, nullptr, width);
        rows = size_t(r.Rows.size());
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MergedReport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CliBom(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.kav8"));
    {
        TPartsDocument d(20, 500);
        SaveDocumentFile(d.doc, path, FileKind::Document);
    }
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(KAVRO_CLI_PATH),
                {QStringLiteral("bom"), path, QStringLiteral("--all-sheets"),
                 QStringLiteral("--merge"), QStringLiteral("-o"), dir.filePath("bom.csv")});
        p.waitForFinished(60000);
        if (p.exitCode() != 0) state.SkipWithError("kavro-cli bom failed");
    }
}
BENCHMARK(BM_CliBom)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
