// SPDX-License-Identifier: GPL-3.0-or-later
// One live search, as a changed character in a field of the find panel runs it: a document of
// 50 000 elements on 20 sheets (components with labels, texts, some with placeholders, and
// lines), searched for a designator and for a text.
#include "document/document.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "schematic/search.h"
#include "support/guimain.h"

namespace {

std::unique_ptr<TDocument> searchDocument() {
    auto doc = std::make_unique<TDocument>();
    {
        const TDocument::TLoadingScope loading(*doc);
        for (int s = 0; s < 20; ++s) {
            TSheet& sheet = doc->CreateSheet(false);
            sheet.SheetName = QStringLiteral("Blatt %1").arg(s + 1);
            // 2500 elements a sheet: 800 components, 900 texts, 800 lines.
            for (int i = 0; i < 800; ++i) {
                auto c = std::make_unique<TComponent>();
                auto line = std::make_unique<TPolyLine>();
                line->Points = {{float(i), 0}, {float(i + 10), 0}};
                c->Body->Add(std::move(line));
                c->AutoNum = true;
                c->Designator = i % 2 ? QStringLiteral("R") : QStringLiteral("K");
                c->SetDesignatorNumber(s * 800 + i);
                c->ValueLabel->SetSourceText(i % 3 ? QStringLiteral("10k") : QStringLiteral("24V"));
                sheet.Elements.push_back(std::move(c));
            }
            for (int i = 0; i < 900; ++i) {
                auto t = std::make_unique<TText>();
                t->SetSourceText(i % 10 ? QStringLiteral("Klemme X%1").arg(i)
                                        : QStringLiteral("Seite <PAGENO> von <PAGECOUNT>"));
                sheet.Elements.push_back(std::move(t));
            }
            for (int i = 0; i < 800; ++i) {
                auto p = std::make_unique<TPolyLine>();
                p->Points = {{0, float(i)}, {100, float(i)}};
                sheet.Elements.push_back(std::move(p));
            }
        }
    }
    doc->ShowSheet(0);
    // The first search lays out what loading left; the live searches come after it.
    TSearchOptions warm;
    warm.Text = QStringLiteral("x");
    Search(*doc, warm);
    return doc;
}

void BM_LiveSearch(benchmark::State& state) {
    static const auto doc = searchDocument();
    TSearchOptions o;
    if (state.range(0) == 0) {
        o.Page = TSearchOptions::Components;
        o.Designator = QStringLiteral("R12");
    } else {
        o.Text = QStringLiteral("Seite 1");
    }
    int hits = 0;
    for (auto _ : state)
        hits = Search(*doc, o).HitCount();
    state.SetLabel(
        QStringLiteral("%1, %2 hits")
            .arg(state.range(0) == 0 ? QStringLiteral("designator") : QStringLiteral("text"))
            .arg(hits)
            .toStdString());
}
BENCHMARK(BM_LiveSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN();
