// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/AutoNum_Dlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "schematic/autonum.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds the controls in the same state as a default TAutoNumOptions: no order, a 5 mm grid and
// start number 1. The grid box sits inside the order group, so that group holds everything about
// ordering. Translate fills in the texts, and UpdateGrid gives the grid group its first enabled
// state.
TAutoNumDlg::TAutoNumDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AutoNumDlg"));
    GB_Sortierung = Named(new QGroupBox, "GB_Sortierung");
    RB_Keine = Named(new QRadioButton, "RB_Keine");
    RB_Hoch = Named(new QRadioButton, "RB_Hoch");
    RB_Links = Named(new QRadioButton, "RB_Links");
    GB_Raster = Named(new QGroupBox, "GB_Raster");
    SE_Raster = Named(new QSpinBox, "SE_Raster");
    // The spin box limits the grid to kAutoNumMinGrid..kAutoNumMaxGrid, so Options can only return
    // a GridMm inside the 2 to 50 mm range the options expect.
    SE_Raster->setRange(kAutoNumMinGrid, kAutoNumMaxGrid);
    SE_Raster->setValue(5);
    L_RasterEinheit = Named(new QLabel(QStringLiteral("[mm]")), "L_RasterEinheit");
    auto* grid = new QHBoxLayout(GB_Raster);
    grid->addWidget(SE_Raster);
    grid->addWidget(L_RasterEinheit, 1);
    auto* sorting = new QVBoxLayout(GB_Sortierung);
    sorting->addWidget(RB_Keine);
    sorting->addWidget(RB_Hoch);
    sorting->addWidget(RB_Links);
    sorting->addWidget(GB_Raster);
    // This button is checked before the toggled connections exist, so no UpdateGrid runs here. The
    // explicit UpdateGrid call at the end of the constructor disables the grid group for the
    // "none" order.
    RB_Keine->setChecked(true);
    // Switching the order emits toggled twice, once for the button turned off and once for the one
    // turned on. UpdateGrid only reads the current check state, so either call leaves the grid
    // group right.
    for (QRadioButton* rb : {RB_Keine, RB_Hoch, RB_Links})
        connect(rb, &QRadioButton::toggled, this, &TAutoNumDlg::UpdateGrid);

    GB_Optionen = Named(new QGroupBox, "GB_Optionen");
    CB_NurMarkierte = Named(new QCheckBox, "CB_NurMarkierte");
    L_Bezeichner = Named(new QLabel, "L_Bezeichner");
    E_Bezeichner = Named(new QLineEdit, "E_Bezeichner");
    L_Start = Named(new QLabel, "L_Start");
    SE_Start = Named(new QSpinBox, "SE_Start");
    // The range allows 0 as a first number, while the default shown is 1.
    SE_Start->setRange(0, kAutoNumMaxStart);
    SE_Start->setValue(1);
    auto* options = new QFormLayout(GB_Optionen);
    options->addRow(CB_NurMarkierte);
    options->addRow(L_Bezeichner, E_Bezeichner);
    options->addRow(L_Start, SE_Start);

    B_OK = Named(new QPushButton(QStringLiteral("OK")), "B_OK");
    B_OK->setDefault(true);
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    connect(B_OK, &QPushButton::clicked, this, &TAutoNumDlg::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &TAutoNumDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GB_Sortierung);
    layout->addWidget(GB_Optionen);
    layout->addLayout(buttons);
    Translate();
    UpdateGrid();
}

void TAutoNumDlg::Translate() {
    setWindowTitle(GetMessage(5700));
    B_Abbrechen->setText(GetMessage(5701));
    GB_Sortierung->setTitle(GetMessage(5702));
    RB_Keine->setText(GetMessage(5703));
    RB_Hoch->setText(GetMessage(5704));
    RB_Links->setText(GetMessage(5705));
    GB_Raster->setTitle(GetMessage(5706));
    GB_Optionen->setTitle(GetMessage(5707));
    CB_NurMarkierte->setText(GetMessage(5708));
    L_Bezeichner->setText(GetMessage(5709));
    L_Start->setText(GetMessage(5710));
}

// With nothing marked, the box is both unticked and disabled. With components marked, it starts
// ticked and the user may untick it.
void TAutoNumDlg::Prepare(bool marked) {
    CB_NurMarkierte->setChecked(marked);
    CB_NurMarkierte->setEnabled(marked);
}

void TAutoNumDlg::UpdateGrid() {
    // The grid means nothing without a geometric order.
    GB_Raster->setEnabled(!RB_Keine->isChecked());
}

TAutoNumOptions TAutoNumDlg::Options() const {
    TAutoNumOptions o;
    // RB_Hoch gives the column order and RB_Links the row order. If neither is checked, the order
    // falls back to None.
    o.Order = RB_Hoch->isChecked()    ? TAutoNumOrder::Columns
              : RB_Links->isChecked() ? TAutoNumOrder::Rows
                                      : TAutoNumOrder::None;
    // The grid value is passed even for the None order, where it has no effect.
    o.GridMm = SE_Raster->value();
    // Testing isEnabled makes OnlyMarked false whenever Prepare(false) disabled the box, even if
    // it is still ticked from an earlier run.
    o.OnlyMarked = CB_NurMarkierte->isEnabled() && CB_NurMarkierte->isChecked();
    // The prefix is passed exactly as typed; how a blank prefix is judged is left to the numbering
    // code.
    o.Prefix = E_Bezeichner->text();
    o.Start = SE_Start->value();
    return o;
}
