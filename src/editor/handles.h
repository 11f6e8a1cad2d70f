// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elements/geometry.h"

#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;
class TElement;

// What the eight handles around the selection do: resize, or rotate (corners) and shear
// (edge middles).
enum class THandleMode { Resize, Rotate };

// The eight handles around the selection: 0 top-left, then clockwise to 7 left-middle.
class THandles {
public:
    TRRect Box; // world bounding box of the selection
    bool Shown = false;
    THandleMode Mode = THandleMode::Resize;
    // Device pixels per 96-dpi pixel: handles grow with the screen's resolution.
    double DeviceScale = 1;

    static constexpr int kCount = 8;
    // Half the side of a resize handle.
    int Size() const;
    // How far resize handles sit outside the box.
    int Offset() const;
    // The handle's square in client pixels.
    QRect HandleRect(const TView& view, int index) const;
    // The highest-numbered handle containing the point, -1 for none.
    int HandleAt(const TView& view, QPoint client) const;
    // Within 4 pixels of the frame through the handles' centres.
    bool OnFrame(const TView& view, QPoint client) const;
    // What to repaint when the handles come or go.
    QRect ScreenArea(const TView& view) const;
    // Dotted box and the handles, in client pixels.
    void Paint(const TView& view, QPainter& painter) const;

private:
    QRect boxOnScreen(const TView& view) const;
};

// The node handles of one element: one per node point, and for polylines and polygons one
// more in the middle of each segment to insert a node there.
class TNodeHandles {
public:
    TElement* Element = nullptr;
    std::vector<TRPoint*> Nodes; // into the element's own points
    int Highlighted = -1;
    bool Shown = false;
    double DeviceScale = 1;

    void Clear();
    // Asks the element for its nodes.
    void Fill(TElement& e);
    int NodeCount() const { return int(Nodes.size()); }
    // Nodes plus insertion handles.
    int Count() const;
    bool IsInsertion(int index) const { return index >= NodeCount(); }
    // The world point a handle sits on (a segment's middle for an insertion handle).
    TRPoint HandlePoint(int index) const;
    QRect HandleRect(const TView& view, int index) const;
    // Nodes first, highest-numbered winning; then the insertion handles. -1 for none.
    int HandleAt(const TView& view, QPoint client) const;
    QRect ScreenArea(const TView& view) const;
    void Paint(const TView& view, QPainter& painter) const;

private:
    int size() const;
    bool hasInsertion() const;
};
