// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Export" of the parts list: the table as a grid whose cells can be edited, saved as the
// delimited text file (";" or TAB, UTF-16), as CSV in UTF-8 or as an .xlsx workbook.

#include "schematic/partslist.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TPartsListExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListExportDlg(QWidget* parent = nullptr);

    void Prepare(const TPartsListTable& table, bool merge);
    void Translate();
    // The grid as shown, row 0 the column names.
    std::vector<QStringList> Grid() const;
    // Writes the grid from row 1 in the chosen format; false after telling the user why.
    bool SaveTo(const QString& path);

    enum TFormat { fmText = 0, fmCsv = 1, fmXlsx = 2 };

    // The file chooser (tests answer it): the filter and the default extension; empty for Cancel.
    std::function<QString(const QString& filter, const QString& extension)> ChooseFile;

    QTableWidget* ExportTable;
    QCheckBox* FieldNamesCheck;
    QCheckBox* EmptyRowsCheck;
    QRadioButton* SemicolonRadio;
    QRadioButton* TabRadio;
    QComboBox* FormatCombo;
    QPushButton* SaveButton;
    QPushButton* CancelButton;

private:
    void fill();
    void saveFile();

    QLabel* SeparatorLabel;
    QLabel* FormatLabel;
    QLabel* NoteLabel;
    TPartsListTable m_table;
    bool m_merge = false;
};
