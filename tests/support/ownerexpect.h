// SPDX-License-Identifier: GPL-3.0-or-later
// After an operation that moves elements: every element of a sheet, and of the document the sheet
// belongs to, names its sheet or the group or component it is a part of. A miss is a test failure
// naming the first element found out of place.
#pragma once

class TDocument;
class TSheet;

void ExpectOwnersKept(const TDocument& doc);
// The sheet, and its document when it has one.
void ExpectOwnersKept(const TSheet& sheet);
