// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/partslist.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "platform/messages.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Natural order

namespace {

// A text cut into its leading digits, its middle and its trailing digits. The views point into the
// string given to SplitNatural, so a key is only valid while that string lives.
struct TNaturalKey {
    QStringView Leading; // digits, leading zeros dropped
    QStringView Middle;
    QStringView Trailing;
};

// Dropping leading zeros lets CompareNumbers decide by length first. An all-zero run such as "000"
// becomes empty, so it compares equal to "" and below "1".
QStringView WithoutZeros(QStringView digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only the text before the first tab counts, so a report row sorts by its first cell. Examples:
// "R10" gives Leading "", Middle "R", Trailing "10"; "007C12" gives Leading "7", Middle "C",
// Trailing "12"; "123" gives Leading "123" and an empty Middle and Trailing. Characters of the
// middle beyond the 90th are ignored.
TNaturalKey SplitNatural(QStringView text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text = text.left(tab);
    qsizetype lead = 0;
    while (lead < text.size() && IsDigit(text[lead]))
        ++lead;
    QStringView rest = text.mid(lead);
    qsizetype end = rest.size();
    while (end > 0 && IsDigit(rest[end - 1]))
        --end;
    TNaturalKey k;
    k.Leading = WithoutZeros(text.left(lead));
    k.Trailing = WithoutZeros(rest.mid(end));
    k.Middle = rest.left(std::min<qsizetype>(end, 90));
    return k;
}

// Digit strings without leading zeros: the longer is the larger.
int CompareNumbers(QStringView a, QStringView b) {
    // Comparing length first is only right because zeros were stripped: "9" against "10" gives -1
    // from the lengths alone. Runs of equal length are digits only, so comparing code units orders
    // them numerically.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Folds only ASCII A-Z. Any other letter, such as 'Ä' against 'ä', compares by its code unit.
ushort FoldAscii(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? ushort(u + 32) : u;
}

} // namespace

// The middles are compared case-folded, character by character, then the shorter middle goes
// first, then the trailing number, then the leading one. "C5" against "R1": 'c' < 'r', so -1. "R2"
// against "R10": the middles are equal, and trailing "2" is shorter than "10", so -1. "R01" and
// "R1" give 0, so stable sorts keep their input order.
int NaturalCompare(const QString& a, const QString& b) {
    const TNaturalKey x = SplitNatural(a), y = SplitNatural(b);
    const qsizetype n = std::min(x.Middle.size(), y.Middle.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort p = FoldAscii(x.Middle[i]), q = FoldAscii(y.Middle[i]);
        if (p != q) return p < q ? -1 : 1;
    }
    if (x.Middle.size() != y.Middle.size()) return x.Middle.size() < y.Middle.size() ? -1 : 1;
    if (const int c = CompareNumbers(x.Trailing, y.Trailing)) return c;
    return CompareNumbers(x.Leading, y.Leading);
}

// ---------------------------------------------------------------------------------------------
// Collecting

QString DesignatorPrefix(const TComponent& c) {
    // For an auto-numbered component, Designator itself is the prefix, expanded through the
    // designator label when it holds placeholders. For any other component, the trailing digits
    // are cut from the shown designator: "R12" gives "R", "X1A3" gives "X1A", and "42" gives "".
    if (c.AutoNum)
        return c.DesignatorLabel->PlaceholdersPresent()
                   ? ExpandPlaceholders(*c.DesignatorLabel, c.Designator)
                   : c.Designator;
    QString d = c.ShownDesignator();
    qsizetype end = d.size();
    while (end > 0 && IsDigit(d[end - 1]))
        --end;
    d.truncate(end);
    return d;
}

TPartsListEntry MakePartsListEntry(const TComponent& c) {
    TPartsListEntry e;
    e.Designator = c.ShownDesignator();
    e.Prefix = DesignatorPrefix(c);
    e.Value = c.ShownValue();
    // Extra texts with placeholders are expanded through the value label; the four slots map one
    // to one onto Extra.
    for (size_t k = 0; k < 4; ++k)
        e.Extra[k] = HasPlaceholders(c.ExtraText[k])
                         ? ExpandPlaceholders(*c.ValueLabel, c.ExtraText[k])
                         : c.ExtraText[k];
    return e;
}

std::vector<TPartsListEntry> CollectSheetParts(const TSheet& sheet) {
    std::vector<TPartsListEntry> out;
    // The walk also enters nested elements. The const_cast only satisfies the walker's non-const
    // list pointer; the callback here only reads.
    ForEachElementDeep({const_cast<TElementList*>(&sheet.Elements)}, [&](TElement* e) {
        if (e->TypeCode != etComponent) return;
        const auto& c = static_cast<const TComponent&>(*e);
        if (c.InPartsList) out.push_back(MakePartsListEntry(c));
    });
    return out;
}

std::vector<TPartsListEntry> CollectPartsList(const TDocument& doc, const std::vector<int>& sheets) {
    std::vector<TPartsListEntry> out;
    for (int i : sheets) {
        // Indices outside the document are skipped without notice. An index listed twice has its
        // sheet collected twice.
        if (i < 0 || i >= doc.SheetCount()) continue;
        std::vector<TPartsListEntry> part = CollectSheetParts(doc.Sheet(i));
        out.insert(out.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
    }
    return out;
}

std::array<bool, 4> DefaultExtraColumns(const std::vector<TPartsListEntry>& entries) {
    // A column is ticked when at least one entry has a non-empty text in it. An empty entry list
    // leaves all four unticked.
    std::array<bool, 4> out{};
    for (const TPartsListEntry& e : entries)
        for (size_t k = 0; k < 4; ++k)
            if (!e.Extra[k].isEmpty()) out[k] = true;
    return out;
}

TTextWidth FontTextWidth(const QString& fontName, int pointSize) {
    QFont font(fontName);
    // Points are turned into pixels at 96 dpi: 8 pt is 10.67 px, rounded to 11, and never less
    // than 1.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
    // Copies of the returned function share this one metrics object through the shared pointer.
    auto metrics = std::make_shared<QFontMetricsF>(font);
    return [metrics](const QString& text) { return metrics->horizontalAdvance(text); };
}

// ---------------------------------------------------------------------------------------------
// Report

namespace {

// Members point into the caller's entry vector, so a group is only usable while that vector is
// unchanged.
struct TPrefixGroup {
    QString Prefix;
    std::vector<const TPartsListEntry*> Members;
};

// Groups are first formed in order of first appearance, the hash mapping each prefix to its slot.
// The stable sort then orders them by member count, largest first, with ties kept in appearance
// order, or by natural prefix order. Example: entries R, C, R give R(2), C(1); by frequency R
// stays first, alphabetically C moves first.
std::vector<TPrefixGroup> FormGroups(const std::vector<TPartsListEntry>& entries, bool byFrequency) {
    std::vector<TPrefixGroup> groups;
    QHash<QString, size_t> index;
    for (const TPartsListEntry& e : entries) {
        auto it = index.constFind(e.Prefix);
        if (it == index.constEnd()) {
            it = index.insert(e.Prefix, groups.size());
            groups.push_back({e.Prefix, {}});
        }
        groups[*it].Members.push_back(&e);
    }
    if (byFrequency)
        std::stable_sort(groups.begin(), groups.end(), [](const TPrefixGroup& a, const TPrefixGroup& b) {
            return a.Members.size() > b.Members.size();
        });
    else
        std::stable_sort(groups.begin(), groups.end(), [](const TPrefixGroup& a, const TPrefixGroup& b) {
            return NaturalLess(a.Prefix, b.Prefix);
        });
    return groups;
}

// Each ticked extra adds one tab-led cell, even when its text is empty, so all rows keep the same
// columns.
QString ExtraCells(const TPartsListEntry& e, const std::array<bool, 4>& ticked) {
    QString out;
    for (size_t k = 0; k < 4; ++k)
        if (ticked[k]) out += QLatin1Char('\t') + e.Extra[k];
    return out;
}

// Cuts a merged row whose designator list is wider than the column into pieces, the count and
// the rest staying on the last one. Each piece is the longest run of designators that fits with
// its trailing comma; the pieces are measured, never the whole rest again and again.
QStringList WrapRow(const QString& row, double column, int separators, const TTextWidth& width) {
    // The first cell is the designator list. The rest keeps its leading tab and holds the count,
    // the value and the extras.
    const qsizetype tab = row.indexOf(QLatin1Char('\t'));
    const QString list = tab < 0 ? row : row.left(tab);
    const QString rest = tab < 0 ? QString() : row.mid(tab);
    if (width(list) <= column) return {row};
    // GroupRows joined the designators with ", ", so splitting on it gives them back one by one.
    const QStringList d = list.split(QLatin1String(", "));
    // Each continuation piece gets as many trailing tabs as a full row has separators. Full rows
    // and pieces then have the same number of cells.
    const QString blanks(separators, QLatin1Char('\t'));
    const qsizetype n = d.size();
    QStringList out;
    qsizetype i = 0;
    // Each pass starts a piece at designator i and extends it while it fits. Example: the column
    // holds "R1, R2," but not "R1, R2, R3,", and the list is R1..R4. The first piece is "R1, R2,"
    // plus blanks. The next starts at R3; "R3, R4" ends the list, is measured without a comma,
    // fits, and takes the rest.
    while (true) {
        QString piece = d[i];
        qsizetype j = i + 1;
        for (; j < n; ++j) {
            const QString candidate = piece + QLatin1String(", ") + d[j];
            // The last designator ends the list: no comma after it.
            const bool fits = j == n - 1 ? width(candidate) <= column
                                         : width(candidate + QLatin1Char(',')) <= column;
            if (!fits) break;
            piece = candidate;
        }
        // Every remaining designator fitted, so this last piece carries the count and the other
        // cells.
        if (j == n) {
            out << piece + rest;
            return out;
        }
        // Any extension was already checked with its comma, so this is reached only when
        // designator i alone plus a comma is too wide. Everything from i on then goes on one row
        // with the rest.
        if (width(piece + QLatin1Char(',')) > column) {
            // No comma makes the front fit: the rest stays on one row.
            out << d.mid(i).join(QLatin1String(", ")) + rest;
            return out;
        }
        out << piece + QLatin1Char(',') + blanks;
        i = j;
    }
}

// Without merging, each member gives "designator<TAB>value" plus its extras. The rows are sorted
// naturally by their first cell and never wrapped.
QStringList GroupRows(const TPrefixGroup& g, const TPartsListOptions& o, double column, int separators,
                      const TTextWidth& width) {
    QStringList rows;
    if (!o.Merge) {
        for (const TPartsListEntry* e : g.Members)
            rows << e->Designator + QLatin1Char('\t') + e->Value + ExtraCells(*e, o.Extra);
        std::stable_sort(rows.begin(), rows.end(), NaturalLess);
        return rows;
    }
    // Merged rows are ordered by their first designator: the whole list as one text would put
    // every single designator before any list (R9 before "R1, R2").
    std::vector<std::pair<QString, QString>> merged;
    // Equal value and ticked extra texts make one row, in order of first appearance.
    std::vector<std::pair<const TPartsListEntry*, QStringList>> sets;
    QHash<QString, size_t> index;
    for (const TPartsListEntry* e : g.Members) {
        // The key is the value followed by each extra, each set off by U+001F. Unticked extras
        // count as empty, so they never split a set. The separator keeps value "a" with Z1 "b"
        // apart from value "ab" with an empty Z1.
        QString key = e->Value;
        for (size_t k = 0; k < 4; ++k)
            key += QChar(0x1F) + (o.Extra[k] ? e->Extra[k] : QString());
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, sets.size());
            sets.push_back({e, {}});
        }
        sets[*it].second << e->Designator;
    }
    for (auto& [firstEntry, designators] : sets) {
        const TPartsListEntry& first = *firstEntry;
        // After sorting, the first designator is the set's smallest and becomes its sort key.
        // Example: R3 and R1 with value 10k give key "R1" and row "R1, R3<TAB>2<TAB>10k".
        std::stable_sort(designators.begin(), designators.end(), NaturalLess);
        merged.emplace_back(designators.first(),
                            designators.join(QLatin1String(", ")) + QLatin1Char('\t') +
                                QString::number(designators.size()) + QLatin1Char('\t') +
                                first.Value + ExtraCells(first, o.Extra));
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const auto& a, const auto& b) { return NaturalLess(a.first, b.first); });
    for (const auto& m : merged)
        rows << m.second;
    QStringList out;
    // A wrapped row is set off by an empty row before it, unless the output is empty or already
    // ends in one, and after it, unless it is the group's last row. BuildPartsListReport later
    // turns such short rows into separator rows.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList pieces = WrapRow(rows[r], column, separators, width);
        if (pieces.size() == 1) {
            out << pieces.first();
            continue;
        }
        if (!out.isEmpty() && !out.last().isEmpty()) out << QString();
        out << pieces;
        if (r + 1 < rows.size()) out << QString();
    }
    return out;
}

// Pixels to points at 96 dpi, rounded to the nearest integer: 11 px gives 8.25, so 8.
int Points(double pixels) {
    return int(std::nearbyint(pixels * 72.0 / 96.0));
}

} // namespace

TPartsListReport BuildPartsListReport(const std::vector<TPartsListEntry>& entries, const TPartsListOptions& o,
                                  const TPartsListFileInfo* fileData, const TTextWidth& width) {
    TPartsListReport rep;
    rep.ComponentCount = int(entries.size());
    for (const TPartsListEntry& e : entries)
        rep.MinDesignatorWidth = std::max(rep.MinDesignatorWidth, width(e.Designator));
    const double column = std::max(o.DesignatorWidth, rep.MinDesignatorWidth);
    int extras = 0;
    for (bool t : o.Extra)
        extras += t ? 1 : 0;
    // One tab between designator and value, one for the count column when merging, and one per
    // ticked extra. Example: merging with two extras gives 4 separators, so rows have 5 cells.
    rep.Separators = 1 + (o.Merge ? 1 : 0) + extras;
    const QString sep = o.VerticalLines ? QStringLiteral("\t") + kVerticalBar + QLatin1Char(' ')
                                        : QStringLiteral("\t");

    // The file data rows are date and time, the path, one row per sheet and an empty row.
    // FileDataRows counts all of them, so the later loops over body rows start after them. Its tab
    // stop is the path label's width in points plus a font-size gap.
    if (fileData) {
        rep.Rows << GetMessage(5214) + QStringLiteral(":\t") + fileData->Date + QLatin1Char(' ') +
                        GetMessage(5215) + QLatin1Char(' ') + fileData->Time;
        rep.Rows << GetMessage(5216) + QStringLiteral(":\t") + fileData->FilePath;
        for (const QString& s : fileData->Sheets)
            rep.Rows << GetMessage(5217) + QStringLiteral(":\t\"") + s + QLatin1Char('"');
        rep.Rows << QString();
        rep.FileDataRows = int(rep.Rows.size());
        rep.FileDataTabStop = Points(width(GetMessage(5216))) + o.FontSize;
    }

    QString header = GetMessage(7217) + sep;
    if (o.Merge) header += GetMessage(7218) + sep;
    header += GetMessage(7219);
    for (int k = 0; k < 4; ++k)
        if (o.Extra[size_t(k)]) header += sep + QLatin1Char('X') + QString::number(k + 1);
    rep.Rows << header;

    for (const TPrefixGroup& g : FormGroups(entries, o.ByFrequency)) {
        // Every group starts with a one-space row. Being shorter than 2 characters, it is replaced
        // by the separator row below when lines are on; ReportTable and Blank treat it as blank.
        rep.Rows << QStringLiteral(" ");
        for (QString row : GroupRows(g, o, column, rep.Separators, width)) {
            // Every tab becomes the bar separator, the blank cells of continuation pieces
            // included.
            if (o.VerticalLines) row.replace(QLatin1Char('\t'), sep);
            rep.Rows << row;
        }
    }

    // Widths are measured over the header and body rows only. Cells past the seventh are ignored.
    // With vertical lines, the measured cells include the bar prefix.
    for (qsizetype r = rep.FileDataRows; r < rep.Rows.size(); ++r) {
        const QStringList cells = rep.Rows[r].split(QLatin1Char('\t'));
        for (qsizetype c = 0; c < cells.size() && c < kMaxColumns; ++c)
            rep.ColumnWidths[size_t(c)] = std::max(rep.ColumnWidths[size_t(c)], width(cells[c]));
    }

    // Body rows shorter than 2 characters are the group-start rows and the empty rows around
    // wrapped pieces, and they get the separator row. With horizontal lines it is a run of dashes
    // covering the column widths plus FontSize per column; the dash width is at least 1 so the
    // division is defined. With vertical lines only, it is the bar separator once per separator,
    // continuing the column lines.
    if (o.HorizontalLines || o.VerticalLines) {
        QString separatorRow;
        if (o.HorizontalLines) {
            double total = 0;
            for (double w : rep.ColumnWidths)
                total += w + o.FontSize;
            const double dash = std::max(1.0, width(QString(kRuleDash)));
            separatorRow = QString(int(std::ceil(total / dash)), kRuleDash);
        } else {
            separatorRow = sep.repeated(rep.Separators);
        }
        for (qsizetype r = rep.FileDataRows; r < rep.Rows.size(); ++r)
            if (rep.Rows[r].size() < 2) rep.Rows[r] = separatorRow;
    }

    // Tab stops are cumulative, in points, each column adding its width plus a FontSize gap.
    // Example: widths 40 px and 60 px at FontSize 8 give 30+8 = 38, then 38+45+8 = 91.
    int stop = 0;
    for (size_t j = 0; j < kMaxColumns; ++j) {
        stop += Points(rep.ColumnWidths[j]) + o.FontSize;
        rep.TabStops[j] = stop;
    }
    return rep;
}

// ---------------------------------------------------------------------------------------------
// Table columns and export

namespace {

// A row with more than kMaxColumns cells keeps the first six, and the seventh holds the rest
// joined with tabs again. Example: 9 cells give 6 cells plus one holding cells 7 to 9.
QStringList Cells(const QString& row) {
    QStringList cells = row.split(QLatin1Char('\t'));
    if (cells.size() > kMaxColumns) {
        const QString tail = cells.mid(kMaxColumns - 1).join(QLatin1Char('\t'));
        cells = cells.mid(0, kMaxColumns - 1);
        cells << tail;
    }
    return cells;
}

// All cells are whitespace only; an empty list also counts as blank.
bool Blank(const QStringList& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString& c) { return c.trimmed().isEmpty(); });
}

} // namespace

// Reads rows laid out by BuildPartsListReport back into cells. The flags must match the options
// the rows were built with.
TPartsListTable ReportTable(const QStringList& source, bool fileData, bool horizontalLines,
                        bool verticalLines, bool keepEmptyRows) {
    const QString rule = QString(3, kRuleDash);
    const QString barSep = QStringLiteral("\t") + kVerticalBar + QLatin1Char(' ');
    QStringList rows;
    for (QString r : source) {
        // A row holding three rule dashes in a row is taken as a separator row and emptied. Bar
        // separators go back to plain tabs.
        if (horizontalLines && r.contains(rule)) r.clear();
        if (verticalLines) r.replace(barSep, QStringLiteral("\t"));
        rows << r;
    }
    TPartsListTable t;
    qsizetype i = 0;
    // The file data runs up to the first empty row, which is then skipped. Without such a row, i
    // passes the end and the table has no names.
    if (fileData) {
        while (i < rows.size() && !rows[i].isEmpty())
            t.FileData << rows[i++];
        ++i; // the empty row
    }
    if (i >= rows.size()) return t;
    for (const QString& n : rows[i].split(QLatin1Char('\t')))
        t.Names << n.trimmed();
    // Starting two rows on skips the header and the one-space row that opens the first group.
    for (i += 2; i < rows.size(); ++i) {
        QStringList cells = Cells(rows[i]);
        // Blank rows are dropped unless asked for, and a kept one has its cells trimmed, so " "
        // becomes "".
        if (Blank(cells)) {
            if (!keepEmptyRows) continue;
            for (QString& c : cells)
                c = c.trimmed();
        }
        t.Rows.push_back(cells);
    }
    return t;
}

std::vector<QStringList> ExportGrid(const TPartsListTable& table, const TPartsListExportOptions& o) {
    // Row 0 always holds the names; FieldNamesRow repeats them as the first row that is saved.
    std::vector<QStringList> grid{table.Names};
    if (o.FieldNamesRow) grid.push_back(table.Names);
    QString pending; // designators of wrapped pieces waiting for their last piece
    for (QStringList row : table.Rows) {
        if (Blank(row)) {
            if (o.EmptyRows) grid.push_back(row);
            continue;
        }
        // In merged mode, a row with a designator but an empty second cell is a wrapped piece. Its
        // text waits in pending, followed by a space. Example: "R1, R2," and then "R3" with count
        // 3 are saved as one row starting "R1, R2, R3".
        if (o.Merge && row.size() >= 2 && !row[0].trimmed().isEmpty() &&
            row[1].trimmed().isEmpty()) {
            pending += row[0] + QLatin1Char(' ');
            continue;
        }
        if (!pending.isEmpty()) {
            row[0] = pending + row[0];
            pending.clear();
        }
        // A second cell starting with "= " loses that mark and everything from " x" on: "= 12 x"
        // becomes "12".
        if (o.Merge && row.size() >= 2 && row[1].startsWith(QLatin1String("= "))) {
            row[1] = row[1].mid(2);
            const qsizetype x = row[1].indexOf(QLatin1String(" x"));
            if (x >= 0) row[1].truncate(x);
        }
        grid.push_back(row);
    }
    // Pieces with no row following them are saved as a one-cell row.
    if (!pending.isEmpty()) grid.push_back({pending.trimmed()});
    // Trailing blank rows are dropped; row 0 always stays.
    while (grid.size() > 1 && Blank(grid.back()))
        grid.pop_back();
    return grid;
}

// Example with separator ';': the cell a;"b" is written as "a;""b""", and a cell without special
// characters is written as it is.
QString DelimitedLine(const QStringList& cells, QChar separator) {
    QStringList out;
    for (const QString& c : cells) {
        if (c.contains(separator) || c.contains(QLatin1Char('"')) ||
            c.contains(QLatin1Char('\n')) || c.contains(QLatin1Char('\r'))) {
            QString q = c;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << c;
        }
    }
    return out.join(separator);
}

// Rows start at 1 because row 0 only holds the names. FF FE is the UTF-16LE byte-order mark. Each
// UTF-16 unit is written low byte first, so a surrogate pair passes through as its two units.
QByteArray TextExportBytes(const std::vector<QStringList>& grid, QChar separator) {
    QString text;
    for (size_t r = 1; r < grid.size(); ++r)
        text += DelimitedLine(grid[r], separator) + QStringLiteral("\r\n");
    QByteArray out("\xFF\xFE", 2);
    out.reserve(2 + text.size() * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray CsvExportBytes(const std::vector<QStringList>& grid, bool byteOrderMark) {
    QString text;
    for (size_t r = 1; r < grid.size(); ++r)
        text += DelimitedLine(grid[r], QLatin1Char(',')) + QStringLiteral("\r\n");
    // Rows from 1, comma separated, optionally led by the UTF-8 byte-order mark EF BB BF.
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}
