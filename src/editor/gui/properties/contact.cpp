#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/text.h"
#include "platform/gui/named.h"

#include <QLineEdit>

TContactCategory::TContactCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Kontakt", TPropCategory::Contact, 8600, host) {
    E_KontaktName = Named(new QLineEdit, "E_KontaktName");
    E_KontaktText = Named(new QLineEdit, "E_KontaktText");
    for (QLineEdit* e : {E_KontaktName, E_KontaktText})
        e->setMaxLength(254);
    Row(8314, E_KontaktName);
    Row(8315, E_KontaktText);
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
