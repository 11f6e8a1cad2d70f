// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/hitindex.h"

#include "editor/editor.h"

#include <algorithm>

namespace {
constexpr int kCell = 32;          // pixels
// An element covering more cells than this, such as a 300 × 300-pixel rectangle over at least 100
// cells, goes into m_large instead of the buckets.
constexpr int kMaxCellsPerItem = 64;

bool within(const TIRect& r, QPoint p) {
    // The test is half-open, matching the rectangles' exclusive right and bottom edges. An
    // all-zero rectangle, as left for skipped elements, never matches.
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}
} // namespace

bool THitIndex::Candidates(const TEditor& sheet, QPoint client, int tolerance,
                           std::vector<int>& out) {
    out.clear();
    const TElementList& list = sheet.Elements;
    const QSize area = sheet.ClientSize();
    // For small sheets or points outside the client area it returns false, and the caller walks
    // the list itself.
    if (list.size() < kMinElements || client.x() < 0 || client.y() < 0 ||
        client.x() >= area.width() || client.y() >= area.height())
        return false;
    const TView view = sheet.View();
    const TKey key{view.ZoomX, view.ZoomY, view.OffsetX, view.OffsetY, sheet.ChangeStamp(),
                   list.size(),  list.front().get(), area, tolerance};
    // Any change to zoom, offset, change stamp, element count, first element, client size or
    // tolerance makes the key differ, and the buckets are rebuilt.
    if (!m_valid || !(key == m_key)) build(sheet, key);

    // Finds the point's bucket. With 10 columns, point (70, 40) falls in row 1, column 2, which is
    // cell 12.
    const int cell = (client.y() / kCell) * m_cols + client.x() / kCell;
    // This cell's entries run from m_cellStart[cell] up to m_cellStart[cell + 1]. The rectangle
    // test drops elements that only share the cell.
    for (int i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i)
        if (within(m_rects[m_items[i]], client)) out.push_back(m_items[i]);
    for (int i : m_large)
        if (within(m_rects[i], client)) out.push_back(i);
    std::sort(out.begin(), out.end(), std::greater<int>());
    return true;
}

void THitIndex::build(const TEditor& sheet, const TKey& key) {
    m_key = key;
    m_valid = true;
    const TElementList& list = sheet.Elements;
    const TView view = sheet.View();
    // Rounds up so a partly covered last column or row still gets a cell; a width of 100 gives 4
    // columns.
    m_cols = (key.Client.width() + kCell - 1) / kCell;
    m_rows = (key.Client.height() + kCell - 1) / kCell;
    m_rects.assign(list.size(), TIRect{0, 0, 0, 0});
    m_large.clear();
    // Two passes over the covered cells: count, then fill (one flat array, no per-cell vectors).
    std::vector<int> counts(size_t(m_cols) * m_rows + 1, 0);
    struct TSpan {
        int Index, C0, R0, C1, R1;
    };
    std::vector<TSpan> spans;
    spans.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        TIRect r;
        try {
            r = list[i]->GetScreenRect(view).Inflated(key.Tolerance);
        } catch (const RangeError&) {
            // Beyond pixel range: it cannot be hit, as the plain walk finds too.
            continue;
        }
        m_rects[i] = r;
        const int c0 = std::max(0, r.Left / kCell), r0 = std::max(0, r.Top / kCell);
        // Right − 1 and Bottom − 1 are the last covered pixels, because those edges are exclusive.
        const int c1 = std::min(m_cols - 1, (r.Right - 1) / kCell);
        const int r1 = std::min(m_rows - 1, (r.Bottom - 1) / kCell);
        if (r.Right <= 0 || r.Bottom <= 0 || c0 > c1 || r0 > r1) continue; // not visible
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerItem) {
            m_large.push_back(int(i));
            continue;
        }
        spans.push_back({int(i), c0, r0, c1, r1});
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) ++counts[size_t(y) * m_cols + x + 1];
    }
    // Turns per-cell counts into start offsets. For example, counts 2, 0, 3 give starts 0, 2, 2,
    // 5.
    for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    // The starts are copied before counts is reused below as write cursors.
    m_cellStart = counts;
    m_items.assign(size_t(counts.back()), 0);
    for (const TSpan& s : spans)
        for (int y = s.R0; y <= s.R1; ++y)
            for (int x = s.C0; x <= s.C1; ++x) m_items[size_t(counts[size_t(y) * m_cols + x]++)] = s.Index;
}
