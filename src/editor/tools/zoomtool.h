// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/tool.h"

// Zooming: a left click zooms in at the pointer, a right click out, a dragged rectangle fills
// the view.
class TZoomTool : public TTool {
public:
    void Begin(TEditor& sheet) override;
    void MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                   Qt::KeyboardModifiers keys) override;
    void MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys) override;
    void MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                 Qt::KeyboardModifiers keys) override;
    bool KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) override;
    void Finish(TEditor& sheet) override;
    void End(TEditor& sheet) override;
    void PaintOverlay(const TEditor& sheet, QPainter& painter) const override;

    // A press-and-release this many pixels apart or less in either direction is a click.
    static constexpr int kClickSlack = 4;

private:
    QPoint m_start, m_end;
    bool m_dragging = false;
};
