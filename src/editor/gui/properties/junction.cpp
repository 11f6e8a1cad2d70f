// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "elements/junctiondot.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {
// Builds and fills the property panel for junction dots: an automatic check box, a diameter spin,
// a five-entry size combo, a fill colour swatch and a reset button. The constructor lays these out
// as rows and connects each one to Apply or ApplyChange with a getter and setter lambda, so the
// edited elements are compared and written through the host. Fill goes the other way: it gathers
// each property over the edited elements of the category's types and shows a mixed state where
// they disagree. The dot casts rely on only elements of the category's types being handed to these
// lambdas.
const TJunctionDot& dot(const TElement& e) {
    return static_cast<const TJunctionDot&>(e);
}
TJunctionDot& dot(TElement& e) {
    return static_cast<TJunctionDot&>(e);
}
} // namespace

TJunctionCategory::TJunctionCategory(TPropertyHost& host)
    : TPropertyCategory("JunctionCategory", TPropCategory::Junction, 8450, host) {
    JunctionAutoCheck = Named(new QCheckBox, "JunctionAutoCheck");
    JunctionSizeSpin = Named(new TSpinEdit(1, 255), "JunctionSizeSpin");
    JunctionAutoSizeCombo = Named(new QComboBox, "JunctionAutoSizeCombo");
    // The combo row is the size index itself, so the entries XS to XL map to indexes 0 to 4, and
    // picking L passes 3 to SetAutomatic.
    for (const char* size : {"XS", "S", "M", "L", "XL"})
        JunctionAutoSizeCombo->addItem(QString::fromLatin1(size));
    JunctionColorSwatch = new TColorSwatch("JunctionColorSwatch");
    ResetJunctionButton = Named(new QPushButton, "ResetJunctionButton");
    Row(0, JunctionAutoCheck);
    Row(8452, JunctionSizeSpin);
    Row(8453, JunctionAutoSizeCombo);
    Row(8404, JunctionColorSwatch);
    Row(0, ResetJunctionButton);
    connect(JunctionAutoCheck, &QCheckBox::clicked, this, [this] {
        // A box shown partially checked for a mixed selection would otherwise keep cycling through
        // the partial state on later clicks; dropping tristate leaves the click as a plain on or
        // off.
        JunctionAutoCheck->setTristate(false);
        // Toggling passes the dot's current SizeIndex back to SetAutomatic, so switching automatic
        // on or off keeps the size each dot already had.
        Apply(
            JunctionAutoCheck->isChecked(), [](const TElement& e) { return dot(e).IsAutomatic(); },
            [](TElement& e, bool on) { dot(e).SetAutomatic(on, dot(e).SizeIndex()); }, true);
    });
    connect(JunctionSizeSpin, &QSpinBox::valueChanged, this, [this](int d) {
        Apply(
            qint32(d), [](const TElement& e) { return dot(e).Diameter; },
            [](TElement& e, qint32 v) { dot(e).SetDiameter(v); }, true);
    });
    connect(JunctionAutoSizeCombo, &QComboBox::activated, this, [this](int i) {
        // Only the size index is replaced; the automatic flag is read from the dot and written
        // back unchanged.
        Apply(
            i, [](const TElement& e) { return dot(e).SizeIndex(); },
            [](TElement& e, int v) { dot(e).SetAutomatic(dot(e).IsAutomatic(), v); }, true);
    });
    // The fill is the dot's colour.
    connect(JunctionColorSwatch, &TColorSwatch::ColorChosen, this, [this](qint32 c) {
        Apply(
            c, [](const TElement& e) { return e.FillColor; },
            [](TElement& e, qint32 v) { e.FillColor = v; });
    });
    connect(ResetJunctionButton, &QPushButton::clicked, this, [this] {
        ApplyChange(
            [](const TElement& e) {
                // Reset counts as a change only for dots whose diameter or size index differs from
                // the reset values, so a dot already at both is left out.
                return dot(e).Diameter != TJunctionDot::kResetDiameter ||
                       dot(e).SizeIndex() != TJunctionDot::kResetSizeIndex;
            },
            [](TElement& e) {
                dot(e).SetDiameter(TJunctionDot::kResetDiameter);
                // The automatic flag is kept; reset only touches diameter and size index.
                dot(e).SetAutomatic(dot(e).IsAutomatic(), TJunctionDot::kResetSizeIndex);
            },
            true);
    });
}

void TJunctionCategory::Translate() {
    JunctionAutoCheck->setText(GetMessage(8451));
    ResetJunctionButton->setText(GetMessage(8411));
    TPropertyCategory::Translate();
}

void TJunctionCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto autom =
        Gather<bool>(edited, t, [](const TElement& e) { return dot(e).IsAutomatic(); });
    ShowCheck(JunctionAutoCheck, autom.Value, autom.Mixed);
    const auto size = Gather<qint32>(edited, t, [](const TElement& e) { return dot(e).Diameter; });
    JunctionSizeSpin->setValue(size.Value);
    MarkMixed(JunctionSizeSpin, size.Mixed);
    const auto index = Gather<int>(edited, t, [](const TElement& e) { return dot(e).SizeIndex(); });
    ShowEntry(JunctionAutoSizeCombo, index.Value, index.Mixed);
    const auto colour = Gather<qint32>(edited, t, [](const TElement& e) { return e.FillColor; });
    JunctionColorSwatch->ShowColor(colour.Value, colour.Mixed);
    // An automatic dot takes its size from the wires.
    JunctionSizeSpin->setEnabled(!autom.Value || autom.Mixed);
    // The count comes from the automatic-flag gather; every gather here uses the same elements and
    // type mask.
    SetCount(autom.Count);
}
