// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts list: the components of chosen sheets that are flagged for it, grouped by
// designator prefix, optionally merged into rows with a count, laid out as tab-separated report
// rows, and cut back into table columns for the export and for the table drawn on a sheet.
// Text widths come through a seam so that layouts do not depend on the fonts installed.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class TComponent;
class TDocument;
class TSheet;

// One listed component, its texts already expanded.
struct TPartsListEntry {
    QString Designator;
    QString Prefix;
    QString Value;
    std::array<QString, 4> Extra;
};

// Natural designator order: "R2" before "R10", "C5" before "R1". Negative, zero or positive.
int NaturalCompare(const QString& a, const QString& b);
inline bool NaturalLess(const QString& a, const QString& b) {
    return NaturalCompare(a, b) < 0;
}

// The prefix of an auto-numbered component (placeholders resolved); for any other its shown
// designator without trailing digits.
QString DesignatorPrefix(const TComponent& c);
TPartsListEntry MakePartsListEntry(const TComponent& c);

// The flagged components of the sheets, in sheet order and element order, nested ones included.
std::vector<TPartsListEntry> CollectPartsList(const TDocument& doc, const std::vector<int>& sheets);
std::vector<TPartsListEntry> CollectSheetParts(const TSheet& sheet);

// Extra text k is offered ticked when some listed component has one.
std::array<bool, 4> DefaultExtraColumns(const std::vector<TPartsListEntry>& entries);

// Width of a text in pixels, in the report's font and size.
using TTextWidth = std::function<double(const QString&)>;
// Measured with the font at 96 dots per inch (needs a GUI application object).
TTextWidth FontTextWidth(const QString& fontName, int pointSize);

inline const QChar kVerticalBar = QChar(0x2502);
inline const QChar kRuleDash = QChar(0x2014);
inline constexpr int kMaxColumns = 7;

struct TPartsListOptions {
    bool Merge = false;
    bool FileData = false;
    bool ByFrequency = false; // else alphabetical
    std::array<bool, 4> Extra{};
    bool VerticalLines = true;
    bool HorizontalLines = true;
    int FontSize = 8; // points
    // Designator column width in pixels while merging; lists wider than it are wrapped. Below
    // the widest single designator it counts as that.
    double DesignatorWidth = 0;
};

struct TPartsListFileInfo {
    QString Date; // short system format
    QString Time; // hh:mm
    QString FilePath;
    QStringList Sheets;
};

struct TPartsListReport {
    QStringList Rows;
    int FileDataRows = 0;    // leading rows that are file data, their empty row included
    int FileDataTabStop = 0; // points
    std::array<int, kMaxColumns> TabStops{};        // points
    std::array<double, kMaxColumns> ColumnWidths{}; // pixels
    double MinDesignatorWidth = 0;                  // widest single designator, pixels
    int ComponentCount = 0;
    int Separators = 0; // per row
};

// The report: optional file data, the header, then per group a separator row and its rows.
// Texts of the header and file data come from the message table.
TPartsListReport BuildPartsListReport(const std::vector<TPartsListEntry>& entries,
                                  const TPartsListOptions& options, const TPartsListFileInfo* fileData,
                                  const TTextWidth& width);

// Report rows cut into cells.
struct TPartsListTable {
    QStringList FileData;
    QStringList Names;
    std::vector<QStringList> Rows; // blank rows kept only when asked for
};
TPartsListTable ReportTable(const QStringList& rows, bool fileData, bool horizontalLines,
                        bool verticalLines, bool keepEmptyRows);

struct TPartsListExportOptions {
    bool Merge = false;
    bool FieldNamesRow = false; // "Feldnamen als 1. Zeile"
    bool EmptyRows = false;     // "Leerzeilen einfügen"
};
// Row 0 holds the column names; the rows to save follow. Wrapped designator lists are joined.
std::vector<QStringList> ExportGrid(const TPartsListTable& table, const TPartsListExportOptions& options);

// One line of delimited text: a cell holding the separator, a double quote or a line break is
// quoted, its quotes doubled; the others are written as they are.
QString DelimitedLine(const QStringList& cells, QChar separator);
// The text file: grid rows from row 1, UTF-16LE with byte-order mark, lines ended by CR LF.
QByteArray TextExportBytes(const std::vector<QStringList>& grid, QChar separator);
// The same rows as CSV in UTF-8 (comma, CR LF). A file gets the UTF-8 byte-order mark: without
// it spreadsheets read the bytes in their own code page and break every umlaut. A stream for
// other programs goes without, as they expect plain UTF-8.
QByteArray CsvExportBytes(const std::vector<QStringList>& grid, bool byteOrderMark);
