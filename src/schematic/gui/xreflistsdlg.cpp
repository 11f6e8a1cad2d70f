// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/xreflistsdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "schematic/xreflists.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Twice the window font's size in points, and 4 pixels.
int rowHeight(const QFont& f) {
    // Qt gives a negative point size when the font was set in pixels, so the pixel size is
    // converted at 96 per inch instead: a 16 px font counts as 12 points, giving 12 * 2 + 4 = 28
    // pixels per row.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    return int(std::lround(points)) * 2 + 4;
}
} // namespace

TXrefGridDlg::TXrefGridDlg(const TTexts& texts, QWidget* parent) : QDialog(parent), m_texts(texts) {
    setSizeGripEnabled(true);
    // One column per header message id, so the texts decide the column count for both SetRows and
    // ShownRows.
    Grid = Named(new QTableWidget(0, int(texts.Header.size()), this), "Grid");
    Grid->verticalHeader()->hide();
    QHeaderView* header = Grid->horizontalHeader();
    header->setStretchLastSection(true);
    // Moving sections changes only the shown order, not the logical columns; ShownRows maps back
    // through the header for that reason.
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid is read-only: it shows a snapshot and edits would not reach the lists it came from.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);

    ClipboardButton = Named(new QPushButton(this), "ClipboardButton");
    CloseButton = Named(new QPushButton(this), "CloseButton");
    CloseButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClipboardButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid);
    layout->addLayout(buttons);
    resize(760, 440);

    connect(ClipboardButton, &QPushButton::clicked, this, &TXrefGridDlg::CopyToClipboard);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Runs last, because it sets texts on the buttons and grid header created above.
    Translate();
}

void TXrefGridDlg::Translate() {
    setWindowTitle(GetMessage(m_texts.Caption));
    ClipboardButton->setText(GetMessage(m_texts.Copy));
    CloseButton->setText(GetMessage(m_texts.Close));
    QStringList labels;
    for (int id : m_texts.Header)
        labels << (id ? GetMessage(id) : kLinkArrow);
    Grid->setHorizontalHeaderLabels(labels);
}

void TXrefGridDlg::changeEvent(QEvent* e) {
    // Retranslating on a language change lets an open dialog follow a language switch.
    if (e->type() == QEvent::LanguageChange) Translate();
    QDialog::changeEvent(e);
}

void TXrefGridDlg::SetRows(const std::vector<QStringList>& rows) {
    // Row height follows the font of the parent's window, or this dialog's own font when there is
    // no parent.
    const QWidget* window = parentWidget() ? parentWidget()->window() : this;
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight(window->font()));
    Grid->clearContents();
    Grid->setRowCount(int(rows.size()));
    const int columns = Grid->columnCount();
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < columns; ++c)
            Grid->setItem(r, c, new QTableWidgetItem(rows[size_t(r)].value(c)));
    // Columns start as wide as their texts with some room; the last one takes what is left.
    Grid->resizeColumnsToContents();
    // Adds 12 pixels of room to each content-fitted width.
    for (int c = 0; c < columns; ++c)
        Grid->setColumnWidth(c, Grid->columnWidth(c) + 12);
    if (Grid->rowCount() > 0) Grid->selectRow(0);
}

std::vector<QStringList> TXrefGridDlg::ShownRows() const {
    const QHeaderView* header = Grid->horizontalHeader();
    std::vector<QStringList> rows;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        QStringList cells;
        for (int v = 0; v < Grid->columnCount(); ++v) {
            // logicalIndex maps the shown position to the model column: after the third column is
            // dragged to the front, v = 0 reads logical column 2.
            const QTableWidgetItem* item = Grid->item(r, header->logicalIndex(v));
            cells << (item ? item->text() : QString());
        }
        rows.push_back(cells);
    }
    return rows;
}

void TXrefGridDlg::CopyToClipboard() {
    // The message appears only after the clipboard text is set.
    QApplication::clipboard()->setText(ListClipboardText(ShownRows()));
    Prompts().Information(GetMessage(m_texts.Copied));
}

TContactListDlg::TContactListDlg(QWidget* parent)
    : TXrefGridDlg({6800, 6801, 6802, {6803, 6804, 6805, 6806}, 6807}, parent) {
    setObjectName(QStringLiteral("ContactListDlg"));
}

TLinkListDlg::TLinkListDlg(QWidget* parent)
    : TXrefGridDlg({7000, 7001, 7002, {7003, 7004, 0, 7003, 7004}, 7005}, parent) {
    setObjectName(QStringLiteral("LinkListDlg"));
}
