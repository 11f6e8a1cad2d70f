#include "editor/tools/shapedrag.h"
#include "editor/tools/tool.h"

std::unique_ptr<TTool> MakeModeTool(TToolMode mode) {
    switch (mode) {
    case TToolMode::Rectangle:
        return std::make_unique<TShapeDragTool>(TShapeDragTool::TKind::Rectangle);
    case TToolMode::Ellipse:
        return std::make_unique<TShapeDragTool>(TShapeDragTool::TKind::Ellipse);
    case TToolMode::TextBox:
        return std::make_unique<TShapeDragTool>(TShapeDragTool::TKind::TextBox);
    default:
        return nullptr;
    }
}
