// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values an element takes from other elements or from its sheet: a dimension's value text and
// label layout (the sheet's drawing scale), an automatic junction dot's diameter and colour (the
// wires through it), the shown text of texts with placeholders (the document). Every output
// brings its sheet up to date here before it shows or writes anything (screen, image and SVG
// export, dump, saving), so they all show the same drawing.

#include "elements/element.h"

#include <vector>

// Updates every element of the sheet, nested ones included; true when anything changed.
// Junction dots are sized in world units, so the result does not depend on any view.
bool UpdateDerivedValues(const TElementList& sheet, double drawingScale);

// The same for some elements of a sheet; dots take their wires from `sheet`, and keep their
// stored look without one.
bool UpdateDerivedValues(const std::vector<TElement*>& elements, const TElementList* sheet,
                         double drawingScale);
