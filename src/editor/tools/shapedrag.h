// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

// Rectangles, ellipses and text boxes are dragged out from a start point to the crosshair; the
// tool stays active after each one.
class TShapeDragTool : public TDrawTool {
public:
    enum class TKind { Rectangle, Ellipse, TextBox };
    explicit TShapeDragTool(TKind kind) : m_kind(kind) {}

    // The rectangle an element is fitted into for a drag from `anchor` to `to`: with `square`
    // the larger offset serves both axes (keeping the drag's direction), with `centred` the
    // anchor is the centre.
    static TRRect DragRect(TRPoint anchor, TRPoint to, bool square, bool centred);

protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void Release(TEditor& sheet) override;
    void PaintExtra(const TEditor& sheet, QPainter& painter) const override;

private:
    void Fit(TEditor& sheet);
    bool Degenerate() const;

    TKind m_kind;
    TRPoint m_anchor;
    TRRect m_rect;
};
