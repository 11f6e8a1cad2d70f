// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Aligning the selection: to the grid, to each other, and distributing evenly.

class TEditor;

// Every selected element moves by the smallest offset that puts its grid anchor on the grid,
// whatever CTRL and the grid-snap switch say. False without a selection.
bool AlignToGrid(TEditor& sheet);

// The kinds of the align menu.
enum class TAlignKind {
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    CenterHorizontal = 5,
    CenterVertical = 6,
    DistributeHorizontal = 7,
    DistributeVertical = 8,
};

// Kinds 1-6: each selected element's bounds (with line widths) are aligned to the union of
// all of them. Needs two or more selected elements.
bool AlignSelection(TEditor& sheet, TAlignKind kind);
// Kinds 7 and 8: the first and last elements along the axis stay, the others get evenly spaced
// centres. Needs three or more selected elements.
bool DistributeSelection(TEditor& sheet, TAlignKind kind);
