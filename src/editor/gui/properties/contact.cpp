// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/text.h"
#include "platform/gui/named.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

// Two line edits for a contact's name and text, the text with a button that opens the host's text
// dialog; each edit applies on editingFinished only when typed in.
TContactCategory::TContactCategory(TPropertyHost& host)
    : TPropertyCategory("ContactCategory", TPropCategory::Contact, 8600, host) {
    ContactNameEdit = Named(new QLineEdit, "ContactNameEdit");
    ContactTextEdit = Named(new QLineEdit, "ContactTextEdit");
    // The dialog's result below is cut to this same length.
    for (QLineEdit* e : {ContactNameEdit, ContactTextEdit})
        e->setMaxLength(254);
    ContactTextMoreButton = Named(new QToolButton, "ContactTextMoreButton");
    ContactTextMoreButton->setText(QStringLiteral("..."));
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(ContactTextEdit, 1);
    layout->addWidget(ContactTextMoreButton);
    Row(8314, ContactNameEdit);
    Row(8315, line);
    connect(ContactTextMoreButton, &QToolButton::clicked, this, [this] {
        // What was typed in the field goes first, as a step of its own.
        if (ContactTextEdit->isModified()) Q_EMIT ContactTextEdit->editingFinished();
        const QString shown = ContactTextEdit->text();
        QString text = shown;
        // EditContactText edits text in place and returns false on cancel; it is passed the family
        // the field shows, which Fill takes from the elements' font.
        if (!m_host.EditContactText(text, ContactTextEdit->font().family())) return;
        // maxLength is 254 here, so a dialog result gets the same limit as typing.
        text = text.left(ContactTextEdit->maxLength());
        // OK on an unchanged text must not give mixed texts the shown one.
        if (text == shown) return;
        // The dialog's result is one step, whatever was changed before it.
        m_host.Edit().Arm();
        ContactTextEdit->setText(text);
        // Marked modified so the editingFinished handler below does not return early.
        ContactTextEdit->setModified(true);
        Q_EMIT ContactTextEdit->editingFinished();
    });
    auto text = [this](QLineEdit* edit, auto get, auto set) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, get, set] {
            // Leaving a field without typing applies nothing, so a field showing the first of
            // mixed texts never copies it onto the others.
            if (!edit->isModified()) return;
            // Cleared before applying, so a second editingFinished (ENTER, then leaving the field)
            // applies nothing.
            edit->setModified(false);
            Apply(edit->text(), get, set, true);
        });
    };
    text(ContactNameEdit, ContactNameOf, SetContactName);
    text(ContactTextEdit, ContactTextOf, SetContactText);
}

void TContactCategory::Fill(const std::vector<TElement*>& edited) {
    const auto name = Gather<QString>(edited, Types(), ContactNameOf);
    ShowText(ContactNameEdit, name.Value, name.Mixed);
    const auto text = Gather<QString>(edited, Types(), ContactTextOf);
    ShowText(ContactTextEdit, text.Value, text.Mixed);
    // ShowTypeface ignores an empty family, in which case the field keeps its own face.
    ShowTypeface(ContactTextEdit, Gather<QString>(edited, Types(), [](const TElement& e) {
                                    return static_cast<const TText&>(e).Font.Name;
                                }).Value);
    // The count comes from the name gather, which uses the same elements and filter as the others.
    SetCount(name.Count);
}
