// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "platform/gui/named.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

// The line edit and the "..." button share one row; the edit takes all spare width.
TTextCategory::TTextCategory(TPropertyHost& host)
    : TPropertyCategory("TextCategory", TPropCategory::Text, 8840, host) {
    TextEdit = Named(new QLineEdit, "TextEdit");
    // The text from the extended editor is cut to this same maximum length before it is shown.
    TextEdit->setMaxLength(254);
    TextMoreButton = Named(new QToolButton, "TextMoreButton");
    TextMoreButton->setText(QStringLiteral("..."));
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(TextEdit, 1);
    layout->addWidget(TextMoreButton);
    Row(0, line);
    // The extended editor starts from the shown text and changes nothing when it is cancelled. An
    // accepted result is marked as typing and sent through editingFinished, so it takes the same
    // apply path as text typed into the field.
    connect(TextMoreButton, &QToolButton::clicked, this, [this] {
        const QString shown = TextEdit->text();
        QString text = shown;
        if (!m_host.EditTextExtended(text)) return;
        text = text.left(TextEdit->maxLength());
        // OK on an unchanged text must not give mixed texts the shown one; typing still counts.
        if (text == shown && !TextEdit->isModified()) return;
        TextEdit->setText(text);
        TextEdit->setModified(true);
        Q_EMIT TextEdit->editingFinished();
    });
    // ENTER or leaving the field applies what was typed; untouched, it applies nothing.
    connect(TextEdit, &QLineEdit::editingFinished, this, [this] {
        if (!TextEdit->isModified()) return;
        // The flag is cleared before applying, so a second editingFinished for the same entry
        // applies nothing; this happens, for example, with ENTER followed by leaving the field.
        TextEdit->setModified(false);
        const QString text = TextEdit->text();
        Apply(
            text, [](const TElement& e) { return static_cast<const TText&>(e).SourceText; },
            SetTextSource, true);
    });
}

void TTextCategory::Fill(const std::vector<TElement*>& edited) {
    const auto text = Gather<QString>(
        edited, Types(), [](const TElement& e) { return static_cast<const TText&>(e).SourceText; });
    // When the texts differ, ShowText gets the mixed flag and marks the field with it.
    ShowText(TextEdit, text.Value, text.Mixed);
    // The gathered typeface is handed to the field, so the text shows in the elements' font.
    ShowTypeface(TextEdit, Gather<QString>(edited, Types(), [](const TElement& e) {
                             return static_cast<const TText&>(e).Font.Name;
                         }).Value);
    SetCount(text.Count);
}
