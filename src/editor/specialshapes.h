// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ready-made figures of the special-shape tool: which element each one is made of, and where
// its points go inside the rectangle the user drags out. Pure functions over the elements; the
// tool and the tests call them alike.

#include "elements/element.h"

#include <QString>

struct TShapeStyle;

// The figure's number is the tag of its item in the tool button's menu.
enum TSpecialShapeKind : int {
    skPolygon = 1,
    skStar = 2,
    skGrid = 3,
    skWave = 4,
    skCurlyBrace = 10,
    skRoundBracket = 11,
    skTriangle = 12,
    skRightTriangle = 13,
    skQuadrilateral = 14,
    skRhombus = 15,
    skParallelogram = 16,
    skHexagon = 17,
    skOctagon = 18,
    skArrowLeftRight = 19,
    skArrowUpDown = 20,
    skSpeechBubble = 21,
    skLightning = 22,
};

// The kinds in menu order.
inline constexpr int kSpecialShapeKinds[] = {1,  2,  3,  4,  10, 11, 12, 13, 14,
                                             15, 16, 17, 18, 19, 20, 21, 22};
bool IsSpecialShapeKind(int kind);

enum TWaveType : int { wtSine = 0, wtSquare = 1, wtTrapezoid = 2, wtTriangle = 3, wtSawtooth = 4 };

// The chosen figure and the parameters of the four figures the dialog sets. They live as long as
// the program; the member initialisers are the dialog's values at start.
struct TSpecialShapeSettings {
    int Kind = skPolygon;

    int PolygonCorners = 5; // from 3
    int PolygonOffset = 0;  // degrees, 0 .. 360
    bool PolygonAsLine = false;

    int StarPoints = 5; // from 3
    int StarOffset = 0; // degrees, 0 .. 360
    int StarDepth = 50; // percent of the radius the inner points sit nearer the centre
    bool StarAsLine = false;

    int GridColumns = 3; // 1 .. 50
    int GridRows = 3;    // 1 .. 50
    bool GridFrame = true;
    bool GridTexts = false;
    int GridTextHeight = 80; // percent of the cell height, from 5

    int Waves = 1; // 1 .. 20
    int WaveType = wtSine;

    friend bool operator==(const TSpecialShapeSettings&, const TSpecialShapeSettings&) = default;
};
extern TSpecialShapeSettings g_SpecialShapes;

// The element of a figure with all its points at (0, 0), in the area preset `style` (texts of a
// grid in the text preset). The counts it is built with come from `s` and stay fixed during the
// drag. None for an unknown kind.
TElementPtr CreateSpecialShape(const TSpecialShapeSettings& s, const TShapeStyle& style);

// Places the points of an element made by CreateSpecialShape with the same settings into the
// rectangle from (L, T), the drag's start, to (R, B), the crosshair. The rectangle is not
// normalised: the direction of the drag turns arrows and slants the parallelogram.
void FitSpecialShape(TElement& e, const TSpecialShapeSettings& s, double L, double T, double R,
                     double B);

// The letters of grid column i (1-based): "A" .. "Z", then "AA" .. "AZ", "BA", ...
QString GridColumnName(int column);
