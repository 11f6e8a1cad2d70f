// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/zoomtool.h"

#include "editor/editor.h"
#include "editor/tools/drawtool.h"
#include "platform/messages.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

void TZoomTool::Begin(TEditor& sheet) {
    const TModeHints h = ModeHints(TToolMode::Zoom);
    // Both texts come from the message numbers that ModeHints gives for the zoom mode. The tool
    // name is followed by a colon.
    sheet.RaiseHint(GetMessage(h.ToolHint) + QLatin1Char(':'), GetMessage(h.Hint));
    // An empty TKeyHints clears the key hints.
    sheet.RaiseKeyHints(TKeyHints{});
}

void TZoomTool::MouseDown(TEditor&, QPoint client, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // Only the left button starts a rubber band; the right button is handled on release.
    if (button != Qt::LeftButton) return;
    // Start and end coincide, so a press without movement is seen as a click in MouseUp.
    m_start = m_end = client;
    m_dragging = true;
}

void TZoomTool::MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers) {
    if (!m_dragging) return;
    // If the left button is no longer reported held, the band is dropped. The overlay repaints in
    // both cases, so the band disappears or follows the pointer.
    if (!(buttons & Qt::LeftButton)) {
        m_dragging = false;
    } else {
        m_end = client;
    }
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

void TZoomTool::MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                        Qt::KeyboardModifiers) {
    // The right button zooms out on release whatever the dragging state is, and m_dragging is left
    // untouched.
    if (button == Qt::RightButton) {
        sheet.ZoomOutAtPointer(client);
        return;
    }
    if (button != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    m_end = client;
    // Both extents must exceed kClickSlack in client pixels. A 30×3 drag counts as a click and
    // zooms in at the release point.
    if (std::abs(m_end.x() - m_start.x()) > kClickSlack &&
        std::abs(m_end.y() - m_start.y()) > kClickSlack) {
        // The corners are converted to world units and ordered with min/max, so any drag direction
        // gives a proper rect.
        const TRPoint a = sheet.ClientPointToWorld(m_start), b = sheet.ClientPointToWorld(m_end);
        sheet.ZoomToRect(
            {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    } else {
        sheet.ZoomInAtPointer(client);
    }
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

bool TZoomTool::KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers) {
    // Any other key is left unused; Escape is used and reported as such.
    if (key != Qt::Key_Escape) return false;
    sheet.FinishTool();
    return true;
}

void TZoomTool::Finish(TEditor& sheet) {
    sheet.RaiseToolDone();
}

void TZoomTool::End(TEditor& sheet) {
    // Clearing the flag and repainting removes a band left from an interrupted drag.
    m_dragging = false;
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

void TZoomTool::PaintOverlay(const TEditor&, QPainter& painter) const {
    if (!m_dragging) return;
    // save/restore keeps the dotted pen and empty brush from reaching later painting. A pen width
    // of 0 is Qt's cosmetic one-pixel pen.
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_start, m_end).normalized());
    painter.restore();
}
