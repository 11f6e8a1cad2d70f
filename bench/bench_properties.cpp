// SPDX-License-Identifier: GPL-3.0-or-later
// The properties panel on a crowded sheet: 10 000 elements, 1 000 of them selected. One change
// in the panel (recording its undo step, writing every selected element, repainting them and
// showing the values again) must apply in well under 100 ms.
#include "editor/editor.h"
#include "editor/gui/propertiespanel.h"
#include "editor/properties.h"
#include "editor/selection.h"
#include "support/dense_editor.h"

#include <QApplication>
#include <QSpinBox>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSelected = 1000;

std::unique_ptr<TEditor> selectedEditor(int count, TCountingPort& port) {
    auto sheet = MakeDenseEditor(count);
    sheet->SetViewPort(&port);
    // Outlined elements spread over the whole sheet, so the outline category shows.
    std::vector<TElement*> outlined;
    for (const TElementPtr& e : sheet->Elements)
        if (kOutlineTypes & TypeBit(e->TypeCode)) outlined.push_back(e.get());
    const size_t step = std::max<size_t>(1, outlined.size() / kSelected);
    for (size_t i = 0, n = 0; i < outlined.size() && n < kSelected; i += step, ++n)
        outlined[i]->SetSelected(true);
    return sheet;
}

// The headless path: a new width for every selected element of the outline types, one step.
void BM_ApplyWidthToSelection(benchmark::State& state) {
    TCountingPort port;
    const auto sheet = selectedEditor(int(state.range(0)), port);
    TPropertyEdit edit;
    edit.BeforeFirstChange = [&] { sheet->RecordUndo(); };
    edit.Repaint = [&](const TRRect& r) { sheet->InvalidateWorld(r); };
    edit.SetEdited(EditedList(sheet->Selection().SelectedList()));
    qint32 width = 3;
    for (auto _ : state) {
        edit.Arm();
        width = width == 3 ? 4 : 3;
        benchmark::DoNotOptimize(edit.SetField(
            kOutlineTypes, width, [](const TElement& e) { return e.LineWidth; },
            [](TElement& e, qint32 v) { e.LineWidth = v; }));
    }
    state.counters["edited"] = double(edit.Edited().size());
}
BENCHMARK(BM_ApplyWidthToSelection)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole panel: filling it for the selection, then typing a width into it.
void BM_PanelFill(benchmark::State& state) {
    TCountingPort port;
    const auto sheet = selectedEditor(int(state.range(0)), port);
    TPropertiesPanel panel;
    const std::vector<TElement*> selected = sheet->Selection().SelectedList();
    for (auto _ : state) {
        panel.ShowElements(nullptr, {});
        panel.ShowElements(sheet.get(), selected);
    }
}
BENCHMARK(BM_PanelFill)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PanelWidthChange(benchmark::State& state) {
    TCountingPort port;
    const auto sheet = selectedEditor(int(state.range(0)), port);
    TPropertiesPanel panel;
    panel.ShowElements(sheet.get(), sheet->Selection().SelectedList());
    state.counters["edited"] = double(panel.Editing().Edited().size());
    auto* width = panel.findChild<QSpinBox*>(QStringLiteral("LineWidthSpin"));
    int w = 3;
    for (auto _ : state) {
        panel.Edit().Arm(); // each change its own undo step, as after a new focus
        w = w == 3 ? 4 : 3;
        width->setValue(w);
    }
}
BENCHMARK(BM_PanelWidthChange)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
