// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering 10 000 components on 20 interactive sheets, column by column over a 5 mm grid,
// with a few hand-written numbers among them: the whole command as the window runs it, undo
// snapshots included.
#include "document/document.h"
#include "editor/editor.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "schematic/autonum.h"
#include "support/guimain.h"

#include <benchmark/benchmark.h>

namespace {

class TEditorHost : public TDocumentHost {
public:
    std::unique_ptr<TSheet> MakeSheet() override { return std::make_unique<TEditor>(); }
};

struct TNumberedDocument {
    TEditorHost host;
    TDocument doc;
    TNumberedDocument(int sheets, int perSheet) {
        doc.Host = &host;
        static const char* const prefixes[] = {"R", "C", "K", "F"};
        for (int s = 0; s < sheets; ++s) {
            TSheet& sheet = doc.CreateSheet(false);
            // Spread over the A4 sheet (2970 x 2100 units) in a scattered order.
            for (int i = 0; i < perSheet; ++i) {
                const float x = float((i * 7919) % 2900 + 30);
                const float y = float((i * 104729) % 2000 + 40);
                auto c = std::make_unique<TComponent>();
                auto line = std::make_unique<TPolyLine>();
                line->Points = {{x - 20, y}, {x + 20, y}};
                c->Body->Add(std::move(line));
                c->Designator = QString::fromLatin1(prefixes[i % 4]);
                if (i % 20 == 7) {
                    // Written by hand: the run must step over it.
                    TText& d = *c->DesignatorLabel;
                    d.SetTextAndFormat(c->Designator + QString::number(i / 4 + 1), d.Font,
                                       d.Alignment, d.Font.Height);
                } else {
                    c->AutoNum = true;
                    c->SetDesignatorNumber(perSheet - i);
                }
                sheet.Elements.push_back(std::move(c));
            }
        }
        doc.ShowSheet(0);
    }
};

void BM_RenumberColumns(benchmark::State& state) {
    TNumberedDocument d(20, 500);
    std::vector<int> sheets;
    for (int i = 0; i < d.doc.SheetCount(); ++i)
        sheets.push_back(i);
    TAutoNumOptions options;
    options.Order = TAutoNumOrder::Columns;
    options.GridMm = 5;
    size_t changed = 0;
    for (auto _ : state) {
        // Alternate the start, so every run really changes every number.
        options.Start = options.Start == 1 ? 2 : 1;
        changed = RenumberSheets(d.doc, sheets, options).size();
    }
    state.counters["changed"] = double(changed);
}
BENCHMARK(BM_RenumberColumns)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
