// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printpdf.h"
#include "output/pdfoutline.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/renderer.h"
#include "elements/derived.h"
#include "output/export.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/systemerror.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>


namespace {
// The path is quoted on a line of its own after the message, and the system error's cause is added
// to it.
QString cannotWrite(const QString& path, int systemError) {
    return WithSystemCause(GetMessage(5004) + QStringLiteral("\r\r\"%1\"").arg(path), systemError);
}

// Sets the device's paper for the next page; the PDF writer and the printer take it there.
void setPaper(QPagedPaintDevice& device, const QPageSize& size, bool landscape) {
    // The device keeps its current margins; only the paper size and orientation change.
    device.setPageLayout(QPageLayout(size,
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     device.pageLayout().margins(), QPageLayout::Millimeter));
}

QPageSize pageSizeMm(QSizeF mm) {
    // ExactMatch keeps the given millimetres instead of snapping to a nearby standard size.
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

bool landscapeOf(const TPrintItem& item) {
    return PrintsLandscape(item.Layout, item.Sheet->SheetWidth, item.Sheet->SheetHeight);
}
} // namespace

TPrinterMetrics DeviceMetrics(const QPagedPaintDevice& device, double dpi) {
    return LayoutMetrics(device.pageLayout(), dpi);
}

TPrinterMetrics LayoutMetrics(const QPageLayout& in, double dpi) {
    QPageLayout layout = in;
    // In standard mode the paint rectangle excludes the margins, so it marks where printing can
    // happen.
    layout.setMode(QPageLayout::StandardMode); // the margins are where the printer cannot print
    // The resolution is truncated to a whole dpi for the pixel rectangles.
    const int res = int(dpi);
    TPrinterMetrics m;
    m.DpiX = m.DpiY = dpi;
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    m.PaperPx = QSizeF(full.size());
    // The printable rectangle is moved to be relative to the paper's top-left corner, as
    // TPrinterMetrics expects.
    m.PrintablePx = QRectF(paint.topLeft() - full.topLeft(), QSizeF(paint.size()));
    return m;
}

void DrawPrintPage(QPainter& painter, TSheet& sheet, const TPrintPage& page) {
    // Derived values are refreshed before drawing, so each printed page shows current values.
    sheet.UpdateDerived();
    // The clip is set within save/restore so it does not carry over to the next page drawn with
    // this painter.
    painter.save();
    painter.setClipRect(page.PrintableRect);
    TDrawContext dc(painter, page.View(), true, false, false);
    dc.Printing = true;
    dc.ClipRect = page.PrintableRect;
    for (const TElementPtr& e : sheet.Elements)
        dc.DrawAsOutput(*e);
    painter.restore();
}

bool PrintItems(QPagedPaintDevice& device, double dpi, const std::vector<TPrintItem>& items,
                QString* error, int* pages) {
    if (pages) *pages = 0;
    if (items.empty()) return true;
    const QPageSize paper = device.pageLayout().pageSize();
    // The first item's orientation is set before begin(), since the first page takes the layout in
    // force when painting starts.
    setPaper(device, paper, landscapeOf(items.front()));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = GetMessage(7968);
        return false;
    }
    bool first = true;
    for (const TPrintItem& item : items) {
        const bool landscape = landscapeOf(item);
        // Later items change orientation before newPage(), so the new page gets the new paper.
        if (!first) setPaper(device, paper, landscape);
        const TPrinterMetrics metrics = DeviceMetrics(device, dpi);
        const TRRect extent = DrawingExtent(*item.Sheet);
        for (const TPrintPage& page : ComposePages(item.Layout, extent, metrics)) {
            // first is shared across items, so a new page is started only between pages; an item
            // whose metrics are invalid yields no pages and starts none.
            if (!first && !device.newPage()) {
                painter.end();
                if (error) *error = GetMessage(7969);
                return false;
            }
            first = false;
            DrawPrintPage(painter, *item.Sheet, page);
            if (pages) ++*pages;
        }
    }
    // A failed end() counts as a failed print even though every page was drawn.
    if (!painter.end()) {
        if (error) *error = GetMessage(7970);
        return false;
    }
    return true;
}

std::vector<TPrintItem> PrintItemsOf(TDocument& doc, const std::vector<int>& sheets,
                                     const TPdfPrintOptions& options) {
    std::vector<TPrintItem> items;
    for (int index : sheets) {
        TSheet& sheet = doc.Sheet(index);
        TPrintItem item{&sheet, SanitizedLayout(sheet.PrintLayout)};
        // The paper metrics have no margins (marginMm stays 0) and use the orientation of the
        // stored layout.
        const TPrinterMetrics metrics =
            PaperMetrics(options.PaperMm, options.Dpi, landscapeOf(item));
        const TRRect extent = DrawingExtent(sheet);
        // FitLayout already centres at its new scale; Centre still runs when only centring is
        // asked for, with the scale left as it is.
        if (options.Fit) FitLayout(item.Layout, extent, metrics);
        if (options.Centre) CentreLayout(item.Layout, extent, metrics);
        items.push_back(item);
    }
    return items;
}

namespace {
// Runs `paint` on a PDF writer into memory and writes the bytes through the safe writer.
template <typename Paint>
bool writePdf(const QString& fileName, const QString& title, QString* error, int* systemError,
              Paint&& paint, const std::vector<std::pair<int, QString>>& outline = {}) {
    // systemError is reset first, so a failure while painting reports 0 and only a failed file
    // write gives a cause.
    if (systemError) *systemError = 0;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kavro"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        if (!paint(writer)) {
            // A message already set by paint is kept; only an empty one gets the generic one.
            if (error && error->isEmpty()) *error = GetMessage(7962);
            return false;
        }
    }
    // Outline failure is ignored: AddPdfOutline leaves the bytes unchanged, so the PDF is written
    // without an outline.
    if (!outline.empty()) AddPdfOutline(bytes, outline);
    int cause = 0;
    if (WriteFileSafely(fileName, bytes, {}, &cause)) return true;
    if (systemError) *systemError = cause;
    if (error) *error = cannotWrite(fileName, cause);
    return false;
}
} // namespace

bool PrintItemsToPdf(const std::vector<TPrintItem>& items, const TPdfPrintOptions& options,
                     const QString& fileName, QString* error, int* systemError) {
    return writePdf(fileName, options.Title, error, systemError, [&](QPdfWriter& writer) {
        // Resolution and paper are set before PrintItems, which keeps this paper size and only
        // turns it per item.
        writer.setResolution(int(options.Dpi));
        writer.setPageSize(pageSizeMm(options.PaperMm));
        return PrintItems(writer, options.Dpi, items, error);
    });
}

bool ExportSheetsToPdf(TDocument& doc, const std::vector<int>& sheets, const QString& title,
                       const QString& fileName, QString* error, int* systemError) {
    constexpr int dpi = 1200;
    std::vector<std::pair<int, QString>> outline;
    // One page per sheet, so the outline's page index is just the position i in the list.
    for (size_t i = 0; i < sheets.size(); ++i)
        // A reserve sheet's caption is only its number; the outline names it all the same.
        outline.emplace_back(int(i), doc.Sheet(sheets[i]).ReserveSheet
                                         ? doc.Sheet(sheets[i]).SheetName
                                         : doc.SheetCaption(sheets[i]));
    return writePdf(
        fileName, title, error, systemError,
        [&](QPdfWriter& writer) {
            writer.setResolution(dpi);
            QPainter painter;
            bool begun = false;
            for (int index : sheets) {
                TSheet& sheet = doc.Sheet(index);
                // Each page takes its sheet's size, upright as the sheet lies.
                writer.setPageLayout(QPageLayout(
                    pageSizeMm(QSizeF(sheet.SheetWidth, sheet.SheetHeight)), QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
                if (!begun) {
                    if (!painter.begin(&writer)) {
                        if (error) *error = GetMessage(7961);
                        return false;
                    }
                    begun = true;
                } else {
                    writer.newPage();
                }
                TPrintPage page;
                // At 1200 dpi one drawing unit (0.1 mm) is about 4.72 pixels; the offsets stay 0,
                // so the world origin sits at the page corner and the whole paper is drawable.
                page.ZoomX = page.ZoomY = dpi / 254.0;
                page.PrintableRect = QRectF(QPointF(0, 0), QSizeF(DeviceMetrics(writer, dpi).PaperPx));
                DrawPrintPage(painter, sheet, page);
            }
            // With no sheets the painter never began, so there is nothing to end and the call
            // succeeds.
            return !begun || painter.end();
        },
        outline);
}

bool WritePdfArea(const std::vector<TElement*>& elements, const TExportRegion& region,
                  const TExportOptions& options, const QString& fileName, QString* error,
                  int* systemError) {
    constexpr int dpi = 1200;
    // The negated form also rejects NaN sizes, not only zero or negative ones.
    if (!(region.WidthMm > 0 && region.HeightMm > 0)) {
        if (systemError) *systemError = 0;
        if (error) *error = GetMessage(7960);
        return false;
    }
    // Derived values are computed against the whole sheet when it is given, otherwise from the
    // exported elements alone.
    if (options.SheetElements)
        UpdateDerivedValues(*options.SheetElements, options.DrawingScale);
    else
        UpdateDerivedValues(elements, nullptr, options.DrawingScale);
    return writePdf(
        fileName, QFileInfo(fileName).completeBaseName(), error, systemError,
        [&](QPdfWriter& writer) {
            writer.setResolution(dpi);
            writer.setPageLayout(QPageLayout(pageSizeMm(QSizeF(region.WidthMm, region.HeightMm)),
                                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                             QPageLayout::Millimeter));
            QPainter painter;
            if (!painter.begin(&writer)) {
                if (error) *error = GetMessage(7961);
                return false;
            }
            // The origin goes to the page's corner through the view; the elements stay put.
            const double zoom = dpi / 254.0;
            TView view;
            view.ZoomX = view.ZoomY = float(zoom);
            // The region's origin is moved to the page corner: an origin X of 1000 gives an offset
            // of about -4724 pixels.
            view.OffsetX = float(-double(region.Origin.X) * zoom);
            view.OffsetY = float(-double(region.Origin.Y) * zoom);
            const QRectF page(QPointF(0, 0), QSizeF(DeviceMetrics(writer, dpi).PaperPx));
            painter.setClipRect(page);
            TDrawContext dc(painter, view, true, false, false);
            dc.Printing = true;
            dc.Exporting = true;
            dc.ClipRect = page;
            for (TElement* e : elements)
                dc.DrawAsOutput(*e);
            return painter.end();
        });
}
