// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/pointtransform.h"

#include <array>
#include <gtest/gtest.h>

namespace {
// Written out so the test needs no maths header constant.
constexpr double kPi = 3.14159265358979323846;
}

// Every point of the array takes the transform; thresholds leave the whole array alone.
TEST(PointTransform, ArraysTakeEveryTransform) {
    using Points = std::array<TRPoint, 3>;
    // The triangle is (0, 0), (10, 0), (10, 5). The shear case shows x + a(y − 5) and y + b(x −
    // 0), for example (10, 0) going to (7.5, 2.5).
    const Points start{{{0, 0}, {10, 0}, {10, 5}}};
    enum Op { Move, Scale, Shear, Rotate, MirrorX, MirrorY };
    struct Case {
        const char* name;
        Op op;
        // A mirror uses only one coordinate of it; the 99s are ignored.
        TRPoint at; // vector, centre or axis
        double a, b;
        Points expected;
        // Only the rotation needs a tolerance, since a quarter turn goes through sin and cos.
        // Every other case must match bit for bit.
        float tolerance; // 0: exact
    } cases[] = {
        {"move", Move, {2, -3}, 0, 0, {{{2, -3}, {12, -3}, {12, 2}}}, 0},
        {"scale at a corner", Scale, {10, 0}, 2, 0.5, {{{-10, 0}, {10, 0}, {10, 2.5f}}}, 0},
        {"shear", Shear, {0, 5}, 0.5, 0.25, {{{-2.5f, 0}, {7.5f, 2.5f}, {10, 7.5f}}}, 0},
        {"shear below the threshold", Shear, {0, 5}, 0.005, -0.009, start, 0},
        {"quarter turn", Rotate, {10, 0}, kPi / 2, 0, {{{10, -10}, {10, 0}, {5, 0}}}, 1e-4f},
        {"turn below the threshold", Rotate, {10, 0}, 0.0001, 0, start, 0},
        {"mirror across x = 4", MirrorX, {4, 99}, 0, 0, {{{8, 0}, {-2, 0}, {-2, 5}}}, 0},
        {"mirror across y = 1", MirrorY, {99, 1}, 0, 0, {{{0, 2}, {10, 2}, {10, -3}}}, 0},
    };
    for (const Case& c : cases) {
        Points p = start;
        switch (c.op) {
        case Move:
            MovePoints(p, c.at);
            break;
        case Scale:
            ScalePoints(p, c.at, c.a, c.b);
            break;
        case Shear:
            ShearPoints(p, c.at, c.a, c.b);
            break;
        case Rotate:
            RotatePoints(p, c.at, c.a);
            break;
        case MirrorX:
            MirrorPointsX(p, c.at);
            break;
        case MirrorY:
            MirrorPointsY(p, c.at);
            break;
        }
        for (size_t i = 0; i < p.size(); ++i) {
            if (c.tolerance == 0) {
                EXPECT_EQ(p[i], c.expected[i]) << c.name << ", point " << i;
            } else {
                EXPECT_NEAR(p[i].X, c.expected[i].X, c.tolerance) << c.name << ", point " << i;
                EXPECT_NEAR(p[i].Y, c.expected[i].Y, c.tolerance) << c.name << ", point " << i;
            }
        }
    }
}

// The array forms round exactly as the single-point forms do, so a point comes out the same bits
// whichever form moves it.
TEST(PointTransform, ArraysRoundLikeSinglePoints) {
    // The large value 1e7 and the mixed signs push float rounding hard, so any difference in the
    // order of operations shows.
    const TRPoint c{12.3f, -45.6f};
    std::array<TRPoint, 3> many{{{0.1f, 0.2f}, {1e7f, -3.3f}, {-7.77f, 1234.567f}}};
    std::array<TRPoint, 3> one = many;
    ScalePoints(many, c, 1.37, -0.83);
    RotatePoints(many, c, 0.7);
    ShearPoints(many, c, 0.21, -0.13);
    for (TRPoint& p : one) {
        ScalePoint(p, c, 1.37, -0.83);
        RotatePoint(p, c, 0.7);
        ShearPoint(p, c, 0.21, -0.13);
    }
    // Each point must come out with the same bits from both forms, after all three transforms.
    EXPECT_EQ(many, one);
}
