#pragma once

// The preset element of each drawing tool: the properties panel edits it while the tool is
// chosen and nothing is selected, and the tool's stored style follows it.

#include "editor/tools/tool.h"

#include <memory>

class TElement;

// The preset of a tool, built from its stored style; none for a tool without one.
std::unique_ptr<TElement> MakeToolPreset(TToolMode mode);
// Copies an edited preset back into the tool's stored style (and the text tool's text).
void StoreToolPreset(TToolMode mode, const TElement& preset);
// The message naming the preset in the panel's banner; 0 for none.
int ToolPresetMessage(TToolMode mode);
