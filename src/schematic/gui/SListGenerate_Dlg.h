// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Stückliste auf Blatt einfügen" and, in its table-of-contents mode, "Inhaltsverzeichnis
// einfügen": the options of the drawn table and where it breaks into tables side by side.

#include "schematic/CreateSpezialform.h"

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

class TSListGenerateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSListGenerateDlg(QWidget* parent = nullptr);
    ~TSListGenerateDlg() override;

    // The table to place: column names and data rows; the sheet height sets the maximum rows.
    void Prepare(const QStringList& names, const TTextTab& dataRows, int sheetHeightMm,
                 const QString& fontName, bool tableOfContents);
    void Translate();
    // Rows per table as the options stand.
    int RowsPerTable() const;
    // The prepared table (one table, or a group of them); empty until "Einfügen...".
    std::unique_ptr<TElement> TakeResult();

    QFontComboBox* CB_Font;
    QSpinBox* SE_FontSize; // row height, 1/10 mm
    QCheckBox* CB_Rahmen;
    QCheckBox* CB_Schatten;
    QCheckBox* CB_Senkrecht;
    QCheckBox* CB_Alternierend;
    QGroupBox* GB_Hoehe;
    QRadioButton* RB_Maximal;
    QRadioButton* RB_Manuell;
    QSpinBox* SE_Zeilen;
    QLabel* L_Zeilen;
    QLabel* L_Umbruch;
    QPushButton* B_Einfuegen;
    QPushButton* B_Abbrechen;

private:
    void update();
    void insertClick();

    QLabel* L_Font;
    QLabel* L_FontSize;
    QStringList m_names;
    TTextTab m_rows;
    int m_sheetHeight = 210;
    bool m_toc = false;
    std::unique_ptr<TElement> m_result;
};
