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

    QGroupBox* SortingGroup;
    QRadioButton* NoSortingRadio;
    QRadioButton* ByColumnsRadio;
    QRadioButton* ByRowsRadio;
    QGroupBox* GridGroup;
    QSpinBox* GridSpin;
    QLabel* GridUnitLabel;
    QGroupBox* OptionsGroup;
    QCheckBox* SelectedOnlyCheck;
    QLabel* DesignatorLabel;
    QLineEdit* DesignatorEdit;
    QLabel* StartLabel;
    QSpinBox* StartSpin;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void UpdateGrid();
};
