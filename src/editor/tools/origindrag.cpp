// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/origindrag.h"

#include "editor/editor.h"
#include "platform/messages.h"

#include <cmath>

namespace {
// The origin in millimetres with one decimal.
QString originText(float v) {
    // The origin is held in tenths of a millimetre: 125 becomes "12.5". A value such as -0.3 gives
    // -0.03, which formats as "-0.0" and is shown as "0.0".
    QString s = QString::number(double(v) / 10, 'f', 1);
    if (s == QStringLiteral("-0.0")) s = QStringLiteral("0.0");
    return s.replace(QLatin1Char('.'), LocalDecimalSeparator());
}

TStatusTexts originStatus(const TEditor& sheet) {
    TStatusTexts t;
    t.X = t.Y = kStatusUnchanged;
    t.DX = originText(sheet.Origin.X);
    t.DY = originText(sheet.Origin.Y);
    t.Zoom = sheet.Zoom;
    return t;
}
} // namespace

void TOriginDragTool::Begin(TEditor& sheet) {
    sheet.RaiseStatus(originStatus(sheet));
    sheet.RaiseKeyHints(TKeyHints{1, 0, 1});
}

// The origin follows the snapped pointer on every move, whatever buttons are held.
void TOriginDragTool::MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons,
                                Qt::KeyboardModifiers) {
    const TRPoint p = sheet.SnapToGrid(sheet.ClientPointToWorld(client));
    sheet.SetCrosshair(p);
    // Each axis changes only when it moved more than 0.05, and RaiseScrolled reports just the axes
    // that changed.
    const bool h = std::fabs(double(p.X) - sheet.Origin.X) > 0.05;
    const bool v = std::fabs(double(p.Y) - sheet.Origin.Y) > 0.05;
    if (h) sheet.Origin.X = p.X;
    if (v) sheet.Origin.Y = p.Y;
    sheet.RaiseScrolled(h, v);
    TStatusTexts t = originStatus(sheet);
    t.Position = sheet.WorldToClientPoint(p);
    sheet.RaiseStatus(t);
}

// The crosshair is cleared, the sheet repainted, and both axes reported as scrolled. The status
// line then keeps X and Y unchanged and drops the origin readout.
void TOriginDragTool::End(TEditor& sheet) {
    sheet.SetCrosshair(std::nullopt);
    sheet.Invalidate();
    sheet.RaiseScrolled(true, true);
    TStatusTexts t;
    t.X = t.Y = kStatusUnchanged;
    t.Zoom = sheet.Zoom;
    sheet.RaiseStatus(t);
    sheet.RaiseKeyHints(TKeyHints{});
}
