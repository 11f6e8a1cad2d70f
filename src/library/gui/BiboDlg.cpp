// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/BiboDlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

// A one-field name dialog; names are capped at 30 characters.
TBiboDlg::TBiboDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BiboDlg"));
    E_Name = Named(new QLineEdit, "E_Name");
    E_Name->setMaxLength(30);
    E_Name->setMinimumWidth(260);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("B_OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(E_Name);
    layout->addWidget(buttons);
}

// Returns nullopt on cancel. Otherwise it returns the text as typed, which may be empty. The
// preset is cut to the same 30 characters and selected, so typing replaces it.
std::optional<QString> TBiboDlg::AskName(int captionId, const QString& preset) {
    setWindowTitle(GetMessage(captionId));
    E_Name->setText(preset.left(30));
    E_Name->selectAll();
    E_Name->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return E_Name->text();
}
