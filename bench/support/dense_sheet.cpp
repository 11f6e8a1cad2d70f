// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/dense_sheet.h"

#include "elements/bezier.h"
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/polygon.h"

#include <random>

// Generates count random elements from a Mersenne Twister seeded with seed, so a given seed
// reproduces the list. Each element draws a kind from 0..99: 85..99 give closed shapes (rectangles
// below 92, ellipses with equal width and height below 97, triangles otherwise), 0..9 seven-point
// Bezier curves, 10..54 wires whose one to three segments alternate between horizontal and
// vertical, 55..69 closed square strokes, and 70..84 two-point styled lines. A closed shape's fill
// draw of 0..9 gives a hatch style on 0 or 1 and no fill from 5 up; each polyline end gets a
// decoration with a one-in-ten chance.
TElementList MakeDenseSheet(int count, unsigned seed) {
    std::mt19937 rng(seed);
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    TElementList list;
    list.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int kind = pick(100);
        const float x = uni(100, kA3Width - 300), y = uni(100, kA3Height - 300);
        if (kind >= 85) { // closed parts: boxes, coils and lamps, diodes; some filled or hatched
            const float w = uni(30, 200), h = uni(30, 200);
            TElementPtr e;
            if (kind < 92)
                e = std::make_unique<TRectangle>(TRRect{x, y, x + w, y + h});
            else if (kind < 97)
                e = std::make_unique<TEllipse>(TRRect{x, y, x + w, y + w});
            else {
                auto p = std::make_unique<TPolygon>();
                p->Points = {{x, y}, {x + w, y}, {x + w / 2, y + h}};
                e = std::move(p);
            }
            e->LineWidth = 2 + pick(3);
            const int fill = pick(10);
            e->NoFill = fill >= 5;
            e->FillStyle = fill < 2 ? quint8(2 + pick(6)) : 0;
            e->FillColor = fill < 2 ? 0x808080 : 0xE0E0E0;
            e->HatchWidth = 1;
            e->HatchDistance = 20;
            list.push_back(std::move(e));
            continue;
        }
        if (kind < 10) {
            auto b = std::make_unique<TBezier>();
            b->ResetStyle();
            const float w = uni(20, 150), h = uni(20, 150);
            b->Points = {{x, y},        {x + w / 3, y - h},     {x + 2 * w / 3, y + h},
                         {x + w, y},    {x + 4 * w / 3, y - h}, {x + 5 * w / 3, y + h},
                         {x + 2 * w, y}};
            b->LineWidth = 2 + pick(3);
            if (pick(4) == 0) b->FinishEnd = quint8(1 + pick(11));
            list.push_back(std::move(b));
            continue;
        }
        auto p = std::make_unique<TPolyLine>();
        p->ResetStyle();
        if (kind < 55) { // wires: one to three orthogonal segments
            TRPoint q{x, y};
            p->Points.push_back(q);
            const int segments = 1 + pick(3);
            for (int s = 0; s < segments; ++s) {
                if (s % 2 == 0)
                    q.X += uni(-250, 250);
                else
                    q.Y += uni(-250, 250);
                p->Points.push_back(q);
            }
            p->LineWidth = pick(3) == 0 ? 5 : 2;
        } else if (kind < 70) { // symbol strokes
            const float w = uni(10, 60);
            p->Points = {{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}, {x, y}};
            p->LineWidth = 2 + pick(2);
        } else { // styled lines (kind 70..84)
            p->Points = {{x, y}, {x + uni(50, 400), y + uni(-20, 20)}};
            p->LineWidth = 2 + pick(6);
            p->PenStyle = quint8(1 + pick(7));
            p->TwoColor = pick(2) == 0;
            p->InnerStripe = pick(4) == 0;
            p->CrossStripes = pick(6) == 0;
        }
        if (pick(10) == 0) p->StartEnd = quint8(1 + pick(11));
        if (pick(10) == 0) p->FinishEnd = quint8(1 + pick(11));
        p->LineColor = pick(5) == 0 ? 0x0000C0 : clBlack;
        list.push_back(std::move(p));
    }
    return list;
}
