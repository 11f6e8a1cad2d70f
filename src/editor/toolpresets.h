// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The preset elements ("Voreinstellungen für neue Elemente"): one template element per kind of
// new element. The properties panel edits one while its drawing tool is chosen and nothing is
// selected, or when it was chosen from the settings menu; the stored style follows every change.

#include "editor/tools/tool.h"

#include <memory>

class TElement;

// The stored style a preset element edits.
enum class TPresetKind {
    None,
    Line,       // g_PolyLineStyle
    Freehand,   // g_FreehandStyle
    Bezier,     // g_BezierStyle
    Shape,      // g_ShapeStyle: rectangles, ellipses, polygons, special shapes
    Dimension,  // g_DimensionStyle
    Text,       // text preset and the text tool's text
    TextBox,    // text box preset
    Junction,   // g_JunctionStyle
    Designator, // component designators
    Value,      // component values
    Contact,    // contact texts
};

TPresetKind ToolPresetKind(TToolMode mode);
// The kind behind a tag of the settings menu's presets (1 line ... 9 junction point).
TPresetKind MenuPresetKind(int tag);

// The preset of a tool, built from its stored style; none for a tool without one.
std::unique_ptr<TElement> MakeToolPreset(TToolMode mode);
// The preset of a menu tag; none for an unknown tag.
std::unique_ptr<TElement> MakeMenuPreset(int tag);
// Copies an edited preset back into its stored style (the text preset also keeps its text as
// the text tool's). An element of another type changes nothing.
void StorePreset(TPresetKind kind, const TElement& preset);
inline void StoreToolPreset(TToolMode mode, const TElement& preset) {
    StorePreset(ToolPresetKind(mode), preset);
}
inline void StoreMenuPreset(int tag, const TElement& preset) {
    StorePreset(MenuPresetKind(tag), preset);
}
// The message naming the preset in the panel's banner; 0 for none.
int ToolPresetMessage(TToolMode mode);
int MenuPresetMessage(int tag);
