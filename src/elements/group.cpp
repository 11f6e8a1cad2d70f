// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/group.h"

#include "elements/elementdump.h"
#include "elements/elementlist.h"

#include <QJsonArray>
#include <algorithm>
#include <unordered_set>

TGroup::TGroup() : TCompound(etGroup) {}

TGroup::~TGroup() = default;

// The layer is set while child still owns the element, so the group's FormLayer rule holds from
// the start. The returned reference comes from the list because child is empty after the move.
TElement& TGroup::Add(TElementPtr child) {
    child->SetFormLayer(FormLayer);
    Children.push_back(std::move(child));
    NoteElementAdopted();
    return *Children.back();
}

TElementList TGroup::TakeChildren() {
    // The place is taken before the children leave: once the list is empty, GetRefPoint and
    // GetBounds fall back to m_emptyRef, so the empty group stays where its children were. Taking
    // from an already empty group keeps the old m_emptyRef.
    if (!Children.empty()) m_emptyRef = GetRefPoint();
    TElementList out = std::move(Children);
    // Leaves the group surely empty, whatever state the moved-from list was left in.
    Children.clear();
    return out;
}

void TGroup::Done() {
    TCompound::Done();
    Children.clear();
}

bool TGroup::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    // Needed because std::all_of over no children answers true. Without it, every rectangle would
    // enclose an empty group.
    if (Children.empty()) return false;
    auto hit = [&](const TElementPtr& e) { return e->HitRect(view, rect, enclose); };
    return enclose ? std::all_of(Children.begin(), Children.end(), hit)
                   : std::any_of(Children.begin(), Children.end(), hit);
}

void TGroup::Draw(TDrawContext& dc) {
    if (!Visible) return;
    // Held across the whole loop, so every child draws as a part of the group. It ends when Draw
    // returns.
    TDrawingInsideGroup scope(dc);
    for (const TElementPtr& e : Children)
        e->Draw(dc);
}

void TGroup::PrepareDrawing(const TDrawContext& dc) {
    // A hidden group prepares nothing, matching Draw, which also skips hidden groups.
    if (!Visible) return;
    for (const TElementPtr& e : Children)
        e->PrepareDrawing(dc);
}

TRRect TGroup::GetBounds() const {
    // A zero-size rectangle, so an empty group still has a place that transforms can move.
    if (Children.empty()) return {m_emptyRef.X, m_emptyRef.Y, m_emptyRef.X, m_emptyRef.Y};
    // Starts from the first child's bounds rather than a default rectangle, so the origin never
    // enters the union.
    TRRect r = Children.front()->GetBounds();
    for (size_t i = 1; i < Children.size(); ++i)
        r = UnionRect(r, Children[i]->GetBounds());
    return r;
}

TIRect TGroup::GetScreenRect(const TView& view) const {
    if (Children.empty()) return TElement::GetScreenRect(view);
    TIRect r = Children.front()->GetScreenRect(view);
    for (size_t i = 1; i < Children.size(); ++i) {
        const TIRect c = Children[i]->GetScreenRect(view);
        // For example, {0,0,10,10} and {5,-2,20,8} give {0,-2,20,10}.
        r = {std::min(r.Left, c.Left), std::min(r.Top, c.Top), std::max(r.Right, c.Right),
             std::max(r.Bottom, c.Bottom)};
    }
    return r;
}

TRPoint TGroup::GetRefPoint() const {
    const TElement* best = nullptr;
    TRPoint ref;
    double bx = 0, by = 0;
    for (const TElementPtr& e : Children) {
        // Contact texts never decide the group's reference point.
        if (e->TypeCode == etContactText) continue;
        const TRPoint p = e->GetRefPoint();
        const double x = RoundHalfEven(p.X), y = RoundHalfEven(p.Y);
        // The first non-contact child is always taken. A later one replaces it only with a rounded
        // x not greater and a rounded y strictly smaller. With best (10,20): (10,15) wins; (5,20)
        // does not, since its y is equal; (12,5) does not, since its x is greater.
        if (!best || (x <= bx && y < by)) {
            best = e.get();
            ref = p;
            bx = x;
            by = y;
        }
    }
    // Returns the unrounded point; rounding only decides the comparison.
    if (best) return ref;
    // Only contacts (or nothing): the first child still says where the group is.
    return Children.empty() ? m_emptyRef : Children.front()->GetRefPoint();
}

bool TGroup::SnapToPoint(const TView& view, TRPoint& p) const {
    // Larger than any expected snap distance, so the first successful snap always wins at first.
    double best = 1e9;
    bool snapped = false;
    TRPoint result = p;
    for (const TElementPtr& e : Children) {
        TRPoint q = p;
        // Each child snaps its own copy of the input, so one child's answer never shifts the point
        // the next child sees.
        if (!e->SnapToPoint(view, q)) continue;
        const double d = Distance(p, q);
        // Strictly smaller, so on equal distances the earlier child in drawing order wins.
        if (d < best) {
            best = d;
            result = q;
            snapped = true;
        }
    }
    // The caller's point changes only when some child snapped.
    if (snapped) p = result;
    return snapped;
}

void TGroup::SaveToStream(TStreamWriter& s) const {
    WriteElementList(s, Children);
}

void TGroup::LoadFromStream(TStreamReader& s) {
    // Cleared first, so loading replaces the children instead of appending to them.
    Children.clear();
    ReadElementList(s, Children);
    // Each child read passes its layer to the group, so the last child's layer becomes the
    // group's, and so every child's.
    if (!Children.empty()) SetFormLayer(Children.back()->FormLayer);
}

TElement* TGroup::PartAt(size_t index) const {
    // An out-of-range index gives null instead of throwing.
    return index < Children.size() ? Children[index].get() : nullptr;
}

bool TGroup::DumpTypeFields(QJsonObject& out) const {
    // When DumpPartApart answers true, the function returns at once and no inline Children array
    // is added.
    if (DumpPartApart(out, QStringLiteral("Children"), Children)) return true;
    QJsonArray children;
    for (const TElementPtr& e : Children)
        children.append(DumpElement(*e));
    out.insert(QStringLiteral("Children"), children);
    return true;
}

TGroup* GroupElements(TElementList& list, const std::vector<const TElement*>& selected,
                       bool formLayer) {
    // A set for constant-time lookup; duplicates in selected count once.
    const std::unordered_set<const TElement*> chosen(selected.begin(), selected.end());
    auto group = std::make_unique<TGroup>();
    group->SetFormLayer(formLayer);
    size_t at = 0;
    // i advances only past elements that stay, because Take removes list[i] and the next element
    // moves into its place. Example: [a,b,c] with a and c selected: a is taken (at 0), b is kept,
    // and c is taken at index 1. That leaves [b], and the group is inserted at 1, giving [b,
    // group].
    for (size_t i = 0; i < list.size();) {
        TElement* e = list[i].get();
        const bool take = !e->IsLabel && chosen.count(e);
        if (!take) {
            ++i;
            continue;
        }
        group->Children.push_back(list.Take(i));
        at = i; // where the last taken element stood, counted in the shortened list
    }
    // Nothing taken: the unique_ptr frees the new group and the list is left as it was.
    if (group->Children.empty()) return nullptr;
    // The raw pointer is taken before ownership moves into the list.
    TGroup* g = group.get();
    list.insert(list.begin() + std::ptrdiff_t(at), std::move(group));
    return g;
}
