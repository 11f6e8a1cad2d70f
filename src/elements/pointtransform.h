// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editing transforms over the point arrays of an element, so every element type moves,
// scales, shears, turns and mirrors its points the same way, point by point as the single-point
// forms in geometry.h do.

#include "elements/geometry.h"

#include <span>

void MovePoints(std::span<TRPoint> points, TRPoint v);
void ScalePoints(std::span<TRPoint> points, TRPoint c, double fx, double fy);
// A shear ShearIsNoop rejects leaves the points alone.
void ShearPoints(std::span<TRPoint> points, TRPoint c, double sx, double sy);
// An angle under a hundredth of a degree leaves the points alone.
void RotatePoints(std::span<TRPoint> points, TRPoint c, double radians);
void MirrorPointsX(std::span<TRPoint> points, TRPoint axis);
void MirrorPointsY(std::span<TRPoint> points, TRPoint axis);
