// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Converting shapes into polygons and into lines.

#include <memory>

class TEditor;
class TElement;

enum class TConvertKind {
    ToPolygon = 2, // "Wandeln in Polygon": lines, ellipses, rectangles
    ToLine = 3,    // "Wandeln in Linie": polygons, Bezier curves, ellipses
};

// The element that replaces one of a convertible type, with the common header copied; none when
// the element stays as it is (another type, a two-point line).
std::unique_ptr<TElement> ConvertedElement(const TElement& e, TConvertKind kind);

// Every selected element of a convertible type (inside groups too) is replaced at its place by
// its conversion, selected. False (and no undo step) when nothing was convertible.
bool ConvertSelection(TEditor& sheet, TConvertKind kind);
