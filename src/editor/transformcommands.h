// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elements/geometry.h"

#include <vector>

class TEditor;
class TElement;

// The rotation of the rotate command and of the rotate-handle drag: every element, in order,
// turns about the pivot (positive degrees clockwise on the screen). `single`: the elements are
// one selected element that is neither a group nor a component, so a text turns even when texts
// keep their orientation; `shift`: SHIFT was held, texts keep theirs.
void RotateElements(const std::vector<TElement*>& elements, TRPoint pivot, double degrees,
                    bool single, bool shift);

// Values the rotate and scale dialogs start with; kept while the program runs.
struct TTransformDialogValues {
    double Angle = 90;    // degrees
    double Percent = 100; // scale
};
extern TTransformDialogValues g_TransformDialogValues;
