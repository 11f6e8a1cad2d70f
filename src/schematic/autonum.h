// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renumbering the auto-numbered components of sheets: consecutive numbers per prefix, in the
// order the components were drawn or column by column (row by row) over a coarse grid laid on
// the sheet, with numbers already shown elsewhere on the sheet left out.

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class TDocument;
class TSheet;

enum class TAutoNumOrder { None, Columns, Rows };

struct TAutoNumOptions {
    TAutoNumOrder Order = TAutoNumOrder::None;
    int GridMm = 5;          // cell size of the geometric order, 2 to 50 mm
    bool OnlyMarked = false; // only selected components (inside groups too)
    QString Prefix;          // only components of this prefix (exact) unless blank
    int Start = 1;           // first number of a prefix not met before
};

inline constexpr int kAutoNumMinGrid = 2;
inline constexpr int kAutoNumMaxGrid = 50;
inline constexpr int kAutoNumMaxStart = 10000;

struct TAutoNumRecord {
    QString Prefix; // the key: the prefix with its placeholders resolved
    qint32 Next = 0;
};

// The next number of every prefix met during one command; shared by all its sheets, so each
// sheet continues the counts of the one before.
class TAutoNumCounters {
public:
    // The next number of a key, or `start` when the key was not met yet.
    qint32 Next(const QString& key, qint32 start) const;
    void Store(const QString& key, qint32 next);
    const std::vector<TAutoNumRecord>& Records() const { return m_records; }

private:
    std::vector<TAutoNumRecord> m_records;
    QHash<QString, size_t> m_index;
};

// One designator the run changed.
struct TAutoNumChange {
    int Sheet = -1; // index in the document; -1 for a sheet on its own
    QString Before;
    QString After;
};

// Numbers one sheet. The sheet records one undo step before its first change, and none when it
// has no component to number. Returns the designators that changed, in numbering order.
std::vector<TAutoNumChange> RenumberSheet(TSheet& sheet, const TAutoNumOptions& options,
                                          TAutoNumCounters& counters, int sheetIndex = -1);

// Numbers the given sheets in document order with one counter list; reserved sheets included
// when named (the window never offers them). Marks the document modified on any change.
std::vector<TAutoNumChange> RenumberSheets(TDocument& doc, std::vector<int> sheets,
                                           const TAutoNumOptions& options);

// True when the sheet has a selected component, at top level or nested.
bool HasMarkedComponents(const TSheet& sheet);

// The window's command: which sheets (the host's sheet choice unless components are marked or
// the document has one sheet; reserved sheets never), then the options through `askOptions`
// (given whether components are marked; false cancels), then the run with the host busy.
// False when cancelled or when there was no sheet to number.
bool RunAutoNumCommand(
    TDocument& doc, const std::function<bool(TAutoNumOptions& options, bool marked)>& askOptions);

// Designators shown alike by two or more components of one sheet (placeholders resolved;
// components whose label follows a parent are left out, they show the parent's on purpose;
// reserved sheets are not looked at).
struct TDuplicateDesignator {
    int Sheet = 0;
    QString Designator;
    int Count = 0;
};
std::vector<TDuplicateDesignator> FindDuplicateDesignators(const TDocument& doc);
