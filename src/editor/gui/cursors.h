// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/tool.h"

#include <QCursor>

// The pointer for what the sheet asks: system shapes where Qt has them, drawn ones (magnifier,
// node change, rotate, shear) crisp at the screen's device pixel ratio.
QCursor CursorFor(TCursorKind kind, qreal devicePixelRatio);
