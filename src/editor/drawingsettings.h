// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Settings of the drawing tools and snaps (section "General", and the dimension kind, which is
// not stored): the program's settings fill g_DrawingSettings at start-up and when a status-bar
// switch or an option menu changes them; the tools read them there.
struct TDrawingSettings {
    bool ConnectionSnap = true;   // connection snap
    bool AngleSnap = true;      // angle snap
    int RotationSnapStep = 150;    // rotation snap step, tenths of a degree; <= 0 off
    bool RubberBand = false;      // attached lines follow a moved selection
    bool CircleFromCentre = true; // ellipses are drawn from the centre
    bool RectFromCentre = false;  // rectangles are drawn from the centre
    int DimensionKind = 0;       // 0 standard, 1 radial, 2 diameter, 3 angle
    bool MoveLabelsOnlyWithAlt = false; // component texts are dragged alone only with ALT held
    QString TextTemplate;        // what the text tool places (the properties panel's text field)
};
extern TDrawingSettings g_DrawingSettings;
