#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "platform/gui/named.h"

#include <QLineEdit>

TTextCategory::TTextCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Text", TPropCategory::Text, 8840, host) {
    E_Text = Named(new QLineEdit, "E_Text");
    E_Text->setMaxLength(254);
    Row(0, E_Text);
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
