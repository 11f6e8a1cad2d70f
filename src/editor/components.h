// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Making a component from the selection and dissolving components into their elements.

class TComponent;
class TEditor;

// The selected top-level elements become the body of a new component appended to the sheet,
// with empty designator and value labels in the label presets' fonts above the body. None (and
// nothing changed) when no element was taken.
TComponent* MakeComponent(TEditor& sheet);
// Every selected component (those inside groups too) is replaced by its body's elements, which
// go to the end of the list that held it; a group left empty or with one element goes as when
// deleting. False when no component is selected.
bool DissolveComponents(TEditor& sheet, bool recordUndo);
