// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of a document as the bitmap explorer lists them, and the reduction of those whose
// resolution on paper lies above a maximum. Plain code: the explorer window and kavro-cli's
// "images" command share it.

#include <QString>
#include <functional>
#include <vector>

class QLocale;
class TDocument;
class TPixelBitmap;

// One picture, with the figures worked out when it was listed.
struct TBitmapEntry {
    int Sheet = 0; // index in the document
    TPixelBitmap* Picture = nullptr;
    qint64 Memory = 0;      // bytes of the pixels
    int DpiX = 0, DpiY = 0; // rounded; 0 for an edge of no length
    // Unrounded resolution; 0 for an edge of no length, so such a picture is never reduced.
    double ResolutionX = 0, ResolutionY = 0;
    int Width = 0, Height = 0; // pixels
};

// Every picture of every sheet in document order, pictures inside groups included, those inside
// component bodies not.
std::vector<TBitmapEntry> CollectBitmaps(const TDocument& doc);
TBitmapEntry DescribeBitmap(int sheet, TPixelBitmap& picture);

// "512 Byte", "1,50 kB", "17,17 MB" (the locale's decimal separator).
QString BitmapSizeText(qint64 bytes, const QLocale& locale);
// "300 dpi", or "x=300 dpi  y=150 dpi" when the values, rounded to tens, differ by 11 or more.
QString BitmapResolutionText(int dpiX, int dpiY);

enum class TBitmapSort { Sheet, Memory, Dpi };

// A node of the explorer's tree: a sheet (Entry -1, with its pictures below) or a picture.
struct TBitmapNode {
    QString Text;
    int Entry = -1; // index into the entries
    std::vector<TBitmapNode> Children;
};

// The tree of the entries: by sheet one node per sheet holding pictures, otherwise one flat list
// in descending memory use or descending resolution (equal ones keep document order).
std::vector<TBitmapNode> BuildBitmapTree(const TDocument& doc,
                                         const std::vector<TBitmapEntry>& entries, TBitmapSort sort,
                                         const QLocale& locale);

// The factor that brings the picture down to `maxDpi`; 0 when it is not above it.
double BitmapReductionFactor(const TBitmapEntry& entry, int maxDpi);

// Reduces one picture to `maxDpi` when it lies above it and the reduction is worth it; true
// when the pixels changed. The sheet's undo step is the caller's.
bool ReduceBitmap(const TBitmapEntry& entry, int maxDpi);

// Reduces every listed picture above `maxDpi`; each changed sheet records one undo step before its
// first change. `reduced` hears of each picture reduced. Returns how many were reduced; with any,
// the document is marked modified.
int ReduceBitmaps(TDocument& doc, const std::vector<TBitmapEntry>& entries, int maxDpi,
                  const std::function<void(const TBitmapEntry&)>& reduced = {});

// The maxima the explorer offers.
const std::vector<int>& BitmapResolutionChoices();
