// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/selection.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The list's order: "Oben-Links", "Oben-Rechts", "Unten-Links", "Unten-Rechts", "Mittelpunkt".
constexpr int kReferenceMessages[] = {2700, 2702, 2701, 2703, 2810};
} // namespace

// Builds the X and Y fields straight into grid rows 0 and 1, each with a literal label beside it.
// The reference combo, group switch and align button then follow through Row. The combo gets five
// items with empty texts and starts on item 0. Translate fills in the item texts later, so the
// fields work before any language is loaded.
TPositionCategory::TPositionCategory(TPropertyHost& host)
    : TPropertyCategory("PositionCategory", TPropCategory::Position, 8425, host) {
    PositionXField = new TNumberField("PositionXField");
    PositionYField = new TNumberField("PositionYField");
    PositionReferenceCombo = Named(new QComboBox, "PositionReferenceCombo");
    // The item count must match kReferenceMessages, because Translate writes the texts by the same
    // index and Reference clamps to 0..4.
    for (int i = 0; i < 5; ++i)
        PositionReferenceCombo->addItem(QString());
    PositionReferenceCombo->setCurrentIndex(0);
    PositionAsGroupCheck = Named(new QCheckBox, "PositionAsGroupCheck");
    PositionAlignButton = Named(new QPushButton, "PositionAlignButton");
    auto* x = new QLabel(QStringLiteral("X:"));
    auto* y = new QLabel(QStringLiteral("Y:"));
    Grid()->addWidget(x, 0, 0);
    Grid()->addWidget(PositionXField, 0, 1);
    Grid()->addWidget(y, 1, 0);
    Grid()->addWidget(PositionYField, 1, 1);
    Row(8426, PositionReferenceCombo);
    Row(0, PositionAsGroupCheck);
    Row(0, PositionAlignButton);
    // Both coordinate fields share Entered; the first argument picks the axis: true for X, false
    // for Y.
    connect(PositionXField, &TNumberField::Entered, this, [this](double v) { Entered(true, v); });
    connect(PositionYField, &TNumberField::Entered, this, [this](double v) { Entered(false, v); });
    // The reference and the group switch only change what is shown.
    connect(PositionReferenceCombo, &QComboBox::activated, this, [this] { Fill(m_host.Edit().Edited()); });
    connect(PositionAsGroupCheck, &QCheckBox::toggled, this, [this] { Fill(m_host.Edit().Edited()); });
    // The point sent is the button's bottom-left corner in global screen coordinates, so a
    // listener can open something directly below the button.
    connect(PositionAlignButton, &QPushButton::clicked, this, [this] {
        Q_EMIT AlignRequested(PositionAlignButton->mapToGlobal(PositionAlignButton->rect().bottomLeft()));
    });
}

void TPositionCategory::Translate() {
    for (int i = 0; i < 5; ++i)
        PositionReferenceCombo->setItemText(i, GetMessage(kReferenceMessages[i]));
    PositionAsGroupCheck->setText(GetMessage(8427));
    PositionAlignButton->setText(GetMessage(4016));
    TPropertyCategory::Translate();
}

// The clamp also catches the -1 a combo reports when no item is current, so Reference then gives
// TPosReference(0). Index 3, for example, passes through unchanged.
TPosReference TPositionCategory::Reference() const {
    const int i = std::clamp(PositionReferenceCombo->currentIndex(), 0, 4);
    return TPosReference(i);
}

// The point shown is one corner or the centre of a box. When the group switch is on, the box is
// the bounds of the whole edited set; when it is off, it is only the first element's geometric
// bounds. An empty list sets the count to 0 and leaves the fields as they were.
void TPositionCategory::Fill(const std::vector<TElement*>& edited) {
    SetCount(int(edited.size()));
    if (edited.empty()) return;
    const double scale = m_host.Scale();
    const TRRect box = PositionAsGroupCheck->isChecked() ? SelectionBounds(edited, true)
                                                     : GeometricBounds(*edited.front());
    const TRPoint ref = ReferencePoint(box, Reference());
    // The limits are set again on every fill because the host's scale can change between fills. At
    // scale 2, for example, both fields accept 0..2400.
    for (TNumberField* f : {PositionXField, PositionYField})
        f->SetLimits(0, scale * 1200);
    PositionXField->ShowValue(ShownLength(ref.X, scale));
    PositionYField->ShowValue(ShownLength(ref.Y, scale));
}

// While the host is filling, values that reach here are ignored, so a value shown by a fill is
// never written back to the elements.
void TPositionCategory::Entered(bool horizontal, double shown) {
    if (m_host.Filling()) return;
    const double world = WorldLength(shown, m_host.Scale());
    // MoveTo receives the same reference and group switch that Fill used, so the entered number
    // moves exactly the point that was displayed. When MoveTo reports no change, the refill puts
    // the elements' real value back into the field.
    if (m_host.Edit().MoveTo(horizontal, world, Reference(), PositionAsGroupCheck->isChecked()))
        m_host.Changed(true);
    else
        Fill(m_host.Edit().Edited());
}
