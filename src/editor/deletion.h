// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Deleting the selection, and taking one element out of the nested lists of groups so that no
// group is left empty or holding a single element.

#include "elements/element.h"

class TEditor;
class TGroup;

// Where an element sits: the list holding it (the sheet's or a group's) and that group (none for
// the sheet's own list). Null list when the element is in none of them.
struct TElementPlace {
    TElementList* List = nullptr;
    TGroup* Group = nullptr;
    size_t Index = 0;
};
TElementPlace FindPlace(TElementList& root, const TElement& e);

// Takes the element out of its list and hands it over. A group it leaves empty is removed from
// its own list the same way (and freed); a group left with one element is replaced by that
// element, appended at the end of the group's list (reported in `promoted`). Null when the
// element is not found.
TElementPtr TakeNested(TElementList& root, const TElement& e, TElement** promoted = nullptr);

// Repaints the components a component (or any component inside a group) is linked to as parent
// or child: their cross references change when it goes.
void InvalidateRelatedComponents(TEditor& sheet, TElement& e);

// "Löschen": every selected element except component-label stand-ins goes, top-level ones from
// the sheet's list, nested ones by the rule of TakeNested. Refused (false) while a mouse button
// is held, while a tool builds an element, or when nothing is selected. One undo step.
bool DeleteSelection(TEditor& sheet);
