// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Image files written band by band: an export never needs the whole image, nor the whole file,
// in memory. Each writer takes the image's rows as RGB32 bands of the full width.

#include <QImage>
#include <QRgb>
#include <QSize>
#include <memory>

class QIODevice;

class TRasterWriter {
public:
    virtual ~TRasterWriter();
    // A BMP file stores its rows from the bottom up and takes the bands in that order, each
    // band still top row first; the others take them from the top down.
    virtual bool BottomUp() const { return false; }
    // Starts the file for an image of the size at the resolution.
    virtual bool Begin(QIODevice& out, QSize size, int dpi) = 0;
    virtual bool Rows(QIODevice& out, const QImage& band) = 0;
    virtual bool End(QIODevice& out) = 0;
};

// RGB PNG, or RGBA where every pixel of exactly the key colour is transparent.
std::unique_ptr<TRasterWriter> MakePngWriter(bool transparent, QRgb key);
// 24-bit BMP, or 1 bit per pixel (pixels darker than middle grey black, the rest white).
std::unique_ptr<TRasterWriter> MakeBmpWriter(bool blackWhite);
// Baseline JPEG of the quality (1 to 100).
std::unique_ptr<TRasterWriter> MakeJpegWriter(int quality);

// What the formats can hold: a JPEG side has at most 65500 pixels; a BMP file, headers
// included, must stay below 4 GB.
constexpr int kMaxJpegSide = 65500;
constexpr qint64 kMaxBmpFileSize = 0xFFFFFFFFll;
qint64 BmpFileSize(QSize size, bool blackWhite);
