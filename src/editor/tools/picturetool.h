// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/tool.h"

// The picture tool asks the host for a file as soon as it is chosen, adds the picture and
// ends: the new picture is selected, or removed again when the file cannot be read.
class TPictureTool : public TTool {
public:
    void Begin(TEditor& sheet) override;
};
