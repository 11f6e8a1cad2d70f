// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts-list window's options and placement, kept between runs in the settings section
// "SList" as key/value pairs (the keys are the controls' names).

#include <QString>
#include <array>
#include <utility>
#include <vector>

struct TPartsListWindowSettings {
    bool Merge = false;       // CB_Werte
    bool FileData = false;    // CB_Dateidaten
    bool ByFrequency = false; // RB_Anzahl, else AlphabeticalRadio
    // CB_Z1 .. CB_Z4: an extra text the user unticked stays off; a ticked one is shown when a
    // listed component has it.
    std::array<bool, 4> Extra{true, true, true, true};
    bool VerticalLines = true;   // CB_Vert
    bool HorizontalLines = true; // CB_Horz
    QString Font = QStringLiteral("ARIAL"); // CB_Font
    int FontSize = 8;                      // SE_FontSize, 6 .. 48
    int TopMargin = 10;                    // SE_Oben, mm, 0 .. 99
    int LeftMargin = 20;                   // SE_Links, mm, 0 .. 99
    bool Landscape = false;                // RB_Quer, else RB_Hoch
    // TrackBar1: the designator column while merging, as a multiple of the widest designator.
    double ColumnFactor = 1;
    // The window: WindowX, WindowY, WindowW, WindowH, WindowMax; none until it was once closed.
    bool HasPlacement = false;
    int X = 0, Y = 0, W = 0, H = 0;
    bool Maximized = false;

    bool operator==(const TPartsListWindowSettings&) const = default;
};

using TPartsListKeyValues = std::vector<std::pair<QString, QString>>;

// The settings the pairs hold; a missing or unreadable value keeps its default, a number out of
// its range is brought into it.
TPartsListWindowSettings ReadPartsListSettings(const TPartsListKeyValues& values);
// Sets the window's keys in `values`; keys of others stay as they are.
void WritePartsListSettings(const TPartsListWindowSettings& s, TPartsListKeyValues& values);
