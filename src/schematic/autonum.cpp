// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/autonum.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

// ---------------------------------------------------------------------------------------------
// Counters

qint32 TAutoNumCounters::Next(const QString& key, qint32 start) const {
    // A key never stored yields start; otherwise the number stored after its last use.
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? start : m_records[*it].Next;
}

void TAutoNumCounters::Store(const QString& key, qint32 next) {
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        m_records[*it].Next = next;
        return;
    }
    // m_index maps a key to its position in m_records, so records keep the order in which keys
    // first appeared.
    m_index.insert(key, m_records.size());
    m_records.push_back({key, next});
}

// ---------------------------------------------------------------------------------------------
// Sheet pass

namespace {

std::vector<TComponent*> SheetComponents(const TSheet& sheet) {
    std::vector<TComponent*> out;
    // const_cast because the walker takes non-const list pointers; the pass only collects, and the
    // callers change the components through these pointers afterwards.
    ForEachElementDeep({const_cast<TElementList*>(&sheet.Elements)}, [&](TElement* e) {
        if (e->TypeCode == etComponent) out.push_back(static_cast<TComponent*>(e));
    });
    return out;
}

// A label that follows its parent (a contact showing its coil's designator) shows that
// designator on purpose.
bool FollowsParent(const TComponent& c) {
    // Such a component shows its parent's designator, so it neither takes a number nor counts as a
    // duplicate.
    return !c.AutoNum && c.ParentId != 0;
}

// The designator a component shows with number n, as its label would lay it out.
QString ShownWith(const TComponent& c, qint32 n) {
    return ExpandPlaceholders(*c.DesignatorLabel, c.Designator + QString::number(n));
}

QString CounterKey(const TComponent& c) {
    // With placeholders the counter key is the expanded prefix, so labels that expand differently
    // count separately; otherwise the bare prefix is the key.
    return c.DesignatorLabel->PlaceholdersPresent()
               ? ExpandPlaceholders(*c.DesignatorLabel, c.Designator)
               : c.Designator;
}

// The cells of the geometric order: columns 0 .. nc and rows 0 .. nr of size b, edges inside,
// so a centre on a border belongs to the first cell visited (the lowest column and row).
struct TGrid {
    // b is the cell size in sheet units; nc and nr are the last column and row indices, not
    // counts.
    double b = 50;
    int nc = 0;
    int nr = 0;

    static int lowestCell(double v, double b, int last) {
        // Rejects negative values, NaN and values past the far edge of the last cell.
        if (!(v >= 0) || v > (double(last) + 1) * b) return -1; // NaN too
        // Starting one cell below the floor finds a border value in the lower cell: v = 100, b =
        // 50 gives floor 2, i0 = 1, and cell 1 covers 50 to 100, so 1 is returned.
        const int i0 = std::max(0, int(std::floor(v / b)) - 1);
        for (int i = i0; i <= std::min(i0 + 2, last); ++i)
            if (v >= i * b && v <= i * b + b) return i;
        return -1;
    }
};

} // namespace

std::vector<TAutoNumChange> RenumberSheet(TSheet& sheet, const TAutoNumOptions& options,
                                          TAutoNumCounters& counters, int sheetIndex) {
    const std::vector<TComponent*> all = SheetComponents(sheet);
    const bool filtered = !options.Prefix.trimmed().isEmpty();

    TGrid grid;
    if (options.Order != TAutoNumOrder::None) {
        // The grid in millimetres is clamped, then scaled by 10 into the same units as the sheet
        // size below.
        grid.b = std::clamp(options.GridMm, kAutoNumMinGrid, kAutoNumMaxGrid) * 10.0;
        // Rounded, so the cells may overrun the sheet: a width of 297 with b = 500 gives 2970 /
        // 500 = 5.94, so nc = 6 and columns 0 to 6 reach 3500.
        grid.nc = int(std::nearbyint(sheet.SheetWidth * 10.0 / grid.b));
        grid.nr = int(std::nearbyint(sheet.SheetHeight * 10.0 / grid.b));
    }

    // The run: which components get a number, and in which order (cell, then element order).
    struct TRunEntry {
        long long Order;
        size_t Index;
        TComponent* Component;
    };
    std::vector<TRunEntry> run;
    for (size_t k = 0; k < all.size(); ++k) {
        TComponent* c = all[k];
        // Every component is unmarked first, so the taken pass below sees marks only on this run.
        c->Marked = false;
        if (!c->AutoNum || (options.OnlyMarked && !c->Selected)) continue;
        // With a prefix given, only components whose designator equals it exactly are numbered.
        if (filtered && c->Designator != options.Prefix) continue;
        const TRRect r = c->GetBounds();
        const float cx = (r.Left + r.Right) / 2;
        const float cy = (r.Top + r.Bottom) / 2;
        long long order = 0;
        if (options.Order == TAutoNumOrder::None) {
            // Without a geometric order, only components whose centre lies on the sheet are
            // numbered.
            if (!(cx >= 0 && cx <= sheet.SheetWidth * 10.0 && cy >= 0 &&
                  cy <= sheet.SheetHeight * 10.0))
                continue;
        } else {
            const int i = TGrid::lowestCell(cx, grid.b, grid.nc);
            const int j = TGrid::lowestCell(cy, grid.b, grid.nr);
            if (i < 0 || j < 0) continue;
            // Columns order is column by column, top to bottom: with nr = 4, cell (i = 2, j = 3)
            // gets 2 * 5 + 3 = 13; Rows swaps the roles.
            order = options.Order == TAutoNumOrder::Columns ? (long long)i * (grid.nr + 1) + j
                                                            : (long long)j * (grid.nc + 1) + i;
        }
        c->Marked = true;
        run.push_back({order, k, c});
    }
    if (run.empty()) return {};
    // A stable sort keeps the element order among components of one cell.
    std::stable_sort(run.begin(), run.end(),
                     [](const TRunEntry& a, const TRunEntry& b) { return a.Order < b.Order; });

    // Designators the run must not give out: those shown by every component of the sheet that
    // keeps its number (written by hand, or auto-numbered but outside the run).
    QSet<QString> taken;
    // Built after the marks are set: every component outside the run keeps its designator, except
    // those following a parent.
    for (TComponent* c : all)
        if (!c->Marked && !FollowsParent(*c)) taken.insert(c->ShownDesignator());

    // The undo state is recorded before any designator changes.
    sheet.RecordUndo();
    std::vector<TAutoNumChange> changes;
    for (const TRunEntry& entry : run) {
        TComponent& c = *entry.Component;
        const QString key = CounterKey(c);
        // The counters live across sheets, so a prefix continues where the previous sheet left it;
        // options.Start applies only to a new key.
        qint32 n = counters.Next(key, options.Start);
        qint32 given;
        QString shown;
        do {
            given = n++;
            shown = ShownWith(c, given);
        } while (taken.contains(shown) && n < std::numeric_limits<qint32>::max());
        const QString before = c.ShownDesignator();
        c.SetDesignatorNumber(given);
        // Two prefixes can still meet in one text (R1 with 1 and R with 11).
        taken.insert(c.ShownDesignator());
        // The stored value is one past the number given, so the next component with this key
        // starts there.
        counters.Store(key, n);
        // Only components whose shown designator actually changed are reported.
        if (c.ShownDesignator() != before)
            changes.push_back({sheetIndex, before, c.ShownDesignator()});
    }
    // The run's marks are cleared, leaving no component marked after the pass.
    for (const TRunEntry& entry : run)
        entry.Component->Marked = false;
    // Called even when no designator changed.
    sheet.NoteChange();
    return changes;
}

std::vector<TAutoNumChange> RenumberSheets(TDocument& doc, std::vector<int> sheets,
                                           const TAutoNumOptions& options) {
    // Sorted and without duplicates, so each sheet is numbered once, in ascending order, with the
    // counters running on from sheet to sheet.
    std::sort(sheets.begin(), sheets.end());
    sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
    TAutoNumCounters counters;
    std::vector<TAutoNumChange> changes;
    for (int index : sheets) {
        // Indices outside the document are skipped.
        if (index < 0 || index >= doc.SheetCount()) continue;
        std::vector<TAutoNumChange> c = RenumberSheet(doc.Sheet(index), options, counters, index);
        // The document counts as modified only when some designator changed.
        if (!c.empty()) doc.Modified = true;
        changes.insert(changes.end(), c.begin(), c.end());
    }
    return changes;
}

bool HasMarkedComponents(const TSheet& sheet) {
    // Selected components are the "marked" ones that limit a run to the selection.
    for (const TComponent* c : SheetComponents(sheet))
        if (c->Selected) return true;
    return false;
}

bool RunAutoNumCommand(
    TDocument& doc, const std::function<bool(TAutoNumOptions& options, bool marked)>& askOptions) {
    TSheet* current = doc.CurrentSheet();
    if (!current) return false;
    const bool marked = HasMarkedComponents(*current);
    std::vector<int> sheets;
    // With a selection, or only one sheet, just the current sheet is numbered and no sheet choice
    // is offered.
    if (marked || doc.SheetCount() == 1) {
        sheets.push_back(doc.CurrentIndex());
    } else {
        std::vector<int> all;
        for (int i = 0; i < doc.SheetCount(); ++i)
            all.push_back(i);
        TDocumentHost fallback;
        // A document without a host asks a default-constructed host instead.
        TDocumentHost& host = doc.Host ? *doc.Host : fallback;
        // All sheets are offered, the current one chosen beforehand; an empty answer cancels.
        sheets = host.ChooseSheets(5700, all, {doc.CurrentIndex()});
        if (sheets.empty()) return false;
    }
    std::erase_if(
        sheets, [&](int i) { return i < 0 || i >= doc.SheetCount() || doc.Sheet(i).ReserveSheet; });
    if (sheets.empty()) return false;
    TAutoNumOptions options;
    options.OnlyMarked = marked;
    if (!askOptions(options, marked)) return false;
    // Without a selection the run is never limited to selected components, whatever the dialog
    // set.
    if (!marked) options.OnlyMarked = false;
    // The host shows itself busy for the length of the renumbering.
    if (doc.Host) doc.Host->SetBusy(true);
    RenumberSheets(doc, sheets, options);
    if (doc.Host) doc.Host->SetBusy(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Duplicates

std::vector<TDuplicateDesignator> FindDuplicateDesignators(const TDocument& doc) {
    std::vector<TDuplicateDesignator> out;
    for (int s = 0; s < doc.SheetCount(); ++s) {
        if (doc.Sheet(s).ReserveSheet) continue; // not part of the drawing, as for numbering
        std::map<QString, int> counts;           // sorted, so the report is stable
        for (const TComponent* c : SheetComponents(doc.Sheet(s))) {
            if (FollowsParent(*c)) continue;
            // Surrounding spaces do not make two designators differ, and empty ones are not
            // counted.
            const QString d = c->ShownDesignator().trimmed();
            if (!d.isEmpty()) ++counts[d];
        }
        for (const auto& [designator, count] : counts)
            if (count > 1) out.push_back({s, designator, count});
    }
    return out;
}
