// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/freehand.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/polyline.h"

#include <algorithm>
#include <cmath>

// A press while an element is already being built is ignored.
void TFreehandTool::Press(TEditor& sheet) {
    if (Building(sheet)) return;
    sheet.Selection().DeselectAll(false);
    auto line = std::make_unique<TPolyLine>();
    line->ApplyStyle(g_FreehandStyle);
    line->Points = {m_cross.Point};
    StartElement(sheet, std::move(line));
    sheet.DraggingNew = true;
    OverlayChanged(sheet);
}

void TFreehandTool::Drag(TEditor& sheet, bool held) {
    if (!held || !sheet.DraggingNew) return;
    TRPointArray& pts = static_cast<TPolyLine&>(*sheet.Elements.back()).Points;
    // Steps of a few pixels keep the line smooth without a point per mouse event.
    const double step = std::max(5.0 / sheet.Zoom, 2.0);
    const TRPoint& last = pts.back();
    const TRPoint p = m_cross.Point;
    // Moving beyond the step on either axis alone adds a point.
    if (std::fabs(double(p.X) - last.X) > step || std::fabs(double(p.Y) - last.Y) > step) {
        pts.push_back(p);
        OverlayChanged(sheet);
    }
}

void TFreehandTool::Release(TEditor& sheet) {
    if (!sheet.DraggingNew) return;
    sheet.DraggingNew = false;
    // A click without movement leaves one point; that line is dropped and leaves no undo step.
    if (static_cast<TPolyLine&>(*sheet.Elements.back()).PointCount() < 2)
        DiscardLast(sheet);
    else
        CommitLast(sheet);
    sheet.RaiseSelectionChanged();
}
