// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/autonumdlg.h"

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

// Builds a sort choice (none, by columns, by rows) with a grid group inside it, the numbering
// options, and OK and Cancel. The grid defaults to 5 within the kAutoNumMinGrid..kAutoNumMaxGrid
// range, and the start number to 1.
TAutoNumDlg::TAutoNumDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AutoNumDlg"));
    SortingGroup = Named(new QGroupBox, "SortingGroup");
    NoSortingRadio = Named(new QRadioButton, "NoSortingRadio");
    ByColumnsRadio = Named(new QRadioButton, "ByColumnsRadio");
    ByRowsRadio = Named(new QRadioButton, "ByRowsRadio");
    GridGroup = Named(new QGroupBox, "GridGroup");
    GridSpin = Named(new QSpinBox, "GridSpin");
    GridSpin->setRange(kAutoNumMinGrid, kAutoNumMaxGrid);
    GridSpin->setValue(5);
    GridUnitLabel = Named(new QLabel(QStringLiteral("[mm]")), "GridUnitLabel");
    auto* grid = new QHBoxLayout(GridGroup);
    grid->addWidget(GridSpin);
    grid->addWidget(GridUnitLabel, 1);
    auto* sorting = new QVBoxLayout(SortingGroup);
    sorting->addWidget(NoSortingRadio);
    sorting->addWidget(ByColumnsRadio);
    sorting->addWidget(ByRowsRadio);
    sorting->addWidget(GridGroup);
    NoSortingRadio->setChecked(true);
    // Both the button being unchecked and the one being checked emit toggled, so UpdateGrid may
    // run twice per change.
    for (QRadioButton* rb : {NoSortingRadio, ByColumnsRadio, ByRowsRadio})
        connect(rb, &QRadioButton::toggled, this, &TAutoNumDlg::UpdateGrid);

    OptionsGroup = Named(new QGroupBox, "OptionsGroup");
    SelectedOnlyCheck = Named(new QCheckBox, "SelectedOnlyCheck");
    DesignatorLabel = Named(new QLabel, "DesignatorLabel");
    DesignatorEdit = Named(new QLineEdit, "DesignatorEdit");
    StartLabel = Named(new QLabel, "StartLabel");
    StartSpin = Named(new QSpinBox, "StartSpin");
    StartSpin->setRange(0, kAutoNumMaxStart);
    StartSpin->setValue(1);
    auto* options = new QFormLayout(OptionsGroup);
    options->addRow(SelectedOnlyCheck);
    options->addRow(DesignatorLabel, DesignatorEdit);
    options->addRow(StartLabel, StartSpin);

    // The OK caption is fixed; Translate sets every other caption.
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(OkButton, &QPushButton::clicked, this, &TAutoNumDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TAutoNumDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SortingGroup);
    layout->addWidget(OptionsGroup);
    layout->addLayout(buttons);
    Translate();
    // No sorting is checked, so the grid group starts disabled.
    UpdateGrid();
}

void TAutoNumDlg::Translate() {
    setWindowTitle(GetMessage(5700));
    CancelButton->setText(GetMessage(5701));
    SortingGroup->setTitle(GetMessage(5702));
    NoSortingRadio->setText(GetMessage(5703));
    ByColumnsRadio->setText(GetMessage(5704));
    ByRowsRadio->setText(GetMessage(5705));
    GridGroup->setTitle(GetMessage(5706));
    OptionsGroup->setTitle(GetMessage(5707));
    SelectedOnlyCheck->setText(GetMessage(5708));
    DesignatorLabel->setText(GetMessage(5709));
    StartLabel->setText(GetMessage(5710));
}

// With no marked items the option is turned off and cannot be turned on. With marked items it
// starts checked and can be cleared.
void TAutoNumDlg::Prepare(bool marked) {
    SelectedOnlyCheck->setChecked(marked);
    SelectedOnlyCheck->setEnabled(marked);
}

void TAutoNumDlg::UpdateGrid() {
    // The grid means nothing without a geometric order.
    GridGroup->setEnabled(!NoSortingRadio->isChecked());
}

TAutoNumOptions TAutoNumDlg::Options() const {
    TAutoNumOptions o;
    // If neither Columns nor Rows is checked, the order is None.
    o.Order = ByColumnsRadio->isChecked()    ? TAutoNumOrder::Columns
              : ByRowsRadio->isChecked() ? TAutoNumOrder::Rows
                                      : TAutoNumOrder::None;
    // The grid value is read even while its group is disabled, so it is still filled in when the
    // order is None.
    o.GridMm = GridSpin->value();
    // Requiring the box to be enabled means that after Prepare(false) OnlyMarked is always false.
    o.OnlyMarked = SelectedOnlyCheck->isEnabled() && SelectedOnlyCheck->isChecked();
    o.Prefix = DesignatorEdit->text();
    o.Start = StartSpin->value();
    return o;
}
