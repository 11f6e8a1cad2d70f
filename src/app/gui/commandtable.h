// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's commands as one table: a row per command (caption, key, icon, handler and
// the rule that enables it) and the places that show it (menu items, pop-up items, tool
// buttons). Menus, tool bars, shortcuts, translation, enabling and the viewer's hiding of the
// editing commands are all worked from here.

#include "app/commandstate.h"

#include <vector>

class QAction;
class QMenu;
class QToolButton;
class TMainWindow;

// Every command and submenu of the window.
enum class TCmd {
    // Menu bar
    MenuFile,
    MenuEdit,
    MenuSheet,
    MenuForm,
    MenuFunctions,
    MenuComponent,
    MenuSettings,
    MenuHelp,
    // File
    New,
    Open,
    Save,
    SaveAs,
    MenuTemplate,
    MenuNewFromTemplate,
    SaveAsTemplate,
    TemplateFolder,
    InsertPicture,
    Clipboard,
    FullScreen,
    Exit,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Duplicate,
    Delete,
    SelectAll,
    // Sheet and form sheet
    SheetProperties,
    NewSheet,
    CopySheet,
    DeleteSheet,
    SortSheets,
    MenuGotoSheet,
    LoadSheet,
    SaveSheet,
    EditFormSheet,
    LoadFormSheet,
    SaveFormSheet,
    RemoveFormSheet,
    // Functions
    ToFront,
    ToBack,
    Rotate90,
    Rotate,
    Scale,
    MirrorHorizontal,
    MirrorVertical,
    Group,
    Ungroup,
    Recolour,
    PenWidth,
    MenuMagnetLines,
    NewMagnetLineV,
    NewMagnetLineH,
    FixMagnetLines,
    HideMagnetLines,
    AlignToGrid,
    ConvertToPolyline,
    ConvertToPolygon,
    FixDimension,
    UnfixDimension,
    AlignTop,
    AlignBottom,
    AlignLeft,
    AlignRight,
    AlignHCentre,
    AlignVCentre,
    DistributeH,
    DistributeV,
    MenuAlign,
    // Component
    DissolveComponent,
    MakeComponent,
    LibraryCopy,
    ClipToLibrary,
    Inscription,
    Properties,
    MenuSetParent,
    MenuShowChildren,
    // View, panels
    ZoomSheet,
    ZoomElements,
    ZoomSelected,
    MenuZoom,
    MenuGrid,
    ShowParentChild,
    PropertiesPanel,
    PagesPanel,
    CheckOutside,
    // Settings and help
    GeneralSettings,
    TextConstants,
    UserVariables,
    Language,
    ViewerLanguage,
    Manual,
    // Presets for new elements ("&Einstellungen" > "Voreinstellungen")
    MenuPresets,
    PresetTitle,
    PresetLine,
    PresetArea,
    PresetDimension,
    PresetJunction,
    PresetText,
    PresetTextBox,
    PresetDesignator,
    PresetValue,
    PresetContact,
    // Find and replace
    FindReplace,
    SearchPanel,
    BitmapExplorer,
    Renumber,
    Print, // "&Drucken...", PrintButton
    Export, // "&Exportieren..."
    PartsList,
    TableOfContents,
    // The component editor's menu
    MenuComponentEditor,
    SaveAndExit,
    CancelComponentEditor,
    About, // "Info...": the program's name and version
    ContactMirror, // "Childliste (Kontaktspiegel) einfügen"
    // The cross-reference lists ("&Funktionen")
    ParentChildList,
    ContactList,
    LinkList,
    Count_
};

inline constexpr TCommand kAlways = TCommand::Count_; // no rule: available while shown

struct TCommandRow {
    TCmd Id;
    const char* Name; // the menu item's name, or the button's where it has no item
    int Caption = 0;  // message of the caption (the menu's, or the submenu's title)
    int Key = 0;      // shortcut as a Qt key combination; 0: none
    const char* Icon = nullptr;
    TCommand Rule = kAlways;  // the rule that enables it
    bool NotInViewer = false; // hidden in the viewer: it edits the document (or the settings)
    bool ViewerOnly = false;
    bool SheetKey = false; // the key is the sheet area's (the window's dispatch): menu shows it
    bool KeyWhileTyping = false; // the key works from a text field too (file, full screen, help)
    bool Checkable = false;
    bool StateChecks = false;       // checked as the rule says
    bool Title = false;             // a caption inside its menu: shown, never enabled
    int Tag = 0;                    // the item's data (the kind of aligning)
    void (*Run)(TMainWindow&) = nullptr; // nullptr: a submenu, a drop-down or a panel toggle
};

enum class TPlaceKind { Item, Submenu, Button, Separator };

// Where a command shows. `Container` is the object name of a menu, a tool bar or "MenuBar";
// nullptr for an item kept by the window itself (its key only).
struct TPlacement {
    const char* Container;
    TPlaceKind Kind;
    TCmd Command = TCmd::Count_;
    const char* Object = nullptr; // the object name of the item, submenu or button
    int Caption = 0;              // this place's caption (pop-up) or hint (button); 0: the row's
    QAction* TMainWindow::*Action = nullptr;     // keeps the item (or a button's or separator's place)
    QToolButton* TMainWindow::*Button = nullptr; // keeps the button
    QMenu* TMainWindow::*Menu = nullptr;         // keeps the submenu
    QMenu* TMainWindow::*DropDown = nullptr;     // a button's drop-down menu
    bool HideDisabled = false;              // a pop-up item shown only while it can run
    void (*Run)(TMainWindow&) = nullptr;         // this place's own variant of the command
};

struct TCommandTable {
    static const std::vector<TCommandRow>& Rows();
    static const std::vector<TPlacement>& Places();
    static const TCommandRow& Row(TCmd id);
};

// What a place became in the window.
struct TPlacedCommand {
    const TPlacement* Place = nullptr;
    QAction* Action = nullptr; // the item, the submenu's action or the button's tool-bar action
    QToolButton* Button = nullptr;
    QMenu* Menu = nullptr;
};
