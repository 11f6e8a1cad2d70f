// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/propertyfields.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// The contact of a row; none when the component has fewer.
TContactText* ContactAt(const TElement& e, int row) {
    const std::vector<TContactText*> contacts = static_cast<const TComponent&>(e).Contacts();
    // Gives null for a negative row or one past the last contact, so a table row that outlives a
    // component with fewer contacts yields no contact instead of an index out of range.
    return row >= 0 && row < int(contacts.size()) ? contacts[size_t(row)] : nullptr;
}

} // namespace

// Builds a two-column table (name, text) as the category's only row; each cell edit becomes one
// change over the edited elements.
TComponentContactsCategory::TComponentContactsCategory(TPropertyHost& host)
    : TPropertyCategory("ComponentContactsCategory", TPropCategory::ComponentContacts, 8313, host) {
    // Starts with no rows; Fill sets the row count from the shown component's contacts.
    ContactTable = Named(new QTableWidget(0, 2), "ContactTable");
    ContactTable->verticalHeader()->hide();
    ContactTable->horizontalHeader()->setStretchLastSection(true);
    ContactTable->setMinimumHeight(120);
    Row(0, ContactTable);
    // Fill blocks the table's signals while it writes cells, so only user edits arrive here.
    connect(ContactTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int row = item->row();
        // Cut to 254 characters, the same limit as the contact category's line edits.
        const QString text = item->text().left(254);
        // Column 0 holds the name and column 1 the text, as Fill lays them out.
        const bool name = item->column() == 0;
        ApplyChange(
            [row, name, text](const TElement& e) {
                // An element needs the change only when it has a contact at this row and the
                // edited column differs, so a component with two contacts is left alone by an edit
                // in row 3.
                const TContactText* k = ContactAt(e, row);
                return k && (name ? ContactNameOf(*k) : ContactTextOf(*k)) != text;
            },
            [row, name, text](TElement& e) {
                // The dereference relies on the test above having found a contact at this row.
                TContactText* k = ContactAt(e, row);
                if (name)
                    SetContactName(*k, text);
                else
                    SetContactText(*k, text);
            },
            true);
    });
}

void TComponentContactsCategory::Translate() {
    TPropertyCategory::Translate();
    ContactTable->setHorizontalHeaderLabels({GetMessage(8314), GetMessage(8315)});
}

// Lists only the first edited element whose type belongs to this category; other components in the
// selection are not shown.
void TComponentContactsCategory::Fill(const std::vector<TElement*>& edited) {
    const TElement* component = nullptr;
    for (const TElement* e : edited)
        if (Types() & TypeBit(e->TypeCode)) {
            component = e;
            break;
        }
    const std::vector<TContactText*> contacts =
        component ? static_cast<const TComponent*>(component)->Contacts() : std::vector<TContactText*>{};
    // Keeps itemChanged silent while cells are written, so filling never applies a change.
    const QSignalBlocker block(ContactTable);
    // With no component the table ends up empty.
    ContactTable->setRowCount(int(contacts.size()));
    for (int i = 0; i < int(contacts.size()); ++i) {
        const QString cells[2] = {ContactNameOf(*contacts[size_t(i)]),
                                  ContactTextOf(*contacts[size_t(i)])};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = ContactTable->item(i, c);
            // Cells are created once and reused on later fills.
            if (!item) ContactTable->setItem(i, c, item = new QTableWidgetItem);
            // Text is set only when it differs, so an unchanged cell keeps its state.
            if (item->text() != cells[c]) item->setText(cells[c]);
        }
    }
    // Counts at most one element, since only one component is shown.
    SetCount(component ? 1 : 0);
}
