// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/partslistexportdlg.h"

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

TPartsListExportDlg::TPartsListExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PartsListExportDlg"));
    ExportTable = new QTableWidget(this);
    ExportTable->setObjectName(QStringLiteral("ExportTable"));
    ExportTable->horizontalHeader()->setStretchLastSection(true);
    FieldNamesCheck = new QCheckBox(this);
    FieldNamesCheck->setObjectName(QStringLiteral("FieldNamesCheck"));
    EmptyRowsCheck = new QCheckBox(this);
    EmptyRowsCheck->setObjectName(QStringLiteral("EmptyRowsCheck"));
    SeparatorLabel = new QLabel(this);
    SemicolonRadio = new QRadioButton(this);
    SemicolonRadio->setObjectName(QStringLiteral("SemicolonRadio"));
    // Semicolon is the separator until the user picks TAB.
    SemicolonRadio->setChecked(true);
    TabRadio = new QRadioButton(this);
    TabRadio->setObjectName(QStringLiteral("TabRadio"));
    FormatLabel = new QLabel(this);
    FormatCombo = new QComboBox(this);
    FormatCombo->setObjectName(QStringLiteral("FormatCombo"));
    NoteLabel = new QLabel(this);
    SaveButton = new QPushButton(this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* options = new QHBoxLayout;
    options->addWidget(FieldNamesCheck);
    options->addWidget(EmptyRowsCheck);
    options->addStretch();
    options->addWidget(FormatLabel);
    options->addWidget(FormatCombo);
    options->addWidget(SeparatorLabel);
    options->addWidget(SemicolonRadio);
    options->addWidget(TabRadio);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NoteLabel);
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(options);
    all->addWidget(ExportTable, 1);
    all->addLayout(buttons);
    resize(720, 420);

    connect(FieldNamesCheck, &QCheckBox::toggled, this, [this] { fill(); });
    connect(EmptyRowsCheck, &QCheckBox::toggled, this, [this] { fill(); });
    // The separator radios matter only for the text format, so they are enabled only while it is
    // chosen.
    connect(FormatCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        SemicolonRadio->setEnabled(i == fmText);
        TabRadio->setEnabled(i == fmText);
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] { saveFile(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // This is the default chooser: a modal save dialog whose default suffix is added when the user
    // types no extension. It returns an empty string on Cancel or when nothing is selected.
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

void TPartsListExportDlg::Translate() {
    setWindowTitle(GetMessage(7300));
    FieldNamesCheck->setText(GetMessage(7301));
    EmptyRowsCheck->setText(GetMessage(7302));
    SeparatorLabel->setText(GetMessage(7303) + QLatin1Char(':'));
    SemicolonRadio->setText(GetMessage(7304));
    TabRadio->setText(GetMessage(7305));
    FormatLabel->setText(GetMessage(7870));
    // The chosen format survives the rebuild of the list. On the first call the combo is empty,
    // and -1 becomes 0. Signals stay blocked so that clearing and refilling fires no
    // currentIndexChanged.
    const int format = std::max(0, FormatCombo->currentIndex());
    FormatCombo->blockSignals(true);
    FormatCombo->clear();
    FormatCombo->addItems({GetMessage(7871), GetMessage(7872), GetMessage(7873)});
    // A build without the spreadsheet library offers no .xlsx.
    if (!XlsxAvailable()) FormatCombo->removeItem(fmXlsx);
    // The old index is clamped to the remaining entries. For example, xlsx at 2 with only two
    // entries left becomes 1.
    FormatCombo->setCurrentIndex(std::min(format, FormatCombo->count() - 1));
    FormatCombo->blockSignals(false);
    NoteLabel->setText(GetMessage(7309));
    SaveButton->setText(GetMessage(7306));
    CancelButton->setText(GetMessage(7308));
}

void TPartsListExportDlg::Prepare(const TPartsListTable& table, bool merge) {
    // The table is copied, so later changes to the caller's table do not reach the grid.
    m_table = table;
    m_merge = merge;
    fill();
}

void TPartsListExportDlg::fill() {
    TPartsListExportOptions o;
    o.Merge = m_merge;
    o.FieldNamesRow = FieldNamesCheck->isChecked();
    o.EmptyRows = EmptyRowsCheck->isChecked();
    const std::vector<QStringList> grid = ExportGrid(m_table, o);
    // The widest grid row sets the column count, with at least 1. Shorter rows leave trailing
    // cells without items.
    int columns = 1;
    for (const QStringList& r : grid)
        columns = std::max(columns, int(r.size()));
    // clear drops every item and header, so cell edits made by the user are lost when an option is
    // toggled.
    ExportTable->clear();
    ExportTable->setColumnCount(columns);
    ExportTable->setRowCount(int(grid.size()) - 1);
    // Row 0 of the grid becomes the header labels, and rows from 1 on become table rows 0 onward.
    ExportTable->setHorizontalHeaderLabels(grid.front());
    for (size_t r = 1; r < grid.size(); ++r)
        for (qsizetype c = 0; c < grid[r].size(); ++c)
            ExportTable->setItem(int(r) - 1, int(c), new QTableWidgetItem(grid[r][c]));
}

// Reads back the table as shown, including edits. A column without a header item gives an empty
// name.
std::vector<QStringList> TPartsListExportDlg::Grid() const {
    std::vector<QStringList> grid;
    QStringList names;
    for (int c = 0; c < ExportTable->columnCount(); ++c) {
        const QTableWidgetItem* h = ExportTable->horizontalHeaderItem(c);
        names << (h ? h->text() : QString());
    }
    grid.push_back(names);
    for (int r = 0; r < ExportTable->rowCount(); ++r) {
        QStringList row;
        // used ends one past the last cell that has an item, and a cell with empty text still
        // counts. For example, with 4 columns and items in columns 0 and 1, the row keeps 2 cells.
        // A row with no items keeps one empty cell.
        int used = 0;
        for (int c = 0; c < ExportTable->columnCount(); ++c) {
            const QTableWidgetItem* item = ExportTable->item(r, c);
            row << (item ? item->text() : QString());
            if (item) used = c + 1;
        }
        // Cells that were never filled are not part of the row.
        grid.push_back(row.mid(0, std::max(used, 1)));
    }
    return grid;
}

bool TPartsListExportDlg::SaveTo(const QString& path) {
    const std::vector<QStringList> grid = Grid();
    bool ok = false;
    // The workbook receives the grid without row 0. The text and CSV writers receive the whole
    // grid, row 0 included.
    if (FormatCombo->currentIndex() == fmXlsx) {
        ok = WriteXlsx(path, std::vector<QStringList>(grid.begin() + 1, grid.end()),
                       GetMessage(7200));
    } else {
        const QByteArray bytes =
            FormatCombo->currentIndex() == fmCsv
                ? CsvExportBytes(grid, true)
                : TextExportBytes(grid, TabRadio->isChecked() ? QLatin1Char('\t') : QLatin1Char(';'));
        ok = WriteFileSafely(path, bytes);
    }
    // Any failed write, whatever the format, shows one error naming the path in quotes.
    if (!ok) Prompts().Error(GetMessage(5004) + QStringLiteral("\r\r\"") + path + QLatin1Char('"'));
    return ok;
}

void TPartsListExportDlg::saveFile() {
    // The filter and default extension follow the chosen format, with text as the fallback.
    const int f = FormatCombo->currentIndex();
    const QString filter = f == fmXlsx  ? QStringLiteral("(*.xlsx)")
                           : f == fmCsv ? QStringLiteral("(*.csv)")
                                        : QStringLiteral("(*.txt)");
    const QString ext = f == fmXlsx  ? QStringLiteral("xlsx")
                        : f == fmCsv ? QStringLiteral("csv")
                                     : QStringLiteral("txt");
    const QString path = ChooseFile ? ChooseFile(filter, ext) : QString();
    if (path.isEmpty()) return;
    // accept runs only after a successful write, so a failure leaves the dialog open for another
    // try.
    if (SaveTo(path)) accept();
}
