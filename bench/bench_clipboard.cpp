// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard and magnet lines on a dense sheet: copying 10 000 elements (the block, the SVG
// and the picture other programs get), reading a pasted block back, pasting and dropping it,
// and snapping a move to many magnet lines.
#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "support/dense_editor.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// A sheet with everything selected and the in-memory clipboard installed.
struct TCopySheet {
    std::unique_ptr<TEditor> sheet;
    TMemoryClipboard board;
    TClipboardPort* previous;
    explicit TCopySheet(int count) : sheet(MakeDenseEditor(count)), previous(SetClipboard(&board)) {
        sheet->OnToolDone = [](TEditor& s) { s.SetMode(TToolMode::Select); };
        sheet->SetMode(TToolMode::Select);
        sheet->Selection().SelectAll();
    }
    ~TCopySheet() { SetClipboard(previous); }
};

void BM_CopyBlockOnly(benchmark::State& state) {
    TCopySheet s(int(state.range(0)));
    const std::vector<TElement*> list = s.sheet->Selection().SelectedList();
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = WriteElementBlock(list).size();
    state.counters["block_bytes"] = double(bytes);
}
BENCHMARK(BM_CopyBlockOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What "Kopieren" does in all: the block, the SVG and the 150 dpi picture.
void BM_CopySelection(benchmark::State& state) {
    TCopySheet s(int(state.range(0)));
    for (auto _ : state)
        CopySelection(*s.sheet);
    state.counters["svg_bytes"] = double(s.board.Svg.size());
    state.counters["png_pixels"] = double(s.board.Picture.width()) * s.board.Picture.height();
}
BENCHMARK(BM_CopySelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadPastedBlock(benchmark::State& state) {
    TCopySheet s(int(state.range(0)));
    const QByteArray block = WriteElementBlock(s.sheet->Selection().SelectedList());
    for (auto _ : state) {
        TElementList list = ReadElementBlock(block);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ReadPastedBlock)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Paste, follow the pointer once, drop; the sheet is put back between runs.
void BM_PasteAndDrop(benchmark::State& state) {
    TCopySheet s(int(state.range(0)));
    CopySelection(*s.sheet);
    const size_t count = s.sheet->Elements.size();
    for (auto _ : state) {
        PasteElements(*s.sheet, QPoint(800, 500));
        s.sheet->MouseMove(QPoint(820, 510), Qt::NoButton, Qt::NoModifier);
        s.sheet->MouseDown(QPoint(820, 510), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        s.sheet->MouseUp(QPoint(820, 510), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        state.PauseTiming();
        s.sheet->Elements.TakeFrom(count);
        s.sheet->ClearUndo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteAndDrop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One snapped movement against many lines of each direction.
void BM_MagnetSnap(benchmark::State& state) {
    TCopySheet s(100);
    for (int i = 0; i < state.range(0); ++i) {
        s.sheet->MagnetLinesV.push_back(float(i * 7 % 4000));
        s.sheet->MagnetLinesH.push_back(float(i * 11 % 2800));
    }
    const TRRect box{1000, 1000, 1500, 1400};
    float dx = 0;
    for (auto _ : state) {
        dx = dx > 300 ? 0 : dx + 1;
        benchmark::DoNotOptimize(MagnetSnap(*s.sheet, {dx, dx / 2}, box));
    }
}
BENCHMARK(BM_MagnetSnap)->Arg(10)->Arg(1000);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
