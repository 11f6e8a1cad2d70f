// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elements/geometry.h"

#include <QPoint>
#include <vector>

class TEditor;
class TElement;

// Where the drawing cursor stands and how it got there.
struct TCrosshairState {
    TRPoint Point;
    bool Placed = false;
    bool OnConnection = false; // snapped to an element's connection point
    bool AngleSnapped = false;
};

// Angle-snap codes: the direction the point was put on, seen from its reference.
enum TAngleSnap : int {
    asNone = 0,
    asHorizontal = 1,
    asVertical = 2,
    asRising = 4,  // 45 and 225 degrees
    asFalling = 8, // 135 and 315 degrees
};

// Snaps a world point to the nearest connection point any element of the active layer offers
// within its own capture distance. Nothing with ALT held. The element under construction or
// being dragged out and the elements in `skip` take no part. True when it snapped.
bool SnapToConnection(const TEditor& sheet, TRPoint& w,
                      const std::vector<const TElement*>& skip = {});

// The same against a given list of candidates (no layer or construction rule applied).
bool SnapToConnectionAmong(const TEditor& sheet, TRPoint& w,
                           const std::vector<const TElement*>& candidates);

// Places the crosshair for a pointer position (client pixels): connection snap when allowed,
// else the grid and then a connection from the grid point; unsnapped for freehand drawing.
// True when the crosshair moved (a coordinate by 0.001 or more, or the connection flag).
bool PlaceCrosshair(TEditor& sheet, QPoint client, bool connectionSnap, TCrosshairState& state);

// Angle snap of a point against its previous point and, when a node between two is dragged,
// its next point; `base` aligns the grid of the free coordinate. Returns the code of the snap
// (asNone when none happened, also with SHIFT held or angle snap switched off).
int SnapAngle(const TEditor& sheet, TRPoint& p, const TRPoint* previous, const TRPoint* base,
              const TRPoint* next);

// The capture tolerance of the angle snap in degrees for a point d world units from its
// reference.
double AngleSnapTolerance(double d, double zoom);

// What moving a set of elements snaps with and drags along, collected before the move starts.
struct TMovePlan {
    std::vector<const TElement*> Moved;
    std::vector<TRPoint> Points;           // the moved elements' connection points, before the move
    std::vector<TRPoint*> RubberPoints;    // points of other elements attached to them
    std::vector<TElement*> RubberElements; // the elements those points belong to
    bool TextsOnly = false;                // only texts, text boxes and contacts move
    // With more connection points than this the list is dropped at the first movement.
    static constexpr size_t kMaxPoints = 2000;
    bool TooManyPoints() const { return Points.size() > kMaxPoints; }
};

// Collects the plan for moving `moved` (the selection, or a component dragged in from the
// library). `placing`: pasted elements are placed; neither they nor library components drag
// other elements along.
TMovePlan PrepareMove(TEditor& sheet, const std::vector<TElement*>& moved, bool placing,
                      bool fromLibrary);

// Snaps the offset of a move so that the first moved connection point that comes near a
// connection point of an element not moved lands on it. Returns whether `d` changed; `markers`
// receives every moved connection point that then sits on a connection point.
bool SnapMoveToConnection(const TEditor& sheet, const TMovePlan& plan, TRPoint& d,
                          std::vector<TRPoint>* markers = nullptr);
