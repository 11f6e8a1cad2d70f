#include "editor/editor.h"

TEditor::TEditor() = default;

TEditor::~TEditor() = default;
