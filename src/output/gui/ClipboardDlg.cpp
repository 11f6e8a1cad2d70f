// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/ClipboardDlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds a resolution group (75, 150, 300 dpi) and an area group (all or selected), with
// resolution on the left. Translate fills in the language-dependent texts. The dpi labels and OK
// stay fixed.
TClipboardDlg::TClipboardDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClipboardDlg"));
    GroupBox1 = Named(new QGroupBox, "GroupBox1");
    GroupBox2 = Named(new QGroupBox, "GroupBox2");
    RB_Alles = Named(new QRadioButton, "RB_Alles");
    RB_Markierung = Named(new QRadioButton, "RB_Markierung");
    RB_75 = Named(new QRadioButton(QStringLiteral("75 dpi")), "RB_75");
    RB_150 = Named(new QRadioButton(QStringLiteral("150 dpi")), "RB_150");
    RB_300 = Named(new QRadioButton(QStringLiteral("300 dpi")), "RB_300");
    // Starts at 300 dpi and the whole drawing. Prepare may later move the area choice.
    RB_300->setChecked(true);
    RB_Alles->setChecked(true);
    auto* area = new QVBoxLayout(GroupBox1);
    area->addWidget(RB_Alles);
    area->addWidget(RB_Markierung);
    auto* dpi = new QVBoxLayout(GroupBox2);
    for (QRadioButton* b : {RB_75, RB_150, RB_300})
        dpi->addWidget(b);
    OKBtn = Named(new QPushButton(QStringLiteral("OK")), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton, "CancelBtn");
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox2);
    groups->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    Translate();
}

void TClipboardDlg::Translate() {
    setWindowTitle(GetMessage(6500));
    GroupBox2->setTitle(GetMessage(6501));
    GroupBox1->setTitle(GetMessage(6502));
    RB_Alles->setText(GetMessage(6503));
    RB_Markierung->setText(GetMessage(6504));
    CancelBtn->setText(GetMessage(6505));
}

// The selection button is usable only when something is selected. The dialog then opens on the
// selection, otherwise on all elements, while the resolution keeps whatever was checked before.
void TClipboardDlg::Prepare(bool hasSelection) {
    RB_Markierung->setEnabled(hasSelection);
    (hasSelection ? RB_Markierung : RB_Alles)->setChecked(true);
}

int TClipboardDlg::Resolution() const {
    if (RB_75->isChecked()) return 75;
    if (RB_150->isChecked()) return 150;
    // Anything other than 75 or 150 counts as 300.
    return 300;
}

bool TClipboardDlg::SelectionOnly() const {
    // The button must also be enabled, so a checked but disabled selection never yields
    // selection-only.
    return RB_Markierung->isChecked() && RB_Markierung->isEnabled();
}
