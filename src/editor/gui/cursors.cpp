// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/cursors.h"

#include "platform/gui/icons.h"

#include <QPixmap>
#include <cmath>

namespace {

constexpr int kSize = 32; // logical pixels; the drawings are 24 units wide

// A drawn pointer from the icon set, sharp at the screen's device pixel ratio; the hot spot is
// given in the drawing's units.
QCursor drawn(const char* name, qreal dpr, double hotX, double hotY) {
    const QPixmap pm = BundledPixmap(QString::fromLatin1(name), kSize, dpr);
    if (pm.isNull()) return QCursor(Qt::CrossCursor);
    const double s = kSize / 24.0;
    return QCursor(pm, int(std::lround(hotX * s)), int(std::lround(hotY * s)));
}

} // namespace

QCursor CursorFor(TCursorKind kind, qreal dpr) {
    if (dpr <= 0) dpr = 1;
    switch (kind) {
    case TCursorKind::Arrow: return QCursor(Qt::ArrowCursor);
    case TCursorKind::Cross: return QCursor(Qt::CrossCursor);
    case TCursorKind::Magnifier: return drawn("cursor-zoom", dpr, 10, 10);
    case TCursorKind::Changer: return drawn("cursor-changer", dpr, 12, 12);
    case TCursorKind::Rotate: return drawn("cursor-rotate", dpr, 12, 12);
    case TCursorKind::ShearH: return drawn("cursor-shear-h", dpr, 12, 12);
    case TCursorKind::ShearV: return drawn("cursor-shear-v", dpr, 12, 12);
    case TCursorKind::SizeNS: return QCursor(Qt::SizeVerCursor);
    case TCursorKind::SizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case TCursorKind::SizeWE: return QCursor(Qt::SizeHorCursor);
    case TCursorKind::SizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case TCursorKind::SizeAll: return QCursor(Qt::SizeAllCursor);
    case TCursorKind::SplitH: return QCursor(Qt::SplitHCursor);
    case TCursorKind::SplitV: return QCursor(Qt::SplitVCursor);
    }
    return QCursor(Qt::ArrowCursor);
}
