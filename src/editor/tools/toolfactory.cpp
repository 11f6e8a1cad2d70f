// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/dimensiontool.h"
#include "editor/tools/freehand.h"
#include "editor/tools/measuretool.h"
#include "editor/tools/pathtool.h"
#include "editor/tools/picturetool.h"
#include "editor/tools/placingtool.h"
#include "editor/tools/pointtools.h"
#include "editor/tools/selecttool.h"
#include "editor/tools/shapedrag.h"
#include "editor/tools/specialshapetool.h"
#include "editor/tools/tool.h"
#include "editor/tools/zoomtool.h"

// Each call builds a new tool that the caller owns. Rectangle, Ellipse and TextBox share
// TShapeDragTool, and Line, Polygon and Bezier share TPathTool; each is told apart by the kind
// passed to its constructor.
std::unique_ptr<TTool> MakeModeTool(TToolMode mode) {
    switch (mode) {
    case TToolMode::Select:
        return std::make_unique<TSelectTool>();
    case TToolMode::Rectangle:
        return std::make_unique<TShapeDragTool>(TShapeDragTool::TKind::Rectangle);
    case TToolMode::Ellipse:
        return std::make_unique<TShapeDragTool>(TShapeDragTool::TKind::Ellipse);
    case TToolMode::TextBox:
        return std::make_unique<TShapeDragTool>(TShapeDragTool::TKind::TextBox);
    case TToolMode::Line:
        return std::make_unique<TPathTool>(TPathTool::TKind::Line);
    case TToolMode::Polygon:
        return std::make_unique<TPathTool>(TPathTool::TKind::Polygon);
    case TToolMode::Bezier:
        return std::make_unique<TPathTool>(TPathTool::TKind::Bezier);
    case TToolMode::Dimension:
        return std::make_unique<TDimensionTool>();
    case TToolMode::Text:
        return std::make_unique<TTextTool>();
    case TToolMode::Junction:
        return std::make_unique<TJunctionTool>();
    case TToolMode::Freehand:
        return std::make_unique<TFreehandTool>();
    case TToolMode::Measure:
        return std::make_unique<TMeasureTool>();
    case TToolMode::Zoom:
        return std::make_unique<TZoomTool>();
    case TToolMode::Picture:
        return std::make_unique<TPictureTool>();
    case TToolMode::Placing:
        return std::make_unique<TPlacingTool>();
    case TToolMode::SpecialShape:
        return std::make_unique<TSpecialShapeTool>();
    // Every TToolMode enumerator has a case above, so only a value cast from outside the enum
    // reaches this.
    default:
        return nullptr;
    }
}
