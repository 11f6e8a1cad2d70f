// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QRadioButton;

// The viewer's language choice: German, English or French.
class TLanguageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLanguageDlg(QWidget* parent = nullptr);

    void SetLanguage(int language);
    int Language() const;

    // Shows the dialog with a language preselected; the confirmed language, or -1 for cancel.
    static int Choose(QWidget* parent, int language);

    QRadioButton* GermanRadio;
    QRadioButton* EnglishRadio;
    QRadioButton* FrenchRadio;
};
