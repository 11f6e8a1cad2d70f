// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/text.h"
#include "platform/gui/named.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TContactCategory::TContactCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Kontakt", TPropCategory::Contact, 8600, host) {
    E_KontaktName = Named(new QLineEdit, "E_KontaktName");
    E_KontaktText = Named(new QLineEdit, "E_KontaktText");
    for (QLineEdit* e : {E_KontaktName, E_KontaktText})
        e->setMaxLength(254);
    SB_KontaktTextEx = Named(new QToolButton, "SB_KontaktTextEx");
    SB_KontaktTextEx->setText(QStringLiteral("..."));
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(E_KontaktText, 1);
    layout->addWidget(SB_KontaktTextEx);
    Row(8314, E_KontaktName);
    Row(8315, line);
    connect(SB_KontaktTextEx, &QToolButton::clicked, this, [this] {
        // What was typed in the field goes first, as a step of its own.
        if (E_KontaktText->isModified()) Q_EMIT E_KontaktText->editingFinished();
        const QString shown = E_KontaktText->text();
        QString text = shown;
        if (!m_host.EditContactText(text, E_KontaktText->font().family())) return;
        text = text.left(E_KontaktText->maxLength());
        // OK on an unchanged text must not give mixed texts the shown one.
        if (text == shown) return;
        // The dialog's result is one step, whatever was changed before it.
        m_host.Edit().Arm();
        E_KontaktText->setText(text);
        E_KontaktText->setModified(true);
        Q_EMIT E_KontaktText->editingFinished();
    });
    auto text = [this](QLineEdit* edit, auto get, auto set) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, get, set] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            Apply(edit->text(), get, set, true);
        });
    };
    text(E_KontaktName, ContactNameOf, SetContactName);
    text(E_KontaktText, ContactTextOf, SetContactText);
}

void TContactCategory::Fill(const std::vector<TElement*>& edited) {
    const auto name = Gather<QString>(edited, Types(), ContactNameOf);
    ShowText(E_KontaktName, name.Value, name.Mixed);
    const auto text = Gather<QString>(edited, Types(), ContactTextOf);
    ShowText(E_KontaktText, text.Value, text.Mixed);
    ShowTypeface(E_KontaktText, Gather<QString>(edited, Types(), [](const TElement& e) {
                                    return static_cast<const TText&>(e).Font.Name;
                                }).Value);
    SetCount(name.Count);
}
