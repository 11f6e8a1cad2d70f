#include "editor/gui/cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

constexpr int kSize = 32; // logical pixels

// A white-rimmed black stroke stays visible on light and dark sheets alike.
void strokeTwice(QPainter& p, const QPainterPath& path) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void arrowHead(QPainterPath& path, QPointF tip, double angleDeg) {
    const double a = angleDeg * M_PI / 180, s = 4.5;
    path.moveTo(tip + QPointF(std::cos(a + 2.5) * s, std::sin(a + 2.5) * s));
    path.lineTo(tip);
    path.lineTo(tip + QPointF(std::cos(a - 2.5) * s, std::sin(a - 2.5) * s));
}

QPixmap canvas(qreal dpr) {
    QPixmap pm(int(std::ceil(kSize * dpr)), int(std::ceil(kSize * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

QCursor magnifier(qreal dpr) {
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 7, 7);
    path.moveTo(17, 17);
    path.lineTo(25, 25);
    strokeTwice(p, path);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 18.5), QPointF(25, 25));
    return QCursor(pm, 12, 12);
}

QCursor changer(qreal dpr) {
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Four arrows out of the node.
    for (int i = 0; i < 4; ++i) {
        const double a = i * 90.0, r = M_PI / 180 * a;
        const QPointF tip(16 + std::cos(r) * 10, 16 + std::sin(r) * 10);
        path.moveTo(16 + std::cos(r) * 3, 16 + std::sin(r) * 3);
        path.lineTo(tip);
        arrowHead(path, tip, a);
    }
    strokeTwice(p, path);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13.5, 13.5, 5, 5));
    return QCursor(pm, 16, 16);
}

QCursor rotate(qreal dpr) {
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.arcMoveTo(QRectF(7, 7, 18, 18), 200);
    path.arcTo(QRectF(7, 7, 18, 18), 200, 250);
    arrowHead(path, path.currentPosition(), 95);
    strokeTwice(p, path);
    return QCursor(pm, 16, 16);
}

QCursor shear(qreal dpr, bool horizontal) {
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (!horizontal) {
        p.translate(16, 16);
        p.rotate(90);
        p.translate(-16, -16);
    }
    // Two opposed arrows on parallel lines: one edge moves against the other.
    QPainterPath path;
    path.moveTo(6, 12);
    path.lineTo(24, 12);
    arrowHead(path, QPointF(24, 12), 0);
    path.moveTo(26, 20);
    path.lineTo(8, 20);
    arrowHead(path, QPointF(8, 20), 180);
    strokeTwice(p, path);
    return QCursor(pm, 16, 16);
}

} // namespace

QCursor CursorFor(TCursorKind kind, qreal dpr) {
    if (dpr <= 0) dpr = 1;
    switch (kind) {
    case TCursorKind::Arrow: return QCursor(Qt::ArrowCursor);
    case TCursorKind::Cross: return QCursor(Qt::CrossCursor);
    case TCursorKind::Magnifier: return magnifier(dpr);
    case TCursorKind::Changer: return changer(dpr);
    case TCursorKind::Rotate: return rotate(dpr);
    case TCursorKind::ShearH: return shear(dpr, true);
    case TCursorKind::ShearV: return shear(dpr, false);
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
