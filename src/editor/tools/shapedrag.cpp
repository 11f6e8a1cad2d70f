// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/shapedrag.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/viewplan.h"
#include "elements/ellipse.h"
#include "elements/rectangle.h"
#include "elements/textrect.h"
#include "platform/messages.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

// The offset is taken in double from the anchor. With `square` the larger magnitude goes to both
// axes with each axis keeping its sign. For example, anchor (10,10) and `to` (4,13) give dx −6 and
// dy 3, which become −6 and 6.
TRRect TShapeDragTool::DragRect(TRPoint anchor, TRPoint to, bool square, bool centred) {
    double dx = double(to.X) - anchor.X, dy = double(to.Y) - anchor.Y;
    if (square) {
        const double m = std::max(std::fabs(dx), std::fabs(dy));
        dx = std::copysign(m, dx);
        dy = std::copysign(m, dy);
    }
    // A centred rect ignores the drag's direction: anchor (10,10) with dx −6, dy 6 gives
    // (4,4,16,16).
    if (centred) {
        return {float(anchor.X - std::fabs(dx)), float(anchor.Y - std::fabs(dy)),
                float(anchor.X + std::fabs(dx)), float(anchor.Y + std::fabs(dy))};
    }
    // min/max order the corners, so a drag up or to the left still yields Left <= Right and Top <=
    // Bottom: the example above gives (4,10,10,16).
    const double x2 = anchor.X + dx, y2 = anchor.Y + dy;
    return {float(std::min<double>(anchor.X, x2)), float(std::min<double>(anchor.Y, y2)),
            float(std::max<double>(anchor.X, x2)), float(std::max<double>(anchor.Y, y2))};
}

void TShapeDragTool::Press(TEditor& sheet) {
    if (Building(sheet)) return;
    // The previous selection is cleared before the new element is added.
    sheet.Selection().DeselectAll(false);
    m_anchor = m_cross.Point;
    // The element starts as a zero-size rect at the anchor; each Fit then grows it to the
    // crosshair.
    m_rect = {m_anchor.X, m_anchor.Y, m_anchor.X, m_anchor.Y};
    switch (m_kind) {
    case TKind::Rectangle:
        StartElement(sheet, std::make_unique<TRectangle>(m_rect));
        break;
    case TKind::Ellipse:
        StartElement(sheet, std::make_unique<TEllipse>(m_rect));
        break;
    case TKind::TextBox: {
        auto box = std::make_unique<TTextRect>();
        box->SetRect(m_rect);
        StartElement(sheet, std::move(box));
        break;
    }
    }
    // DraggingNew gates Drag, Release and PaintExtra, so none of them acts on a press that
    // returned early.
    sheet.DraggingNew = true;
    OverlayChanged(sheet);
}

// The last element of sheet.Elements is taken as the one Press started, and the static_casts rely
// on its type matching m_kind.
void TShapeDragTool::Fit(TEditor& sheet) {
    // SHIFT squares only rectangles and ellipses. A text box is never squared, and never centred
    // either, since `centred` tests only the two shape kinds.
    const bool shapes = m_kind != TKind::TextBox;
    const bool square = shapes && (sheet.KeyState() & Qt::ShiftModifier);
    const bool centred = (m_kind == TKind::Rectangle && g_DrawingSettings.RectFromCentre) ||
                         (m_kind == TKind::Ellipse && g_DrawingSettings.CircleFromCentre);
    m_rect = DragRect(m_anchor, m_cross.Point, square, centred);
    TElement& e = *sheet.Elements.back();
    switch (m_kind) {
    case TKind::Rectangle:
        static_cast<TRectangle&>(e).SetRect(m_rect);
        break;
    case TKind::Ellipse:
        // An ellipse is rebuilt from its bounding rect instead of taking it through SetRect.
        static_cast<TEllipse&>(e).BuildFromRect(m_rect);
        break;
    case TKind::TextBox:
        static_cast<TTextRect&>(e).SetRect(m_rect);
        break;
    }
    OverlayChanged(sheet);
}

void TShapeDragTool::Drag(TEditor& sheet, bool held) {
    if (!held || !sheet.DraggingNew) return;
    Fit(sheet);
    TStatusTexts t;
    // X and Y are left as they are; DX and DY show the width and height, converted with the
    // sheet's scale.
    t.X = t.Y = kStatusUnchanged;
    t.DX = FormatReadout(double(m_rect.Right) - m_rect.Left, sheet.Scale);
    t.DY = FormatReadout(double(m_rect.Bottom) - m_rect.Top, sheet.Scale);
    t.Position = sheet.WorldToClientPoint(m_cross.Point);
    t.Zoom = sheet.Zoom;
    sheet.RaiseStatus(t);
}

// Minimum sizes per kind. A rectangle needs 1 unit on each side. An ellipse needs a diagonal of 2,
// so a flat 3×0 ellipse passes (hypot 3). A text box needs 10 on each side.
bool TShapeDragTool::Degenerate() const {
    const double w = double(m_rect.Right) - m_rect.Left, h = double(m_rect.Bottom) - m_rect.Top;
    switch (m_kind) {
    case TKind::Rectangle:
        return w < 1 || h < 1;
    case TKind::Ellipse:
        return std::hypot(w, h) < 2;
    case TKind::TextBox:
        return w < 10 || h < 10;
    }
    // Reached only for a value outside the enum, which counts as degenerate.
    return true;
}

void TShapeDragTool::Release(TEditor& sheet) {
    if (!sheet.DraggingNew) return;
    // A last Fit takes the final crosshair and key state.
    Fit(sheet);
    sheet.DraggingNew = false;
    if (Degenerate()) {
        DiscardLast(sheet);
    } else {
        TElement& drawn = *sheet.Elements.back();
        // A text box lays out its lines before it is committed.
        if (m_kind == TKind::TextBox) static_cast<TTextRect&>(drawn).LayoutLines();
        CommitLast(sheet);
        // A new box's text is typed in the properties panel next: the panel must show the box.
        if (m_kind == TKind::TextBox) sheet.Selection().SetSelected(drawn, true);
    }
    // Raised in both branches, so a discarded shape also updates listeners.
    sheet.RaiseSelectionChanged();
}

void TShapeDragTool::PaintExtra(const TEditor& sheet, QPainter& painter) const {
    if (!sheet.DraggingNew) return;
    // The size as dX/dY beside the crosshair.
    const QPoint at = sheet.WorldToClientPoint(m_cross.Point) + QPoint(12, -8);
    const QString text = GetMessage(5200) + QLatin1Char(' ') +
                         FormatReadout(double(m_rect.Right) - m_rect.Left, sheet.Scale) +
                         QLatin1Char(' ') + GetMessage(5201) + QLatin1Char(' ') +
                         FormatReadout(double(m_rect.Bottom) - m_rect.Top, sheet.Scale);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(at, text);
}
