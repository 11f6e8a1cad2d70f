// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/style.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Strichstärke verändern": a fixed pen width or a percentage for the selected lines and
// shapes. The dialog lives as long as the window and keeps the last confirmed choice.
class TPenWidthDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPenWidthDlg(QWidget* parent = nullptr);

    // The last confirmed choice; showing the dialog starts from it, OK stores the new one.
    TLineWidthChange Values;

    void Translate();

    static constexpr int kMaxWidth = 1000; // 1/10 mm
    static constexpr int kMinPercent = 5;
    static constexpr int kMaxPercent = 1000;

    QGroupBox* WidthGroup;
    QRadioButton* FixedRadio;
    QSpinBox* WidthSpin;
    QLabel* WidthUnitLabel;
    QRadioButton* PercentRadio;
    QSpinBox* PercentSpin;
    QLabel* PercentUnitLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    void Fill();
    void UpdateEnabled();
};
