// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Placing a library entry on a sheet. The window's drag and drop maps onto these calls: the
// first enter reads the dragged entry, moves follow the pointer, the drop keeps the entry as
// one undo step, and a drag that ends elsewhere takes it away again. One insertion is pending
// at a time.

#include "elements/geometry.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class TEditor;

// Reads the buffer onto the sheet: new elements marked, numbered, children in a row right of
// their parent, aligned to the grid. False (sheet unchanged) when the buffer is damaged or
// another insertion is pending on another sheet.
bool BeginInsert(TEditor& sheet, const QByteArray& buffer);
// Moves the new elements so that their centre follows the world point (kept on the sheet,
// snapped to the grid and to connections).
void MoveInsert(TEditor& sheet, TRPoint world);
// Keeps the new elements: the value question for entries that ask (`askValue` gets caption and
// current value; none keeps it), clips dissolved. One undo step.
using TAskValue =
    std::function<std::optional<QString>(const QString& caption, const QString& value)>;
bool DropInsert(TEditor& sheet, const TAskValue& askValue = {});
// Removes the new elements; no undo step remains.
void CancelInsert(TEditor& sheet);
// The sheet that has an insertion pending, or none.
TEditor* PendingInsertSheet();

// The number the next auto-numbered component with this prefix gets on the sheet: the highest
// in use plus one (hand-written designators ending in digits after the prefix count too).
int NextDesignatorNumber(const TEditor& sheet, const QString& prefix);
