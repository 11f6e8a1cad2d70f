// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/ElementeAusserhalbDlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a count and a question, and records which of three buttons closed it. Prepare stores the
// count, clears Choice and rebuilds the texts through Translate. The delete and move buttons each
// set Choice before accepting, and the cancel button rejects without touching it. A caller is
// expected to call Prepare before each showing and read Choice once the dialog returns. A reject
// after Prepare therefore leaves Choice at None.
TElementeAusserhalbDlg::TElementeAusserhalbDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ElementeAusserhalbDlg"));
    L_Anzahl = Named(new QLabel, "L_Anzahl");
    L_Frage = Named(new QLabel, "L_Frage");
    B_Loeschen = Named(new QPushButton, "B_Loeschen");
    B_Verschieben = Named(new QPushButton, "B_Verschieben");
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    // Moving them back loses nothing: it is the safe default.
    B_Verschieben->setDefault(true);
    // Choice is set before accept() so that it already holds the answer when the caller's exec()
    // returns.
    connect(B_Loeschen, &QPushButton::clicked, this, [this] {
        Choice = TChoice::Delete;
        accept();
    });
    connect(B_Verschieben, &QPushButton::clicked, this, [this] {
        Choice = TChoice::MoveInside;
        accept();
    });
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Loeschen);
    buttons->addWidget(B_Verschieben);
    buttons->addStretch(1);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Anzahl);
    layout->addWidget(L_Frage);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    Translate();
}

void TElementeAusserhalbDlg::Prepare(int count) {
    m_count = count;
    // Without this reset, a reject after an earlier accepted showing would still report the old
    // choice.
    Choice = TChoice::None;
    Translate();
}

void TElementeAusserhalbDlg::Translate() {
    setWindowTitle(GetMessage(8520));
    // A count of 1 picks message 8521, and any other count, 0 included, picks 8522. For 3 the
    // label reads "3", a space, message 8522, a space, then message 8523.
    L_Anzahl->setText(QString::number(m_count) + QLatin1Char(' ') +
                      GetMessage(m_count == 1 ? 8521 : 8522) + QLatin1Char(' ') + GetMessage(8523));
    L_Frage->setText(GetMessage(8530));
    B_Loeschen->setText(GetMessage(8531));
    B_Verschieben->setText(GetMessage(8532));
    B_Abbrechen->setText(GetMessage(8533));
}
