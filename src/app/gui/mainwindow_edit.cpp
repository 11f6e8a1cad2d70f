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

void TForm1::BuildEditMenu() {
    auto add = [this](const char* name, QKeySequence key, void (TForm1::*handler)()) {
        QAction* a = Named(Bearbeiten1->addAction(QString()), name);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Undo = add("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::UndoClick);
    Redo = add("Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::RedoClick);
    Bearbeiten1->addSeparator();
    Allesmarkieren1 =
        add("Allesmarkieren1", QKeySequence(Qt::CTRL | Qt::Key_A), &TForm1::Allesmarkieren1Click);
    // The menu's states are refreshed whenever it opens.
    connect(Bearbeiten1, &QMenu::aboutToShow, this, &TForm1::UpdateCommands);
}

void TForm1::ConnectEditButtons() {
    TB_Undo = ToolBar1->findChild<QToolButton*>(QStringLiteral("TB_Undo"));
    TB_Redo = ToolBar1->findChild<QToolButton*>(QStringLiteral("TB_Redo"));
    connect(TB_Undo, &QToolButton::clicked, this, &TForm1::UndoClick);
    connect(TB_Redo, &QToolButton::clicked, this, &TForm1::RedoClick);
    UpdateEditCommands();
}

void TForm1::TranslateEditCommands() {
    Undo->setText(GetMessage(1101));
    Redo->setText(GetMessage(1102));
    Allesmarkieren1->setText(GetMessage(1108));
}

void TForm1::UpdateEditCommands() {
    const TEditor* s = IsViewer() ? nullptr : CurrentEditor();
    const bool canUndo = s && s->HasUndoSteps();
    const bool canRedo = s && s->HasRedoSteps();
    Undo->setEnabled(canUndo);
    Redo->setEnabled(canRedo);
    if (TB_Undo) TB_Undo->setEnabled(canUndo);
    if (TB_Redo) TB_Redo->setEnabled(canRedo);
    Allesmarkieren1->setEnabled(s && !s->Elements.empty());
}

void TForm1::UndoClick() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Undo();
}

void TForm1::RedoClick() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Redo();
}

void TForm1::Allesmarkieren1Click() {
    if (TEditor* s = IsViewer() ? nullptr : CurrentEditor()) s->Selection().SelectAll();
}
