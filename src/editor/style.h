// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours, line widths and label fonts of many elements at once.

#include "elements/text.h"

#include <QtGlobal>

class TEditor;

// Every selected element takes the colour (a negative one counts as black). False, and no undo
// step, without a selection or when no element changes.
bool RecolourSelection(TEditor& sheet, qint32 color);

// What the pen-width dialog asks for: a fixed width, or a percentage of each element's width.
struct TLineWidthChange {
    bool Fixed = true;
    qint32 Width = 2;     // 1/10 mm
    qint32 Percent = 100; // 5 .. 1000
};
// The selected ellipses, rectangles, lines, polygons and Bezier curves, those inside selected
// groups and components included, take the new width (a percentage rounds halves to even).
// Returns how many elements changed their width setting; the undo step is recorded when any
// such element is selected.
int ChangeLineWidth(TEditor& sheet, const TLineWidthChange& change);

// The component label fonts: designator, value and contact font with their heights (world
// units, in each font's Height).
struct TLabelFonts {
    TTextFont Designator;
    TTextFont Value;
    TTextFont Contact;
};
// Every component of the sheet (only the selected ones with `selectedOnly`; components in groups
// and in component bodies too) lays out its labels and contacts in the fonts. One undo step per
// call; false when the sheet has no such component.
bool SetLabelFonts(TEditor& sheet, const TLabelFonts& fonts, bool selectedOnly);
