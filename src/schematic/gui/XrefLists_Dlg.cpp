// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/XrefLists_Dlg.h"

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
    // A font set in pixels has no point size, so pixels are converted at 72/96. For example, 16 px
    // gives 12 pt and a row height of 12*2+4 = 28.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    return int(std::lround(points)) * 2 + 4;
}
} // namespace

// The column count comes from the header IDs. The grid is read-only, selects whole rows, and its
// columns can be dragged into a new order.
TXrefGridDlg::TXrefGridDlg(const TTexts& texts, QWidget* parent) : QDialog(parent), m_texts(texts) {
    setSizeGripEnabled(true);
    StringGrid1 = Named(new QTableWidget(0, int(texts.Header.size()), this), "StringGrid1");
    StringGrid1->verticalHeader()->hide();
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setStretchLastSection(true);
    // Because columns can be moved, ShownRows copies them in their visual order.
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);

    B_Zwischenablage = Named(new QPushButton(this), "B_Zwischenablage");
    B_Schliessen = Named(new QPushButton(this), "B_Schliessen");
    // Enter closes the dialog.
    B_Schliessen->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Zwischenablage);
    buttons->addStretch();
    buttons->addWidget(B_Schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(760, 440);

    connect(B_Zwischenablage, &QPushButton::clicked, this, &TXrefGridDlg::ZwischenablageClick);
    connect(B_Schliessen, &QPushButton::clicked, this, &QDialog::accept);
    Translate();
}

void TXrefGridDlg::Translate() {
    setWindowTitle(GetMessage(m_texts.Caption));
    B_Zwischenablage->setText(GetMessage(m_texts.Copy));
    B_Schliessen->setText(GetMessage(m_texts.Close));
    QStringList labels;
    for (int id : m_texts.Header)
        labels << (id ? GetMessage(id) : kLinkArrow);
    StringGrid1->setHorizontalHeaderLabels(labels);
}

void TXrefGridDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) Translate();
    QDialog::changeEvent(e);
}

// Row height follows the font of the parent's window, or of the dialog itself when it has no
// parent. A row with too few cells gets empty items from value(c), and extra cells are dropped.
void TXrefGridDlg::SetRows(const std::vector<QStringList>& rows) {
    const QWidget* window = parentWidget() ? parentWidget()->window() : this;
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight(window->font()));
    StringGrid1->clearContents();
    StringGrid1->setRowCount(int(rows.size()));
    const int columns = StringGrid1->columnCount();
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < columns; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(rows[size_t(r)].value(c)));
    // Columns start as wide as their texts with some room; the last one takes what is left.
    StringGrid1->resizeColumnsToContents();
    for (int c = 0; c < columns; ++c)
        StringGrid1->setColumnWidth(c, StringGrid1->columnWidth(c) + 12);
    if (StringGrid1->rowCount() > 0) StringGrid1->selectRow(0);
}

// Maps each visual position through logicalIndex, so a copy keeps the column order the user sees.
// Missing items give empty cells.
std::vector<QStringList> TXrefGridDlg::ShownRows() const {
    const QHeaderView* header = StringGrid1->horizontalHeader();
    std::vector<QStringList> rows;
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        QStringList cells;
        for (int v = 0; v < StringGrid1->columnCount(); ++v) {
            const QTableWidgetItem* item = StringGrid1->item(r, header->logicalIndex(v));
            cells << (item ? item->text() : QString());
        }
        rows.push_back(cells);
    }
    return rows;
}

void TXrefGridDlg::ZwischenablageClick() {
    // The rows are turned into text by ListClipboardText, in the order shown.
    QApplication::clipboard()->setText(ListClipboardText(ShownRows()));
    Prompts().Information(GetMessage(m_texts.Copied));
}

TKontaktListeDlg::TKontaktListeDlg(QWidget* parent)
    : TXrefGridDlg({6800, 6801, 6802, {6803, 6804, 6805, 6806}, 6807}, parent) {
    setObjectName(QStringLiteral("KontaktListeDlg"));
}

TLinkListeDlg::TLinkListeDlg(QWidget* parent)
    : TXrefGridDlg({7000, 7001, 7002, {7003, 7004, 0, 7003, 7004}, 7005}, parent) {
    setObjectName(QStringLiteral("LinkListeDlg"));
}
