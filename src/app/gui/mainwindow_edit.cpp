// The edit menu's undo, redo and select-all commands and their tool-bar buttons.

#include "app/gui/mainwindow.h"
#include "editor/selection.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void TForm1::UndoClick() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Undo();
}

void TForm1::RedoClick() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Redo();
}

void TForm1::Allesmarkieren1Click() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Selection().SelectAll();
}
