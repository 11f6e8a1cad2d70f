// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

#include <QStringList>

// Measuring: with the button held, a line runs from the start to the crosshair and a box shows
// the offsets, the distance and the angle. Nothing is created.
class TMeasureTool : public TDrawTool {
public:
    bool Measuring() const { return m_measuring; }
    // The box's lines for the current start and crosshair.
    QStringList BoxLines(const TEditor& sheet) const;

protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void Release(TEditor& sheet) override;
    void PaintExtra(const TEditor& sheet, QPainter& painter) const override;

private:
    TRPoint m_start;
    bool m_measuring = false;
};
