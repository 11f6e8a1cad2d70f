// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Zwischenablage...": the area (all elements or the selection) and the resolution of the picture
// put on the clipboard. Created once; the choices stay while the program runs.
class TClipboardDlg : public QDialog {
    Q_OBJECT
public:
    explicit TClipboardDlg(QWidget* parent = nullptr);

    // Before showing: "Markierung" is chosen and enabled when something is selected, otherwise
    // "Alles" is chosen and "Markierung" disabled.
    void Prepare(bool hasSelection);
    // After OK.
    int Resolution() const;
    bool SelectionOnly() const;

    void Translate();

    QGroupBox* OutputGroup;
    QGroupBox* ResolutionGroup;
    QRadioButton* AllRadio;
    QRadioButton* SelectionRadio;
    QRadioButton* Dpi75Radio;
    QRadioButton* Dpi150Radio;
    QRadioButton* Dpi300Radio;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
