// SPDX-License-Identifier: GPL-3.0-or-later
// A library page of 500 components, each a relay coil or contact of the starter library's
// kind: loading it from its file (with the page filter and the relinking of identities), and
// laying out and drawing its tiles.
#include "document/documentfile.h"
#include "library/gui/libraryview.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "platform/prompt.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 500 entries, every fifth a coil with two contacts as children.
QString writePage(const QString& folder) {
    TSheet page;
    page.SheetName = QStringLiteral("Bench\rBench\rBench");
    TComponent* coil = nullptr;
    for (int i = 0; i < 500; ++i) {
        auto c = std::make_unique<TComponent>();
        const float x = float(i % 20) * 300, y = float(i / 20) * 300;
        auto wire = std::make_unique<TPolyLine>();
        wire->Points = {{x, y}, {x, y + 150}};
        c->Body->Add(std::move(wire));
        c->Body->Add(std::make_unique<TRectangle>(TRRect{x - 37, y + 50, x + 37, y + 100}));
        c->Designator = QStringLiteral("-K");
        c->AutoNum = true;
        c->LibraryCaption = QStringLiteral("Relais %1\rRelay %1\rRelais %1").arg(i);
        TComponent* raw = c.get();
        page.Elements.push_back(std::move(c));
        if (i % 5 == 0)
            coil = raw;
        else if (i % 5 < 3)
            raw->SetParent(coil);
    }
    const QString path = folder + QStringLiteral("/LIB1.LIB");
    SaveLibraryPageFile(page, path);
    return path;
}

// The library view of three columns over that page in a folder of its own; questions are
// answered by script.
struct TBenchLibrary {
    QTemporaryDir Dir;
    QString Path = writePage(Dir.path());
    TScriptedPrompt Prompts;
    TScopedPrompts Scope{Prompts};
    TLibraryView LibraryView;

    TBenchLibrary() {
        LibraryView.Library.Root = Dir.path() + u'/';
        LibraryView.Columns = 3;
    }
};

void BM_LoadAndLayOutPage(benchmark::State& state) {
    TBenchLibrary lib;
    TLibraryView& libraryView = lib.LibraryView;
    for (auto _ : state) {
        libraryView.Library.LoadPage(lib.Path);
        libraryView.SetViewSize(190, 800);
        benchmark::DoNotOptimize(libraryView.ViewHeight());
    }
    state.counters["entries"] = double(libraryView.Entries().size());
}
BENCHMARK(BM_LoadAndLayOutPage)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleTiles(benchmark::State& state) {
    TBenchLibrary lib;
    TLibraryView& libraryView = lib.LibraryView;
    libraryView.Library.LoadPage(lib.Path);
    libraryView.SetViewSize(190, 800);
    QImage image(190, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        libraryView.PaintTiles(painter, image.rect());
    }
}
BENCHMARK(BM_PaintVisibleTiles)->Unit(benchmark::kMillisecond);

} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
