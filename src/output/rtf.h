// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rich text of the parts list: an own writer (one font, tab stops, Unicode as \uN) and a small
// reader that takes only text, tabs, paragraphs and character escapes out of a file. Whatever
// else a file holds is skipped, never followed; a file that is not rich text reads as plain text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Paragraphs sharing one set of tab stops.
struct TRtfBlock {
    QStringList Lines;
    std::vector<int> TabStops; // points from the left margin
};

QByteArray WriteRtf(const std::vector<TRtfBlock>& blocks, const QString& fontName, int pointSize);

// The paragraphs of a rich-text file, tabs as TAB characters.
QStringList ReadRtf(const QByteArray& data);
