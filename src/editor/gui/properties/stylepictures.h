// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures of the style lists (pen styles, line ends, fill patterns, corner kinds), drawn by the
// element renderer itself so that they look like what they set. Each icon holds a pixmap for
// every device pixel ratio it is asked for, so it stays crisp on any screen.

#include <QIcon>
#include <QSize>

constexpr QSize kStylePictureSize(64, 16);

QIcon PenStyleIcon(int style);
// A line end at the right end of a short line; `start` draws it at the left end.
QIcon LineEndIcon(int style, bool start);
QIcon FillStyleIcon(int fillStyle);
// A rectangle with rounded (0) or chamfered (1) corners.
QIcon CornerStyleIcon(int cornerStyle);
// The picture of one icon at a device pixel ratio, as the lists draw it.
QImage StylePicture(const QIcon& icon, QSize size, double dpr);
