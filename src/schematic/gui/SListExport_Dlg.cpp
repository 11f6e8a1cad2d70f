// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/SListExport_Dlg.h"

#include "output/xlsx.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/savefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TSListExportDlg::TSListExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SListExportDlg"));
    SG_Export = new QTableWidget(this);
    SG_Export->setObjectName(QStringLiteral("SG_Export"));
    SG_Export->horizontalHeader()->setStretchLastSection(true);
    CB_Feldnamen = new QCheckBox(this);
    CB_Feldnamen->setObjectName(QStringLiteral("CB_Feldnamen"));
    CB_Leerzeilen = new QCheckBox(this);
    CB_Leerzeilen->setObjectName(QStringLiteral("CB_Leerzeilen"));
    L_Trennzeichen = new QLabel(this);
    RB_Semikolon = new QRadioButton(this);
    RB_Semikolon->setObjectName(QStringLiteral("RB_Semikolon"));
    // Semicolon is the starting delimiter. The two radio buttons share the dialog as parent, so
    // Qt's auto-exclusivity keeps exactly one of them checked.
    RB_Semikolon->setChecked(true);
    RB_Tab = new QRadioButton(this);
    RB_Tab->setObjectName(QStringLiteral("RB_Tab"));
    L_Format = new QLabel(this);
    CB_Format = new QComboBox(this);
    CB_Format->setObjectName(QStringLiteral("CB_Format"));
    L_Hinweis = new QLabel(this);
    B_Speichern = new QPushButton(this);
    B_Speichern->setObjectName(QStringLiteral("B_Speichern"));
    B_Abbrechen = new QPushButton(this);
    B_Abbrechen->setObjectName(QStringLiteral("B_Abbrechen"));

    auto* options = new QHBoxLayout;
    options->addWidget(CB_Feldnamen);
    options->addWidget(CB_Leerzeilen);
    options->addStretch();
    options->addWidget(L_Format);
    options->addWidget(CB_Format);
    options->addWidget(L_Trennzeichen);
    options->addWidget(RB_Semikolon);
    options->addWidget(RB_Tab);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(L_Hinweis);
    buttons->addStretch();
    buttons->addWidget(B_Speichern);
    buttons->addWidget(B_Abbrechen);
    auto* all = new QVBoxLayout(this);
    all->addLayout(options);
    all->addWidget(SG_Export, 1);
    all->addLayout(buttons);
    resize(720, 420);

    // Either box rebuilds the grid from m_table, so any edits typed into the cells are lost when
    // one of them is toggled.
    connect(CB_Feldnamen, &QCheckBox::toggled, this, [this] { fill(); });
    connect(CB_Leerzeilen, &QCheckBox::toggled, this, [this] { fill(); });
    // The delimiter only matters for the text format, so the radio buttons are disabled for CSV
    // and .xlsx. Translate blocks this signal while it refills the list.
    connect(CB_Format, &QComboBox::currentIndexChanged, this, [this](int i) {
        RB_Semikolon->setEnabled(i == fmText);
        RB_Tab->setEnabled(i == fmText);
    });
    connect(B_Speichern, &QPushButton::clicked, this, [this] { saveClick(); });
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // The default chooser runs a modal save dialog that appends the extension when the name has
    // none. Cancel, or a dialog with no selected file, gives an empty string, which saveClick
    // treats as Cancel.
    ChooseFile = [this](const QString& filter, const QString& extension) {
        QFileDialog d(this, QString(), QString(), filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(extension);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().first()
                   : QString();
    };
    Translate();
}

void TSListExportDlg::Translate() {
    setWindowTitle(GetMessage(7300));
    CB_Feldnamen->setText(GetMessage(7301));
    CB_Leerzeilen->setText(GetMessage(7302));
    L_Trennzeichen->setText(GetMessage(7303) + QLatin1Char(':'));
    RB_Semikolon->setText(GetMessage(7304));
    RB_Tab->setText(GetMessage(7305));
    L_Format->setText(GetMessage(7870));
    // The choice is remembered before the list is cleared. On the first call the index is -1,
    // which max turns into 0 (text).
    const int format = std::max(0, CB_Format->currentIndex());
    // Without blocking, clear() and addItems would fire currentIndexChanged and change the radio
    // buttons' enabled state halfway through.
    CB_Format->blockSignals(true);
    CB_Format->clear();
    CB_Format->addItems({GetMessage(7871), GetMessage(7872), GetMessage(7873)});
    // A build without the spreadsheet library offers no .xlsx.
    if (!XlsxAvailable()) CB_Format->removeItem(fmXlsx);
    // removeItem drops the last entry, so indices 0 and 1 still match fmText and fmCsv. If .xlsx
    // was chosen and is now missing, min(2, 1) falls back to CSV.
    CB_Format->setCurrentIndex(std::min(format, CB_Format->count() - 1));
    CB_Format->blockSignals(false);
    L_Hinweis->setText(GetMessage(7309));
    B_Speichern->setText(GetMessage(7306));
    B_Abbrechen->setText(GetMessage(7308));
}

void TSListExportDlg::Prepare(const TSListTable& table, bool merge) {
    m_table = table;
    m_merge = merge;
    fill();
}

// Row 0 of the export grid becomes the header labels and the later rows become cells, so the table
// gets one row fewer than the grid. The column count is the widest row, at least 1. Cells past the
// end of a shorter row get no item, which Grid relies on.
void TSListExportDlg::fill() {
    TSListExportOptions o;
    o.Merge = m_merge;
    o.FieldNamesRow = CB_Feldnamen->isChecked();
    o.EmptyRows = CB_Leerzeilen->isChecked();
    const std::vector<QStringList> grid = ExportGrid(m_table, o);
    int columns = 1;
    for (const QStringList& r : grid)
        columns = std::max(columns, int(r.size()));
    SG_Export->clear();
    SG_Export->setColumnCount(columns);
    SG_Export->setRowCount(int(grid.size()) - 1);
    SG_Export->setHorizontalHeaderLabels(grid.front());
    for (size_t r = 1; r < grid.size(); ++r)
        for (qsizetype c = 0; c < grid[r].size(); ++c)
            SG_Export->setItem(int(r) - 1, int(c), new QTableWidgetItem(grid[r][c]));
}

// Reads the table back with the user's edits. Cells with no item count as empty text. Each row is
// cut after its last cell that has an item, but at least one entry is kept. Example: 5 columns
// with items only in columns 0 and 2 give 3 entries, the middle one empty; a row with no items
// gives one empty string.
std::vector<QStringList> TSListExportDlg::Grid() const {
    std::vector<QStringList> grid;
    QStringList names;
    for (int c = 0; c < SG_Export->columnCount(); ++c) {
        const QTableWidgetItem* h = SG_Export->horizontalHeaderItem(c);
        names << (h ? h->text() : QString());
    }
    grid.push_back(names);
    for (int r = 0; r < SG_Export->rowCount(); ++r) {
        QStringList row;
        int used = 0;
        for (int c = 0; c < SG_Export->columnCount(); ++c) {
            const QTableWidgetItem* item = SG_Export->item(r, c);
            row << (item ? item->text() : QString());
            if (item) used = c + 1;
        }
        // Cells that were never filled are not part of the row.
        grid.push_back(row.mid(0, std::max(used, 1)));
    }
    return grid;
}

bool TSListExportDlg::SaveTo(const QString& path) {
    const std::vector<QStringList> grid = Grid();
    bool ok = false;
    // Only the .xlsx branch drops row 0 here. The CSV and text writers receive the whole grid, and
    // the .xlsx sheet is named after message 7200.
    if (CB_Format->currentIndex() == fmXlsx) {
        ok = WriteXlsx(path, std::vector<QStringList>(grid.begin() + 1, grid.end()),
                       GetMessage(7200));
    } else {
        const QByteArray bytes =
            CB_Format->currentIndex() == fmCsv
                ? CsvExportBytes(grid, true)
                : TextExportBytes(grid, RB_Tab->isChecked() ? QLatin1Char('\t') : QLatin1Char(';'));
        ok = WriteFileSafely(path, bytes);
    }
    // The message 5004 is followed by two carriage returns and the path in quotes.
    if (!ok) Prompts().Error(GetMessage(5004) + QStringLiteral("\r\r\"") + path + QLatin1Char('"'));
    return ok;
}

// The filter and default extension follow the chosen format. With no ChooseFile set, this behaves
// like Cancel. The dialog closes only after a successful save, so after a failure it stays open
// for another try.
void TSListExportDlg::saveClick() {
    const int f = CB_Format->currentIndex();
    const QString filter = f == fmXlsx  ? QStringLiteral("(*.xlsx)")
                           : f == fmCsv ? QStringLiteral("(*.csv)")
                                        : QStringLiteral("(*.txt)");
    const QString ext = f == fmXlsx  ? QStringLiteral("xlsx")
                        : f == fmCsv ? QStringLiteral("csv")
                                     : QStringLiteral("txt");
    const QString path = ChooseFile ? ChooseFile(filter, ext) : QString();
    if (path.isEmpty()) return;
    if (SaveTo(path)) accept();
}
