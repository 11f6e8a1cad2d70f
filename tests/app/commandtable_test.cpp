// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command table: its rows, the places built from it, the states UpdateCommands
// gives them, the viewer's hiding of the editing commands and the keys the window takes.
#include "app/gui/commandtable.h"
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "editor/gui/sheetview.h"
#include "editor/parentlinks.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/gui/icons.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class CommandTable : public AppTest {
protected:
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    static TRectangle& Box(TEditor& s, TRRect r) {
        s.Elements.push_back(std::make_unique<TRectangle>(r));
        return static_cast<TRectangle&>(*s.Elements.back());
    }
    // Builds a component whose body is a three-point polyline starting at x. For example, x = 300
    // gives (300,100), (360,100), (360,140). With parent set, IsParent is true.
    static TComponent& Component(TEditor& s, float x, bool parent) {
        auto c = std::make_unique<TComponent>();
        auto line = std::make_unique<TPolyLine>();
        line->Points = {{x, 100}, {x + 60, 100}, {x + 60, 140}};
        c->Body->Add(std::move(line));
        c->IsParent = parent;
        // The reference is taken before the move, because c no longer holds the component
        // afterwards.
        TComponent& ref = *c;
        s.Elements.push_back(std::move(c));
        return ref;
    }
    // Replaces the current editor's selection with the given elements and raises the change once
    // at the end, so listeners see only the final selection.
    static void Select(TMainWindow& form, std::initializer_list<TElement*> elements) {
        TEditor& s = *form.CurrentEditor();
        s.Selection().DeselectAll(false);
        for (TElement* e : elements)
            e->SetSelected(true);
        s.RaiseSelectionChanged();
    }
    // Finds a tool button anywhere under the window by its object name.
    static QToolButton* Button(TMainWindow& form, const char* name) {
        return form.findChild<QToolButton*>(name);
    }
};

// Checks only the static tables, so no window is started.
TEST(CommandRows, RowsAreInTheirOrderAndTranslatedWithDistinctKeysAndIcons) {
    const auto& rows = TCommandTable::Rows();
    // There is one row per command, so a command's value can index its row.
    ASSERT_EQ(rows.size(), size_t(TCmd::Count_));
    // Keys already seen; a row with a zero key has none and is skipped, so only real keys have to
    // be distinct.
    QSet<int> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCommandRow& r = rows[i];
        SCOPED_TRACE(r.Name);
        EXPECT_EQ(size_t(r.Id), i) << "a row stands at its command's index";
        if (r.Key) {
            EXPECT_FALSE(keys.contains(r.Key)) << QKeySequence(r.Key).toString().toStdString();
            keys.insert(r.Key);
        }
        if (r.Icon) EXPECT_FALSE(KavroIcon(QString::fromLatin1(r.Icon)).isNull()) << r.Icon;
        // Each caption must have a message in all three interface languages, so the language is
        // switched before each lookup.
        for (int language : {LangGerman, LangEnglish, LangFrench}) {
            SetInterfaceLanguage(language);
            if (r.Caption) EXPECT_FALSE(GetMessage(r.Caption).isEmpty()) << language;
        }
    }
    // The places' own captions and hints too.
    for (const TPlacement& p : TCommandTable::Places())
        for (int language : {LangGerman, LangEnglish, LangFrench}) {
            SetInterfaceLanguage(language);
            if (p.Caption) EXPECT_FALSE(GetMessage(p.Caption).isEmpty()) << p.Caption;
        }
    // The loops end on French, so the language is set back to German afterwards.
    SetInterfaceLanguage(LangGerman);
}

// Every place is built, can be reached from the menu bar, a tool bar, a pop-up menu the window
// opens or the window's own keys, and runs something (or opens a menu, or is a panel toggle).
TEST_F(CommandTable, EveryPlaceIsBuiltReachableAndLive) {
    auto form = Start();
    const QSet<QObject*> roots = {form->menuBar(), form->MainToolBar, form->PanelToolBar, form->ElementMenu,
                                  form->TabMenu};
    // Climbs from an action through its menus, at most six levels. An item in a submenu of a
    // menu-bar menu goes submenu, then that menu's action, then the menu bar, where the climb
    // succeeds.
    auto reachable = [&](QAction* a) {
        for (int depth = 0; depth < 6; ++depth) {
            // Only the first associated object is followed; an action with none is not reachable.
            const QObjectList owners = a->associatedObjects();
            if (owners.isEmpty()) return false;
            QObject* owner = owners.front();
            if (owner == form.get() || roots.contains(owner)) return true;
            auto* menu = qobject_cast<QMenu*>(owner);
            if (!menu) return false;
            // A drop-down of a tool button.
            for (QToolButton* b : form->findChildren<QToolButton*>())
                if (b->menu() == menu) return true;
            // Otherwise the menu's own action is climbed next, so the next loop looks at whoever
            // holds the menu.
            a = menu->menuAction();
        }
        return false;
    };
    size_t built = 0;
    for (const TPlacedCommand& placed : form->PlacedCommands()) {
        const TPlacement& p = *placed.Place;
        const TCommandRow& row = TCommandTable::Row(p.Command);
        // Places with an object name are traced by it, others by their command's row name.
        SCOPED_TRACE(p.Object ? p.Object : row.Name);
        ASSERT_TRUE(placed.Action);
        EXPECT_TRUE(reachable(placed.Action));
        // A handler may sit on the place itself or on its command's row.
        const bool runs = p.Run || row.Run;
        const bool opens = placed.Menu || p.DropDown;
        // A title names its menu's items and is never enabled.
        EXPECT_TRUE(runs || opens || row.Checkable || row.Title) << "a place that does nothing";
        if (row.Title) EXPECT_FALSE(placed.Action->isEnabled());
        ++built;
    }
    // Separators are laid out but not built as commands, so only the other places are counted
    // against the built list.
    size_t places = 0;
    for (const TPlacement& p : TCommandTable::Places())
        if (p.Kind != TPlaceKind::Separator) ++places;
    EXPECT_EQ(built, places);
    // Every command with a handler has a place.
    for (const TCommandRow& row : TCommandTable::Rows()) {
        if (!row.Run) continue;
        bool placedSomewhere = false;
        for (const TPlacement& p : TCommandTable::Places())
            placedSomewhere |= p.Command == row.Id;
        EXPECT_TRUE(placedSomewhere) << row.Name;
    }
    form->close();
}

TEST_F(CommandTable, UpdateCommandsFollowsTheSelectionInEveryPlace) {
    // German is set so the expected captions below, taken from GetMessage, match the window's
    // texts.
    SetInterfaceLanguage(LangGerman);
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& box = Box(s, {100, 100, 200, 200});
    TComponent& parent = Component(s, 300, true);
    TComponent& child = Component(s, 500, false);
    // The child is selected before AssignParent is called with the parent, so the third case
    // selects a linked pair.
    Select(*form, {&child});
    ASSERT_TRUE(AssignParent(s, &parent, 0));

    // cut stands for every command that needs any selection; group for grouping; dissolve for both
    // dissolving and adding to the library, which the cases switch together.
    struct Case {
        const char* what;
        std::vector<TElement*> selected;
        bool cut, group, dissolve;
        QString dissolveCaption, copyCaption;
    } cases[] = {
        {"nothing", {}, false, false, false, GetMessage(1602), GetMessage(1604)},
        {"a box", {&box}, true, false, false, GetMessage(1602), GetMessage(1604)},
        {"component with its parent",
         {&parent, &child},
         true,
         true,
         true,
         GetMessage(1603),
         GetMessage(2031) + " " + GetMessage(2033) + " " + GetMessage(2032)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEditor& sheet = *form->CurrentEditor();
        sheet.Selection().DeselectAll(false);
        for (TElement* e : c.selected)
            e->SetSelected(true);
        sheet.RaiseSelectionChanged();
        // UpdateCommands runs after each selection change, so the states checked are the ones it
        // gives.
        form->UpdateCommands();
        for (QAction* a : {form->CutAction, form->CopyAction, form->DuplicateAction,
                           form->PopupCutAction, form->ToFrontAction, form->RotateAction})
            EXPECT_EQ(a->isEnabled(), c.cut) << a->objectName().toStdString();
        for (const char* b : {"CutButton", "CopyButton", "DeleteButton", "ToFrontButton", "RotateButton"})
            EXPECT_EQ(Button(*form, b)->isEnabled(), c.cut) << b;
        // Select-all stays enabled in every case, because the sheet holds three elements whatever
        // is selected.
        EXPECT_TRUE(form->SelectAllAction->isEnabled()) << "the sheet has elements";
        EXPECT_EQ(form->GroupAction->isEnabled(), c.group);
        EXPECT_EQ(Button(*form, "GroupButton")->isEnabled(), c.group);
        EXPECT_EQ(form->DissolveComponentAction->isEnabled(), c.dissolve);
        EXPECT_EQ(form->DissolveComponentAction->text(), c.dissolveCaption);
        QAction* copy = form->findChild<QAction*>("AddToLibraryAction");
        QAction* copy2 = form->findChild<QAction*>("PopupAddToLibraryAction");
        EXPECT_EQ(copy->text(), c.copyCaption);
        EXPECT_EQ(copy->isEnabled(), c.dissolve);
        // The pop-up's item is checked for visibility, while the menu's item is checked for its
        // enabled state.
        EXPECT_EQ(copy2->isVisible(), c.dissolve) << "the pop-up item shows only when it can run";
        if (c.dissolve) EXPECT_EQ(copy2->text(), c.copyCaption);
    }
    form->close();
}

// The viewer shows no editing command anywhere, and no key changes its document.
TEST_F(CommandTable, ViewerShowsNoEditingCommandAndKeysChangeNothing) {
    // The viewer configuration and its settings file are set before the window starts, so start-up
    // reads them.
    SetViewerConfiguration(true);
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& box = Box(s, {100, 100, 200, 200});
    Select(*form, {&box});
    form->UpdateCommands();
    // What the viewer offers: opening, printing, leaving, its language, looking at the sheet and
    // searching.
    const QSet<QString> allowed = {
        "FileMenu",          "OpenAction",    "ExitAction",      "ViewerLanguageAction", "OpenButton",
        "ZoomButton", "ZoomSheetAction", "ZoomElementsAction", "ZoomSelectedAction", "ShowParentChildButton",
        "SearchButton",        "PrintAction",   "PrintButton"};
    // Held in a std::function so the lambda can call itself for submenus.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            // Hidden items and separators are not offered, so they are skipped.
            if (a->isSeparator() || !a->isVisible()) continue;
            // An item that opens a submenu is judged by the submenu's name.
            QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            // Recent files carry their file; they only open documents.
            if (name.isEmpty() && a->data().isValid()) continue;
            EXPECT_TRUE(allowed.contains(name)) << name.toStdString();
            if (a->menu()) walk(a->menu()->actions());
        }
    };
    walk(form->menuBar()->actions());
    walk(form->ElementMenu->actions());
    walk(form->ZoomMenu->actions());
    // Only bars visible in the window count, and within them only named, visible buttons.
    for (QToolBar* bar : form->findChildren<QToolBar*>()) {
        if (!bar->isVisibleTo(form.get())) continue;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->isVisibleTo(form.get()) && !b->objectName().isEmpty())
                EXPECT_TRUE(allowed.contains(b->objectName())) << b->objectName().toStdString();
    }

    // Taken before the keys, so moving keys would show as changed bounds.
    const TRRect before = box.GetBounds();
    form->SheetView->setFocus();
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Delete, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_D, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_R, Qt::ControlModifier},
        {Qt::Key_G, Qt::ControlModifier},
        {Qt::Key_L, {}},
        {Qt::Key_Escape, {}},
        {Qt::Key_Return, Qt::AltModifier},
    };
    // Every key goes to the focused sheet view, as a user's key would.
    for (auto [key, mods] : keys)
        QTest::keyClick(form->SheetView, Qt::Key(key), mods);
    // No key deleted, moved, duplicated, pasted or grouped anything: one element with the same
    // bounds, no undo step and no modified mark.
    ASSERT_EQ(s.Elements.size(), 1u);
    EXPECT_EQ(s.Elements.front()->GetBounds(), before);
    EXPECT_FALSE(s.HasUndoSteps());
    EXPECT_FALSE(form->Document->Modified);
    // In the viewer, L must not switch away from the zoom tool, and ESC must not leave it.
    EXPECT_EQ(s.Mode, TToolMode::Zoom) << "the viewer keeps its zoom tool";
    form->close();
}

// Keys on the sheet area go through the window's dispatch; the tool gets what it leaves.
TEST_F(CommandTable, KeysOnTheSheetAreaRunTheirCommands) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    // A second box means that, after the delete, one element is left for TAB to select.
    Box(s, {300, 100, 400, 200});
    TSheetView* view = form->SheetView;
    view->setFocus();

    Select(*form, {&a});
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(s.Elements.size(), 1u);
    // Delete must record exactly one undo step: one Undo restores the box and leaves none behind.
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.Elements.size(), 2u) << "one undo step brings it back";
    EXPECT_FALSE(s.HasUndoSteps());

    // TAB walks through the elements with the selection tool.
    s.Selection().DeselectAll(false);
    QTest::keyClick(view, Qt::Key_Tab);
    // With the selection tool, one TAB selects exactly one element.
    EXPECT_EQ(s.Selection().SelectedList().size(), 1u);

    QTest::keyClick(view, Qt::Key_L);
    // L selects the line tool and checks its palette button, which shows that the key went through
    // the palette.
    EXPECT_EQ(s.Mode, TToolMode::Line);
    EXPECT_TRUE(form->HotkeyButtons[hkLine]->isChecked());
    s.Selection().DeselectAll(false);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(s.Selection().SelectedList().empty()) << "TAB walks only with the selection tool";
    // Not a hotkey with CTRL; ESC ends the tool.
    QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(s.Mode, TToolMode::Line);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(s.Mode, TToolMode::Select);

    // A disabled palette button takes no key.
    form->HotkeyButtons[hkLine]->setEnabled(false);
    // With its button disabled, L is ignored and the selection tool stays.
    QTest::keyClick(view, Qt::Key_L);
    EXPECT_EQ(s.Mode, TToolMode::Select);
    form->HotkeyButtons[hkLine]->setEnabled(true);

    // Full screen: hotkeys are dead, ESC leaves it with the selection tool.
    form->FullScreenAction->trigger();
    ASSERT_TRUE(form->FullScreenView());
    QTest::keyClick(view, Qt::Key_L);
    // Entering full screen leaves the zoom tool, and L no longer changes it.
    EXPECT_EQ(s.Mode, TToolMode::Zoom);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(form->FullScreenView());
    EXPECT_EQ(s.Mode, TToolMode::Select);
    // The delete and undo above marked the document, so the mark is cleared before closing.
    form->Document->Modified = false;
    form->close();
}

} // namespace
