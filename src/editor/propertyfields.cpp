// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/propertyfields.h"

#include "elements/dimension.h"
#include "elements/contacttext.h"
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/textrect.h"
#include "elements/component.h"

#include <cmath>
#include <numbers>

void SetNoLine(TElement& e, bool on) {
    // Switching one flag on clears the other; switching it off touches only its own flag.
    e.NoLine = on;
    if (on) e.NoFill = false;
}

void SetNoFill(TElement& e, bool on) {
    e.NoFill = on;
    if (on) e.NoLine = false;
}

void SetPenStyle(TElement& e, int style) {
    // The style is clamped to 0..7 before it is narrowed to quint8.
    e.PenStyle = quint8(std::clamp(style, 0, 7));
    e.ShapePenStyle = e.PenStyle;
}

// Linear search through the panel order, returning the list index of the stored pattern.
int FillStyleEntry(int fillStyle) {
    for (int i = 0; i < int(std::size(kFillStyleOrder)); ++i)
        if (kFillStyleOrder[i] == fillStyle) return i;
    return -1;
}

double LineLength(const TElement& e) {
    // Works for any TLineBase. It sums the distances between consecutive points, so fewer than two
    // points give 0.
    const auto* l = dynamic_cast<const TLineBase*>(&e);
    if (!l) return 0;
    double sum = 0;
    for (size_t i = 1; i < l->Points.size(); ++i)
        sum += Distance(l->Points[i - 1], l->Points[i]);
    return sum;
}

int NodeCount(const TElement& e) {
    const auto* l = dynamic_cast<const TLineBase*>(&e);
    return l ? l->PointCount() : 0;
}

namespace {
// The text that carries the format: the element itself, or a dimension's value.
TText* formatText(TElement& e) {
    // The dimension is tested first, so its value label, not the dimension, carries the format.
    if (auto* d = dynamic_cast<TDimension*>(&e)) return d->ValueLabel.get();
    return dynamic_cast<TText*>(&e);
}
const TText* formatText(const TElement& e) {
    // The const overload casts away const only to share the lookup; it returns a const pointer and
    // writes nothing.
    return formatText(const_cast<TElement&>(e));
}
} // namespace

TTextFont TextFontOf(const TElement& e) {
    // The text box is tested first: it keeps its own Font and lays itself out by lines.
    if (const auto* b = dynamic_cast<const TTextRect*>(&e)) return b->Font;
    if (const TText* t = formatText(e)) return t->Font;
    return {};
}

void SetTextFont(TElement& e, const TTextFont& font) {
    if (auto* b = dynamic_cast<TTextRect*>(&e)) {
        b->Font = font;
        // A box's height is kept at least 1. The text branch passes the height unchanged.
        b->Font.Height = std::max(font.Height, 1);
        b->LayoutLines();
    } else if (TText* t = formatText(e)) {
        // The source text and alignment are passed back unchanged, so only the format changes.
        t->SetTextAndFormat(t->SourceText, font, t->Alignment, font.Height);
    }
}

int PanelAlignmentOf(const TElement& e) {
    if (const auto* b = dynamic_cast<const TTextRect*>(&e))
        return b->BoxAlignment == baCenter ? 1 : b->BoxAlignment == baRight ? 2 : 0;
    if (const TText* t = formatText(e)) return std::clamp(int(t->Alignment), 0, 2);
    return 0;
}

void SetPanelAlignment(TElement& e, int alignment) {
    // Out-of-range input goes to the nearest end: -3 becomes left, 9 becomes right.
    alignment = std::clamp(alignment, 0, 2);
    if (auto* b = dynamic_cast<TTextRect*>(&e)) {
        b->BoxAlignment = alignment == 1 ? baCenter : alignment == 2 ? baRight : baLeft;
        b->LayoutLines();
    } else if (TText* t = formatText(e)) {
        t->SetTextAndFormat(t->SourceText, t->Font, alignment, t->Font.Height);
    }
}

bool TextFillOf(const TElement& e) {
    if (const auto* b = dynamic_cast<const TTextRect*>(&e)) return b->Fill;
    const TText* t = formatText(e);
    // An element that has neither a box nor a format text reads as unfilled.
    return t && t->Fill;
}

void SetTextFill(TElement& e, bool on) {
    if (auto* b = dynamic_cast<TTextRect*>(&e))
        b->Fill = on;
    else if (TText* t = formatText(e))
        t->Fill = on;
}

qint32 TextFillColorOf(const TElement& e) {
    if (const auto* b = dynamic_cast<const TTextRect*>(&e)) return b->FillColorText;
    const TText* t = formatText(e);
    // Other types read as clWhite.
    return t ? t->FillColorText : clWhite;
}

void SetTextFillColor(TElement& e, qint32 color) {
    if (auto* b = dynamic_cast<TTextRect*>(&e))
        b->FillColorText = color;
    else if (TText* t = formatText(e))
        t->FillColorText = color;
}

// A box is turned upright and laid out again. A text is normalized against the sheet size. Any
// other type stays unchanged.
void NormalizeText(TElement& e, double sheetWidth, double sheetHeight) {
    if (auto* b = dynamic_cast<TTextRect*>(&e)) {
        b->MakeUpright();
        b->LayoutLines();
    } else if (auto* t = dynamic_cast<TText*>(&e)) {
        t->Normalize(sheetWidth, sheetHeight);
    }
}

void SetTextSource(TElement& e, const QString& text) {
    if (auto* t = dynamic_cast<TText*>(&e))
        t->SetTextAndFormat(text.left(254), t->Font, t->Alignment, t->Font.Height);
}

void SetBoxLines(TElement& e, const QStringList& lines) {
    if (auto* b = dynamic_cast<TTextRect*>(&e)) {
        b->Lines = lines;
        b->LayoutLines();
    }
}

QString ComponentValueOf(const TElement& e) {
    const auto* c = dynamic_cast<const TComponent*>(&e);
    return c ? c->ValueLabel->SourceText : QString();
}

QString ComponentDesignatorOf(const TElement& e) {
    const auto* c = dynamic_cast<const TComponent*>(&e);
    if (!c) return {};
    // With numbering on, the stored prefix is returned. Without it, the label's whole source text
    // is the designator.
    return c->AutoNum ? c->Designator : c->DesignatorLabel->SourceText;
}

void SetComponentDesignator(TElement& e, const QString& designator) {
    auto* c = dynamic_cast<TComponent*>(&e);
    if (!c) return;
    if (c->AutoNum) {
        // The prefix is cut to 200 characters. The current number is then set again rather than
        // changed.
        c->Designator = designator.left(200);
        c->SetDesignatorNumber(c->DesignatorNumber);
    } else {
        // Without numbering the label is the designator; the stored prefix stays for later.
        TText& l = *c->DesignatorLabel;
        l.SetTextAndFormat(designator.left(200), l.Font, l.Alignment, l.Font.Height);
    }
}

void SetComponentValue(TElement& e, const QString& value) {
    auto* c = dynamic_cast<TComponent*>(&e);
    if (!c) return;
    TText& l = *c->ValueLabel;
    l.SetTextAndFormat(value, l.Font, l.Alignment, l.Font.Height);
}

void SetComponentAutoNum(TElement& e, bool on) {
    auto* c = dynamic_cast<TComponent*>(&e);
    if (!c) return;
    c->AutoNum = on;
    // Only switching on sets the number again. Switching off leaves the label text, which
    // ComponentDesignatorOf then returns as the designator.
    if (on) c->SetDesignatorNumber(c->DesignatorNumber);
}

QString ContactNameOf(const TElement& e) {
    const auto* k = dynamic_cast<const TContactText*>(&e);
    return k ? k->ContactName : QString();
}

void SetContactName(TElement& e, const QString& name) {
    auto* k = dynamic_cast<TContactText*>(&e);
    if (!k) return;
    // The name is cut to 254 characters.
    k->ContactName = name.left(254);
    // While names are shown the name is what is laid out.
    if (k->NamesShown()) k->SetTextAndFormat(k->ContactName, k->Font, k->Alignment, k->Font.Height);
}

QString ContactTextOf(const TElement& e) {
    const auto* k = dynamic_cast<const TContactText*>(&e);
    return k ? k->CurrentContactText() : QString();
}

void SetContactText(TElement& e, const QString& text) {
    auto* k = dynamic_cast<TContactText*>(&e);
    if (!k) return;
    // While names are shown, the text is only stored. Otherwise it is laid out directly as the
    // label's source.
    if (k->NamesShown())
        k->ContactText = text.left(254);
    else
        k->SetTextAndFormat(text.left(254), k->Font, k->Alignment, k->Font.Height);
}

QString DimensionMeasured(const TElement& e, double scale) {
    const auto* d = dynamic_cast<const TDimension*>(&e);
    if (!d) return {};
    if (d->AutoValue) return d->NumberText(scale);
    // The number the geometry gives, as if the value were not fixed.
    auto& m = const_cast<TDimension&>(*d);
    m.AutoValue = true;
    const QString v = m.NumberText(scale);
    m.AutoValue = false;
    return v;
}

void RelayoutDimension(TElement& e, double scale) {
    auto* d = dynamic_cast<TDimension*>(&e);
    if (!d) return;
    // The value is updated before Layout, so the layout measures the new label.
    d->UpdateValue(scale);
    d->Layout();
}

double EllipseDiameter(const TElement& e, bool x) {
    const auto* k = dynamic_cast<const TEllipse*>(&e);
    if (!k) return 0;
    const TEllipse::TRadii r = k->Radii();
    return 2 * (x ? r.X : r.Y);
}

void SetEllipseDiameter(TElement& e, bool x, double diameter) {
    auto* k = dynamic_cast<TEllipse*>(&e);
    if (!k || !std::isfinite(diameter)) return;
    if (x)
        k->SetRadiusX(diameter / 2);
    else
        k->SetRadiusY(diameter / 2);
}

double EllipseAngle(const TElement& e, bool start) {
    const auto* k = dynamic_cast<const TEllipse*>(&e);
    if (!k) return 0;
    // Radians become degrees wrapped into [0, 360) and rounded to two decimals. Example: -π/2
    // gives -90, which shows as 270.
    double deg = (start ? k->StartAngle : k->StopAngle) * 180.0 / std::numbers::pi;
    deg = std::fmod(deg, 360.0);
    if (deg < 0) deg += 360;
    return std::nearbyint(deg * 100) / 100;
}

void SetEllipseAngle(TElement& e, bool start, double degrees) {
    auto* k = dynamic_cast<TEllipse*>(&e);
    if (!k || !std::isfinite(degrees)) return;
    // fmod keeps the sign, so -90 is stored as -π/2 and reads back as 270. Grips are updated after
    // the stored angle changes.
    const float rad = float(std::fmod(degrees, 360.0) * std::numbers::pi / 180.0);
    (start ? k->StartAngle : k->StopAngle) = rad;
    k->UpdateGrips();
}

TRPoint ShapeCenter(const TElement& e) {
    if (const auto* k = dynamic_cast<const TEllipse*>(&e)) return k->Center;
    if (const auto* r = dynamic_cast<const TRectangle*>(&e)) return r->Center;
    return {};
}

void SetShapeCenter(TElement& e, bool x, double value) {
    if (!std::isfinite(value)) return;
    const TRPoint c = ShapeCenter(e);
    // The element moves by the difference between the value and the current centre coordinate.
    // Example: centre x 300 and value 450 give a move of (150, 0).
    const float d = float(value - (x ? c.X : c.Y));
    e.MoveBy(x ? TRPoint{d, 0} : TRPoint{0, d});
}
