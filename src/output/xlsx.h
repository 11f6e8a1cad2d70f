// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Spreadsheet files through libxlsxwriter, when the build found it.

#include <QString>
#include <QStringList>
#include <vector>

// Whether this build writes .xlsx files.
bool XlsxAvailable();

// Writes the rows (row 0 first) as the first worksheet, every cell as text, to a temporary file
// beside `path` that then replaces it. False with `error` set when it could not be written or
// the build has no spreadsheet writer.
bool WriteXlsx(const QString& path, const std::vector<QStringList>& rows, const QString& sheetName,
               QString* error = nullptr);
