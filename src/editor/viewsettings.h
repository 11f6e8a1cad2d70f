// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The zoom factor shown to the user is Zoom times this (Zoom 0.3 shows as 1.0).
constexpr double kShownZoomFactor = 3.33;

// View settings of the sheets (section "General"): the program's settings hold them and give
// them to the sheets (g_SheetViewSettings) at start-up and after the options dialog; painting
// and snapping read them there.
struct TSheetViewSettings {
    int GridContrast = 2;        // grid: 0 invisible, 1 light, 2 medium, 3 strong
    int GridMarks = 2;      // major grid mark: 0 off, 1 every 4th, 2 every 5th, 3 every 10th
    bool DotGrid = true; // dot grid, else line grid
    bool GridOverFormSheet = true;  // grid above the form-sheet layer
    bool GridSnap = true;  // snap to grid
    bool WhiteBackground = false;    // pure white sheet background
};
extern TSheetViewSettings g_SheetViewSettings;

// The two global magnet-line switches (not stored; both off at start).
struct TMagnetLineSwitches {
    bool Hidden = false;
    bool Fixed = false;
};
extern TMagnetLineSwitches g_MagnetLineSwitches;
