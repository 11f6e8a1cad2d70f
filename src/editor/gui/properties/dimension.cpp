// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/dimension.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Casts used by every getter and setter below; they assume the element is a TDimension.
const TDimension& dim(const TElement& e) {
    return static_cast<const TDimension&>(e);
}
TDimension& dim(TElement& e) {
    return static_cast<TDimension&>(e);
}
// The combo's entry index picks the value stored in Precision, so entry 2 stores 100.
constexpr qint32 kPrecisions[] = {1, 10, 100, 1000}; // 0 .. 3 decimals
} // namespace

// Builds one row per dimension property and routes every control through the apply helper, so each
// change is followed by a relayout.
TDimensionCategory::TDimensionCategory(TPropertyHost& host)
    : TPropertyCategory("DimensionCategory", TPropCategory::Dimension, 8820, host) {
    DiameterSignCheck = Named(new QCheckBox, "DiameterSignCheck");
    UpperToleranceEdit = Named(new QLineEdit, "UpperToleranceEdit");
    LowerToleranceEdit = Named(new QLineEdit, "LowerToleranceEdit");
    DimensionFixedValueEdit = Named(new QLineEdit, "DimensionFixedValueEdit");
    DimensionAutoCheck = Named(new QCheckBox, "DimensionAutoCheck");
    DimensionValueLabel = Named(new QLabel, "DimensionValueLabel");
    // The spin boxes limit the arrow angle to 5..90 and the arrow length to 1..1200.
    ArrowAngleSpin = Named(new TSpinEdit(5, 90), "ArrowAngleSpin");
    ArrowLengthSpin = Named(new TSpinEdit(1, 1200), "ArrowLengthSpin");
    DecimalsCombo = Named(new QComboBox, "DecimalsCombo");
    // Entries read 0 to 3, and their indices match kPrecisions.
    for (int i = 0; i < 4; ++i)
        DecimalsCombo->addItem(QString::number(i));
    DecimalPointCheck = Named(new QCheckBox, "DecimalPointCheck");
    DimensionPrefixEdit = Named(new QLineEdit, "DimensionPrefixEdit");
    DimensionSuffixEdit = Named(new QLineEdit, "DimensionSuffixEdit");
    for (QLineEdit* e : {DimensionPrefixEdit, DimensionSuffixEdit})
        e->setMaxLength(99);
    ExtensionLineColorSwatch = new TColorSwatch("ExtensionLineColorSwatch");
    DimensionLineColorSwatch = new TColorSwatch("DimensionLineColorSwatch");
    Row(0, DiameterSignCheck);
    Row(8822, UpperToleranceEdit);
    Row(8823, LowerToleranceEdit);
    Row(8824, DimensionFixedValueEdit);
    Row(0, DimensionAutoCheck);
    Row(8834, DimensionValueLabel);
    Row(8826, ArrowAngleSpin);
    Row(8827, ArrowLengthSpin);
    Row(8828, DecimalsCombo);
    Row(0, DecimalPointCheck);
    Row(8830, DimensionPrefixEdit);
    Row(8831, DimensionSuffixEdit);
    Row(8832, ExtensionLineColorSwatch);
    Row(8833, DimensionLineColorSwatch);

    // Every change lays the dimension out again in the sheet's scale.
    auto apply = [this](auto value, auto get, auto set) {
        // The scale is read once, when the change is made, and captured by value into the setter.
        const double scale = m_host.Scale();
        Apply(
            value, get,
            [set, scale](TElement& e, const auto& v) {
                set(dim(e), v);
                // Runs for each element right after its value is set, so that element's layout
                // follows the new value.
                RelayoutDimension(e, scale);
            },
            true);
    };
    auto check = [this, apply](QCheckBox* b, bool TDimension::*field) {
        connect(b, &QCheckBox::clicked, this, [b, field, apply] {
            // A click ends the partial state a mixed Fill gave the box; from then on it only
            // toggles on and off.
            b->setTristate(false);
            apply(
                b->isChecked(), [field](const TElement& e) { return dim(e).*field; },
                [field](TDimension& d, bool on) { d.*field = on; });
        });
    };
    check(DiameterSignCheck, &TDimension::ShowDiameter);
    check(DimensionAutoCheck, &TDimension::AutoValue);
    check(DecimalPointCheck, &TDimension::DecimalPoint);
    auto text = [this, apply](QLineEdit* edit, auto get, auto set) {
        connect(edit, &QLineEdit::editingFinished, this, [edit, get, set, apply] {
            // Leaving the field without typing applies nothing.
            if (!edit->isModified()) return;
            // Cleared first, so a following editingFinished does not apply the same text again.
            edit->setModified(false);
            apply(edit->text(), get, set);
        });
    };
    text(
        DimensionFixedValueEdit, [](const TElement& e) { return dim(e).FixedValue; },
        [](TDimension& d, const QString& v) { d.FixedValue = v; });
    // The setter cuts the text to 99 characters, as the field does.
    text(
        DimensionPrefixEdit, [](const TElement& e) { return dim(e).Prefix; },
        [](TDimension& d, const QString& v) { d.Prefix = v.left(99); });
    text(
        DimensionSuffixEdit, [](const TElement& e) { return dim(e).Suffix; },
        [](TDimension& d, const QString& v) { d.Suffix = v.left(99); });
    // Tolerances are edited as their source text, handed to SetSourceText.
    text(
        UpperToleranceEdit, [](const TElement& e) { return dim(e).TolUpper->SourceText; },
        [](TDimension& d, const QString& v) { d.TolUpper->SetSourceText(v); });
    text(
        LowerToleranceEdit, [](const TElement& e) { return dim(e).TolLower->SourceText; },
        [](TDimension& d, const QString& v) { d.TolLower->SetSourceText(v); });
    auto spin = [this, apply](TSpinEdit* s, qint32 TDimension::*field) {
        // The spin box's own range bounds v, which is stored unchanged into the chosen field.
        connect(s, &QSpinBox::valueChanged, this, [field, apply](int v) {
            apply(
                qint32(v), [field](const TElement& e) { return dim(e).*field; },
                [field](TDimension& d, qint32 x) { d.*field = x; });
        });
    };
    spin(ArrowAngleSpin, &TDimension::ArrowAngle);
    spin(ArrowLengthSpin, &TDimension::ArrowLength);
    connect(DecimalsCombo, &QComboBox::activated, this, [apply](int i) {
        // Ignores -1 and any index outside kPrecisions.
        if (i < 0 || i > 3) return;
        apply(
            kPrecisions[i], [](const TElement& e) { return dim(e).Precision; },
            [](TDimension& d, qint32 p) { d.Precision = p; });
    });
    auto colour = [this, apply](TColorSwatch* s, qint32 TDimension::*field) {
        // The colour arrives packed by the swatch, red in the low byte.
        connect(s, &TColorSwatch::ColorChosen, this, [field, apply](qint32 c) {
            apply(
                c, [field](const TElement& e) { return dim(e).*field; },
                [field](TDimension& d, qint32 x) { d.*field = x; });
        });
    };
    colour(ExtensionLineColorSwatch, &TDimension::ExtColor);
    colour(DimensionLineColorSwatch, &TDimension::DimColor);
}

// These three boxes are placed with caption 0, so their own text carries the caption.
void TDimensionCategory::Translate() {
    DiameterSignCheck->setText(GetMessage(8821));
    DimensionAutoCheck->setText(GetMessage(8825));
    DecimalPointCheck->setText(GetMessage(8829));
    TPropertyCategory::Translate();
}

// Gathers each property over the edited elements of this category's types and shows its common
// value or a mixed state.
void TDimensionCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    auto check = [&](QCheckBox* b, bool TDimension::*field) {
        const auto v =
            Gather<bool>(edited, t, [field](const TElement& e) { return dim(e).*field; });
        ShowCheck(b, v.Value, v.Mixed);
        return v.Count;
    };
    // The count comes from the first gather; each gather uses the same elements and filter.
    const int count = check(DiameterSignCheck, &TDimension::ShowDiameter);
    check(DimensionAutoCheck, &TDimension::AutoValue);
    check(DecimalPointCheck, &TDimension::DecimalPoint);
    auto text = [&](QLineEdit* edit, auto get) {
        const auto v = Gather<QString>(edited, t, get);
        ShowText(edit, v.Value, v.Mixed);
    };
    text(DimensionFixedValueEdit, [](const TElement& e) { return dim(e).FixedValue; });
    text(DimensionPrefixEdit, [](const TElement& e) { return dim(e).Prefix; });
    text(DimensionSuffixEdit, [](const TElement& e) { return dim(e).Suffix; });
    text(UpperToleranceEdit, [](const TElement& e) { return dim(e).TolUpper->SourceText; });
    text(LowerToleranceEdit, [](const TElement& e) { return dim(e).TolLower->SourceText; });
    const double scale = m_host.Scale();
    const auto measured = Gather<QString>(
        edited, t, [scale](const TElement& e) { return DimensionMeasured(e, scale); });
    // The measured value shows only when all elements agree; differing values leave the label
    // empty.
    DimensionValueLabel->setText(measured.Mixed ? QString() : measured.Value);
    auto spin = [&](TSpinEdit* s, qint32 TDimension::*field) {
        const auto v =
            Gather<qint32>(edited, t, [field](const TElement& e) { return dim(e).*field; });
        s->setValue(v.Value);
        MarkMixed(s, v.Mixed);
    };
    spin(ArrowAngleSpin, &TDimension::ArrowAngle);
    spin(ArrowLengthSpin, &TDimension::ArrowLength);
    const auto precision =
        Gather<qint32>(edited, t, [](const TElement& e) { return dim(e).Precision; });
    int entry = -1;
    // Finds the entry with the gathered precision, so 1000 gives entry 3; a precision not in the
    // table leaves -1, which ShowEntry shows as no entry.
    for (int i = 0; i < 4; ++i)
        if (kPrecisions[i] == precision.Value) entry = i;
    ShowEntry(DecimalsCombo, entry, precision.Mixed);
    const auto ext = Gather<qint32>(edited, t, [](const TElement& e) { return dim(e).ExtColor; });
    ExtensionLineColorSwatch->ShowColor(ext.Value, ext.Mixed);
    const auto line = Gather<qint32>(edited, t, [](const TElement& e) { return dim(e).DimColor; });
    DimensionLineColorSwatch->ShowColor(line.Value, line.Mixed);
    // Reports the count taken from the diameter sign gather.
    SetCount(count);
}
