// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Childliste (Kontaktspiegel)": the columns, their order and the look of the contact mirror of
// one parent, with a live preview; "Einfügen..." builds the table to place.

#include "schematic/texttable.h"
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
class TComponent;
class TDocument;
class TGroup;

// What the dialog shows and keeps between uses (the main window stores it in the settings).
struct TContactMirrorOptions {
    TMirrorOptions Mirror;
    QString FontName = QStringLiteral("ARIAL");
    int RowHeight = 18; // 1/10 mm
    TTextTableFlags Flags{.Alternate = true, .VerticalLines = true, .Frame = true};
};

class TContactMirrorDlg : public QDialog {
    Q_OBJECT
public:
    explicit TContactMirrorDlg(QWidget* parent = nullptr);
    ~TContactMirrorDlg() override;

    // The parent stays fixed while the dialog is open; unknown or repeated column codes of the
    // options are left out.
    void Prepare(const TDocument& doc, const TComponent& parent,
                 const TContactMirrorOptions& options);
    TContactMirrorOptions Options() const;
    void Translate();
    // The table built by "Einfügen..."; empty before.
    std::unique_ptr<TGroup> TakeResult();

    QCheckBox* DesignatorCheck;
    QCheckBox* ContactsCheck;
    QCheckBox* ValueCheck;
    QCheckBox* PageNumberCheck;
    QCheckBox* PageNameCheck;
    QCheckBox* RowColumnCheck;
    QCheckBox* PageColumnCheck;
    QCheckBox* FullReferenceCheck;
    QListWidget* ColumnList; // the chosen columns in order; entries carry their code
    QFontComboBox* FontCombo;
    QSpinBox* RowHeightSpin; // row height, 1/10 mm
    QCheckBox* FrameCheck;
    QCheckBox* ShadowCheck;
    QCheckBox* VerticalLinesCheck;
    QCheckBox* AlternateRowsCheck;
    QComboBox* RowStyleCombo;  // row style: numbers, letters
    QComboBox* ColumnStyleCombo; // column style
    QCheckBox* SlashCheck;
    QPlainTextEdit* PreviewMemo;
    QPushButton* InsertButton;
    QPushButton* CancelButton;

    // The check box of a column code (1 to 8).
    QCheckBox* ColumnBox(int code) const;

private:
    void columnToggled(int code, bool on);
    void refresh();
    void insertTable();

    QGroupBox* ColumnsGroup;
    QGroupBox* FontGroup;
    QGroupBox* PreviewGroup;
    QLabel* FontLabel;
    QLabel* RowHeightLabel;
    QLabel* RowStyleLabel;
    QLabel* ColumnStyleLabel;
    const TDocument* m_doc = nullptr;
    const TComponent* m_parent = nullptr;
    bool m_loading = false;
    std::unique_ptr<TGroup> m_result;
};
