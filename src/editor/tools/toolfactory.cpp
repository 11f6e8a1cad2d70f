#include "editor/tools/tool.h"

std::unique_ptr<TTool> MakeModeTool(TToolMode mode) {
    switch (mode) {
    default:
        return nullptr;
    }
}
