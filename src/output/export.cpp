#include "output/export.h"

#include "document/paralleldraw.h"
#include "elements/MyD2D.h"
#include "elements/derived.h"
#include "elements/SVG_Export.h"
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
#include <exception>
#include <limits>
#include <mutex>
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
// they are stepped through, and a clip takes dashes, curves and blending other ways.
class TBandCanvas {
public:
    TBandCanvas(QSize size, int top, int rows) {
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t line = size_t(size.width()) * 4;
        m_total = roundUp(line * size_t(size.height()), page);
        void* base = ::mmap(nullptr, m_total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                            -1, 0);
        if (base == MAP_FAILED) return;
        m_base = static_cast<uchar*>(base);
        const size_t bandBegin = line * size_t(top) / page * page;
        const size_t bandEnd = std::min(roundUp(line * size_t(top + rows), page), m_total);
        if (!mapAt(bandBegin, bandEnd - bandBegin, MAP_PRIVATE | MAP_ANONYMOUS, -1)) return;
        const size_t scratch = std::min(m_total, kScratchBytes);
        m_scratch = ::memfd_create("kavro-export-scratch", MFD_CLOEXEC);
        if (m_scratch >= 0 && ::ftruncate(m_scratch, off_t(scratch)) == 0) {
            for (size_t at = 0; at < bandBegin; at += scratch)
                if (!mapAt(at, std::min(scratch, bandBegin - at), MAP_SHARED, m_scratch)) return;
            for (size_t at = bandEnd; at < m_total; at += scratch)
                if (!mapAt(at, std::min(scratch, m_total - at), MAP_SHARED, m_scratch)) return;
        } else {
            // No shared scratch to be had (a limit on file sizes also holds for it): the other
            // rows get memory of their own, which trimming hands back as it is drawn on.
            if (m_scratch >= 0) ::close(m_scratch);
            m_scratch = -1;
            const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
            if (!mapAt(0, bandBegin, flags, -1) || !mapAt(bandEnd, m_total - bandEnd, flags, -1))
                return;
        }
        if (bandBegin > 0) m_scratchRanges.emplace_back(0, bandBegin);
        if (bandEnd < m_total) m_scratchRanges.emplace_back(bandEnd, m_total - bandEnd);
        m_image = QImage(m_base, size.width(), size.height(), qsizetype(line), QImage::Format_RGB32);
        m_band = QImage(m_base + line * size_t(top), size.width(), rows, qsizetype(line),
                        QImage::Format_RGB32);
    }
    ~TBandCanvas() {
        m_image = QImage();
        m_band = QImage();
        if (m_base) ::munmap(m_base, m_total);
        if (m_scratch >= 0) ::close(m_scratch);
    }
    TBandCanvas(const TBandCanvas&) = delete;
    TBandCanvas& operator=(const TBandCanvas&) = delete;

    // Null when the memory could not be had.
    QImage& Whole() { return m_image; }
    QImage& Band() { return m_band; }

    // Drops the scratch pages from this process's page tables. They hold nothing of use, and
    // the system counts every place they are mapped at as memory in use. Safe while drawing:
    // a page written again is mapped again.
    void Trim() {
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

    uchar* m_base = nullptr;
    size_t m_total = 0;
    std::vector<std::pair<size_t, size_t>> m_scratchRanges;
    int m_scratch = -1;
    QImage m_image;
    QImage m_band;
};

// Trims a canvas every few milliseconds while it is drawn on, so even one element that covers
// the whole image maps no more than a sliver of it at a time.
class TTrimming {
public:
    explicit TTrimming(TBandCanvas& canvas)
        : m_thread([this, &canvas] {
              std::unique_lock lock(m_mutex);
              while (!m_stop.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; }))
                  canvas.Trim();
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
    dc.ClipRect = QRectF(0, how.Top - kMargin, canvas.width(), how.Rows + 2 * kMargin);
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

// Hands the band's rows, drawn as in the whole image, to `use`; false when the memory for them
// could not be had.
template <typename F>
bool withBand(const std::vector<TElement*>& elements, const TExportRegion& region,
              const TExportOptions& options, int top, int rows, F&& use, bool shared = false) {
    const QSize size = ExportOutputSize(region, options.Format, options.Resolution);
    const TBandDrawing how{shared, top, rows};
    if (top == 0 && rows == size.height()) {
        QImage whole(size, QImage::Format_RGB32);
        if (whole.isNull()) return false;
        drawExport(whole, whole, elements, region, options, how);
        return use(std::as_const(whole));
    }
    TBandCanvas canvas(size, top, rows);
    if (canvas.Whole().isNull()) return false;
    {
        TTrimming trimming(canvas);
        drawExport(canvas.Whole(), canvas.Band(), elements, region, options, how);
    }
    canvas.Trim();
    return use(std::as_const(canvas.Band()));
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
    // Several bands per thread, so drawing goes on while the encoder works.
    if (threads > 1)
        bandRows = std::min(bandRows, std::max(kMinSharedBandRows, ceilDiv(size.height(), threads * 4)));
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
        // Preparing reads only the context's view and modes; its painter draws nothing.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter idle(&scratch);
        PrepareDrawing(elements, exportContext(idle, region, options));
    }
    bool outOfMemory = false;
    int cause = 0;
    auto bandAt = [&](int i) {
        const int band = writer->BottomUp() ? bands - 1 - i : i;
        const int top = band * bandRows;
        return std::pair{top, std::min(bandRows, size.height() - top)};
    };
    const bool ok = WriteFileSafely(
        fileName,
        [&](QIODevice& out) {
            if (!writer->Begin(out, size, options.Resolution)) return false;
            if (threads > 1) {
                // Bands are drawn in order of the file, a few ahead of the encoder; the thread
                // that finishes the band the encoder waits for encodes it and whatever follows it
                // drawn, while the others draw on.
                const int ahead = threads + 1;
                std::vector<QImage> drawn{size_t(bands)};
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
                RunParallel(bands, threads, [&](int i) {
                    {
                        std::unique_lock lock(mutex);
                        encoded.wait(lock, [&] { return failed || i < next + ahead; });
                        if (failed) return;
                    }
                    const auto [top, rows] = bandAt(i);
                    QImage image;
                    bool had = false;
                    try {
                        had = withBand(
                            elements, region, options, top, rows,
                            [&](const QImage& b) {
                                image = b.copy();
                                return true;
                            },
                            true);
                    } catch (const std::exception&) {
                        // No memory or no thread for the band: the others must not wait for it.
                        had = false;
                    }
                    std::unique_lock lock(mutex);
                    if (!had || image.isNull()) {
                        giveUp();
                        return;
                    }
                    drawn[size_t(i)] = std::move(image);
                    if (encoding) return;
                    encoding = true;
                    while (!failed && next < bands && !drawn[size_t(next)].isNull()) {
                        const QImage band = std::move(drawn[size_t(next)]);
                        drawn[size_t(next)] = QImage();
                        lock.unlock();
                        const bool written = writer->Rows(out, band);
                        lock.lock();
                        failed = !written;
                        ++next;
                        encoded.notify_all();
                    }
                    encoding = false;
                });
                if (failed || next < bands) return false;
            }
            for (int i = 0; threads <= 1 && i < bands; ++i) {
                const int band = writer->BottomUp() ? bands - 1 - i : i;
                const int top = band * bandRows;
                const int rows = std::min(bandRows, size.height() - top);
                bool written = false;
                outOfMemory = !withBand(elements, region, options, top, rows, [&](const QImage& b) {
                    written = writer->Rows(out, b);
                    return true;
                });
                if (!written) return false;
            }
            return writer->End(out);
        },
        {}, &cause);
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
