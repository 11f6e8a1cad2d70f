#include "editor/tools/selecttool.h"
#include "editor/tools/tool.h"

std::unique_ptr<TTool> MakeModeTool(TToolMode mode) {
    switch (mode) {
    case TToolMode::Select:
        return std::make_unique<TSelectTool>();
    default:
        return nullptr;
    }
}
