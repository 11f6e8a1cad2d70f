// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Magnet lines: guide lines of a sheet at an x (vertical) or y (horizontal) position that moved
// selections, dragged segments and dragged nodes snap to. The positions are the sheet's
// MagnetLinesV and MagnetLinesH; their selection flags live beside them on the interactive sheet.

#include "elements/geometry.h"

#include <QPoint>
#include <Qt>
#include <cstddef>

class QPainter;
class TEditor;

bool MagnetLineSelected(const TEditor& sheet, bool vertical, size_t index);
void SelectMagnetLine(TEditor& sheet, bool vertical, size_t index, bool on);
int SelectedMagnetLineCount(const TEditor& sheet);
// Lines can be hit, dragged and created (neither hidden nor fixed).
bool MagnetLinesEditable();

// "Neue vertikale Magnetlinie" / "Neue horizontale Magnetlinie": deselects everything, records
// the undo step and appends a line 5 mm inside the view's left (top) edge. Returns its index.
size_t NewMagnetLineV(TEditor& sheet, bool invalidate);
size_t NewMagnetLineH(TEditor& sheet, bool invalidate);
// Removes the selected lines (or all); no undo step of its own.
void DeleteMagnetLines(TEditor& sheet, bool selectedOnly);

// The client strip of a line (its screen coordinate +-2 pixels over the view).
QRect MagnetLineStrip(const TEditor& sheet, bool vertical, float position);

// The lines under a client point, the last of each list first; -1 for none. Nothing while the
// lines are hidden or fixed.
struct TMagnetHit {
    int V = -1;
    int H = -1;
    bool Any() const { return V >= 0 || H >= 0; }
};
TMagnetHit MagnetLinesAt(const TEditor& sheet, QPoint client);
// The press of the selection tool: the lines hit become selected (the others of their list are
// deselected) and are dragged.
TMagnetHit HitMagnetLines(TEditor& sheet, QPoint client);

// Snapping an offset to the lines (unchanged while hidden, without lines, or with CTRL): the
// edges of a box, or a single point. The last capturing line and edge wins.
TRPoint MagnetSnap(const TEditor& sheet, TRPoint d, const TRRect& bounds);
TRPoint MagnetSnapPoint(const TEditor& sheet, TRPoint d, TRPoint p);
// The capture distance in pixels.
int MagnetCaptureDistance(const TEditor& sheet);

// Arrow keys without a selected element: selected lines move by a step (1 right, 2 left,
// 3 down, 4 up) while they stay more than a step inside the sheet. True when a line was selected.
bool NudgeMagnetLines(TEditor& sheet, int direction, float step);

// Draws the dashed lines of the sheet into a client area (the sheet's last layer).
void PaintMagnetLines(const TEditor& sheet, QPainter& painter, const QRect& area, bool smooth);
// The solid line shown while a line is dragged.
void PaintMagnetDragImage(const TEditor& sheet, QPainter& painter, bool vertical, float position);

// Dragging the lines hit by a press on the sheet.
class TMagnetLineDrag {
public:
    TMagnetLineDrag(const TEditor& sheet, TMagnetHit hit, QPoint client);
    void Move(TEditor& sheet, QPoint client);
    // The positions take the drag positions (one undo step when any changed); a dragged line
    // left off the sheet is deleted, its partner of the crossing stays.
    void Release(TEditor& sheet);
    void PaintOverlay(const TEditor& sheet, QPainter& painter) const;
    float DragPositionV() const { return m_dragV; }
    float DragPositionH() const { return m_dragH; }

private:
    TMagnetHit m_hit;
    QPoint m_pressCanvas;
    float m_startV = 0, m_startH = 0, m_dragV = 0, m_dragH = 0;
};

// A line dragged out of a ruler with the mouse held (top ruler: horizontal line, left ruler:
// vertical line). Positions are the sheet's client pixels.
class TRulerLineDrag {
public:
    explicit TRulerLineDrag(bool horizontal) : m_horizontal(horizontal) {}
    // Over the sheet: the first movement creates the line (undo step), later ones move it.
    void Move(TEditor& sheet, QPoint client);
    // The drag ends: over the sheet the line stays, selected; elsewhere it goes again (its undo
    // step stays). Over the sheet while the lines are hidden or fixed the user is told why
    // nothing was added.
    void End(TEditor& sheet, bool overSheet);
    bool Created() const { return m_index >= 0; }

private:
    bool m_horizontal;
    int m_index = -1;
    bool m_lost = false; // its line went while the drag ran
};
