// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// "Sonderzeichen": every character of a font in a grid of 20 columns, with the last 20 chosen
// characters below. A double click chooses a character and closes the dialog. The dialog lives
// as long as the window; the host keeps the recent characters in the settings.
class TUnicodeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUnicodeDlg(QWidget* parent = nullptr);

    static constexpr int kColumns = 20;
    static constexpr int kRecent = 20;

    // Character codes, most recent first, at most 20.
    QList<int> Recent;
    // Where the recent characters are kept between runs (the settings); read when the dialog is
    // prepared, written when a character is chosen. None: Recent alone.
    QList<int>* RecentStore = nullptr;
    // The character chosen last (0 before any).
    int Chosen = 0;

    // Fills the grid with the characters of the font (empty: "ARIAL").
    void Prepare(const QString& fontName);
    // Prepare, show modally; true and the character in Chosen when one was picked.
    bool Execute(const QString& fontName);
    // Execute, giving the chosen character as text; empty for Cancel (for callers that insert
    // it themselves, like the extended text input).
    QString Choose(const QString& fontName);
    // Asks for a character in the font of the field and inserts it at the field's caret (a line
    // or text edit). False when nothing was chosen or the widget takes no text.
    bool InsertInto(QWidget* field);
    // Inserts a character at the caret of a line or text edit.
    static bool InsertCharacter(QWidget* field, int code);
    // CTRL+Insert in the field opens the dialog and inserts what is chosen.
    void Attach(QWidget* field);

    // The grid's characters in order.
    const QList<int>& Characters() const { return m_codes; }
    // The grid row that holds a code point, -1 when the font lacks it.
    int RowOf(int code) const;
    // A double click on a cell of the grid or of the recent row.
    void ChooseGridCell(int row, int column);
    void ChooseRecentCell(int column);
    // The jump buttons: the row holding the code point becomes the top row.
    void JumpTo(int code);

    void Translate();

    QTableWidget* CharacterGrid;
    QTableWidget* RecentGrid;
    QLabel* RecentLabel;
    QPushButton* GreekButton; // Greek
    QPushButton* MathematicalButton; // mathematical
    QPushButton* IndicesButton; // indices

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void take(int code);
    void fillRecent();
    void sizeCells();
    void recentSelected(int column);
    QString m_font;
    QList<int> m_codes;
};
