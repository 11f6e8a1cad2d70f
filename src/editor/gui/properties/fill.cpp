// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "editor/propertyfields.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>

TFillCategory::TFillCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Fuellung", TPropCategory::Fill, 8418, host) {
    CB_FillStyle = Named(new QComboBox, "CB_FillStyle");
    CB_FillStyle->setIconSize(kStylePictureSize);
    for (quint8 style : kFillStyleOrder)
        CB_FillStyle->addItem(FillStyleIcon(style), QString());
    P_FillColor = new TColorSwatch("P_FillColor");
    CB_NoFill = Named(new QCheckBox, "CB_NoFill");
    SE_FillWidth = Named(new TSpinEdit(1, 100), "SE_FillWidth");
    SE_FillDistance = Named(new TSpinEdit(10, 500), "SE_FillDistance");
    Row(8419, CB_FillStyle);
    Row(8420, P_FillColor);
    Row(0, CB_NoFill);
    Row(8422, SE_FillWidth);
    Row(8423, SE_FillDistance);
    connect(CB_FillStyle, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= int(std::size(kFillStyleOrder))) return;
        Apply(
            kFillStyleOrder[i], [](const TElement& e) { return e.FillStyle; },
            [](TElement& e, quint8 v) { e.FillStyle = v; });
    });
    connect(P_FillColor, &TColorSwatch::ColorChosen, this, [this](qint32 c) {
        Apply(
            c, [](const TElement& e) { return e.FillColor; },
            [](TElement& e, qint32 v) { e.FillColor = v; });
    });
    connect(CB_NoFill, &QCheckBox::clicked, this, [this] {
        CB_NoFill->setTristate(false);
        const bool on = CB_NoFill->isChecked();
        // Setting it clears "Keine Linie": both together would leave nothing to see.
        ApplyChange([on](const TElement& e) { return e.NoFill != on || (on && e.NoLine); },
                    [on](TElement& e) { SetNoFill(e, on); });
    });
    connect(SE_FillWidth, &QSpinBox::valueChanged, this, [this](int v) {
        Apply(
            qint32(v), [](const TElement& e) { return e.HatchWidth; },
            [](TElement& e, qint32 w) { e.HatchWidth = w; });
    });
    connect(SE_FillDistance, &QSpinBox::valueChanged, this, [this](int v) {
        Apply(
            qint32(v), [](const TElement& e) { return e.HatchDistance; },
            [](TElement& e, qint32 w) { e.HatchDistance = w; });
    });
}

void TFillCategory::Translate() {
    CB_NoFill->setText(GetMessage(8421));
    TPropertyCategory::Translate();
}

void TFillCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto style = Gather<int>(edited, t, [](const TElement& e) { return int(e.FillStyle); });
    ShowEntry(CB_FillStyle, FillStyleEntry(style.Value), style.Mixed);
    const auto colour = Gather<qint32>(edited, t, [](const TElement& e) { return e.FillColor; });
    P_FillColor->ShowColor(colour.Value, colour.Mixed);
    const auto none = Gather<bool>(edited, t, [](const TElement& e) { return e.NoFill; });
    ShowCheck(CB_NoFill, none.Value, none.Mixed);
    const auto width = Gather<qint32>(edited, t, [](const TElement& e) { return e.HatchWidth; });
    SE_FillWidth->setValue(width.Value);
    MarkMixed(SE_FillWidth, width.Mixed);
    const auto dist = Gather<qint32>(edited, t, [](const TElement& e) { return e.HatchDistance; });
    SE_FillDistance->setValue(dist.Value);
    MarkMixed(SE_FillDistance, dist.Mixed);
    SetCount(style.Count);
}
