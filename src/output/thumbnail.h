// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small pictures of a sheet for the desktop's file managers.

#include <QImage>

class TSheet;

// The sheet's page drawn into a size x size ARGB image: scaled to fit, centred, with a
// transparent margin of at least one pixel around it (the page itself is opaque). A null image
// for a size outside 1 .. kMaxThumbnailSize or when the image cannot be allocated.
constexpr int kMaxThumbnailSize = 4096;
QImage RenderThumbnail(const TSheet& sheet, int size);
