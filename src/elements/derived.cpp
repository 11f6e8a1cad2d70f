// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/derived.h"

#include "elements/dimension.h"
#include "elements/textrect.h"
#include "elements/junctiondot.h"
#include "elements/text.h"

#include <cmath>

namespace {

// Depth first, an element before its children: a dimension sets its label's text before the
// label itself is looked at.
// The children of every level share one buffer: a per-element vector was most of the
// allocations of the refresh after a load.
void walk(TElement& e, double scale, std::vector<TJunctionDot*>& dots, bool& changed,
          std::vector<TElement*>& scratch) {
    try {
        if (e.TypeCode == etDimension) {
            changed |= static_cast<TDimension&>(e).UpdateValue(scale);
        } else if (e.TypeCode == etJunctionDot) {
            dots.push_back(&static_cast<TJunctionDot&>(e));
        } else if (auto* box = dynamic_cast<TTextRect*>(&e)) {
            changed |= box->RefreshShownTexts();
        } else if (auto* text = dynamic_cast<TText*>(&e)) {
            changed |= text->RefreshShownText();
        }
    } catch (const RangeError&) {
        // An element too far out for its layout keeps what it shows; drawing leaves it out.
    }
    const size_t start = scratch.size();
    e.AppendChildren(scratch);
    const size_t end = scratch.size();
    for (size_t i = start; i < end; ++i)
        walk(*scratch[i], scale, dots, changed, scratch);
    scratch.resize(start);
}

} // namespace

bool UpdateDerivedValues(const std::vector<TElement*>& elements, const TElementList* sheet,
                         double drawingScale) {
    // A scale that is no positive number would give no value at all; the sheet's default is 1.
    const double scale = std::isfinite(drawingScale) && drawingScale > 0 ? drawingScale : 1.0;
    std::vector<TJunctionDot*> dots;
    bool changed = false;
    std::vector<TElement*> scratch;
    for (TElement* e : elements)
        if (e) walk(*e, scale, dots, changed, scratch);
    if (sheet && !dots.empty()) {
        std::vector<const TElement*> wires;
        wires.reserve(sheet->size());
        for (const TElementPtr& e : *sheet)
            wires.push_back(e.get());
        for (TJunctionDot* d : dots) {
            try {
                changed |= d->UpdateAutoSize(wires, TView{});
            } catch (const RangeError&) {
            }
        }
    }
    return changed;
}

bool UpdateDerivedValues(const TElementList& sheet, double drawingScale) {
    std::vector<TElement*> all;
    all.reserve(sheet.size());
    for (const TElementPtr& e : sheet)
        all.push_back(e.get());
    return UpdateDerivedValues(all, &sheet, drawingScale);
}
