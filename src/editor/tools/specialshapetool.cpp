// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/specialshapetool.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/specialshapes.h"
#include "editor/viewplan.h"
#include "elements/shape.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void TSpecialShapeTool::Press(TEditor& sheet) {
    if (Building(sheet)) return;
    // When no element is created, the press does nothing: the selection stays and DraggingNew
    // remains false, so Drag and Release ignore the gesture.
    TElementPtr shape = CreateSpecialShape(g_SpecialShapes, g_ShapeStyle);
    if (!shape) return;
    sheet.Selection().DeselectAll(false);
    // Both corners start at the crosshair, and the Fit below sizes the new figure to that
    // zero-size rect at once.
    m_anchor = m_corner = m_cross.Point;
    StartElement(sheet, std::move(shape));
    sheet.DraggingNew = true;
    Fit(sheet);
}

void TSpecialShapeTool::Fit(TEditor& sheet) {
    // Unlike TShapeDragTool::DragRect, the corner is not normalised: anchor and corner go to
    // FitSpecialShape as given, so the drag's direction reaches the figure.
    double dx = double(m_cross.Point.X) - m_anchor.X, dy = double(m_cross.Point.Y) - m_anchor.Y;
    if (sheet.KeyState() & Qt::ShiftModifier) {
        // Square, keeping the direction of the drag (it turns arrows and slants).
        const double m = std::max(std::fabs(dx), std::fabs(dy));
        // For example, dx 5 and dy −9 give m 9, so the corner becomes anchor + (9, −9).
        dx = std::copysign(m, dx);
        dy = std::copysign(m, dy);
    }
    m_corner = {float(m_anchor.X + dx), float(m_anchor.Y + dy)};
    FitSpecialShape(*sheet.Elements.back(), g_SpecialShapes, m_anchor.X, m_anchor.Y, m_corner.X,
                    m_corner.Y);
    OverlayChanged(sheet);
}

void TSpecialShapeTool::Drag(TEditor& sheet, bool held) {
    if (!held || !sheet.DraggingNew) return;
    Fit(sheet);
    TStatusTexts t;
    t.X = t.Y = kStatusUnchanged;
    // fabs is needed because the corner may lie above or left of the anchor.
    t.DX = FormatReadout(std::fabs(double(m_corner.X) - m_anchor.X), sheet.Scale);
    t.DY = FormatReadout(std::fabs(double(m_corner.Y) - m_anchor.Y), sheet.Scale);
    t.Position = sheet.WorldToClientPoint(m_cross.Point);
    t.Zoom = sheet.Zoom;
    sheet.RaiseStatus(t);
}

void TSpecialShapeTool::Release(TEditor& sheet) {
    if (!sheet.DraggingNew) return;
    Fit(sheet);
    sheet.DraggingNew = false;
    const double w = std::fabs(double(m_corner.X) - m_anchor.X);
    const double h = std::fabs(double(m_corner.Y) - m_anchor.Y);
    // Both extents must reach 2: a 30×1 drag is discarded.
    if (w < 2 || h < 2) {
        DiscardLast(sheet);
    } else {
        CommitLast(sheet);
        // The last element is selected, which is taken to be the figure just committed.
        sheet.Selection().SetSelected(*sheet.Elements.back(), true);
    }
    sheet.RaiseSelectionChanged();
}

void TSpecialShapeTool::PaintExtra(const TEditor& sheet, QPainter& painter) const {
    if (!sheet.DraggingNew) return;
    // The dragged rectangle as a rubber band around the figure.
    const QPoint a = sheet.WorldToClientPoint(m_anchor), b = sheet.WorldToClientPoint(m_corner);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 255), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // normalized() gives a positive-size rect when the drag went up or left.
    painter.drawRect(QRect(a, b).normalized());
}
