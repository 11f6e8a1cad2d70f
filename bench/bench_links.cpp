// SPDX-License-Identifier: GPL-3.0-or-later
// Parent links and text links across a document: listing the parents as the element menu does
// when it opens, the children of a busy parent, following a link to the last sheet, and filling
// the character picker's grid for a font.
#include "document/document.h"
#include "document/textlinks.h"
#include "editor/gui/unicodedlg.h"
#include "editor/parentlinks.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Per sheet 20 parents with four contacts, 180 children of parents anywhere in the document and
// 200 texts, every tenth a released target and every tenth a link to the target before it.
std::unique_ptr<TDocument> linkedDocument(int sheets) {
    auto doc = std::make_unique<TDocument>();
    // As a file is read: texts are not expanded while the lists are incomplete.
    const TDocument::TLoadingScope loading(*doc);
    std::vector<TComponent*> parents;
    for (int s = 0; s < sheets; ++s) {
        TSheet& sheet = doc->CreateSheet(false);
        for (int i = 0; i < 200; ++i) {
            auto c = std::make_unique<TComponent>();
            auto line = std::make_unique<TPolyLine>();
            line->Points = {{float(i * 20), 100}, {float(i * 20 + 10), 140}};
            c->Body->Add(std::move(line));
            const bool parent = i < 20;
            c->IsParent = parent;
            if (parent)
                for (int k = 0; k < 4; ++k) {
                    auto contact = std::make_unique<TContactText>();
                    contact->ContactName = QString::number(11 + 10 * k);
                    c->Body->Add(std::move(contact));
                }
            TText& d = *c->DesignatorLabel;
            d.SetTextAndFormat(QStringLiteral("K%1").arg(s * 200 + i), d.Font, d.Alignment,
                               d.Font.Height);
            TComponent* ref = c.get();
            sheet.Elements.push_back(std::move(c));
            if (parent)
                parents.push_back(ref);
            else
                ref->SetParent(parents[size_t((s * 7 + i) % parents.size())]);
        }
        TTextId previous{};
        for (int i = 0; i < 200; ++i) {
            auto t = std::make_unique<TText>();
            t->SetSourceText(QStringLiteral("Text %1").arg(i));
            if (i % 10 == 0) {
                t->SetLinkTargetReleased(true);
                previous = t->Id;
            } else if (i % 10 == 5) {
                t->SetLinkTarget(previous);
            }
            sheet.Elements.push_back(std::move(t));
        }
    }
    return doc;
}

void BM_CollectParents(benchmark::State& state) {
    const auto doc = linkedDocument(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectParents(*doc));
    state.SetLabel(QStringLiteral("%1 sheets").arg(state.range(0)).toStdString());
}
BENCHMARK(BM_CollectParents)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ChildEntries(benchmark::State& state) {
    const auto doc = linkedDocument(int(state.range(0)));
    // The first parent collects children from every sheet.
    const TComponent& parent = static_cast<const TComponent&>(*doc->Sheet(0).Elements.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(ChildEntries(*doc, parent, 0));
    state.counters["children"] = double(parent.Children.size());
}
BENCHMARK(BM_ChildEntries)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_FollowLinkToLastSheet(benchmark::State& state) {
    const auto doc = linkedDocument(int(state.range(0)));
    const TElementList& last = doc->Sheet(doc->SheetCount() - 1).Elements;
    const TText& from = static_cast<const TText&>(*last.at(last.size() - 5)); // a link text
    for (auto _ : state)
        benchmark::DoNotOptimize(ResolveLink(*doc, from));
}
BENCHMARK(BM_FollowLinkToLastSheet)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_CharacterGrid(benchmark::State& state) {
    TUnicodeDlg dlg;
    const QString fonts[] = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    int n = 0;
    for (auto _ : state)
        dlg.Prepare(fonts[n++ % 2]); // a change of font fills the grid anew
}
BENCHMARK(BM_CharacterGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
