// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/tool.h"

// Dragging the user origin from the rulers' corner: the origin follows the pointer, snapped to
// the grid, and the rulers and the read-out follow it.
class TOriginDragTool : public TTool {
public:
    void Begin(TEditor& sheet) override;
    void MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys) override;
    void End(TEditor& sheet) override;
};
