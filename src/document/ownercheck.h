// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A consistency check of where elements live: every element reached from a sheet names the
// element around it (or, at the top level, the sheet) as its owner, and every sheet names its
// document. Tests run it after editing operations, so a path that moves elements without telling
// them shows up.

#include <QString>

class TDocument;
class TSheet;

// Empty when everything agrees, else what was found first.
QString CheckOwners(const TDocument& doc);
QString CheckOwners(const TSheet& sheet);
