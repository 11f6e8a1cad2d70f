// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

// Dimensions are placed by their defining points: the first click starts one of the chosen kind
// with every point at the crosshair, the second fixes the second point (radial and diameter
// dimensions end there), the third places the dimension line (or the second leg of an angle).
class TDimensionTool : public TDrawTool {
public:
    // Clicks taken by the dimension under construction (0 to 2).
    int Clicks() const { return m_clicks; }

protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void FinishElement(TEditor& sheet) override;

private:
    void Follow(TEditor& sheet);
    void Complete(TEditor& sheet);

    int m_clicks = 0;
};
