// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a sheet's pointer and keyboard input in world coordinates, as its widget would. After
// each release, right click and key it checks that every element still knows where it lives.
#pragma once

#include "elements/geometry.h"

#include <QPoint>
#include <Qt>

class TEditor;

class TSheetDriver {
public:
    explicit TSheetDriver(TEditor& sheet) : m_sheet(sheet) {}

    // The client pixel of a world point.
    QPoint Client(TRPoint w) const;

    void Press(TRPoint w, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void Move(TRPoint w, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void Release(TRPoint w, Qt::KeyboardModifiers keys = Qt::NoModifier);
    // Press and release at one place (a move there first, as a real pointer arrives).
    void Click(TRPoint w, Qt::KeyboardModifiers keys = Qt::NoModifier);
    // Press at `from`, move to `to` and release there.
    void Drag(TRPoint from, TRPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier);
    // A right click where the pointer is.
    void RightClick(Qt::KeyboardModifiers keys = Qt::NoModifier);
    // Press and release of a key; true when the sheet used the key.
    bool Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier);

    // Raw client-pixel events, for moves of single pixels.
    void MoveClient(QPoint client, Qt::KeyboardModifiers keys = Qt::NoModifier);

private:
    TEditor& m_sheet;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QPoint m_pointer;
};
