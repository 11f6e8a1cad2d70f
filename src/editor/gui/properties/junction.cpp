// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "elements/lpunkt.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {
const TLoetpunkt& dot(const TElement& e) {
    return static_cast<const TLoetpunkt&>(e);
}
TLoetpunkt& dot(TElement& e) {
    return static_cast<TLoetpunkt&>(e);
}
} // namespace

TJunctionCategory::TJunctionCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Loetpunkt", TPropCategory::Junction, 8450, host) {
    CB_LP_Automatik = Named(new QCheckBox, "CB_LP_Automatik");
    SE_LP_Size = Named(new TSpinEdit(1, 255), "SE_LP_Size");
    CB_LP_AutoSize = Named(new QComboBox, "CB_LP_AutoSize");
    for (const char* size : {"XS", "S", "M", "L", "XL"})
        CB_LP_AutoSize->addItem(QString::fromLatin1(size));
    P_LP_Color = new TColorSwatch("P_LP_Color");
    B_LP_Default = Named(new QPushButton, "B_LP_Default");
    Row(0, CB_LP_Automatik);
    Row(8452, SE_LP_Size);
    Row(8453, CB_LP_AutoSize);
    Row(8404, P_LP_Color);
    Row(0, B_LP_Default);
    connect(CB_LP_Automatik, &QCheckBox::clicked, this, [this] {
        CB_LP_Automatik->setTristate(false);
        Apply(
            CB_LP_Automatik->isChecked(), [](const TElement& e) { return dot(e).IsAutomatic(); },
            [](TElement& e, bool on) { dot(e).SetAutomatic(on, dot(e).SizeIndex()); }, true);
    });
    connect(SE_LP_Size, &QSpinBox::valueChanged, this, [this](int d) {
        Apply(
            qint32(d), [](const TElement& e) { return dot(e).Diameter; },
            [](TElement& e, qint32 v) { dot(e).SetDiameter(v); }, true);
    });
    connect(CB_LP_AutoSize, &QComboBox::activated, this, [this](int i) {
        Apply(
            i, [](const TElement& e) { return dot(e).SizeIndex(); },
            [](TElement& e, int v) { dot(e).SetAutomatic(dot(e).IsAutomatic(), v); }, true);
    });
    // The fill is the dot's colour.
    connect(P_LP_Color, &TColorSwatch::ColorChosen, this, [this](qint32 c) {
        Apply(
            c, [](const TElement& e) { return e.FillColor; },
            [](TElement& e, qint32 v) { e.FillColor = v; });
    });
    connect(B_LP_Default, &QPushButton::clicked, this, [this] {
        ApplyChange(
            [](const TElement& e) {
                return dot(e).Diameter != TLoetpunkt::kResetDiameter ||
                       dot(e).SizeIndex() != TLoetpunkt::kResetSizeIndex;
            },
            [](TElement& e) {
                dot(e).SetDiameter(TLoetpunkt::kResetDiameter);
                dot(e).SetAutomatic(dot(e).IsAutomatic(), TLoetpunkt::kResetSizeIndex);
            },
            true);
    });
}

void TJunctionCategory::Translate() {
    CB_LP_Automatik->setText(GetMessage(8451));
    B_LP_Default->setText(GetMessage(8411));
    TPropertyCategory::Translate();
}

void TJunctionCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto autom =
        Gather<bool>(edited, t, [](const TElement& e) { return dot(e).IsAutomatic(); });
    ShowCheck(CB_LP_Automatik, autom.Value, autom.Mixed);
    const auto size = Gather<qint32>(edited, t, [](const TElement& e) { return dot(e).Diameter; });
    SE_LP_Size->setValue(size.Value);
    MarkMixed(SE_LP_Size, size.Mixed);
    const auto index = Gather<int>(edited, t, [](const TElement& e) { return dot(e).SizeIndex(); });
    ShowEntry(CB_LP_AutoSize, index.Value, index.Mixed);
    const auto colour = Gather<qint32>(edited, t, [](const TElement& e) { return e.FillColor; });
    P_LP_Color->ShowColor(colour.Value, colour.Mixed);
    // An automatic dot takes its size from the wires.
    SE_LP_Size->setEnabled(!autom.Value || autom.Mixed);
    SetCount(autom.Count);
}
