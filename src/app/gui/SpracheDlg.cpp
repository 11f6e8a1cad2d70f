// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/SpracheDlg.h"

#include "platform/gui/named.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds three radio buttons in one parent, so Qt's auto-exclusivity keeps at most one checked,
// then an OK/Cancel box wired to accept and reject.
TSpracheDlg::TSpracheDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SpracheDlg"));
    setWindowTitle(QStringLiteral("Kavro-Viewer"));
    setModal(true);
    // The names of the languages in their own language, so every user finds theirs.
    RB_Deutsch = Named(new QRadioButton(QStringLiteral("Deutsch")), "RB_Deutsch");
    RB_Englisch = Named(new QRadioButton(QStringLiteral("English")), "RB_Englisch");
    RB_Franzoesisch = Named(new QRadioButton(QStringLiteral("Français")), "RB_Franzoesisch");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Named(buttons->button(QDialogButtonBox::Ok), "B_OK");
    Named(buttons->button(QDialogButtonBox::Cancel), "B_Abbrechen");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RB_Deutsch);
    l->addWidget(RB_Englisch);
    l->addWidget(RB_Franzoesisch);
    l->addWidget(buttons);
    // Starts on English so one button is checked before Choose preselects.
    SetLanguage(1);
}

// Maps 0 to German and 2 to French; any other value, such as -1 or 7, checks English.
void TSpracheDlg::SetLanguage(int language) {
    (language == 0 ? RB_Deutsch : language == 2 ? RB_Franzoesisch : RB_Englisch)->setChecked(true);
}

// Reads back the codes SetLanguage writes; with neither German nor French checked the result is 1.
int TSpracheDlg::Language() const {
    return RB_Deutsch->isChecked() ? 0 : RB_Franzoesisch->isChecked() ? 2 : 1;
}

// Runs the dialog modally on the stack; OK yields 0, 1 or 2, while Cancel or closing the window
// yields -1.
int TSpracheDlg::Choose(QWidget* parent, int language) {
    TSpracheDlg dlg(parent);
    dlg.SetLanguage(language);
    return dlg.exec() == QDialog::Accepted ? dlg.Language() : -1;
}
