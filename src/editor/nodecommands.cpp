// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/nodecommands.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/polygon.h"

#include <algorithm>

namespace {
// Only polylines and polygons have points; for any other element this yields nullptr, which every
// command treats as nothing to do.
const TRPointArray* pointsOf(const TElement& e) {
    if (e.TypeCode == etPolyLine) return &static_cast<const TPolyLine&>(e).Points;
    if (e.TypeCode == etPolygon) return &static_cast<const TPolygon&>(e).Points;
    return nullptr;
}

TRPointArray* pointsOf(TElement& e) {
    return const_cast<TRPointArray*>(pointsOf(static_cast<const TElement&>(e)));
}

// The list that holds the element: the sheet's or a group's.
TElementList* listOf(TElementList& list, const TElement& e) {
    // The search is depth first through nested groups and compares addresses. It returns nullptr
    // when the element is in no list.
    for (const TElementPtr& item : list) {
        if (item.get() == &e) return &list;
        if (auto* g = dynamic_cast<TGroup*>(item.get()))
            if (TElementList* inner = listOf(g->Children, e)) return inner;
    }
    return nullptr;
}

// Node handles point into the element's points: they go before the points change and come
// back after.
class TNodeEdit {
public:
    // The steps run in a fixed order: hide the handles, record the undo step, and invalidate the
    // bounds before the points change. The destructor invalidates the new bounds and shows the
    // handles again. An instance must therefore live until the points have changed, giving one
    // undo step per command.
    TNodeEdit(TEditor& sheet, TElement& e) : m_sheet(sheet), m_element(e) {
        sheet.Selection().HideHandles();
        sheet.RecordUndo();
        sheet.InvalidateWorld(e.GetBounds());
    }
    ~TNodeEdit() {
        m_sheet.InvalidateWorld(m_element.GetBounds());
        m_sheet.Selection().ShowAllHandles();
    }
    TNodeEdit(const TNodeEdit&) = delete;
    TNodeEdit& operator=(const TNodeEdit&) = delete;

private:
    TEditor& m_sheet;
    TElement& m_element;
};
} // namespace

// A non-point element or an out-of-range node yields all false. Removal requires more than 2
// points for a polyline or 3 for a polygon, so at least that many remain. For example, a 4-point
// polyline offers Join at nodes 0 and 3 and Split at nodes 1 and 2.
TNodeMenu NodeMenuOf(const TElement& e, int node) {
    TNodeMenu m;
    const TRPointArray* pts = pointsOf(e);
    if (!pts || node < 0 || node >= int(pts->size())) return m;
    const int n = int(pts->size());
    const bool line = e.TypeCode == etPolyLine;
    m.Remove = n > (line ? 2 : 3);
    m.LineItems = line;
    m.Split = line && node > 0 && node < n - 1;
    m.Join = line && (node == 0 || node == n - 1);
    return m;
}

bool RemoveNode(TEditor& sheet, TElement& e, int node) {
    if (!NodeMenuOf(e, node).Remove) return false;
    TNodeEdit edit(sheet, e);
    TRPointArray& pts = *pointsOf(e);
    pts.erase(pts.begin() + node);
    return true;
}

// An undo step is recorded even when snapping leaves the node where it was.
bool AlignNodeToGrid(TEditor& sheet, TElement& e, int node) {
    TRPointArray* pts = pointsOf(e);
    if (!pts || node < 0 || node >= int(pts->size())) return false;
    TNodeEdit edit(sheet, e);
    (*pts)[size_t(node)] = sheet.SnapToGrid((*pts)[size_t(node)]);
    return true;
}

bool AlignAllNodesToGrid(TEditor& sheet, TElement& e) {
    TRPointArray* pts = pointsOf(e);
    if (!pts) return false;
    TNodeEdit edit(sheet, e);
    for (TRPoint& p : *pts)
        p = sheet.SnapToGrid(p);
    return true;
}

// Both lines keep the split node: for example, 5 points split at node 2 give the original points 0
// to 2 and the tail points 2 to 4. The tail is copied before the original is shortened. It is
// inserted right after the original in whichever list holds it, a group's or the sheet's.
TPolyLine* SplitLine(TEditor& sheet, TPolyLine& line, int node) {
    if (!NodeMenuOf(line, node).Split) return nullptr;
    TElementList* list = listOf(sheet.Elements, line);
    if (!list) return nullptr;
    TNodeEdit edit(sheet, line);
    auto tail = std::make_unique<TPolyLine>();
    tail->ApplyStyle(line.Style());
    tail->NoLine = line.NoLine;
    tail->SetFormLayer(line.FormLayer);
    tail->Points.assign(line.Points.begin() + node, line.Points.end());
    line.Points.resize(size_t(node) + 1);
    // The end's arrow or dot goes with the end.
    tail->StartEnd = leNone;
    line.FinishEnd = leNone;
    TPolyLine* out = tail.get();
    const auto at = std::find_if(list->begin(), list->end(),
                                 [&](const TElementPtr& p) { return p.get() == &line; });
    list->insert(at + 1, std::move(tail));
    // The tail is invalidated here because the TNodeEdit covers only the original line.
    sheet.InvalidateWorld(out->GetBounds());
    return out;
}

// Only top-level polylines of the sheet are searched, not those inside groups. The first one with
// a start or end point at the node is used. Its points are copied before it is erased.
bool JoinLines(TEditor& sheet, TPolyLine& line, int node) {
    if (!NodeMenuOf(line, node).Join) return false;
    const TRPoint at = line.Points[size_t(node)];
    TPolyLine* other = nullptr;
    for (const TElementPtr& e : sheet.Elements) {
        if (e.get() == &line || e->TypeCode != etPolyLine) continue;
        auto* l = static_cast<TPolyLine*>(e.get());
        if (!l->Points.empty() &&
            (SamePoint(l->Points.front(), at) || SamePoint(l->Points.back(), at))) {
            other = l;
            break;
        }
    }
    if (!other) return false;
    TRPointArray pts = other->Points;
    // When both ends of the other line lie at the junction, its start counts. It is reversed as
    // needed so the junction ends meet, and both copies of the junction point stay in the joined
    // line.
    const bool otherStarts = SamePoint(pts.front(), at);
    {
        TNodeEdit edit(sheet, line);
        if (node == 0) {
            // In front: the other line must end at the junction.
            if (otherStarts) std::reverse(pts.begin(), pts.end());
            line.Points.insert(line.Points.begin(), pts.begin(), pts.end());
        } else {
            // Behind: the other line must start at the junction.
            if (!otherStarts) std::reverse(pts.begin(), pts.end());
            line.Points.insert(line.Points.end(), pts.begin(), pts.end());
        }
        sheet.InvalidateWorld(other->GetBounds());
        // The other line is deselected before it is erased, inside the edit scope, so the handles
        // come back only after it is gone.
        sheet.Selection().SetSelected(*other, false);
        sheet.Elements.EraseIf([&](const TElementPtr& p) { return p.get() == other; });
    }
    return true;
}
