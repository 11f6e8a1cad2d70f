// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/textinputdlg.h"

#include "document/document.h"
#include "document/gui/uservariablesdlg.h"
#include "document/gui/textconstantsdlg.h"
#include "document/textconstants.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Auto-default is turned off so that a focused aid button never becomes the default; Enter in the
// line edit then always reaches OK.
QPushButton* button(QWidget* parent, const char* name) {
    auto* b = Named(new QPushButton(parent), name);
    b->setAutoDefault(false);
    return b;
}

// "U+03A9", "3A9" or the character itself.
QString characterFromInput(const QString& input) {
    // Surrounding blanks are dropped first, so " 3A9 " reads like "3A9".
    QString s = input.trimmed();
    // One UTF-16 unit, or a surrogate pair, is taken as the character itself, so "A" inserts "A"
    // and is not read as hex 0xA; "U+41" also gives "A".
    if (s.size() == 1 || (s.size() == 2 && s[0].isHighSurrogate())) return s;
    if (s.startsWith(QLatin1String("U+"), Qt::CaseInsensitive)) s = s.mid(2);
    bool ok = false;
    const uint code = s.toUInt(&ok, 16);
    // Non-hex text, zero, anything past 0x10FFFF and the surrogate range D800 to DFFF give an
    // empty string, which InsertSpecialCharacter treats as nothing to insert; "3A9" passes as
    // 0x3A9 and gives Ω.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
}
} // namespace

TTextInputDlg::TTextInputDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextInputDlg"));
    TextEdit = Named(new QLineEdit(this), "TextEdit");
    FixedVariableButton = button(this, "FixedVariableButton");
    UserVariableButton = button(this, "UserVariableButton");
    DefineUserVariablesButton = button(this, "DefineUserVariablesButton");
    TextConstantButton = button(this, "TextConstantButton");
    DefineTextConstantsButton = button(this, "DefineTextConstantsButton");
    SpecialCharacterButton = button(this, "SpecialCharacterButton");
    OkButton = button(this, "OkButton");
    // OK is the only default button, so Enter in the text field accepts the dialog.
    OkButton->setDefault(true);
    CancelButton = button(this, "CancelButton");
    FixedVariablesMenu = Named(new QMenu(this), "FixedVariablesMenu");
    UserVariablesMenu = Named(new QMenu(this), "UserVariablesMenu");
    TextConstantsMenu = Named(new QMenu(this), "TextConstantsMenu");

    // The aids sit in two columns: each insert button, with its define button beside it where
    // there is one.
    auto* aids = new QGridLayout;
    aids->addWidget(FixedVariableButton, 0, 0);
    aids->addWidget(UserVariableButton, 1, 0);
    aids->addWidget(DefineUserVariablesButton, 1, 1);
    aids->addWidget(TextConstantButton, 2, 0);
    aids->addWidget(DefineTextConstantsButton, 2, 1);
    aids->addWidget(SpecialCharacterButton, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextEdit);
    layout->addLayout(aids);
    layout->addLayout(buttons);
    resize(520, 170);

    connect(FixedVariableButton, &QPushButton::clicked, this, &TTextInputDlg::InsertFixedVariable);
    connect(UserVariableButton, &QPushButton::clicked, this,
            &TTextInputDlg::InsertUserVariable);
    connect(DefineUserVariablesButton, &QPushButton::clicked, this,
            &TTextInputDlg::EditUserVariables);
    connect(TextConstantButton, &QPushButton::clicked, this, &TTextInputDlg::InsertTextConstant);
    connect(DefineTextConstantsButton, &QPushButton::clicked, this,
            &TTextInputDlg::EditTextConstants);
    connect(SpecialCharacterButton, &QPushButton::clicked, this, &TTextInputDlg::InsertSpecialCharacter);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Captions are set here and again on each LanguageChange, so they follow a switch of language
    // while the dialog exists.
    UpdateTexts();
}

void TTextInputDlg::UpdateTexts() {
    setWindowTitle(GetMessage(6700));
    FixedVariableButton->setText(GetMessage(6701));
    UserVariableButton->setText(GetMessage(6702));
    TextConstantButton->setText(GetMessage(6703));
    // The symbol is not taken from the messages; only its tooltip is.
    SpecialCharacterButton->setText(QStringLiteral("Ω"));
    SpecialCharacterButton->setToolTip(GetMessage(6704));
    DefineUserVariablesButton->setText(GetMessage(6705));
    // Both define buttons share one caption, told apart by their row.
    DefineTextConstantsButton->setText(GetMessage(6705));
    OkButton->setText(QStringLiteral("OK"));
    CancelButton->setText(GetMessage(6706));
}

void TTextInputDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) UpdateTexts();
    QDialog::changeEvent(e);
}

bool TTextInputDlg::event(QEvent* e) {
    // F1 and the What's This request both end in HelpRequested and are consumed, so QDialog never
    // handles them itself.
    const bool f1 =
        e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1;
    if (f1 || e->type() == QEvent::WhatsThis) {
        Q_EMIT HelpRequested();
        return true;
    }
    return QDialog::event(e);
}

void TTextInputDlg::UseDocument(TDocument& doc) {
    // Both callbacks hold this pointer, not a copy, so they read the variables as they are when
    // called; the document must stay alive as long as the dialog can call them, and each call
    // replaces both.
    TDocument* d = &doc;
    UserVariableNames = [d] {
        QStringList names;
        for (const TUserVariable& v : d->UserVariables)
            names << v.Name;
        return names;
    };
    DefineUserVariables = [d](QWidget* parent) {
        TUserVariablesDlg dlg(*d, parent);
        // Returns the dialog's Run result, true after OK, as DefineUserVariables promises.
        return dlg.Run();
    };
}

void TTextInputDlg::SetText(const QString& text) {
    TextEdit->setText(text);
}
QString TTextInputDlg::Text() const {
    return TextEdit->text();
}

void TTextInputDlg::InsertText(const QString& text) {
    TextEdit->insert(text);
    // Focus goes back to the field, since a click on an aid button or menu took it, so typing goes
    // on after the inserted text.
    TextEdit->setFocus();
}

QList<QStringList> TTextInputDlg::FixedVariableGroups() {
    QStringList component;
    // Only the first two entries of the component group depend on the language; any language other
    // than English and French gets the default pair.
    switch (InterfaceLanguage()) {
    case LangEnglish:
        component = {QStringLiteral("<ID>"), QStringLiteral("<VALUE>")};
        break;
    case LangFrench:
        component = {QStringLiteral("<ID>"), QStringLiteral("<VALEUR>")};
        break;
    default:
        component = {QStringLiteral("<BEZ>"), QStringLiteral("<WERT>")};
        break;
    }
    component << QStringLiteral("<Z1>") << QStringLiteral("<Z2>") << QStringLiteral("<Z3>")
              << QStringLiteral("<Z4>") << QStringLiteral("<COLNUM>") << QStringLiteral("<COLCHAR>")
              << QStringLiteral("<ROWNUM>") << QStringLiteral("<ROWCHAR>");
    // Each inner list becomes one menu section; the order here is the order in the menu, with the
    // component group fifth.
    return {
        {QStringLiteral("<PAGENO>"), QStringLiteral("<PAGECOUNT>"), QStringLiteral("<PAGENAME>"),
         QStringLiteral("<PREVIOUS_PAGENO>"), QStringLiteral("<NEXT_PAGENO>")},
        {QStringLiteral("<FILENAME>"), QStringLiteral("<FILEPATH>"), QStringLiteral("<FILEDATE>"),
         QStringLiteral("<FILETIME>")},
        {QStringLiteral("<VERSION>"), QStringLiteral("<DATE>"), QStringLiteral("<TIME>")},
        {QStringLiteral("<PARENT_ID>"), QStringLiteral("<PARENT_VALUE>"),
         QStringLiteral("<PARENT_PAGENO>"), QStringLiteral("<PARENT_Z1>"),
         QStringLiteral("<PARENT_Z2>"), QStringLiteral("<PARENT_Z3>"),
         QStringLiteral("<PARENT_Z4>"), QStringLiteral("<PARENT_CONTACT_1>"),
         QStringLiteral("<CHILDNO>"), QStringLiteral("<CHILDCHAR>"),
         QStringLiteral("<CHILD_PAGENO>")},
        component,
        {QStringLiteral("<LINK_PAGENO>"), QStringLiteral("<LINK_PAGENAME>"),
         QStringLiteral("<LINK_TEXT>"), QStringLiteral("<LINKFROM_PAGENO>"),
         QStringLiteral("<LINKFROM_PAGENAME>"), QStringLiteral("<LINKFROM_TEXT>")},
    };
}

void TTextInputDlg::fillMenu(QMenu* menu, const QList<QStringList>& groups) {
    // Clearing drops the actions of the previous opening with their connections, so entries never
    // pile up or insert twice.
    menu->clear();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // Separators go between groups only, never before the first.
        if (g > 0) menu->addSeparator();
        for (const QString& entry : groups[g]) {
            QAction* a = menu->addAction(entry);
            // Menu captions treat "&" as a mnemonic; the entry itself is inserted.
            a->setText(QString(entry).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // The lambda keeps its own copy of the unescaped entry, so "&" is inserted once even
            // though the caption shows it doubled.
            connect(a, &QAction::triggered, this, [this, entry] { InsertText(entry); });
        }
    }
}

void TTextInputDlg::showMenu(QMenu* menu, QPushButton* under) {
    // popup does not block: the chosen entry is inserted later by its action's connection.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void TTextInputDlg::InsertFixedVariable() {
    fillMenu(FixedVariablesMenu, FixedVariableGroups());
    showMenu(FixedVariablesMenu, FixedVariableButton);
}

void TTextInputDlg::InsertUserVariable() {
    QStringList names;
    // Without the callback the list stays empty and the message below is shown; empty names are
    // skipped and the rest wrapped in angle brackets, e.g. "Total" becomes "<Total>".
    if (UserVariableNames)
        for (const QString& n : UserVariableNames())
            if (!n.isEmpty()) names << QLatin1Char('<') + n + QLatin1Char('>');
    if (names.isEmpty()) {
        Prompts().Information(GetMessage(6708));
        return;
    }
    // A single group, so the menu has no separators.
    fillMenu(UserVariablesMenu, {names});
    showMenu(UserVariablesMenu, UserVariableButton);
}

void TTextInputDlg::EditUserVariables() {
    // The result is not needed: the names are asked for anew each time the user-variable menu
    // opens.
    if (DefineUserVariables) DefineUserVariables(this);
}

void TTextInputDlg::InsertTextConstant() {
    QStringList list;
    // The shared list is read as it is now, so empty entries are filtered here rather than relied
    // on being gone.
    for (const QString& s : TextConstants())
        if (!s.isEmpty()) list << s;
    if (list.isEmpty()) {
        Prompts().Information(GetMessage(6707));
        return;
    }
    fillMenu(TextConstantsMenu, {list});
    showMenu(TextConstantsMenu, TextConstantButton);
}

void TTextInputDlg::EditTextConstants() {
    // The constants dialog saves on OK itself; the next opening of the menu reads TextConstants()
    // again and shows the change.
    TTextConstantsDlg dlg(this);
    dlg.Run();
}

void TTextInputDlg::InsertSpecialCharacter() {
    QString c;
    // A picker, when set, takes precedence; otherwise a text prompt labelled "U+" takes a code
    // point or the character.
    if (ChooseSpecialCharacter) {
        c = ChooseSpecialCharacter(this);
    } else {
        bool ok = false;
        const QString input = QInputDialog::getText(this, GetMessage(6704), QStringLiteral("U+"),
                                                    QLineEdit::Normal, QString(), &ok);
        // Cancel leaves c empty; so does input characterFromInput rejects.
        if (ok) c = characterFromInput(input);
    }
    // An empty result inserts nothing and leaves focus where it was.
    if (!c.isEmpty()) InsertText(c);
}
