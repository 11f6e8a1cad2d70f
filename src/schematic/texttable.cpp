// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/texttable.h"

#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/text.h"

#include <algorithm>
#include <cmath>

namespace {

// Each rule of a table is its own two-point polyline with a fixed width of 2 and black colour, so
// every rule looks the same.
std::unique_ptr<TPolyLine> Line(TRPoint a, TRPoint b) {
    auto l = std::make_unique<TPolyLine>();
    l->ResetStyle(); // not the line tool's current style
    l->LineWidth = 2;
    l->LineColor = clBlack;
    l->Points = {a, b};
    return l;
}

// The rectangle is always filled; only the outline is optional. The black-filled shadow, the
// white-filled frame and the outline-less bands all come from here.
std::unique_ptr<TRectangle> Box(const TRRect& r, bool outline, qint32 fill) {
    auto b = std::make_unique<TRectangle>();
    b->ResetStyle();
    b->SetRect(r);
    b->NoLine = !outline;
    b->LineWidth = 2;
    b->LineColor = clBlack;
    b->NoFill = false;
    b->FillStyle = 0;
    b->FillColor = fill;
    return b;
}

} // namespace

std::unique_ptr<TGroup> CreateTextTable(const TTextTab& rows, const QString& fontName,
                                         int rowHeight, const TTextTableFlags& flags) {
    // A zero or negative row height is clamped to 1, so the layout never divides or spaces by
    // zero. The margin m is half a row: with rowHeight 40, h is 40 and m is 20.
    const float h = float(std::max(1, rowHeight));
    const float m = h / 2;
    TTextFont font;
    font.Name = fontName;
    font.Style = 0;
    font.Color = clBlack;
    font.Height = qint32(h);

    // The column count is the longest row's cell count. Shorter rows simply leave their trailing
    // columns empty.
    size_t columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, size_t(r.size()));
    std::vector<std::vector<std::unique_ptr<TText>>> cells(rows.size());
    std::vector<float> widths(columns, 0);
    // Every cell, even an empty one, is formatted and measured, so a column is as wide as its
    // widest text.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            auto t = std::make_unique<TText>();
            t->Fill = false;
            t->ReverseDirection = false;
            t->SetTextAndFormat(rows[r][c], font, taLeft, qint32(h));
            widths[size_t(c)] = std::max(widths[size_t(c)], float(t->GetSize().width()));
            cells[r].push_back(std::move(t));
        }
    }
    // Each column starts one row height after the previous column ends. With widths 100 and 60 and
    // h 40, the starts are 0 and 140, and right is 200.
    std::vector<float> starts(columns, 0);
    for (size_t c = 1; c < columns; ++c)
        starts[c] = starts[c - 1] + widths[c - 1] + h;
    // With no columns, right stays 0, so starts.back() is never read on an empty vector.
    const float right = columns ? starts.back() + widths.back() : 0;
    float bottom = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // With a header, every row after row 0 moves down one more h. Row 0 sits at 0, row 1 at 2h
        // and row 2 at 3h, which leaves a gap for the header rule.
        const float y = float(r) * h + (flags.Header && r > 0 ? h : 0);
        for (size_t c = 0; c < cells[r].size(); ++c) {
            TText& t = *cells[r][c];
            t.PlaceAt({starts[c], y});
            // The bottom follows the real text heights, so a tall cell stretches the frame and the
            // vertical lines.
            bottom = std::max(bottom, float(y + t.GetSize().height()));
        }
    }

    auto group = std::make_unique<TGroup>();
    const TRRect outer{-m, -m, right + m, bottom + m};
    // The shadow is the frame shifted by 5 on both axes. It is added first, so it lies behind the
    // white frame.
    if (flags.Frame && flags.Shadow)
        group->Add(
            Box({outer.Left + 5, outer.Top + 5, outer.Right + 5, outer.Bottom + 5}, true, clBlack));
    if (flags.Frame) group->Add(Box(outer, true, clWhite));
    if (flags.Alternate) {
        // With a header the header and the first data row stay plain.
        const size_t first = flags.Header ? 1 : 0;
        // Bands use the same header shift as the texts. With a header they cover rows 2, 4 and so
        // on; without one, rows 1, 3 and so on.
        for (size_t r = first + 1; r < rows.size(); r += 2) {
            const float y = float(r) * h + (flags.Header ? h : 0);
            group->Add(Box({-m / 2, y, right + m / 2, y + h}, false, kBandColor));
        }
    }
    if (flags.VerticalLines)
        for (size_t c = 0; c < columns; ++c) {
            // The gap between columns is h, so a line at column end plus m sits in the middle of
            // the gap. The last line falls on right plus m, the frame edge.
            const float x = starts[c] + widths[c] + m;
            group->Add(Line({x, -m}, {x, bottom + m}));
        }
    // Row 0 spans 0 to h and row 1 starts at 2h, so the rule at h plus m (1.5h) runs midway
    // between them.
    if (flags.Header) group->Add(Line({-m, h + m}, {right + m, h + m}));
    // Texts go in last, so they lie in front. Empty cells are left out of the group, but they
    // still counted toward the column widths.
    for (auto& row : cells)
        for (auto& t : row)
            if (!t->SourceText.isEmpty()) group->Add(std::move(t));
    return group;
}

// For a 297 mm sheet and row height 40: 2970 / 40 is 74.25, which rounds to 74, minus 6 gives 68
// rows.
int MaxRowsPerTable(int sheetHeightMm, int rowHeight) {
    if (rowHeight <= 0) return 1;
    const double n = std::nearbyint(double(sheetHeightMm) * 10.0 / rowHeight) - 6;
    // A short sheet or tall rows would give no row at all and no end to the cutting.
    return n < 1 ? 1 : int(std::min(n, 1e6));
}

// For 100 rows at 40 per table there are 2 breaks (3 tables). For 80 rows the zero remainder takes
// one off, giving 1 break.
int TableBreaks(int dataRows, int rowsPerTable) {
    if (rowsPerTable < 1 || dataRows <= 0) return 0;
    int b = dataRows / rowsPerTable;
    if (dataRows % rowsPerTable == 0) --b;
    return std::max(0, b);
}

std::unique_ptr<TElement> CreateSheetTables(const QStringList& names, const TTextTab& dataRows,
                                            int rowsPerTable, const QString& fontName,
                                            int rowHeight, TTextTableFlags flags) {
    // The header is forced on because each block starts with the names row. n is at least 1, so
    // the cutting loop always advances.
    if (dataRows.empty()) return nullptr;
    flags.Header = true;
    const size_t n = size_t(std::max(1, rowsPerTable));
    std::vector<std::unique_ptr<TGroup>> tables;
    for (size_t start = 0; start < dataRows.size(); start += n) {
        TTextTab block{names};
        const size_t end = std::min(dataRows.size(), start + n);
        block.insert(block.end(), dataRows.begin() + qsizetype(start),
                     dataRows.begin() + qsizetype(end));
        tables.push_back(CreateTextTable(block, fontName, rowHeight, flags));
    }
    if (tables.size() == 1) return std::move(tables.front());
    auto all = std::make_unique<TGroup>();
    float dx = 0;
    // Each table moves right by the summed bound widths of the tables before it, shadow and frame
    // included, so the tables touch without overlapping.
    for (auto& t : tables) {
        const float w = t->GetBounds().Width();
        t->MoveBy({dx, 0});
        dx += w;
        all->Add(std::move(t));
    }
    return all;
}
