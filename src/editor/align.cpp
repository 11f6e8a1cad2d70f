// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/align.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/component.h"

#include <algorithm>
#include <cmath>

namespace {
// Skips a zero offset so an element that stays put causes no repaint. Otherwise it invalidates the
// bounds before and after the move, so both the old and the new area are redrawn.
void moveElement(TEditor& sheet, TElement& e, TRPoint v) {
    if (v.X == 0 && v.Y == 0) return;
    sheet.InvalidateWorld(e.GetBounds());
    e.MoveBy(v);
    sheet.InvalidateWorld(e.GetBounds());
}

// Both centres take bounds that were normalized first, so Left is at most Right. For example, Left
// 10 and Right 30 give 20.
float centreX(const TRRect& r) {
    return (r.Left + r.Right) / 2;
}
float centreY(const TRRect& r) {
    return (r.Top + r.Bottom) / 2;
}

// Moves each element by the offset its bounds ask for, between hidden and shown handles; false
// (and no undo step) when nothing needs to move.
template <class Offset>
bool moveAll(TEditor& sheet, const std::vector<TElement*>& list, Offset offset) {
    // All bounds are gathered and normalized before any offset is asked for, so every offset
    // callback sees the positions from before anything moved.
    std::vector<TRRect> bounds;
    bounds.reserve(list.size());
    for (TElement* e : list)
        bounds.push_back(NormalizedRect(e->GetBounds()));
    std::vector<TRPoint> offsets;
    offsets.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        offsets.push_back(offset(i, bounds));
    // Every offset is checked before anything changes, so a selection that is already aligned
    // records no undo step and repaints nothing.
    if (std::all_of(offsets.begin(), offsets.end(),
                    [](const TRPoint& v) { return v.X == 0 && v.Y == 0; }))
        return false;
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    for (size_t i = 0; i < list.size(); ++i)
        moveElement(sheet, *list[i], offsets[i]);
    sel.ShowAllHandles();
    return true;
}
} // namespace

bool AlignToGrid(TEditor& sheet) {
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    if (list.empty() || sheet.GridSize <= 0) return false;
    const double g = sheet.GridSize;
    // Keeps only what is left of d after whole grid steps, rounded to the nearest step. With g =
    // 10, d = 23 gives 3, while d = -4 stays -4.
    auto reduce = [g](double d) { return float(d - std::nearbyint(d / g) * g); };
    const bool moved = moveAll(sheet, list, [&](size_t i, const std::vector<TRRect>&) {
        // A component's anchor is shifted by its AnchorOffset before snapping, so the shifted
        // point is the one that lands on the grid.
        TRPoint a = list[i]->GetGridAnchor();
        if (const auto* c = dynamic_cast<const TComponent*>(list[i])) {
            a.X += c->AnchorOffset.X;
            a.Y += c->AnchorOffset.Y;
        }
        const TRPoint s = sheet.SnapToGrid(a, true);
        return TRPoint{reduce(double(s.X) - a.X), reduce(double(s.Y) - a.Y)};
    });
    // Selection-changed is raised only when some element actually moved.
    if (moved) sheet.RaiseSelectionChanged();
    return moved;
}

bool AlignSelection(TEditor& sheet, TAlignKind kind) {
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    // Kinds outside 1-6 are refused, so the distribution kinds 7 and 8 return false here.
    if (list.size() < 2 || int(kind) < 1 || int(kind) > 6) return false;
    TRRect u{};
    const bool moved = moveAll(sheet, list, [&](size_t i, const std::vector<TRRect>& b) {
        // This relies on moveAll asking for index 0 first and in order, so the union is ready
        // before any later element's offset is computed.
        if (i == 0) { // the union of the bounds before anything moved
            u = b.front();
            for (const TRRect& r : b)
                u = UnionRect(u, r);
        }
        const TRRect& r = b[i];
        switch (kind) {
        case TAlignKind::Top:
            return TRPoint{0, u.Top - r.Top};
        case TAlignKind::Bottom:
            return TRPoint{0, u.Bottom - r.Bottom};
        case TAlignKind::Left:
            // For example, a union with Left 10 and an element with Left 25 give an offset of -15
            // on X.
            return TRPoint{u.Left - r.Left, 0};
        case TAlignKind::Right:
            return TRPoint{u.Right - r.Right, 0};
        case TAlignKind::CenterHorizontal:
            // For example, a union spanning 0 to 100 (centre 50) and an element spanning 20 to 40
            // (centre 30) give +20.
            return TRPoint{centreX(u) - centreX(r), 0};
        case TAlignKind::CenterVertical:
            return TRPoint{0, centreY(u) - centreY(r)};
        default:
            return TRPoint{};
        }
    });
    return moved;
}

bool DistributeSelection(TEditor& sheet, TAlignKind kind) {
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    const bool horizontal = kind == TAlignKind::DistributeHorizontal;
    if (list.size() < 3 || (!horizontal && kind != TAlignKind::DistributeVertical)) return false;
    std::vector<float> centre;
    for (TElement* e : list) {
        const TRRect r = NormalizedRect(e->GetBounds());
        centre.push_back(horizontal ? centreX(r) : centreY(r));
    }
    // By centre; equal centres keep the selection's order.
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return centre[a] < centre[b]; });
    const size_t n = order.size();
    const double first = centre[order.front()];
    // Centres 0, 10 and 40 (n = 3) give a step of 20, so the middle element gets a shift of +10.
    const double step = (double(centre[order.back()]) - first) / double(n - 1);
    // The first and last elements along the axis keep a shift of 0. When all centres are equal,
    // the step is 0 and moveAll returns false.
    std::vector<float> shift(list.size(), 0);
    for (size_t pos = 1; pos + 1 < n; ++pos)
        shift[order[pos]] = float(first + double(pos) * step - centre[order[pos]]);
    const bool moved = moveAll(sheet, list, [&](size_t i, const std::vector<TRRect>&) {
        return horizontal ? TRPoint{shift[i], 0} : TRPoint{0, shift[i]};
    });
    return moved;
}
