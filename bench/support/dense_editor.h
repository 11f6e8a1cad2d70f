// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editor.h"

#include <QSize>
#include <memory>

// The client area the editor benchmarks view their sheet in.
constexpr QSize kBenchClient(1600, 1000);

// An interactive sheet holding MakeDenseSheet(count), the whole sheet zoomed into the client.
std::unique_ptr<TEditor> MakeDenseEditor(int count, QSize client = kBenchClient);

// Counts what the sheet asks of its widget: a full render shows as an invalidation.
class TCountingPort : public TSheetViewPort {
public:
    int Invalidations = 0, Overlays = 0;
    void CanvasChanged() override {}
    void Invalidate(const QRect&) override { ++Invalidations; }
    void OverlayChanged() override { ++Overlays; }
    void SetPointer(QPoint) override {}
};
