// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sixteen custom colours of the colour dialog, kept for the whole program in
// "KAVRO_COLORS.DAT" in the data folder. The file is plain text, one colour per line:
//
//     ColorA=0000FF
//     ColorB=FFFFFF
//     ...
//     ColorP=C0C0C0
//
// The letter A..P names the slot, the six hexadecimal digits the colour as the program stores
// colours (0xBBGGRR: red in the low byte). Lines end with CR LF when written; reading takes any
// line end, ignores case, blanks around the parts and lines it does not understand, and leaves a
// slot it finds no valid line for as it was.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

using TCustomColors = std::array<qint32, 16>;

// Every slot white, as the dialog starts without a file.
TCustomColors DefaultCustomColors();

// The data folder followed by "KAVRO_COLORS.DAT".
QString CustomColorsFileName();

QByteArray FormatCustomColors(const TCustomColors& colors);
// Takes every valid line into its slot; the number of slots taken.
int ParseCustomColors(const QByteArray& bytes, TCustomColors& colors);

// Reads the file when it exists (and is of a sane size); false, with the colours unchanged,
// otherwise.
bool LoadCustomColors(const QString& fileName, TCustomColors& colors);
// Writes through a temporary file beside it; false when that failed (callers ignore it).
bool SaveCustomColors(const QString& fileName, const TCustomColors& colors);
