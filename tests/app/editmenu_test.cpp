// SPDX-License-Identifier: GPL-3.0-or-later
// The edit menu's undo, redo and select-all commands and the undo and redo buttons: captions,
// keys, and states that follow the current sheet's history.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/selection.h"
#include "elements/rectangle.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

class EditMenu : public AppTest {
protected:
    // Each test builds its own window. DeferredStartUp runs after show, and the tests then use the
    // current sheet it leaves ready.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // The box goes straight into Elements with no undo record, so callers that want an undoable
    // step call RecordUndo first.
    static void AddBox(TSheet& sheet, float x) {
        sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{x, 100, x + 200, 300}));
    }
};

TEST_F(EditMenu, ItemsHaveTheirCaptionsAndKeysInEveryLanguage) {
    auto form = Start();
    const struct {
        TLanguage Language;
        const char *Undo, *Redo, *SelectAll;
    } cases[] = {
        {LangGerman, "Rückgängig", "Wiederherstellen", "Alles markieren"},
        {LangEnglish, "&Undo", "Redo", "Select all"},
        {LangFrench, "&Annuler", "Rétablir", "Tout sélectionner"},
    };
    for (const auto& c : cases) {
        SetInterfaceLanguage(c.Language);
        // Translate re-reads the captions after the language change. The ampersand in some
        // captions marks a mnemonic.
        form->Translate();
        EXPECT_EQ(form->Undo->text(), QString::fromUtf8(c.Undo));
        EXPECT_EQ(form->Redo->text(), QString::fromUtf8(c.Redo));
        EXPECT_EQ(form->SelectAllAction->text(), QString::fromUtf8(c.SelectAll));
    }
    // German is restored for the key and tooltip checks. The undo button's tooltip is the German
    // caption.
    SetInterfaceLanguage(LangGerman);
    form->Translate();
    EXPECT_EQ(form->Undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form->Redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(form->SelectAllAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(form->EditMenu->actions().value(0), form->Undo);
    EXPECT_EQ(form->UndoButton->toolTip(), "Rückgängig");
    // Clearing Modified lets close run without unsaved changes.
    form->Document->Modified = false;
    form->close();
}

TEST_F(EditMenu, UndoAndRedoFollowTheCurrentSheetsHistory) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    ASSERT_NE(sheet, nullptr);
    // The order is undo action, undo button, redo action, redo button, so each action and its
    // button are checked to agree.
    auto states = [&] {
        return std::vector<bool>{form->Undo->isEnabled(), form->UndoButton->isEnabled(),
                                 form->Redo->isEnabled(), form->RedoButton->isEnabled()};
    };
    const std::vector<bool> none{false, false, false, false}, undoOnly{true, true, false, false},
        redoOnly{false, false, true, true};
    EXPECT_EQ(states(), none);

    // RecordUndo before the change stores the empty sheet, which is what undo brings back.
    sheet->RecordUndo();
    AddBox(*sheet, 100);
    EXPECT_EQ(states(), undoOnly) << "a recorded step enables undo at once";

    form->UndoButton->click();
    EXPECT_TRUE(sheet->Elements.empty());
    EXPECT_EQ(states(), redoOnly);

    form->Redo->trigger();
    EXPECT_EQ(sheet->Elements.size(), 1u);
    EXPECT_EQ(states(), undoOnly);

    // Another sheet has a history of its own.
    form->Document->CreateSheet(false);
    // The new sheet becomes current with an empty history, and returning to sheet 0 brings its
    // undo state back.
    EXPECT_EQ(states(), none);
    form->GotoSheet(0);
    EXPECT_EQ(states(), undoOnly);

    // Saving discards the histories.
    ASSERT_TRUE(form->Document->SaveAs(Scratch() + "edit.kav8"));
    // After SaveAs the current sheet has no undo or redo left, so all four are disabled.
    EXPECT_EQ(states(), none);
    form->close();
}

TEST_F(EditMenu, SelectAllSelectsEveryElementOfANonEmptySheet) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    // UpdateCommands refreshes the enabled states, and select all needs at least one element.
    form->UpdateCommands();
    EXPECT_FALSE(form->SelectAllAction->isEnabled());
    AddBox(*sheet, 100);
    AddBox(*sheet, 400);
    form->UpdateCommands();
    ASSERT_TRUE(form->SelectAllAction->isEnabled());
    form->SelectAllAction->trigger();
    EXPECT_EQ(sheet->Selection().SelectedList().size(), 2u);
    form->Document->Modified = false;
    form->close();
}

} // namespace
