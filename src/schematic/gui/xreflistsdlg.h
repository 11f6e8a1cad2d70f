// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The contact list and the link list: a grid of the rows schematic/xreflists builds, whose
// columns can be resized and moved, and "Zwischenablage..." putting the rows on the clipboard
// as text. The parent-child list is its own dialog (childlistdlg.h).

#include <QDialog>
#include <QStringList>
#include <vector>

class QPushButton;
class QTableWidget;

class TXrefGridDlg : public QDialog {
    Q_OBJECT
public:
    // The rows to show (a snapshot: the grid does not follow later changes).
    void SetRows(const std::vector<QStringList>& rows);
    // The rows as the grid shows them: columns in their shown order, header left out.
    std::vector<QStringList> ShownRows() const;
    // The shown rows as clipboard text (TAB, CR LF), put on the clipboard; then the message.
    void CopyToClipboard();
    void Translate();

    QTableWidget* Grid;
    QPushButton* ClipboardButton;
    QPushButton* CloseButton;

protected:
    // Messages: caption, copy button, close button, the header cells (0: the literal "->"),
    // the message after copying.
    struct TTexts {
        int Caption, Copy, Close;
        std::vector<int> Header;
        int Copied;
    };
    TXrefGridDlg(const TTexts& texts, QWidget* parent);
    void changeEvent(QEvent* e) override;

private:
    TTexts m_texts;
};

// "Kontaktliste": sheet, component, contact name and contact text of every contact.
class TContactListDlg : public TXrefGridDlg {
    Q_OBJECT
public:
    explicit TContactListDlg(QWidget* parent = nullptr);
};

// "Linkliste": every link of a top-level text with its target.
class TLinkListDlg : public TXrefGridDlg {
    Q_OBJECT
public:
    explicit TLinkListDlg(QWidget* parent = nullptr);
};
