// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keydispatch.h"

namespace {

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt;
}

// The first enabled palette button whose caption is the one character of the key.
int hotkeyButton(int key, const std::vector<THotkeyButton>& palette) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const THotkeyButton& b = palette[i];
        if (b.Enabled && b.Caption.size() == 1 && int(b.Caption.at(0).toUpper().unicode()) == key)
            return int(i);
    }
    return -1;
}

TKeyDecision act(TKeyAction a) {
    return TKeyDecision{a, -1};
}

} // namespace

TKeyDecision DispatchKey(const TKeyContext& context, int key, Qt::KeyboardModifiers modifiers,
                         const std::vector<THotkeyButton>& palette) {
    if (!context.HasSheet) return act(TKeyAction::PassOn);
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (context.FullScreen) {
        if (key == Qt::Key_Escape || (key == Qt::Key_F11 && ctrl))
            return act(TKeyAction::LeaveFullScreen);
        return act(TKeyAction::Consume);
    }
    if (!context.WindowActive || !context.SheetFocused)
        return act(isModifierKey(key) ? TKeyAction::RefreshKeyHints : TKeyAction::PassOn);
    // The hints follow the modifiers during a drag too; the sheet ignores the key itself.
    if (context.MouseButtonHeld)
        return act(isModifierKey(key) ? TKeyAction::RefreshKeyHints : TKeyAction::Consume);
    if (key == Qt::Key_Escape && context.ComponentEditor && context.SelectTool)
        return act(TKeyAction::CancelComponentEditor);

    // The viewer's keys look and move around; nothing that changes the document.
    const auto editing = [&context](TKeyAction a) {
        return act(context.Viewer ? TKeyAction::Consume : a);
    };
    // The tool palette is hidden in the viewer, so its hotkeys are too. ALT with a letter
    // stays the menus' key: "B&latt" must not pick the line tool.
    const int tool = ctrl || alt || context.Viewer ? -1 : hotkeyButton(key, palette);
    switch (key) {
    case Qt::Key_Tab:
        if (ctrl) return act(shift ? TKeyAction::PreviousSheet : TKeyAction::NextSheet);
        return act(shift ? TKeyAction::PreviousElement : TKeyAction::NextElement);
    case Qt::Key_Backtab:
        return act(ctrl ? TKeyAction::PreviousSheet : TKeyAction::PreviousElement);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt) return editing(TKeyAction::Properties);
        break;
    case Qt::Key_Escape:
        return act(TKeyAction::FinishTool);
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = key == Qt::Key_Right;
        if (ctrl && context.SelectionEmpty)
            return act(right ? TKeyAction::NextSheet : TKeyAction::PreviousSheet);
        return editing(right ? TKeyAction::NudgeRight : TKeyAction::NudgeLeft);
    }
    case Qt::Key_Up:
        return editing(TKeyAction::NudgeUp);
    case Qt::Key_Down:
        return editing(TKeyAction::NudgeDown);
    case Qt::Key_Delete:
        return editing(TKeyAction::Delete);
    case Qt::Key_Plus:
        return act(TKeyAction::ZoomIn);
    case Qt::Key_Minus:
        // "-" may be a tool's hotkey (the contact tool's by default); the main block's key then
        // chooses that tool, the keypad's still zooms.
        if (tool >= 0 && !(modifiers & Qt::KeypadModifier))
            return TKeyDecision{TKeyAction::ChooseTool, tool};
        return act(TKeyAction::ZoomOut);
    case Qt::Key_F5:
        return act(TKeyAction::ZoomSheet);
    case Qt::Key_F6:
        return act(TKeyAction::ZoomElements);
    case Qt::Key_F7:
        return act(TKeyAction::ZoomSelection);
    case Qt::Key_F8:
        return act(TKeyAction::FollowLink);
    default:
        break;
    }
    if (tool >= 0) return TKeyDecision{TKeyAction::ChooseTool, tool};
    if (key == Qt::Key_Alt && context.AltHintShown) return act(TKeyAction::ConsumeAlt);
    return act(isModifierKey(key) ? TKeyAction::RefreshKeyHints : TKeyAction::PassOn);
}
