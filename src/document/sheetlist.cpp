// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheetlist.h"

#include <QStringList>
#include <algorithm>
#include <set>

// Turns typed sheet lists such as "1,3-5" into ranges, and ranges into 0-based sheet indices,
// under two readings. ParseSheetRanges keeps every well-formed item and reports whether all of
// them were well-formed. In the lenient reading, SheetsInRanges gives a sorted, duplicate-free set
// clipped to the sheets that exist. In the strict reading, ParseStrictSheetList rejects the whole
// list on any bad, non-positive or descending item, and ResolveSheetList expands it in written
// order.
bool ParseSheetRanges(const QString& text, std::vector<TSheetRange>& ranges) {
    const auto number = [](const QString& t, qint64& n) {
        bool ok = false;
        n = t.trimmed().toLongLong(&ok);
        return ok;
    };
    bool allGood = true;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        TSheetRange r;
        // A dash at the front is a sign, not a range.
        const qsizetype dash = item.indexOf(QLatin1Char('-'), 1);
        // "3-" fails because its empty right side is no number, and an empty item fails through
        // number("").
        const bool good = dash > 0 ? number(item.left(dash), r.From) && number(item.mid(dash + 1), r.To)
                                   : number(item, r.From);
        if (!good) {
            allGood = false;
            continue;
        }
        if (dash < 0) r.To = r.From;
        ranges.push_back(r);
    }
    return allGood;
}

std::vector<int> SheetsInRanges(const std::vector<TSheetRange>& ranges, int sheetCount) {
    std::set<int> chosen;
    for (TSheetRange r : ranges) {
        // "4-2" is walked as 2..4.
        if (r.From > r.To) std::swap(r.From, r.To);
        // Only the part of a range that names sheets is walked: "1-2000000000" costs nothing.
        for (qint64 n = std::max<qint64>(r.From, 1); n <= std::min<qint64>(r.To, sheetCount); ++n)
            chosen.insert(int(n - 1));
    }
    // The set is ascending, so the indices come out in sheet order, each once.
    return {chosen.begin(), chosen.end()};
}

std::vector<TSheetRange> ParseStrictSheetList(const QString& text) {
    std::vector<TSheetRange> ranges;
    if (!ParseSheetRanges(text, ranges)) return {};
    for (const TSheetRange& r : ranges)
        if (r.From < 1 || r.To < r.From) return {};
    return ranges;
}

bool ResolveSheetList(const std::vector<TSheetRange>& ranges, int sheetCount,
                      std::vector<int>& sheets, qint64& missing) {
    sheets.clear();
    for (const TSheetRange& r : ranges) {
        if (r.To > sheetCount) {
            // With 5 sheets, "3-8" reports 6 and "7-9" reports 7; sheets already pushed stay in
            // `sheets`.
            missing = std::max<qint64>(r.From, qint64(sheetCount) + 1);
            return false;
        }
        for (qint64 n = r.From; n <= r.To; ++n)
            sheets.push_back(int(n - 1));
    }
    return true;
}
