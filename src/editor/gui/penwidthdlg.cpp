// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/penwidthdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPenWidthDlg::TPenWidthDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StrichstaerkeDlg"));
    WidthGroup = Named(new QGroupBox, "WidthGroup");
    FixedRadio = Named(new QRadioButton, "FixedRadio");
    WidthSpin = Named(new QSpinBox, "WidthSpin");
    // The fixed width runs from 0 to kMaxWidth in 1/10 mm, the percentage from kMinPercent to
    // kMaxPercent.
    WidthSpin->setRange(0, kMaxWidth);
    WidthUnitLabel = Named(new QLabel(QStringLiteral("[1/10 mm]")), "WidthUnitLabel");
    PercentRadio = Named(new QRadioButton, "PercentRadio");
    PercentSpin = Named(new QSpinBox, "PercentSpin");
    PercentSpin->setRange(kMinPercent, kMaxPercent);
    PercentUnitLabel = Named(new QLabel(QStringLiteral("%")), "PercentUnitLabel");
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    CancelButton = Named(new QPushButton, "CancelButton");
    OkButton->setDefault(true);

    auto* grid = new QGridLayout(WidthGroup);
    grid->addWidget(FixedRadio, 0, 0);
    grid->addWidget(WidthSpin, 0, 1);
    grid->addWidget(WidthUnitLabel, 0, 2);
    grid->addWidget(PercentRadio, 1, 0);
    grid->addWidget(PercentSpin, 1, 1);
    grid->addWidget(PercentUnitLabel, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WidthGroup);
    layout->addLayout(buttons);

    // Both radios are connected, and each toggle re-evaluates both spin boxes, so the spin box of
    // the mode not chosen is disabled.
    connect(FixedRadio, &QRadioButton::toggled, this, &TPenWidthDlg::UpdateEnabled);
    connect(PercentRadio, &QRadioButton::toggled, this, &TPenWidthDlg::UpdateEnabled);
    // Goes to this class's accept, which stores the controls into Values; QDialog::accept alone
    // would drop them.
    connect(OkButton, &QPushButton::clicked, this, &TPenWidthDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
    // The controls start from Values as initialised; Fill runs again on every showing.
    Fill();
}

void TPenWidthDlg::Translate() {
    setWindowTitle(GetMessage(7600));
    WidthGroup->setTitle(GetMessage(7601));
    FixedRadio->setText(GetMessage(7602));
    PercentRadio->setText(GetMessage(7603));
    CancelButton->setText(GetMessage(7604));
}

void TPenWidthDlg::showEvent(QShowEvent* event) {
    // What Cancel left in the controls goes: the dialog starts from the last confirmed choice.
    Fill();
    QDialog::showEvent(event);
}

// Both radios are set explicitly. setValue clamps a value outside a spin box's range to its
// nearest end, so an out-of-range field of Values shows clamped and is stored clamped on OK.
void TPenWidthDlg::Fill() {
    FixedRadio->setChecked(Values.Fixed);
    PercentRadio->setChecked(!Values.Fixed);
    WidthSpin->setValue(Values.Width);
    PercentSpin->setValue(Values.Percent);
    UpdateEnabled();
}

void TPenWidthDlg::accept() {
    // A value typed but not yet committed by the spin box counts.
    WidthSpin->interpretText();
    PercentSpin->interpretText();
    Values.Fixed = FixedRadio->isChecked();
    Values.Width = WidthSpin->value();
    Values.Percent = PercentSpin->value();
    // Values changes only here; Cancel or closing the window leaves it as it was.
    QDialog::accept();
}

void TPenWidthDlg::UpdateEnabled() {
    // Only the spin box of the checked mode is enabled.
    WidthSpin->setEnabled(FixedRadio->isChecked());
    PercentSpin->setEnabled(PercentRadio->isChecked());
}
