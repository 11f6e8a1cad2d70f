// SPDX-License-Identifier: GPL-3.0-or-later
// Parent links from the sheet's element menu ("Setze Parent", "Zeige Childs"), following the
// link of a text (F8), the component label fonts ("Beschriftung...") and the character picker.
// The sheet operations live in editor/parentlinks and document/textlinks; this file builds the
// menus, asks the questions and hands external links to the desktop.
#include "app/gui/mainwindow.h"
#include "app/gui/libraryhost.h"

#include "app/settings.h"
#include "document/placeholders.h"
#include "document/textlinks.h"
#include "editor/editor.h"
#include "editor/gui/labelfontsdlg.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/unicodedlg.h"
#include "editor/parentlinks.h"
#include "editor/selection.h"
#include "editor/style.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>
#include <algorithm>

namespace {
// What the parent commands count in the selection.
struct TParentCounts {
    std::vector<TComponent*> Components; // selected, in list order
    int Parents = 0;
    bool NonParent = false;
};

TParentCounts countParents(const TEditor& sheet) {
    TParentCounts n;
    for (TElement* e : sheet.Selection().SelectedList()) {
        if (e->TypeCode != etComponent) continue;
        auto* c = static_cast<TComponent*>(e);
        n.Components.push_back(c);
        if (c->IsParent)
            ++n.Parents;
        else
            n.NonParent = true;
    }
    return n;
}

// The sheet the commands may change: not in the viewer, not in the component editor.
bool parentCommandsAllowed(const TEditor* s) {
    return s && !IsViewer() && !s->ComponentEditorSheet;
}
} // namespace

void TMainWindow::BuildLinkCommands() {
    LabelFontsDlg = new TLabelFontsDlg(this);
    UnicodeDlg = new TUnicodeDlg(this);
    UnicodeDlg->RecentStore = &Settings().LastUsedUniCode;
    if (PropertiesPanel) PropertiesPanel->SetCharacterPicker(UnicodeDlg);
}

void TMainWindow::TranslateLinkCommands() {
    LabelFontsDlg->Translate();
    UnicodeDlg->Translate();
}

void TMainWindow::FillParentMenu() {
    SetParentMenu->clear();
    // clear() keeps the submenus of the last filling; they are not shown while the element menu
    // opens, so they can go at once.
    qDeleteAll(SetParentMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    TEditor* s = CurrentEditor();
    if (!parentCommandsAllowed(s)) return;
    const TParentCounts n = countParents(*s);
    // The current parent of the first selected component that may take one.
    TComponent* current = nullptr;
    for (TComponent* c : n.Components)
        if (!c->IsParent) {
            current = c->Parent;
            break;
        }
    auto assign = [this](TComponent* parent, int contact) {
        if (parent && !IsLiveComponent(parent)) return;
        RunOnSheet([&](TEditor& sheet) { return AssignParent(sheet, parent, contact); });
    };
    if (current) {
        QAction* remove = Named(SetParentMenu->addAction(GetMessage(5035)), "RemoveParentAction");
        connect(remove, &QAction::triggered, this, [assign] { assign(nullptr, 0); });
        SetParentMenu->addSeparator();
        QString caption = GetMessage(2016) + u' ' + current->ShownDesignator();
        const TTextLocation at = LocateElement(*Document, current);
        if (at.Found() && at.SheetIndex != Document->CurrentIndex())
            caption += QStringLiteral(" \u2192 [") + Document->SheetCaption(at.SheetIndex) + u']';
        QAction* show = Named(SetParentMenu->addAction(caption), "ShowParentAction");
        connect(show, &QAction::triggered, this, [this, current] {
            if (IsLiveComponent(current)) ShowElement(*current);
        });
        SetParentMenu->addSeparator();
    }
    const std::vector<TParentSheet> sheets = CollectParents(*Document);
    if (sheets.empty()) {
        SetParentMenu->addAction(GetMessage(5034))->setEnabled(false);
        return;
    }
    for (const TParentSheet& sheet : sheets) {
        QMenu* page = SetParentMenu->addMenu(sheet.Caption);
        page->menuAction()->setCheckable(true);
        for (const TParentEntry& p : sheet.Parents) {
            TComponent* parent = p.Parent;
            const bool chosen = parent == current;
            if (chosen) page->menuAction()->setChecked(true);
            if (p.Contacts.isEmpty()) {
                QAction* a = page->addAction(p.Caption);
                a->setCheckable(true);
                a->setChecked(chosen);
                connect(a, &QAction::triggered, this, [assign, parent] { assign(parent, 0); });
                continue;
            }
            QMenu* contacts = page->addMenu(p.Caption);
            contacts->menuAction()->setCheckable(true);
            contacts->menuAction()->setChecked(chosen);
            QAction* none = contacts->addAction(GetMessage(5033));
            connect(none, &QAction::triggered, this, [assign, parent] { assign(parent, 0); });
            contacts->addSeparator();
            for (int i = 0; i < p.Contacts.size(); ++i) {
                QAction* a = contacts->addAction(p.Contacts[i]);
                connect(a, &QAction::triggered, this,
                        [assign, parent, i] { assign(parent, i + 1); });
            }
        }
    }
}

void TMainWindow::FillChildMenu() {
    ShowChildrenMenu->clear();
    TEditor* s = CurrentEditor();
    if (!parentCommandsAllowed(s)) return;
    // The command is offered when exactly one selected component is a parent, whatever else
    // is selected with it: that parent's children are listed.
    const TParentCounts n = countParents(*s);
    if (n.Parents != 1) return;
    const auto parent = std::find_if(n.Components.begin(), n.Components.end(),
                                     [](TComponent* c) { return c->IsParent; });
    for (const TChildEntry& c : ChildEntries(*Document, **parent, Document->CurrentIndex())) {
        TComponent* child = c.Child;
        QAction* a = ShowChildrenMenu->addAction(c.Caption);
        connect(a, &QAction::triggered, this, [this, child] {
            if (IsLiveComponent(child)) ShowElement(*child);
        });
    }
}

void TMainWindow::ShowElement(TElement& element) {
    if (RevealElement(*Document, element)) {
        SheetView->Invalidate(QRect());
        UpdateCommands();
        RefreshProperties();
    }
}

void TMainWindow::FollowLink() {
    TEditor* s = CurrentEditor();
    if (!s) return;
    TText* text = FirstSelectedText(s->Elements);
    if (!text) return;
    const TLinkResolution r = ResolveLink(*Document, *text);
    switch (r.Kind) {
    case TLinkKind::None:
        return;
    case TLinkKind::Target:
        ShowElement(*r.Target.Text);
        return;
    case TLinkKind::NotFound:
        Prompts().Information(GetMessage(5025));
        return;
    case TLinkKind::External:
        break;
    }
    TPromptRequest ask;
    ask.Caption = GetMessage(5023);
    ask.Text = r.External + u'\r';
    ask.Icon = TPromptIcon::Confirmation;
    ask.Buttons = TPromptButtons::YesNo;
    if (Prompts().Show(ask) != TPromptResult::Yes) return;
    // A web link without scheme goes to the browser; a relative file name is taken from the
    // document's folder. Nothing is ever started by us: the desktop decides.
    QString target = r.External;
    if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        target.prepend(QStringLiteral("http://"));
    else if (QUrl(target).scheme().size() <= 1 && QFileInfo(target).isRelative() &&
             !Document->FileName.isEmpty())
        target = QFileInfo(Document->FileName).absoluteDir().absoluteFilePath(target);
    if (!ShellOpen(target))
        Prompts().Information(GetMessage(5024) + QStringLiteral("\r\r\"") + r.External + u'"');
}

void TMainWindow::EditLabelFonts() {
    EndPlacing();
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) return;
    // The dialog starts from the selected components' fonts: the last one's win.
    TLabelFonts fonts = LabelFontsDlg->Fonts();
    bool components = false;
    for (TElement* e : s->Selection().SelectedList()) {
        if (e->TypeCode != etComponent) continue;
        const auto* c = static_cast<TComponent*>(e);
        components = true;
        fonts.Designator = c->DesignatorLabel->Font;
        fonts.Value = c->ValueLabel->Font;
        const std::vector<TContactText*> contacts = c->Contacts();
        if (!contacts.empty()) fonts.Contact = contacts.front()->Font;
    }
    LabelFontsDlg->Prepare(fonts, components, LibraryHost && LibraryHost->PageAvailable());
    if (!RunDialog(*LabelFontsDlg)) return;
    const TLabelFonts chosen = LabelFontsDlg->Fonts();
    std::vector<TEditor*> sheets;
    switch (LabelFontsDlg->Scope()) {
    case TLabelScope::All:
        for (int i = 0; i < Document->SheetCount(); ++i)
            if (TEditor* e = EditorOf(&Document->Sheet(i))) sheets.push_back(e);
        break;
    case TLabelScope::Sheet:
    case TLabelScope::Selected:
        sheets.push_back(s);
        break;
    case TLabelScope::Library:
        if (LibraryHost) LibraryHost->ApplyLabelFonts(chosen);
        return;
    }
    const bool selectedOnly = LabelFontsDlg->Scope() == TLabelScope::Selected;
    bool changed = false;
    for (TEditor* sheet : sheets)
        changed |= SetLabelFonts(*sheet, chosen, selectedOnly);
    if (!changed) return;
    Document->Modified = true;
    SheetView->Invalidate(QRect());
    UpdateCommands();
    RefreshProperties();
}
