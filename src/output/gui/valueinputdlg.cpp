// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/valueinputdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// The OK button is the default, so Enter in the edit goes through accept() and its number check,
// the same as a click.
TValueInputDlg::TValueInputDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WertEingabeDlg"));
    ValueEdit = Named(new QLineEdit, "ValueEdit");
    ValueEdit->setMinimumWidth(220);
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(OkButton, &QPushButton::clicked, this, &TValueInputDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TValueInputDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ValueEdit);
    layout->addLayout(buttons);
    // Only the Cancel caption comes from the message table; OK stays literal, so calling
    // Translate() again after a language change relabels Cancel alone.
    Translate();
}

void TValueInputDlg::Translate() {
    CancelButton->setText(GetMessage(8100));
}

// Fixed six decimals, then trailing zeros are trimmed: 2.5 gives "2.500000" and then "2.5", 3
// gives "3", and anything finer than a millionth is rounded away.
QString TValueInputDlg::NumberText(double value) {
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A tiny negative such as -0.0000001 prints as "-0.000000" and trims to "-0", which is shown
    // as plain "0".
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), LocalDecimalSeparator());
}

void TValueInputDlg::PrepareNumber(const QString& caption, double start, double lower,
                                    double upper) {
    NumberMode = true;
    Lower = lower;
    Upper = upper;
    // Value starts at the start value, so a caller that reads it after Cancel gets the start back.
    Value = start;
    setWindowTitle(caption);
    ValueEdit->setText(NumberText(start));
}

void TValueInputDlg::PrepareText(const QString& caption, const QString& start) {
    NumberMode = false;
    Text = start;
    setWindowTitle(caption);
    ValueEdit->setText(start);
}

bool TValueInputDlg::InputNumber(const QString& caption, double start, double lower,
                                  double upper) {
    PrepareNumber(caption, start, lower, upper);
    return exec() == QDialog::Accepted;
}

bool TValueInputDlg::InputText(const QString& caption, const QString& start) {
    PrepareText(caption, start);
    return exec() == QDialog::Accepted;
}

// Selecting all on each show means the first keystroke replaces the old value instead of appending
// to it.
void TValueInputDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ValueEdit->selectAll();
    ValueEdit->setFocus();
}

void TValueInputDlg::accept() {
    if (!NumberMode) {
        // Text mode takes the edit's text as it stands, untrimmed and unchecked.
        Text = ValueEdit->text();
        QDialog::accept();
        return;
    }
    QString text = ValueEdit->text().trimmed();
    // A comma becomes a dot, so both separators are accepted; the cleaned text is written back so
    // the user sees what was parsed.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    ValueEdit->setText(text);
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Anything that is no number within the limits keeps the dialog open.
    if (!ok || !std::isfinite(v) || v < Lower || v > Upper) {
        // The limits are shown in the same format as the edit uses; both bounds are inclusive, so
        // a value equal to Lower or Upper passes.
        Prompts().Information(GetMessage(8101) + QLatin1Char(' ') + NumberText(Lower) +
                              QStringLiteral(" ... ") + NumberText(Upper));
        ValueEdit->selectAll();
        ValueEdit->setFocus();
        return;
    }
    Value = v;
    QDialog::accept();
}
