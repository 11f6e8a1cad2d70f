// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Enhanced metafiles. TEmfDevice is a paint device whose engine turns what a QPainter draws
// into EMF records, so the one element renderer writes a metafile as it paints a screen.

#include "output/export.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class TEmfEngine;

// The reference device every metafile names: a screen of 96 dpi, 1920 x 1440 pixels, which
// makes exactly 508 x 381 mm, so the pixels per millimetre are the same both ways.
constexpr int kEmfDpi = 96;
constexpr QSize kEmfDevicePixels(1920, 1440);
constexpr QSize kEmfDeviceMm(508, 381);

class TEmfDevice : public QPaintDevice {
public:
    // A picture of `pixels` device units whose frame is `frame` hundredths of a millimetre.
    // The description names the program and the title in the header.
    TEmfDevice(QSize pixels, const QRect& frame, const QString& title = {});
    ~TEmfDevice() override;
    TEmfDevice(const TEmfDevice&) = delete;
    TEmfDevice& operator=(const TEmfDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    // The whole file; complete once the painter has ended.
    const QByteArray& Data() const;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    std::unique_ptr<TEmfEngine> m_engine;
    QSize m_pixels;
};

// Frame of a drawing's world rectangle in hundredths of a millimetre: one world unit becomes
// one millimetre (ten times the paper), then 5 % more on the right and at the bottom.
QRect EmfFrame(const TRRect& world);
// The world rectangle a metafile of these elements shows: the union of their bounds without a
// margin; the page (or without one, the region) when they have no area, as an empty sheet.
TRRect EmfRectangle(const std::vector<TElement*>& elements, const TExportRegion& region,
                    const TExportOptions& options);

// Draws the elements (unselected, each keeping its selection) into a metafile and writes it
// through the safe file writer. False and a message for the user on failure, with the system's
// reason and its number in `systemError` (0 when none is known).
bool WriteEmfFile(const std::vector<TElement*>& elements, const TExportRegion& region,
                  const TExportOptions& options, const QString& fileName, QString* error,
                  int* systemError);
