// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "platform/gui/named.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TTextCategory::TTextCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Text", TPropCategory::Text, 8840, host) {
    E_Text = Named(new QLineEdit, "E_Text");
    E_Text->setMaxLength(254);
    SB_TextEx = Named(new QToolButton, "SB_TextEx");
    SB_TextEx->setText(QStringLiteral("..."));
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(E_Text, 1);
    layout->addWidget(SB_TextEx);
    Row(0, line);
    connect(SB_TextEx, &QToolButton::clicked, this, [this] {
        const QString shown = E_Text->text();
        QString text = shown;
        if (!m_host.EditTextExtended(text)) return;
        text = text.left(E_Text->maxLength());
        // OK on an unchanged text must not give mixed texts the shown one; typing still counts.
        if (text == shown && !E_Text->isModified()) return;
        E_Text->setText(text);
        E_Text->setModified(true);
        Q_EMIT E_Text->editingFinished();
    });
    // ENTER or leaving the field applies what was typed; untouched, it applies nothing.
    connect(E_Text, &QLineEdit::editingFinished, this, [this] {
        if (!E_Text->isModified()) return;
        E_Text->setModified(false);
        const QString text = E_Text->text();
        Apply(
            text, [](const TElement& e) { return static_cast<const TText&>(e).SourceText; },
            SetTextSource, true);
    });
}

void TTextCategory::Fill(const std::vector<TElement*>& edited) {
    const auto text = Gather<QString>(
        edited, Types(), [](const TElement& e) { return static_cast<const TText&>(e).SourceText; });
    ShowText(E_Text, text.Value, text.Mixed);
    ShowTypeface(E_Text, Gather<QString>(edited, Types(), [](const TElement& e) {
                             return static_cast<const TText&>(e).Font.Name;
                         }).Value);
    SetCount(text.Count);
}
