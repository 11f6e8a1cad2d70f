#pragma once

#include "elements/element.h"

#include <vector>

class TEditor;

// The selection of a sheet. Elements carry their own selected flag; the selection derives what
// it needs from them and keeps the handles that act on them.
class TSelection {
public:
    explicit TSelection(TEditor& sheet) : m_sheet(sheet) {}
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

    // Selected elements in list order, descending into groups that are not selected themselves.
    std::vector<TElement*> SelectedList() const;
    // Changes an element's flag and repaints it when it changed.
    void SetSelected(TElement& e, bool on);
    // Clears every selected flag (groups included); raises OnSelectionChanged when notify.
    void DeselectAll(bool notify);

private:
    TEditor& m_sheet;
};
