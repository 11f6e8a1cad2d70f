// SPDX-License-Identifier: GPL-3.0-or-later
// The properties panel's categories that look beyond the shown sheet: a text's links and a
// component's parent and children, searched in the whole document.
#include "document/document.h"
#include "editor/editor.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "support/twosheets.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// TTwoSheetDocument supplies doc with the sheets first and second. The panel is bound to the whole
// document, so its link and parent categories can list elements from both sheets.
class DocumentPanel : public ::testing::Test, protected TTwoSheetDocument {
protected:
    TPropertiesPanel panel;

    void SetUp() override {
        // The expected captions and texts are German literals, so the language is set before
        // Translate fills the panel.
        SetInterfaceLanguage(LangGerman);
        OpenTwoSheets();
        panel.SetDocument(&doc);
        panel.Translate();
        panel.show();
    }
    // Appends a text straight to the sheet's element list, outside undo, and returns a reference
    // to the heap object the list owns.
    TText& text(TEditor& sheet, const QString& s) {
        auto t = std::make_unique<TText>();
        t->SetSourceText(s);
        TText& ref = *t;
        sheet.Elements.push_back(std::move(t));
        return ref;
    }
    // Makes the listed elements the whole selection and hands the selection list to the panel.
    void show(TEditor& sheet, std::initializer_list<TElement*> list) {
        sheet.Selection().DeselectAll(false);
        for (TElement* e : list)
            sheet.Selection().SetSelected(*e, true);
        panel.ShowElements(&sheet, sheet.Selection().SelectedList());
    }
    // Finds a panel child by object name and records a failure naming it when there is none.
    template <class T> T* find(const char* name) {
        T* w = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A category counts as shown only if it exists and is visible relative to the panel.
    bool visible(const char* category) {
        auto* c = find<QWidget>(category);
        return c && c->isVisibleTo(&panel);
    }
    // Undoes until Undo returns false, so it both counts the sheet's recorded steps and reverts
    // them.
    static int undoSteps(TEditor& sheet) {
        int n = 0;
        while (sheet.Undo())
            ++n;
        return n;
    }
    // Builds the text the panel shows for an element on a given sheet. For Motor and sheet 1 this
    // is Motor, then " (auf Blatt ", sheet 1's caption and a closing bracket.
    QString onSheet(const QString& shown, int sheet) {
        return shown + QStringLiteral(" (auf Blatt ") + doc.SheetCaption(sheet) + QLatin1Char(')');
    }
};

// Target and other live on the second sheet (index 1), and link and source on the first (index 0),
// so every choice and list entry crosses sheets.
TEST_F(DocumentPanel, ATextChoosesReleasedTargetsAndShowsWhoLinksToIt) {
    TText& target = text(*second, "Motor");
    TText& other = text(*second, "Pumpe");
    TText& link = text(*first, "siehe");
    TText& source = text(*first, "Quelle");
    show(*second, {&target});
    ASSERT_TRUE(visible("TextLinksCategory"));
    EXPECT_EQ(panel.TextLinksCategory->Caption(), QStringLiteral("Text-Verlinkung  -  [1]"));
    EXPECT_EQ(find<QLineEdit>("TargetEdit")->text(), QStringLiteral("Nicht verlinkt"));
    // No other text is released: there is nothing to choose.
    EXPECT_FALSE(find<QPushButton>("ChooseTargetButton")->isEnabled());
    // Releasing makes it a target; the button then takes the release back.
    auto* release = find<QPushButton>("ReleaseButton");
    EXPECT_EQ(release->text(), QStringLiteral("Als Ziel freigeben"));
    // Clicking sets LinkTargetReleased on the shown text and turns the button into its opposite.
    release->click();
    EXPECT_TRUE(target.LinkTargetReleased);
    EXPECT_EQ(release->text(), QStringLiteral("Nicht mehr als Ziel freigeben"));

    // The choice offers the released texts of every sheet, never the text itself.
    other.SetLinkTargetReleased(true);
    // With two texts selected, one menu choice links both. The menu holds only the two released
    // texts from the second sheet.
    show(*first, {&link, &source});
    find<QPushButton>("ChooseTargetButton")->click();
    QMenu* menu = find<QMenu>("TargetsMenu");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), onSheet("Motor", 1));
    menu->actions()[0]->trigger();
    menu->close();
    // Both selected texts now store target's Id, and the field shows the target together with its
    // sheet.
    EXPECT_EQ(link.LinkTarget, target.Id);
    EXPECT_EQ(source.LinkTarget, target.Id);
    EXPECT_EQ(find<QLineEdit>("TargetEdit")->text(), onSheet("Motor", 1));

    // The target lists both; a double click asks to show the linking text.
    show(*second, {&target});
    auto* users = find<QListWidget>("SourcesList");
    ASSERT_EQ(users->count(), 2);
    // Entry 1 is source, named with sheet 0's caption.
    EXPECT_EQ(users->item(1)->text(), onSheet("Quelle", 0));
    QSignalSpy shown(&panel, &TPropertiesPanel::ElementShowRequested);
    // The signal is emitted directly instead of clicking. The panel answers with one
    // ElementShowRequested carrying the linking element.
    Q_EMIT users->itemDoubleClicked(users->item(1));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].value<TElement*>(), &source);

    // A target no longer released leaves the link dangling.
    release->click();
    show(*first, {&link});
    EXPECT_EQ(find<QLineEdit>("TargetEdit")->text(), QStringLiteral("Link nicht gefunden"));
    // Remove resets LinkTarget to a null guid and then disables itself.
    find<QPushButton>("RemoveTargetButton")->click();
    EXPECT_TRUE(IsNullGuid(link.LinkTarget));
    EXPECT_FALSE(find<QPushButton>("RemoveTargetButton")->isEnabled());
    // Choosing a target and removing one: one undo step each.
    EXPECT_EQ(undoSteps(*first), 2);
}

TEST_F(DocumentPanel, ADoubleClickOnTheLinkTargetAsksToShowIt) {
    TText& target = text(*second, "Motor");
    target.SetLinkTargetReleased(true);
    TText& link = text(*first, "siehe");
    const struct {
        const char* name;
        bool linked;
        bool released;
        TElement* shown; // none: nothing to show
    } cases[] = {
        {"linked", true, true, &target},
        {"dangling", true, false, nullptr},
        {"not linked", false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.SetLinkTargetReleased(c.released);
        // An empty TGuid means not linked.
        link.SetLinkTarget(c.linked ? target.Id : TGuid{});
        show(*first, {&link});
        QSignalSpy shown(&panel, &TPropertiesPanel::ElementShowRequested);
        QLineEdit* field = find<QLineEdit>("TargetEdit");
        // A real double click on the line edit. A link only resolves when target is also released,
        // so the dangling and unlinked cases both emit nothing.
        QTest::mouseDClick(field, Qt::LeftButton);
        ASSERT_EQ(shown.size(), c.shown ? 1 : 0);
        if (c.shown) EXPECT_EQ(shown[0][0].value<TElement*>(), c.shown);
        panel.ShowNothing(); // the same selection would keep the panel as it is
    }
}

TEST_F(DocumentPanel, ExternalLinkAndDirectionReachEveryTextAsOneStep) {
    TText& a = text(*first, "a");
    TText& b = text(*first, "b");
    b.ExternalLink = QStringLiteral("/tmp/alt.pdf");
    b.ReverseDirection = true;
    show(*first, {&a, &b});
    // Differing values: the first text's link shows, the direction box is grey.
    EXPECT_EQ(find<QLineEdit>("ExternalLinkEdit")->text(), QString());
    // Only b reverses its direction, so the box shows partially checked, while the link field
    // shows a's empty link.
    EXPECT_EQ(find<QCheckBox>("ReverseTextCheck")->checkState(), Qt::PartiallyChecked);

    // LinkFileChooser replaces the file dialog: the path it returns goes to every selected text,
    // and an empty string means the dialog was cancelled.
    panel.LinkFileChooser = [](const QString&) { return QStringLiteral("/tmp/plan.pdf"); };
    find<QPushButton>("LinkFileButton")->click();
    EXPECT_EQ(a.ExternalLink, QStringLiteral("/tmp/plan.pdf"));
    EXPECT_EQ(b.ExternalLink, QStringLiteral("/tmp/plan.pdf"));
    EXPECT_EQ(find<QLineEdit>("ExternalLinkEdit")->text(), QStringLiteral("/tmp/plan.pdf"));
    // Cancelling the file dialog changes nothing.
    panel.LinkFileChooser = [](const QString&) { return QString(); };
    find<QPushButton>("LinkFileButton")->click();
    EXPECT_EQ(a.ExternalLink, QStringLiteral("/tmp/plan.pdf"));

    // Clicking the partially checked box sets the direction on both texts.
    find<QCheckBox>("ReverseTextCheck")->click();
    EXPECT_TRUE(a.ReverseDirection);
    EXPECT_TRUE(b.ReverseDirection);
    // Link and direction, changed while the same selection was shown, come back with a single
    // undo.
    EXPECT_EQ(undoSteps(*first), 1);
}

TEST_F(DocumentPanel, ContactsOfTheOneComponentAreEditedInItsTable) {
    // relay carries the contacts A1 and A2, and plain carries none.
    TComponent& relay = PlaceComponent(*first, 0, "K1", false, {"A1", "A2"});
    TComponent& plain = PlaceComponent(*first, 100, "R1");
    show(*first, {&plain});
    // The contact table needs exactly one component with contacts, so plain alone and the pair
    // both hide it.
    EXPECT_FALSE(visible("ComponentContactsCategory"));
    show(*first, {&relay, &plain});
    EXPECT_FALSE(visible("ComponentContactsCategory"));

    show(*first, {&relay});
    ASSERT_TRUE(visible("ComponentContactsCategory"));
    auto* table = find<QTableWidget>("ContactTable");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("A2"));
    // Column 0 holds a contact's name and column 1 its text; renaming row 1 changes only the
    // second contact.
    table->item(1, 0)->setText(QStringLiteral("B2"));
    table->item(1, 1)->setText(QStringLiteral("Spule"));
    const std::vector<TContactText*> contacts = relay.Contacts();
    EXPECT_EQ(contacts[1]->ContactName, QStringLiteral("B2"));
    EXPECT_EQ(contacts[0]->ContactName, QStringLiteral("A1"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("Spule"));
    // Both cells belong to one filling: one undo step.
    EXPECT_EQ(undoSteps(*first), 1);
}

// coil sits on the second sheet with contacts 13 and 23. contact and lamp on the first sheet are
// linked to it across sheets.
TEST_F(DocumentPanel, ParentLinkStatusAndChildren) {
    TComponent& coil = PlaceComponent(*second, 0, "K1", true, {"13", "23"});
    TComponent& contact = PlaceComponent(*first, 0, "S1");
    TComponent& lamp = PlaceComponent(*first, 100, "H1");
    show(*first, {&contact, &lamp});
    ASSERT_TRUE(visible("ParentChildCategory"));
    auto* children = find<QListWidget>("ChildList");
    ASSERT_EQ(children->count(), 1);
    // An empty child list shows one line saying so, not zero rows.
    EXPECT_EQ(children->item(0)->text(), QStringLiteral("Keine Children definiert"));
    EXPECT_FALSE(find<QPushButton>("RemoveParentButton")->isEnabled());

    // The parents of every sheet; the contact chosen goes into the designators.
    find<QPushButton>("LinkParentButton")->click();
    // The menu has three levels: sheets with parents, their parents, then a parent's contacts. The
    // contact menu starts with a none entry and a separator, so index 3 is 23, the coil's second
    // contact, which the expected designator names as PARENT_CONTACT_2.
    QMenu* menu = find<QMenu>("ParentMenu");
    ASSERT_EQ(menu->actions().size(), 1);
    QMenu* sheetMenu = menu->actions()[0]->menu();
    ASSERT_TRUE(sheetMenu);
    QMenu* contacts = sheetMenu->actions()[0]->menu();
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->actions().size(), 4); // none, separator, 13, 23
    contacts->actions()[3]->trigger();
    menu->close();
    // One choice links both selected components.
    EXPECT_EQ(contact.Parent, &coil);
    EXPECT_EQ(lamp.Parent, &coil);
    EXPECT_EQ(contact.Designator, QStringLiteral("<PARENT_ID>.<PARENT_CONTACT_2>"));
    EXPECT_TRUE(find<QLabel>("ParentStatusLabel")->text().startsWith(QStringLiteral("Parent: ")));
    EXPECT_TRUE(find<QPushButton>("RemoveParentButton")->isEnabled());
    // A child cannot become a parent.
    EXPECT_FALSE(find<QPushButton>("SetParentStatusButton")->isEnabled());

    // The parent lists its children; it keeps its status while it has any.
    show(*second, {&coil});
    // Both children are listed with their sheet's caption, and entry 1 is lamp.
    ASSERT_EQ(children->count(), 2);
    EXPECT_TRUE(children->item(0)->text().contains(doc.SheetCaption(0)));
    QSignalSpy shown(&panel, &TPropertiesPanel::ElementShowRequested);
    Q_EMIT children->itemDoubleClicked(children->item(1));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].value<TElement*>(), &lamp);
    EXPECT_FALSE(find<QPushButton>("RemoveParentStatusButton")->isEnabled());

    show(*first, {&contact, &lamp});
    // Unlinking frees both, and once they are no longer children they may take parent status.
    find<QPushButton>("RemoveParentButton")->click();
    EXPECT_EQ(contact.Parent, nullptr);
    EXPECT_EQ(lamp.Parent, nullptr);
    find<QPushButton>("SetParentStatusButton")->click();
    EXPECT_TRUE(contact.IsParent);
    EXPECT_TRUE(lamp.IsParent);
    show(*second, {&coil});
    // coil lost its children above, so its status can now be removed.
    find<QPushButton>("RemoveParentStatusButton")->click();
    EXPECT_FALSE(coil.IsParent);
}

} // namespace
