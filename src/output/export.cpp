// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/export.h"

#include "document/paralleldraw.h"
#include "elements/renderer.h"
#include "elements/derived.h"
#include "elements/svgwriter.h"
#include "output/dxfwriter.h"
#include "output/emfwriter.h"
#include "output/printpdf.h"
#include "output/rasterwriter.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/systemerror.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
// Larger images are refused with a message (A0 at 300 dpi has 140 million pixels and passes).
constexpr qint64 kMaxPixels = qint64(1) << 29;
// So every BMP the limit lets through stays within the format's 4 GB (a 24-bit pixel takes at
// most 4 bytes with the row's padding).
static_assert(kMaxPixels * 4 + 62 < kMaxBmpFileSize);

// Message 5004 with the file's full path in quotation marks, as every write failure reads, and
// the system's reason when there is one.
QString cannotWrite(const QString& path, int systemError = 0) {
    return WithSystemCause(GetMessage(5004) + QStringLiteral("\r\r\"%1\"").arg(path), systemError);
}

// Bands drawn on several threads are not made smaller than this: every band draws each element
// that reaches it.
constexpr int kMinSharedBandRows = 64;
// The bytes of such a band: a few per thread wait for the encoder.
constexpr qint64 kSharedBandBytes = qint64(16) << 20;

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

int roundSize(double v) {
    const double r = RoundHalfEven(v);
    if (!std::isfinite(r) || r < 0) return 0;
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return int(r);
}

// What the elements take from their sheet is brought up to date the one way every output uses.
void updateDerived(const std::vector<TElement*>& elements, const TExportOptions& options) {
    if (options.SheetElements)
        UpdateDerivedValues(*options.SheetElements, options.DrawingScale);
    else
        UpdateDerivedValues(elements, nullptr, options.DrawingScale);
}

bool exportSvg(const std::vector<TElement*>& elements, const TExportRegion& region,
               const TExportOptions& options, const QString& fileName, QString* error,
               int* systemError) {
    updateDerived(elements, options);
    const QSize size = ExportOutputSize(region, TExportFormat::SVG, 0);
    TSVG svg;
    svg.Create(size.width(), size.height(), QFileInfo(fileName).completeBaseName());
    const TRPoint o = region.Origin;
    const bool move = o.X != 0 || o.Y != 0; // the page area needs no round trip through floats
    for (TElement* e : elements) {
        if (move) e->MoveBy({-o.X, -o.Y});
        try {
            e->WriteSvg(svg);
        } catch (const RangeError&) {
            // An element too far out to be written is left out; the rest of the file stands.
        }
        svg.CoordFactor = 1;
        if (move) e->MoveBy(o);
    }
    if (svg.SaveToFile(fileName)) return true;
    if (systemError) *systemError = svg.ErrorNumber;
    if (error) *error = cannotWrite(fileName, svg.ErrorNumber);
    return false;
}
} // namespace

TExportRegion PageRegion(int sheetWidthMm, int sheetHeightMm) {
    return {{0, 0}, double(sheetWidthMm), double(sheetHeightMm)};
}

TExportRegion MarginRegion(const TRRect& b) {
    return {{b.Left - 40, b.Top - 40},
            (double(b.Right) - b.Left) / 10 + 8,
            (double(b.Bottom) - b.Top) / 10 + 8};
}

TRRect UnionOfBounds(const std::vector<TElement*>& elements) {
    TRRect r;
    bool first = true;
    for (const TElement* e : elements) {
        const TRRect b = e->GetBounds();
        r = first ? b : UnionRect(r, b);
        first = false;
    }
    return r;
}

double ExportZoom(int dpi) {
    return RoundHalfEven(dpi * 100 / 25.4) / 1000;
}

bool IsRasterFormat(TExportFormat format) {
    return format == TExportFormat::BMP || format == TExportFormat::JPG ||
           format == TExportFormat::PNG;
}

QSize ExportOutputSize(const TExportRegion& region, TExportFormat format, int dpi) {
    if (!IsRasterFormat(format))
        return QSize(roundSize(region.WidthMm * 10), roundSize(region.HeightMm * 10));
    return QSize(roundSize(dpi * region.WidthMm / 25.4), roundSize(dpi * region.HeightMm / 25.4));
}

bool ExportFormatOfName(const QString& fileName, TExportFormat& format) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("svg"))
        format = TExportFormat::SVG;
    else if (ext == QLatin1String("emf"))
        format = TExportFormat::EMF;
    else if (ext == QLatin1String("dxf"))
        format = TExportFormat::DXF;
    else if (ext == QLatin1String("png"))
        format = TExportFormat::PNG;
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = TExportFormat::JPG;
    else if (ext == QLatin1String("bmp"))
        format = TExportFormat::BMP;
    else if (ext == QLatin1String("pdf"))
        format = TExportFormat::PDF;
    else
        return false;
    return true;
}

QString ExportRefusal(QSize size, const TExportOptions& options) {
    const QString named = GetMessage(7967).arg(size.width()).arg(size.height());
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return GetMessage(7964).arg(named);
    if (options.Format == TExportFormat::JPG &&
        (size.width() > kMaxJpegSide || size.height() > kMaxJpegSide))
        return GetMessage(7965).arg(kMaxJpegSide).arg(named);
    return {};
}

int ExportBandRows(QSize size, const TExportOptions& options) {
    const qint64 rowBytes = qint64(size.width()) * 4;
    const qint64 rows = std::max<qint64>(1, options.MaxBandBytes / std::max<qint64>(rowBytes, 1));
    return int(std::min<qint64>(rows, size.height()));
}

namespace {

// A canvas of the whole image's size whose own memory is one band of rows: all other rows share
// a small scratch area. Only a device of the whole image's size, drawn on without a clip, gives
// the band exactly the pixels of the whole image: lines are cut at the device's edges before
// they are stepped through, and a clip takes dashes, curves and blending other ways. The band
// moves from one part of the image to the next, so one canvas serves a thread for all its bands.
class TBandCanvas {
public:
    explicit TBandCanvas(QSize size) : m_size(size) {
        m_page = size_t(::sysconf(_SC_PAGESIZE));
        m_line = size_t(size.width()) * 4;
        m_total = roundUp(m_line * size_t(size.height()), m_page);
        void* base = ::mmap(nullptr, m_total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                            -1, 0);
        if (base == MAP_FAILED) return;
        m_base = static_cast<uchar*>(base);
        m_scratchSize = std::min(m_total, kScratchBytes);
        m_scratch = ::memfd_create("kavro-export-scratch", MFD_CLOEXEC);
        if (m_scratch >= 0 && ::ftruncate(m_scratch, off_t(m_scratchSize)) != 0) {
            // No shared scratch to be had (a limit on file sizes also holds for it): the other
            // rows get memory of their own, which trimming hands back as it is drawn on.
            ::close(m_scratch);
            m_scratch = -1;
        }
        if (!toScratch(0, m_total)) return;
        m_image =
            QImage(m_base, size.width(), size.height(), qsizetype(m_line), QImage::Format_RGB32);
    }
    ~TBandCanvas() {
        m_image = QImage();
        m_band = QImage();
        if (m_base) ::munmap(m_base, m_total);
        if (m_scratch >= 0) ::close(m_scratch);
    }
    TBandCanvas(const TBandCanvas&) = delete;
    TBandCanvas& operator=(const TBandCanvas&) = delete;

    // Gives rows top .. top + rows - 1 memory of their own, the band's rows before back to the
    // scratch; false when the memory could not be had.
    bool MoveBand(int top, int rows) {
        const std::lock_guard lock(m_mutex);
        m_band = QImage();
        if (m_image.isNull()) return false;
        if (m_bandEnd > m_bandBegin && !toScratch(m_bandBegin, m_bandEnd)) return false;
        m_bandBegin = m_bandEnd = 0;
        m_scratchRanges.clear();
        const size_t begin = m_line * size_t(top) / m_page * m_page;
        const size_t end = std::min(roundUp(m_line * size_t(top + rows), m_page), m_total);
        if (!mapAt(begin, end - begin, MAP_PRIVATE | MAP_ANONYMOUS, -1)) return false;
        m_bandBegin = begin;
        m_bandEnd = end;
        if (begin > 0) m_scratchRanges.emplace_back(0, begin);
        if (end < m_total) m_scratchRanges.emplace_back(end, m_total - end);
        m_band = QImage(m_base + m_line * size_t(top), m_size.width(), rows, qsizetype(m_line),
                        QImage::Format_RGB32);
        return true;
    }

    QImage& Whole() { return m_image; }
    QImage& Band() { return m_band; }

    // Drops the scratch pages from this process's page tables. They hold nothing of use, and
    // the system counts every place they are mapped at as memory in use. Safe while drawing:
    // a page written again is mapped again.
    void Trim() {
        const std::lock_guard lock(m_mutex);
        for (const auto& [at, length] : m_scratchRanges)
            ::madvise(m_base + at, length, MADV_DONTNEED);
    }

private:
    static constexpr size_t kScratchBytes = size_t(32) << 20;
    static size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }
    bool mapAt(size_t at, size_t length, int flags, int fd) {
        if (length == 0) return true;
        return ::mmap(m_base + at, length, PROT_READ | PROT_WRITE, flags | MAP_FIXED, fd, 0) !=
               MAP_FAILED;
    }
    // Rows [from, to) of bytes become scratch again: what they held is dropped.
    bool toScratch(size_t from, size_t to) {
        if (m_scratch < 0)
            return mapAt(from, to - from, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1);
        for (size_t at = from; at < to; at += m_scratchSize)
            if (!mapAt(at, std::min(m_scratchSize, to - at), MAP_SHARED, m_scratch)) return false;
        return true;
    }

    QSize m_size;
    size_t m_page = 0, m_line = 0, m_total = 0, m_scratchSize = 0;
    uchar* m_base = nullptr;
    int m_scratch = -1;
    // Against the trimming thread, which must not drop pages the band is being given.
    std::mutex m_mutex;
    size_t m_bandBegin = 0, m_bandEnd = 0;
    std::vector<std::pair<size_t, size_t>> m_scratchRanges;
    QImage m_image;
    QImage m_band;
};

// The canvases of one image, one for each thread drawing at a time, each reused for band after
// band.
class TCanvasPool {
public:
    explicit TCanvasPool(QSize size) : m_size(size) {}

    // A canvas whose own rows are the band's; null when the memory could not be had.
    TBandCanvas* Take(int top, int rows) {
        TBandCanvas* canvas = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                canvas = m_free.back();
                m_free.pop_back();
            } else {
                m_all.push_back(std::make_unique<TBandCanvas>(m_size));
                canvas = m_all.back().get();
            }
        }
        if (canvas->MoveBand(top, rows)) return canvas;
        // A canvas that could not be mapped is not handed out again.
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_all, [&](const std::unique_ptr<TBandCanvas>& c) { return c.get() == canvas; });
        return nullptr;
    }
    void Give(TBandCanvas* canvas) {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(canvas);
    }
    void Trim() {
        const std::lock_guard lock(m_mutex);
        for (const auto& c : m_all)
            c->Trim();
    }

private:
    QSize m_size;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<TBandCanvas>> m_all;
    std::vector<TBandCanvas*> m_free;
};

// Trims the canvases every few milliseconds while they are drawn on, so even one element that
// covers the whole image maps no more than a sliver of it at a time.
class TTrimming {
public:
    explicit TTrimming(TCanvasPool& canvases)
        : m_thread([this, &canvases] {
              std::unique_lock lock(m_mutex);
              while (!m_stop.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; }))
                  canvases.Trim();
          }) {}
    ~TTrimming() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_stop.notify_one();
        m_thread.join();
    }
    TTrimming(const TTrimming&) = delete;
    TTrimming& operator=(const TTrimming&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_done = false;
    std::thread m_thread; // last: starts when the rest is ready
};

// How the elements of a band are drawn: all of them, each unselected for the moment; or, for
// bands drawn at once on several threads, only those that reach the band's rows, as they are
// (their selection was cleared and they were prepared before: nothing is written to them).
struct TBandDrawing {
    bool Shared = false;
    int Top = 0, Rows = 0;
};

// The region's origin is moved to the top-left pixel through the view, so the document's points
// stay exactly as they are.
TView exportView(const TExportRegion& region, const TExportOptions& options) {
    const double zoom = ExportZoom(options.Resolution);
    TView view;
    view.ZoomX = view.ZoomY = float(zoom);
    view.OffsetX = float(-double(region.Origin.X) * float(zoom));
    view.OffsetY = float(-double(region.Origin.Y) * float(zoom));
    return view;
}

TDrawContext exportContext(QPainter& painter, const TExportRegion& region,
                           const TExportOptions& options) {
    TDrawContext dc(painter, exportView(region, options), options.AntiAliased, false,
                    options.TextAntiAliasing);
    dc.Exporting = true;
    return dc;
}

// Draws the elements on a canvas of the whole image's size, whose rows of the band are filled
// with the background first.
void drawExport(QImage& canvas, QImage& band, const std::vector<TElement*>& elements,
                const TExportRegion& region, const TExportOptions& options,
                const TBandDrawing& how) {
    const bool transparent = options.Format == TExportFormat::PNG && options.Transparent;
    band.fill(transparent ? QColor::fromRgb(kTransparentKey) : QColor(Qt::white));

    QPainter painter(&canvas);
    TDrawContext dc = exportContext(painter, region, options);
    const TView& view = dc.View;
    dc.ClipRect = QRectF(0, 0, canvas.width(), canvas.height());
    if (!how.Shared) {
        for (TElement* e : elements)
            dc.DrawAsOutput(*e);
        painter.end();
        return;
    }
    // An element that does not reach the band leaves its pixels alone; the margin is room
    // beyond the elements' rectangles.
    constexpr int kMargin = 8;
    // Cut to the image: only what reaches it was prepared, as one pass draws only that.
    dc.ClipRect = QRectF(0, how.Top - kMargin, canvas.width(), how.Rows + 2 * kMargin)
                      .intersected(QRectF(0, 0, canvas.width(), canvas.height()));
    dc.Prepared = true;
    for (TElement* e : elements) {
        try {
            if (dc.NeedsDrawing(e->GetScreenRect(view))) e->Draw(dc);
        } catch (const RangeError&) {
            // Coordinates beyond the device's range: this element is left out.
        }
    }
    painter.end();
}

// Draws a band on a canvas of the pool, which the caller gives back when done with its rows;
// null when the memory for it could not be had.
TBandCanvas* drawBand(TCanvasPool& canvases, const std::vector<TElement*>& elements,
                      const TExportRegion& region, const TExportOptions& options,
                      const TBandDrawing& how) {
    TBandCanvas* canvas = canvases.Take(how.Top, how.Rows);
    if (canvas) drawExport(canvas->Whole(), canvas->Band(), elements, region, options, how);
    return canvas;
}

// Hands the band's rows, drawn as in the whole image, to `use`; false when the memory for them
// could not be had.
template <typename F>
bool withBand(const std::vector<TElement*>& elements, const TExportRegion& region,
              const TExportOptions& options, int top, int rows, F&& use) {
    const QSize size = ExportOutputSize(region, options.Format, options.Resolution);
    const TBandDrawing how{false, top, rows};
    if (top == 0 && rows == size.height()) {
        QImage whole(size, QImage::Format_RGB32);
        if (whole.isNull()) return false;
        drawExport(whole, whole, elements, region, options, how);
        return use(std::as_const(whole));
    }
    TCanvasPool canvases(size);
    TBandCanvas* canvas = nullptr;
    {
        TTrimming trimming(canvases);
        canvas = drawBand(canvases, elements, region, options, how);
    }
    if (!canvas) return false;
    canvas->Trim();
    return use(std::as_const(canvas->Band()));
}

} // namespace

QImage RenderExportBand(const std::vector<TElement*>& elements, const TExportRegion& region,
                        const TExportOptions& options, int top, int rows) {
    updateDerived(elements, options);
    QImage out;
    withBand(elements, region, options, top, rows, [&](const QImage& band) {
        out = band.copy();
        return true;
    });
    return out;
}

QImage RenderExportImage(const std::vector<TElement*>& elements, const TExportRegion& region,
                         const TExportOptions& options, QString* error) {
    const QSize size = ExportOutputSize(region, options.Format, options.Resolution);
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels) {
        if (error) *error = ExportRefusal(size, options);
        return QImage();
    }
    QImage img;
    withBand(elements, region, options, 0, size.height(), [&](const QImage& whole) {
        img = whole;
        return true;
    });
    if (img.isNull() && error)
        *error = GetMessage(7966).arg(size.width()).arg(size.height());
    return img;
}

namespace {

std::unique_ptr<TRasterWriter> rasterWriter(const TExportOptions& o) {
    switch (o.Format) {
    case TExportFormat::BMP:
        return MakeBmpWriter(o.BlackWhite);
    case TExportFormat::PNG:
        return MakePngWriter(o.Transparent, kTransparentKey);
    case TExportFormat::JPG:
    case TExportFormat::SVG:
    case TExportFormat::EMF:
    case TExportFormat::DXF:
    case TExportFormat::PDF:
        break;
    }
    return MakeJpegWriter(kJpegQuality);
}

} // namespace

bool ExportElements(const std::vector<TElement*>& elements, const TExportRegion& region,
                    const TExportOptions& options, const QString& fileName, QString* error,
                    int* systemError) {
    if (systemError) *systemError = 0;
    switch (options.Format) {
    case TExportFormat::SVG:
        return exportSvg(elements, region, options, fileName, error, systemError);
    case TExportFormat::PDF:
        return WritePdfArea(elements, region, options, fileName, error, systemError);
    case TExportFormat::EMF:
        return WriteEmfFile(elements, region, options, fileName, error, systemError);
    case TExportFormat::DXF:
        return WriteDxfFile(elements, region, options, fileName, error, systemError);
    case TExportFormat::BMP:
    case TExportFormat::JPG:
    case TExportFormat::PNG:
        break;
    }
    updateDerived(elements, options);

    const QSize size = ExportOutputSize(region, options.Format, options.Resolution);
    const QString refusal = ExportRefusal(size, options);
    if (!refusal.isEmpty()) {
        if (error) *error = refusal;
        return false;
    }
    // The image goes to the file band by band, each band drawn, encoded and freed before the
    // next, so memory stays near one band whatever the size.
    const std::unique_ptr<TRasterWriter> writer = rasterWriter(options);
    // Bands are drawn on several threads at once, at least one band per thread, from elements
    // prepared beforehand; the encoder takes the bands in order.
    int threads = options.Threads > 0 ? options.Threads : DrawingThreads();
    int bandRows = ExportBandRows(size, options);
    // Several bands per thread, so drawing goes on while the encoder works; and bands of a
    // bounded size, as a few of them per thread wait for the encoder.
    if (threads > 1) {
        const int bounded = int(std::max<qint64>(1, kSharedBandBytes / (qint64(size.width()) * 4)));
        bandRows =
            std::min(bandRows, std::max(kMinSharedBandRows,
                                        std::min(ceilDiv(size.height(), threads * 4), bounded)));
    }
    const int bands = (size.height() + bandRows - 1) / bandRows;
    threads = std::min(threads, bands);
    // Everything is written unselected. Members can be selected in a group that is not, so the
    // flags of nested elements are kept as well and all are put back afterwards.
    std::vector<std::pair<TElement*, bool>> selection;
    {
        std::vector<TElement*> walk(elements.begin(), elements.end());
        while (!walk.empty()) {
            TElement* e = walk.back();
            walk.pop_back();
            selection.emplace_back(e, e->Selected);
            e->AppendChildren(walk);
        }
    }
    if (threads > 1)
        for (TElement* e : elements)
            e->SetSelected(false);
    if (threads > 1) {
        // Preparing reads only the context's view and modes; its painter draws nothing. Only
        // what reaches the image is prepared, each as it is met: one thread draws no other, and
        // what one element's drawing changes in another (a component's labels in its children)
        // is seen by those after it.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter idle(&scratch);
        TDrawContext dc = exportContext(idle, region, options);
        dc.ClipRect = QRectF(0, 0, size.width(), size.height());
        for (TElement* e : elements) {
            try {
                if (dc.NeedsDrawing(e->GetScreenRect(dc.View))) PrepareDrawing(*e, dc);
            } catch (const RangeError&) {
                // Beyond the device's range: drawing leaves it out as well.
            }
        }
    }
    bool outOfMemory = false;
    int cause = 0;
    auto bandAt = [&](int i) {
        const int band = writer->BottomUp() ? bands - 1 - i : i;
        const int top = band * bandRows;
        return std::pair{top, std::min(bandRows, size.height() - top)};
    };
    // One canvas for each thread drawing, reused for its bands, trimmed all along.
    TCanvasPool canvases(size);
    std::optional<TTrimming> trimming;
    if (bands > 1) trimming.emplace(canvases);
    const bool ok = WriteFileSafely(
        fileName,
        [&](QIODevice& out) {
            if (!writer->Begin(out, size, options.Resolution)) return false;
            if (threads > 1) {
                // Bands are drawn in order of the file, a few ahead of the encoder; the thread
                // that finishes the band the encoder waits for encodes it and whatever follows it
                // drawn, while the others draw on. A band's rows are copied off its canvas into
                // an image that is reused once encoded.
                const int ahead = threads + 1;
                std::vector<QImage> drawn{size_t(bands)};
                std::vector<QImage> spare;
                std::mutex mutex;
                std::condition_variable encoded;
                int next = 0; // the band the encoder waits for
                bool encoding = false, failed = false;
                // A band that cannot be drawn stops every thread; after a write failure the
                // write is what is reported.
                auto giveUp = [&] {
                    if (!failed) outOfMemory = true;
                    failed = true;
                    encoded.notify_all();
                };
                // The band's rows in an image of their own, one encoded before if there is one
                // of the height; null when there is no memory for it.
                auto copyOff = [&](const QImage& band) {
                    QImage image;
                    {
                        const std::lock_guard lock(mutex);
                        const auto same =
                            std::find_if(spare.begin(), spare.end(), [&](const QImage& s) {
                                return s.height() == band.height();
                            });
                        if (same != spare.end()) {
                            image = std::move(*same);
                            spare.erase(same);
                        }
                    }
                    if (image.isNull()) image = QImage(band.size(), QImage::Format_RGB32);
                    const size_t line = size_t(band.width()) * 4;
                    for (int y = 0; !image.isNull() && y < band.height(); ++y)
                        std::memcpy(image.scanLine(y), band.constScanLine(y), line);
                    return image;
                };
                RunParallel(bands, threads, [&](int i) {
                    {
                        std::unique_lock lock(mutex);
                        encoded.wait(lock, [&] { return failed || i < next + ahead; });
                        if (failed) return;
                    }
                    const auto [top, rows] = bandAt(i);
                    QImage image;
                    try {
                        if (TBandCanvas* canvas =
                                drawBand(canvases, elements, region, options, {true, top, rows})) {
                            image = copyOff(canvas->Band());
                            canvases.Give(canvas);
                        }
                    } catch (const std::exception&) {
                        // No memory for the band: the others must not wait for it.
                        image = QImage();
                    }
                    std::unique_lock lock(mutex);
                    if (image.isNull()) {
                        giveUp();
                        return;
                    }
                    drawn[size_t(i)] = std::move(image);
                    if (encoding) return;
                    encoding = true;
                    while (!failed && next < bands && !drawn[size_t(next)].isNull()) {
                        QImage band = std::move(drawn[size_t(next)]);
                        drawn[size_t(next)] = QImage();
                        lock.unlock();
                        const bool written = writer->Rows(out, band);
                        lock.lock();
                        spare.push_back(std::move(band));
                        failed = !written;
                        ++next;
                        encoded.notify_all();
                    }
                    encoding = false;
                });
                if (failed || next < bands) return false;
            }
            for (int i = 0; threads <= 1 && i < bands; ++i) {
                const auto [top, rows] = bandAt(i);
                bool written = false;
                if (bands == 1) {
                    outOfMemory =
                        !withBand(elements, region, options, top, rows, [&](const QImage& b) {
                            written = writer->Rows(out, b);
                            return true;
                        });
                } else if (TBandCanvas* canvas =
                               drawBand(canvases, elements, region, options, {false, top, rows})) {
                    written = writer->Rows(out, std::as_const(canvas->Band()));
                    canvases.Give(canvas);
                } else {
                    outOfMemory = true;
                }
                if (!written) return false;
            }
            return writer->End(out);
        },
        {}, &cause);
    trimming.reset();
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
        it->first->Selected = it->second;
    if (ok) return true;
    if (systemError) *systemError = cause;
    if (error)
        *error = outOfMemory ? GetMessage(7966).arg(size.width()).arg(size.height())
                             : cannotWrite(fileName, cause);
    return false;
}

std::vector<TElement*> ElementPointers(const TElementList& list) {
    std::vector<TElement*> out;
    out.reserve(list.size());
    for (const TElementPtr& e : list)
        out.push_back(e.get());
    return out;
}
