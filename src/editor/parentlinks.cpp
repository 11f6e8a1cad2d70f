// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/parentlinks.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/contacttext.h"
#include "elements/component.h"

#include <algorithm>

namespace {
// Components of a list, those in groups and component bodies included.
template <class F> void forEachComponent(TElement& e, F&& f) {
    // The element itself is visited when it is a component, then every child from AppendChildren,
    // recursively to any depth.
    if (e.TypeCode == etComponent) f(static_cast<TComponent&>(e));
    std::vector<TElement*> parts;
    e.AppendChildren(parts);
    for (TElement* p : parts)
        forEachComponent(*p, f);
}

// The caption is the shown designator, followed by " = " and the value when the value is requested
// and non-empty, for example "K1 = 24V".
QString entryCaption(const TComponent& c, bool valueShown) {
    QString s = c.ShownDesignator();
    const QString value = c.ShownValue();
    if (valueShown && !value.isEmpty()) s += QStringLiteral(" = ") + value;
    return s;
}
} // namespace

QString ParentCaption(const TComponent& parent) {
    return entryCaption(parent, true);
}

// Only components that are parents and have no parent of their own are collected. A sheet without
// such components is left out, so a position in the result differs from the sheet index kept in
// each entry. The stable sort keeps document order among equal captions.
std::vector<TParentSheet> CollectParents(const TDocument& doc) {
    std::vector<TParentSheet> out;
    for (int i = 0; i < doc.SheetCount(); ++i) {
        TParentSheet sheet{i, doc.SheetCaption(i), {}};
        for (const TElementPtr& e : doc.Sheet(i).Elements)
            forEachComponent(*e, [&](TComponent& c) {
                if (!c.IsParent || c.Parent) return;
                TParentEntry entry{&c, ParentCaption(c), {}};
                for (const TContactText* k : c.Contacts())
                    entry.Contacts << k->ContactName;
                sheet.Parents.push_back(std::move(entry));
            });
        if (sheet.Parents.empty()) continue;
        std::stable_sort(
            sheet.Parents.begin(), sheet.Parents.end(),
            [](const TParentEntry& a, const TParentEntry& b) { return a.Caption < b.Caption; });
        out.push_back(std::move(sheet));
    }
    return out;
}

// Only selected components that are not themselves parents are candidates.
std::vector<TComponent*> ParentCandidates(const TEditor& sheet) {
    std::vector<TComponent*> out;
    for (TElement* e : sheet.Selection().SelectedList())
        if (e->TypeCode == etComponent && !static_cast<TComponent*>(e)->IsParent)
            out.push_back(static_cast<TComponent*>(e));
    return out;
}

// No undo step is recorded without candidates. Each candidate is detached first, and its former
// parent is kept so that the remaining children renumber. With no parent given, the candidate
// stays detached with refreshed labels.
bool AssignParent(TEditor& sheet, TComponent* parent, int contact) {
    const std::vector<TComponent*> chosen = ParentCandidates(sheet);
    if (chosen.empty()) return false;
    sheet.RecordUndo();
    std::vector<TComponent*> touched;
    for (TComponent* c : chosen) {
        if (c->Parent) touched.push_back(c->Parent);
        c->SetParent(nullptr);
        if (!parent || c == parent) {
            c->RefreshLabels();
            sheet.InvalidateWorld(c->GetBounds());
            continue;
        }
        c->SetParent(parent);
        // The designator becomes placeholder text, with a contact suffix for contact > 0; for
        // example, contact 3 gives "<PARENT_ID>.<PARENT_CONTACT_3>". Auto-numbering is switched
        // off.
        QString text = QStringLiteral("<PARENT_ID>");
        if (contact > 0) text += QStringLiteral(".<PARENT_CONTACT_%1>").arg(contact);
        c->AutoNum = false;
        c->DesignatorNumber = 0;
        c->Designator = text;
        TText& label = *c->DesignatorLabel;
        // The bounds are invalidated before and after the text is set, because the new label can
        // change them.
        sheet.InvalidateWorld(c->GetBounds());
        label.SetTextAndFormat(text, label.Font, label.Alignment, label.Font.Height);
        sheet.InvalidateWorld(c->GetBounds());
    }
    if (parent) touched.push_back(parent);
    // Siblings number themselves by their place among the children.
    for (TComponent* p : touched)
        if (IsLiveComponent(p))
            for (TComponent* child : p->Children)
                child->RefreshLabels();
    sheet.Invalidate();
    sheet.NoteChange();
    sheet.RaiseSelectionChanged();
    return true;
}

std::vector<TChildEntry> ChildEntries(const TDocument& doc, const TComponent& parent,
                                      int shownSheet) {
    std::vector<TChildEntry> out;
    // A child's value appears only when it is visible. A child located on a sheet other than
    // shownSheet gets the arrow and that sheet's caption appended.
    for (TComponent* child : parent.Children) {
        const TTextLocation at = LocateElement(doc, child);
        QString caption = entryCaption(*child, child->ValueVisible);
        if (at.Found() && at.SheetIndex != shownSheet)
            caption += QStringLiteral("  -> [") + doc.SheetCaption(at.SheetIndex) + u']';
        out.push_back({child, at.SheetIndex, caption});
    }
    return out;
}

// The current sheet is deselected before any switch, and the target sheet takes the current zoom
// before it is shown. Form-sheet editing is switched off. The result is false when the element is
// not found or the sheet has no editor.
bool RevealElement(TDocument& doc, TElement& element) {
    const TTextLocation at = LocateElement(doc, &element);
    if (!at.Found()) return false;
    TEditor* left = EditorOf(doc.CurrentSheet());
    if (left) left->Selection().DeselectAll(false);
    if (at.SheetIndex != doc.CurrentIndex()) {
        TEditor* target = EditorOf(&doc.Sheet(at.SheetIndex));
        if (left && target) target->SetZoom(left->Zoom);
        doc.ShowSheet(at.SheetIndex);
    }
    TEditor* sheet = EditorOf(doc.CurrentSheet());
    if (!sheet) return false;
    if (sheet->FormSheetEditing) doc.ToggleFormSheetEditing();
    sheet->Selection().DeselectAll(false);
    sheet->Selection().SetSelected(element, true);
    sheet->Selection().ShowHandles();
    const TRRect b = NormalizedRect(element.GetBounds());
    const QRect box =
        QRect(sheet->WorldToClient({b.Left, b.Top}), sheet->WorldToClient({b.Right, b.Bottom}))
            .normalized();
    // The view is centred on the element's middle only when its box does not lie within the
    // rectangle formed by Scroll and ClientSize.
    if (!QRect(sheet->Scroll(), sheet->ClientSize()).contains(box))
        sheet->CenterOn({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    sheet->Invalidate();
    sheet->RaiseSelectionChanged();
    return true;
}
