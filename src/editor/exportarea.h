// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The areas a sheet offers its export, and the elements each one writes.

#include "output/exportchoice.h"

#include <vector>

class TEditor;
class TElement;

struct TExportAreas {
    TExportRegion Page;
    TExportRegion AllElements;
    TExportRegion Selected;        // meaningful only when Marked is not empty
    std::vector<TElement*> All;    // the sheet's top-level elements
    std::vector<TElement*> Marked; // the selection, selected members of unselected groups too

    const TExportRegion& Region(TExportArea area) const;
    const std::vector<TElement*>& Elements(TExportArea area) const;
};

TExportAreas ExportAreasOf(const TEditor& sheet);
