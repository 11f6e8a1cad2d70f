// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/contacttextdlg.h"

#include "editor/gui/unicodedlg.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The field wraps at its width, so a text of up to 254 characters can be read whole in a few rows.
// Tab moves the focus instead of typing a tab, and the dialog filters the field's keys so that
// ENTER confirms (see eventFilter).
TContactTextDlg::TContactTextDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ContactTextDlg"));
    ContactTextMemo = Named(new QPlainTextEdit(this), "ContactTextMemo");
    ContactTextMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ContactTextMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ContactTextMemo->setTabChangesFocus(true);
    ContactTextMemo->installEventFilter(this);
    TextLengthLabel = Named(new QLabel(this), "TextLengthLabel");
    TextLengthLabel->setEnabled(false); // drawn grey
    // Hidden until SetCharacterPicker gives a picker; autoDefault is off so that ENTER never
    // presses it.
    SpecialCharacterButton = Named(new QPushButton(this), "SpecialCharacterButton");
    SpecialCharacterButton->setText(QStringLiteral("Ω"));
    SpecialCharacterButton->setAutoDefault(false);
    SpecialCharacterButton->hide();
    OkButton = Named(new QPushButton(this), "OkButton");
    OkButton->setText(QStringLiteral("OK"));
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton(this), "CancelButton");
    CancelButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpecialCharacterButton);
    buttons->addWidget(TextLengthLabel);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ContactTextMemo, 1);
    layout->addLayout(buttons);
    resize(420, 200);

    // Every edit, typed or pasted, runs clean at once, so the field never keeps a line break or
    // more than kMaxLength characters.
    connect(ContactTextMemo, &QPlainTextEdit::textChanged, this, &TContactTextDlg::clean);
    // The button shows only while a picker is set; the check guards a click after the picker has
    // been taken away. Focus goes back to the field either way.
    connect(SpecialCharacterButton, &QPushButton::clicked, this, [this] {
        if (m_picker) m_picker->InsertInto(ContactTextMemo);
        ContactTextMemo->setFocus();
    });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
    // Sets the length label to "0 / 254" before the first SetText.
    clean();
}

void TContactTextDlg::Translate() {
    setWindowTitle(GetMessage(8315));
    SpecialCharacterButton->setToolTip(GetMessage(6704));
    CancelButton->setText(GetMessage(6706));
}

void TContactTextDlg::SetText(const QString& text) {
    ContactTextMemo->setPlainText(text);
    // The whole text is selected so that typing replaces it.
    ContactTextMemo->selectAll();
    ContactTextMemo->setFocus();
}

QString TContactTextDlg::Text() const {
    return ContactTextMemo->toPlainText();
}

void TContactTextDlg::SetTypeface(const QString& family) {
    // An empty family keeps the field's current font.
    if (family.isEmpty()) return;
    QFont f = ContactTextMemo->font();
    f.setFamily(family);
    ContactTextMemo->setFont(f);
}

void TContactTextDlg::SetCharacterPicker(TUnicodeDlg* picker) {
    m_picker = picker;
    SpecialCharacterButton->setVisible(picker != nullptr);
    if (picker) picker->Attach(ContactTextMemo);
}

void TContactTextDlg::clean() {
    const QString text = ContactTextMemo->toPlainText();
    QString cleaned = text;
    // Tabs and every kind of line break become one blank each, so "a\r\nb" becomes "a  b" with two
    // blanks and the length stays the same.
    for (QChar& c : cleaned)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    // A surrogate pair is never cut in half.
    int length = std::min<int>(cleaned.size(), kMaxLength);
    // If 300 units are pasted and the 254th is a high surrogate, length drops to 253 so the pair
    // goes whole. The limit counts UTF-16 units, not visible characters.
    if (length < cleaned.size() && length > 0 && cleaned[length - 1].isHighSurrogate()) --length;
    cleaned.truncate(length);
    if (cleaned != text) {
        // The signal blocker keeps setPlainText from calling clean again. The caret position is
        // read in the old text, clamped to the new length and set again after the text is
        // replaced.
        const QSignalBlocker block(ContactTextMemo);
        QTextCursor cursor = ContactTextMemo->textCursor();
        const int at = std::min<int>(cursor.position(), cleaned.size());
        ContactTextMemo->setPlainText(cleaned);
        cursor = ContactTextMemo->textCursor();
        cursor.setPosition(at);
        ContactTextMemo->setTextCursor(cursor);
    }
    // Counts UTF-16 units of the cleaned text, e.g. "12 / 254".
    TextLengthLabel->setText(QStringLiteral("%1 / %2").arg(cleaned.size()).arg(kMaxLength));
}

bool TContactTextDlg::eventFilter(QObject* watched, QEvent* event) {
    // The text is one line: ENTER confirms, as in a one-line field.
    if (watched == ContactTextMemo && event->type() == QEvent::KeyPress) {
        // Modifiers are not checked, so Shift+ENTER also confirms and no line break can be typed.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    // All other events take their usual way.
    return QDialog::eventFilter(watched, event);
}
