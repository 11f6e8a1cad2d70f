// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/component.h"
#include "library/libtext.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// These are unchecked casts, so the element must be a TComponent. They are used in getters and
// setters that go to Gather, Apply and ApplyChange together with the category's types.
const TComponent& comp(const TElement& e) {
    return static_cast<const TComponent&>(e);
}
TComponent& comp(TElement& e) {
    return static_cast<TComponent&>(e);
}
} // namespace

TComponentCategory::TComponentCategory(TPropertyHost& host)
    : TPropertyCategory("ComponentCategory", TPropCategory::Component, 8300, host) {
    ComponentDesignatorEdit = Named(new QLineEdit, "ComponentDesignatorEdit");
    // The designator is limited to 200 characters.
    ComponentDesignatorEdit->setMaxLength(200);
    ComponentDesignatorVisibleCheck = Named(new QCheckBox, "ComponentDesignatorVisibleCheck");
    ComponentAutoNumberCheck = Named(new QCheckBox, "ComponentAutoNumberCheck");
    ComponentValueEdit = Named(new QLineEdit, "ComponentValueEdit");
    ComponentValueVisibleCheck = Named(new QCheckBox, "ComponentValueVisibleCheck");
    ComponentAskOnInsertCheck = Named(new QCheckBox, "ComponentAskOnInsertCheck");
    ComponentInPartsListCheck = Named(new QCheckBox, "ComponentInPartsListCheck");
    // The first parts-list edit carries the array's own name.
    const char* names[4] = {"ComponentPartsListTextEdits", "PartsListTextEdit2", "PartsListTextEdit3", "PartsListTextEdit4"};
    for (int i = 0; i < 4; ++i)
        ComponentPartsListTextEdits[i] = Named(new QLineEdit, names[i]);
    ComponentEditorButton = Named(new QPushButton, "ComponentEditorButton");
    Row(8301, ComponentDesignatorEdit);
    Row(0, ComponentDesignatorVisibleCheck);
    Row(0, ComponentAutoNumberCheck);
    Row(8304, ComponentValueEdit);
    Row(0, ComponentValueVisibleCheck);
    Row(0, ComponentAskOnInsertCheck);
    Row(0, ComponentInPartsListCheck);
    // The four parts-list rows take the consecutive labels 8307..8310.
    for (int i = 0; i < 4; ++i)
        Row(8307 + i, ComponentPartsListTextEdits[i]);
    Row(0, ComponentEditorButton);

    // editingFinished also fires when focus leaves without typing. The modified flag filters that
    // out, so a mixed field is not written over with its shown text. Resetting the flag stops a
    // later Return from applying the same text again. Every text change counts as geometry.
    auto text = [this](QLineEdit* edit, auto get, auto set) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, get, set] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            Apply(edit->text(), get, set, true);
        });
    };
    text(ComponentDesignatorEdit, ComponentDesignatorOf, SetComponentDesignator);
    text(ComponentValueEdit, ComponentValueOf, SetComponentValue);
    // i is captured by value, so each edit reads and writes its own ExtraText entry.
    for (int i = 0; i < 4; ++i)
        text(
            ComponentPartsListTextEdits[i], [i](const TElement& e) { return comp(e).ExtraText[size_t(i)]; },
            [i](TElement& e, const QString& v) { comp(e).ExtraText[size_t(i)] = v; });
    // A click ends a mixed (tristate) display, and the chosen state goes into every component.
    // Only the two visibility flags count as geometry, because they change which labels are drawn.
    auto check = [this](QCheckBox* b, bool TComponent::*field, bool geometry) {
        connect(b, &QCheckBox::clicked, this, [this, b, field, geometry] {
            b->setTristate(false);
            Apply(
                b->isChecked(), [field](const TElement& e) { return comp(e).*field; },
                [field](TElement& e, bool on) { comp(e).*field = on; }, geometry);
        });
    };
    check(ComponentDesignatorVisibleCheck, &TComponent::DesignatorVisible, true);
    check(ComponentValueVisibleCheck, &TComponent::ValueVisible, true);
    check(ComponentAskOnInsertCheck, &TComponent::AskOnInsert, false);
    check(ComponentInPartsListCheck, &TComponent::InPartsList, false);
    // The auto-number flag is written through SetComponentAutoNum instead of a plain field write,
    // and counts as geometry.
    connect(ComponentAutoNumberCheck, &QCheckBox::clicked, this, [this] {
        ComponentAutoNumberCheck->setTristate(false);
        Apply(
            ComponentAutoNumberCheck->isChecked(), [](const TElement& e) { return comp(e).AutoNum; },
            SetComponentAutoNum, true);
    });
    connect(ComponentEditorButton, &QPushButton::clicked, this, &TComponentCategory::ComponentEditorRequested);
    // Shown once a host handles the request; a button that does nothing must not show.
    ComponentEditorButton->setVisible(false);
}

void TComponentCategory::SetComponentEditorAvailable(bool available) {
    ComponentEditorButton->setVisible(available);
}

// Both visibility checks share message 8302. The base call then sets the row labels and the
// caption.
void TComponentCategory::Translate() {
    ComponentDesignatorVisibleCheck->setText(GetMessage(8302));
    ComponentAutoNumberCheck->setText(GetMessage(8303));
    ComponentValueVisibleCheck->setText(GetMessage(8302));
    ComponentAskOnInsertCheck->setText(GetMessage(8305));
    ComponentInPartsListCheck->setText(GetMessage(8306));
    ComponentEditorButton->setText(GetMessage(8311));
    TPropertyCategory::Translate();
}

void TComponentCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto designator = Gather<QString>(edited, t, ComponentDesignatorOf);
    ShowText(ComponentDesignatorEdit, designator.Value, designator.Mixed);
    // Only the gathered value is used for the typeface; a mixed typeface is not flagged.
    ShowTypeface(ComponentDesignatorEdit, Gather<QString>(edited, t, [](const TElement& e) {
                              return comp(e).DesignatorLabel->Font.Name;
                          }).Value);
    ShowTypeface(ComponentValueEdit, Gather<QString>(edited, t, [](const TElement& e) {
                               return comp(e).ValueLabel->Font.Name;
                           }).Value);
    const auto value = Gather<QString>(edited, t, ComponentValueOf);
    ShowText(ComponentValueEdit, value.Value, value.Mixed);
    for (int i = 0; i < 4; ++i) {
        const auto x = Gather<QString>(
            edited, t, [i](const TElement& e) { return comp(e).ExtraText[size_t(i)]; });
        ShowText(ComponentPartsListTextEdits[i], x.Value, x.Mixed);
    }
    auto check = [&](QCheckBox* b, bool TComponent::*field) {
        const auto v =
            Gather<bool>(edited, t, [field](const TElement& e) { return comp(e).*field; });
        ShowCheck(b, v.Value, v.Mixed);
    };
    check(ComponentDesignatorVisibleCheck, &TComponent::DesignatorVisible);
    check(ComponentAutoNumberCheck, &TComponent::AutoNum);
    check(ComponentValueVisibleCheck, &TComponent::ValueVisible);
    check(ComponentAskOnInsertCheck, &TComponent::AskOnInsert);
    check(ComponentInPartsListCheck, &TComponent::InPartsList);
    // designator.Count is the number of edited components, so the editor button works only for
    // exactly one.
    ComponentEditorButton->setEnabled(designator.Count == 1);
    SetCount(designator.Count);
}

TLibraryCaptionCategory::TLibraryCaptionCategory(TPropertyHost& host)
    : TPropertyCategory("LibraryCaptionCategory", TPropCategory::LibraryCaption, 8312, host) {
    CaptionEdit = Named(new QLineEdit, "CaptionEdit");
    Row(0, CaptionEdit);
    // The typed text is compared with the interface language's part, so only components whose
    // shown part differs are written.
    connect(CaptionEdit, &QLineEdit::editingFinished, this, [this] {
        if (!CaptionEdit->isModified()) return;
        CaptionEdit->setModified(false);
        const QString typed = CaptionEdit->text();
        const int language = InterfaceLanguage();
        ApplyChange(
            [typed, language](const TElement& e) {
                return LangPart(comp(e).LibraryCaption, language) != typed;
            },
            [typed, language](TElement& e) {
                // A caption in three languages keeps the other two; a caption in one language
                // stays one text for all.
                QString& caption = comp(e).LibraryCaption;
                // A '\r' in the caption marks it as split into language parts; only then is a
                // single part replaced.
                caption = caption.contains(QLatin1Char('\r'))
                              ? SetLangPart(caption, language, typed)
                              : typed;
            });
    });
}

void TLibraryCaptionCategory::Fill(const std::vector<TElement*>& edited) {
    // The view shows the part of the interface language, and so does the field.
    const int language = InterfaceLanguage();
    const auto v = Gather<QString>(edited, Types(), [language](const TElement& e) {
        return LangPart(comp(e).LibraryCaption, language);
    });
    ShowText(CaptionEdit, v.Value, v.Mixed);
    // The caption counts the components that gave a caption text.
    SetCount(v.Count);
}
