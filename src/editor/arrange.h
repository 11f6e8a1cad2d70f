// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing order and grouping of the selection: bring to front, send to back, group, ungroup.
// Each is refused (false) while a mouse button is held on the sheet or when it has nothing to
// act on; otherwise it records one undo step.

class TEditor;

// Only top-level elements move; they keep their places relative to the others and end up in
// reverse order among themselves. While the form sheet is edited, the block of form-sheet
// elements at the start of the list bounds the moves.
bool BringToFront(TEditor& sheet);
bool SendToBack(TEditor& sheet);

// The selected top-level elements other than component-label stand-ins become one group on the
// active layer, standing where the last of them stood. Fewer than two such elements: refused.
bool GroupSelection(TEditor& sheet);
// Every selected top-level group is replaced, at its place, by its elements, all selected.
// Groups inside groups stay closed.
bool UngroupSelection(TEditor& sheet);
