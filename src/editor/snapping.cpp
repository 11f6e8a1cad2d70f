// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing cursor and the snaps that place it: grid, connection points of elements and
// angles against the previous point.
#include "editor/snapping.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/viewplan.h"
#include "elements/bezier.h"
#include "elements/polyline.h"
#include "elements/junctiondot.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

// The snapping switches read below: AngleSnap gates SnapAngle, and RubberBand and ConnectionSnap
// decide how much PrepareMove gathers and whether SnapMoveToConnection acts at all.
TDrawingSettings g_DrawingSettings;

// Each candidate snaps its own copy of w, and the copy that lands closest to w wins. For example,
// if one candidate would move w by 3 units and another by 1.5, w takes the second point. With ALT
// held, or when no candidate catches, w is left as it was and false is returned.
bool SnapToConnectionAmong(const TEditor& sheet, TRPoint& w,
                           const std::vector<const TElement*>& candidates) {
    if (sheet.KeyState() & Qt::AltModifier) return false;
    const TView view = sheet.View();
    bool found = false;
    double best = 0;
    TRPoint result = w;
    for (const TElement* e : candidates) {
        TRPoint p = w;
        if (!e->SnapToPoint(view, p)) continue;
        const double d = Distance(p, w);
        // The strict comparison keeps the earlier of two equally near candidates.
        if (!found || d < best) {
            found = true;
            best = d;
            result = p;
        }
    }
    if (found) w = result;
    return found;
}

namespace {
// The elements of the active layer, without the one being built and those in `skip`.
std::vector<const TElement*> activeLayer(const TEditor& sheet,
                                         const std::vector<const TElement*>& skip) {
    size_t count = sheet.Elements.size();
    // The element being built is the last one; it must not catch its own points.
    if ((sheet.ElementUnderConstruction || sheet.DraggingNew) && count > 0) --count;
    std::vector<const TElement*> out;
    out.reserve(count);
    // A large selection being moved is skipped through a set, not a search per element.
    std::unordered_set<const TElement*> skipped;
    if (skip.size() > 16) skipped.insert(skip.begin(), skip.end());
    for (size_t i = 0; i < count; ++i) {
        const TElement* e = sheet.Elements[i].get();
        // Only elements of the layer being edited count: form-layer elements while the form sheet
        // is edited, ordinary ones otherwise.
        if (e->FormLayer != sheet.FormSheetEditing) continue;
        // An empty set means the skip list is short (16 or fewer), so a plain search through it is
        // used instead.
        if (skipped.empty() ? std::find(skip.begin(), skip.end(), e) != skip.end()
                            : skipped.count(e) != 0)
            continue;
        out.push_back(e);
    }
    return out;
}
} // namespace

bool SnapToConnection(const TEditor& sheet, TRPoint& w, const std::vector<const TElement*>& skip) {
    // Checking ALT here as well spares building the candidate list when the snap would be refused
    // anyway.
    if (sheet.KeyState() & Qt::AltModifier) return false;
    return SnapToConnectionAmong(sheet, w, activeLayer(sheet, skip));
}

// Connection snap is tried on the raw point first. Only when nothing catches is the point put on
// the grid and the connection snap tried again from there, so a connection near the grid point
// still wins. Freehand mode skips all snapping. SetCrosshair is called only when something visible
// changed, and that is what is returned.
bool PlaceCrosshair(TEditor& sheet, QPoint client, bool connectionSnap, TCrosshairState& state) {
    TRPoint w = sheet.ClientPointToWorld(client);
    bool onConnection = false;
    if (sheet.Mode != TToolMode::Freehand) {
        if (connectionSnap) onConnection = SnapToConnection(sheet, w);
        if (!onConnection) {
            w = sheet.SnapToGrid(w);
            if (connectionSnap) onConnection = SnapToConnection(sheet, w);
        }
    }
    // The crosshair counts as moved on its first placement, on a change of 0.001 or more in either
    // coordinate, or when it gains or loses a connection even at the same point.
    const bool moved = !state.Placed || std::fabs(w.X - state.Point.X) >= 0.001f ||
                       std::fabs(w.Y - state.Point.Y) >= 0.001f ||
                       onConnection != state.OnConnection;
    state.Point = w;
    state.Placed = true;
    state.OnConnection = onConnection;
    // Cleared on every placement; this function never sets it.
    state.AngleSnapped = false;
    if (moved) sheet.SetCrosshair(w);
    return moved;
}

// The tolerance in degrees shrinks as the on-screen distance grows, capped at 15. For example, d =
// 100 at zoom 1 gives 24·180/(100π) ≈ 13.75°, while d = 50 would give 27.5° and is capped to 15. A
// zero distance or zoom makes t infinite, which also yields 15.
double AngleSnapTolerance(double d, double zoom) {
    const double t = 1.2 * 20 / (d * zoom * M_PI) * 180;
    return std::isfinite(t) ? std::min(t, 15.0) : 15.0;
}

namespace {

struct TAngleResult {
    int Code = asNone;
    TRPoint Point;
};

// Degrees between two directions, 0..180.
double angleGap(double a, double b) {
    // For example, 350° and 10° give fmod(340, 360) = 340, which folds to 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// Snaps p against one reference.
TAngleResult snapTo(const TEditor& sheet, TRPoint p, TRPoint r, bool withBase) {
    const double dx = double(p.X) - r.X, dy = double(p.Y) - r.Y;
    const double d = std::hypot(dx, dy);
    // Points closer than 2 units to the reference, or a NaN distance (which fails the comparison),
    // do not snap.
    if (!(d >= 2)) return {};
    // Anticlockwise on the screen, whose y grows downwards.
    double alpha = std::atan2(-dy, dx) * 180 / M_PI;
    if (alpha < 0) alpha += 360;
    const double t = AngleSnapTolerance(d, sheet.Zoom);
    auto near = [&](double a) { return angleGap(alpha, a) <= t; };
    TAngleResult out;
    // Horizontal keeps p's X and takes the reference's Y; vertical does the reverse.
    if (near(0) || near(180)) {
        out = {asHorizontal, {p.X, r.Y}};
    } else if (near(90) || near(270)) {
        out = {asVertical, {r.X, p.Y}};
    } else {
        // 45° and 225° share the rising code and differ only in which side of r the point lies on;
        // likewise 135° and 315° for falling.
        double dir;
        if (near(45)) {
            out.Code = asRising, dir = 45;
        } else if (near(225)) {
            out.Code = asRising, dir = 225;
        } else if (near(135)) {
            out.Code = asFalling, dir = 135;
        } else if (near(315)) {
            out.Code = asFalling, dir = 315;
        } else {
            return {};
        }
        // uy is negated because screen y grows downwards. Starting from len = d keeps the distance
        // from r while putting the point exactly on the diagonal.
        const double ux = std::cos(dir * M_PI / 180), uy = -std::sin(dir * M_PI / 180);
        double len = d;
        const double g = sheet.GridSize;
        if (!withBase && g > 0) {
            // Slide along the diagonal until x or y meets the grid, whichever is closer.
            const double x = r.X + ux * len, y = r.Y + uy * len;
            const double ox = GridOffset(sheet.Origin.X, int(g));
            const double oy = GridOffset(sheet.Origin.Y, int(g));
            // cx and cy are the distances from the diagonal point to the nearest grid line in x
            // and in y. Example with g = 10, offset 0, r = (0,0), dir 45, d = 20: the point is
            // (14.14, −14.14), cx = −4.14 and cy = 4.14, so len shrinks by 5.86 to 14.14 and the
            // point becomes (10, −10).
            const double cx = std::nearbyint((x - ox) / g) * g + ox - x;
            const double cy = std::nearbyint((y - oy) / g) * g + oy - y;
            // Moving by c in x (or y) changes the length along the diagonal by c / |u|.
            len += std::fabs(cx) <= std::fabs(cy) ? cx / ux : cy / uy;
        }
        out.Point = {float(r.X + ux * len), float(r.Y + uy * len)};
    }
    return out;
}

// The line a code puts points on, through r: a second point on it.
TRPoint alongCode(TRPoint r, int code) {
    // The second point is 100 units along the code's direction; rising goes up and to the right on
    // screen. It is used only to build lines for LineIntersection.
    switch (code) {
    case asHorizontal:
        return {r.X + 100, r.Y};
    case asVertical:
        return {r.X, r.Y + 100};
    case asRising:
        return {r.X + 100, r.Y - 100};
    default:
        return {r.X + 100, r.Y + 100};
    }
}

} // namespace

// Snaps p against the previous and the next point. When both snap, equal codes take the previous
// point's result, and different codes take the crossing of the two lines. p changes only when a
// code other than asNone is returned. SHIFT held or AngleSnap off disables the snap.
int SnapAngle(const TEditor& sheet, TRPoint& p, const TRPoint* previous, const TRPoint* base,
              const TRPoint* next) {
    if (!g_DrawingSettings.AngleSnap || (sheet.KeyState() & Qt::ShiftModifier)) return asNone;
    const TAngleResult a = previous ? snapTo(sheet, p, *previous, base) : TAngleResult{};
    const TAngleResult b = next ? snapTo(sheet, p, *next, base) : TAngleResult{};
    TAngleResult r;
    TRPoint ref;
    bool combined = false;
    if (a.Code && b.Code) {
        if (a.Code == b.Code) {
            r = a;
            ref = *previous;
        } else {
            TRPoint x;
            // When LineIntersection finds no point, nothing snaps.
            if (!LineIntersection(*previous, alongCode(*previous, a.Code), *next,
                                  alongCode(*next, b.Code), x))
                return asNone;
            r = {a.Code, x};
            combined = true;
        }
    } else if (a.Code) {
        r = a;
        ref = *previous;
    } else if (b.Code) {
        r = b;
        ref = *next;
    } else {
        return asNone;
    }
    const double g = sheet.GridSize;
    // CTRL suspends grid snapping here.
    const bool grid = g_SheetViewSettings.GridSnap && !(sheet.KeyState() & Qt::ControlModifier);
    // A crossing point is not stepped to the grid, since moving it would take it off one of the
    // two lines.
    if (grid && !combined && g > 0) {
        auto snapFrom = [g](double v, double from) {
            return float(std::nearbyint((v - from) / g) * g + from);
        };
        if (r.Code == asHorizontal) {
            // With a base, the step is counted from base's X instead of the sheet grid. For
            // example, g = 10, base X = 3 and X = 27.6 round to 23.
            r.Point.X = base ? snapFrom(r.Point.X, base->X) : sheet.SnapToGrid(r.Point, true).X;
        } else if (r.Code == asVertical) {
            r.Point.Y = base ? snapFrom(r.Point.Y, base->Y) : sheet.SnapToGrid(r.Point, true).Y;
        } else {
            // Whole grid steps along both axes keep the point on the diagonal.
            const double dx = double(r.Point.X) - ref.X, dy = double(r.Point.Y) - ref.Y;
            // Both axes move by the step count taken from |dx|. For example, ref (0,0), point (23,
            // −23) and g = 10 give (20, −20).
            const double steps = std::nearbyint(std::fabs(dx) / g) * g;
            r.Point = {float(ref.X + std::copysign(steps, dx)),
                       float(ref.Y + std::copysign(steps, dy))};
        }
    }
    // A non-finite result rejects the snap and leaves p unchanged.
    if (!std::isfinite(r.Point.X) || !std::isfinite(r.Point.Y)) return asNone;
    p = r.Point;
    return r.Code;
}

// Copies the starting snap points of the moved elements for SnapMoveToConnection. When
// rubber-banding applies, it also gathers pointers to end points of other line-like elements that
// touch a moved point, to be dragged along. RubberPoints point into those elements' own storage,
// so the plan is only good while their point lists stay unchanged.
TMovePlan PrepareMove(TEditor& sheet, const std::vector<TElement*>& moved, bool placing,
                      bool fromLibrary) {
    TMovePlan plan;
    // With both switches off, an empty plan is returned, so nothing snaps or follows.
    if (!g_DrawingSettings.RubberBand && !g_DrawingSettings.ConnectionSnap) return plan;
    plan.Moved.assign(moved.begin(), moved.end());
    plan.TextsOnly = !moved.empty() && std::all_of(moved.begin(), moved.end(), [](TElement* e) {
        return e->TypeCode == etText || e->TypeCode == etTextRect || e->TypeCode == etContactText;
    });
    const TSheetModes modes = sheet.View().Modes;
    for (TElement* e : moved) {
        std::vector<TRPoint*> points;
        // The values are copied, so plan.Points keep where the move started; the offset is added
        // later.
        e->AddSnapPoints(points, modes);
        for (const TRPoint* p : points)
            plan.Points.push_back(*p);
    }
    // Placing, library drops and moves of texts alone never drag lines along.
    if (!g_DrawingSettings.RubberBand || placing || fromLibrary || plan.TextsOnly) return plan;
    // The moved points by cells of one unit: a point is compared with those of its own and the
    // eight cells around it only.
    auto cellOf = [](double x, double y) {
        // The floor of x goes into the high 32 bits and the floor of y into the low ones; for
        // example, (3.7, −0.2) falls in cell (3, −1). Coordinates of 1e9 or more are left out,
        // since their floor would not fit 32 bits.
        return (quint64(quint32(qint32(std::floor(x)))) << 32) | quint32(qint32(std::floor(y)));
    };
    std::unordered_multimap<quint64, TRPoint> cells;
    for (const TRPoint& c : plan.Points)
        if (std::isfinite(c.X) && std::isfinite(c.Y) && std::fabs(c.X) < 1e9f &&
            std::fabs(c.Y) < 1e9f)
            cells.emplace(cellOf(c.X, c.Y), c);
    auto attached = [&](const TRPoint& p) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) >= 1e9f ||
            std::fabs(p.Y) >= 1e9f)
            return false;
        // A match lies within 1 unit on each axis, so its cell differs by at most one either way.
        // For example, x = 4.95 against 5.9 means cells 4 and 5.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto [from, to] =
                    cells.equal_range(cellOf(double(p.X) + dx, double(p.Y) + dy));
                for (auto it = from; it != to; ++it)
                    if (std::fabs(double(p.X) - it->second.X) <= 1 &&
                        std::fabs(double(p.Y) - it->second.Y) <= 1)
                        return true;
            }
        return false;
    };
    for (const TElement* candidate : activeLayer(sheet, plan.Moved)) {
        // The list owns its elements; the plan changes them during the move.
        TElement* e = const_cast<TElement*>(candidate);
        if (e->Selected) continue;
        std::vector<TRPoint*> ends;
        // A bezier is tested first, so it takes this branch even if it is also a TLineBase. Only
        // its first and last points can follow, whereas a line offers every point.
        if (auto* bezier = dynamic_cast<TBezier*>(e)) {
            if (!bezier->Points.empty()) {
                ends.push_back(&bezier->Points.front());
                if (bezier->Points.size() > 1) ends.push_back(&bezier->Points.back());
            }
        } else if (auto* line = dynamic_cast<TLineBase*>(e)) {
            for (TRPoint& p : line->Points)
                ends.push_back(&p);
        } else if (auto* dot = dynamic_cast<TJunctionDot*>(e)) {
            ends.push_back(&dot->Position);
        } else if (auto* legacy = dynamic_cast<TLine*>(e)) {
            ends.push_back(&legacy->P1);
            ends.push_back(&legacy->P2);
        }
        bool any = false;
        for (TRPoint* p : ends)
            if (attached(*p)) {
                plan.RubberPoints.push_back(p);
                any = true;
            }
        if (any) plan.RubberElements.push_back(e);
    }
    return plan;
}

// d is the move offset. The first moved point that catches a connection sets d so that this point
// lands on it. The result says whether d changed by 0.001 or more.
bool SnapMoveToConnection(const TEditor& sheet, const TMovePlan& plan, TRPoint& d,
                          std::vector<TRPoint>* markers) {
    if (markers) markers->clear();
    if (!g_DrawingSettings.ConnectionSnap || plan.Points.empty()) return false;
    // Only elements near where the moved points go are asked (100 units around each).
    constexpr double kReach = 100;
    std::vector<const TElement*> candidates;
    for (const TElement* e : activeLayer(sheet, plan.Moved)) {
        const TRRect b = NormalizedRect(e->GetBounds());
        // An element is asked only when its bounds, widened by kReach, hold some moved point at
        // the current offset.
        const bool near = std::any_of(plan.Points.begin(), plan.Points.end(), [&](TRPoint p) {
            const double x = double(p.X) + d.X, y = double(p.Y) + d.Y;
            return b.Left <= x + kReach && b.Right >= x - kReach && b.Top <= y + kReach &&
                   b.Bottom >= y - kReach;
        });
        if (near) candidates.push_back(e);
    }
    bool changed = false;
    // Only the first point that catches decides the offset; later points are not compared for
    // nearness.
    for (const TRPoint& p : plan.Points) {
        TRPoint w{p.X + d.X, p.Y + d.Y};
        if (SnapToConnectionAmong(sheet, w, candidates)) {
            const TRPoint snapped{w.X - p.X, w.Y - p.Y};
            // A catch that leaves d where it was reports no change.
            changed = std::fabs(snapped.X - d.X) >= 0.001f || std::fabs(snapped.Y - d.Y) >= 0.001f;
            d = snapped;
            break;
        }
    }
    // Markers are found after d is final. They show every moved point that sits on a connection,
    // not just the one that snapped.
    if (markers) {
        const TView view = sheet.View();
        for (const TRPoint& p : plan.Points) {
            const TRPoint at{p.X + d.X, p.Y + d.Y};
            for (const TElement* e : candidates) {
                TRPoint q = at;
                if (e->SnapToPoint(view, q) && std::fabs(q.X - at.X) < 0.001f &&
                    std::fabs(q.Y - at.Y) < 0.001f) {
                    markers->push_back(at);
                    break;
                }
            }
        }
    }
    return changed;
}
