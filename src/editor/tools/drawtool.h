// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/snapping.h"
#include "editor/tools/tool.h"
#include "elements/element.h"

#include <QString>
#include <cstddef>

class TElement;
struct TKeyHints;

// What a mode shows in the hint line and the key-hint panel.
struct TModeHints {
    int ToolHint = 0; // message of the tool's button; 0 none
    int Hint = 0;     // message of what to do
    int Ctrl = 0, Shift = 0, Alt = 0;
    bool Crosshair = false;
};
TModeHints ModeHints(TToolMode mode);

// The common part of the drawing tools: the crosshair follows the pointer, the right button and
// ESC finish, the hints are shown when the tool starts, and the element being built (always the
// last of the list) is drawn over the kept background.
class TDrawTool : public TTool {
public:
    void Begin(TEditor& sheet) override;
    void MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                   Qt::KeyboardModifiers keys) override;
    void MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys) override;
    void MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                 Qt::KeyboardModifiers keys) override;
    bool KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) override;
    void KeyUp(TEditor& sheet, int key, Qt::KeyboardModifiers keys) override;
    void Finish(TEditor& sheet) override;
    void End(TEditor& sheet) override;
    void PaintOverlay(const TEditor& sheet, QPainter& painter) const override;

    const TCrosshairState& Cross() const { return m_cross; }

protected:
    // The left button went down (the crosshair is placed), the pointer moved, the button went up.
    virtual void Press(TEditor& sheet) {}
    virtual void Drag(TEditor& sheet, bool held) {}
    virtual void Release(TEditor& sheet) {}
    // ESC or the right button while an element is built; the tool keeps running.
    virtual void FinishElement(TEditor& sheet) {}
    // The tool draws what it shows besides the element under construction.
    virtual void PaintExtra(const TEditor& sheet, QPainter& painter) const {}

    static bool Building(const TEditor& sheet);
    // A drag-created or multi-click element starts: the state before it is pre-recorded.
    // Committed, it pushes that state as its undo step; discarded, it leaves no step.
    static void StartElement(TEditor& sheet, TElementPtr element);
    static void CommitLast(TEditor& sheet);
    static void DiscardLast(TEditor& sheet);
    static void OverlayChanged(const TEditor& sheet);
    void Replace(TEditor& sheet);

    TCrosshairState m_cross;
    QPoint m_pointer;
    std::size_t m_countAtStart = 0;
    bool m_held = false;
};
