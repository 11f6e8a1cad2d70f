// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the window handles a key: full screen, focus, held mouse button, component
// editor, the command keys, the tool hotkeys and ALT.
#include "app/keydispatch.h"

#include <gtest/gtest.h>

namespace {

using A = TKeyAction;

// The palette as it starts: the selection tool first, the contact tool (hidden) last.
const std::vector<THotkeyButton> kPalette = {
    {"ESC", true}, {"L", true}, {"p", true}, {"R", true}, {"Z", true}, {"7", true}, {"-", true},
};
// Indexes into kPalette: "L" is 1, "p" is 2, "Z" is 4, "7" is 5 and "-" at 6 is the contact tool;
// the ESC button at 0 has no name here.
constexpr int kLine = 1, kPoint = 2, kZoom = 4, kSeven = 5, kContact = 6;

// Baseline context: a sheet, an active window, focus on the sheet and the selection tool; every
// other field keeps TKeyContext's default.
TKeyContext focused() {
    TKeyContext c;
    c.HasSheet = c.WindowActive = c.SheetFocused = c.SelectTool = true;
    return c;
}

// Takes the context by value, applies the change and returns the copy, so each variant is built
// from a base without altering it; the non-capturing lambdas convert to the function pointer.
TKeyContext with(TKeyContext c, void (*change)(TKeyContext&)) {
    change(c);
    return c;
}

// Named modifier sets keep the table short; combinations are formed with |.
const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// Tool stays -1 for cases that expect no tool, and Palette is a copy of kPalette unless a case
// gives its own.
struct TKeyCase {
    const char* Name;
    TKeyContext Context;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TKeyAction Action;
    int Tool = -1;
    std::vector<THotkeyButton> Palette = kPalette;
};

TEST(KeyDispatch, DecidesInTheWindowsOrder) {
    // Each variant changes one flag of the baseline; drawing builds on editor and viewer builds on
    // selection.
    const TKeyContext full = with(focused(), [](TKeyContext& c) { c.FullScreen = true; });
    const TKeyContext elsewhere = with(focused(), [](TKeyContext& c) { c.SheetFocused = false; });
    const TKeyContext inactive = with(focused(), [](TKeyContext& c) { c.WindowActive = false; });
    const TKeyContext held = with(focused(), [](TKeyContext& c) { c.MouseButtonHeld = true; });
    const TKeyContext editor = with(focused(), [](TKeyContext& c) { c.ComponentEditor = true; });
    const TKeyContext drawing = with(editor, [](TKeyContext& c) { c.SelectTool = false; });
    const TKeyContext selection = with(focused(), [](TKeyContext& c) { c.SelectionEmpty = false; });
    const TKeyContext hint = with(focused(), [](TKeyContext& c) { c.AltHintShown = true; });
    const TKeyContext viewer = with(selection, [](TKeyContext& c) { c.Viewer = true; });
    // zoomOff disables the Z button and contactHidden disables the "-" button, which is how a
    // hidden contact tool is given to DispatchKey.
    std::vector<THotkeyButton> zoomOff = kPalette;
    zoomOff[kZoom].Enabled = false;
    std::vector<THotkeyButton> contactHidden = kPalette;
    contactHidden[kContact].Enabled = false;

    // The cases follow the window's order: full screen first, then focus and active window, a held
    // mouse button, the component editor, command keys, tool hotkeys and ALT. The pairs show the
    // precedence: "-" chooses the contact tool while its button is enabled and zooms out
    // otherwise, keypad MINUS always zooms out, a lower-case caption matches its letter, and a
    // multi-character caption such as "ESC" never matches a single letter.
    const TKeyCase cases[] = {
        {"no sheet", TKeyContext{.WindowActive = true, .SheetFocused = true}, Qt::Key_L, kNone,
         A::PassOn},
        {"full screen: ESC leaves", full, Qt::Key_Escape, kNone, A::LeaveFullScreen},
        {"full screen: CTRL+F11 leaves", full, Qt::Key_F11, kCtrl, A::LeaveFullScreen},
        {"full screen: F11 alone stays", full, Qt::Key_F11, kNone, A::Consume},
        {"full screen: hotkeys are dead", full, Qt::Key_L, kNone, A::Consume},
        {"full screen: DELETE is dead", full, Qt::Key_Delete, kNone, A::Consume},
        {"another control has the focus", elsewhere, Qt::Key_L, kNone, A::PassOn},
        {"another control keeps DELETE", elsewhere, Qt::Key_Delete, kNone, A::PassOn},
        {"another window is active", inactive, Qt::Key_F5, kNone, A::PassOn},
        {"SHIFT elsewhere refreshes the hints", elsewhere, Qt::Key_Shift, kShift,
         A::RefreshKeyHints},
        {"mouse held swallows keys", held, Qt::Key_Delete, kNone, A::Consume},
        {"mouse held swallows hotkeys", held, Qt::Key_L, kNone, A::Consume},
        {"CTRL during a drag refreshes the hints", held, Qt::Key_Control, kCtrl,
         A::RefreshKeyHints},
        {"ESC in the component editor cancels it", editor, Qt::Key_Escape, kNone,
         A::CancelComponentEditor},
        {"ESC while a tool draws in the component editor", drawing, Qt::Key_Escape, kNone,
         A::FinishTool},
        {"ESC", focused(), Qt::Key_Escape, kNone, A::FinishTool},
        {"TAB", focused(), Qt::Key_Tab, kNone, A::NextElement},
        {"SHIFT+TAB", focused(), Qt::Key_Backtab, kShift, A::PreviousElement},
        {"TAB with SHIFT", focused(), Qt::Key_Tab, kShift, A::PreviousElement},
        {"CTRL+TAB", focused(), Qt::Key_Tab, kCtrl, A::NextSheet},
        {"CTRL+SHIFT+TAB", focused(), Qt::Key_Backtab, kCtrl | kShift, A::PreviousSheet},
        {"ALT+ENTER", selection, Qt::Key_Return, kAlt, A::Properties},
        {"ALT+ENTER on the keypad", selection, Qt::Key_Enter, kAlt | kPad, A::Properties},
        {"ENTER alone goes to the sheet", selection, Qt::Key_Return, kNone, A::PassOn},
        {"RIGHT nudges", selection, Qt::Key_Right, kNone, A::NudgeRight},
        {"LEFT nudges", selection, Qt::Key_Left, kNone, A::NudgeLeft},
        {"UP nudges", selection, Qt::Key_Up, kNone, A::NudgeUp},
        {"DOWN nudges", selection, Qt::Key_Down, kNone, A::NudgeDown},
        {"CTRL+RIGHT without selection", focused(), Qt::Key_Right, kCtrl, A::NextSheet},
        {"CTRL+LEFT without selection", focused(), Qt::Key_Left, kCtrl, A::PreviousSheet},
        {"CTRL+RIGHT with a selection", selection, Qt::Key_Right, kCtrl, A::NudgeRight},
        {"CTRL+DOWN without selection", focused(), Qt::Key_Down, kCtrl, A::NudgeDown},
        {"RIGHT without selection moves magnet lines", focused(), Qt::Key_Right, kNone,
         A::NudgeRight},
        {"DELETE", selection, Qt::Key_Delete, kNone, A::Delete},
        {"PLUS", focused(), Qt::Key_Plus, kShift, A::ZoomIn},
        {"keypad PLUS", focused(), Qt::Key_Plus, kPad, A::ZoomIn},
        {"keypad MINUS", focused(), Qt::Key_Minus, kPad, A::ZoomOut},
        {"MINUS without a tool for it", focused(), Qt::Key_Minus, kNone, A::ZoomOut, -1,
         contactHidden},
        {"MINUS as the contact tool's hotkey", focused(), Qt::Key_Minus, kNone, A::ChooseTool,
         kContact},
        {"F5", focused(), Qt::Key_F5, kNone, A::ZoomSheet},
        {"F6", focused(), Qt::Key_F6, kNone, A::ZoomElements},
        {"F7", focused(), Qt::Key_F7, kNone, A::ZoomSelection},
        {"F8", selection, Qt::Key_F8, kNone, A::FollowLink},
        {"a hotkey", focused(), Qt::Key_L, kNone, A::ChooseTool, kLine},
        {"a lower-case caption", focused(), Qt::Key_P, kNone, A::ChooseTool, kPoint},
        {"a hotkey with SHIFT", focused(), Qt::Key_L, kShift, A::ChooseTool, kLine},
        {"a digit", focused(), Qt::Key_7, kNone, A::ChooseTool, kSeven},
        {"CTRL+letter is no hotkey", focused(), Qt::Key_L, kCtrl, A::PassOn},
        {"ALT+letter opens a menu", focused(), Qt::Key_L, kAlt, A::PassOn},
        {"CTRL+F11 goes to the menu", focused(), Qt::Key_F11, kCtrl, A::PassOn},
        {"Z while the zoom button is disabled", focused(), Qt::Key_Z, kNone, A::PassOn, -1,
         zoomOff},
        {"a key no button has", focused(), Qt::Key_Q, kNone, A::PassOn},
        {"a caption of more than one character", focused(), Qt::Key_E, kNone, A::PassOn},
        {"ALT while its hint shows", hint, Qt::Key_Alt, kAlt, A::ConsumeAlt},
        {"ALT without its hint", focused(), Qt::Key_Alt, kAlt, A::RefreshKeyHints},
        {"SHIFT on the sheet", focused(), Qt::Key_Shift, kShift, A::RefreshKeyHints},
        {"viewer: DELETE does nothing", viewer, Qt::Key_Delete, kNone, A::Consume},
        {"viewer: nudges do nothing", viewer, Qt::Key_Left, kNone, A::Consume},
        {"viewer: ALT+ENTER does nothing", viewer, Qt::Key_Return, kAlt, A::Consume},
        {"viewer: no tool hotkeys", viewer, Qt::Key_Z, kNone, A::PassOn},
        {"viewer: zooming works", viewer, Qt::Key_F5, kNone, A::ZoomSheet},
        {"viewer: links are followed", viewer, Qt::Key_F8, kNone, A::FollowLink},
        {"viewer: CTRL+TAB shows the next sheet", viewer, Qt::Key_Tab, kCtrl, A::NextSheet},
        {"viewer: CTRL+RIGHT turns the page without selection",
         with(viewer, [](TKeyContext& c) { c.SelectionEmpty = true; }), Qt::Key_Right, kCtrl,
         A::NextSheet},
    };
    // Both the action and the tool index are compared, so a case expecting no tool also fails if
    // DispatchKey returns any tool other than -1.
    for (const TKeyCase& c : cases) {
        const TKeyDecision d = DispatchKey(c.Context, c.Key, c.Modifiers, c.Palette);
        EXPECT_EQ(d.Action, c.Action) << c.Name;
        EXPECT_EQ(d.Tool, c.Tool) << c.Name;
    }
}

} // namespace
