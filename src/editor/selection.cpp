#include "editor/selection.h"

#include "editor/editor.h"
#include "elements/Gruppe.h"

namespace {
void collectSelected(const TElementList& list, std::vector<TElement*>& out) {
    for (const TElementPtr& e : list) {
        if (e->Selected)
            out.push_back(e.get());
        else if (auto* g = dynamic_cast<TGruppe*>(e.get()))
            collectSelected(g->Children, out);
    }
}

bool clearSelected(TElementList& list) {
    bool any = false;
    for (TElementPtr& e : list) {
        if (e->Selected) {
            e->SetSelected(false);
            any = true;
        }
        if (auto* g = dynamic_cast<TGruppe*>(e.get())) any |= clearSelected(g->Children);
    }
    return any;
}
} // namespace

std::vector<TElement*> TSelection::SelectedList() const {
    std::vector<TElement*> out;
    collectSelected(m_sheet.Elements, out);
    return out;
}

void TSelection::SetSelected(TElement& e, bool on) {
    if (e.Selected == on) return;
    e.SetSelected(on);
    m_sheet.InvalidateWorld(e.GetBounds());
}

void TSelection::DeselectAll(bool notify) {
    if (clearSelected(m_sheet.Elements)) m_sheet.Invalidate();
    if (notify) m_sheet.RaiseSelectionChanged();
}
