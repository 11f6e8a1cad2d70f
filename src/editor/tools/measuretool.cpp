// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/measuretool.h"

#include "editor/editor.h"
#include "editor/viewplan.h"
#include "platform/messages.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

// dx and dy are world offsets from the start. For example, dx = 30 with dy = -40 (the pointer
// above the start) gives atan2(40, 30) = 53.1°, and a distance of 50.
QStringList TMeasureTool::BoxLines(const TEditor& sheet) const {
    const double dx = double(m_cross.Point.X) - m_start.X;
    const double dy = double(m_cross.Point.Y) - m_start.Y;
    // Angles count anticlockwise on the screen, whose y grows downwards.
    double angle = std::atan2(-dy, dx) * 180 / M_PI;
    // atan2 returns -180..180; adding 360 to negative values maps the angle to 0..360.
    if (angle < 0) angle += 360;
    QString degrees = QString::number(angle, 'f', 1);
    // The angle is formatted with a point, which is then swapped for the local decimal separator.
    degrees.replace(QLatin1Char('.'), LocalDecimalSeparator());
    return {GetMessage(5200) + QLatin1Char(' ') + FormatReadout(dx, sheet.Scale),
            GetMessage(5201) + QLatin1Char(' ') + FormatReadout(dy, sheet.Scale),
            GetMessage(5202) + QLatin1Char(' ') + FormatReadout(std::hypot(dx, dy), sheet.Scale),
            GetMessage(5203) + QLatin1Char(' ') + degrees + QStringLiteral("°")};
}

void TMeasureTool::Press(TEditor& sheet) {
    m_start = m_cross.Point;
    m_measuring = true;
    OverlayChanged(sheet);
}

// A move with the button no longer held ends the measurement. Otherwise the status line shows the
// distance in its DX field, an empty DY, and leaves X and Y unchanged.
void TMeasureTool::Drag(TEditor& sheet, bool held) {
    if (!m_measuring) return;
    if (!held) {
        Release(sheet);
        return;
    }
    TStatusTexts t;
    t.X = t.Y = kStatusUnchanged;
    t.DX = FormatReadout(
        std::hypot(double(m_cross.Point.X) - m_start.X, double(m_cross.Point.Y) - m_start.Y),
        sheet.Scale);
    t.DY = QString();
    t.Position = sheet.WorldToClientPoint(m_cross.Point);
    t.Zoom = sheet.Zoom;
    sheet.RaiseStatus(t);
    OverlayChanged(sheet);
}

void TMeasureTool::Release(TEditor& sheet) {
    m_measuring = false;
    OverlayChanged(sheet);
}

void TMeasureTool::PaintExtra(const TEditor& sheet, QPainter& painter) const {
    if (!m_measuring) return;
    const QPoint a = sheet.WorldToClientPoint(m_start);
    const QPoint b = sheet.WorldToClientPoint(m_cross.Point);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.drawLine(a, b);
    const QStringList lines = BoxLines(sheet);
    const QFontMetrics fm(painter.font());
    int w = 0;
    for (const QString& s : lines)
        w = std::max(w, fm.horizontalAdvance(s));
    const int lh = fm.height();
    // The box sits 16 pixels right of and below the crosshair. It is 8 pixels wider than the
    // widest line and 6 pixels taller than all lines together. The text is inset 4 pixels, with
    // the first baseline one ascent below a 3-pixel top margin.
    const QRect box(b + QPoint(16, 16), QSize(w + 8, lh * int(lines.size()) + 6));
    painter.setPen(QPen(QColor(0, 0, 0), 0));
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(box.left() + 4, box.top() + 3 + fm.ascent() + i * lh, lines[i]);
}
