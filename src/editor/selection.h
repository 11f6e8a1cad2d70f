// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/handles.h"
#include "elements/element.h"

#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class TEditor;
class TGroup;
class THitIndex;
class TSheet;

// The selection of a sheet. Elements carry their own selected flag; the selection derives what
// it needs from them and keeps the handles that act on them.
class TSelection {
public:
    explicit TSelection(TEditor& sheet);
    ~TSelection();
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

    // Selected elements in list order, descending into groups that are not selected themselves.
    std::vector<TElement*> SelectedList() const;
    // Exactly one element is selected and it is neither a group nor a component: the host
    // enables its single-element commands.
    bool SingleElementSelected() const;
    // Changes an element's flag and repaints it when it changed.
    void SetSelected(TElement& e, bool on);
    // Hides the handles and clears every selected flag (groups included); raises
    // OnSelectionChanged when notify.
    void DeselectAll(bool notify);
    // Selects every element of the active layer and shows the handles; refused while a mouse
    // button is held.
    void SelectAll();
    // Tab and SHIFT+Tab: selects the next (previous) element of the active layer.
    void SelectNext(bool backwards);

    // The topmost element of the active layer under a client point, of the sheet's list or the
    // given one; with ALT held a group hands the test on to its members. None when nothing is
    // there.
    TElement* HitTest(QPoint client, const TElementList* list = nullptr) const;
    // Adds the elements of the active layer the client rectangle catches (CTRL: only those it
    // encloses; ALT: members of groups one by one). Nothing is deselected.
    void SelectInRect(const QRect& client, TElementList* list = nullptr);
    // The element and every group that contains it lose their selected flags; a group keeps
    // its other members selected.
    void DeselectWithGroups(TElement& e);

    THandles& Handles() { return m_handles; }
    const THandles& Handles() const { return m_handles; }
    // Node handles point into their element: hide them before its points change or it goes.
    TNodeHandles& NodeHandles() { return m_nodes; }
    const TNodeHandles& NodeHandles() const { return m_nodes; }
    // The handles around the selection, when anything is selected.
    void ShowHandles();
    // The node handles of the one selected element, when it has nodes.
    void ShowNodeHandles();
    void ShowAllHandles() {
        ShowHandles();
        ShowNodeHandles();
    }
    // Repaints where handles and node handles were shown and marks them hidden.
    void HideHandles();
    // Device pixels per 96-dpi pixel of the screen showing the sheet; shown handles are redrawn
    // at their new size.
    void SetDeviceScale(double scale);

private:
    TEditor& m_sheet;
    THandles m_handles;
    TNodeHandles m_nodes;
    std::unique_ptr<THitIndex> m_hitIndex;
};

// The selection box (bounds with line widths) and the geometric bounds (without) of a list.
TRRect SelectionBounds(const std::vector<TElement*>& list, bool geometric);

// Elements lying wholly outside the sheet (only the given one when one is passed).
std::vector<TElement*> CheckOutside(const TSheet& sheet, const TElement* only = nullptr);
// Moves an element lying outside the sheet back onto it by the rules of each side.
void MoveInside(const TSheet& sheet, TElement& e);
// The answers of the question about the elements outside the sheet, each one undo step:
// the elements go, or they are moved onto the sheet and become the selection.
void DeleteElements(TEditor& sheet, const std::vector<TElement*>& elements);
void MoveElementsInside(TEditor& sheet, const std::vector<TElement*>& elements);
