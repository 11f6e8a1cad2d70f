// SPDX-License-Identifier: GPL-3.0-or-later
// The window's clipboard commands and magnet-line menu: captions, keys, states, and what they do
// on the current sheet.
#include "app/gui/mainwindow.h"
#include "app/lifecycle.h"
#include "app_fixture.h"
#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "editor/clipboard.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "elements/rectangle.h"
#include "output/export.h"
#include "output/gui/clipboarddlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QTest>
#include <QToolButton>

namespace {

// The picture of a box at a resolution: a 4 mm margin on every side.
QSize PictureSize(const TRRect& b, int dpi) {
    // Adds 80 units, 4 mm per side in tenths of a millimetre, to each dimension, converts at 254
    // units per inch and rounds. A 254 × 127 box at 75 dpi gives 334/254·75 ≈ 98.6 and 207/254·75
    // ≈ 61.1, so 99 × 61.
    return {int(std::nearbyint((double(b.Right) - b.Left + 80) / 254 * dpi)),
            int(std::nearbyint((double(b.Bottom) - b.Top + 80) / 254 * dpi))};
}

// Each test writes to an in-memory clipboard, read through board.Private and board.Picture,
// instead of the system one. The global magnet line switches are put back after the test.
class ClipboardWindow : public AppTest {
protected:
    TMemoryClipboard board;
    TClipboardPort* previous = nullptr;
    // Copied when the fixture is constructed, before the test can change the switches.
    TMagnetLineSwitches savedSwitches = g_MagnetLineSwitches;

    void SetUp() override {
        AppTest::SetUp();
        // SetClipboard hands back the port it replaces; TearDown reinstalls that port.
        previous = SetClipboard(&board);
    }
    void TearDown() override {
        SetClipboard(previous);
        g_MagnetLineSwitches = savedSwitches;
        AppTest::TearDown();
    }
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Finds a tool bar button by object name; an unknown name gives nullptr.
    static QToolButton* button(TMainWindow& form, const char* name) {
        return form.MainToolBar->findChild<QToolButton*>(QLatin1String(name));
    }
};

// Each language is set and Translate() called, then every caption is compared. The clipboard
// dialog title must equal message 6500 in that language. Shortcuts and menu order are checked
// once, in German.
TEST_F(ClipboardWindow, ItemsHaveTheirCaptionsKeysAndPlaces) {
    auto form = Start();
    const struct {
        TLanguage Language;
        const char *Cut, *Copy, *Paste, *Duplicate, *Lines, *Fix;
    } cases[] = {
        {LangGerman, "Ausschneiden", "Kopieren", "Einfügen", "Duplizieren", "Magnetlinien",
         "Magnetlinien fixieren"},
        {LangEnglish, "Cut", "Copy", "Paste", "Duplicate", "Magnetic lines", "Fix magnetic lines"},
        {LangFrench, "Couper", "Copier", "Coller", "Dupliquer", "Lignes magnétiques",
         "Fixer les lignes magnétiques"},
    };
    for (const auto& c : cases) {
        SetInterfaceLanguage(c.Language);
        form->Translate();
        EXPECT_EQ(form->CutAction->text(), QString::fromUtf8(c.Cut));
        EXPECT_EQ(form->CopyAction->text(), QString::fromUtf8(c.Copy));
        EXPECT_EQ(form->PasteAction->text(), QString::fromUtf8(c.Paste));
        EXPECT_EQ(form->DuplicateAction->text(), QString::fromUtf8(c.Duplicate));
        EXPECT_EQ(form->MagnetLinesMenu->title(), QString::fromUtf8(c.Lines));
        EXPECT_EQ(form->FixMagnetLinesAction->text(), QString::fromUtf8(c.Fix));
        EXPECT_EQ(form->ClipboardDlg->windowTitle(), GetMessage(6500));
    }
    SetInterfaceLanguage(LangGerman);
    form->Translate();
    EXPECT_EQ(form->CutAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(form->CopyAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(form->PasteAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(form->DuplicateAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // Cut, Copy, Paste and Duplicate must follow one another, with Cut after Redo. value() gives
    // nullptr past the end, so a short menu fails the comparison instead of crashing.
    const QList<QAction*> edit = form->EditMenu->actions();
    const qsizetype cut = edit.indexOf(form->CutAction);
    ASSERT_GT(cut, edit.indexOf(form->Redo));
    EXPECT_EQ(edit.value(cut + 1), form->CopyAction);
    EXPECT_EQ(edit.value(cut + 2), form->PasteAction);
    EXPECT_EQ(edit.value(cut + 3), form->DuplicateAction);
    EXPECT_TRUE(form->FunctionsMenu->actions().contains(form->MagnetLinesMenu->menuAction()));
    // Every test here clears Modified before closing, so closing meets an unmodified document.
    form->Document->Modified = false;
    form->close();
}

TEST_F(ClipboardWindow, CommandsFollowTheSelectionAndTheClipboard) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    ASSERT_TRUE(sheet);
    // The order is: Copy action, Copy button, Paste action, Paste button, picture command.
    auto states = [&] {
        return std::vector<bool>{
            form->CopyAction->isEnabled(), button(*form, "CopyButton")->isEnabled(),
            form->PasteAction->isEnabled(), button(*form, "PasteButton")->isEnabled(),
            form->ClipboardAction->isEnabled()};
    };
    form->UpdateCommands();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false}));
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 300, 300}));
    sheet->Selection().SelectAll();
    // A selection enables copying and the picture command. Paste stays off while the clipboard
    // holds nothing.
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, false, true}));

    button(*form, "CopyButton")->click();
    ASSERT_TRUE(board.Private.has_value());
    // The copy fills board.Private, which turns both paste controls on.
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, true}));

    // Paste: the copy follows the pointer until ESC takes it away again.
    button(*form, "PasteButton")->click();
    EXPECT_EQ(sheet->Mode, TToolMode::Placing);
    // The floating copy is already in the element list, hence 2; ESC takes it out again.
    EXPECT_EQ(sheet->Elements.size(), 2u);
    sheet->KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(sheet->Mode, TToolMode::Select);
    EXPECT_EQ(sheet->Elements.size(), 1u);

    // CTRL on the duplicate button: copy after copy, the button down until ESC.
    sheet->Selection().SelectAll();
    QToolButton* dup = button(*form, "DuplicateButton");
    // A CTRL-click starts repeated duplicating: PasteRepeat on and the button held down.
    QTest::mouseClick(dup, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(sheet->Mode, TToolMode::Placing);
    EXPECT_TRUE(sheet->PasteRepeat);
    EXPECT_TRUE(dup->isChecked());
    // Two drops leave two copies, and placing goes on with a third floating one. ESC removes that
    // third one, so the original plus two dropped copies make 3.
    for (int i = 0; i < 2; ++i) {
        sheet->MouseDown(QPoint(300 + 100 * i, 300), Qt::LeftButton, Qt::LeftButton, {});
        sheet->MouseUp(QPoint(300 + 100 * i, 300), Qt::LeftButton, Qt::NoButton, {});
    }
    EXPECT_EQ(sheet->Mode, TToolMode::Placing);
    sheet->KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(sheet->Mode, TToolMode::Select);
    EXPECT_EQ(sheet->Elements.size(), 3u);
    EXPECT_FALSE(dup->isChecked());
    // Trims back to the original rectangle for the cut case.
    while (sheet->Elements.size() > 1)
        sheet->Elements.pop_back();

    // Cut: the clipboard keeps what went.
    sheet->Selection().SelectAll();
    // Cleared first, so a filled board.Private after the cut can only come from the cut.
    board.Private.reset();
    button(*form, "CutButton")->click();
    EXPECT_TRUE(sheet->Elements.empty());
    EXPECT_TRUE(board.Private.has_value());
    form->Document->Modified = false;
    form->close();
}

// Each way of calling Duplicate must end a CTRL-started repeat. The floating copy goes, the mode
// returns to Select, and both the button and the action are unchecked.
TEST_F(ClipboardWindow, DuplicateStopsTheRepeatingCopiesFromEveryPlace) {
    auto form = Start();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 300, 300}));
    QToolButton* dup = button(*form, "DuplicateButton");
    struct Case {
        const char* name;
        std::function<void()> stop;
    } cases[] = {
        {"menu item", [&] { form->DuplicateAction->trigger(); }},
        {"tool bar button", [&] { QTest::mouseClick(dup, Qt::LeftButton); }},
        {"CTRL+D",
         [&] {
             // The viewport gets focus first, so CTRL+D is typed into the sheet view.
             form->SheetView->viewport()->setFocus();
             QTest::keyClick(form->SheetView->viewport(), Qt::Key_D, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->Selection().SelectAll();
        QTest::mouseClick(dup, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_TRUE(sheet->PasteRepeat);
        ASSERT_EQ(sheet->Elements.size(), 2u);
        ASSERT_TRUE(form->DuplicateAction->isEnabled());
        ASSERT_TRUE(dup->isChecked());
        c.stop();
        EXPECT_EQ(sheet->Mode, TToolMode::Select);
        EXPECT_FALSE(sheet->PasteRepeat);
        EXPECT_EQ(sheet->Elements.size(), 1u);
        EXPECT_FALSE(dup->isChecked());
        EXPECT_FALSE(form->DuplicateAction->isChecked());
    }
    form->Document->Modified = false;
    form->close();
}

// With a panel text field focused, docked and then floating, none of the keys may act on the
// sheet. The element count, mode, undo and redo state and the first box must all stay as they
// were.
TEST_F(ClipboardWindow, SheetKeysStayWithATextFieldOfThePanel) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 300, 200}));
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{400, 100, 500, 300}));
    sheet->Selection().SelectAll();
    sheet->RaiseSelectionChanged();
    // A step to redo, so that CTRL+Y would have something to do.
    form->MirrorHorizontalAction->trigger();
    ASSERT_TRUE(sheet->Undo());
    form->UpdateCommands();
    auto box = [&] {
        const TRRect b = sheet->Elements.front()->GetBounds();
        return std::vector<float>{b.Left, b.Top, b.Right, b.Bottom};
    };
    const std::vector<float> first = box();
    // From here on any dialog is a failure, since a key that opened one would have reached a
    // command.
    form->DialogHook = [](QDialog& d) {
        ADD_FAILURE() << "a dialog came up: " << d.objectName().toStdString();
        d.reject();
    };
    form->SheetPropertiesAction->trigger();
    const QKeyCombination keys[] = {
        Qt::CTRL | Qt::Key_D, Qt::CTRL | Qt::Key_R,           Qt::CTRL | Qt::Key_G,
        Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::ALT | Qt::Key_M, Qt::CTRL | Qt::ALT | Qt::Key_C,
        Qt::CTRL | Qt::Key_B, Qt::CTRL | Qt::Key_Y,           Qt::CTRL | Qt::Key_U,
    };
    // The second pass floats the panel first, so the field lives in a window of its own.
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free ? "free window" : "docked");
        if (free) form->findChild<QToolButton*>("PropertiesFloatButton")->click();
        QWidget* window = form->PropertiesPanel->window();
        ASSERT_EQ(window == form.get(), !free);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QLineEdit* field = nullptr;
        // Takes the first visible line edit whose parent is not a spin box.
        for (QLineEdit* e : form->PropertiesPanel->findChildren<QLineEdit*>())
            if (!field && e->isVisible() && !qobject_cast<QSpinBox*>(e->parent())) field = e;
        ASSERT_TRUE(field);
        field->setFocus();
        sheet->Selection().SelectAll();
        form->UpdateCommands();
        ASSERT_TRUE(form->DuplicateAction->isEnabled());
        ASSERT_TRUE(form->Redo->isEnabled());
        for (const QKeyCombination key : keys) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            QTest::keyClick(field, key.key(), key.keyboardModifiers());
            EXPECT_EQ(sheet->Elements.size(), 2u);
            EXPECT_EQ(sheet->Mode, TToolMode::Select);
            // No undo step, and the redo step still there, show that neither a sheet command nor
            // CTRL+Y ran.
            EXPECT_FALSE(sheet->HasUndoSteps());
            EXPECT_TRUE(sheet->HasRedoSteps());
            EXPECT_EQ(box(), first);
        }
        // CTRL+C copies the field's text, not the elements.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), field->text());
        // board.Private stays empty: the element clipboard was not used.
        EXPECT_FALSE(board.Private.has_value());
        QGuiApplication::clipboard()->clear();
    }
    // The window's own keys still work from a field: CTRL+F11 turns the full-screen view on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(form->FullScreenView());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->FullScreenView());
    form->Document->Modified = false;
    form->close();
}

// Each case interrupts a floating paste. Afterwards the copy must be gone, the mode back to
// Select, no undo step recorded and PasteRepeat off.
TEST_F(ClipboardWindow, PlacingEndsBeforeTheSheetIsLeftSavedOrChanged) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 300, 300}));
    sheet->Selection().SelectAll();
    form->CopyAction->trigger();
    const QString file = Scratch() + "placing.kav8";
    // A dialog a case opens, such as the label fonts one, is rejected at once.
    form->DialogHook = [](QDialog& d) { d.reject(); };
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"another sheet shown", [&] { form->Document->AppendNewSheet(); }},
        {"saved", [&] { ASSERT_TRUE(form->Document->SaveAs(file)); }},
        {"DEL", [&] { form->DeleteSelected(); }},
        {"label fonts", [&] { form->EditLabelFonts(); }},
        {"element command", [&] { form->ToFront(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Document->ShowSheet(0);
        ASSERT_EQ(form->CurrentEditor(), sheet);
        form->Document->Modified = false;
        form->PasteAction->trigger();
        ASSERT_EQ(sheet->Mode, TToolMode::Placing);
        ASSERT_EQ(sheet->Elements.size(), 2u);
        EXPECT_FALSE(form->Document->Modified) << "nothing changed before the drop";
        c.run();
        EXPECT_EQ(sheet->Mode, TToolMode::Select);
        EXPECT_EQ(sheet->Elements.size(), 1u);
        // A paste state left over would surface as an undo step here, so none may exist.
        EXPECT_FALSE(sheet->HasUndoSteps()) << "the paste's state was not used up";
        EXPECT_FALSE(sheet->PasteRepeat);
    }
    // The saved file holds the drawing once.
    TDocument saved;
    ASSERT_TRUE(LoadDocumentFile(saved, file, FileKind::Document));
    EXPECT_EQ(saved.Sheet(0).Elements.size(), 1u);
    form->Document->Modified = false;
    form->close();
}

// The lifecycle's AutosaveAllowed hook must be false while a paste floats and true again after
// ESC.
TEST_F(ClipboardWindow, AutosaveWaitsWhilePastedElementsFloat) {
    auto form = Start();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto allowed = form->Lifecycle().Hooks.AutosaveAllowed;
    ASSERT_TRUE(allowed);
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 300, 300}));
    sheet->Selection().SelectAll();
    form->CopyAction->trigger();
    EXPECT_TRUE(allowed());
    form->PasteAction->trigger();
    ASSERT_EQ(sheet->Mode, TToolMode::Placing);
    EXPECT_FALSE(allowed());
    sheet->KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(allowed());
    form->Document->Modified = false;
    form->close();
}

// A drop keeps the new copy selected, so Copy and Duplicate come back and the document is
// modified. ESC leaves nothing selected and nothing changed.
TEST_F(ClipboardWindow, ClipboardCommandsComeBackAfterADropOrEscape) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 300, 300}));
    sheet->Selection().SelectAll();
    form->CopyAction->trigger();
    struct Case {
        const char* name;
        std::function<void()> end;
        bool selected; // the dropped copy stays selected
    } cases[] = {
        {"drop",
         [&] {
             sheet->MouseDown(QPoint(400, 400), Qt::LeftButton, Qt::LeftButton, {});
             sheet->MouseUp(QPoint(400, 400), Qt::LeftButton, Qt::NoButton, {});
         },
         true},
        {"ESC", [&] { sheet->KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(10, 10)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Document->Modified = false;
        form->PasteAction->trigger();
        ASSERT_EQ(sheet->Mode, TToolMode::Placing);
        // Paste is off while a copy floats and must come back in both cases.
        EXPECT_FALSE(form->PasteAction->isEnabled());
        c.end();
        ASSERT_EQ(sheet->Mode, TToolMode::Select);
        EXPECT_TRUE(form->PasteAction->isEnabled());
        EXPECT_TRUE(button(*form, "PasteButton")->isEnabled());
        EXPECT_EQ(form->CopyAction->isEnabled(), c.selected);
        EXPECT_EQ(form->DuplicateAction->isEnabled(), c.selected);
        // Only the drop changes the document.
        EXPECT_EQ(form->Document->Modified, c.selected);
    }
    form->Document->Modified = false;
    form->close();
}

// The first hook checks that the dialog preselects the selection area, picks 75 dpi and confirms.
// The second, with nothing selected, expects the whole drawing with "Markierung" disabled and
// still 75 dpi.
TEST_F(ClipboardWindow, ThePictureDialogChoosesAreaAndResolution) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 354, 227}));
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{1000, 1000, 1100, 1100}));
    // Only the first, smaller rectangle is selected, so the selection picture must come out
    // narrower than the one of the whole drawing.
    sheet->Selection().SetSelected(*sheet->Elements.front(), true);
    form->UpdateCommands();
    bool selectionEnabled = false;
    form->DialogHook = [&](QDialog& d) {
        auto& dlg = static_cast<TClipboardDlg&>(d);
        selectionEnabled = dlg.SelectionRadio->isEnabled();
        EXPECT_TRUE(dlg.SelectionRadio->isChecked());
        dlg.Dpi75Radio->setChecked(true);
        dlg.OkButton->click();
    };
    form->ClipboardAction->trigger();
    EXPECT_TRUE(selectionEnabled);
    const QImage selection = board.Picture;
    EXPECT_EQ(selection.size(),
              PictureSize(SelectionBounds(sheet->Selection().SelectedList(), false), 75));

    // Without a selection the whole drawing, "Markierung" disabled; the resolution stays.
    sheet->Selection().DeselectAll(true);
    form->DialogHook = [&](QDialog& d) {
        auto& dlg = static_cast<TClipboardDlg&>(d);
        selectionEnabled = dlg.SelectionRadio->isEnabled();
        EXPECT_TRUE(dlg.AllRadio->isChecked());
        EXPECT_TRUE(dlg.Dpi75Radio->isChecked());
        dlg.OkButton->click();
    };
    form->ClipboardAction->trigger();
    EXPECT_FALSE(selectionEnabled);
    EXPECT_GT(board.Picture.width(), selection.width());
    EXPECT_EQ(board.Picture.size(),
              PictureSize(UnionOfBounds(ElementPointers(sheet->Elements)), 75));
    form->Document->Modified = false;
    form->close();
}

// At 75 dpi the square would be (100000 + 80) / 254 · 75 ≈ 29551 pixels a side. No picture is
// made, board.Picture stays null, and exactly one prompt explains why.
TEST_F(ClipboardWindow, APictureThatCannotBeMadeIsExplained) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    // Ten metres square: beyond the pixel limit even at the lowest resolution.
    sheet->Elements.push_back(std::make_unique<TRectangle>(TRRect{0, 0, 100000, 100000}));
    form->UpdateCommands();
    form->DialogHook = [](QDialog& d) {
        auto& dlg = static_cast<TClipboardDlg&>(d);
        dlg.Dpi75Radio->setChecked(true);
        dlg.OkButton->click();
    };
    Prompt.Clear();
    form->ClipboardAction->trigger();
    EXPECT_TRUE(board.Picture.isNull());
    ASSERT_EQ(Prompt.Texts().size(), 1);
    // In the interface language: "Ein Bild von ..." here.
    const QString lead = GetMessage(7964).section(QLatin1Char('%'), 0, 0);
    EXPECT_TRUE(Prompt.Texts().front().startsWith(lead))
        << Prompt.Texts().front().toStdString();
    form->Document->Modified = false;
    form->close();
}

// Each new line adds one line and an undo step. Fixing deselects the lines and disables new lines,
// and hiding disables them too. Each switch is triggered again to turn it back off.
TEST_F(ClipboardWindow, MagnetLineMenu) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    // aboutToShow is emitted by hand, so the menu updates its items' states as it does before it
    // opens.
    Q_EMIT form->MagnetLinesMenu->aboutToShow();
    EXPECT_TRUE(form->NewVerticalMagnetLineAction->isEnabled());
    form->NewVerticalMagnetLineAction->trigger();
    form->NewHorizontalMagnetLineAction->trigger();
    EXPECT_EQ(sheet->MagnetLinesV.size(), 1u);
    EXPECT_EQ(sheet->MagnetLinesH.size(), 1u);
    EXPECT_TRUE(sheet->HasUndoSteps());

    // Fixing deselects the lines, shows its check mark and disables new lines.
    SelectMagnetLine(*sheet, true, 0, true);
    form->FixMagnetLinesAction->trigger();
    EXPECT_TRUE(g_MagnetLineSwitches.Fixed);
    EXPECT_EQ(SelectedMagnetLineCount(*sheet), 0);
    Q_EMIT form->MagnetLinesMenu->aboutToShow();
    EXPECT_TRUE(form->FixMagnetLinesAction->isChecked());
    EXPECT_FALSE(form->NewVerticalMagnetLineAction->isEnabled());
    form->FixMagnetLinesAction->trigger();
    form->HideMagnetLinesAction->trigger();
    Q_EMIT form->MagnetLinesMenu->aboutToShow();
    EXPECT_TRUE(form->HideMagnetLinesAction->isChecked());
    EXPECT_FALSE(form->NewHorizontalMagnetLineAction->isEnabled());
    form->HideMagnetLinesAction->trigger();

    // A selected line enables delete.
    SelectMagnetLine(*sheet, false, 0, true);
    form->UpdateCommands();
    EXPECT_TRUE(button(*form, "DeleteButton")->isEnabled());
    button(*form, "DeleteButton")->click();
    EXPECT_TRUE(sheet->MagnetLinesH.empty());
    form->Document->Modified = false;
    form->close();
}

} // namespace
