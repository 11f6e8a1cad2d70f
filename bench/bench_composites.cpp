// SPDX-License-Identifier: GPL-3.0-or-later
// Embedded pictures (the zlib stream of their records both ways), sheets full of components with
// parents and children (reading with re-linking, and drawing), dimension layout and automatic
// junction dots.
#include "document/document.h"
#include "document/fileformat.h"
#include "document/placeholders.h"
#include "elements/dimension.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/junctiondot.h"
#include "elements/text.h"
#include "platform/stream.h"
#include "support/guimain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {
// A picture of side n: a photo-like one (smooth gradients with noise) or a flat drawing-like one.
QImage Picture(int n, bool photo) {
    QImage img(n, n, QImage::Format_RGB888);
    // A fixed seed gives the same picture on every call.
    QRandomGenerator rng(7);
    for (int y = 0; y < n; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < n; ++x) {
            // For a photo, red, green and blue follow x, y and x + y across the side, plus 0 to 23
            // of noise, wrapped by & 255. For a drawing, pixels are white, with 16-pixel squares
            // inked where (x / 16 + y / 16) % 7 == 0: for x = 16, y = 96 that is 1 + 6 = 7, so
            // ink. Blue stays 255 on ink squares as well.
            const int noise = photo ? int(rng.bounded(24)) : 0;
            const bool ink = !photo && ((x / 16 + y / 16) % 7 == 0);
            line[3 * x] = uchar(photo ? (x * 255 / n + noise) & 255 : ink ? 0 : 255);
            line[3 * x + 1] = uchar(photo ? (y * 255 / n + noise) & 255 : ink ? 0 : 255);
            line[3 * x + 2] = uchar(photo ? ((x + y) * 127 / n + noise) & 255 : 255);
        }
    }
    return img;
}

// A picture's record as a save writes it, or as an undo snapshot does (without pixels).
QByteArray Record(const TElement& e, bool withoutPixels = false, bool compressed = true) {
    QByteArray b;
    // The two writer flags are set before SaveToStream, so the record is written with them.
    TStreamWriter w(&b);
    w.WithoutPixels = withoutPixels;
    w.CompressPixels = compressed;
    e.SaveToStream(w);
    return b;
}

void BM_PictureSave(benchmark::State& state) {
    // The three arguments are the side in pixels, 1 for a photo or 0 for a drawing, and 1 for
    // compressed or 0 for stored pixels.
    const int n = int(state.range(0));
    const bool photo = state.range(1) != 0;
    const bool compressed = state.range(2) != 0;
    TPixelBitmap pic;
    pic.SetImage(Picture(n, photo));
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray b = Record(pic, false, compressed);
        size = b.size();
        benchmark::DoNotOptimize(b.constData());
    }
    // Throughput counts the bytes of the stored BMP form, not of the record. record/bmp is the
    // last record's size over that form, and it is below 1 where compression shrank it.
    state.SetBytesProcessed(state.iterations() * pic.StoredBmp().size());
    state.counters["record/bmp"] = double(size) / double(pic.StoredBmp().size());
    state.SetLabel(std::string(photo ? "photo" : "drawing") +
                   (compressed ? ", compressed" : ", stored"));
}
BENCHMARK(BM_PictureSave)
    ->Args({256, 1, 1})
    ->Args({1024, 1, 1})
    ->Args({2048, 1, 1})
    ->Args({2048, 0, 1})
    ->Args({2048, 1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_PictureLoad(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool photo = state.range(1) != 0;
    TPixelBitmap pic;
    pic.SetImage(Picture(n, photo));
    // The record is written once, compressed by the defaults, and each iteration reads it into a
    // fresh picture.
    const QByteArray record = Record(pic);
    for (auto _ : state) {
        TPixelBitmap back;
        TStreamReader r(record);
        back.LoadFromStream(r);
        benchmark::DoNotOptimize(back.Image().constBits());
    }
    state.SetBytesProcessed(state.iterations() * pic.StoredBmp().size());
    state.SetLabel(photo ? "photo" : "drawing");
}
BENCHMARK(BM_PictureLoad)
    ->Args({256, 1})
    ->Args({2048, 1})
    ->Args({2048, 0})
    ->Unit(benchmark::kMillisecond);

void BM_PictureHistoryRecord(benchmark::State& state) {
    TPixelBitmap pic;
    pic.SetImage(Picture(2048, true));
    for (auto _ : state) {
        // No pixels and no compression, as an undo snapshot is written.
        benchmark::DoNotOptimize(Record(pic, true, false).size());
    }
    state.SetLabel("undo snapshot of a 2048 x 2048 picture: no pixels");
}
BENCHMARK(BM_PictureHistoryRecord);

// A relay-like component at x, y: a body of a few lines, a box and two contacts, and labels.
std::unique_ptr<TComponent> Symbol(float x, float y, const QString& designator, qint32 id) {
    auto c = std::make_unique<TComponent>();
    c->ComponentId = id;
    auto line = [&](TRPointArray pts) {
        auto p = std::make_unique<TPolyLine>();
        p->Points = std::move(pts);
        c->Body->Add(std::move(p));
    };
    line({{x, y}, {x, y + 40}});
    line({{x, y + 100}, {x, y + 140}});
    c->Body->Add(std::make_unique<TRectangle>(TRRect{x - 30, y + 40, x + 30, y + 100}));
    for (const char* name : {"A1", "A2"}) {
        auto k = std::make_unique<TContactText>();
        k->SetSourceText(QString::fromLatin1(name));
        k->ContactName = QString::fromLatin1(name);
        k->Measure();
        // A1 sits at y + 20 and A2 at y + 105, chosen by the name's second character. Each label
        // is measured before it is placed.
        k->PlaceAt({x + 5, y + (name[1] == '1' ? 20.f : 105.f)});
        c->Body->Add(std::move(k));
    }
    c->DesignatorLabel->SetSourceText(designator);
    c->DesignatorLabel->Measure();
    c->DesignatorLabel->PlaceAt({x + 40, y + 50});
    c->ValueLabel->SetSourceText(QStringLiteral("24V"));
    c->ValueLabel->Measure();
    c->ValueLabel->PlaceAt({x + 40, y + 80});
    return c;
}

// n components on ten sheets: every fourth a parent, each parent with three children that show
// the parent's designator.
std::unique_ptr<TDocument> ComponentDocument(int n) {
    // The components are made before they enter the document: a label set on a component that is
    // in no document yet would have every open document searched for it.
    std::vector<TElementList> sheets(10);
    // This holds the last parent made. Since i = 0 is a parent, every child finds one: the parent
    // of component i is component i - i % 4.
    TComponent* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        // Forty columns 100 apart and twenty rows 140 apart give 800 places, used again from i =
        // 800 on.
        const float x = 100 + float(i % 40) * 100, y = 100 + float((i / 40) % 20) * 140;
        const bool isParent = i % 4 == 0;
        auto c = Symbol(
            x, y, isParent ? QStringLiteral("K%1").arg(i) : QStringLiteral("<PARENT_ID>"), i + 1);
        if (isParent) {
            c->IsParent = true;
            parent = c.get();
        } else {
            c->SetParent(parent);
        }
        // The list is chosen by i % 10, so a parent and its children land on different sheets:
        // component 0 goes on sheet 0, and its children 1, 2 and 3 go on sheets 1, 2 and 3.
        sheets[size_t(i % 10)].push_back(std::move(c));
    }
    auto doc = std::make_unique<TDocument>();
    // New gives the first sheet, and nine more make ten. Only then is each prepared list moved in.
    doc->New();
    for (int s = 1; s < 10; ++s)
        doc->CreateSheet(false);
    for (int s = 0; s < 10; ++s)
        doc->Sheet(s).Elements = std::move(sheets[size_t(s)]);
    return doc;
}

QByteArray DocumentBytes(const TDocument& doc) {
    QByteArray out;
    TStreamWriter w(&out);
    WriteDocumentData(w, doc, FileKind::Document);
    return out;
}

void BM_LoadComponents(benchmark::State& state) {
    const int n = int(state.range(0));
    const QByteArray data = DocumentBytes(*ComponentDocument(n));
    // The build count is read before the loop. The counter below reports the builds the loads
    // added, averaged per iteration.
    const int builds = PlaceholderLinkIndexBuilds();
    for (auto _ : state) {
        TDocument doc;
        if (ReadDocumentData(doc, data, FileKind::Document).Outcome != TLoadOutcome::Ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.SheetCount());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["components/s"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["link index builds"] = benchmark::Counter(
        double(PlaceholderLinkIndexBuilds() - builds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadComponents)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_DrawComponents(benchmark::State& state) {
    auto doc = ComponentDocument(800);
    // Components go to sheet i % 10, so 800 of them put 80 on sheet 0.
    const TSheet& sheet = doc->Sheet(0); // 80 components
    TView view;
    view.ZoomX = view.ZoomY = 0.4f;
    QImage img(1700, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The image is cleared every iteration, so each run draws on a blank image. The painter
        // ends with the iteration.
        img.fill(Qt::white);
        QPainter p(&img);
        TDrawContext dc(p, view, true);
        for (const TElementPtr& e : sheet.Elements)
            e->Draw(dc);
    }
    state.counters["components"] = double(sheet.Elements.size());
}
BENCHMARK(BM_DrawComponents)->Unit(benchmark::kMillisecond);

void BM_DimensionUpdate(benchmark::State& state) {
    TDimension d;
    d.A = {0, 0};
    d.TolUpper->SetSourceText(QStringLiteral("+0,1"));
    int i = 0;
    for (auto _ : state) {
        // B.x runs from 100 to 999 and starts over, so each update sees a new length.
        d.B = {float(100 + i++ % 900), 50};
        d.UpdateValue(1);
        d.Layout();
    }
}
BENCHMARK(BM_DimensionUpdate);

// Automatic dots on a grid of wires: each dot looks at every wire of the sheet.
void BM_AutoJunctions(benchmark::State& state) {
    const int wires = int(state.range(0));
    TElementList sheet;
    for (int i = 0; i < wires; ++i) {
        auto p = std::make_unique<TPolyLine>();
        // Even i is a horizontal wire at y = c and odd i a vertical one at x = c, with c = (i / 2)
        // * 20. With 400 wires that is 200 of each, from 0 to 3980.
        const float c = float(i / 2) * 20;
        p->Points = i % 2 ? TRPointArray{{c, 0}, {c, 4000}} : TRPointArray{{0, c}, {4000, c}};
        sheet.push_back(std::move(p));
    }
    for (int i = 0; i < wires / 4; ++i) {
        // Dots stand in rows of 50 on the same 20-unit grid, so each one falls on a crossing. With
        // 400 wires that gives 100 dots, in rows y = 0 and y = 20.
        auto d = std::make_unique<TJunctionDot>(TRPoint{float(i % 50) * 20, float(i / 50) * 20});
        d->SetAutomatic(true, 2);
        sheet.push_back(std::move(d));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateAutoJunctions(sheet, TView{}));
    state.counters["dots"] = double(wires / 4);
}
BENCHMARK(BM_AutoJunctions)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
} // namespace

KAVRO_GUI_BENCHMARK_MAIN()
