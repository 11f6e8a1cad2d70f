// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

// Lines, polygons and Bezier curves are built click by click: the last point floats with the
// pointer until the next click fixes it; the right button or ESC finishes the element.
class TPathTool : public TDrawTool {
public:
    enum class TKind { Line, Polygon, Bezier };
    explicit TPathTool(TKind kind) : m_kind(kind) {}

    // 0 free, 1 horizontal first, 2 vertical first (the line tool; SPACE cycles it).
    int OrthoRouting() const { return m_ortho; }

    bool KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) override;

protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void FinishElement(TEditor& sheet) override;

private:
    TRPointArray& Points(TEditor& sheet) const;
    // Where the floating point goes for the pointer's position; puts the corner of orthogonal
    // routing before it when one is needed.
    void Follow(TEditor& sheet);

    TKind m_kind;
    int m_ortho = 0;
    bool m_corner = false; // the point before the floating one is the routing corner
};
