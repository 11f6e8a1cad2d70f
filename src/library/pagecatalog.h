// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A library page copied onto a sheet as a catalogue: every entry with its children, placed
// without overlap on the smallest paper that takes them all.

#include "elements/element.h"
#include "elements/geometry.h"

#include <vector>

class TSheet;

struct TCatalogPlan {
    int WidthMm = 210;
    int HeightMm = 297;
    // Where each area's top left corner goes (world units).
    std::vector<TRPoint> Positions;
    bool AllFit = true; // false: the largest paper, with the rest at (8, 8)
};

// Areas are tried at positions 100 units apart, left to right and top to bottom, on 210 x 297,
// 297 x 420, 420 x 594, 594 x 841 and 841 x 1189 mm in turn; the first paper that takes every
// area wins.
TCatalogPlan PlanCatalog(const std::vector<TRRect>& areas);

// Copies the page's entries (children linked to their parents, identities unique within
// `scope`, which must hold the target's list) onto the sheet, sized and placed by the plan;
// clips become plain groups. Returns the number of entries placed.
int CopyPageOntoSheet(const TSheet& page, TSheet& target, const std::vector<TElementList*>& scope);
