// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/bauteil.h"
#include "library/libtext.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const TBauteil& comp(const TElement& e) {
    return static_cast<const TBauteil&>(e);
}
TBauteil& comp(TElement& e) {
    return static_cast<TBauteil&>(e);
}
} // namespace

TComponentCategory::TComponentCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Bauteil", TPropCategory::Component, 8300, host) {
    E_BtBez = Named(new QLineEdit, "E_BtBez");
    E_BtBez->setMaxLength(200);
    CB_BtBezSichtbar = Named(new QCheckBox, "CB_BtBezSichtbar");
    CB_BtAutoNum = Named(new QCheckBox, "CB_BtAutoNum");
    E_BtWert = Named(new QLineEdit, "E_BtWert");
    CB_BtWertSichtbar = Named(new QCheckBox, "CB_BtWertSichtbar");
    CB_BtNachfragen = Named(new QCheckBox, "CB_BtNachfragen");
    CB_BtSlist = Named(new QCheckBox, "CB_BtSlist");
    const char* names[4] = {"E_BtSLText", "E_BtSLText2", "E_BtSLText3", "E_BtSLText4"};
    for (int i = 0; i < 4; ++i)
        E_BtSLText[i] = Named(new QLineEdit, names[i]);
    B_BtEditor = Named(new QPushButton, "B_BtEditor");
    Row(8301, E_BtBez);
    Row(0, CB_BtBezSichtbar);
    Row(0, CB_BtAutoNum);
    Row(8304, E_BtWert);
    Row(0, CB_BtWertSichtbar);
    Row(0, CB_BtNachfragen);
    Row(0, CB_BtSlist);
    for (int i = 0; i < 4; ++i)
        Row(8307 + i, E_BtSLText[i]);
    Row(0, B_BtEditor);

    auto text = [this](QLineEdit* edit, auto get, auto set) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, get, set] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            Apply(edit->text(), get, set, true);
        });
    };
    text(E_BtBez, ComponentDesignatorOf, SetComponentDesignator);
    text(E_BtWert, ComponentValueOf, SetComponentValue);
    for (int i = 0; i < 4; ++i)
        text(
            E_BtSLText[i], [i](const TElement& e) { return comp(e).ExtraText[size_t(i)]; },
            [i](TElement& e, const QString& v) { comp(e).ExtraText[size_t(i)] = v; });
    auto check = [this](QCheckBox* b, bool TBauteil::*field, bool geometry) {
        connect(b, &QCheckBox::clicked, this, [this, b, field, geometry] {
            b->setTristate(false);
            Apply(
                b->isChecked(), [field](const TElement& e) { return comp(e).*field; },
                [field](TElement& e, bool on) { comp(e).*field = on; }, geometry);
        });
    };
    check(CB_BtBezSichtbar, &TBauteil::DesignatorVisible, true);
    check(CB_BtWertSichtbar, &TBauteil::ValueVisible, true);
    check(CB_BtNachfragen, &TBauteil::AskOnInsert, false);
    check(CB_BtSlist, &TBauteil::InPartsList, false);
    connect(CB_BtAutoNum, &QCheckBox::clicked, this, [this] {
        CB_BtAutoNum->setTristate(false);
        Apply(
            CB_BtAutoNum->isChecked(), [](const TElement& e) { return comp(e).AutoNum; },
            SetComponentAutoNum, true);
    });
    connect(B_BtEditor, &QPushButton::clicked, this, &TComponentCategory::ComponentEditorRequested);
    // Shown once a host handles the request; a button that does nothing must not show.
    B_BtEditor->setVisible(false);
}

void TComponentCategory::SetComponentEditorAvailable(bool available) {
    B_BtEditor->setVisible(available);
}

void TComponentCategory::Translate() {
    CB_BtBezSichtbar->setText(GetMessage(8302));
    CB_BtAutoNum->setText(GetMessage(8303));
    CB_BtWertSichtbar->setText(GetMessage(8302));
    CB_BtNachfragen->setText(GetMessage(8305));
    CB_BtSlist->setText(GetMessage(8306));
    B_BtEditor->setText(GetMessage(8311));
    TPropertyCategory::Translate();
}

void TComponentCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto bez = Gather<QString>(edited, t, ComponentDesignatorOf);
    ShowText(E_BtBez, bez.Value, bez.Mixed);
    ShowTypeface(E_BtBez, Gather<QString>(edited, t, [](const TElement& e) {
                              return comp(e).DesignatorLabel->Font.Name;
                          }).Value);
    ShowTypeface(E_BtWert, Gather<QString>(edited, t, [](const TElement& e) {
                               return comp(e).ValueLabel->Font.Name;
                           }).Value);
    const auto wert = Gather<QString>(edited, t, ComponentValueOf);
    ShowText(E_BtWert, wert.Value, wert.Mixed);
    for (int i = 0; i < 4; ++i) {
        const auto x = Gather<QString>(
            edited, t, [i](const TElement& e) { return comp(e).ExtraText[size_t(i)]; });
        ShowText(E_BtSLText[i], x.Value, x.Mixed);
    }
    auto check = [&](QCheckBox* b, bool TBauteil::*field) {
        const auto v =
            Gather<bool>(edited, t, [field](const TElement& e) { return comp(e).*field; });
        ShowCheck(b, v.Value, v.Mixed);
    };
    check(CB_BtBezSichtbar, &TBauteil::DesignatorVisible);
    check(CB_BtAutoNum, &TBauteil::AutoNum);
    check(CB_BtWertSichtbar, &TBauteil::ValueVisible);
    check(CB_BtNachfragen, &TBauteil::AskOnInsert);
    check(CB_BtSlist, &TBauteil::InPartsList);
    B_BtEditor->setEnabled(bez.Count == 1);
    SetCount(bez.Count);
}

TLibraryCaptionCategory::TLibraryCaptionCategory(TPropertyHost& host)
    : TPropertyCategory("CP_BiboName", TPropCategory::LibraryCaption, 8312, host) {
    E_BiboName = Named(new QLineEdit, "E_BiboName");
    Row(0, E_BiboName);
    connect(E_BiboName, &QLineEdit::editingFinished, this, [this] {
        if (!E_BiboName->isModified()) return;
        E_BiboName->setModified(false);
        const QString typed = E_BiboName->text();
        const int language = InterfaceLanguage();
        ApplyChange(
            [typed, language](const TElement& e) {
                return LangPart(comp(e).LibraryCaption, language) != typed;
            },
            [typed, language](TElement& e) {
                // A caption in three languages keeps the other two; a caption in one language
                // stays one text for all.
                QString& caption = comp(e).LibraryCaption;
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
    ShowText(E_BiboName, v.Value, v.Mixed);
    SetCount(v.Count);
}
