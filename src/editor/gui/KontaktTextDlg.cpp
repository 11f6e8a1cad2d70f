// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/KontaktTextDlg.h"

#include "editor/gui/UnicodeDlg.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Edits a text that must stay one line in a multi-line widget. On every change, clean replaces
// line breaks and tabs with spaces, cuts the text to kMaxLength and updates the length label. An
// event filter turns Enter into accept. The special-character button stays hidden until
// SetCharacterPicker supplies a picker. SetText loads the text fully selected, and Text reads it
// back after the dialog closes.
TKontaktTextDlg::TKontaktTextDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KontaktTextDlg"));
    Memo_KontaktText = Named(new QPlainTextEdit(this), "Memo_KontaktText");
    Memo_KontaktText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_KontaktText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves focus rather than inserting a tab, and tabs that are pasted in are still turned
    // into spaces by clean.
    Memo_KontaktText->setTabChangesFocus(true);
    // The filter catches Enter before the editor can insert a line break.
    Memo_KontaktText->installEventFilter(this);
    L_Laenge = Named(new QLabel(this), "L_Laenge");
    L_Laenge->setEnabled(false); // drawn grey
    B_Sonderzeichen = Named(new QPushButton(this), "B_Sonderzeichen");
    B_Sonderzeichen->setText(QStringLiteral("Ω"));
    B_Sonderzeichen->setAutoDefault(false);
    // It is shown only after SetCharacterPicker receives a non-null picker.
    B_Sonderzeichen->hide();
    B_OK = Named(new QPushButton(this), "B_OK");
    B_OK->setText(QStringLiteral("OK"));
    B_OK->setDefault(true);
    B_Abbrechen = Named(new QPushButton(this), "B_Abbrechen");
    // This keeps B_OK as the only default button.
    B_Abbrechen->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Sonderzeichen);
    buttons->addWidget(L_Laenge);
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo_KontaktText, 1);
    layout->addLayout(buttons);
    resize(420, 200);

    // Typing and pasting both reach clean through this signal.
    connect(Memo_KontaktText, &QPlainTextEdit::textChanged, this, &TKontaktTextDlg::clean);
    connect(B_Sonderzeichen, &QPushButton::clicked, this, [this] {
        if (m_picker) m_picker->InsertInto(Memo_KontaktText);
        Memo_KontaktText->setFocus();
    });
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
    // The first run sets the label to "0 / kMaxLength" before any text is set.
    clean();
}

void TKontaktTextDlg::Translate() {
    setWindowTitle(GetMessage(8315));
    B_Sonderzeichen->setToolTip(GetMessage(6704));
    B_Abbrechen->setText(GetMessage(6706));
}

void TKontaktTextDlg::SetText(const QString& text) {
    Memo_KontaktText->setPlainText(text);
    // With the whole text selected, the first key typed replaces the old text.
    Memo_KontaktText->selectAll();
    Memo_KontaktText->setFocus();
}

QString TKontaktTextDlg::Text() const {
    return Memo_KontaktText->toPlainText();
}

void TKontaktTextDlg::SetTypeface(const QString& family) {
    // An empty family leaves the current font unchanged.
    if (family.isEmpty()) return;
    QFont f = Memo_KontaktText->font();
    f.setFamily(family);
    Memo_KontaktText->setFont(f);
}

void TKontaktTextDlg::SetCharacterPicker(TUnicodeDlg* picker) {
    m_picker = picker;
    B_Sonderzeichen->setVisible(picker != nullptr);
    if (picker) picker->Attach(Memo_KontaktText);
}

void TKontaktTextDlg::clean() {
    const QString text = Memo_KontaktText->toPlainText();
    QString cleaned = text;
    for (QChar& c : cleaned)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    // A surrogate pair is never cut in half.
    int length = std::min<int>(cleaned.size(), kMaxLength);
    // For a limit of 4, with a surrogate pair at positions 3 and 4, the length drops from 4 to 3,
    // so the whole pair is dropped.
    if (length < cleaned.size() && length > 0 && cleaned[length - 1].isHighSurrogate()) --length;
    cleaned.truncate(length);
    // The text is rewritten only when something changed, so ordinary typing keeps its cursor and
    // undo state.
    if (cleaned != text) {
        // Without the blocker, setPlainText would emit textChanged and call clean again from
        // inside itself.
        const QSignalBlocker block(Memo_KontaktText);
        QTextCursor cursor = Memo_KontaktText->textCursor();
        // setPlainText moves the cursor, so its old position is saved first. That position is
        // limited to the new length, because cutting the text can leave it past the end.
        const int at = std::min<int>(cursor.position(), cleaned.size());
        Memo_KontaktText->setPlainText(cleaned);
        cursor = Memo_KontaktText->textCursor();
        cursor.setPosition(at);
        Memo_KontaktText->setTextCursor(cursor);
    }
    // The count is in UTF-16 code units, so a surrogate pair counts as 2.
    L_Laenge->setText(QStringLiteral("%1 / %2").arg(cleaned.size()).arg(kMaxLength));
}

bool TKontaktTextDlg::eventFilter(QObject* watched, QEvent* event) {
    // The text is one line: ENTER confirms, as in a one-line field.
    if (watched == Memo_KontaktText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the key code is checked, so Enter also accepts when a modifier such as Shift is
            // held.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
