// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Export" of the parts list: the table as a grid whose cells can be edited, saved as the
// delimited text file (";" or TAB, UTF-16), as CSV in UTF-8 or as an .xlsx workbook.

#include "schematic/SList.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TSListExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSListExportDlg(QWidget* parent = nullptr);

    void Prepare(const TSListTable& table, bool merge);
    void Translate();
    // The grid as shown, row 0 the column names.
    std::vector<QStringList> Grid() const;
    // Writes the grid from row 1 in the chosen format; false after telling the user why.
    bool SaveTo(const QString& path);

    enum TFormat { fmText = 0, fmCsv = 1, fmXlsx = 2 };

    // The file chooser (tests answer it): the filter and the default extension; empty for Cancel.
    std::function<QString(const QString& filter, const QString& extension)> ChooseFile;

    QTableWidget* SG_Export;
    QCheckBox* CB_Feldnamen;
    QCheckBox* CB_Leerzeilen;
    QRadioButton* RB_Semikolon;
    QRadioButton* RB_Tab;
    QComboBox* CB_Format;
    QPushButton* B_Speichern;
    QPushButton* B_Abbrechen;

private:
    void fill();
    void saveClick();

    QLabel* L_Trennzeichen;
    QLabel* L_Format;
    QLabel* L_Hinweis;
    TSListTable m_table;
    bool m_merge = false;
};
