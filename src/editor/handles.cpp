// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/handles.h"

#include "elements/element.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {
// Handles of elements far off the view must not overflow the pixel range.
int px(double v) {
    // Rounds a screen coordinate to int after clamping it to ±1e9, which stays inside the int
    // range, so an element far off the view cannot overflow the cast.
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

// Maps a world point to whole client pixels through the view, with the same clamping and rounding
// on each axis.
QPoint pixel(const TView& view, TRPoint p) {
    const QPointF s = view.WorldToScreen(p);
    return QPoint(px(s.x()), px(s.y()));
}

// The square from (x1, y1) to (x2, y2), right and bottom exclusive.
QRect span(int x1, int y1, int x2, int y2) {
    // Builds the rectangle from a corner and a size, so x2 and y2 lie just outside it. For
    // example, span(0, 0, 8, 8) covers pixels 0 to 7 and has right() == 7.
    return QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1));
}

// Gives a square 2·s pixels on each side around c. With s = 4 and c = (10, 10), it runs from 6 to
// 13 on each axis.
QRect around(QPoint c, int s) {
    return span(c.x() - s, c.y() - s, c.x() + s, c.y() + s);
}

// At scale 1 this is 4, at 1.5 it is 6, and a tiny scale still gives at least 1.
int scaledSize(double deviceScale) {
    return std::max(1, px(4 * deviceScale));
}

const QColor kHandleColor(0, 0, 0);
const QColor kHighlightColor(255, 0, 0);
} // namespace

// ---------------------------------------------------------------------------------------------
// Resize and rotate handles

int THandles::Size() const {
    return scaledSize(DeviceScale);
}

// The distance from the box edge to a handle's centre. While the half side is below 8 it stays at
// 8, so a 4-pixel handle leaves a 4-pixel gap to the box. From a half side of 8 upward it is one
// more than the half side, which keeps a 1-pixel gap.
int THandles::Offset() const {
    const int s = Size();
    return s >= 8 ? s + 1 : 8;
}

QRect THandles::boxOnScreen(const TView& view) const {
    const QPoint a = pixel(view, {Box.Left, Box.Top});
    const QPoint b = pixel(view, {Box.Right, Box.Bottom});
    // Normalized so the rectangle has a positive size whichever way the view maps the box's
    // corners.
    return QRect(a, b).normalized();
}

QRect THandles::HandleRect(const TView& view, int index) const {
    const QRect box = boxOnScreen(view);
    // QRect's right() and bottom() are inclusive, so r and b are the last pixel column and row of
    // the box.
    const int l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    if (Mode == THandleMode::Resize) {
        const int s = Size(), m = Offset();
        // Direction of each handle from the box, in the order 0 top-left and then clockwise. For
        // example, index 3 has dx 1 and dy 0, which puts it at (r + m, cy), the middle of the
        // right edge.
        static constexpr int dx[kCount] = {-1, 0, 1, 1, 1, 0, -1, -1};
        static constexpr int dy[kCount] = {-1, -1, -1, 0, 1, 1, 1, 0};
        const int x = dx[index] < 0 ? l - m : dx[index] > 0 ? r + m : cx;
        const int y = dy[index] < 0 ? t - m : dy[index] > 0 ? b + m : cy;
        return around(QPoint(x, y), s);
    }
    // Rotate mode uses fixed 16-pixel squares that do not grow with Size(). The corners overlap
    // the box corner by 2 pixels and reach 14 pixels out. The edge middles sit 6 to 22 pixels
    // outside the box.
    switch (index) {
    case 0:
        return span(l - 14, t - 14, l + 2, t + 2);
    case 1:
        return span(cx - 8, t - 22, cx + 8, t - 6);
    case 2:
        return span(r - 2, t - 14, r + 14, t + 2);
    case 3:
        return span(r + 6, cy - 8, r + 22, cy + 8);
    case 4:
        return span(r - 2, b - 2, r + 14, b + 14);
    case 5:
        return span(cx - 8, b + 6, cx + 8, b + 22);
    case 6:
        return span(l - 14, b - 2, l + 2, b + 14);
    default:
        return span(l - 22, cy - 8, l - 6, cy + 8);
    }
}

int THandles::HandleAt(const TView& view, QPoint client) const {
    // Walks from the highest index down so the later handle wins where squares overlap, as on a
    // very small box.
    for (int i = kCount - 1; i >= 0; --i)
        if (HandleRect(view, i).contains(client)) return i;
    return -1;
}

bool THandles::OnFrame(const TView& view, QPoint client) const {
    // Centres of squares with exclusive right and bottom.
    auto mid = [](const QRect& r) {
        // right() + 1 is the exclusive edge, so this returns the square's centre. For around((10,
        // 10), 4) the left is 6 and right() is 13, and (6 + 13 + 1) / 2 gives 10.
        return QPoint((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2);
    };
    const QRect frame(mid(HandleRect(view, 0)), mid(HandleRect(view, 4)));
    // True in a band 4 pixels wide on either side of the frame's outline: the point lies inside
    // the grown rectangle but not inside the shrunk one.
    return frame.adjusted(-4, -4, 4, 4).contains(client) &&
           !frame.adjusted(4, 4, -4, -4).contains(client);
}

QRect THandles::ScreenArea(const TView& view) const {
    // In resize mode the corner squares lie at least as far out as the edge-middle ones, so the
    // union of the two opposite corners spans all eight.
    return HandleRect(view, 0).united(HandleRect(view, 4)).adjusted(-4, -4, 4, 4);
}

void THandles::Paint(const TView& view, QPainter& painter) const {
    if (!Shown) return;
    painter.save();
    // Antialiasing is switched off so the dotted lines and the filled squares fall on whole
    // pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen dotted(kHandleColor, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(boxOnScreen(view));
    for (int i = 0; i < kCount; ++i) {
        const QRect h = HandleRect(view, i);
        if (Mode == THandleMode::Resize) {
            // Resize handles are solid squares and need no pen change.
            painter.fillRect(h, kHandleColor);
            continue;
        }
        painter.setPen(QPen(kHandleColor, 2));
        const QPointF c = QRectF(h).center();
        if (i % 2 == 0) {
            // A quarter arc with an arrow head turning around the corner.
            const QRectF arc = QRectF(h).adjusted(3, 3, -3, -3);
            // drawArc takes angles in sixteenths of a degree. This draws 270 degrees
            // counterclockwise, starting at the 3 o'clock point.
            painter.drawArc(arc, 0, 270 * 16);
            // The two strokes form an arrow head at the arc's start on its right side.
            painter.drawLine(QLineF(arc.right(), c.y(), arc.right() - 3, c.y() - 3));
            painter.drawLine(QLineF(arc.right(), c.y(), arc.right() + 3, c.y() - 3));
        } else if (i == 1 || i == 5) {
            // Shear along the edge: a double arrow parallel to it.
            painter.drawLine(QLineF(h.left() + 2, c.y(), h.right() - 2, c.y()));
            // Each end of the horizontal line gets one slanted stroke, pointing in opposite
            // directions.
            painter.drawLine(QLineF(h.left() + 2, c.y(), h.left() + 5, c.y() - 3));
            painter.drawLine(QLineF(h.right() - 2, c.y(), h.right() - 5, c.y() + 3));
        } else {
            // Indices 3 and 7 are the middles of the left and right edges, so their double arrow
            // runs vertically.
            painter.drawLine(QLineF(c.x(), h.top() + 2, c.x(), h.bottom() - 2));
            painter.drawLine(QLineF(c.x(), h.top() + 2, c.x() + 3, h.top() + 5));
            painter.drawLine(QLineF(c.x(), h.bottom() - 2, c.x() - 3, h.bottom() - 5));
        }
    }
    // Restores the pen, brush and render hint that the caller had set.
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// Node handles

void TNodeHandles::Clear() {
    Element = nullptr;
    Nodes.clear();
    Highlighted = -1;
}

void TNodeHandles::Fill(TElement& e) {
    // Clearing first drops pointers into any previous element. Element is set only when the
    // element gave grips, so an element without nodes leaves Element null and gets no insertion
    // handles.
    Clear();
    e.AddGrips(Nodes);
    if (!Nodes.empty()) Element = &e;
}

bool TNodeHandles::hasInsertion() const {
    return Element && (Element->TypeCode == etPolyLine || Element->TypeCode == etPolygon);
}

int TNodeHandles::size() const {
    return scaledSize(DeviceScale);
}

int TNodeHandles::Count() const {
    const int n = NodeCount();
    // With fewer than 2 nodes there is no segment. A polyline of n nodes has n − 1 segments. A
    // polygon also has the closing one, so a triangle has 3 + 3 = 6 handles.
    if (!hasInsertion() || n < 2) return n;
    return Element->TypeCode == etPolygon ? 2 * n : 2 * n - 1;
}

TRPoint TNodeHandles::HandlePoint(int index) const {
    const int n = NodeCount();
    if (index < n) return *Nodes[size_t(index)];
    // Index n gives i = 1, the midpoint of nodes 0 and 1. In a triangle, index 5 gives i = 3, and
    // i % n wraps to node 0, so the handle sits on the closing segment from node 2 to node 0.
    const int i = index - n + 1; // segment from node i-1 to node i; i == n closes a polygon
    return Midpoint(*Nodes[size_t(i - 1)], *Nodes[size_t(i % n)]);
}

QRect TNodeHandles::HandleRect(const TView& view, int index) const {
    return around(pixel(view, HandlePoint(index)), size());
}

int TNodeHandles::HandleAt(const TView& view, QPoint client) const {
    // Nodes are tested first so that a node always beats an insertion handle that overlaps it.
    for (int i = NodeCount() - 1; i >= 0; --i)
        if (HandleRect(view, i).contains(client)) return i;
    int found = -1;
    // Among the insertion handles the loop keeps the last match, so the highest index wins here
    // too.
    for (int i = NodeCount(); i < Count(); ++i)
        if (HandleRect(view, i).contains(client)) found = i;
    return found;
}

QRect TNodeHandles::ScreenArea(const TView& view) const {
    QRect area;
    for (int i = 0; i < NodeCount(); ++i)
        area = area.united(HandleRect(view, i));
    // A null rect united with a square gives that square. With no nodes the area stays null and is
    // returned without growing.
    return area.isNull() ? area : area.adjusted(-2, -2, 2, 2);
}

void TNodeHandles::Paint(const TView& view, QPainter& painter) const {
    if (!Shown) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < Count(); ++i) {
        const QRect h = HandleRect(view, i);
        // Only the handle at Highlighted is drawn red; all the others are black.
        const QColor c = i == Highlighted ? kHighlightColor : kHandleColor;
        if (IsInsertion(i)) {
            // Insertion handles are hollow so they read as "not yet a node".
            painter.setPen(QPen(c, 1));
            painter.setBrush(Qt::white);
            painter.drawRect(h.adjusted(1, 1, -1, -1));
        } else {
            painter.fillRect(h, c);
        }
    }
    painter.restore();
}
