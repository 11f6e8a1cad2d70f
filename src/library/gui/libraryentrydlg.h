// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page-name dialog of the library page operations: one name field of at most 30 characters.

#include <QDialog>
#include <optional>

class QLineEdit;

class TLibraryEntryDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLibraryEntryDlg(QWidget* parent = nullptr);
    // Shows the dialog with the caption message and preset; the entered name, or none.
    std::optional<QString> AskName(int captionId, const QString& preset);

    QLineEdit* NameEdit;
};
