// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/libraryinsert.h"

#include "document/document.h"
#include "editor/components.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "elements/group.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "library/libtransfer.h"
#include "platform/messages.h"

#include <algorithm>
#include <cmath>

namespace {

// The one insertion in progress across all sheets. BeginInsert refuses while Sheet is set, and the
// other entry points act only on that sheet.
struct TPending {
    TEditor* Sheet = nullptr;
    std::vector<TElement*> Added;
    TRPoint Anchor; // centre of the new elements
};
TPending g_pending;

std::vector<TElementList*> scopeOf(TEditor& sheet) {
    if (sheet.Document) return sheet.Document->ElementLists();
    return {&sheet.Elements};
}

template <typename F> void forEachComponent(const TElementList& list, F&& f) {
    // Takes a list pointer that is not const, while the callers only read through it.
    std::vector<TElementList*> lists{const_cast<TElementList*>(&list)};
    ForEachElementDeep(lists, [&](TElement* e) {
        if (e->TypeCode == etComponent) f(*static_cast<TComponent*>(e));
    });
}

// The trailing decimal digits of a hand-written designator after the prefix; 0 when it has none.
int handNumber(const QString& text, const QString& prefix) {
    // With prefix "R": "R12" gives 12, "R" gives 0 and "R1a" gives 0.
    if (!text.startsWith(prefix) || text.size() == prefix.size()) return 0;
    const QString digits = text.mid(prefix.size());
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > '9') return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    // An overflowing number fails toInt, and "R0" yields 0, so neither counts.
    return ok && n > 0 ? n : 0;
}

void numberNested(TEditor& sheet, TElement& e) {
    if (e.TypeCode == etComponent) {
        auto& c = static_cast<TComponent&>(e);
        // Numbers are given one at a time while the new elements are already in the sheet, so each
        // call to NextDesignatorNumber sees the numbers given before it.
        if (c.AutoNum) c.SetDesignatorNumber(NextDesignatorNumber(sheet, c.Designator));
    }
    std::vector<TElement*> inner;
    e.AppendChildren(inner);
    for (TElement* i : inner)
        numberNested(sheet, *i);
}

void refreshDeep(TElement& e) {
    if (auto* c = AsComponent(&e)) c->RefreshLabels();
    std::vector<TElement*> inner;
    e.AppendChildren(inner);
    for (TElement* i : inner)
        refreshDeep(*i);
}

// The union of the elements' bounds; an empty list gives a zero rectangle.
TRRect boundsOf(const std::vector<TElement*>& list) {
    TRRect r{};
    bool first = true;
    for (TElement* e : list) {
        const TRRect b = e->GetBounds();
        r = first ? b : UnionRect(r, b);
        first = false;
    }
    return r;
}

void alignToGrid(TEditor& sheet, TElement& e) {
    if (sheet.GridSize <= 0) return;
    TRPoint a = e.GetGridAnchor();
    // A component snaps its grid anchor shifted by AnchorOffset. The element is then moved by the
    // snap's correction.
    if (e.TypeCode == etComponent) {
        const auto& c = static_cast<const TComponent&>(e);
        a.X += c.AnchorOffset.X;
        a.Y += c.AnchorOffset.Y;
    }
    const TRPoint s = sheet.SnapToGrid(a, true);
    if (s.X != a.X || s.Y != a.Y) e.MoveBy({s.X - a.X, s.Y - a.Y});
}

void removeAdded(TEditor& sheet) {
    sheet.Selection().HideHandles();
    std::vector<const TElement*> doomed(g_pending.Added.begin(), g_pending.Added.end());
    sheet.Elements.EraseIf([&](const TElementPtr& e) {
        return std::find(doomed.begin(), doomed.end(), e.get()) != doomed.end();
    });
    g_pending = {};
}

} // namespace

int NextDesignatorNumber(const TEditor& sheet, const QString& prefix) {
    // Auto-numbered components count only when their designator equals the prefix. Hand-written
    // ones count by their trailing digits. For example, an auto-numbered R3 and a hand-written
    // "R7" give 8.
    int highest = 0;
    forEachComponent(sheet.Elements, [&](const TComponent& c) {
        if (c.AutoNum) {
            if (c.Designator == prefix) highest = std::max(highest, int(c.DesignatorNumber));
        } else {
            highest = std::max(highest, handNumber(c.ShownDesignator(), prefix));
        }
    });
    return highest + 1;
}

TEditor* PendingInsertSheet() {
    return g_pending.Sheet;
}

bool BeginInsert(TEditor& sheet, const QByteArray& buffer) {
    // Only one insertion may be pending at a time.
    if (g_pending.Sheet) return false;
    // This pre-record is either cleared on failure or in CancelInsert, or completed by RecordUndo
    // in DropInsert.
    sheet.PreRecordUndo();
    sheet.Selection().DeselectAll(false);
    std::vector<TElement*> added;
    if (!ReadElementBuffer(buffer, sheet.Elements, scopeOf(sheet), false, &added) ||
        added.empty()) {
        sheet.ClearPreRecordedUndo();
        return false;
    }
    if (added.back()->TypeCode == etComponent) {
        auto& last = static_cast<TComponent&>(*added.back());
        if (last.FixedSymbol) {
            last.DesignatorVisible = false;
            last.ValueVisible = false;
        }
    }
    // A new component must not count as taken while the numbers are chosen.
    for (TElement* e : added) {
        // The stack reaches every nested child, so old numbers carried in the buffer cannot block
        // their own reuse.
        std::vector<TElement*> stack{e};
        while (!stack.empty()) {
            TElement* x = stack.back();
            stack.pop_back();
            if (x->TypeCode == etComponent) static_cast<TComponent*>(x)->DesignatorNumber = 0;
            x->AppendChildren(stack);
        }
    }
    const double g = std::max(1, int(sheet.GridSize));
    // The gap is the largest multiple of the grid not above 20, plus one grid step. Grid 8 gives
    // 16 + 8 = 24, grid 0 gives 21, and grid 25 gives 25.
    const float gap = float((20 / int(g)) * g + g);
    for (TElement* e : added) {
        numberNested(sheet, *e);
        if (sheet.FormSheetEditing) e->SetFormLayer(true);
        if (sheet.ComponentEditorSheet && e->TypeCode == etComponent) {
            auto& c = static_cast<TComponent&>(*e);
            c.DesignatorVisible = false;
            c.ValueVisible = false;
        }
    }
    // Children in a row right of their parent, tops level with its top.
    for (TElement* e : added) {
        if (e->TypeCode != etComponent) continue;
        auto& parent = static_cast<TComponent&>(*e);
        const TRRect pb = parent.GetBounds();
        float x = pb.Right + gap;
        for (TComponent* child : parent.Children) {
            // Only children read in this insertion are laid out.
            if (std::find(added.begin(), added.end(), child) == added.end()) continue;
            const TRRect cb = child->GetBounds();
            // Puts the child's top-left at (x, parent top); x then moves past its width plus the
            // gap.
            child->MoveBy({x - cb.Left, pb.Top - cb.Top});
            refreshDeep(*child);
            x += cb.Width() + gap;
        }
    }
    for (TElement* e : added)
        alignToGrid(sheet, *e);
    for (TElement* e : added)
        e->SetSelected(true);
    const TRRect box = boundsOf(added);
    // The anchor is the centre of the new elements. MoveInsert shifts everything by the distance
    // from this anchor to the snapped pointer.
    g_pending = {&sheet, added, {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}};
    sheet.NoteChange();
    TStatusTexts status;
    status.X = GetMessage(5146);
    status.Y = status.DX = status.DY = kStatusUnchanged;
    status.Zoom = sheet.Zoom;
    sheet.RaiseStatus(status);
    sheet.Invalidate();
    return true;
}

void MoveInsert(TEditor& sheet, TRPoint world) {
    if (g_pending.Sheet != &sheet) return;
    const TRRect box = boundsOf(g_pending.Added);
    const float hw = box.Width() / 2, hh = box.Height() / 2;
    const float w = float(sheet.SheetWidth) * 10, h = float(sheet.SheetHeight) * 10;
    TRPoint p = world;
    // Kept on the sheet; a box wider than the sheet stays at its left (top) edge.
    p.X = std::max(hw, std::min(p.X, w - hw));
    p.Y = std::max(hh, std::min(p.Y, h - hh));
    p = sheet.SnapToGrid(p);
    TRPoint d{p.X - g_pending.Anchor.X, p.Y - g_pending.Anchor.Y};
    TMovePlan plan = PrepareMove(sheet, g_pending.Added, true, true);
    TRPoint snapped = d;
    // A snap to a connection replaces the grid move, unless the plan has too many points to check.
    if (!plan.TooManyPoints() && SnapMoveToConnection(sheet, plan, snapped)) d = snapped;
    // A zero move changes nothing, so nothing is marked changed or repainted.
    if (d.X == 0 && d.Y == 0) return;
    for (TElement* e : g_pending.Added)
        e->MoveBy(d);
    g_pending.Anchor = {g_pending.Anchor.X + d.X, g_pending.Anchor.Y + d.Y};
    sheet.NoteChange();
    sheet.Invalidate();
}

bool DropInsert(TEditor& sheet, const TAskValue& askValue) {
    if (g_pending.Sheet != &sheet) return false;
    std::vector<TElement*> added = g_pending.Added;
    // Pending state is cleared before any dialog or dissolve runs, so a new insertion can start
    // afterwards.
    g_pending = {};
    TElement* decides = nullptr;
    for (TElement* e : added)
        if (e->TypeCode == etComponent && !static_cast<TComponent*>(e)->Children.empty()) decides = e;
    if (!decides) decides = added.back();
    auto* c = decides->TypeCode == etComponent ? static_cast<TComponent*>(decides) : nullptr;
    if (c && c->AskOnInsert && askValue) {
        // If askValue returns nothing, the value is left as it was.
        if (const std::optional<QString> v = askValue(GetMessage(8200), c->ValueLabel->SourceText))
            c->ValueLabel->SetSourceText(*v);
    }
    auto dissolve = [&](std::vector<TComponent*> which) {
        sheet.Selection().DeselectAll(false);
        for (TComponent* b : which)
            b->SetSelected(true);
        DissolveComponents(sheet, false);
    };
    // A fixed symbol is dissolved alone. On the component editor sheet, every added component is
    // dissolved.
    if (c && c->FixedSymbol) {
        dissolve({c});
    } else if (sheet.ComponentEditorSheet) {
        std::vector<TComponent*> all;
        for (TElement* e : added)
            if (e->TypeCode == etComponent) all.push_back(static_cast<TComponent*>(e));
        dissolve(all);
    }
    sheet.RecordUndo();
    sheet.NoteChange();
    sheet.Invalidate();
    sheet.RaiseSelectionChanged();
    if (sheet.Document) sheet.Document->Modified = true;
    return true;
}

void CancelInsert(TEditor& sheet) {
    if (g_pending.Sheet != &sheet) return;
    // Erases the added elements and drops the pre-recorded undo, so the sheet is as it was before
    // BeginInsert.
    removeAdded(sheet);
    sheet.ClearPreRecordedUndo();
    sheet.NoteChange();
    sheet.Invalidate();
}
