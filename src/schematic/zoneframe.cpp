// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/zoneframe.h"

#include "document/sheet.h"
#include "elements/polyline.h"
#include "elements/text.h"
#include "elements/textsettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A side gets a margin, dividers and labels for any style except None.
bool on(TZoneLabels side) {
    return side != TZoneLabels::None;
}

// A count from a file is kept within what the zone grid itself draws.
int zoneCount(qint32 n) {
    // A count below 1 becomes 1, so the divisions by the count in BuildZoneFrame never divide by
    // zero.
    return std::clamp<int>(n, 1, TZoneGrid::kMaxZoneLines);
}

// Builds one polyline through the points in the form-sheet layer. A closed rectangle repeats its
// first corner as a fifth point.
TElementPtr line(std::initializer_list<TRPoint> points) {
    auto l = std::make_unique<TPolyLine>();
    l->ResetStyle(); // the factory style, not the line tool's current one
    l->Points.assign(points.begin(), points.end());
    l->SetFormLayer(true);
    return l;
}

// Widest label of a row side needs half a margin more: two digits, or two letters.
bool needsWideMargin(TZoneLabels side, qint64 last) {
    // last is the highest zone number labelled on that side. Numbered rows up to 12 reach "12" and
    // get the wider margin; letters need it only past 26.
    return (side == TZoneLabels::Numbers && last > 9) ||
           (side == TZoneLabels::Letters && last > 26);
}

} // namespace

// With firstIsZero the letters are shifted one up, so zone 0 gets Letters(1). The INT_MAX test
// keeps n + 1 from overflowing. None gives an empty string, which the label lambda skips.
QString ZoneFrameLabel(TZoneLabels style, int n, bool firstIsZero) {
    switch (style) {
    case TZoneLabels::Numbers:
        return QString::number(n);
    case TZoneLabels::Letters:
        return TZoneGrid::Letters(firstIsZero && n < INT_MAX ? n + 1 : n);
    case TZoneLabels::None:
        break;
    }
    return {};
}

TRRect ZoneFrameOuter(const TZoneGrid& g, const TZoneFrameSettings& s) {
    // The margin is 1.2 text heights, with a height of at least 1. TextHeight 40 gives 48 on each
    // labelled side.
    const double m = 1.2 * std::max(1, s.TextHeight);
    const double x0 = g.OffsetX, y0 = g.OffsetY, x1 = x0 + g.Width, y1 = y0 + g.Height;
    double xl = on(s.Left) ? x0 - m : x0;
    const double yt = on(s.Top) ? y0 - m : y0;
    double xr = on(s.Right) ? x1 + m : x1;
    const double yb = on(s.Bottom) ? y1 + m : y1;
    // Applies the same one-step shift for a first row of 0 that the labels use: FirstRow 0 with 26
    // rows gives 0 + 26 - 1 + 1 = 26, still one letter. It is computed in qint64 so a large
    // FirstRow cannot overflow.
    const qint64 last = qint64(g.FirstRow) + zoneCount(g.Rows) - 1 + (g.FirstRow == 0 ? 1 : 0);
    if (needsWideMargin(s.Left, last)) xl -= m / 2;
    if (needsWideMargin(s.Right, last)) xr += m / 2;
    return {float(xl), float(yt), float(xr), float(yb)};
}

TElementList BuildZoneFrame(const TZoneGrid& g, const TZoneFrameSettings& s) {
    TElementList out;
    // A NaN or infinite origin or size returns the empty list before any element is made.
    for (float v : {g.OffsetX, g.OffsetY, g.Width, g.Height})
        if (!std::isfinite(v)) return out;
    const float x0 = g.OffsetX, y0 = g.OffsetY, x1 = x0 + g.Width, y1 = y0 + g.Height;
    const TRRect o = ZoneFrameOuter(g, s);
    const float xl = o.Left, yt = o.Top, xr = o.Right, yb = o.Bottom;

    TTextFont font;
    font.Name = s.FontName;
    font.Style = 0;
    font.Color = clBlack;
    font.Height = std::max(1, s.TextHeight);
    // Clamps n into the int range, lays the text out at the origin to measure it, then moves it so
    // its centre sits on (cx, cy).
    auto label = [&](TZoneLabels style, qint64 n, bool firstIsZero, double cx, double cy) {
        const QString text =
            ZoneFrameLabel(style, int(std::clamp<qint64>(n, INT_MIN, INT_MAX)), firstIsZero);
        if (text.isEmpty()) return; // beyond the letters there are
        auto t = std::make_unique<TText>();
        t->ApplyTextStyle(TTextStyle{});
        t->SetTextAndFormat(text, font, taLeft, font.Height);
        t->PlaceAt({0, 0});
        const QSizeF size = t->GetSize();
        t->MoveBy({float(cx - size.width() / 2), float(cy - size.height() / 2)});
        t->SetFormLayer(true);
        out.push_back(std::move(t));
    };

    out.push_back(line({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}));
    out.push_back(line({{xl, yt}, {xr, yt}, {xr, yb}, {xl, yb}, {xl, yt}}));

    // Zone sizes come from the clamped counts. A Width of 2800 with 10 columns gives 280 per
    // column, with label i centred at x0 + 280·i − 140.
    const int nc = zoneCount(g.Columns), nr = zoneCount(g.Rows);
    const double cw = double(g.Width) / nc, rh = double(g.Height) / nr;
    for (int i = 1; i <= nc; ++i) {
        const float x = float(x0 + i * cw);
        const double mid = x0 + i * cw - cw / 2;
        const qint64 n = qint64(g.FirstColumn) + i - 1;
        if (on(s.Top)) {
            // Dividers stand only between zones. The last zone's far edge is the inner rectangle
            // itself, so i == nc draws no divider.
            if (i < nc) out.push_back(line({{x, yt}, {x, y0}}));
            label(s.Top, n, g.FirstColumn == 0, mid, yt + (y0 - yt) / 2.0);
        }
        if (on(s.Bottom)) {
            if (i < nc) out.push_back(line({{x, yb}, {x, y1}}));
            label(s.Bottom, n, g.FirstColumn == 0, mid, y1 + (yb - y1) / 2.0);
        }
    }
    for (int j = 1; j <= nr; ++j) {
        const float y = float(y0 + j * rh);
        const double mid = y0 + j * rh - rh / 2;
        const qint64 n = qint64(g.FirstRow) + j - 1;
        if (on(s.Left)) {
            if (j < nr) out.push_back(line({{xl, y}, {x0, y}}));
            label(s.Left, n, g.FirstRow == 0, xl + (x0 - xl) / 2.0, mid);
        }
        if (on(s.Right)) {
            if (j < nr) out.push_back(line({{xr, y}, {x1, y}}));
            label(s.Right, n, g.FirstRow == 0, x1 + (xr - x1) / 2.0, mid);
        }
    }

    // Where two labelled margins meet, two short lines close off the corner square between them.
    if (on(s.Left) && on(s.Top)) out.push_back(line({{xl, y0}, {x0, y0}, {x0, yt}}));
    if (on(s.Left) && on(s.Bottom)) out.push_back(line({{xl, y1}, {x0, y1}, {x0, yb}}));
    if (on(s.Right) && on(s.Top)) out.push_back(line({{xr, y0}, {x1, y0}, {x1, yt}}));
    if (on(s.Right) && on(s.Bottom)) out.push_back(line({{xr, y1}, {x1, y1}, {x1, yb}}));
    return out;
}
