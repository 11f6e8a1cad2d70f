// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "editor/editor.h"
#include "editor/gui/properties/categories.h"
#include "editor/parentlinks.h"
#include "elements/component.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

// Shows and edits how components are linked as parents and children. The status label names the
// parent of the first matching edited component. The child list shows that component's children,
// and m_children keeps their element pointers in the same order as the list rows, so a row maps
// back to a child; Fill rebuilds both together. Linking and unlinking go through Assign, which
// calls AssignParent on the current sheet. Setting or clearing parent status goes through
// ApplyChange with a test that picks out eligible components. The link menu is rebuilt by
// FillParents each time its button is pressed.
const TComponent& Component(const TElement& e) {
    return static_cast<const TComponent&>(e);
}

} // namespace

TParentChildCategory::TParentChildCategory(TPropertyHost& host)
    : TPropertyCategory("ParentChildCategory", TPropCategory::ParentChild, 8801, host) {
    ParentStatusLabel = Named(new QLabel, "ParentStatusLabel");
    ParentStatusLabel->setWordWrap(true);
    ChildList = Named(new QListWidget, "ChildList");
    ChildList->setMaximumHeight(110);
    LinkParentButton = Named(new QPushButton, "LinkParentButton");
    RemoveParentButton = Named(new QPushButton, "RemoveParentButton");
    SetParentStatusButton = Named(new QPushButton, "SetParentStatusButton");
    RemoveParentStatusButton = Named(new QPushButton, "RemoveParentStatusButton");
    ContactMirrorButton = Named(new QPushButton, "ContactMirrorButton");
    // The menu has this category as its Qt parent and is reused; FillParents clears it before each
    // popup.
    ParentMenu = Named(new QMenu(this), "ParentMenu");
    Row(0, ParentStatusLabel);
    Row(0, ChildList);
    Row(0, LinkParentButton);
    Row(0, RemoveParentButton);
    Row(0, SetParentStatusButton);
    Row(0, RemoveParentStatusButton);
    Row(0, ContactMirrorButton);

    connect(ChildList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int i = ChildList->row(item);
        // The bounds check rejects the disabled placeholder row, because m_children is empty when
        // it shows. IsLiveComponent filters out stored child pointers it does not accept before
        // ShowElement is called.
        if (i >= 0 && i < int(m_children.size()) && IsLiveComponent(m_children[size_t(i)]))
            m_host.ShowElement(*m_children[size_t(i)]);
    });
    connect(LinkParentButton, &QPushButton::clicked, this, [this] {
        // The menu is rebuilt right before it opens, so it matches the current document and
        // selection.
        FillParents();
        ParentMenu->popup(
            LinkParentButton->mapToGlobal(QPoint(0, LinkParentButton->height())));
    });
    connect(ContactMirrorButton, &QPushButton::clicked, this, [this] { m_host.InsertContactMirror(); });
    // Unlinking is Assign with a null parent and contact 0.
    connect(RemoveParentButton, &QPushButton::clicked, this, [this] { Assign(nullptr, 0); });
    // Only a component without a parent can be one.
    connect(SetParentStatusButton, &QPushButton::clicked, this, [this] {
        ApplyChange(
            [](const TElement& e) { return !Component(e).IsParent && !Component(e).Parent; },
            [](TElement& e) { static_cast<TComponent&>(e).IsParent = true; });
    });
    // A parent keeps its status while children are linked to it.
    connect(RemoveParentStatusButton, &QPushButton::clicked, this, [this] {
        ApplyChange(
            [](const TElement& e) { return Component(e).IsParent && Component(e).Children.empty(); },
            [](TElement& e) { static_cast<TComponent&>(e).IsParent = false; });
    });
}

void TParentChildCategory::Assign(TComponent* parent, int contact) {
    TEditor* sheet = m_host.Sheet();
    // While the host is filling, widget signals come from the panel being set up rather than from
    // the user, so no assignment is made.
    if (!sheet || m_host.Filling()) return;
    // The assignment records its own undo step.
    if (AssignParent(*sheet, parent, contact)) {
        // The edit is armed and the host told of the change only when AssignParent reports that
        // something changed.
        m_host.Edit().Arm();
        m_host.Changed(true);
    }
}

void TParentChildCategory::FillParents() {
    ParentMenu->clear();
    const TDocument* doc = m_host.Document();
    // Without a document the list is empty, and only the disabled placeholder entry is added at
    // the end.
    const std::vector<TParentSheet> sheets = doc ? CollectParents(*doc) : std::vector<TParentSheet>{};
    const std::vector<TElement*>& edited = m_host.Edit().Edited();
    for (const TParentSheet& s : sheets) {
        QMenu* sheetMenu = ParentMenu->addMenu(s.Caption);
        for (const TParentEntry& p : s.Parents) {
            TComponent* parent = p.Parent;
            // A component cannot be its own parent.
            const bool self = std::find(edited.begin(), edited.end(), parent) != edited.end();
            // A parent with no contacts becomes a single action with contact 0. A parent with
            // contacts gets a submenu: first an entry for the parent as a whole (contact 0), then
            // one entry per contact numbered from 1.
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
    if (sheets.empty()) ParentMenu->addAction(GetMessage(5034))->setEnabled(false);
}

void TParentChildCategory::Fill(const std::vector<TElement*>& edited) {
    const TComponent* first = nullptr;
    int count = 0, parents = 0, parentsWithChildren = 0;
    bool anyParentLink = false, canSet = false, canClear = false;
    for (const TElement* e : edited) {
        // Elements outside the category's types are skipped, so the static cast to TComponent
        // below only sees components.
        if (!(Types() & TypeBit(e->TypeCode))) continue;
        const TComponent& c = Component(*e);
        // Only the first matching component drives the status text and the child list; the flags
        // below cover all of them.
        if (!first) first = &c;
        ++count;
        anyParentLink |= c.Parent != nullptr;
        canSet |= !c.IsParent && !c.Parent;
        // These flags are ORed across the selection, so each button is enabled as soon as one
        // component qualifies. This matches the tests ApplyChange uses.
        canClear |= c.IsParent && c.Children.empty();
        parents += c.IsParent ? 1 : 0;
        if (c.IsParent && !c.Children.empty()) ++parentsWithChildren;
    }
    const TDocument* doc = m_host.Document();
    QString status;
    // A component with no parent leaves the text empty, and the label is then hidden.
    if (first && first->Parent)
        status = GetMessage(2016) + QLatin1Char(' ') + ParentCaption(*first->Parent);
    ParentStatusLabel->setText(status);
    ParentStatusLabel->setVisible(!status.isEmpty());

    m_children.clear();
    ChildList->clear();
    if (first && doc) {
        // The shown sheet's index, or -1 when there is no sheet, is passed on to ChildEntries.
        const int shown = m_host.Sheet() ? doc->IndexOf(m_host.Sheet()) : -1;
        for (const TChildEntry& c : ChildEntries(*doc, *first, shown)) {
            m_children.push_back(c.Child);
            ChildList->addItem(c.Caption);
        }
    }
    if (m_children.empty()) {
        // The placeholder row gets NoItemFlags, so it cannot be selected. m_children stays empty,
        // which lets the double-click handler and Translate recognise it.
        ChildList->addItem(GetMessage(8807));
        ChildList->item(0)->setFlags(Qt::NoItemFlags);
    }
    RemoveParentButton->setEnabled(anyParentLink);
    SetParentStatusButton->setEnabled(canSet);
    RemoveParentStatusButton->setEnabled(canClear);
    // The mirror is the table of one parent's children.
    ContactMirrorButton->setVisible(m_host.CanInsertContactMirror());
    // The mirror needs exactly one parent in the selection, and that parent must have children.
    ContactMirrorButton->setEnabled(parents == 1 && parentsWithChildren == 1);
    SetCount(count);
}

void TParentChildCategory::Translate() {
    TPropertyCategory::Translate();
    LinkParentButton->setText(GetMessage(8802));
    RemoveParentButton->setText(GetMessage(8803));
    SetParentStatusButton->setText(GetMessage(8804));
    RemoveParentStatusButton->setText(GetMessage(8805));
    ContactMirrorButton->setText(GetMessage(8806));
    // Only the placeholder is retranslated, recognised by an empty m_children and a single row;
    // real child captions are left alone.
    if (m_children.empty() && ChildList->count() == 1)
        ChildList->item(0)->setText(GetMessage(8807));
}
