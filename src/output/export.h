// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Image and SVG export of a sheet's elements, without any widget: the export dialog and
// kavro-cli both end here.

#include "elements/element.h"

#include <QRgb>
#include <QSize>
#include <QString>
#include <vector>

class QImage;

enum class TExportFormat { BMP, JPG, PNG, SVG, EMF, DXF, PDF };

// The world point that becomes the output's top-left corner, and the exported size.
struct TExportRegion {
    TRPoint Origin;
    double WidthMm = 0;
    double HeightMm = 0;
};

// "Ganze Seite": the sheet rectangle.
TExportRegion PageRegion(int sheetWidthMm, int sheetHeightMm);
// "Alle Elemente" / "Nur markierte Elemente": a rectangle with 4 mm margin on every side.
TExportRegion MarginRegion(const TRRect& bounds);
// Union of the elements' bounds; (0, 0, 0, 0) for none.
TRRect UnionOfBounds(const std::vector<TElement*>& elements);

// Pixels per world unit for a resolution: round(dpi * 100 / 25.4) / 1000 (150 dpi: 0.591).
double ExportZoom(int dpi);
// The formats drawn in pixels at a resolution.
bool IsRasterFormat(TExportFormat format);
// Raster formats: round(dpi * mm / 25.4) pixels; the vector formats: round(mm * 10) world units.
QSize ExportOutputSize(const TExportRegion& region, TExportFormat format, int dpi);

struct TExportOptions {
    TExportFormat Format = TExportFormat::JPG;
    int Resolution = 150;     // dpi, raster formats
    bool BlackWhite = false;  // BMP only: 1 bit per pixel
    bool Transparent = false; // PNG only: the key colour becomes transparent
    // Images are drawn by the plain renderer, as for printing; on request the smooth one.
    bool AntiAliased = false;
    bool TextAntiAliasing = true;
    // The whole sheet the elements come from, for elements that take their look from their
    // neighbours (automatic junction dots); none keeps them as stored. Either way the export
    // first brings the elements up to date (UpdateDerivedValues), as the screen does.
    const TElementList* SheetElements = nullptr;
    double DrawingScale = 1; // the sheet's Scale: dimensions state their values in it
    // A larger image is drawn and written in bands of at most this many bytes of pixels.
    qint64 MaxBandBytes = qint64(512) << 20;
    // Threads drawing bands of a raster image at once (elements that draw without changing
    // themselves only); 0: the machine's cores.
    int Threads = 0;
    // The sheet's page in millimetres: a metafile of elements without an area (an empty sheet)
    // takes it as its frame; 0 takes the region.
    int PageWidthMm = 0;
    int PageHeightMm = 0;
};

// The background of a transparent PNG (red 1, green 2, blue 3); every pixel of exactly this
// colour is transparent in the file.
constexpr QRgb kTransparentKey = 0xFF010203;
constexpr int kJpegQuality = 90;

// File format from a file name's extension (svg, emf, dxf, png, jpg/jpeg, bmp, pdf); false when
// unknown.
bool ExportFormatOfName(const QString& fileName, TExportFormat& format);

// Why an image of the size cannot be exported in the options' format (in English, naming the
// size): beyond the pixel limit, or beyond what the format can hold. Empty when it can.
QString ExportRefusal(QSize size, const TExportOptions& options);

// Draws the elements in list order into a new image of the region at the resolution: RGB32
// filled white (the key colour when transparent); the elements show unselected. A null image
// and an error text when the image cannot be allocated.
QImage RenderExportImage(const std::vector<TElement*>& elements, const TExportRegion& region,
                         const TExportOptions& options, QString* error = nullptr);
// Rows top .. top + rows - 1 of that image, pixel for pixel as the whole image has them; a null
// image when they cannot be allocated.
QImage RenderExportBand(const std::vector<TElement*>& elements, const TExportRegion& region,
                        const TExportOptions& options, int top, int rows);
// The rows of a band of an image of the size under the options' band limit (at least one).
int ExportBandRows(QSize size, const TExportOptions& options);

// Writes the elements of the region to a file in the chosen format, images drawn and encoded
// band by band (see MaxBandBytes), a metafile of the elements' own rectangle (emfwriter.h). The file is replaced only when it was written completely; false and a message for the user otherwise, which ends with
// the system's reason of a failed write. `systemError` receives that reason's number (0 when
// none is known, e.g. for a refused size).
bool ExportElements(const std::vector<TElement*>& elements, const TExportRegion& region,
                    const TExportOptions& options, const QString& fileName, QString* error,
                    int* systemError = nullptr);

// The top-level elements of a list, in order.
std::vector<TElement*> ElementPointers(const TElementList& list);
