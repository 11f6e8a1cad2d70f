// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Stückliste auf Blatt einfügen" and, in its table-of-contents mode, "Inhaltsverzeichnis
// einfügen": the options of the drawn table and where it breaks into tables side by side.

#include "schematic/texttable.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TElement;

class TPartsListTableDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListTableDlg(QWidget* parent = nullptr);
    ~TPartsListTableDlg() override;

    // The table to place: column names and data rows; the sheet height sets the maximum rows.
    void Prepare(const QStringList& names, const TTextTab& dataRows, int sheetHeightMm,
                 const QString& fontName, bool tableOfContents);
    void Translate();
    // Rows per table as the options stand.
    int RowsPerTable() const;
    // The prepared table (one table, or a group of them); empty until "Einfügen...".
    std::unique_ptr<TElement> TakeResult();

    QFontComboBox* FontCombo;
    QSpinBox* RowHeightSpin; // row height, 1/10 mm
    QCheckBox* FrameCheck;
    QCheckBox* ShadowCheck;
    QCheckBox* VerticalLinesCheck;
    QCheckBox* AlternateRowsCheck;
    QGroupBox* HeightGroup;
    QRadioButton* FitPageRadio;
    QRadioButton* ManualBreakRadio;
    QSpinBox* RowsSpin;
    QLabel* RowsLabel;
    QLabel* NoBreakLabel;
    QPushButton* InsertButton;
    QPushButton* CancelButton;

private:
    void update();
    void insertTable();

    QLabel* FontLabel;
    QLabel* RowHeightLabel;
    QStringList m_names;
    TTextTab m_rows;
    int m_sheetHeight = 210;
    bool m_toc = false;
    std::unique_ptr<TElement> m_result;
};
