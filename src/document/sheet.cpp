// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheet.h"

#include "elements/derived.h"

#include <algorithm>
#include <climits>
#include <cmath>

TUndoHistory::~TUndoHistory() = default;

TSheet::TSheet() : m_undo(std::make_unique<TUndoHistory>()) {}

TSheet::~TSheet() = default;

void TSheet::StoreZoom(float zoom) {
    // NaN is replaced before clamping, because std::clamp gives no meaningful result for NaN; 0.2
    // is the zoom of a new sheet.
    if (std::isnan(zoom)) zoom = 0.2f;
    Zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

bool TSheet::UpdateDerived() {
    // The change stamp moves only when something changed, so results kept against the stamp stay
    // valid otherwise.
    if (!UpdateDerivedValues(Elements, Scale)) return false;
    NoteChange();
    return true;
}

bool TSheet::HasFormSheet() const {
    return std::any_of(Elements.begin(), Elements.end(),
                       [](const TElementPtr& e) { return e->FormLayer; });
}

void TSheet::GatherFormLayer() {
    // A stable partition keeps the order inside the form block and inside the rest; the stamp
    // moves even when nothing moved.
    Elements.StablePartition([](const TElementPtr& e) { return e->FormLayer; });
    NoteChange();
}

void TSheet::SetFormSheetEditing(bool on) {
    // Gathered first, so the form elements form one block whichever way the mode goes.
    GatherFormLayer();
    FormSheetEditing = on;
}

void TSheet::DeleteFormSheetElements() {
    Elements.EraseIf([](const TElementPtr& e) { return e->FormLayer; });
    NoteChange();
}

void TSheet::ClearUndo() {
    m_undo->Clear();
    HistoryChanged();
}

void TSheet::RecordUndo() {
    m_undo->Record(*this);
    HistoryChanged();
}

void TSheet::SetUndoHistory(std::unique_ptr<TUndoHistory> history) {
    // A null history becomes one that records nothing, so m_undo is never null.
    m_undo = history ? std::move(history) : std::make_unique<TUndoHistory>();
}

// ---------------------------------------------------------------------------------------------
// Zone grid

namespace {
// floor((v - offset) / (size / count)). A grid without columns counts as one column; one
// without size as a single zone reaching right (or down) without end.
std::optional<int> zoneIndex(double v, double offset, double size, int count) {
    // A non-finite offset counts as 0; a non-finite position gives no zone.
    const double o = std::isfinite(offset) ? offset : 0;
    if (!std::isfinite(v)) return std::nullopt;
    // No usable size: one zone, -1 left of the offset and 0 from it on.
    if (!(size > 0) || !std::isfinite(size)) return v < o ? -1 : 0;
    // Example: v 650, offset 100, size 2800, count 10: zone size 280, floor(550 / 280) gives 1.
    // The clamp keeps the int conversion in range.
    const double k = std::floor((v - o) / (size / std::max(count, 1)));
    return int(std::clamp(k, -1e9, 1e9));
}
} // namespace

std::optional<int> TZoneGrid::ColumnNumber(double x) const {
    const auto k = zoneIndex(x, OffsetX, Width, Columns);
    if (!k) return std::nullopt;
    // Added in 64 bits, so a large FirstColumn cannot overflow; example: zone 1 plus FirstColumn 1
    // gives column 2.
    return int(std::clamp<qint64>(qint64(*k) + FirstColumn, INT_MIN, INT_MAX));
}

std::optional<int> TZoneGrid::RowNumber(double y) const {
    const auto k = zoneIndex(y, OffsetY, Height, Rows);
    if (!k) return std::nullopt;
    return int(std::clamp<qint64>(qint64(*k) + FirstRow, INT_MIN, INT_MAX));
}

QString TZoneGrid::ColumnLetters(double x) const {
    const auto n = ColumnNumber(x);
    // Also empty when x or the offset is NaN, since the comparison is then false.
    if (!n || !(x >= OffsetX)) return {};
    return Letters(*n + (FirstColumn == 0 ? 1 : 0));
}

QString TZoneGrid::RowLetters(double y) const {
    const auto n = RowNumber(y);
    if (!n || !(y >= OffsetY)) return {};
    return Letters(*n + (FirstRow == 0 ? 1 : 0));
}

QString TZoneGrid::Letters(int n) {
    // 18278 is 26 + 26² + 26³, the last three-letter value "ZZZ".
    if (n < 1 || n > 26 + 26 * 26 + 26 * 26 * 26) return {};
    QString s;
    while (n > 0) {
        // The decrement makes the base bijective. Example: 28 gives 27, digit 1 "B", then 1 gives
        // 0, "A", so "AB".
        --n;
        s.prepend(QChar(char16_t(u'A' + n % 26)));
        n /= 26;
    }
    return s;
}

namespace {
std::vector<double> zoneLines(double offset, double size, int count) {
    // Counts below 1 or above the limit are clamped, giving n + 1 lines; a zero size yields n + 1
    // equal positions.
    const int n = std::clamp(count, 1, TZoneGrid::kMaxZoneLines);
    std::vector<double> out;
    out.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        out.push_back(offset + i * size / n);
    return out;
}
} // namespace

std::vector<double> TZoneGrid::ColumnLines() const {
    return zoneLines(OffsetX, Width, Columns);
}
std::vector<double> TZoneGrid::RowLines() const {
    return zoneLines(OffsetY, Height, Rows);
}

static_assert(alignof(TSheet) > 1, "an element tags its owner word in the low bit; a sheet must leave it free");
