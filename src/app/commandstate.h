// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which of the window's commands can run: counts taken on the current sheet, and the states the
// window's menus, tool bars and pop-up menus take from them. Working out the states is one pure
// function, so every rule can be checked without a window.

#include <QString>
#include <array>
#include <cstddef>

class TEditor;

// The commands whose state depends on the document, the sheet or the selection. Commands that
// are always available while a sheet is shown (new, open, settings, ...) have no entry.
enum class TCommand {
    // File
    Save,
    SaveAs,
    SaveAsTemplate,
    Clipboard, // "Zwischenablage..."
    FullScreen,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Duplicate,
    Delete,
    SelectAll,
    // Sheet and form sheet menus
    SheetProperties,
    NewSheet,
    CopySheet,
    DeleteSheet,
    SortSheets,
    LoadSheet,
    SaveSheet,
    EditFormSheet, // checked while the form-sheet layer is edited
    LoadFormSheet,
    SaveFormSheet,
    RemoveFormSheet,
    // Functions
    ToFront,
    ToBack,
    Rotate90, // CTRL+R and RotateButton
    Rotate,
    Scale,
    MirrorHorizontal,
    MirrorVertical,
    AlignToGrid,
    Align,      // AlignMenu kinds 1-6 and AlignButton
    Distribute, // AlignMenu kinds 7 and 8
    Group,
    Ungroup,
    Recolour,
    PenWidth,
    ConvertToPolyline,
    ConvertToPolygon,
    MagnetLines, // the submenu and its items
    // Component menu and the sheet's pop-up menu
    MakeComponent,
    DissolveComponent, // caption 1602 or 1603
    LibraryCopy,   // AddToLibraryAction and PopupAddToLibraryAction (shown while enabled), with their caption
    ClipToLibrary, // "Als Clip in die Bibliothek kopieren"
    Inscription,   // "Bauteilbeschriftung..."
    Properties,    // "Eigenschaften..." of the sheet's pop-up menu
    SetParent,     // "Setze Parent"
    ShowChildren,  // "Zeige Childs", with its caption
    FixDimension,
    UnfixDimension,
    // View
    ZoomSheet,
    ZoomElements,
    ZoomSelected,
    FollowLink, // F8
    // Tool bars
    ShowParentChild,
    PropertiesPanel, // PropertiesButton
    PagesPanel,      // PagesButton
    Search,          // "Suchen/Ersetzen..." and SearchButton
    BitmapExplorer,  // "Bitmap-Explorer..."
    Renumber,        // "&Bauteile neu nummerieren..." and RenumberButton
    Export,          // "&Exportieren..."
    PartsList,       // "&Stückliste erstellen..." and PartsListButton
    TableOfContents, // "Inhaltsverzeichnis einfügen..."
    // The component editor's mode: the menus of the document hide, its own menu shows.
    DocumentMenus,       // "&Datei", "B&latt", "&Formblatt", "&Einstellungen", "B&auteil", "&?"
    ZoomMenu,            // ZoomButton
    ComponentEditorMenu, // "Bauteileditor", its items and the contact tool
    ContactMirror,       // "Childliste (Kontaktspiegel) einfügen": shown while it can run
    // "Parent-Child-Liste erstellen...", "Kontaktliste erstellen...", "Linkliste erstellen..."
    CrossReferenceLists,
    Count_
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(TCommand::Count_);

// What the rules look at. `CountCommands` fills all but the clipboard, which only the window
// knows.
struct TCommandCounts {
    bool HasSheet = false;        // a current sheet is shown
    bool Viewer = false;          // the viewer configuration: nothing edits the document
    bool ComponentEditor = false; // the component editor's sheet is shown
    bool ToolBusy = false;        // a tool is building an element, or pasted elements float
    // Undo or redo is restoring the sheet: the caller skips the update and keeps the states it
    // has; ComputeCommandStates does not look at it.
    bool Restoring = false;
    bool FormSheetEditing = false; // the form-sheet layer is being edited
    bool CanPaste = false;         // the program's own clipboard format, or a pending paste
    bool CanUndo = false;
    bool CanRedo = false;
    int Elements = 0;           // elements of the sheet's list
    int Selected = 0;           // the selected list (selected members of unselected groups too)
    int TopLevelSelected = 0;   // selected elements directly in the sheet's list
    int SelectedGroups = 0;     // selected groups directly in the sheet's list
    int TopLevelComponents = 0; // selected components directly in the sheet's list
    int Components = 0;         // selected components
    int ComponentsWithParent = 0;
    int ComponentsWithoutParent = 0;
    int Parents = 0;          // selected components that are parents
    int ChildrenOfParent = 0; // children of the one selected parent (when exactly one)
    // Selected top-level components without a parent or with an unselected one.
    int LibraryCopyCount = 0;
    bool WithChildren = false; // a selected component's parent is selected too
    int Polylines = 0;         // of more than two points: a two-point line stays a line
    int Polygons = 0;
    int Beziers = 0;
    int Ellipses = 0;
    int Rectangles = 0;
    int DimensionsAutomatic = 0; // selected dimensions computing their value
    int DimensionsFixed = 0;     // selected dimensions with a fixed value
    int FormSheetElements = 0;
    int SelectedMagnetLines = 0;
    bool LinkableText = false; // a selected text (also inside groups) F8 can follow
    bool PasteRepeat = false;  // placing pasted copies repeats after every drop
};

struct TCommandState {
    bool Enabled = false;
    bool Visible = true;
    bool Checked = false;
    QString Caption; // empty: the command's own caption from the message table
};

using TCommandStates = std::array<TCommandState, kCommandCount>;

inline const TCommandState& StateOf(const TCommandStates& states, TCommand c) {
    return states[static_cast<std::size_t>(c)];
}

// The sheet's counts, the viewer flag and whether the sheet is the component editor's; `sheet`
// may be null (no sheet shown). CanPaste is left for the caller.
TCommandCounts CountCommands(const TEditor* sheet);

// Every command's state from the counts, captions in the interface language.
TCommandStates ComputeCommandStates(const TCommandCounts& counts);
