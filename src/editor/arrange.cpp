// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/arrange.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"

#include <algorithm>
#include <array>

namespace {
// Length of the block of form-sheet elements at the start of the list.
size_t formBlockLength(const TElementList& list) {
    size_t n = 0;
    while (n < list.size() && list[n]->FormLayer)
        ++n;
    return n;
}

bool anyTopLevelSelected(const TElementList& list) {
    return std::any_of(list.begin(), list.end(), [](const TElementPtr& e) { return e->Selected; });
}

// Moves the element at `from` to `to`; the elements between shift by one.
void moveInList(TElementList& list, size_t from, size_t to) {
    if (from == to || from >= list.size() || to >= list.size()) return;
    TElementPtr e = list.Take(from);
    list.insert(list.begin() + std::ptrdiff_t(to), std::move(e));
}

// Walks the list (backwards for the front) and moves each selected element met to the target
// index; the walk goes by element, so the shifting of the others cannot skip any.
void reorderOneByOne(TElementList& list, bool front, size_t target) {
    std::vector<TElement*> walk;
    walk.reserve(list.size());
    for (const TElementPtr& e : list)
        if (e->Selected) walk.push_back(e.get());
    if (front) std::reverse(walk.begin(), walk.end());
    for (TElement* e : walk) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [e](const TElementPtr& item) { return item.get() == e; });
        moveInList(list, size_t(it - list.begin()), target);
    }
}

void reorder(TEditor& sheet, bool front) {
    TElementList& list = sheet.Elements;
    const size_t block = formBlockLength(list);
    size_t target;
    if (front)
        target = sheet.FormSheetEditing && block > 0 ? block - 1 : list.size() - 1;
    else
        target = sheet.FormSheetEditing ? 0 : block;
    // When every selected element lies on the near side of the target, the walk comes down to
    // this: within that side the others keep their order and the selected ones gather at the
    // target in reverse order. One pass instead of a move per element.
    const size_t first = front ? 0 : target, last = front ? target + 1 : list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Selected && (i < first || i >= last))
            return reorderOneByOne(list, front, target);
    std::vector<size_t> order(list.size()), others, chosen;
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t i = first; i < last; ++i)
        (list[i]->Selected ? chosen : others).push_back(i);
    std::reverse(chosen.begin(), chosen.end());
    auto out = order.begin() + std::ptrdiff_t(first);
    for (auto* part : front ? std::array{&others, &chosen} : std::array{&chosen, &others})
        out = std::copy(part->begin(), part->end(), out);
    list.Permute(order);
}

bool arrange(TEditor& sheet, bool front) {
    if (sheet.MouseButtonHeld() || !anyTopLevelSelected(sheet.Elements)) return false;
    sheet.RecordUndo();
    reorder(sheet, front);
    sheet.Invalidate();
    sheet.RaiseSelectionChanged();
    return true;
}
} // namespace

bool BringToFront(TEditor& sheet) {
    return arrange(sheet, true);
}

bool SendToBack(TEditor& sheet) {
    return arrange(sheet, false);
}

bool GroupSelection(TEditor& sheet) {
    if (sheet.MouseButtonHeld()) return false;
    std::vector<const TElement*> taken;
    for (const TElementPtr& e : sheet.Elements)
        if (e->Selected && !e->IsLabel) taken.push_back(e.get());
    // One element alone would be grouped and ungrouped again: nothing to do.
    if (taken.size() < 2) return false;
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    TGroup* g = GroupElements(sheet.Elements, taken, sheet.ActiveLayer() == 1);
    g->SetSelected(true);
    NoteElementAdopted();
    sheet.InvalidateWorld(g->GetBounds());
    sel.ShowAllHandles();
    sheet.RaiseSelectionChanged();
    return true;
}

bool UngroupSelection(TEditor& sheet) {
    if (sheet.MouseButtonHeld()) return false;
    TElementList& list = sheet.Elements;
    const bool any = std::any_of(list.begin(), list.end(), [](const TElementPtr& e) {
        return e->Selected && e->TypeCode == etGroup;
    });
    if (!any) return false;
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    for (size_t i = 0; i < list.size();) {
        auto* g = list[i]->Selected ? dynamic_cast<TGroup*>(list[i].get()) : nullptr;
        if (!g) {
            ++i;
            continue;
        }
        sheet.InvalidateWorld(g->GetBounds());
        TElementList children = g->TakeChildren();
        list.erase(list.begin() + std::ptrdiff_t(i)); // frees the group
        for (const TElementPtr& c : children)
            c->SetSelected(true);
        const size_t n = children.size();
        list.Insert(i, std::move(children));
        i += n;
    }
    NoteElementAdopted();
    sel.ShowAllHandles();
    sheet.RaiseSelectionChanged();
    return true;
}
