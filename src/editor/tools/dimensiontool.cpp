// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/dimensiontool.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/dimension.h"

// The first press starts a dimension; later presses advance the one under construction.
// Deselecting first keeps the new dimension the only thing being edited.
void TDimensionTool::Press(TEditor& sheet) {
    if (!sheet.ElementUnderConstruction) {
        sheet.Selection().DeselectAll(false);
        auto d = std::make_unique<TDimension>();
        const int kind = g_DrawingSettings.DimensionKind;
        // A configured kind outside bkStandard..bkAngle falls back to 0.
        d->Kind = quint8(kind >= TDimension::bkStandard && kind <= TDimension::bkAngle ? kind : 0);
        d->ShowDiameter = d->Kind == TDimension::bkDiameter;
        if (d->Kind == TDimension::bkAngle) d->Suffix = QStringLiteral("°");
        // All defining points start at the crosshair, so the first Follow moves only B away from
        // A.
        d->A = d->B = d->C = d->LinePos = m_cross.Point;
        d->Offset = 0;
        StartElement(sheet, std::move(d));
        sheet.ElementUnderConstruction = true;
        m_clicks = 1;
        sheet.RaiseSelectionChanged();
        sheet.RaiseBusy(true);
        OverlayChanged(sheet);
        return;
    }
    // Follow runs first so the click's own position is taken before the click is counted.
    Follow(sheet);
    auto& d = static_cast<TDimension&>(*sheet.Elements.back());
    const bool twoPoints = d.Kind == TDimension::bkRadial || d.Kind == TDimension::bkDiameter;
    // Radial and diameter dimensions need two clicks and complete here; the other kinds wait for a
    // third click.
    if (m_clicks == 1 && !twoPoints) {
        m_clicks = 2;
        return;
    }
    Complete(sheet);
}

// Before the second click, B follows the pointer and a non-angle dimension line stays midway
// between A and B. After it, an angle moves A (its other leg) and every other kind moves the
// dimension line.
void TDimensionTool::Follow(TEditor& sheet) {
    auto& d = static_cast<TDimension&>(*sheet.Elements.back());
    const TRPoint p = m_cross.Point;
    if (m_clicks == 1) {
        d.B = p;
        if (d.Kind != TDimension::bkAngle) d.LinePos = Midpoint(d.A, d.B);
    } else if (d.Kind == TDimension::bkAngle) {
        d.A = p;
    } else {
        d.LinePos = p;
    }
    // A dimension of two equal points has no direction yet; the layout waits for one.
    if (!ExactlySamePoint(d.A, d.B)) d.GripsChanged();
    OverlayChanged(sheet);
}

void TDimensionTool::Drag(TEditor& sheet, bool) {
    if (sheet.ElementUnderConstruction) Follow(sheet);
}

// The layout and value are updated before CommitLast invalidates the element's bounds, so the
// repaint covers the final shape.
void TDimensionTool::Complete(TEditor& sheet) {
    sheet.ElementUnderConstruction = false;
    m_clicks = 0;
    auto& d = static_cast<TDimension&>(*sheet.Elements.back());
    d.GripsChanged();
    d.UpdateValue(sheet.Scale);
    CommitLast(sheet);
    sheet.RaiseBusy(false);
}

void TDimensionTool::FinishElement(TEditor& sheet) {
    // An unfinished dimension is dropped.
    sheet.ElementUnderConstruction = false;
    m_clicks = 0;
    DiscardLast(sheet);
    sheet.RaiseBusy(false);
}
