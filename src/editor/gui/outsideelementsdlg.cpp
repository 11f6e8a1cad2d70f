// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/outsideelementsdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Delete and Move inside each store their choice before accept, so a caller reads Choice after
// exec returns; Cancel rejects and leaves Choice at None.
TOutsideElementsDlg::TOutsideElementsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OutsideElementsDlg"));
    CountLabel = Named(new QLabel, "CountLabel");
    QuestionLabel = Named(new QLabel, "QuestionLabel");
    DeleteButton = Named(new QPushButton, "DeleteButton");
    MoveInsideButton = Named(new QPushButton, "MoveInsideButton");
    CancelButton = Named(new QPushButton, "CancelButton");
    // Moving them back loses nothing: it is the safe default.
    MoveInsideButton->setDefault(true);
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        Choice = TChoice::Delete;
        accept();
    });
    connect(MoveInsideButton, &QPushButton::clicked, this, [this] {
        Choice = TChoice::MoveInside;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DeleteButton);
    buttons->addWidget(MoveInsideButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CountLabel);
    layout->addWidget(QuestionLabel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // m_count is still 0 here, so the count text uses message 8522 until Prepare sets the real
    // count.
    Translate();
}

void TOutsideElementsDlg::Prepare(int count) {
    // Called before each showing; without the reset a choice from the last showing would stay in
    // Choice.
    m_count = count;
    Choice = TChoice::None;
    Translate();
}

void TOutsideElementsDlg::Translate() {
    setWindowTitle(GetMessage(8520));
    // The number, then message 8521 for exactly one element and 8522 for any other count, 0
    // included, then 8523; for 3 elements: "3 " + message 8522 + " " + message 8523.
    CountLabel->setText(QString::number(m_count) + QLatin1Char(' ') +
                      GetMessage(m_count == 1 ? 8521 : 8522) + QLatin1Char(' ') + GetMessage(8523));
    QuestionLabel->setText(GetMessage(8530));
    DeleteButton->setText(GetMessage(8531));
    MoveInsideButton->setText(GetMessage(8532));
    CancelButton->setText(GetMessage(8533));
}
