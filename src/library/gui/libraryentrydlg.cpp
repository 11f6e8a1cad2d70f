// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/libraryentrydlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

TLibraryEntryDlg::TLibraryEntryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EntryDlg"));
    NameEdit = Named(new QLineEdit, "NameEdit");
    NameEdit->setMaxLength(30);
    NameEdit->setMinimumWidth(260);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NameEdit);
    layout->addWidget(buttons);
}

// The caption is looked up by message id. The preset is cut to the same 30 characters as the field
// and selected, so typing replaces it. Cancel gives nullopt, while OK on an empty field gives an
// empty string.
std::optional<QString> TLibraryEntryDlg::AskName(int captionId, const QString& preset) {
    setWindowTitle(GetMessage(captionId));
    NameEdit->setText(preset.left(30));
    NameEdit->selectAll();
    NameEdit->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return NameEdit->text();
}
