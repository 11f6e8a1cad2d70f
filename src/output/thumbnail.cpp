// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/thumbnail.h"

#include "document/sheet.h"
#include "output/export.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

QImage RenderThumbnail(const TSheet& sheet, int size) {
    if (size < 1 || size > kMaxThumbnailSize) return {};
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    out.fill(Qt::transparent);
    // At least 1 mm, so the fit below never divides by zero.
    const double widthMm = std::max(1, sheet.SheetWidth);
    const double heightMm = std::max(1, sheet.SheetHeight);
    // For size 256 the margin is 8 and the box 240. Sizes 1 and 2 leave no box and return only the
    // transparent image.
    const int margin = std::max(1, size / 32);
    const int box = size - 2 * margin;
    if (box < 1) return out;
    // Drawn at twice the size and scaled down, so thin lines stay visible as grey instead of
    // vanishing between pixels.
    const double fitDpi = box * 25.4 / std::max(widthMm, heightMm);
    // An A4 sheet (297 mm high) in a 240-pixel box gives fitDpi 20.5, so it is drawn at 42 dpi.
    // The clamp keeps tiny or huge sheets within 1 .. 2400.
    const int dpi = std::clamp(int(std::ceil(2 * fitDpi)), 1, 2400);
    TExportOptions options;
    options.Format = TExportFormat::PNG;
    options.Resolution = dpi;
    options.AntiAliased = true;
    options.SheetElements = &sheet.Elements;
    options.DrawingScale = sheet.Scale;
    const QImage page = RenderExportImage(ElementPointers(sheet.Elements),
                                          PageRegion(sheet.SheetWidth, sheet.SheetHeight), options);
    if (page.isNull()) return {};
    const QImage fitted =
        page.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    return out;
}
