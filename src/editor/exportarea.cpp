// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/exportarea.h"

#include "editor/editor.h"
#include "editor/selection.h"

// Page is the fall-through result, so any value that is neither AllElements nor Selected yields
// the page region.
const TExportRegion& TExportAreas::Region(TExportArea area) const {
    switch (area) {
    case TExportArea::AllElements:
        return AllElements;
    case TExportArea::Selected:
        return Selected;
    case TExportArea::Page:
        break;
    }
    return Page;
}

const std::vector<TElement*>& TExportAreas::Elements(TExportArea area) const {
    // Only Selected writes the marked elements; Page and AllElements both write every top-level
    // element.
    return area == TExportArea::Selected ? Marked : All;
}

TExportAreas ExportAreasOf(const TEditor& sheet) {
    TExportAreas a;
    a.All = ElementPointers(sheet.Elements);
    a.Marked = sheet.Selection().SelectedList();
    a.Page = PageRegion(sheet.SheetWidth, sheet.SheetHeight);
    a.AllElements = MarginRegion(UnionOfBounds(a.All));
    // With nothing selected, Selected keeps its default value.
    if (!a.Marked.empty()) a.Selected = MarginRegion(SelectionBounds(a.Marked, false));
    return a;
}
