// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// Adds an outline of one entry per (first page, title) to a PDF in memory; false when it cannot
// be done (no outline library, or the bytes are no PDF), the bytes then unchanged.
bool AddPdfOutline(QByteArray& pdf, const std::vector<std::pair<int, QString>>& entries);
// Whether the program was built with the outline library.
bool PdfOutlinesSupported();
