// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a sheet lands on paper: the printer's metrics, the paper pages of a sheet with each
// page's window onto the drawing, the clipping check, fit and centre, and the print selection.
// The preview's page images and the printed pages both come from here.

#include "document/sheet.h"
#include "elements/geometry.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class TDocument;

// What the printer tells: resolution per axis, the physical paper and its printable area, all
// in device pixels (the printable rectangle measured from the paper's top-left corner).
struct TPrinterMetrics {
    double DpiX = 0;
    double DpiY = 0;
    QSizeF PaperPx;
    QRectF PrintablePx;

    // Unusable metrics (no printer, nothing printable) lay out nothing.
    bool Valid() const;
    // In drawing units (0.1 mm): pixels / dpi * 254; the vertical values use DpiY.
    double PaperWidth() const { return PaperPx.width() / DpiX * 254; }
    double PaperHeight() const { return PaperPx.height() / DpiY * 254; }
    double PrintLeft() const { return PrintablePx.left() / DpiX * 254; }
    double PrintTop() const { return PrintablePx.top() / DpiY * 254; }
    double PrintRight() const { return (PrintablePx.left() + PrintablePx.width()) / DpiX * 254; }
    double PrintBottom() const { return (PrintablePx.top() + PrintablePx.height()) / DpiY * 254; }
    double PrintWidth() const { return PrintRight() - PrintLeft(); }
    double PrintHeight() const { return PrintBottom() - PrintTop(); }
};

// Metrics of a paper in millimetres with margins (mm) at a resolution, portrait or landscape
// (the paper turned, its margins turning with it).
TPrinterMetrics PaperMetrics(QSizeF paperMm, double dpi, bool landscape, double marginMm = 0);

// Paper sizes by name (A4, A3, A2, A1, A0, Letter, Legal; any case), portrait; false if unknown.
bool PaperSizeOfName(const QString& name, QSizeF& sizeMm);

// Settings as a file may hold them, brought within their ranges: pages 1 to 6, overlap 0 to
// 20 mm, percent 10 to 800, offsets that are numbers, orientation 0 to 2.
TPrintLayout SanitizedLayout(const TPrintLayout& layout);

// Landscape for orientation 2, or automatic with a sheet wider than high.
bool PrintsLandscape(const TPrintLayout& layout, int sheetWidthMm, int sheetHeightMm);
// Paper drawing units per world unit: percent / 100 with free scaling, else 1.
double LayoutScale(const TPrintLayout& layout);

// The rectangle the sheet's content occupies (world units); empty (all 0) for an empty sheet.
TRRect DrawingExtent(const TSheet& sheet);

// One paper page of a sheet: world to device pixels is x * ZoomX + OffsetX (likewise y); only
// the printable rectangle (device pixels) is drawn on.
struct TPrintPage {
    int Column = 0;
    int Row = 0;
    double ZoomX = 0, ZoomY = 0;
    double OffsetX = 0, OffsetY = 0;
    QRectF PrintableRect;
    TView View() const;
};

// The pages of a sheet, row by row: page (i, j) shows the paper window that begins
// i * (printable width - 10 * overlap) to the right and j * (printable height - 10 * overlap)
// down; the drawing's extent starts at the offset. None for invalid metrics.
std::vector<TPrintPage> ComposePages(const TPrintLayout& layout, const TRRect& extent,
                                     const TPrinterMetrics& metrics);

enum TClipFlag : int { ClipLeft = 1, ClipTop = 2, ClipRight = 4, ClipBottom = 8 };
// Where the drawing leaves the printable area of all banner pages together. An empty sheet is
// never clipped.
int ClipFlagsOf(const TPrintLayout& layout, const TRRect& extent, const TPrinterMetrics& metrics);

// "Anpassen": percent = round(98 * the smaller fit), between 10 and 800, free scaling on, then
// centred. A side without extent does not count; an empty sheet keeps its scale (false).
bool FitLayout(TPrintLayout& layout, const TRRect& extent, const TPrinterMetrics& metrics);
// "Zentrieren": the scaled drawing in the middle of the paper of all banner pages.
void CentreLayout(TPrintLayout& layout, const TRRect& extent, const TPrinterMetrics& metrics);
// "Reset Druckeinstellungen": automatic, offset at the printable origin, 1:1, one page.
void ResetLayout(TPrintLayout& layout, const TPrinterMetrics& metrics);
// "Reset" of the offset: the printable-area origin.
void ResetOffset(TPrintLayout& layout, const TPrinterMetrics& metrics);

// The sheets (0-based, in sheet order, each once) a selection text names: numbers separated by
// commas, blanks ignored, ranges "2-4"; numbers outside 1 .. sheetCount and other words are
// left out.
std::vector<int> ParsePrintSelection(const QString& text, int sheetCount);

enum class TPrintRange { Current, All, Selection };
// The sheets a print covers: the current one; all but reserved sheets; or the listed ones,
// reserved or not.
std::vector<int> SheetsToPrint(const TDocument& doc, TPrintRange range, const QString& selection);
