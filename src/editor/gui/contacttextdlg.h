// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TUnicodeDlg;

// The contact text in a field of several lines, so that a long text can be read whole while it
// is edited. A contact text is plain text (no placeholders) and one line on the sheet: line
// breaks become blanks, and it holds at most 254 characters, as the panel's field does.
class TContactTextDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 254;

    explicit TContactTextDlg(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    // The field shows the contact's typeface, and the character picker offers its characters.
    void SetTypeface(const QString& family);
    // CTRL+Insert in the field and the button beside it pick a character here; without a
    // picker the button does not show.
    void SetCharacterPicker(TUnicodeDlg* picker);
    void Translate();

    QPlainTextEdit* ContactTextMemo;
    QLabel* TextLengthLabel; // characters used of the 254
    QPushButton* SpecialCharacterButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Line breaks to blanks and the text cut to its length, keeping the caret.
    void clean();
    TUnicodeDlg* m_picker = nullptr;
};
