// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the command table: building the menus, tool bars and pop-up menus from
// it, their texts, the states `UpdateCommands` gives them, and the keyboard dispatch.
#include "app/gui/commandtable.h"
#include "app/gui/mainwindow.h"

#include "app/commandstate.h"
#include "app/gui/libraryhost.h"
#include "app/keydispatch.h"
#include "app/settings.h"
#include "document/gui/pagespanel.h"
#include "editor/clipboard.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "platform/config.h"
#include "platform/gui/icons.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <map>
#include <string>

namespace {
// The placement's own Object name wins; otherwise the row's Name is used.
QString nameOf(const TPlacement& p, const TCommandRow& row) {
    return QString::fromLatin1(p.Object ? p.Object : row.Name);
}

// Keys of the main window only: a free panel window keeps its keys.
bool isOwnWindow(QObject* watched, const QWidget* window) {
    // For a widget its top-level window is compared. Any other object, such as a QWindow, is
    // compared with the window's handle.
    if (const auto* w = qobject_cast<QWidget*>(watched)) return w->window() == window;
    return watched == window->windowHandle();
}

// A field the user types into: while it has the focus its keys are its own.
bool isTextInput(const QObject* o) {
    // Line edits, spin boxes and both text editors count as text input; a combo box counts only
    // when it is editable.
    if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
        qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(o);
    return combo && combo->isEditable();
}

// The window itself and its tool windows (the free panels) take the window's shortcuts; its
// dialogs keep their own.
bool takesWindowShortcuts(const QWidget* w, const QWidget* window) {
    // A tool window is a top-level widget that is not a dialog and whose parent belongs to the
    // main window. Any dialog, even one owned by the window, keeps its own keys.
    const QWidget* top = w->window();
    if (top == window) return true;
    return !qobject_cast<const QDialog*>(top) && top->parentWidget() &&
           top->parentWidget()->window() == window;
}

// A key of a command on the sheet (all but the file, full-screen and help keys).
bool isSheetCommandKey(const QKeyEvent& k) {
    // Builds the code the table uses: the key plus only Shift, Control, Alt and Meta, so other
    // modifier flags never spoil a match. Example: Ctrl+C gives Qt::Key_C | Qt::ControlModifier,
    // and it matches a row whose Key is that code and that is not marked KeyWhileTyping.
    const int key = k.key() | int(k.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                   Qt::AltModifier | Qt::MetaModifier));
    for (const TCommandRow& row : TCommandTable::Rows())
        if (row.Key == key && !row.KeyWhileTyping) return true;
    return false;
}
} // namespace

// ---- Building

void TMainWindow::BuildCommands() {
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    MainToolBar = Named(new QToolBar(this), "MainToolBar");
    MainToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, MainToolBar);
    PanelToolBar = Named(new QToolBar(this), "PanelToolBar");
    PanelToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, PanelToolBar);
    ElementMenu = Named(new QMenu(this), "ElementMenu");
    TabMenu = Named(new QMenu(this), "TabMenu");
    ZoomMenu = Named(new QMenu(this), "ZoomMenu");
    AlignMenu = Named(new QMenu(this), "AlignMenu");

    // Each placement names its container here. Submenus are added as they are built, so a
    // placement can name a submenu only after the submenu's own placement. An unknown name throws
    // from containers.at.
    std::map<std::string, QWidget*> containers = {
        {"MenuBar", menuBar()},
        {"MainToolBar", MainToolBar},
        {"PanelToolBar", PanelToolBar},
        {"ElementMenu", ElementMenu},
        {"TabMenu", TabMenu},
        {"ZoomMenu", ZoomMenu},
        {"AlignMenu", AlignMenu},
    };
    // Indexed by command id: the first placement of a command takes its key, and later places of
    // the same command show none.
    std::vector<bool> keyGiven(size_t(TCmd::Count_), false);
    m_placed.clear();
    for (const TPlacement& p : TCommandTable::Places()) {
        // A placement with no container goes on the window itself.
        QWidget* container = p.Container ? containers.at(p.Container) : this;
        auto* menu = qobject_cast<QMenu*>(container);
        auto* bar = qobject_cast<QToolBar*>(container);
        const bool onMenuBar = container == menuBar();
        TPlacedCommand placed;
        placed.Place = &p;
        if (p.Kind == TPlaceKind::Separator) {
            // A separator goes on whichever of toolbar or menu the container is; the Action
            // member, when given, receives it so it can be hidden later.
            QAction* s = bar ? bar->addSeparator() : menu->addSeparator();
            if (p.Action) this->*p.Action = s;
            continue;
        }
        const TCommandRow& row = TCommandTable::Row(p.Command);
        const QString name = nameOf(p, row);
        const QIcon icon = row.Icon ? KavroIcon(QString::fromLatin1(row.Icon)) : QIcon();
        // The placement's own Run overrides the row's, so one command can act differently in
        // different places.
        auto run = p.Run ? p.Run : row.Run;
        switch (p.Kind) {
        case TPlaceKind::Submenu: {
            auto* m = Named(new QMenu(container), row.Name);
            if (onMenuBar)
                menuBar()->addMenu(m);
            else
                menu->addMenu(m);
            // Menus on the menu bar get no icon; nested submenus do.
            if (!onMenuBar) m->menuAction()->setIcon(icon);
            // Registered under the row's name, so later placements can be put inside this submenu.
            containers[row.Name] = m;
            if (p.Menu) this->*p.Menu = m;
            placed.Menu = m;
            placed.Action = m->menuAction();
            break;
        }
        case TPlaceKind::Item: {
            auto* a = Named(new QAction(container), name.toLatin1().constData());
            container->addAction(a);
            if (!onMenuBar) a->setIcon(icon);
            a->setCheckable(row.Checkable);
            // Title rows are headings and stay disabled.
            a->setEnabled(!row.Title);
            // The tag travels in the action's data.
            if (row.Tag) a->setData(row.Tag);
            // The viewer shows its items once it has started.
            if (row.ViewerOnly) a->setVisible(false);
            // One place holds the key; a key of the sheet area is only shown by the menu.
            if (row.Key && !keyGiven[size_t(row.Id)]) {
                keyGiven[size_t(row.Id)] = true;
                a->setShortcut(QKeySequence(row.Key));
                // A sheet key set as WidgetShortcut fires only for the widget the action belongs
                // to; the menu still shows the key beside the text.
                if (row.SheetKey) a->setShortcutContext(Qt::WidgetShortcut);
            }
            if (run) connect(a, &QAction::triggered, this, [this, run] { run(*this); });
            if (p.Action) this->*p.Action = a;
            placed.Action = a;
            break;
        }
        case TPlaceKind::Button: {
            // The button has no parent until addWidget below gives it to the toolbar.
            auto* b = Named(new QToolButton, name.toLatin1().constData());
            b->setAutoRaise(true);
            b->setIcon(icon);
            b->setCheckable(row.Checkable);
            // The Hint property holds the caption number; TranslateCommands sets the tooltip from
            // p.Caption.
            b->setProperty("Hint", p.Caption);
            if (p.DropDown) {
                // The drop-down menu member must already be filled, so its placement comes earlier
                // in the table.
                b->setMenu(this->*p.DropDown);
                b->setPopupMode(QToolButton::InstantPopup);
            }
            if (run) connect(b, &QToolButton::clicked, this, [this, run] { run(*this); });
            // addWidget returns the action that ApplyCommandStates uses to show or hide the
            // button.
            placed.Action = bar->addWidget(b);
            placed.Button = b;
            if (p.Button) this->*p.Button = b;
            if (p.Action) this->*p.Action = placed.Action;
            break;
        }
        case TPlaceKind::Separator:
            break;
        }
        m_placed.push_back(placed);
    }
    // Found by object name, so the table must place a button with that name.
    DuplicateButton = findChild<QToolButton*>(QStringLiteral("DuplicateButton"));
    // Down while copies keep coming.
    DuplicateButton->setCheckable(true);
    CheckOutsideSeparator->setVisible(false);
    CheckOutsideButtonAction->setVisible(false);
    // A turned picture of RotateButton starts from this one.
    m_rotateIcon = RotateButton->icon();

    // Menus refresh what they show as they open.
    connect(FileMenu, &QMenu::aboutToShow, this, [this] {
        // The recent files are pruned and rebuilt each time the File menu opens.
        Document->PruneRecentFiles();
        RebuildRecentFiles();
        UpdateCommands();
    });
    connect(TemplateMenu, &QMenu::aboutToShow, this, &TMainWindow::FillTemplateMenu);
    connect(SheetMenu, &QMenu::aboutToShow, this, [this] {
        FillGotoMenu(GotoSheetMenu);
        UpdateCommands();
    });
    for (QMenu* m : {EditMenu, FormSheetMenu, FunctionsMenu, ComponentMenu, ZoomMenu, AlignMenu})
        connect(m, &QMenu::aboutToShow, this, &TMainWindow::UpdateCommands);
    connect(MagnetLinesMenu, &QMenu::aboutToShow, this, [this] {
        UpdateCommands();
        FixMagnetLinesAction->setChecked(g_MagnetLineSwitches.Fixed);
        HideMagnetLinesAction->setChecked(g_MagnetLineSwitches.Hidden);
    });
    connect(ElementMenu, &QMenu::aboutToShow, this, [this] {
        UpdateCommands();
        // These submenus are filled only when UpdateCommands has left them visible.
        if (SetParentMenu->menuAction()->isVisible()) FillParentMenu();
        if (ShowChildrenMenu->menuAction()->isVisible()) FillChildMenu();
    });
    // A clipboard change can enable or disable Paste, so the states are refreshed.
    if (QClipboard* board = QGuiApplication::clipboard())
        connect(board, &QClipboard::dataChanged, this, &TMainWindow::UpdateCommands);
}

// ---- Texts

void TMainWindow::TranslateCommands() {
    for (const TPlacedCommand& placed : m_placed) {
        const TPlacement& p = *placed.Place;
        const TCommandRow& row = TCommandTable::Row(p.Command);
        if (placed.Button) {
            // A button shows its placement caption as a tooltip and has no text.
            placed.Button->setToolTip(GetMessage(p.Caption));
            continue;
        }
        // The place's caption overrides the row's; zero means no text, and the item is skipped.
        const int caption = p.Caption ? p.Caption : row.Caption;
        if (!caption) continue;
        if (placed.Menu)
            placed.Menu->setTitle(GetMessage(caption));
        else
            placed.Action->setText(GetMessage(caption));
    }
    // Captions that follow the selection.
    UpdateCommands();
}

// ---- States

void TMainWindow::UpdateCommands() {
    TEditor* s = CurrentEditor();
    // Undo and redo tell the window only once the sheet is whole again, so the counts never see
    // a sheet half restored.
    TCommandCounts n = CountCommands(s);
    // Paste is possible with either a pending element or pasteable clipboard content.
    n.CanPaste = PendingPaste() || Clipboard().CanPaste();
    ApplyCommandStates(ComputeCommandStates(n));

    // Runs after the states are applied, so it overrides them while magnet lines cannot be edited.
    if (NewVerticalMagnetLineAction && !MagnetLinesEditable()) {
        NewVerticalMagnetLineAction->setEnabled(false);
        NewHorizontalMagnetLineAction->setEnabled(false);
    }
    // The panel's properties action follows the menu command's enabled state.
    if (PagesContent) PagesContent->PagesPropertiesAction->setEnabled(SheetPropertiesAction->isEnabled());
    if (PagesContent && TableOfContentsAction) {
        // The panel's button is the menu command's: hidden in the viewer, enabled alike.
        PagesContent->PagesTableOfContentsButton->setVisible(TableOfContentsAction->isVisible());
        PagesContent->PagesTableOfContentsButton->setEnabled(TableOfContentsAction->isEnabled());
    }
    // Ruler lines are refused in the viewer.
    if (SheetArea) SheetArea->RulerLinesEnabled = !IsViewer();
}

void TMainWindow::ApplyCommandStates(const TCommandStates& states) {
    const bool viewer = IsViewer();
    for (const TPlacedCommand& placed : m_placed) {
        const TPlacement& p = *placed.Place;
        const TCommandRow& row = TCommandTable::Row(p.Command);
        QAction* a = placed.Action;
        // Rows for the other mode are hidden and disabled, with their button as well.
        if ((viewer && row.NotInViewer) || (!viewer && row.ViewerOnly)) {
            a->setVisible(false);
            a->setEnabled(false);
            if (placed.Button) placed.Button->setEnabled(false);
            continue;
        }
        // Titles stay disabled whatever the state.
        if (row.Title) {
            a->setEnabled(false);
            continue;
        }
        // kAlways rows skip the state lookup and are always enabled.
        if (row.Rule == kAlways) {
            a->setEnabled(true);
            if (placed.Button) placed.Button->setEnabled(true);
            continue;
        }
        const TCommandState& st = StateOf(states, row.Rule);
        a->setEnabled(st.Enabled);
        // A place marked HideDisabled also hides the command while it is disabled.
        a->setVisible(st.Visible && (!p.HideDisabled || st.Enabled));
        if (placed.Button) {
            placed.Button->setEnabled(st.Enabled);
            // A button takes the check state but no caption, so the loop continues here.
            if (row.StateChecks) placed.Button->setChecked(st.Checked);
            continue;
        }
        if (row.StateChecks) a->setChecked(st.Checked);
        // A caption that follows the selection, or the place's own once the rule gives none.
        const int own = p.Caption ? p.Caption : row.Caption;
        // The text changes only when the rule gives a caption or the place has one of its own.
        if (st.Caption.isEmpty() && !own) continue;
        const QString caption = st.Caption.isEmpty() ? GetMessage(own) : st.Caption;
        if (placed.Menu)
            placed.Menu->setTitle(caption);
        else
            a->setText(caption);
    }
}

// ---- The sheet commands act on

TEditor* TMainWindow::CommandSheet() const {
    TEditor* s = CurrentEditor();
    // Null in the viewer, while an element is being built, while a new element is dragged, or
    // while placing; callers take null as a refusal.
    if (!s || IsViewer() || s->ElementUnderConstruction || s->DraggingNew ||
        s->Mode == TToolMode::Placing)
        return nullptr;
    return s;
}

// ---- Keys

bool TMainWindow::DispatchWindowKey(QObject* watched, QKeyEvent* k) {
    TEditor* s = CurrentEditor();
    TKeyContext c;
    c.HasSheet = s != nullptr;
    c.FullScreen = m_fullScreen;
    // A key reaches a widget of this window only while the window has the keyboard.
    c.WindowActive = true;
    // The sheet counts as focused when the key comes to the view or to its viewport.
    c.SheetFocused = watched == SheetView || watched == SheetView->viewport();
    c.MouseButtonHeld = s && s->MouseButtonHeld();
    c.ComponentEditor = s && s->ComponentEditorSheet;
    c.SelectTool = s && s->Mode == TToolMode::Select;
    c.AltHintShown = AltKeyLabel->isVisible();
    c.Viewer = IsViewer();
    c.SelectionEmpty = !s || s->Selection().SelectedList().empty();
    std::vector<THotkeyButton> palette;
    std::vector<QToolButton*> buttons;
    // Only palette buttons with a Tag property count, in child order. palette and buttons are
    // filled together, so d.Tool indexes both.
    for (QToolButton* b : ToolPalette->findChildren<QToolButton*>()) {
        if (!b->property("Tag").isValid()) continue;
        // A hidden button (the contact tool outside the component editor) takes no key.
        palette.push_back({b->text(), b->isEnabled() && b->isVisibleTo(ToolPalette)});
        buttons.push_back(b);
    }
    int key = k->key();
    // Lower-case letters become upper case before dispatch. Example: 'a' (97) minus 32 gives 'A'
    // (65).
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    const TKeyDecision d = DispatchKey(c, key, k->modifiers(), palette);
    switch (d.Action) {
    case TKeyAction::PassOn:
        return false;
    case TKeyAction::RefreshKeyHints:
        // Returned unhandled so the key still reaches its normal handling.
        return false; // the modifier's hint is refreshed by the caller
    case TKeyAction::Consume:
    case TKeyAction::ConsumeAlt:
        return true;
    case TKeyAction::LeaveFullScreen:
        // An auto-repeated key does not leave full screen.
        if (!k->isAutoRepeat()) LeaveFullScreen();
        return true;
    case TKeyAction::CancelComponentEditor:
        CancelComponentEditor();
        return true;
    case TKeyAction::NextElement:
    case TKeyAction::PreviousElement:
        // Only the selection tool walks the elements; another tool keeps its own.
        if (c.SelectTool) s->Selection().SelectNext(d.Action == TKeyAction::PreviousElement);
        return true;
    case TKeyAction::NextSheet:
        if (Document->CurrentIndex() + 1 < Document->SheetCount())
            GotoSheet(Document->CurrentIndex() + 1);
        return true;
    case TKeyAction::PreviousSheet:
        if (Document->CurrentIndex() > 0) GotoSheet(Document->CurrentIndex() - 1);
        return true;
    case TKeyAction::Properties:
        if (const std::vector<TElement*> selected = s->Selection().SelectedList();
            selected.size() == 1)
            ShowElementProperties(*s, *selected.front());
        return true;
    case TKeyAction::FinishTool:
        s->FinishTool();
        return true;
    case TKeyAction::NudgeLeft:
    case TKeyAction::NudgeRight:
    case TKeyAction::NudgeUp:
    case TKeyAction::NudgeDown: {
        // Direction codes: right is 1, left 2, down 3 and up 4.
        const int direction = d.Action == TKeyAction::NudgeRight  ? 1
                              : d.Action == TKeyAction::NudgeLeft ? 2
                              : d.Action == TKeyAction::NudgeDown ? 3
                                                                  : 4;
        // The nudge sees the modifiers of this key event.
        s->SetKeyState(k->modifiers());
        // A nudge refused at the sheet edge changed nothing.
        if (s->NudgeSelection(direction)) {
            Document->Modified = true;
            RefreshProperties();
        }
        return true;
    }
    case TKeyAction::Delete:
        DeleteSelected();
        return true;
    case TKeyAction::ZoomIn:
    case TKeyAction::ZoomOut: {
        // The zoom centres on the pointer in viewport coordinates.
        const QPoint pointer = SheetView->viewport()->mapFromGlobal(QCursor::pos());
        if (d.Action == TKeyAction::ZoomIn)
            s->ZoomInAtPointer(pointer);
        else
            s->ZoomOutAtPointer(pointer);
        // Both rulers and the sheet labels follow the new zoom.
        SheetArea->RepaintRulers(true, true);
        UpdateSheetLabels();
        return true;
    }
    case TKeyAction::ZoomSheet:
    case TKeyAction::ZoomElements:
    case TKeyAction::ZoomSelection:
        Zoom(d.Action);
        return true;
    case TKeyAction::FollowLink:
        FollowLink();
        return true;
    case TKeyAction::ChooseTool:
        // A tool index outside the palette is taken but does nothing.
        if (d.Tool >= 0 && d.Tool < int(buttons.size())) buttons[size_t(d.Tool)]->click();
        return true;
    }
    return false;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only presses, releases and shortcut overrides are handled as keys here; everything else goes
    // to the mouse filter.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        type == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Typing in a field of a panel must not run commands on the sheet: the accepted
        // override hands the key to the field instead of the shortcut.
        if (type == QEvent::ShortcutOverride && !m_fullScreen && isTextInput(watched)) {
            const auto* w = static_cast<QWidget*>(watched);
            // Taken only for a field in the main window or one of its tool windows, outside the
            // sheet view, and only for a key of a sheet command not marked KeyWhileTyping.
            if (takesWindowShortcuts(w, this) && !SheetView->isAncestorOf(w) &&
                isSheetCommandKey(*k)) {
                k->accept();
                return true;
            }
        }
        // Keys of other windows are passed on untouched.
        if (!isOwnWindow(watched, this)) return QMainWindow::eventFilter(watched, event);
        // Accepting the override keeps every shortcut of the hidden menus from firing.
        if (m_fullScreen && type == QEvent::ShortcutOverride) {
            // In full screen every override is accepted.
            k->accept();
            return true;
        }
        // Only Control, Shift and Alt change the key hints.
        Qt::KeyboardModifier changed = Qt::NoModifier;
        switch (k->key()) {
        case Qt::Key_Control:
            changed = Qt::ControlModifier;
            break;
        case Qt::Key_Shift:
            changed = Qt::ShiftModifier;
            break;
        case Qt::Key_Alt:
            changed = Qt::AltModifier;
            break;
        default:
            break;
        }
        // Only a non-repeated press or release of a modifier updates the hints. The changed
        // modifier is set or cleared by hand from the event's modifiers. Example: pressing Shift
        // with Ctrl held gives Ctrl|Shift, and releasing it leaves Ctrl.
        if (changed != Qt::NoModifier && !k->isAutoRepeat() && type != QEvent::ShortcutOverride) {
            Qt::KeyboardModifiers mods = k->modifiers();
            if (type == QEvent::KeyPress)
                mods |= changed;
            else
                mods &= ~Qt::KeyboardModifiers(changed);
            UpdateKeyHintStates(mods);
        }
        // Presses go to the dispatcher; a true result ends the event here.
        if (type == QEvent::KeyPress) return DispatchWindowKey(watched, k);
        if (type == QEvent::KeyRelease) {
            // ALT is the connection-snap key while its hint shows, not the menu key.
            if (m_fullScreen || (changed == Qt::AltModifier && AltKeyLabel->isVisible())) return true;
        }
        // Other releases and overrides get the base filter's handling.
        return QMainWindow::eventFilter(watched, event);
    }
    // Everything that is not a key event goes to the mouse filter.
    return MouseEventFilter(watched, event);
}
