// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text-table builder: rows of cell texts drawn as a group of texts with rules, bands, a
// frame and a shadow. The parts list, the table of contents and the contact mirror place their
// tables with it.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TElement;
class TGroup;

using TTextTab = std::vector<QStringList>; // rows of cells, row 0 first

struct TTextTableFlags {
    bool Header = false;
    bool Alternate = false;
    bool VerticalLines = false;
    bool Shadow = false; // only with Frame
    bool Frame = false;
};

inline constexpr qint32 kBandColor = 0xF4F4F4; // RGB 244, 244, 244

// A new group: from back to front shadow, frame, row bands, vertical lines, header line, texts.
std::unique_ptr<TGroup> CreateTextTable(const TTextTab& rows, const QString& fontName,
                                         int rowHeight, const TTextTableFlags& flags);

// Rows per table fitted to the sheet height: round(mm × 10 / row height) − 6, at least one.
int MaxRowsPerTable(int sheetHeightMm, int rowHeight);
// Breaks between tables of n rows each for r data rows.
int TableBreaks(int dataRows, int rowsPerTable);

// The data rows cut into tables of n rows, each with the names as its first row and the header
// on, placed side by side; one table alone is returned as it is. None without data rows.
std::unique_ptr<TElement> CreateSheetTables(const QStringList& names, const TTextTab& dataRows,
                                            int rowsPerTable, const QString& fontName,
                                            int rowHeight, TTextTableFlags flags);
