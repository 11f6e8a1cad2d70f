// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct TZoneFrameSettings;
class TEditor;

// "Erstellen" of the form generator on a sheet. A sheet that holds a form sheet asks first
// (message 5060): Yes deletes it as one undo step, No keeps it; either way, and on a sheet
// without one, the frame comes with one undo step. Then the frame is appended, the host checks
// for elements outside the sheet, and the sheet repaints. False when the question was cancelled:
// nothing changed and no step was recorded.
bool GenerateZoneFrame(TEditor& sheet, const TZoneFrameSettings& settings);
