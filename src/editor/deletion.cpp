// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/deletion.h"

#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/component.h"
#include "elements/registers.h"

#include <unordered_set>

namespace {
bool findIn(TElementList& list, TGroup* owner, const TElement& e, TElementPlace& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        TElement* item = list[i].get();
        if (item == &e) {
            out = {&list, owner, i};
            return true;
        }
        if (auto* g = dynamic_cast<TGroup*>(item))
            if (findIn(g->Children, g, e, out)) return true;
    }
    return false;
}

void repaintComponent(TEditor& sheet, const TComponent* c) {
    if (IsLiveComponent(c)) sheet.InvalidateWorld(c->GetBounds());
}
} // namespace

TElementPlace FindPlace(TElementList& root, const TElement& e) {
    TElementPlace place;
    findIn(root, nullptr, e, place);
    return place;
}

TElementPtr TakeNested(TElementList& root, const TElement& e, TElement** promoted) {
    const TElementPlace place = FindPlace(root, e);
    if (!place.List) return nullptr;
    TElementPtr taken = place.List->Take(place.Index);
    TGroup* group = place.Group;
    if (!group) return taken;
    if (group->Children.empty()) {
        TakeNested(root, *group, promoted); // freed here
    } else if (group->Children.size() == 1) {
        const TElementPlace outer = FindPlace(root, *group);
        TElementPtr last = group->Children.Take(0);
        outer.List->erase(outer.List->begin() + std::ptrdiff_t(outer.Index));
        if (promoted) *promoted = last.get();
        outer.List->push_back(std::move(last));
        NoteElementAdopted();
    }
    return taken;
}

void InvalidateRelatedComponents(TEditor& sheet, TElement& e) {
    auto visit = [&](TElement* item) {
        auto* c = dynamic_cast<TComponent*>(item);
        if (!c) return;
        repaintComponent(sheet, c->Parent);
        for (const TComponent* child : c->Children)
            repaintComponent(sheet, child);
    };
    visit(&e);
    std::vector<TElement*> inner;
    e.AppendChildren(inner);
    for (size_t i = 0; i < inner.size(); ++i) {
        visit(inner[i]);
        inner[i]->AppendChildren(inner);
    }
}

bool DeleteSelection(TEditor& sheet) {
    // A tool building an element holds on to it: nothing may go from under it.
    if (sheet.MouseButtonHeld() || sheet.ElementUnderConstruction || sheet.DraggingNew) return false;
    // While placing, the selection is the pasted elements: they go as ESC takes them, with the
    // step the paste pre-recorded.
    if (sheet.Mode == TToolMode::Placing) {
        if (sheet.Selection().SelectedList().empty()) return false;
        sheet.FinishTool();
        return true;
    }
    TSelection& sel = sheet.Selection();
    const bool lines = SelectedMagnetLineCount(sheet) > 0;
    std::vector<TElement*> doomed;
    for (TElement* e : sel.SelectedList())
        if (!e->IsLabel) doomed.push_back(e);
    if (doomed.empty() && !lines) return false;
    // The step is taken before the magnet lines go, so undo brings them back too.
    sheet.RecordUndo();
    if (lines) DeleteMagnetLines(sheet, true);
    if (doomed.empty()) {
        sheet.RaiseSelectionChanged();
        return true;
    }
    sel.HideHandles();
    // Everything that changes is repainted before anything is freed.
    for (TElement* e : doomed) {
        sheet.InvalidateWorld(e->GetBounds());
        InvalidateRelatedComponents(sheet, *e);
    }
    // Top-level elements go in one pass; nested ones one by one, as each may reshape groups.
    std::unordered_set<const TElement*> topLevel;
    for (const TElementPtr& e : sheet.Elements)
        if (e->Selected && !e->IsLabel) topLevel.insert(e.get());
    sheet.Elements.EraseIf([&](const TElementPtr& e) { return topLevel.count(e.get()); });
    for (TElement* e : doomed) {
        if (topLevel.count(e)) continue;
        TElement* promoted = nullptr;
        TakeNested(sheet.Elements, *e, &promoted); // the returned owner frees it
        // It now draws on top of the sheet's other elements.
        if (promoted) sheet.InvalidateWorld(promoted->GetBounds());
    }
    sheet.RaiseSelectionChanged();
    return true;
}
