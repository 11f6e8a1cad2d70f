// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/pointtransform.h"

// Each point is changed in place through the span, so the caller's array itself is transformed and
// no new array is built.
void MovePoints(std::span<TRPoint> points, TRPoint v) {
    for (TRPoint& p : points)
        MovePoint(p, v);
}

void ScalePoints(std::span<TRPoint> points, TRPoint c, double fx, double fy) {
    for (TRPoint& p : points)
        ScalePoint(p, c, fx, fy);
}

void ShearPoints(std::span<TRPoint> points, TRPoint c, double sx, double sy) {
    // ShearIsNoop is tested once for the whole span, so a rejected shear skips the loop instead of
    // reaching ShearPoint for every point.
    if (ShearIsNoop(sx, sy)) return;
    for (TRPoint& p : points)
        ShearPoint(p, c, sx, sy);
}

void RotatePoints(std::span<TRPoint> points, TRPoint c, double radians) {
    for (TRPoint& p : points)
        RotatePoint(p, c, radians);
}

void MirrorPointsX(std::span<TRPoint> points, TRPoint axis) {
    for (TRPoint& p : points)
        MirrorPointX(p, axis);
}

void MirrorPointsY(std::span<TRPoint> points, TRPoint axis) {
    for (TRPoint& p : points)
        MirrorPointY(p, axis);
}
