// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sheetdriver.h"

#include "editor/editor.h"
#include "support/ownerexpect.h"

QPoint TSheetDriver::Client(TRPoint w) const {
    return m_sheet.WorldToClientPoint(w);
}

// m_pointer and m_buttons persist between calls, so moves after a Press report the left button
// held, which is what makes them a drag.
void TSheetDriver::Press(TRPoint w, Qt::KeyboardModifiers keys) {
    m_pointer = Client(w);
    m_buttons |= Qt::LeftButton;
    m_sheet.MouseDown(m_pointer, Qt::LeftButton, m_buttons, keys);
}

void TSheetDriver::Move(TRPoint w, Qt::KeyboardModifiers keys) {
    MoveClient(Client(w), keys);
}

// A move keeps the buttons currently held and only updates the pointer.
void TSheetDriver::MoveClient(QPoint client, Qt::KeyboardModifiers keys) {
    m_pointer = client;
    m_sheet.MouseMove(m_pointer, m_buttons, keys);
}

void TSheetDriver::Release(TRPoint w, Qt::KeyboardModifiers keys) {
    m_pointer = Client(w);
    // Only the left bit is cleared; the button that changed is passed apart from the buttons still
    // held.
    m_buttons &= ~Qt::MouseButtons(Qt::LeftButton);
    m_sheet.MouseUp(m_pointer, Qt::LeftButton, m_buttons, keys);
    // A release ends drags, drops and placings: whatever moved knows its new place.
    ExpectOwnersKept(m_sheet);
}

// The move comes first so the sheet sees the pointer arrive before the press, as with a real
// mouse.
void TSheetDriver::Click(TRPoint w, Qt::KeyboardModifiers keys) {
    Move(w, keys);
    Press(w, keys);
    Release(w, keys);
}

void TSheetDriver::Drag(TRPoint from, TRPoint to, Qt::KeyboardModifiers keys) {
    Move(from, keys);
    Press(from, keys);
    Move(to, keys);
    Release(to, keys);
}

// Acts where the last event left the pointer; the right button is added only for the press, so
// m_buttons itself never changes.
void TSheetDriver::RightClick(Qt::KeyboardModifiers keys) {
    m_sheet.MouseDown(m_pointer, Qt::RightButton, m_buttons | Qt::RightButton, keys);
    m_sheet.MouseUp(m_pointer, Qt::RightButton, m_buttons, keys);
    ExpectOwnersKept(m_sheet);
}

// KeyUp is sent whatever KeyDown returned; KeyDown also gets the pointer position.
bool TSheetDriver::Key(int key, Qt::KeyboardModifiers keys) {
    const bool used = m_sheet.KeyDown(key, keys, m_pointer);
    m_sheet.KeyUp(key, keys);
    ExpectOwnersKept(m_sheet);
    return used;
}
