// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/clipboarddlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Puts the resolution and area groups side by side above an OK/cancel row. Both buttons close the
// dialog directly, with no check. 300 dpi and the all-elements choice are the initial picks, and
// later choices stay because the widgets keep their state between shows.
TClipboardDlg::TClipboardDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClipboardDlg"));
    OutputGroup = Named(new QGroupBox, "OutputGroup");
    ResolutionGroup = Named(new QGroupBox, "ResolutionGroup");
    AllRadio = Named(new QRadioButton, "AllRadio");
    SelectionRadio = Named(new QRadioButton, "SelectionRadio");
    Dpi75Radio = Named(new QRadioButton(QStringLiteral("75 dpi")), "Dpi75Radio");
    Dpi150Radio = Named(new QRadioButton(QStringLiteral("150 dpi")), "Dpi150Radio");
    Dpi300Radio = Named(new QRadioButton(QStringLiteral("300 dpi")), "Dpi300Radio");
    Dpi300Radio->setChecked(true);
    AllRadio->setChecked(true);
    auto* area = new QVBoxLayout(OutputGroup);
    area->addWidget(AllRadio);
    area->addWidget(SelectionRadio);
    auto* dpi = new QVBoxLayout(ResolutionGroup);
    // The three dpi radios share one group box, so Qt's auto-exclusive radios allow only one of
    // them to be checked.
    for (QRadioButton* b : {Dpi75Radio, Dpi150Radio, Dpi300Radio})
        dpi->addWidget(b);
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* groups = new QHBoxLayout;
    groups->addWidget(ResolutionGroup);
    groups->addWidget(OutputGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    Translate();
}

void TClipboardDlg::Translate() {
    setWindowTitle(GetMessage(6500));
    ResolutionGroup->setTitle(GetMessage(6501));
    OutputGroup->setTitle(GetMessage(6502));
    AllRadio->setText(GetMessage(6503));
    SelectionRadio->setText(GetMessage(6504));
    // Only the cancel button gets a translated caption; OK and the dpi texts are fixed.
    CancelButton->setText(GetMessage(6505));
}

// Resets the area on every call: with a selection the selection radio is picked, even if the user
// chose all elements last time.
void TClipboardDlg::Prepare(bool hasSelection) {
    SelectionRadio->setEnabled(hasSelection);
    (hasSelection ? SelectionRadio : AllRadio)->setChecked(true);
}

// Tests 75 and 150 in turn and falls back to 300, which matches the initial choice.
int TClipboardDlg::Resolution() const {
    if (Dpi75Radio->isChecked()) return 75;
    if (Dpi150Radio->isChecked()) return 150;
    return 300;
}

// Also requires the radio to be enabled, so a checked but disabled selection radio never counts as
// selection-only.
bool TClipboardDlg::SelectionOnly() const {
    return SelectionRadio->isChecked() && SelectionRadio->isEnabled();
}
