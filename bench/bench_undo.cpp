// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history on a dense sheet of 10 000 elements: recording a step, undoing one, and
// the memory 31 steps hold.
#include "document/document.h"
#include "document/undohistory.h"
#include "editor/editor.h"
#include "support/dense_sheet.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

class TEditorHost : public TDocumentHost {
public:
    std::unique_ptr<TSheet> MakeSheet() override { return std::make_unique<TEditor>(); }
};

// A document of one interactive sheet holding the dense sheet.
struct TDenseDocument {
    TEditorHost host;
    TDocument doc;
    TEditor* sheet = nullptr;
    explicit TDenseDocument(int count) {
        doc.Host = &host;
        doc.CreateSheet(false);
        sheet = EditorOf(doc.CurrentSheet());
        sheet->SheetWidth = kA3Width / 10;
        sheet->SheetHeight = kA3Height / 10;
        sheet->Elements = MakeDenseSheet(count);
    }
    TSheetHistory& History() { return static_cast<TSheetHistory&>(sheet->UndoHistory()); }
};

void BM_RecordUndo(benchmark::State& state) {
    TDenseDocument d(10000);
    // A full history: every step also drops the oldest, as in long sessions.
    for (int i = 0; i < TSheetHistory::kMaxSteps; ++i)
        d.sheet->RecordUndo();
    for (auto _ : state)
        d.sheet->RecordUndo();
}
BENCHMARK(BM_RecordUndo)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state) {
    TDenseDocument d(10000);
    for (auto _ : state) {
        state.PauseTiming();
        d.sheet->RecordUndo();
        state.ResumeTiming();
        d.sheet->Undo();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

// Bytes of 31 snapshots (with their id lists) and the image cache.
void BM_HistoryMemory31Steps(benchmark::State& state) {
    TDenseDocument d(10000);
    for (auto _ : state) {
        d.sheet->ClearUndo();
        for (int i = 0; i < TSheetHistory::kMaxSteps; ++i)
            d.sheet->RecordUndo();
    }
    qint64 bytes = 0;
    for (const TUndoSnapshot& s : d.History().UndoStack())
        bytes += s.Data.capacity() + qint64(s.ImageIds.capacity() * sizeof(qint32));
    for (const auto& [id, image] : d.History().ImageCache())
        bytes += image.sizeInBytes();
    state.counters["history_MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["step_KB"] = double(d.History().UndoStack().back().Data.size()) / 1024.0;
}
BENCHMARK(BM_HistoryMemory31Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
