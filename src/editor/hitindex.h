// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elements/geometry.h"

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <vector>

class TEditor;

// Buckets the screen rectangles of a sheet's top-level elements over the visible area, so a
// point finds the few elements that may lie under it without walking the whole sheet. Built
// lazily for one view and one state of the elements; any change to either builds it anew.
class THitIndex {
public:
    // Indices into the sheet's list whose screen rectangle, grown by `tolerance`, contains the
    // client point, in descending order. False when the index cannot answer (a small sheet, a
    // point outside the visible area): the caller walks the list itself.
    bool Candidates(const TEditor& sheet, QPoint client, int tolerance, std::vector<int>& out);

    // Below this many elements the plain walk is as fast.
    static constexpr size_t kMinElements = 512;

private:
    struct TKey {
        float ZoomX = 0, ZoomY = 0, OffsetX = 0, OffsetY = 0;
        std::uint64_t Stamp = 0;
        size_t Count = 0;
        const void* First = nullptr;
        QSize Client;
        int Tolerance = -1;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    void build(const TEditor& sheet, const TKey& key);

    bool m_valid = false;
    TKey m_key;
    int m_cols = 0, m_rows = 0;
    std::vector<int> m_cellStart; // m_cols * m_rows + 1 offsets into m_items
    std::vector<int> m_items;
    std::vector<int> m_large; // elements covering too many cells: always candidates
    std::vector<TIRect> m_rects;
};
