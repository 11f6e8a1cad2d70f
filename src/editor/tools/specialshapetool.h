// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

// Ready-made figures (the special shapes) are dragged out like rectangles: the figure chosen in
// the tool button's menu is fitted into the rectangle from the start point to the crosshair.
class TSpecialShapeTool : public TDrawTool {
protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void Release(TEditor& sheet) override;
    void PaintExtra(const TEditor& sheet, QPainter& painter) const override;

private:
    void Fit(TEditor& sheet);

    TRPoint m_anchor;
    TRPoint m_corner; // the opposite corner: the crosshair, made square with SHIFT
};
