// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

// A freehand line follows the unsnapped pointer while the button is held; a point is added
// each time the pointer got far enough from the last one.
class TFreehandTool : public TDrawTool {
protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void Release(TEditor& sheet) override;
};
