// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "editor/propertyfields.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>

// A fill style list, a colour swatch, a no-fill box and two hatch spins, each control applying its
// own element field.
TFillCategory::TFillCategory(TPropertyHost& host)
    : TPropertyCategory("FillCategory", TPropCategory::Fill, 8418, host) {
    FillStyleCombo = Named(new QComboBox, "FillStyleCombo");
    FillStyleCombo->setIconSize(kStylePictureSize);
    // Entry i stands for kFillStyleOrder[i]; entries carry pictures only, with no text.
    for (quint8 style : kFillStyleOrder)
        FillStyleCombo->addItem(FillStyleIcon(style), QString());
    FillColorSwatch = new TColorSwatch("FillColorSwatch");
    NoFillCheck = Named(new QCheckBox, "NoFillCheck");
    // Hatch width is limited to 1..100 and hatch distance to 10..500 by the spin boxes.
    HatchWidthSpin = Named(new TSpinEdit(1, 100), "HatchWidthSpin");
    HatchDistanceSpin = Named(new TSpinEdit(10, 500), "HatchDistanceSpin");
    Row(8419, FillStyleCombo);
    Row(8420, FillColorSwatch);
    Row(0, NoFillCheck);
    Row(8422, HatchWidthSpin);
    Row(8423, HatchDistanceSpin);
    connect(FillStyleCombo, &QComboBox::activated, this, [this](int i) {
        // Rejects -1 and any index past the style table.
        if (i < 0 || i >= int(std::size(kFillStyleOrder))) return;
        Apply(
            kFillStyleOrder[i], [](const TElement& e) { return e.FillStyle; },
            [](TElement& e, quint8 v) { e.FillStyle = v; });
    });
    // The colour is stored as the swatch packs it, red in the low byte.
    connect(FillColorSwatch, &TColorSwatch::ColorChosen, this, [this](qint32 c) {
        Apply(
            c, [](const TElement& e) { return e.FillColor; },
            [](TElement& e, qint32 v) { e.FillColor = v; });
    });
    connect(NoFillCheck, &QCheckBox::clicked, this, [this] {
        // A click ends the partial state a mixed Fill gave the box.
        NoFillCheck->setTristate(false);
        // Read after tristate is cleared, so it is plain on or off.
        const bool on = NoFillCheck->isChecked();
        // Setting it clears "Keine Linie": both together would leave nothing to see.
        ApplyChange([on](const TElement& e) { return e.NoFill != on || (on && e.NoLine); },
                    [on](TElement& e) { SetNoFill(e, on); });
    });
    // The new width goes into HatchWidth for each edited element.
    connect(HatchWidthSpin, &QSpinBox::valueChanged, this, [this](int v) {
        Apply(
            qint32(v), [](const TElement& e) { return e.HatchWidth; },
            [](TElement& e, qint32 w) { e.HatchWidth = w; });
    });
    connect(HatchDistanceSpin, &QSpinBox::valueChanged, this, [this](int v) {
        Apply(
            qint32(v), [](const TElement& e) { return e.HatchDistance; },
            [](TElement& e, qint32 w) { e.HatchDistance = w; });
    });
}

void TFillCategory::Translate() {
    NoFillCheck->setText(GetMessage(8421));
    TPropertyCategory::Translate();
}

void TFillCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto style = Gather<int>(edited, t, [](const TElement& e) { return int(e.FillStyle); });
    // FillStyleEntry turns the stored style back into a list index; an index outside the list
    // shows no entry.
    ShowEntry(FillStyleCombo, FillStyleEntry(style.Value), style.Mixed);
    const auto colour = Gather<qint32>(edited, t, [](const TElement& e) { return e.FillColor; });
    FillColorSwatch->ShowColor(colour.Value, colour.Mixed);
    const auto none = Gather<bool>(edited, t, [](const TElement& e) { return e.NoFill; });
    ShowCheck(NoFillCheck, none.Value, none.Mixed);
    const auto width = Gather<qint32>(edited, t, [](const TElement& e) { return e.HatchWidth; });
    HatchWidthSpin->setValue(width.Value);
    MarkMixed(HatchWidthSpin, width.Mixed);
    const auto dist = Gather<qint32>(edited, t, [](const TElement& e) { return e.HatchDistance; });
    HatchDistanceSpin->setValue(dist.Value);
    MarkMixed(HatchDistanceSpin, dist.Mixed);
    // The count comes from the style gather, which uses the same elements and filter as the
    // others.
    SetCount(style.Count);
}
