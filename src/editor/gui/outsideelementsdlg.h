// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks what to do with the elements that lie wholly outside the sheet: delete them, move them
// onto the sheet, or leave them.
class TOutsideElementsDlg : public QDialog {
    Q_OBJECT
public:
    enum class TChoice { None, Delete, MoveInside };

    explicit TOutsideElementsDlg(QWidget* parent = nullptr);

    // Sets the count text for n elements and clears the last choice.
    void Prepare(int count);
    void Translate();

    TChoice Choice = TChoice::None;

    QLabel* CountLabel;
    QLabel* QuestionLabel;
    QPushButton* DeleteButton;
    QPushButton* MoveInsideButton;
    QPushButton* CancelButton;

private:
    int m_count = 0;
};
