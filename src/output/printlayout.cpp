// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printlayout.h"

#include "document/document.h"
#include "document/sheetlist.h"
#include "output/export.h"

#include <algorithm>
#include <cmath>

namespace {
// Float offsets and rounding of the metrics must not read as clipping.
constexpr double kClipTolerance = 0.01;

// Turns NaN or infinity from a file into the fallback, so later arithmetic stays finite.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Distance between the starts of neighbouring banner pages on paper (drawing units); a
// printable area narrower than the overlap still moves on.
double bannerStep(double printable, int overlapMm) {
    // Overlap is in mm and drawing units are 0.1 mm, hence the factor 10: a printable width of
    // 1900 with 5 mm overlap gives a step of 1850, while 20 mm overlap on a 150-unit area clamps
    // to 1 instead of going negative.
    return std::max(printable - 10.0 * overlapMm, 1.0);
}

// A single straight line (width or height 0) still counts as content; only a zero-by-zero
// rectangle does not.
bool hasExtent(const TRRect& r) {
    return r.Width() > 0 || r.Height() > 0;
}
} // namespace

bool TPrinterMetrics::Valid() const {
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    return positive(DpiX) && positive(DpiY) && positive(PaperPx.width()) &&
           positive(PaperPx.height()) && positive(PrintablePx.width()) &&
           positive(PrintablePx.height()) && std::isfinite(PrintablePx.left()) &&
           std::isfinite(PrintablePx.top());
}

TPrinterMetrics PaperMetrics(QSizeF paperMm, double dpi, bool landscape, double marginMm) {
    if (landscape) paperMm.transpose();
    TPrinterMetrics m;
    m.DpiX = m.DpiY = dpi;
    // Pixels per millimetre: at 600 dpi, 600 / 25.4 ≈ 23.6.
    const double px = dpi / 25.4;
    m.PaperPx = QSizeF(paperMm.width() * px, paperMm.height() * px);
    // The margin is taken off both sides of each axis, and the printable rectangle starts at the
    // margin.
    m.PrintablePx = QRectF(marginMm * px, marginMm * px, (paperMm.width() - 2 * marginMm) * px,
                           (paperMm.height() - 2 * marginMm) * px);
    return m;
}

bool PaperSizeOfName(const QString& name, QSizeF& sizeMm) {
    static const struct {
        const char* Name;
        double W, H;
    } sizes[] = {{"A4", 210, 297},     {"A3", 297, 420},         {"A2", 420, 594},
                 {"A1", 594, 841},     {"A0", 841, 1189},        {"Letter", 215.9, 279.4},
                 {"Legal", 215.9, 355.6}};
    for (const auto& s : sizes)
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0) {
            sizeMm = QSizeF(s.W, s.H);
            return true;
        }
    return false;
}

TPrintLayout SanitizedLayout(const TPrintLayout& in) {
    TPrintLayout l = in;
    // Out-of-range values fall back to defaults or limits so later code never sees a page count of
    // 0 or an unknown orientation.
    if (l.Orientation < 0 || l.Orientation > 2) l.Orientation = 0;
    l.OffsetX = float(finiteOr(l.OffsetX, 0));
    l.OffsetY = float(finiteOr(l.OffsetY, 0));
    l.ScalePercent = std::clamp(l.ScalePercent, 10, 800);
    l.UseScale = l.UseScale ? 1 : 0;
    l.PagesAcross = std::clamp(l.PagesAcross, 1, 6);
    l.PagesDown = std::clamp(l.PagesDown, 1, 6);
    l.Overlap = std::clamp(l.Overlap, 0, 20);
    return l;
}

bool PrintsLandscape(const TPrintLayout& layout, int sheetWidthMm, int sheetHeightMm) {
    // Orientation 0 is automatic and follows the sheet's shape; a square sheet prints portrait.
    if (layout.Orientation == 2) return true;
    if (layout.Orientation == 1) return false;
    return sheetWidthMm > sheetHeightMm;
}

double LayoutScale(const TPrintLayout& layout) {
    return layout.UseScale ? std::clamp(layout.ScalePercent, 10, 800) / 100.0 : 1.0;
}

TRRect DrawingExtent(const TSheet& sheet) {
    return UnionOfBounds(ElementPointers(sheet.Elements));
}

TView TPrintPage::View() const {
    TView v;
    v.ZoomX = float(ZoomX);
    v.ZoomY = float(ZoomY);
    v.OffsetX = float(OffsetX);
    v.OffsetY = float(OffsetY);
    return v;
}

std::vector<TPrintPage> ComposePages(const TPrintLayout& layoutIn, const TRRect& extent,
                                     const TPrinterMetrics& metrics) {
    std::vector<TPrintPage> pages;
    if (!metrics.Valid()) return pages;
    const TPrintLayout layout = SanitizedLayout(layoutIn);
    const double s = LayoutScale(layout);
    const double stepX = bannerStep(metrics.PrintWidth(), layout.Overlap);
    const double stepY = bannerStep(metrics.PrintHeight(), layout.Overlap);
    // Device pixels per drawing unit (0.1 mm): at 600 dpi, 600 / 254 ≈ 2.36.
    const double pxX = metrics.DpiX / 254, pxY = metrics.DpiY / 254;
    for (int j = 0; j < layout.PagesDown; ++j)
        for (int i = 0; i < layout.PagesAcross; ++i) {
            TPrintPage p;
            p.Column = i;
            p.Row = j;
            p.ZoomX = s * pxX;
            p.ZoomY = s * pxY;
            // The drawing's left edge is moved to the layout offset and the page's window start is
            // subtracted, all in drawing units before the conversion to pixels: with offset 100,
            // extent left 0 and step 1850, page i = 1 gets (100 - 1850) * pxX.
            p.OffsetX = (layout.OffsetX - i * stepX - double(extent.Left) * s) * pxX;
            p.OffsetY = (layout.OffsetY - j * stepY - double(extent.Top) * s) * pxY;
            p.PrintableRect = metrics.PrintablePx;
            pages.push_back(p);
        }
    return pages;
}

int ClipFlagsOf(const TPrintLayout& layoutIn, const TRRect& extent,
                const TPrinterMetrics& metrics) {
    if (!metrics.Valid() || !hasExtent(extent)) return 0;
    const TPrintLayout l = SanitizedLayout(layoutIn);
    const double s = LayoutScale(l);
    // The content grows by the overlaps instead of the printable area shrinking by them.
    const double left = l.OffsetX, top = l.OffsetY;
    // Instead of shrinking each page by the overlap, the overlaps are added to the content width:
    // two pages across with 10 mm overlap add 100 units.
    const double right = left + extent.Width() * s + (l.PagesAcross - 1) * l.Overlap * 10.0;
    const double bottom = top + extent.Height() * s + (l.PagesDown - 1) * l.Overlap * 10.0;
    const double pl = metrics.PrintLeft(), pt = metrics.PrintTop();
    // The banner pages together are compared as one area starting at the first page's printable
    // origin.
    const double pr = pl + l.PagesAcross * metrics.PrintWidth();
    const double pb = pt + l.PagesDown * metrics.PrintHeight();
    int flags = 0;
    // A difference below the tolerance is ignored, so a layout placed exactly on an edge is not
    // flagged.
    if (left < pl - kClipTolerance) flags |= ClipLeft;
    if (top < pt - kClipTolerance) flags |= ClipTop;
    if (right > pr + kClipTolerance) flags |= ClipRight;
    if (bottom > pb + kClipTolerance) flags |= ClipBottom;
    return flags;
}

bool FitLayout(TPrintLayout& layout, const TRRect& extent, const TPrinterMetrics& metrics) {
    if (!metrics.Valid() || !hasExtent(extent)) return false;
    const TPrintLayout l = SanitizedLayout(layout);
    // A side of no extent (one straight line) fits at any scale: only the other side counts.
    double fit = INFINITY;
    // Usable length is all pages' printable lengths minus the overlaps between them: 2 × 1900 -
    // 100 = 3700 for a width of 5000 gives 0.74 and, after the 98 factor, about 73 percent.
    if (extent.Width() > 0)
        fit = std::min(fit, (metrics.PrintWidth() * l.PagesAcross -
                             10.0 * l.Overlap * (l.PagesAcross - 1)) /
                                extent.Width());
    if (extent.Height() > 0)
        fit = std::min(fit, (metrics.PrintHeight() * l.PagesDown -
                             10.0 * l.Overlap * (l.PagesDown - 1)) /
                                extent.Height());
    // The 98 leaves a small border; a result that is not finite falls back to 10, and otherwise
    // the value is held within 10 to 800.
    const double percent = RoundHalfEven(std::min(98 * fit, 800.0));
    layout.ScalePercent = std::isfinite(percent) ? std::clamp(int(percent), 10, 800) : 10;
    layout.UseScale = 1;
    // Centring uses the new scale, since the layout's UseScale and ScalePercent are already set.
    CentreLayout(layout, extent, metrics);
    return true;
}

void CentreLayout(TPrintLayout& layout, const TRRect& extent, const TPrinterMetrics& metrics) {
    if (!metrics.Valid()) return;
    // The sanitized copy supplies scale and page counts; only the offsets of the caller's layout
    // are changed.
    const TPrintLayout l = SanitizedLayout(layout);
    const double s = LayoutScale(l);
    // The paper all banner pages show together, margins included.
    const double spanX = (l.PagesAcross - 1) * bannerStep(metrics.PrintWidth(), l.Overlap) +
                         metrics.PaperWidth();
    const double spanY = (l.PagesDown - 1) * bannerStep(metrics.PrintHeight(), l.Overlap) +
                         metrics.PaperHeight();
    // The offset is half the space left over: a 2100-unit paper with a 1800-unit drawing gives
    // 150. The span holds whole papers, so the margins count.
    layout.OffsetX = float((spanX - extent.Width() * s) / 2);
    layout.OffsetY = float((spanY - extent.Height() * s) / 2);
}

void ResetOffset(TPrintLayout& layout, const TPrinterMetrics& metrics) {
    // Without valid metrics the offset falls back to 0.
    layout.OffsetX = metrics.Valid() ? float(metrics.PrintLeft()) : 0.f;
    layout.OffsetY = metrics.Valid() ? float(metrics.PrintTop()) : 0.f;
}

void ResetLayout(TPrintLayout& layout, const TPrinterMetrics& metrics) {
    layout.Orientation = 0;
    layout.ScalePercent = 100;
    layout.UseScale = 0;
    layout.PagesAcross = 1;
    layout.PagesDown = 1;
    layout.Overlap = 0;
    ResetOffset(layout, metrics);
}

std::vector<int> ParsePrintSelection(const QString& text, int sheetCount) {
    std::vector<TSheetRange> ranges;
    ParseSheetRanges(text, ranges); // bad items are simply left out
    return SheetsInRanges(ranges, sheetCount);
}

std::vector<int> SheetsToPrint(const TDocument& doc, TPrintRange range, const QString& selection) {
    std::vector<int> sheets;
    switch (range) {
    case TPrintRange::Current:
        // The current index is clamped into range; an empty document yields no sheet.
        if (doc.SheetCount() > 0) sheets.push_back(std::clamp(doc.CurrentIndex(), 0, doc.SheetCount() - 1));
        break;
    case TPrintRange::All:
        for (int i = 0; i < doc.SheetCount(); ++i)
            if (!doc.Sheet(i).ReserveSheet) sheets.push_back(i);
        break;
    case TPrintRange::Selection:
        sheets = ParsePrintSelection(selection, doc.SheetCount());
        break;
    }
    return sheets;
}
