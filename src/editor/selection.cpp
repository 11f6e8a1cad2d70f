// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/selection.h"

#include "editor/editor.h"
#include "editor/hitindex.h"
#include "elements/group.h"
#include "elements/ellipse.h"

#include <algorithm>

namespace {
// Screen bounds are grown by this before a point or rectangle is tested.
constexpr int kHitTolerance = 4;

void collectSelected(const TElementList& list, std::vector<TElement*>& out) {
    // A selected element is taken whole. Only unselected groups are searched for selected members,
    // so a selected group's members are not listed again.
    for (const TElementPtr& e : list) {
        if (e->Selected)
            out.push_back(e.get());
        else if (auto* g = dynamic_cast<TGroup*>(e.get()))
            collectSelected(g->Children, out);
    }
}

bool clearSelected(TElementList& list) {
    bool any = false;
    // Every group is searched, selected or not, so no selected member is left. The result tells
    // whether anything needs repainting.
    for (const TElementPtr& e : list) {
        if (e->Selected) {
            e->SetSelected(false);
            any = true;
        }
        if (auto* g = dynamic_cast<TGroup*>(e.get())) any |= clearSelected(g->Children);
    }
    return any;
}

bool onLayer(const TElement& e, int layer) {
    return int(e.FormLayer) == layer;
}

bool within(const TIRect& r, QPoint p) {
    // The test is half-open: the right and bottom edges are outside.
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

bool pointHits(const TView& view, const TElement& e, QPoint p) {
    // A RangeError from bounds or hit code counts as a miss, so one element cannot abort the whole
    // test.
    try {
        if (e.TypeCode == etEllipse) {
            // An arc is only hit inside the box of its whole ellipse.
            const auto& k = static_cast<const TEllipse&>(e);
            const TIRect whole = view.HitRectOf(NormalizedRect(BoundsOf(k.Outline)));
            if (!within(whole.Inflated(kHitTolerance), p)) return false;
        }
        // The cheap inflated-rectangle test runs before the element's precise HitPoint.
        return within(e.GetScreenRect(view).Inflated(kHitTolerance), p) && e.HitPoint(view, p);
    } catch (const RangeError&) {
        return false;
    }
}

// The groups on the way from the list down to the element, outermost first.
bool pathTo(const TElementList& list, const TElement& target, std::vector<TGroup*>& path) {
    for (const TElementPtr& e : list) {
        if (e.get() == &target) return true;
        if (auto* g = dynamic_cast<TGroup*>(e.get())) {
            // Each group is pushed before the search descends into it and popped when the search
            // fails. On true the path holds the whole chain; on false it is as it was.
            path.push_back(g);
            if (pathTo(g->Children, target, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

} // namespace

TRRect SelectionBounds(const std::vector<TElement*>& list, bool geometric) {
    if (list.empty()) return {};
    // The global bounds mode is saved and restored around the loop, so callers keep their own
    // setting. An empty list gives a default rectangle.
    const bool saved = g_BoundsWithoutWidth;
    g_BoundsWithoutWidth = geometric;
    // Every bounds rectangle is normalized before the union, so swapped edges cannot shrink the
    // box.
    TRRect box = NormalizedRect(list.front()->GetBounds());
    for (size_t i = 1; i < list.size(); ++i)
        box = UnionRect(box, NormalizedRect(list[i]->GetBounds()));
    g_BoundsWithoutWidth = saved;
    return box;
}

std::vector<TElement*> TSelection::SelectedList() const {
    std::vector<TElement*> out;
    collectSelected(m_sheet.Elements, out);
    return out;
}

bool TSelection::SingleElementSelected() const {
    const std::vector<TElement*> list = SelectedList();
    // A group or a component never counts as a single element.
    return list.size() == 1 && list.front()->TypeCode != etGroup &&
           list.front()->TypeCode != etComponent;
}

void TSelection::SetSelected(TElement& e, bool on) {
    // An unchanged flag costs no repaint.
    if (e.Selected == on) return;
    e.SetSelected(on);
    m_sheet.InvalidateWorld(e.GetBounds());
}

void TSelection::DeselectAll(bool notify) {
    // Handles are hidden first, so their old screen area is repainted.
    HideHandles();
    bool repaint = clearSelected(m_sheet.Elements);
    // Both magnet flag lists are cleared as well. A repaint is requested only when something was
    // actually set.
    for (std::vector<bool>* flags : {&m_sheet.MagnetSelectedV, &m_sheet.MagnetSelectedH})
        if (std::find(flags->begin(), flags->end(), true) != flags->end()) {
            flags->assign(flags->size(), false);
            repaint = true;
        }
    if (repaint) m_sheet.Invalidate();
    // With notify false, a caller that selects again (SelectNext, DeleteElements,
    // MoveElementsInside) raises a single change at the end.
    if (notify) m_sheet.RaiseSelectionChanged();
}

void TSelection::SelectAll() {
    // An element under construction is the tool's, not the selection's.
    if (m_sheet.MouseButtonHeld() || m_sheet.ElementUnderConstruction || m_sheet.DraggingNew)
        return;
    HideHandles();
    const int layer = m_sheet.ActiveLayer();
    // Only top-level elements on the active layer are selected; group members are not flagged one
    // by one.
    for (const TElementPtr& e : m_sheet.Elements)
        if (onLayer(*e, layer)) SetSelected(*e, true);
    ShowAllHandles();
    m_sheet.RaiseSelectionChanged();
}

void TSelection::SelectNext(bool backwards) {
    TElementList& list = m_sheet.Elements;
    const int n = int(list.size());
    const int layer = m_sheet.ActiveLayer();
    // The search starts from the first selected top-level element on the active layer.
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (list[size_t(i)]->Selected && onLayer(*list[size_t(i)], layer)) first = i;
    const int step = backwards ? -1 : 1;
    int i;
    if (first < 0)
        i = backwards ? n - 1 : 0;
    else
        i = (first + step + n) % n;
    // The other layer is skipped only as far as the list goes: no second wrap.
    while (i >= 0 && i < n && !onLayer(*list[size_t(i)], layer))
        i += step;
    // The old selection is cleared even when no element is found, and the change is raised either
    // way.
    DeselectAll(false);
    if (i >= 0 && i < n) {
        SetSelected(*list[size_t(i)], true);
        ShowAllHandles();
    }
    m_sheet.RaiseSelectionChanged();
}

TSelection::TSelection(TEditor& sheet) : m_sheet(sheet), m_hitIndex(std::make_unique<THitIndex>()) {}

TSelection::~TSelection() = default;

TElement* TSelection::HitTest(QPoint client, const TElementList* list) const {
    // A null list means the sheet's top-level elements. The hit index is used only then, and falls
    // back to a full scan when Candidates returns false.
    const TElementList& elements = list ? *list : m_sheet.Elements;
    const TView view = m_sheet.View();
    const int layer = m_sheet.ActiveLayer();
    std::vector<int> near;
    const bool indexed =
        !list && m_hitIndex->Candidates(m_sheet, client, kHitTolerance, near);
    auto hits = [&](const TElement& e, bool dots) {
        return (e.TypeCode == etJunctionDot) == dots && onLayer(e, layer) &&
               pointHits(view, e, client);
    };
    // Topmost first; the index hands over the few elements whose rectangle holds the point.
    auto topmost = [&](bool dots) -> TElement* {
        if (indexed) {
            for (int i : near)
                if (hits(*elements[i], dots)) return elements[i].get();
            return nullptr;
        }
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (hits(**it, dots)) return it->get();
        return nullptr;
    };
    // Junction dots sit on lines drawn later and must stay reachable.
    TElement* found = topmost(true);
    if (!found) found = topmost(false);
    // With Alt held, a hit group is searched through its children, recursively. When no child is
    // hit, the group itself is returned.
    if (found && found->TypeCode == etGroup && (m_sheet.KeyState() & Qt::AltModifier)) {
        if (TElement* inner = HitTest(client, &static_cast<TGroup*>(found)->Children))
            return inner;
    }
    return found;
}

void TSelection::SelectInRect(const QRect& client, TElementList* list) {
    TElementList& elements = list ? *list : m_sheet.Elements;
    const QRect n = client.normalized();
    // The right and bottom edges are exclusive, matching `within`.
    const TIRect r{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
    const TView view = m_sheet.View();
    const int layer = m_sheet.ActiveLayer();
    // Ctrl passes `enclose` to HitRect. Alt descends into groups, selecting their members instead
    // of the group.
    const bool enclose = m_sheet.KeyState() & Qt::ControlModifier;
    const bool alt = m_sheet.KeyState() & Qt::AltModifier;
    for (const TElementPtr& e : elements) {
        if (!onLayer(*e, layer)) continue;
        try {
            if (!e->GetScreenRect(view).Inflated(kHitTolerance).Intersects(r)) continue;
            if (alt && e->TypeCode == etGroup)
                SelectInRect(client, &static_cast<TGroup&>(*e).Children);
            else if (e->HitRect(view, r, enclose))
                SetSelected(*e, true);
        } catch (const RangeError&) {
        }
    }
}

void TSelection::DeselectWithGroups(TElement& e) {
    std::vector<TGroup*> groups;
    // When the element is not found, the path stays empty and only the element is deselected.
    pathTo(m_sheet.Elements, e, groups);
    SetSelected(e, false);
    for (TGroup* g : groups) {
        if (!g->Selected) continue;
        // The group's own flag only: its other members stay selected one by one.
        g->Selected = false;
        m_sheet.InvalidateWorld(g->GetBounds());
    }
}

void TSelection::ShowHandles() {
    const std::vector<TElement*> list = SelectedList();
    if (list.empty()) return;
    // Unlike GeometricBounds, the handle box includes line widths.
    m_handles.Box = SelectionBounds(list, false);
    m_handles.Shown = true;
    m_sheet.Invalidate(m_handles.ScreenArea(m_sheet.View()));
}

void TSelection::ShowNodeHandles() {
    // The node handles are cleared first, so they stay hidden unless exactly one element is
    // selected and it has nodes.
    m_nodes.Clear();
    m_nodes.Shown = false;
    const std::vector<TElement*> list = SelectedList();
    if (list.size() != 1) return;
    m_nodes.Fill(*list.front());
    if (m_nodes.NodeCount() == 0) return;
    m_nodes.Shown = true;
    m_sheet.Invalidate(m_nodes.ScreenArea(m_sheet.View()));
}

void TSelection::SetDeviceScale(double scale) {
    if (m_handles.DeviceScale == scale && m_nodes.DeviceScale == scale) return;
    // The shown states are remembered, the handles hidden, then shown again at the new scale. Both
    // the old and the new areas are repainted.
    const bool handles = m_handles.Shown, nodes = m_nodes.Shown;
    HideHandles();
    m_handles.DeviceScale = m_nodes.DeviceScale = scale;
    if (handles) ShowHandles();
    if (nodes) ShowNodeHandles();
}

void TSelection::HideHandles() {
    const TView view = m_sheet.View();
    // The areas are invalidated while still marked shown, so the old screen area is repainted.
    if (m_handles.Shown) m_sheet.Invalidate(m_handles.ScreenArea(view));
    if (m_nodes.Shown) m_sheet.Invalidate(m_nodes.ScreenArea(view));
    m_handles.Shown = false;
    m_nodes.Shown = false;
}

// ---------------------------------------------------------------------------------------------
// Elements outside the sheet

std::vector<TElement*> CheckOutside(const TSheet& sheet, const TElement* only) {
    // Sheet size times 10 gives world units. Example: a width of 210 gives 2100.
    const float w = float(sheet.SheetWidth) * 10, h = float(sheet.SheetHeight) * 10;
    std::vector<TElement*> out;
    for (const TElementPtr& e : sheet.Elements) {
        if (only && e.get() != only) continue;
        const TRRect b = NormalizedRect(e->GetBounds());
        // Only elements lying wholly outside count; bounds that touch or cross an edge stay
        // inside.
        if (b.Right < 0 || b.Bottom < 0 || b.Left > w || b.Top > h) out.push_back(e.get());
    }
    return out;
}

void MoveInside(const TSheet& sheet, TElement& e) {
    const float w = float(sheet.SheetWidth) * 10, h = float(sheet.SheetHeight) * 10;
    const TRRect b = NormalizedRect(e.GetBounds());
    TRPoint v;
    // Example: Left -300 and Right -50 give v.X = 300, so the left edge lands at 0. With w = 2100,
    // Left 2200 and Right 2400 give v.X = -300, so the right edge lands at w.
    if (b.Right < 0) v.X = -b.Left;
    if (b.Bottom < 0) v.Y = -b.Top;
    if (b.Left > w) v.X = w - b.Right;
    if (b.Top > h) v.Y = h - b.Bottom;
    if (v.X != 0 || v.Y != 0) e.MoveBy(v);
}

void DeleteElements(TEditor& sheet, const std::vector<TElement*>& elements) {
    if (elements.empty()) return;
    // The undo step is recorded before anything changes. Bounds are invalidated while the pointers
    // are still valid, before the erase.
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.DeselectAll(false);
    for (TElement* e : elements)
        sheet.InvalidateWorld(e->GetBounds());
    // Only top-level elements are erased, matched by pointer.
    sheet.Elements.EraseIf([&](const TElementPtr& item) {
        return std::find(elements.begin(), elements.end(), item.get()) != elements.end();
    });
    sheet.RaiseSelectionChanged();
}

void MoveElementsInside(TEditor& sheet, const std::vector<TElement*>& elements) {
    if (elements.empty()) return;
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.DeselectAll(false);
    for (TElement* e : elements) {
        // Each element is invalidated at its bounds after the move, then selected again.
        MoveInside(sheet, *e);
        sheet.InvalidateWorld(e->GetBounds());
        sel.SetSelected(*e, true);
    }
    sel.ShowAllHandles();
    sheet.RaiseSelectionChanged();
}
