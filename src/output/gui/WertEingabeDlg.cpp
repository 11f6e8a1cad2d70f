// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/WertEingabeDlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// Puts a line edit above a right-aligned OK/cancel row. OK goes to the overridden accept, which
// checks the input before the dialog closes. Cancel closes the dialog at once.
TWertEingabeDlg::TWertEingabeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WertEingabeDlg"));
    Edit1 = Named(new QLineEdit, "Edit1");
    Edit1->setMinimumWidth(220);
    B_OK = Named(new QPushButton(QStringLiteral("OK")), "B_OK");
    // As the default button, OK also takes Return in the edit, so pressing Return runs the same
    // check in accept.
    B_OK->setDefault(true);
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    connect(B_OK, &QPushButton::clicked, this, &TWertEingabeDlg::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &TWertEingabeDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    // Only Translate sets the cancel button's text, so it is called once here.
    Translate();
}

void TWertEingabeDlg::Translate() {
    B_Abbrechen->setText(GetMessage(8100));
}

// Formats with six decimals, removes trailing zeros and then a bare point, and turns "-0" into
// "0". For example, 2.5 gives "2.500000", then "2.5", then "2,5" when the local separator is a
// comma. A value of -0.0000001 gives "-0.000000", then "-0", then "0".
QString TWertEingabeDlg::NumberText(double value) {
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), LocalDecimalSeparator());
}

// Stores the mode, the limits and the start value that accept later checks against, and shows the
// start value in local notation.
void TWertEingabeDlg::PrepareNumber(const QString& caption, double start, double lower,
                                    double upper) {
    NumberMode = true;
    Lower = lower;
    Upper = upper;
    Value = start;
    setWindowTitle(caption);
    Edit1->setText(NumberText(start));
}

void TWertEingabeDlg::PrepareText(const QString& caption, const QString& start) {
    NumberMode = false;
    Text = start;
    setWindowTitle(caption);
    Edit1->setText(start);
}

// Runs the dialog modally. It returns true only when accept let the input through, and in that
// case Value holds the entered number.
bool TWertEingabeDlg::InputNumber(const QString& caption, double start, double lower,
                                  double upper) {
    PrepareNumber(caption, start, lower, upper);
    return exec() == QDialog::Accepted;
}

bool TWertEingabeDlg::InputText(const QString& caption, const QString& start) {
    PrepareText(caption, start);
    return exec() == QDialog::Accepted;
}

// Selects the whole text each time the dialog appears, so typing replaces the start value.
void TWertEingabeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->selectAll();
    Edit1->setFocus();
}

// In text mode any input is taken as it is. In number mode the text must read as a finite number
// within the limits.
void TWertEingabeDlg::accept() {
    if (!NumberMode) {
        Text = Edit1->text();
        QDialog::accept();
        return;
    }
    QString text = Edit1->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    Edit1->setText(text);
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Anything that is no number within the limits keeps the dialog open.
    if (!ok || !std::isfinite(v) || v < Lower || v > Upper) {
        // The message ends with the allowed range in local notation, for example " 0 ... 12,5" for
        // the limits 0 and 12.5.
        Prompts().Information(GetMessage(8101) + QLatin1Char(' ') + NumberText(Lower) +
                              QStringLiteral(" ... ") + NumberText(Upper));
        Edit1->selectAll();
        Edit1->setFocus();
        return;
    }
    // Value changes only here, so after cancel or rejected input it still holds the start value.
    Value = v;
    QDialog::accept();
}
