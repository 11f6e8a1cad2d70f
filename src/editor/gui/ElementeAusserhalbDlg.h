// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks what to do with the elements that lie wholly outside the sheet: delete them, move them
// onto the sheet, or leave them.
class TElementeAusserhalbDlg : public QDialog {
    Q_OBJECT
public:
    enum class TChoice { None, Delete, MoveInside };

    explicit TElementeAusserhalbDlg(QWidget* parent = nullptr);

    // Sets the count text for n elements and clears the last choice.
    void Prepare(int count);
    void Translate();

    TChoice Choice = TChoice::None;

    QLabel* L_Anzahl;
    QLabel* L_Frage;
    QPushButton* B_Loeschen;
    QPushButton* B_Verschieben;
    QPushButton* B_Abbrechen;

private:
    int m_count = 0;
};
