// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

struct TAutoNumOptions;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The options of renumbering. It only collects them; the numbering is done elsewhere.
class TAutoNumDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAutoNumDlg(QWidget* parent = nullptr);

    // "Nur markierte Bauteile" ticked and enabled exactly when components are marked.
    void Prepare(bool marked);
    void Translate();
    // The options as the controls show them.
    TAutoNumOptions Options() const;

    QGroupBox* GB_Sortierung;
    QRadioButton* RB_Keine;
    QRadioButton* RB_Hoch;
    QRadioButton* RB_Links;
    QGroupBox* GB_Raster;
    QSpinBox* SE_Raster;
    QLabel* L_RasterEinheit;
    QGroupBox* GB_Optionen;
    QCheckBox* CB_NurMarkierte;
    QLabel* L_Bezeichner;
    QLineEdit* E_Bezeichner;
    QLabel* L_Start;
    QSpinBox* SE_Start;
    QPushButton* B_OK;
    QPushButton* B_Abbrechen;

private:
    void UpdateGrid();
};
