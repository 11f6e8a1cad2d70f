// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/tool.h"

TTool::~TTool() = default;

// Palette tags are not the enum values: Line is tag 5 but enum 3, and Polygon is tag 4 and enum 4.
TToolMode ToolModeOfTag(int tag) {
    switch (tag) {
    case 2: return TToolMode::Rectangle;
    case 3: return TToolMode::Ellipse;
    case 4: return TToolMode::Polygon;
    case 5: return TToolMode::Line;
    case 6: return TToolMode::Text;
    case 7: return TToolMode::Zoom;
    case 8: return TToolMode::Junction;
    case 9: return TToolMode::Picture;
    case 10: return TToolMode::TextBox;
    case 11: return TToolMode::SpecialShape;
    case 12: return TToolMode::Bezier;
    case 13: return TToolMode::Dimension;
    case 14: return TToolMode::Measure;
    case 15: return TToolMode::Freehand;
    // Tags 0, 1 and any unlisted number give Select; no tag yields Placing.
    default: return TToolMode::Select;
    }
}
