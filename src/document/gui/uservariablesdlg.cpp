// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/uservariablesdlg.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QCollator>
#include <QTableWidget>
#include <algorithm>

// A QCollator built without a locale follows the default one; stable_sort keeps names that compare
// equal, such as "abc" and "ABC", in their previous order.
void SortUserVariables(TUserVariables& list) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(), [&](const TUserVariable& a, const TUserVariable& b) {
        return collator.compare(a.Name, b.Name) < 0;
    });
}

TUserVariablesDlg::TUserVariablesDlg(TDocument& doc, QWidget* parent)
    : TGridListDlg(2, Texts{5360, 5361, 5362, 5363, 5364, {5365, 5366}}, parent), m_doc(doc) {
    setObjectName(QStringLiteral("UserVariablesDlg"));
    // Only real moves of the current cell while shown are checked, so filling the grid before exec
    // reports nothing.
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int oldRow, int oldCol) {
                if (isVisible() && (row != oldRow || col != oldCol)) CheckNames();
            });
}

void TUserVariablesDlg::Prepare() {
    TUserVariables& vars = m_doc.UserVariables;
    // Blank names are removed from the document itself; m_copy is taken after this, so Cancel does
    // not bring them back.
    vars.erase(std::remove_if(vars.begin(), vars.end(),
                              [](const TUserVariable& v) { return v.Name.trimmed().isEmpty(); }),
               vars.end());
    SortUserVariables(vars);
    m_copy = vars;
    QList<QStringList> rows;
    for (const TUserVariable& v : vars)
        rows << QStringList{v.Name, v.Value};
    // The blocker keeps SetRows from emitting currentCellChanged while the grid is refilled.
    const QSignalBlocker block(Grid);
    SetRows(rows);
}

bool TUserVariablesDlg::Run() {
    Prepare();
    return exec() == QDialog::Accepted;
}

TUserVariables TUserVariablesDlg::Variables() const {
    TUserVariables list;
    for (const QStringList& row : Rows()) {
        const QString name = row.value(0).trimmed();
        if (!name.isEmpty()) list.append({name, row.value(1)});
    }
    return list;
}

bool TUserVariablesDlg::CheckNames() {
    if (m_checking) return true; // a message box moves the focus, which comes back here
    m_checking = true;
    // Names are trimmed in the grid items themselves, with grid signals blocked during the
    // rewrite.
    const QSignalBlocker block(Grid);
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (QTableWidgetItem* item = Grid->item(r, 0);
            item && item->text() != item->text().trimmed())
            item->setText(item->text().trimmed());
    bool ok = true;
    const QList<QStringList> rows = Rows();
    // Each pair is compared once: a name in three rows gives three messages (first with second,
    // first with third, second with third). "Total" and "TOTAL" count as equal; a row with an
    // empty name is never reported.
    for (int a = 0; a < rows.size(); ++a) {
        const QString name = rows[a].value(0);
        if (name.isEmpty()) continue;
        for (int b = a + 1; b < rows.size(); ++b) {
            if (name.compare(rows[b].value(0), Qt::CaseInsensitive) != 0) continue;
            ok = false;
            Prompts().Information(
                QStringLiteral("\"%1\"\r\r%2\r%3\r%4")
                    .arg(name, GetMessage(5453), GetMessage(5454), GetMessage(5455)));
        }
    }
    m_checking = false;
    return ok;
}

bool TUserVariablesDlg::CanClose() {
    return CheckNames();
}

void TUserVariablesDlg::Confirmed() {
    TUserVariables vars = Variables();
    SortUserVariables(vars);
    // The sorted grid contents replace the document's list; the document is marked modified and
    // its page-dependent labels refreshed before the host hears of it.
    m_doc.UserVariables = vars;
    m_doc.Modified = true;
    RefreshPageDependentLabels(m_doc, true, true);
    if (m_doc.Host) m_doc.Host->PageLabelsChanged();
    Q_EMIT VariablesChanged();
}

void TUserVariablesDlg::done(int result) {
    // Any result but Accepted puts back the list as Prepare left it, whatever the grid holds.
    if (result != QDialog::Accepted) m_doc.UserVariables = m_copy;
    TGridListDlg::done(result);
}
