// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a sheet for tests that check what is painted where, on white, client-sized.
#pragma once

#include "editor/editor.h"

#include <QImage>
#include <QPainter>

// The elements as the kept background shows them.
inline QImage SheetImage(const TEditor& sheet, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    sheet.Paint(p, QRect(QPoint(0, 0), size));
    return image;
}

// The overlay alone (crosshair, previews, handles).
inline QImage OverlayImage(const TEditor& sheet, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    sheet.PaintOverlay(p);
    return image;
}

// Clearly red, as the tests' red outlines are.
inline bool RedAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
