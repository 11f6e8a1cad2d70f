// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/languagedlg.h"

#include "platform/gui/named.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Lays out the three language radio buttons, which share one parent and so exclude each other,
// above an OK/Cancel box wired to accept and reject.
TLanguageDlg::TLanguageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LanguageDlg"));
    setWindowTitle(QStringLiteral("Kavro-Viewer"));
    setModal(true);
    // The names of the languages in their own language, so every user finds theirs.
    GermanRadio = Named(new QRadioButton(QStringLiteral("Deutsch")), "GermanRadio");
    EnglishRadio = Named(new QRadioButton(QStringLiteral("English")), "EnglishRadio");
    FrenchRadio = Named(new QRadioButton(QStringLiteral("Français")), "FrenchRadio");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Named(buttons->button(QDialogButtonBox::Ok), "OkButton");
    Named(buttons->button(QDialogButtonBox::Cancel), "CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GermanRadio);
    l->addWidget(EnglishRadio);
    l->addWidget(FrenchRadio);
    l->addWidget(buttons);
    // English is the default, so one button is already checked when Choose sets its own value.
    SetLanguage(1);
}

// Code 0 checks German and 2 checks French; anything else, for example -1 or 3, falls back to
// English.
void TLanguageDlg::SetLanguage(int language) {
    (language == 0 ? GermanRadio : language == 2 ? FrenchRadio : EnglishRadio)->setChecked(true);
}

// Inverse of SetLanguage: German gives 0, French 2, and every other state 1.
int TLanguageDlg::Language() const {
    return GermanRadio->isChecked() ? 0 : FrenchRadio->isChecked() ? 2 : 1;
}

// Modal and stack-owned; OK returns the checked code, while Cancel or closing returns -1.
int TLanguageDlg::Choose(QWidget* parent, int language) {
    TLanguageDlg dlg(parent);
    dlg.SetLanguage(language);
    return dlg.exec() == QDialog::Accepted ? dlg.Language() : -1;
}
