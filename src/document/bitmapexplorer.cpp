// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/bitmapexplorer.h"

#include "document/document.h"
#include "elements/group.h"
#include "elements/pixelbitmap.h"
#include "elements/geometry.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Pixels per inch along an edge; 0 for an edge of no length (or none at all).
double resolution(int pixels, double edge) {
    // The edge is measured in units of which 254 make an inch, so 600 pixels along an edge of 508
    // give 2 inches and 300 per inch.
    const double inches = edge / 254;
    // The negated test also catches NaN, and isfinite catches infinity, so neither reaches the
    // division.
    if (!(inches > 0) || !std::isfinite(inches)) return 0;
    return pixels / inches;
}

// Recurses into groups and tags each picture with the index of the sheet it lies on.
void collect(const TElementList& list, int sheet, std::vector<TBitmapEntry>& out) {
    for (const TElementPtr& e : list) {
        // The static casts rest on TypeCode alone.
        if (e->TypeCode == etPixelBitmap)
            out.push_back(DescribeBitmap(sheet, static_cast<TPixelBitmap&>(*e)));
        else if (e->TypeCode == etGroup) // component bodies are the component's own
            collect(static_cast<const TGroup&>(*e).Children, sheet, out);
    }
}

// Fills with dots up to width and leaves longer texts unchanged: "1,50 kB" (7 characters) at width
// 13 gets six dots.
QString padded(QString text, int width) {
    if (text.size() < width) text += QString(width - text.size(), QLatin1Char('.'));
    return text;
}

const QString kBullet = QStringLiteral("\u25CF ");

QString memoryNodeText(const TBitmapEntry& e, const QLocale& locale) {
    return kBullet + padded(BitmapSizeText(e.Memory, locale), 13) + QStringLiteral(" (") +
           BitmapResolutionText(e.DpiX, e.DpiY) + QLatin1Char(')');
}

QString dpiNodeText(const TBitmapEntry& e, const QLocale& locale) {
    return kBullet + padded(BitmapResolutionText(e.DpiX, e.DpiY), 8) + QStringLiteral("... (") +
           BitmapSizeText(e.Memory, locale) + QLatin1Char(')');
}

} // namespace

// Width pairs with the edge from corner 0 to corner 1, and height with the edge from corner 0 to
// corner 3.
TBitmapEntry DescribeBitmap(int sheet, TPixelBitmap& picture) {
    TBitmapEntry e;
    e.Sheet = sheet;
    e.Picture = &picture;
    e.Width = picture.Image().width();
    e.Height = picture.Image().height();
    e.Memory = picture.MemoryBytes();
    e.DpiX = picture.HorizontalDpi();
    e.DpiY = picture.VerticalDpi();
    e.ResolutionX = resolution(e.Width, Distance(picture.Corners[0], picture.Corners[1]));
    e.ResolutionY = resolution(e.Height, Distance(picture.Corners[0], picture.Corners[3]));
    return e;
}

std::vector<TBitmapEntry> CollectBitmaps(const TDocument& doc) {
    std::vector<TBitmapEntry> out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        collect(doc.Sheet(i).Elements, i, out);
    return out;
}

QString BitmapSizeText(qint64 bytes, const QLocale& locale) {
    // Below 1024 the exact byte count is shown, and above it two decimals: 1536 gives "1,50 kB"
    // with a comma locale. Group separators are left out of the number.
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" Byte");
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    if (bytes < 1048576) return plain.toString(bytes / 1024.0, 'f', 2) + QStringLiteral(" kB");
    return plain.toString(bytes / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

QString BitmapResolutionText(int dpiX, int dpiY) {
    // Both values are rounded to tens before comparing: 296 and 291 give 300 and 290, whose
    // difference of 10 shows "300 dpi". Since both are multiples of ten, the second form appears
    // only from a difference of 20.
    const auto tens = [](int v) { return qint64(RoundHalfEven(v / 10.0)) * 10; };
    const qint64 x = tens(dpiX), y = tens(dpiY);
    if (std::llabs(x - y) >= 11) return QStringLiteral("x=%1 dpi  y=%2 dpi").arg(x).arg(y);
    return QString::number(x) + QStringLiteral(" dpi");
}

std::vector<TBitmapNode> BuildBitmapTree(const TDocument& doc,
                                         const std::vector<TBitmapEntry>& entries, TBitmapSort sort,
                                         const QLocale& locale) {
    std::vector<TBitmapNode> nodes;
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Expects the entries grouped by sheet, as CollectBitmaps yields them. A new sheet node starts
    // whenever the sheet changes from the previous entry.
    if (sort == TBitmapSort::Sheet) {
        for (int i : order) {
            const int sheet = entries[size_t(i)].Sheet;
            // Entry briefly holds -1 - sheet (sheet 0 gives -1, sheet 2 gives -3) to spot the
            // change. The loop below then resets every sheet node to -1.
            if (nodes.empty() || nodes.back().Entry != -1 - sheet) {
                // The tab's caption; the number goes first when the tabs do not show it.
                QString caption = doc.SheetCaption(sheet);
                if (!doc.SheetPageNumbers)
                    caption = QString::number(sheet + 1) + QStringLiteral(": ") + caption;
                nodes.push_back({caption, -1 - sheet, {}});
            }
            nodes.back().Children.push_back({memoryNodeText(entries[size_t(i)], locale), i, {}});
        }
        for (TBitmapNode& n : nodes)
            n.Entry = -1;
        return nodes;
    }
    // The sort key is the memory in bytes, or the larger of the two dpi values.
    const auto key = [&](int i) -> qint64 {
        const TBitmapEntry& e = entries[size_t(i)];
        return sort == TBitmapSort::Memory ? e.Memory : std::max(e.DpiX, e.DpiY);
    };
    // Descending order. stable_sort keeps equal keys in document order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    for (int i : order) {
        const TBitmapEntry& e = entries[size_t(i)];
        nodes.push_back(
            {sort == TBitmapSort::Memory ? memoryNodeText(e, locale) : dpiNodeText(e, locale),
             i,
             {}});
    }
    return nodes;
}

// With ResolutionX 1200, ResolutionY 600 and maxDpi 300, r is 1200 and the factor is 4. A
// resolution equal to maxDpi gives 0.
double BitmapReductionFactor(const TBitmapEntry& entry, int maxDpi) {
    if (maxDpi <= 0) return 0;
    // A degenerate picture has no resolution on paper to bring down.
    if (!(entry.ResolutionX > 0) || !(entry.ResolutionY > 0)) return 0;
    const double r = std::max(entry.ResolutionX, entry.ResolutionY);
    return r > maxDpi ? r / maxDpi : 0;
}

bool ReduceBitmap(const TBitmapEntry& entry, int maxDpi) {
    const double f = BitmapReductionFactor(entry, maxDpi);
    // Returns false without calling ReduceResolution when no reduction is due. Recording an undo
    // step is left to the caller.
    return f > 0 && entry.Picture && entry.Picture->ReduceResolution(true, f);
}

int ReduceBitmaps(TDocument& doc, const std::vector<TBitmapEntry>& entries, int maxDpi,
                  const std::function<void(const TBitmapEntry&)>& reduced) {
    // Sheets that already received their undo step in this pass.
    std::set<int> recorded;
    int n = 0;
    for (const TBitmapEntry& e : entries) {
        const double f = BitmapReductionFactor(e, maxDpi);
        // Asked first, so a sheet whose pictures all stay records no step.
        if (!(f > 0) || !e.Picture || !e.Picture->ReduceResolution(false, f)) continue;
        TSheet& sheet = doc.Sheet(e.Sheet);
        // insert().second is true only the first time a sheet is seen, so each sheet records one
        // step.
        if (recorded.insert(e.Sheet).second) sheet.RecordUndo();
        // A picture is counted, noted and reported only when its pixels actually changed.
        if (!e.Picture->ReduceResolution(true, f)) continue;
        sheet.NoteChange();
        ++n;
        if (reduced) reduced(e);
    }
    // With no reduction at all the document's modified state is left untouched.
    if (n > 0) doc.Modified = true;
    return n;
}

const std::vector<int>& BitmapResolutionChoices() {
    // Ascending, as the explorer offers them.
    static const std::vector<int> choices = {100, 150, 200, 250, 300, 400, 500, 600, 700, 800, 900};
    return choices;
}
