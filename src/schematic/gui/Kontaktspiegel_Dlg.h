// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Childliste (Kontaktspiegel)": the columns, their order and the look of the contact mirror of
// one parent, with a live preview; "Einfügen..." builds the table to place.

#include "schematic/CreateSpezialform.h"
#include "schematic/xref.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TBauteil;
class TDocument;
class TGruppe;

// What the dialog shows and keeps between uses (the main window stores it in the settings).
struct TKontaktspiegelOptions {
    TMirrorOptions Mirror;
    QString FontName = QStringLiteral("ARIAL");
    int RowHeight = 18; // 1/10 mm
    TTextTableFlags Flags{.Alternate = true, .VerticalLines = true, .Frame = true};
};

class TKontaktspiegelDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKontaktspiegelDlg(QWidget* parent = nullptr);
    ~TKontaktspiegelDlg() override;

    // The parent stays fixed while the dialog is open; unknown or repeated column codes of the
    // options are left out.
    void Prepare(const TDocument& doc, const TBauteil& parent,
                 const TKontaktspiegelOptions& options);
    TKontaktspiegelOptions Options() const;
    void Translate();
    // The table built by "Einfügen..."; empty before.
    std::unique_ptr<TGruppe> TakeResult();

    QCheckBox* CB_Bez;
    QCheckBox* CB_Kontakte;
    QCheckBox* CB_Wert;
    QCheckBox* CB_PageNo;
    QCheckBox* CB_PageName;
    QCheckBox* CB_RowCol;
    QCheckBox* CB_BlattSpalte;
    QCheckBox* CB_VDE1;
    QListWidget* LB1; // the chosen columns in order; entries carry their code
    QFontComboBox* CB_Font;
    QSpinBox* SE_FontSize; // row height, 1/10 mm
    QCheckBox* CB_Rahmen;
    QCheckBox* CB_Schatten;
    QCheckBox* CB_Senkrecht;
    QCheckBox* CB_Alternierend;
    QComboBox* CB_Zeile;  // row style: numbers, letters
    QComboBox* CB_Spalte; // column style
    QCheckBox* CB_Slash;
    QPlainTextEdit* Memo1;
    QPushButton* B_Einfuegen;
    QPushButton* B_Abbrechen;

    // The check box of a column code (1 to 8).
    QCheckBox* ColumnBox(int code) const;

private:
    void columnToggled(int code, bool on);
    void refresh();
    void insertClick();

    QGroupBox* GB_Spalten;
    QGroupBox* GB_Font;
    QGroupBox* GB_Preview;
    QLabel* L_Font;
    QLabel* L_FontSize;
    QLabel* L_Zeile;
    QLabel* L_Spalte;
    const TDocument* m_doc = nullptr;
    const TBauteil* m_parent = nullptr;
    bool m_loading = false;
    std::unique_ptr<TGruppe> m_result;
};
