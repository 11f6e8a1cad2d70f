// SPDX-License-Identifier: GPL-3.0-or-later
// The geometric commands on the selection: nudging with the arrow keys, rotating, scaling and
// mirroring.
#include "editor/transformcommands.h"

#include <cmath>

#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/transformdrag.h"
#include "editor/viewsettings.h"
#include "elements/element.h"
#include "elements/textsettings.h"
#include "platform/messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TTransformDialogValues g_TransformDialogValues;

void RotateElements(const std::vector<TElement*>& elements, TRPoint pivot, double degrees,
                    bool single, bool shift) {
    const TTextTransformScope texts({shift, single, false});
    const double radians = degrees * std::numbers::pi / 180;
    for (TElement* e : elements)
        e->RotateAt(pivot, radians);
}

namespace {

TRPoint centre(const TRRect& r) {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The frame every geometric command runs in: refused while a button is held or with nothing
// selected; one undo step; handles hidden and shown again; every changed element repainted
// before and after; the properties panel and the host hear of it.
template <typename F> void selectionCommand(TEditor& sheet, F&& change) {
    // An element under construction belongs to its tool until it is finished; pasted elements
    // being placed to the placing.
    if (sheet.MouseButtonHeld() || sheet.ElementUnderConstruction || sheet.DraggingNew ||
        sheet.Mode == TToolMode::Placing)
        return;
    TSelection& sel = sheet.Selection();
    const std::vector<TElement*> list = sel.SelectedList();
    if (list.empty()) return;
    sheet.RecordUndo();
    sel.HideHandles();
    for (TElement* e : list)
        sheet.InvalidateWorld(e->GetBounds());
    change(list);
    for (TElement* e : list)
        sheet.InvalidateWorld(e->GetBounds());
    sel.ShowAllHandles();
    sheet.RaiseRefreshProperties();
    sheet.RaiseSelectionChanged();
}

// The pivot of rotating and mirroring: the centre of the selection box on the grid (not with
// CTRL held or grid snap off).
TRPoint pivotOf(const TEditor& sheet, const std::vector<TElement*>& list) {
    return sheet.SnapToGrid(centre(SelectionBounds(list, false)));
}

bool shiftHeld(const TEditor& sheet) {
    return sheet.KeyState() & Qt::ShiftModifier;
}

} // namespace

void TEditor::RotateSelection(double degrees) {
    // A whole turn changes nothing and must not leave an undo step.
    if (std::fmod(degrees, 360.0) == 0) return;
    const bool single = Selection().SingleElementSelected();
    selectionCommand(*this, [&](const std::vector<TElement*>& list) {
        RotateElements(list, pivotOf(*this, list), degrees, single, shiftHeld(*this));
    });
}

void TEditor::MirrorHorizontal() {
    const bool single = Selection().SingleElementSelected();
    selectionCommand(*this, [&](const std::vector<TElement*>& list) {
        const TRPoint pivot = pivotOf(*this, list);
        const TTextTransformScope texts({shiftHeld(*this), single, false});
        for (TElement* e : list)
            e->MirrorX(pivot);
    });
}

void TEditor::MirrorVertical() {
    const bool single = Selection().SingleElementSelected();
    selectionCommand(*this, [&](const std::vector<TElement*>& list) {
        const TRPoint pivot = pivotOf(*this, list);
        const TTextTransformScope texts({shiftHeld(*this), single, false});
        for (TElement* e : list)
            e->MirrorY(pivot);
    });
}

void TEditor::ScaleSelection(double percent) {
    const double p = percent / 100;
    const double w = SheetWidth * 10.0, h = SheetHeight * 10.0;
    // 100 % only brings back a selection lying wholly beside the sheet; otherwise it changes
    // nothing and must not leave an undo step.
    if (percent == 100) {
        const std::vector<TElement*> list = Selection().SelectedList();
        const TRRect b = SelectionBounds(list, true);
        if (list.empty() || !(b.Right < 0 || b.Left > w || b.Bottom < 0 || b.Top > h)) return;
    }
    selectionCommand(*this, [&](const std::vector<TElement*>& list) {
        const TRRect b0 = SelectionBounds(list, true);
        const TRPoint c0 = centre(b0);
        for (TElement* e : list)
            e->ScaleAt({b0.Left, b0.Top}, p, p);
        // The geometric centre stays, whatever each element made of the factors.
        const TRPoint c1 = centre(SelectionBounds(list, true));
        const TRPoint back{c0.X - c1.X, c0.Y - c1.Y};
        if (back.X != 0 || back.Y != 0)
            for (TElement* e : list)
                e->MoveBy(back);
        // Only a selection left wholly beside the sheet is brought back to its edge.
        const TRRect b2 = SelectionBounds(list, true);
        double dx = 0, dy = 0;
        if (b2.Right < 0) dx = -double(b2.Left);
        if (b2.Left > w) dx = w - b2.Right + dx;
        if (b2.Bottom < 0) dy = -double(b2.Top);
        if (b2.Top > h) dy = h - b2.Bottom + dy;
        if (dx != 0 || dy != 0)
            for (TElement* e : list)
                e->MoveBy({float(dx), float(dy)});
    });
}

void TEditor::AskRotate() {
    if (MouseButtonHeld() || Selection().SelectedList().empty() || !AskNumber) return;
    const std::optional<double> v =
        AskNumber(*this, GetMessage(5161) + QStringLiteral(" ... \u00B0"),
                  g_TransformDialogValues.Angle, -360, 360);
    if (!v) return;
    g_TransformDialogValues.Angle = *v;
    RotateSelection(*v);
}

void TEditor::AskScale() {
    if (MouseButtonHeld() || Selection().SelectedList().empty() || !AskNumber) return;
    const std::optional<double> v = AskNumber(*this, GetMessage(5162) + QStringLiteral(" ... %"),
                                              g_TransformDialogValues.Percent, 20, 500);
    if (!v) return;
    g_TransformDialogValues.Percent = *v;
    ScaleSelection(*v);
}

bool TEditor::NudgeSelection(int direction) {
    if (MouseButtonHeld() || ElementUnderConstruction || DraggingNew ||
        Mode == TToolMode::Placing || direction < 1 ||
        direction > 4)
        return false;
    TSelection& sel = Selection();
    const std::vector<TElement*> list = sel.SelectedList();
    const bool grid = g_SheetViewSettings.GridSnap && !(KeyState() & Qt::ControlModifier);
    const float step = grid && GridSize > 0 ? float(GridSize) : 1.0f;
    if (list.empty()) {
        // Selected magnet lines move instead, without an undo step.
        if (NudgeMagnetLines(*this, direction, step)) return false;
        constexpr int kScrollStep = 40;
        static const QPoint steps[] = {
            {kScrollStep, 0}, {-kScrollStep, 0}, {0, kScrollStep}, {0, -kScrollStep}};
        ScrollTo(Scroll() + steps[direction - 1]);
        return false;
    }
    const TRRect box = SelectionBounds(list, false);
    const float w = float(SheetWidth) * 10, h = float(SheetHeight) * 10;
    TRPoint v;
    switch (direction) {
    case 1:
        if (box.Right + step > w) return false;
        v = {step, 0};
        break;
    case 2:
        if (box.Left - step < 0) return false;
        v = {-step, 0};
        break;
    case 3:
        if (box.Bottom + step > h) return false;
        v = {0, step};
        break;
    default:
        if (box.Top - step < 0) return false;
        v = {0, -step};
        break;
    }
    TMovePlan plan = PrepareMove(*this, list, false, false);
    plan.Points.clear();
    RecordUndo();
    sel.HideHandles();
    MoveWithRubberBand(*this, list, plan, v);
    sel.ShowAllHandles();
    return true;
}
