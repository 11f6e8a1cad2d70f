// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/pagecatalog.h"

#include "document/sheet.h"
#include "elements/group.h"
#include "elements/component.h"
#include "library/libtransfer.h"

#include <algorithm>

namespace {

// Paper sizes in millimetres, width then height, smallest first. PlanCatalog tries them in this
// order and multiplies each by 10 to get world units, so the first size is 2100 x 2970 units.
constexpr int kPapers[][2] = {{210, 297}, {297, 420}, {420, 594}, {594, 841}, {841, 1189}};
// Trial positions lie 100 world units (10 mm) apart, so every planned top-left corner is a
// multiple of 100 in both axes.
constexpr float kStep = 100;
// Margin added on every side of an entry's bounds. Two areas that touch still leave 2 x 10 = 20
// units between the entries themselves.
constexpr float kBorder = 10;

// Strict comparisons mean rectangles that only share an edge do not overlap, so areas may be
// placed flush against each other. Both rectangles must be normalized (Left <= Right, Top <=
// Bottom) for the test to hold.
bool overlaps(const TRRect& a, const TRRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// First fit: each area, in the given order, takes the first position not overlapping any area
// placed before it. Rows are scanned top to bottom, and each row left to right. The whole call
// fails as soon as one area finds no position. `out` is refilled from scratch on every call.
bool tryPaper(const std::vector<TRRect>& areas, float w, float h, std::vector<TRPoint>& out) {
    out.clear();
    std::vector<TRRect> placed;
    for (const TRRect& a : areas) {
        const float aw = a.Width(), ah = a.Height();
        bool found = false;
        // The area must end strictly inside the paper. An area 2000 units wide on a 2100-unit
        // paper fits only at x = 0, because 100 + 2000 is not less than 2100. An area as wide as
        // the paper never fits.
        for (float y = 0; !found && y + ah < h; y += kStep)
            for (float x = 0; !found && x + aw < w; x += kStep) {
                const TRRect r{x, y, x + aw, y + ah};
                if (std::none_of(placed.begin(), placed.end(),
                                 [&](const TRRect& p) { return overlaps(p, r); })) {
                    placed.push_back(r);
                    out.push_back({x, y});
                    found = true;
                }
            }
        // On failure `out` holds positions only for the areas before the one that failed, and the
        // caller tries the next paper.
        if (!found) return false;
    }
    return true;
}

TRRect unionOf(const TRRect& a, const TRRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// Bounds may come with their corners in either order. Sorting them lets unionOf and overlaps rely
// on Left <= Right and Top <= Bottom.
TRRect normalized(const TRRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

} // namespace

// The width and height of each paper are written to the plan before it is tried. When no paper
// fits, they are left at the largest one. An empty list fits the first paper at once.
TCatalogPlan PlanCatalog(const std::vector<TRRect>& areas) {
    TCatalogPlan plan;
    for (const auto& paper : kPapers) {
        plan.WidthMm = paper[0];
        plan.HeightMm = paper[1];
        if (tryPaper(areas, float(paper[0]) * 10, float(paper[1]) * 10, plan.Positions))
            return plan;
    }
    // Not even the largest paper takes them: those that found a place keep it, the rest go to
    // (8, 8) on it.
    plan.AllFit = false;
    // The same scan runs again on the largest paper, but an area with no free position keeps (8,
    // 8) instead of ending the search. It is not added to `placed`, so later areas can still take
    // that space. Positions therefore has exactly one entry per area.
    const float w = float(plan.WidthMm) * 10, h = float(plan.HeightMm) * 10;
    plan.Positions.clear();
    std::vector<TRRect> placed;
    for (const TRRect& a : areas) {
        const float aw = a.Width(), ah = a.Height();
        TRPoint at{8, 8};
        bool found = false;
        for (float y = 0; !found && y + ah < h; y += kStep)
            for (float x = 0; !found && x + aw < w; x += kStep) {
                const TRRect r{x, y, x + aw, y + ah};
                if (std::none_of(placed.begin(), placed.end(),
                                 [&](const TRRect& p) { return overlaps(p, r); })) {
                    placed.push_back(r);
                    at = {x, y};
                    found = true;
                }
            }
        plan.Positions.push_back(at);
    }
    return plan;
}

// Entries are copied by writing the page's elements to a buffer and reading that buffer back into
// the target list. `added` then receives the new elements. Nothing is placed, and 0 is returned,
// when the buffer cannot be read.
int CopyPageOntoSheet(const TSheet& page, TSheet& target, const std::vector<TElementList*>& scope) {
    std::vector<const TElement*> all;
    for (const TElementPtr& e : page.Elements)
        all.push_back(e.get());
    std::vector<TElement*> added;
    if (!ReadElementBuffer(WriteElementBuffer(all), target.Elements, scope, false, &added))
        return 0;
    // Entries in page order, each with its children.
    std::vector<TComponent*> entries;
    // Only components without a parent count as entries; children are moved together with their
    // entry below.
    for (TElement* e : added)
        if (e->TypeCode == etComponent && !static_cast<TComponent*>(e)->Parent)
            entries.push_back(static_cast<TComponent*>(e));
    // The area of an entry covers its own bounds and its children's, widened by kBorder. Entry
    // bounds 100..300 x 50..150 give the area 90..310 x 40..160.
    std::vector<TRRect> areas;
    for (TComponent* entry : entries) {
        TRRect r = normalized(entry->GetBounds());
        for (TComponent* c : entry->Children)
            r = unionOf(r, normalized(c->GetBounds()));
        areas.push_back({r.Left - kBorder, r.Top - kBorder, r.Right + kBorder, r.Bottom + kBorder});
    }
    const TCatalogPlan plan = PlanCatalog(areas);
    target.SheetWidth = plan.WidthMm;
    target.SheetHeight = plan.HeightMm;
    // Entries, areas and plan positions share one index, because PlanCatalog returns one position
    // per area in order.
    for (size_t i = 0; i < entries.size(); ++i) {
        // This shift puts the area's top-left corner on its planned position. With area left 90
        // and position 0, the shift is -90. Applying it to the entry and to each child keeps their
        // layout.
        const TRPoint d{plan.Positions[i].X - areas[i].Left, plan.Positions[i].Y - areas[i].Top};
        entries[i]->MoveBy(d);
        for (TComponent* c : entries[i]->Children)
            c->MoveBy(d);
    }
    // Clips become plain groups of their elements.
    for (size_t i = 0; i < target.Elements.size(); ++i) {
        TElement* e = target.Elements[i].get();
        if (e->TypeCode != etComponent) continue;
        auto& c = static_cast<TComponent&>(*e);
        if (!c.FixedSymbol || std::find(entries.begin(), entries.end(), &c) == entries.end())
            continue;
        auto group = std::make_unique<TGroup>();
        for (TElementPtr& inner : c.Body->TakeChildren().TakeAll())
            group->Add(std::move(inner));
        target.Elements.Replace(i, std::move(group));
    }
    target.NoteChange();
    // The count includes clips, even those replaced by groups.
    return int(entries.size());
}
