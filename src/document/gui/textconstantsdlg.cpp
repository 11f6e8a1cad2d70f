// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/textconstantsdlg.h"

#include "document/textconstants.h"
#include "platform/prompt.h"

// The column count of 1 gives one grid column, so each row of the grid holds one constant.
TTextConstantsDlg::TTextConstantsDlg(QWidget* parent)
    : TGridListDlg(1, Texts{5350, 5351, 5352, 5353, 5354, {}}, parent) {
    setObjectName(QStringLiteral("TextConstantsDlg"));
    FileName = TextConstantsFileName();
}

// The program-wide list is normalized in place, not only the copy shown, so later readers of
// TextConstants() see the same form.
void TTextConstantsDlg::Prepare() {
    NormalizeTextConstants(TextConstants());
    QList<QStringList> rows;
    for (const QString& s : TextConstants())
        rows << QStringList{s};
    SetRows(rows);
}

bool TTextConstantsDlg::Run() {
    Prepare();
    return exec() == QDialog::Accepted;
}

QStringList TTextConstantsDlg::Constants() const {
    QStringList list;
    for (const QStringList& row : Rows())
        list << row.value(0);
    // Rows come back in grid order, possibly with blanks; normalizing gives the same form Prepare
    // loads.
    NormalizeTextConstants(list);
    return list;
}

void TTextConstantsDlg::Confirmed() {
    // The shared list is replaced before the write, so the new constants stay in use even when
    // saving fails and only the error is shown.
    TextConstants() = Constants();
    QString error;
    if (!SaveTextConstants(FileName, TextConstants(), &error)) Prompts().Error(error);
}
