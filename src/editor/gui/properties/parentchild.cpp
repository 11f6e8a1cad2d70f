// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "editor/editor.h"
#include "editor/gui/properties/categories.h"
#include "editor/parentlinks.h"
#include "elements/bauteil.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

const TBauteil& Component(const TElement& e) {
    return static_cast<const TBauteil&>(e);
}

} // namespace

TParentChildCategory::TParentChildCategory(TPropertyHost& host)
    : TPropertyCategory("CP_ParentChild", TPropCategory::ParentChild, 8801, host) {
    L_ParentStatus = Named(new QLabel, "L_ParentStatus");
    L_ParentStatus->setWordWrap(true);
    LB_Children = Named(new QListWidget, "LB_Children");
    LB_Children->setMaximumHeight(110);
    B_ParentVerknuepfen = Named(new QPushButton, "B_ParentVerknuepfen");
    B_ParentEntfernen = Named(new QPushButton, "B_ParentEntfernen");
    B_ParentStatusSetzen = Named(new QPushButton, "B_ParentStatusSetzen");
    B_ParentStatusEntfernen = Named(new QPushButton, "B_ParentStatusEntfernen");
    B_Kontaktspiegel = Named(new QPushButton, "B_Kontaktspiegel");
    Popup_Parents = Named(new QMenu(this), "Popup_Parents");
    Row(0, L_ParentStatus);
    Row(0, LB_Children);
    Row(0, B_ParentVerknuepfen);
    Row(0, B_ParentEntfernen);
    Row(0, B_ParentStatusSetzen);
    Row(0, B_ParentStatusEntfernen);
    Row(0, B_Kontaktspiegel);

    connect(LB_Children, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int i = LB_Children->row(item);
        if (i >= 0 && i < int(m_children.size()) && IsLiveComponent(m_children[size_t(i)]))
            m_host.ShowElement(*m_children[size_t(i)]);
    });
    connect(B_ParentVerknuepfen, &QPushButton::clicked, this, [this] {
        FillParents();
        Popup_Parents->popup(
            B_ParentVerknuepfen->mapToGlobal(QPoint(0, B_ParentVerknuepfen->height())));
    });
    connect(B_Kontaktspiegel, &QPushButton::clicked, this, [this] { m_host.InsertContactMirror(); });
    connect(B_ParentEntfernen, &QPushButton::clicked, this, [this] { Assign(nullptr, 0); });
    // Only a component without a parent can be one.
    connect(B_ParentStatusSetzen, &QPushButton::clicked, this, [this] {
        ApplyChange(
            [](const TElement& e) { return !Component(e).IsParent && !Component(e).Parent; },
            [](TElement& e) { static_cast<TBauteil&>(e).IsParent = true; });
    });
    // A parent keeps its status while children are linked to it.
    connect(B_ParentStatusEntfernen, &QPushButton::clicked, this, [this] {
        ApplyChange(
            [](const TElement& e) { return Component(e).IsParent && Component(e).Children.empty(); },
            [](TElement& e) { static_cast<TBauteil&>(e).IsParent = false; });
    });
}

void TParentChildCategory::Assign(TBauteil* parent, int contact) {
    TEditor* sheet = m_host.Sheet();
    if (!sheet || m_host.Filling()) return;
    // The assignment records its own undo step.
    if (AssignParent(*sheet, parent, contact)) {
        m_host.Edit().Arm();
        m_host.Changed(true);
    }
}

void TParentChildCategory::FillParents() {
    Popup_Parents->clear();
    const TDocument* doc = m_host.Document();
    const std::vector<TParentSheet> sheets = doc ? CollectParents(*doc) : std::vector<TParentSheet>{};
    const std::vector<TElement*>& edited = m_host.Edit().Edited();
    for (const TParentSheet& s : sheets) {
        QMenu* sheetMenu = Popup_Parents->addMenu(s.Caption);
        for (const TParentEntry& p : s.Parents) {
            TBauteil* parent = p.Parent;
            // A component cannot be its own parent.
            const bool self = std::find(edited.begin(), edited.end(), parent) != edited.end();
            if (p.Contacts.isEmpty()) {
                QAction* a = sheetMenu->addAction(p.Caption);
                a->setEnabled(!self);
                connect(a, &QAction::triggered, this, [this, parent] { Assign(parent, 0); });
                continue;
            }
            QMenu* contacts = sheetMenu->addMenu(p.Caption);
            contacts->setEnabled(!self);
            connect(contacts->addAction(GetMessage(5033)), &QAction::triggered, this,
                    [this, parent] { Assign(parent, 0); });
            contacts->addSeparator();
            for (int i = 0; i < p.Contacts.size(); ++i)
                connect(contacts->addAction(p.Contacts[i]), &QAction::triggered, this,
                        [this, parent, i] { Assign(parent, i + 1); });
        }
    }
    if (sheets.empty()) Popup_Parents->addAction(GetMessage(5034))->setEnabled(false);
}

void TParentChildCategory::Fill(const std::vector<TElement*>& edited) {
    const TBauteil* first = nullptr;
    int count = 0, parents = 0, parentsWithChildren = 0;
    bool anyParentLink = false, canSet = false, canClear = false;
    for (const TElement* e : edited) {
        if (!(Types() & TypeBit(e->TypeCode))) continue;
        const TBauteil& c = Component(*e);
        if (!first) first = &c;
        ++count;
        anyParentLink |= c.Parent != nullptr;
        canSet |= !c.IsParent && !c.Parent;
        canClear |= c.IsParent && c.Children.empty();
        parents += c.IsParent ? 1 : 0;
        if (c.IsParent && !c.Children.empty()) ++parentsWithChildren;
    }
    const TDocument* doc = m_host.Document();
    QString status;
    if (first && first->Parent)
        status = GetMessage(2016) + QLatin1Char(' ') + ParentCaption(*first->Parent);
    L_ParentStatus->setText(status);
    L_ParentStatus->setVisible(!status.isEmpty());

    m_children.clear();
    LB_Children->clear();
    if (first && doc) {
        const int shown = m_host.Sheet() ? doc->IndexOf(m_host.Sheet()) : -1;
        for (const TChildEntry& c : ChildEntries(*doc, *first, shown)) {
            m_children.push_back(c.Child);
            LB_Children->addItem(c.Caption);
        }
    }
    if (m_children.empty()) {
        LB_Children->addItem(GetMessage(8807));
        LB_Children->item(0)->setFlags(Qt::NoItemFlags);
    }
    B_ParentEntfernen->setEnabled(anyParentLink);
    B_ParentStatusSetzen->setEnabled(canSet);
    B_ParentStatusEntfernen->setEnabled(canClear);
    // The mirror is the table of one parent's children.
    B_Kontaktspiegel->setVisible(m_host.CanInsertContactMirror());
    B_Kontaktspiegel->setEnabled(parents == 1 && parentsWithChildren == 1);
    SetCount(count);
}

void TParentChildCategory::Translate() {
    TPropertyCategory::Translate();
    B_ParentVerknuepfen->setText(GetMessage(8802));
    B_ParentEntfernen->setText(GetMessage(8803));
    B_ParentStatusSetzen->setText(GetMessage(8804));
    B_ParentStatusEntfernen->setText(GetMessage(8805));
    B_Kontaktspiegel->setText(GetMessage(8806));
    if (m_children.empty() && LB_Children->count() == 1)
        LB_Children->item(0)->setText(GetMessage(8807));
}
