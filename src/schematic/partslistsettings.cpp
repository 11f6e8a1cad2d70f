// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/partslistsettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Largest designator column, as a multiple of the widest designator, that is kept.
constexpr double kMaxColumnFactor = 1000;

// One visitor serves reading and writing, so both see the same keys.
template <class S, class V> void visit(S& s, V& v) {
    // The keys mirror the controls. Int and Real carry their range, which the reader clamps to and
    // the writer ignores.
    v.Bool("CB_Werte", s.Merge);
    v.Bool("CB_Dateidaten", s.FileData);
    v.Bool("RB_Anzahl", s.ByFrequency);
    // Slots 0 to 3 are stored under CB_Z1 to CB_Z4.
    for (size_t k = 0; k < 4; ++k)
        v.Bool(k == 0 ? "CB_Z1" : k == 1 ? "CB_Z2" : k == 2 ? "CB_Z3" : "CB_Z4", s.Extra[k]);
    v.Bool("CB_Vert", s.VerticalLines);
    v.Bool("CB_Horz", s.HorizontalLines);
    v.Str("CB_Font", s.Font);
    v.Int("SE_FontSize", s.FontSize, 6, 48);
    v.Int("SE_Oben", s.TopMargin, 0, 99);
    v.Int("SE_Links", s.LeftMargin, 0, 99);
    v.Bool("RB_Quer", s.Landscape);
    // The column factor is kept between 1 and kMaxColumnFactor.
    v.Real("TrackBar1", s.ColumnFactor, 1, kMaxColumnFactor);
}

// The placement keys are visited on their own, so a separate reader can count how many of them
// were found.
template <class S, class V> void visitPlacement(S& s, V& v) {
    v.Int("WindowX", s.X, -100000, 100000);
    v.Int("WindowY", s.Y, -100000, 100000);
    v.Int("WindowW", s.W, 1, 100000);
    v.Int("WindowH", s.H, 1, 100000);
    v.Bool("WindowMax", s.Maximized);
}

// Found counts only the Bool and Int values that parsed; Str and Real are not counted. Keys are
// matched case-insensitively, and with duplicates the first pair wins.
struct TReader {
    const TPartsListKeyValues& Values;
    int Found = 0; // placement keys read

    const QString* find(const char* key) const {
        for (const auto& [k, v] : Values)
            if (k.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return &v;
        return nullptr;
    }
    // The value must be an integer, and any non-zero value means true. A text such as "true" does
    // not parse and keeps the default.
    void Bool(const char* key, bool& into) {
        const QString* v = find(key);
        if (!v) return;
        bool ok = false;
        const int n = v->trimmed().toInt(&ok);
        if (ok) {
            into = n != 0;
            ++Found;
        }
    }
    void Str(const char* key, QString& into) {
        // A blank value keeps the default; a non-blank one is stored trimmed.
        if (const QString* v = find(key); v && !v->trimmed().isEmpty()) into = v->trimmed();
    }
    void Int(const char* key, int& into, int low, int high) {
        const QString* v = find(key);
        if (!v) return;
        bool ok = false;
        const int n = v->trimmed().toInt(&ok);
        if (!ok) return;
        // A parsed number outside the range is clamped and still counts: "200" for SE_FontSize
        // gives 48.
        into = std::clamp(n, low, high);
        ++Found;
    }
    void Real(const char* key, double& into, double low, double high) {
        const QString* v = find(key);
        if (!v) return;
        bool ok = false;
        const double d = v->trimmed().toDouble(&ok);
        // NaN or infinity keeps the default instead of being clamped.
        if (ok && std::isfinite(d)) into = std::clamp(d, low, high);
    }
};

// The first pair matching the key case-insensitively is overwritten in place, and an unknown key
// is appended. Other pairs keep their order and values.
struct TWriter {
    TPartsListKeyValues& Values;

    void set(const char* key, const QString& value) {
        for (auto& [k, v] : Values)
            if (k.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
                v = value;
                return;
            }
        Values.emplace_back(QLatin1String(key), value);
    }
    // Booleans are stored as "1" or "0", which TReader reads back as integers.
    void Bool(const char* key, bool value) { set(key, value ? QStringLiteral("1") : QStringLiteral("0")); }
    void Str(const char* key, const QString& value) { set(key, value); }
    void Int(const char* key, int value, int, int) { set(key, QString::number(value)); }
    // Written with the C locale's point, whatever the interface language.
    void Real(const char* key, double value, double, double) {
        set(key, QString::number(value, 'g', 6));
    }
};

} // namespace

TPartsListWindowSettings ReadPartsListSettings(const TPartsListKeyValues& values) {
    TPartsListWindowSettings s;
    TReader r{values};
    // A fresh reader for the placement keeps p.Found free of the option keys.
    visit(s, r);
    TReader p{values};
    visitPlacement(s, p);
    // A placement counts only when all of it was stored.
    s.HasPlacement = p.Found == 5;
    // A partial placement, such as 4 of the 5 keys found, is discarded, and the defaults replace
    // any values read.
    if (!s.HasPlacement) {
        const TPartsListWindowSettings defaults;
        s.X = defaults.X;
        s.Y = defaults.Y;
        s.W = defaults.W;
        s.H = defaults.H;
        s.Maximized = defaults.Maximized;
    }
    return s;
}

void WritePartsListSettings(const TPartsListWindowSettings& s, TPartsListKeyValues& values) {
    TWriter w{values};
    TPartsListWindowSettings copy = s;
    visit(copy, w);
    // Placement keys are only written once a placement exists, so they stay absent until then.
    if (s.HasPlacement) visitPlacement(copy, w);
}
