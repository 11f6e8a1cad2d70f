// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// DXF of a sheet's elements (AutoCAD 2000, ASCII, millimetres, y up), written from the element
// tree rather than through the renderer, so that a CAD program gets editable entities: polylines
// with their widths, circles, arcs, ellipses, splines, hatches, texts, and each component as a
// block reference whose designator and value are attributes.

#include "output/export.h"

#include <QString>
#include <QStringList>
#include <vector>

class TElement;

// Writes the elements of the region. Embedded pictures go into PNG files beside the DXF
// ("NAME-1.png", ...) that the drawing references. The file (and every picture) is replaced only
// when it was written completely; false and a message for the user otherwise, which ends with
// the system's reason; `systemError` receives that reason's number (0 when none is known).
bool WriteDxfFile(const std::vector<TElement*>& elements, const TExportRegion& region,
                  const TExportOptions& options, const QString& fileName, QString* error,
                  int* systemError);

// The file's content, and the pictures' PNG files to write beside it (name without folder,
// bytes). What WriteDxfFile writes; kept apart so the bytes can be checked without a disk.
struct TDxfDrawing {
    QByteArray Dxf;
    std::vector<std::pair<QString, QByteArray>> Pictures;
};
TDxfDrawing BuildDxf(const std::vector<TElement*>& elements, const TExportRegion& region,
                     const TExportOptions& options, const QString& baseName);

// The standard line weight (hundredths of a millimetre) nearest to a line width in world units;
// CAD programs accept no other values.
int DxfLineWeight(int lineWidth);
