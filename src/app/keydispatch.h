// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The order in which the main window handles a key press: one pure decision, so the rules
// (full-screen view, focus, held mouse button, component editor, the command keys, the tool
// hotkeys, ALT) can be checked without a window. The window carries out what it decides.

#include <QString>
#include <Qt>
#include <vector>

struct TKeyContext {
    bool HasSheet = false;
    bool FullScreen = false;
    bool WindowActive = false;
    bool SheetFocused = false;    // the sheet area has the keyboard focus
    bool MouseButtonHeld = false; // a mouse button is held on the sheet
    bool ComponentEditor = false; // the component editor's sheet is shown
    bool SelectTool = false;      // the selection tool is active
    bool AltHintShown = false;    // the ALT key hint is visible
    // Keys never change the document: DELETE, nudges and ALT+ENTER are swallowed, and the tool
    // palette (hidden in the viewer) has no hotkeys.
    bool Viewer = false;
    bool SelectionEmpty = true;
};

// A tool-palette button as the hotkey step scans it, in palette order.
struct THotkeyButton {
    QString Caption;
    bool Enabled = false; // a hidden button counts as disabled
};

enum class TKeyAction {
    PassOn,  // not the window's: the focused control gets the key
    Consume, // swallowed without effect
    LeaveFullScreen,
    RefreshKeyHints, // SHIFT, CTRL or ALT: the key hints follow, the key goes on
    CancelComponentEditor,
    NextElement,
    PreviousElement,
    NextSheet,
    PreviousSheet,
    Properties, // ALT+ENTER
    FinishTool, // ESC
    NudgeLeft,
    NudgeRight,
    NudgeUp,
    NudgeDown,
    Delete,
    ZoomIn,
    ZoomOut,
    ZoomSheet,
    ZoomElements,
    ZoomSelection,
    FollowLink,
    ChooseTool, // `Tool` is the index of the palette button
    ConsumeAlt, // ALT while its hint shows: the hints follow, the key is no menu key
};

struct TKeyDecision {
    TKeyAction Action = TKeyAction::PassOn;
    int Tool = -1;
};

// `key` is a Qt::Key; letters arrive as their upper-case code.
TKeyDecision DispatchKey(const TKeyContext& context, int key, Qt::KeyboardModifiers modifiers,
                         const std::vector<THotkeyButton>& palette);
