// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/gridlistdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds the grid with one starting row, so there is always a row to type into. The texts are
// copied into m_texts so that UpdateTexts can apply them again whenever the language changes.
TGridListDlg::TGridListDlg(int columns, const Texts& texts, QWidget* parent)
    : QDialog(parent), m_texts(texts) {
    Grid = Named(new QTableWidget(1, columns, this), "Grid");
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // When no header message IDs are given, the column header row stays hidden, and UpdateTexts
    // leaves the header labels untouched.
    if (texts.Headers.isEmpty()) Grid->horizontalHeader()->hide();
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AllEditTriggers lets any click, double click or key press open a cell's editor, so the grid
    // behaves as a plain text table.
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);

    NoteLabel = Named(new QLabel(this), "NoteLabel");
    NoteLabel->setWordWrap(true);
    NewRowButton = Named(new QPushButton(this), "NewRowButton");
    DeleteRowButton = Named(new QPushButton(this), "DeleteRowButton");
    OkButton = Named(new QPushButton(this), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton(this), "CancelButton");

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(NewRowButton);
    rowButtons->addWidget(DeleteRowButton);
    rowButtons->addStretch();
    rowButtons->addWidget(OkButton);
    rowButtons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NoteLabel);
    layout->addWidget(Grid);
    layout->addLayout(rowButtons);
    resize(460, 360);

    connect(NewRowButton, &QPushButton::clicked, this, &TGridListDlg::AddRow);
    connect(DeleteRowButton, &QPushButton::clicked, this, &TGridListDlg::DeleteRow);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    UpdateTexts();
}

void TGridListDlg::UpdateTexts() {
    setWindowTitle(GetMessage(m_texts.Caption));
    NewRowButton->setText(GetMessage(m_texts.NewRow));
    DeleteRowButton->setText(GetMessage(m_texts.DeleteRow));
    // The OK caption is the same in every language and is not taken from the message table.
    OkButton->setText(QStringLiteral("OK"));
    CancelButton->setText(GetMessage(m_texts.Cancel));
    NoteLabel->setText(GetMessage(m_texts.Note));
    QStringList headers;
    for (int id : m_texts.Headers)
        headers << GetMessage(id);
    if (!headers.isEmpty()) Grid->setHorizontalHeaderLabels(headers);
}

void TGridListDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) UpdateTexts();
    QDialog::changeEvent(e);
}

// Reads every cell of every row. A cell that was never filled has no item and is returned as an
// empty string, so each inner list has exactly columnCount entries.
QList<QStringList> TGridListDlg::Rows() const {
    QList<QStringList> rows;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < Grid->columnCount(); ++c) {
            const QTableWidgetItem* item = Grid->item(r, c);
            row << (item ? item->text() : QString());
        }
        rows << row;
    }
    return rows;
}

void TGridListDlg::SetRows(const QList<QStringList>& rows) {
    Grid->clearContents();
    // An empty list still leaves one blank row, in line with DeleteRow, which never lets the grid
    // reach zero rows. Cells beyond the column count are dropped, and a short row leaves its
    // remaining cells empty.
    Grid->setRowCount(std::max<int>(int(rows.size()), 1));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < Grid->columnCount() && c < rows[r].size(); ++c)
            Grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    Grid->setCurrentCell(0, 0);
}

void TGridListDlg::AddRow() {
    const int row = Grid->rowCount();
    // The new row is always appended after the last one, never inserted at the current row, and
    // the cursor moves into its first cell.
    Grid->insertRow(row);
    Grid->setCurrentCell(row, 0);
    Grid->setFocus();
}

void TGridListDlg::DeleteRow() {
    if (Grid->rowCount() <= 1) {
        // One data row always remains; deleting it empties it instead.
        for (int c = 0; c < Grid->columnCount(); ++c)
            Grid->setItem(0, c, new QTableWidgetItem(QString()));
        return;
    }
    // With no current cell, currentRow is -1, so the first row is the one deleted.
    const int row = std::max(Grid->currentRow(), 0);
    Grid->removeRow(row);
    // The cursor moves to the row that took the deleted row's place, or to the new last row. For
    // example, deleting index 4 of five rows leaves four rows and puts the cursor on index 3.
    Grid->setCurrentCell(std::min(row, Grid->rowCount() - 1), std::max(Grid->currentColumn(), 0));
}

void TGridListDlg::done(int result) {
    // Only the OK path consults the hooks; Cancel closes without calling CanClose or Confirmed.
    if (result == QDialog::Accepted) {
        // A cell still being edited counts.
        if (QWidget* editor = Grid->focusWidget(); editor && editor != Grid) Grid->setFocus();
        // Returning before QDialog::done keeps the dialog open with its rows as they are;
        // Confirmed runs only once CanClose has agreed.
        if (!CanClose()) return;
        Confirmed();
    }
    QDialog::done(result);
}
