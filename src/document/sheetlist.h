// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sheet lists as users type them ("1,3-5"): the print selection and the command line's --sheets
// read the same syntax.

#include <QString>
#include <vector>

// One item of a list, as written (sheet numbers from 1; a reversed range keeps its order).
// 64 bits, so that no range near the end of the int range can overflow a walk over it.
struct TSheetRange {
    qint64 From = 0, To = 0;
    bool operator==(const TSheetRange&) const = default;
};

// Items separated by commas, blanks ignored: a number or "a-b". The well-formed items go into
// `ranges` in their order; false when any item is not one (an empty item included).
bool ParseSheetRanges(const QString& text, std::vector<TSheetRange>& ranges);

// The lenient reading of printing: the sheets (0-based, in sheet order, each once) that the
// well-formed items name within 1 .. sheetCount; "4-2" is "2-4"; anything else is left out.
std::vector<int> SheetsInRanges(const std::vector<TSheetRange>& ranges, int sheetCount);

// The strict reading of the command line: every item well-formed, numbers from 1, ranges
// ascending. Empty for a list that is not one.
std::vector<TSheetRange> ParseStrictSheetList(const QString& text);

// The sheets of a strict list (0-based, in the list's order, repeats kept), when every number
// is a sheet of the document; otherwise `missing` receives the first number past sheetCount.
bool ResolveSheetList(const std::vector<TSheetRange>& ranges, int sheetCount,
                      std::vector<int>& sheets, qint64& missing);
