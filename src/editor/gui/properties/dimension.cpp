// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/Bemassung.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
const TBemassung& dim(const TElement& e) {
    return static_cast<const TBemassung&>(e);
}
TBemassung& dim(TElement& e) {
    return static_cast<TBemassung&>(e);
}
constexpr qint32 kPrecisions[] = {1, 10, 100, 1000}; // 0 .. 3 decimals
} // namespace

TDimensionCategory::TDimensionCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Bemassung", TPropCategory::Dimension, 8820, host) {
    CB_ZeigeDurchmesser = Named(new QCheckBox, "CB_ZeigeDurchmesser");
    E_TolOben = Named(new QLineEdit, "E_TolOben");
    E_TolUnten = Named(new QLineEdit, "E_TolUnten");
    E_BemFixed = Named(new QLineEdit, "E_BemFixed");
    CB_BemAuto = Named(new QCheckBox, "CB_BemAuto");
    L_BemWert = Named(new QLabel, "L_BemWert");
    SE_Pfeilwinkel = Named(new TSpinEdit(5, 90), "SE_Pfeilwinkel");
    SE_PfeilLaenge = Named(new TSpinEdit(1, 1200), "SE_PfeilLaenge");
    CB_Nachkomma = Named(new QComboBox, "CB_Nachkomma");
    for (int i = 0; i < 4; ++i)
        CB_Nachkomma->addItem(QString::number(i));
    CB_PunktStattKomma = Named(new QCheckBox, "CB_PunktStattKomma");
    E_Prefix = Named(new QLineEdit, "E_Prefix");
    E_Suffix = Named(new QLineEdit, "E_Suffix");
    for (QLineEdit* e : {E_Prefix, E_Suffix})
        e->setMaxLength(99);
    P_FarbeHilfslinie = new TColorSwatch("P_FarbeHilfslinie");
    P_FarbeMasslinie = new TColorSwatch("P_FarbeMasslinie");
    Row(0, CB_ZeigeDurchmesser);
    Row(8822, E_TolOben);
    Row(8823, E_TolUnten);
    Row(8824, E_BemFixed);
    Row(0, CB_BemAuto);
    Row(8834, L_BemWert);
    Row(8826, SE_Pfeilwinkel);
    Row(8827, SE_PfeilLaenge);
    Row(8828, CB_Nachkomma);
    Row(0, CB_PunktStattKomma);
    Row(8830, E_Prefix);
    Row(8831, E_Suffix);
    Row(8832, P_FarbeHilfslinie);
    Row(8833, P_FarbeMasslinie);

    // Every change lays the dimension out again in the sheet's scale.
    auto apply = [this](auto value, auto get, auto set) {
        const double scale = m_host.Scale();
        Apply(
            value, get,
            [set, scale](TElement& e, const auto& v) {
                set(dim(e), v);
                RelayoutDimension(e, scale);
            },
            true);
    };
    auto check = [this, apply](QCheckBox* b, bool TBemassung::*field) {
        connect(b, &QCheckBox::clicked, this, [b, field, apply] {
            b->setTristate(false);
            apply(
                b->isChecked(), [field](const TElement& e) { return dim(e).*field; },
                [field](TBemassung& d, bool on) { d.*field = on; });
        });
    };
    check(CB_ZeigeDurchmesser, &TBemassung::ShowDiameter);
    check(CB_BemAuto, &TBemassung::AutoValue);
    check(CB_PunktStattKomma, &TBemassung::DecimalPoint);
    auto text = [this, apply](QLineEdit* edit, auto get, auto set) {
        connect(edit, &QLineEdit::editingFinished, this, [edit, get, set, apply] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            apply(edit->text(), get, set);
        });
    };
    text(
        E_BemFixed, [](const TElement& e) { return dim(e).FixedValue; },
        [](TBemassung& d, const QString& v) { d.FixedValue = v; });
    text(
        E_Prefix, [](const TElement& e) { return dim(e).Prefix; },
        [](TBemassung& d, const QString& v) { d.Prefix = v.left(99); });
    text(
        E_Suffix, [](const TElement& e) { return dim(e).Suffix; },
        [](TBemassung& d, const QString& v) { d.Suffix = v.left(99); });
    text(
        E_TolOben, [](const TElement& e) { return dim(e).TolUpper->SourceText; },
        [](TBemassung& d, const QString& v) { d.TolUpper->SetSourceText(v); });
    text(
        E_TolUnten, [](const TElement& e) { return dim(e).TolLower->SourceText; },
        [](TBemassung& d, const QString& v) { d.TolLower->SetSourceText(v); });
    auto spin = [this, apply](TSpinEdit* s, qint32 TBemassung::*field) {
        connect(s, &QSpinBox::valueChanged, this, [field, apply](int v) {
            apply(
                qint32(v), [field](const TElement& e) { return dim(e).*field; },
                [field](TBemassung& d, qint32 x) { d.*field = x; });
        });
    };
    spin(SE_Pfeilwinkel, &TBemassung::ArrowAngle);
    spin(SE_PfeilLaenge, &TBemassung::ArrowLength);
    connect(CB_Nachkomma, &QComboBox::activated, this, [apply](int i) {
        if (i < 0 || i > 3) return;
        apply(
            kPrecisions[i], [](const TElement& e) { return dim(e).Precision; },
            [](TBemassung& d, qint32 p) { d.Precision = p; });
    });
    auto colour = [this, apply](TColorSwatch* s, qint32 TBemassung::*field) {
        connect(s, &TColorSwatch::ColorChosen, this, [field, apply](qint32 c) {
            apply(
                c, [field](const TElement& e) { return dim(e).*field; },
                [field](TBemassung& d, qint32 x) { d.*field = x; });
        });
    };
    colour(P_FarbeHilfslinie, &TBemassung::ExtColor);
    colour(P_FarbeMasslinie, &TBemassung::DimColor);
}

void TDimensionCategory::Translate() {
    CB_ZeigeDurchmesser->setText(GetMessage(8821));
    CB_BemAuto->setText(GetMessage(8825));
    CB_PunktStattKomma->setText(GetMessage(8829));
    TPropertyCategory::Translate();
}

void TDimensionCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    auto check = [&](QCheckBox* b, bool TBemassung::*field) {
        const auto v =
            Gather<bool>(edited, t, [field](const TElement& e) { return dim(e).*field; });
        ShowCheck(b, v.Value, v.Mixed);
        return v.Count;
    };
    const int count = check(CB_ZeigeDurchmesser, &TBemassung::ShowDiameter);
    check(CB_BemAuto, &TBemassung::AutoValue);
    check(CB_PunktStattKomma, &TBemassung::DecimalPoint);
    auto text = [&](QLineEdit* edit, auto get) {
        const auto v = Gather<QString>(edited, t, get);
        ShowText(edit, v.Value, v.Mixed);
    };
    text(E_BemFixed, [](const TElement& e) { return dim(e).FixedValue; });
    text(E_Prefix, [](const TElement& e) { return dim(e).Prefix; });
    text(E_Suffix, [](const TElement& e) { return dim(e).Suffix; });
    text(E_TolOben, [](const TElement& e) { return dim(e).TolUpper->SourceText; });
    text(E_TolUnten, [](const TElement& e) { return dim(e).TolLower->SourceText; });
    const double scale = m_host.Scale();
    const auto measured = Gather<QString>(
        edited, t, [scale](const TElement& e) { return DimensionMeasured(e, scale); });
    L_BemWert->setText(measured.Mixed ? QString() : measured.Value);
    auto spin = [&](TSpinEdit* s, qint32 TBemassung::*field) {
        const auto v =
            Gather<qint32>(edited, t, [field](const TElement& e) { return dim(e).*field; });
        s->setValue(v.Value);
        MarkMixed(s, v.Mixed);
    };
    spin(SE_Pfeilwinkel, &TBemassung::ArrowAngle);
    spin(SE_PfeilLaenge, &TBemassung::ArrowLength);
    const auto precision =
        Gather<qint32>(edited, t, [](const TElement& e) { return dim(e).Precision; });
    int entry = -1;
    for (int i = 0; i < 4; ++i)
        if (kPrecisions[i] == precision.Value) entry = i;
    ShowEntry(CB_Nachkomma, entry, precision.Mixed);
    const auto ext = Gather<qint32>(edited, t, [](const TElement& e) { return dim(e).ExtColor; });
    P_FarbeHilfslinie->ShowColor(ext.Value, ext.Mixed);
    const auto line = Gather<qint32>(edited, t, [](const TElement& e) { return dim(e).DimColor; });
    P_FarbeMasslinie->ShowColor(line.Value, line.Mixed);
    SetCount(count);
}
