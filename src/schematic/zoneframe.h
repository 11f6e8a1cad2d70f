// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The zone frame of a form sheet: an inner rectangle on the sheet's zone grid, an outer one
// around the margins, and in the margins the zone numbers or letters with their dividers.

#include "elements/element.h"

#include <QString>

struct TZoneGrid;

// What a side of the frame shows; the order of the dialog's choices ("---", "NUM", "CHAR").
enum class TZoneLabels : int { None = 0, Numbers = 1, Letters = 2 };

struct TZoneFrameSettings {
    TZoneLabels Top = TZoneLabels::Numbers;
    TZoneLabels Bottom = TZoneLabels::None;
    TZoneLabels Left = TZoneLabels::Letters;
    TZoneLabels Right = TZoneLabels::None;
    QString FontName = QStringLiteral("ARIAL");
    int TextHeight = 40; // 1/10 mm
    friend bool operator==(const TZoneFrameSettings&, const TZoneFrameSettings&) = default;
};

// The label of zone number n: the number, or its letters; a first number of 0 letters one
// further, as the zone placeholders do, so the frame names the zones they name.
QString ZoneFrameLabel(TZoneLabels style, int n, bool firstIsZero);

// The frame's outer rectangle (the inner one is the zone grid's).
TRRect ZoneFrameOuter(const TZoneGrid& grid, const TZoneFrameSettings& settings);

// The frame's elements in drawing order, every one in the form-sheet layer: inner and outer
// rectangle, the dividers and labels column by column, then row by row, then the corner
// separators where two labelled sides meet. Nothing for a grid whose size or origin is no
// number.
TElementList BuildZoneFrame(const TZoneGrid& grid, const TZoneFrameSettings& settings);
