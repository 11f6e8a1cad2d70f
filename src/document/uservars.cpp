// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/uservars.h"

#include "platform/messages.h"
#include "platform/prompt.h"

// Looks up, merges and substitutes user variables, matching names without regard to case.
// TUserVariableMerger indexes the list by case-folded name once. Its Merge then parses
// "name|value" entries, appends unknown names, and asks through Prompts before overwriting a known
// value that differs. ReplaceUserVariables replaces each "<name>" in a text by its value.
int FindUserVariable(const TUserVariables& list, const QString& name) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TUserVariableMerger::TUserVariableMerger(TUserVariables& list) : m_list(list) {
    for (int i = 0; i < list.size(); ++i) m_index.insert(list[i].Name.toCaseFolded(), i);
}

void TUserVariableMerger::Merge(const QString& entry) {
    // The first bar splits: "a|b|c" gives the name "a" and the value "b|c"; the value is not
    // trimmed.
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    if (bar < 0) return;
    const QString name = entry.left(bar).trimmed();
    const QString value = entry.mid(bar + 1);
    if (name.isEmpty()) return;
    const QString key = name.toCaseFolded();
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd()) {
        // The new position goes into the index, so a repeat later in the same merge finds it.
        m_index.insert(key, int(m_list.size()));
        m_list.append({name, value});
        return;
    }
    TUserVariable& known = m_list[*found];
    if (known.Value == value) return;
    const QString question = QStringLiteral("\"%1\" : %2\r\r%3 (\"%4\")")
                                 .arg(name, GetMessage(5008), GetMessage(5009), value);
    if (Prompts().Ask(question, TPromptButtons::YesNo) == TPromptResult::Yes) known.Value = value;
}

QString ReplaceUserVariables(const QString& text, const TUserVariables& list) {
    QString out = text;
    for (const TUserVariable& v : list) {
        if (v.Name.isEmpty()) continue;
        // Variables apply in list order, so a value holding "<name>" of a later variable is
        // replaced too.
        out.replace(QLatin1Char('<') + v.Name + QLatin1Char('>'), v.Value, Qt::CaseInsensitive);
    }
    return out;
}
