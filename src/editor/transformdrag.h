// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/handles.h"
#include "editor/snapping.h"
#include "elements/geometry.h"

#include <QImage>
#include <QPoint>
#include <Qt>
#include <memory>
#include <vector>

class QPainter;
class TEditor;
class TElement;

// One drag of the selection tool that changes elements: moving the selection, dragging a node,
// dragging a segment, or dragging a resize, rotate or shear handle. The elements stay as they
// are until the release; meanwhile they are hidden from the kept background and drawn over it
// at their preview position.
class TTransformDrag {
public:
    enum class TKind { Move, Node, Segment, Handle };

    // `index`: the node or handle pressed, or the segment's first point; `element`: the node's
    // or segment's element. `client` is the press point.
    TTransformDrag(TEditor& sheet, TKind kind, int index, TElement* element, QPoint client);
    ~TTransformDrag();
    TTransformDrag(const TTransformDrag&) = delete;
    TTransformDrag& operator=(const TTransformDrag&) = delete;

    void Move(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys);
    // A move of pasted elements being placed: it runs from now on, records no undo step and
    // pulls no rubber band (the paste recorded the step before it).
    void BeginPlacing(TEditor& sheet);
    // Applies the drag to the elements (once) and ends it.
    void Release(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys);
    // The drag ends without a release (the tool ends): nothing changes.
    void Abandon(TEditor& sheet);
    void PaintOverlay(const TEditor& sheet, QPainter& painter) const;

    TKind Kind() const { return m_kind; }
    bool Started() const { return m_started; }
    // The move, node or segment offset; the resize or shear factors; the rotation in degrees.
    TRPoint Offset() const { return m_offset; }
    double FactorX() const { return m_f1; }
    double FactorY() const { return m_f2; }
    double AngleDegrees() const { return m_angle; }
    TRPoint FixedPoint() const { return m_fixed; }
    TRPoint Pivot() const { return m_pivot; }

private:
    void start(TEditor& sheet, Qt::KeyboardModifiers keys);
    void moveSelection(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys);
    void moveNode(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys);
    void moveSegment(TEditor& sheet, QPoint client);
    void moveHandle(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys);
    void firstChange(TEditor& sheet);
    TRPoint rawOffset(const TEditor& sheet, QPoint client) const;
    TRPoint snapMove(const TEditor& sheet, TRPoint d) const;
    void setVisible(bool on) const;
    // Applies the current handle transform to the elements given (the selection, or copies of
    // it for the preview).
    void applyHandle(const std::vector<TElement*>& elements, bool shift) const;
    void releaseMove(TEditor& sheet);
    void releaseNode(TEditor& sheet);
    void releaseSegment(TEditor& sheet);
    void releaseHandle(TEditor& sheet, Qt::KeyboardModifiers keys);

    TKind m_kind;
    int m_index;
    TElement* m_element;
    QPoint m_pressCanvas;
    double m_pressZoom = 1;
    TRPoint m_pressWorld;
    TRPoint m_startPoint; // node and segment drags: where the dragged point started
    std::vector<TElement*> m_selected;
    bool m_single = false; // one element that is neither a group nor a component
    TRRect m_box;          // selection box with line widths
    bool m_started = false;
    bool m_recorded = false;
    bool m_inserted = false;
    bool m_placing = false;
    TRRect m_snapBox; // geometric bounds the magnet lines capture
    TRPoint m_offset;
    TMovePlan m_plan;
    bool m_pointsDropped = false;
    std::vector<TRPoint> m_markers;
    // Handle drags.
    THandleMode m_mode = THandleMode::Resize;
    TRRect m_startBox; // geometric bounds
    TRPoint m_fixed, m_pivot;
    double m_startAngle = 0;
    double m_angle = 0;        // degrees, as shown
    double m_f1 = 1, m_f2 = 1; // resize factors, or shear factors sx, sy
    bool m_shearX = false, m_shearY = false;
    // The moved selection drawn once at the view of the drag's start; later moves only place it.
    struct TMoveImage {
        QImage Image;
        QPoint TopLeft;
        float ZoomX = 0, ZoomY = 0, OffsetX = 0, OffsetY = 0;
        bool Tried = false;
    };
    mutable TMoveImage m_image;
    // The selection drawn once into an image at its place; false when it cannot be (too large).
    bool makeMoveImage(const TEditor& sheet, QPainter& painter) const;
    bool paintMoveImage(const TEditor& sheet, QPainter& painter) const;
    // Large selections preview a handle drag as that image under the drag's affine map.
    bool paintHandleImage(const TEditor& sheet, QPainter& painter) const;
};

// A copy of an element made through its stored record; the drag previews draw copies.
std::unique_ptr<TElement> CopyElement(const TElement& e);

// Moves elements and the rubber-band points of their plan, repainting what changes; then
// consecutive points of rubber-band lines closer than one unit in both axes are merged (the
// first goes) and a line left with fewer than two points leaves the sheet.
void MoveWithRubberBand(TEditor& sheet, const std::vector<TElement*>& moved, const TMovePlan& plan,
                        TRPoint v);
