// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Parent assignment on a sheet: which parents the document offers, giving the selected
// components a parent (with a contact of it) or taking it away, the children of a parent, and
// showing an element wherever it lies in the document.

#include <QString>
#include <QStringList>
#include <vector>

class TComponent;
class TDocument;
class TEditor;
class TElement;

// "R1 = 4k7": the shown designator, with the shown value when the value text is not empty.
QString ParentCaption(const TComponent& parent);

struct TParentEntry {
    TComponent* Parent = nullptr;
    QString Caption;
    QStringList Contacts; // contact names in body order; contact n is Contacts[n - 1]
};
struct TParentSheet {
    int SheetIndex = -1;
    QString Caption;                   // the sheet's caption
    std::vector<TParentEntry> Parents; // sorted by caption
};
// The parents that can be chosen, by sheet in document order: every component that is a parent
// and has no parent itself, inside groups and component bodies too. Sheets without any are left
// out.
std::vector<TParentSheet> CollectParents(const TDocument& doc);

// The selected components that may take a parent: those that are no parent themselves.
std::vector<TComponent*> ParentCandidates(const TEditor& sheet);

// Every candidate leaves its old parent; with a parent each one (but the parent itself) becomes
// its child and its designator becomes "<PARENT_ID>", with ".<PARENT_CONTACT_n>" for contact
// n > 0, numbering switched off. No parent: the link is removed. One undo step; false (and no
// step) without a candidate.
bool AssignParent(TEditor& sheet, TComponent* parent, int contact);

struct TChildEntry {
    TComponent* Child = nullptr;
    int SheetIndex = -1;
    QString Caption;
};
// The children of a parent in link order, captioned for the menu; a child on a sheet other than
// `shownSheet` names that sheet.
std::vector<TChildEntry> ChildEntries(const TDocument& doc, const TComponent& parent, int shownSheet);

// Shows an element of the document: everything is deselected, a sheet other than the current one
// is shown at the zoom of the sheet left, form-sheet editing ends, the element is selected and,
// when it lies outside the visible area, the view is centred on it. False when the element is in
// none of the document's sheets.
bool RevealElement(TDocument& doc, TElement& element);
