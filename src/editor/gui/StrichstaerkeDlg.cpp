// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/StrichstaerkeDlg.h"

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

// Edits Values as either a fixed width in tenths of a millimetre or a percentage. Fill copies
// Values into the controls when the dialog is built and again each time it is shown. The accept
// override copies the controls back, so Cancel leaves Values unchanged. UpdateEnabled keeps only
// the spin box of the checked mode enabled. Callers set Values before showing the dialog and read
// it after it is accepted.
TStrichstaerkeDlg::TStrichstaerkeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StrichstaerkeDlg"));
    GB_Breite = Named(new QGroupBox, "GB_Breite");
    RB_Fest = Named(new QRadioButton, "RB_Fest");
    SE_Breite = Named(new QSpinBox, "SE_Breite");
    SE_Breite->setRange(0, kMaxWidth);
    L_Zehntelmm = Named(new QLabel(QStringLiteral("[1/10 mm]")), "L_Zehntelmm");
    RB_Prozent = Named(new QRadioButton, "RB_Prozent");
    SE_Prozent = Named(new QSpinBox, "SE_Prozent");
    SE_Prozent->setRange(kMinPercent, kMaxPercent);
    L_Prozent = Named(new QLabel(QStringLiteral("%")), "L_Prozent");
    B_OK = Named(new QPushButton(QStringLiteral("OK")), "B_OK");
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    B_OK->setDefault(true);

    auto* grid = new QGridLayout(GB_Breite);
    grid->addWidget(RB_Fest, 0, 0);
    grid->addWidget(SE_Breite, 0, 1);
    grid->addWidget(L_Zehntelmm, 0, 2);
    grid->addWidget(RB_Prozent, 1, 0);
    grid->addWidget(SE_Prozent, 1, 1);
    grid->addWidget(L_Prozent, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GB_Breite);
    layout->addLayout(buttons);

    // Both radio buttons are connected, so switching mode in either direction refreshes the
    // enabled state.
    connect(RB_Fest, &QRadioButton::toggled, this, &TStrichstaerkeDlg::UpdateEnabled);
    connect(RB_Prozent, &QRadioButton::toggled, this, &TStrichstaerkeDlg::UpdateEnabled);
    // This connects to the override, which writes the controls back into Values before closing.
    connect(B_OK, &QPushButton::clicked, this, &TStrichstaerkeDlg::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
    Fill();
}

void TStrichstaerkeDlg::Translate() {
    setWindowTitle(GetMessage(7600));
    GB_Breite->setTitle(GetMessage(7601));
    RB_Fest->setText(GetMessage(7602));
    RB_Prozent->setText(GetMessage(7603));
    B_Abbrechen->setText(GetMessage(7604));
}

void TStrichstaerkeDlg::showEvent(QShowEvent* event) {
    // What Cancel left in the controls goes: the dialog starts from the last confirmed choice.
    Fill();
    QDialog::showEvent(event);
}

void TStrichstaerkeDlg::Fill() {
    RB_Fest->setChecked(Values.Fixed);
    RB_Prozent->setChecked(!Values.Fixed);
    // QSpinBox clamps to its range, so a stored width above kMaxWidth shows as kMaxWidth and is
    // saved that way on the next OK.
    SE_Breite->setValue(Values.Width);
    SE_Prozent->setValue(Values.Percent);
    // setChecked emits toggled only on a change, so the enabled state is set here directly.
    UpdateEnabled();
}

void TStrichstaerkeDlg::accept() {
    // A value typed but not yet committed by the spin box counts.
    SE_Breite->interpretText();
    SE_Prozent->interpretText();
    Values.Fixed = RB_Fest->isChecked();
    // Both numbers are saved whatever the mode, so the unused one is kept for the next showing.
    Values.Width = SE_Breite->value();
    Values.Percent = SE_Prozent->value();
    QDialog::accept();
}

void TStrichstaerkeDlg::UpdateEnabled() {
    SE_Breite->setEnabled(RB_Fest->isChecked());
    SE_Prozent->setEnabled(RB_Prozent->isChecked());
}
