// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Printing sheets onto paged devices (a printer, a PDF writer) through the one renderer: the
// same pages the preview shows. Also the PDF of whole sheets at 1:1.

#include "output/printlayout.h"

#include <QString>
#include <QStringList>
#include <vector>

class QPageLayout;
class QPainter;
class QPagedPaintDevice;
class TDocument;
class TElement;
class TSheet;
struct TExportOptions;
struct TExportRegion;

// The metrics of a page layout at a resolution: the paper and the printable rectangle inside
// its margins (whatever its mode).
TPrinterMetrics LayoutMetrics(const QPageLayout& layout, double dpi);
// The same of a paged device's current layout. A QPrinter must be in full-page mode while it
// prints, so that its painter starts at the paper's corner.
TPrinterMetrics DeviceMetrics(const QPagedPaintDevice& device, double dpi);

// Draws one paper page of a sheet, clipped to the page's printable rectangle; the elements
// show unselected, as printed. The sheet's derived values are brought up to date first.
void DrawPrintPage(QPainter& painter, TSheet& sheet, const TPrintPage& page);

// One sheet of a print with the settings it prints with.
struct TPrintItem {
    TSheet* Sheet = nullptr;
    TPrintLayout Layout;
};

// Prints the items in order on a device whose painter is not yet begun: each sheet turns the
// paper to its orientation and prints each of its banner pages on a page of its own. False with
// a reason when the device refuses; `pages` (when given) receives the number of pages printed.
bool PrintItems(QPagedPaintDevice& device, double dpi, const std::vector<TPrintItem>& items,
                QString* error, int* pages = nullptr);

// A PDF file of printed sheets on a paper (mm), without margins, as kavro-cli prints.
struct TPdfPrintOptions {
    QSizeF PaperMm{210, 297};
    double Dpi = 1200;
    bool Fit = false;    // "Anpassen" first (on copies of the settings)
    bool Centre = false; // "Zentrieren" first
    QString Title;       // document title of the file
};

// The settings each sheet prints with under the options (fitted or centred copies on request).
std::vector<TPrintItem> PrintItemsOf(TDocument& doc, const std::vector<int>& sheets,
                                     const TPdfPrintOptions& options);

// Writes the items into a PDF file through the safe writer; false with the reason (and the
// system's error number, 0 when none) when it cannot be written. Nothing is left behind then.
bool PrintItemsToPdf(const std::vector<TPrintItem>& items, const TPdfPrintOptions& options,
                     const QString& fileName, QString* error, int* systemError = nullptr);

// Sheets at 1:1 on pages of each sheet's own size, all in one PDF; its outline lists the sheet
// names (when the outline library is there), its title and creator are set.
bool ExportSheetsToPdf(TDocument& doc, const std::vector<int>& sheets, const QString& title,
                       const QString& fileName, QString* error, int* systemError = nullptr);

// The elements of an export region at 1:1 on one page the size of the region, drawn as printed
// (texts stay text); the region's origin is the page's top-left corner. The export's other
// writers share this form, so ExportElements hands PDF over unchanged.
bool WritePdfArea(const std::vector<TElement*>& elements, const TExportRegion& region,
                  const TExportOptions& options, const QString& fileName, QString* error,
                  int* systemError = nullptr);
