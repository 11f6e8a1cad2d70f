// SPDX-License-Identifier: GPL-3.0-or-later
// Parent links from the sheet's element menu, "Zeige Childs" across sheets, F8 on link texts and
// "Beschriftung..." in the main window.
#include "app/gui/mainwindow.h"
#include "twosheet_window.h"
#include "editor/gui/labelfontsdlg.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/unicodedlg.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "support/twosheets.h"

#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

// Stands in for the desktop's browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Every address the handler receives, in arrival order; each F8 case clears it first and then
    // compares it with the addresses it expects.
    QList<QUrl> Urls;
public Q_SLOTS:
    // QDesktopServices::setUrlHandler calls this slot by its name with the QUrl. It must stay a
    // slot named "Open" that takes one QUrl, or no address is recorded.
    void Open(const QUrl& url) { Urls.append(url); }
};

namespace {

// Looks only at the menu's own actions, not at entries inside submenus. Returns the first action
// whose text matches exactly, or nullptr when none does.
QAction* itemNamed(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

using LinksWindow = TwoSheetWindow;

// K1 has the contacts 11, 21 and 31 and can be a parent, as can K2 on the second sheet; S1 cannot.
// The element menu of S1 must offer both sheets, K1's contacts and a single undoable step for each
// command.
TEST_F(LinksWindow, SetParentOffersSheetsAndContactsAndAssignsAsOneStep) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true, {"11", "21", "31"});
    TComponent& child = PlaceComponent(*first, 200, "S1", false);
    TComponent& other = PlaceComponent(*second, 0, "K2", true);
    Select(*first, {&child});
    OpenElementMenu(child);
    ASSERT_TRUE(form->SetParentMenu->menuAction()->isVisible());
    EXPECT_EQ(form->SetParentMenu->title(), "Setze Parent");
    EXPECT_FALSE(form->ShowChildrenMenu->menuAction()->isVisible());
    // No parent yet: the sheets' submenus only.
    const QList<QAction*> pages = form->SetParentMenu->actions();
    // Only the two sheet submenus, because the child has no parent yet.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0]->text(), form->Document->SheetCaption(0));
    EXPECT_EQ(pages[1]->text(), form->Document->SheetCaption(1));
    EXPECT_EQ(pages[1]->menu()->actions().value(0)->text(), "K2");
    QAction* k1 = itemNamed(pages[0]->menu(), "K1");
    ASSERT_TRUE(k1 && k1->menu());
    const QList<QAction*> contacts = k1->menu()->actions();
    // With three contacts, entries 2 to 4 are "11", "21" and "31", so entry 3 is the second
    // contact.
    ASSERT_EQ(contacts.size(), 5); // without contact, separator, three contacts
    EXPECT_EQ(contacts[0]->text(), GetMessage(5033));
    EXPECT_TRUE(contacts[1]->isSeparator());

    // Clears the undo list and the modified flag first, so the checks below see only what the
    // contact command does.
    first->ClearUndo();
    form->Document->Modified = false;
    // Closes the popup before triggering, as a real click on a menu entry would.
    form->ElementMenu->hide();
    contacts[3]->trigger(); // "21", the second contact
    EXPECT_EQ(child.Parent, &relay);
    // The designator refers to the parent and its contact by placeholders. The second contact of
    // 11, 21, 31 resolves to "K1.21".
    EXPECT_EQ(child.DesignatorLabel->SourceText, "<PARENT_ID>.<PARENT_CONTACT_2>");
    EXPECT_EQ(child.ShownDesignator(), "K1.21");
    EXPECT_TRUE(form->Document->Modified);

    // With a parent the menu starts with removing and showing it.
    OpenElementMenu(child);
    // Once a parent is set, the remove entry comes first and "Parent: K1" third, and the sheet
    // submenus still follow.
    const QList<QAction*> items = form->SetParentMenu->actions();
    ASSERT_GE(items.size(), 5);
    EXPECT_EQ(items[0]->text(), GetMessage(5035));
    EXPECT_EQ(items[2]->text(), "Parent: K1");
    // The sheet that holds the current parent is the checked one.
    EXPECT_TRUE(itemNamed(form->SetParentMenu, form->Document->SheetCaption(0))->isChecked());
    EXPECT_FALSE(itemNamed(form->SetParentMenu, form->Document->SheetCaption(1))->isChecked());
    form->ElementMenu->hide();
    // Removing must clear both sides of the link: the child's Parent and the former parent's
    // Children.
    items[0]->trigger();
    EXPECT_EQ(child.Parent, nullptr);
    EXPECT_TRUE(relay.Children.empty());
    EXPECT_TRUE(other.Children.empty());

    // Two steps, one per command.
    ASSERT_TRUE(first->Undo());
    ASSERT_TRUE(first->Undo());
    EXPECT_FALSE(first->HasUndoSteps());
}

// Opening the element menu twice must not pile up submenus from the first build.
TEST_F(LinksWindow, SetParentKeepsNoSubmenusOfEarlierOpenings) {
    PlaceComponent(*first, 0, "K1", true, {"11", "21"});
    PlaceComponent(*second, 0, "K2", true);
    TComponent& child = PlaceComponent(*first, 200, "S1", false);
    Select(*first, {&child});
    OpenElementMenu(child);
    form->ElementMenu->hide();
    // findChildren searches recursively by default, so submenus left over from the first opening
    // would raise this count on the second.
    const qsizetype once = form->SetParentMenu->findChildren<QMenu*>().size();
    EXPECT_EQ(once, 3); // two sheets, the contacts of K1
    OpenElementMenu(child);
    EXPECT_EQ(form->SetParentMenu->findChildren<QMenu*>().size(), once);
}

// S1 is the only component and cannot be a parent, so the menu holds a single disabled placeholder
// entry.
TEST_F(LinksWindow, WithoutParentsTheMenuSaysSo) {
    TComponent& c = PlaceComponent(*first, 0, "S1", false);
    Select(*first, {&c});
    OpenElementMenu(c);
    const QList<QAction*> items = form->SetParentMenu->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), GetMessage(5034));
    EXPECT_FALSE(items[0]->isEnabled());
}

// The child on the second sheet lies far outside that sheet's first view. Following it must switch
// sheets, keep the zoom, select only that child and scroll it into view.
TEST_F(LinksWindow, ShowChildrenGoesToAChildOnAnotherSheet) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true);
    TComponent& here = PlaceComponent(*first, 200, "S1", false);
    // Far to the right of what the second sheet shows at first.
    TComponent& there = PlaceComponent(*second, 2600, "S2", false);
    // One child on the parent's own sheet and one on the other sheet.
    here.SetParent(&relay);
    there.SetParent(&relay);
    Select(*first, {&relay});
    OpenElementMenu(relay);
    // A component that can be a parent gets the children menu instead of the set-parent menu. The
    // menu title counts the children.
    EXPECT_FALSE(form->SetParentMenu->menuAction()->isVisible());
    ASSERT_TRUE(form->ShowChildrenMenu->menuAction()->isVisible());
    EXPECT_TRUE(form->ShowChildrenMenu->menuAction()->isEnabled());
    EXPECT_EQ(form->ShowChildrenMenu->title(), "2 Children");
    const QList<QAction*> entries = form->ShowChildrenMenu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "S1");
    // Only a child on another sheet gets the arrow and that sheet's caption after its designator.
    EXPECT_EQ(entries[1]->text(), "S2  -> [" + form->Document->SheetCaption(1) + "]");

    // The zoom is set on the first sheet to show that the second sheet takes it over when the view
    // switches.
    first->SetZoom(0.75f);
    form->ElementMenu->hide();
    entries[1]->trigger();
    EXPECT_EQ(form->CurrentEditor(), second);
    EXPECT_FLOAT_EQ(second->Zoom, 0.75f);
    EXPECT_FALSE(relay.Selected);
    EXPECT_EQ(second->Selection().SelectedList(), std::vector<TElement*>{&there});
    // Checks that the centre of the child's normalized bounds lies inside the visible client
    // rectangle of the second sheet.
    const TRRect b = NormalizedRect(there.GetBounds());
    EXPECT_TRUE(
        QRect(second->Scroll(), second->ClientSize())
            .contains(second->WorldToClient({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2})));

    // A parent without children offers nothing to show.
    form->Document->ShowSheet(0);
    here.SetParent(nullptr);
    there.SetParent(nullptr);
    Select(*first, {&relay});
    OpenElementMenu(relay);
    EXPECT_EQ(form->ShowChildrenMenu->title(), GetMessage(5030));
    EXPECT_FALSE(form->ShowChildrenMenu->menuAction()->isEnabled());
}

// The parent and its child are both selected. The menu opened on the parent must still list the
// parent's children.
TEST_F(LinksWindow, ShowChildrenListsTheParentsChildrenWhenAnotherComponentIsSelectedToo) {
    TComponent& relay = PlaceComponent(*first, 0, "K1", true);
    TComponent& child = PlaceComponent(*first, 200, "S1", false);
    child.SetParent(&relay);
    Select(*first, {&relay, &child});
    OpenElementMenu(relay);
    ASSERT_TRUE(form->ShowChildrenMenu->menuAction()->isVisible());
    ASSERT_TRUE(form->ShowChildrenMenu->menuAction()->isEnabled());
    const QList<QAction*> entries = form->ShowChildrenMenu->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), "S1");
}

// Each case puts a new text on the first sheet, selects only that text and presses F8. It then
// checks the message boxes, the sheet now shown and the addresses handed to the desktop.
TEST_F(LinksWindow, F8FollowsTheLinkOfTheSelectedText) {
    LinkCatcher catcher;
    // Sends every http and https address opened through QDesktopServices to the catcher instead of
    // a browser. The handlers are removed at the end so other tests are not affected.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
    // Moves the new text into the sheet's element list and returns a reference to it. The
    // reference stays usable while the element stays in that list.
    auto addText = [](TEditor& s, const QString& text) -> TText& {
        auto t = std::make_unique<TText>();
        t->SetSourceText(text);
        TText& ref = *t;
        s.Elements.push_back(std::move(t));
        return ref;
    };
    // The target on the second sheet is released for links. The second text is not released, so
    // links to it are refused.
    TText& target = addText(*second, "Ziel");
    target.SetLinkTargetReleased(true);
    TText& gone = addText(*second, "zurückgezogen");

    // Each case gives the internal link id or the external address, the shown text and the prompt
    // answers to queue. It also gives the message texts expected, the sheet index expected after
    // F8 and the addresses expected to be opened.
    struct Case {
        const char* name;
        TTextId link;
        QString external;
        QString shown;
        QList<TPromptResult> answers;
        QStringList boxes;
        int sheet;
        QList<QUrl> opened;
    } cases[] = {
        {"internal", target.Id, {}, "a", {}, {}, 1, {}},
        {"target withdrawn", gone.Id, {}, "a", {}, {GetMessage(5025)}, 0, {}},
        {"external, declined",
         {},
         "https://example.org/plan",
         "a",
         {TPromptResult::No},
         {"https://example.org/plan\r"},
         0,
         {}},
        {"web text, accepted",
         {},
         {},
         "www.example.org",
         {TPromptResult::Yes},
         {"www.example.org\r"},
         0,
         {QUrl("http://www.example.org")}},
        {"plain text", {}, {}, "nichts", {}, {}, 0, {}},
    };
    // Texts from earlier cases stay on the sheet. Only the new one is selected, so it is the only
    // one F8 acts on.
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // The internal case switches to the second sheet, so every case starts again from the
        // first.
        form->Document->ShowSheet(0);
        TText& t = addText(*first, cs.shown);
        t.SetLinkTarget(cs.link);
        t.ExternalLink = cs.external;
        Select(*first, {&t});
        // The prompt history is cleared and the answers are queued before the key press, because
        // the question comes up while F8 is being handled.
        Prompt.Clear();
        catcher.Urls.clear();
        for (TPromptResult a : cs.answers)
            Prompt.Answer(a);
        form->SheetView->setFocus();
        // The key goes to the sheet view with the focus on it.
        QTest::keyClick(form->SheetView, Qt::Key_F8);
        // For external addresses the message starts with the address followed by "\r". The plain
        // text and the internal link show no message.
        EXPECT_EQ(Prompt.Texts(), cs.boxes);
        if (!cs.answers.isEmpty())
            EXPECT_EQ(Prompt.History().value(0).Request.Caption, GetMessage(5023));
        // Only the internal link changes the shown sheet. A withdrawn target, a declined address
        // or plain text leave the first sheet shown.
        EXPECT_EQ(form->Document->CurrentIndex(), cs.sheet);
        EXPECT_EQ(catcher.Urls, cs.opened);
        if (cs.sheet == 1) EXPECT_TRUE(target.Selected);
    }
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// With R1 selected, the dialog must change only R1's designator and contact heights, in one undo
// step. With no selection and the whole project chosen, every sheet gets its own step.
TEST_F(LinksWindow, LabelFontsApplyToTheSelectionAsOneStep) {
    TComponent& a = PlaceComponent(*first, 0, "R1", false, {"1"});
    TComponent& b = PlaceComponent(*first, 200, "R2", false);
    TComponent& elsewhere = PlaceComponent(*second, 0, "R3", false);
    Select(*first, {&a});
    first->ClearUndo();
    // R2's designator height before the command, to show later that it did not change.
    const qint32 untouched = b.DesignatorLabel->Font.Height;
    EXPECT_EQ(form->LabelFontsAction->text(), "Bauteilbeschriftung...");
    // The hook sees the dialog before it runs. With a selection present, the selected-elements
    // choice is preset.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TLabelFontsDlg&>(d);
        EXPECT_TRUE(dlg.SelectedRadio->isChecked());
        dlg.findChild<QSpinBox*>("DesignatorHeightSpin")->setValue(55);
        dlg.findChild<QSpinBox*>("ContactHeightSpin")->setValue(33);
        dlg.OkButton->click();
    };
    // Designator height 55 and contact height 33 reach R1 only. R2 and R3 on the other sheet keep
    // their height.
    form->LabelFontsAction->trigger();
    EXPECT_EQ(a.DesignatorLabel->Font.Height, 55);
    EXPECT_EQ(a.Contacts().front()->Font.Height, 33);
    EXPECT_EQ(b.DesignatorLabel->Font.Height, untouched);
    EXPECT_EQ(elsewhere.DesignatorLabel->Font.Height, untouched);
    ASSERT_TRUE(first->Undo());
    EXPECT_FALSE(first->HasUndoSteps());

    // The whole project: every sheet, one step each.
    first->ClearUndo();
    // With nothing selected, the selected-elements choice is disabled and the whole project must
    // be picked.
    Select(*first, {});
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TLabelFontsDlg&>(d);
        EXPECT_FALSE(dlg.SelectedRadio->isEnabled());
        dlg.WholeProjectRadio->setChecked(true);
        dlg.findChild<QSpinBox*>("ValueHeightSpin")->setValue(44);
        dlg.OkButton->click();
    };
    form->LabelFontsAction->trigger();
    // Reads the second element of the first sheet, which is R2, straight from the element list.
    auto* b2 = static_cast<TComponent*>(first->Elements[1].get());
    EXPECT_EQ(b2->ValueLabel->Font.Height, 44);
    EXPECT_EQ(elsewhere.ValueLabel->Font.Height, 44);
    // The second sheet holds its own undo step, and the first sheet holds exactly one.
    EXPECT_TRUE(second->HasUndoSteps());
    ASSERT_TRUE(first->Undo());
    EXPECT_FALSE(first->HasUndoSteps());
}

using ViewerLinks = AppTest;

// In the viewer configuration, F8 must still follow a link across sheets. The label font command
// and the element menu must do nothing.
TEST_F(ViewerLinks, F8FollowsLinksButNothingIsEdited) {
    SetViewerConfiguration(true);
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    auto form = std::make_unique<TMainWindow>();
    form->show();
    form->DeferredStartUp();
    form->Document->CreateSheet(false);
    form->Document->ShowSheet(0);
    TEditor& first = *EditorOf(&form->Document->Sheet(0));
    auto target = std::make_unique<TText>();
    target->SetLinkTargetReleased(true);
    auto link = std::make_unique<TText>();
    link->SetLinkTarget(target->Id);
    // The references are taken before the owning pointers are moved into the two sheets' lists.
    TText& from = *link;
    TText& to = *target;
    first.Elements.push_back(std::move(link));
    form->Document->Sheet(1).Elements.push_back(std::move(target));
    TComponent& c = PlaceComponent(first, 300, "R1", false);
    const qint32 height = c.DesignatorLabel->Font.Height;
    from.SetSelected(true);
    c.SetSelected(true);
    // The selected flags are set directly, so the window is told of the change afterwards.
    first.RaiseSelectionChanged();

    EXPECT_FALSE(form->LabelFontsAction->isVisible());
    // Any dialog that opens in the viewer fails the test and is rejected.
    form->DialogHook = [](QDialog& d) {
        ADD_FAILURE() << "no dialog in the viewer: " << d.objectName().toStdString();
        d.reject();
    };
    // Calling the command directly must leave R1's designator height unchanged.
    form->EditLabelFonts();
    EXPECT_EQ(c.DesignatorLabel->Font.Height, height);
    // The point lies over R1, placed at 300. The element menu must stay hidden anyway.
    form->ShowElementMenu(first, first.WorldToClientPoint({310, 110}));
    EXPECT_FALSE(form->ElementMenu->isVisible());

    form->SheetView->setFocus();
    // F8 on the selected link still switches to the second sheet and selects the target there.
    QTest::keyClick(form->SheetView, Qt::Key_F8);
    EXPECT_EQ(form->Document->CurrentIndex(), 1);
    EXPECT_TRUE(to.Selected);
    form->close();
}

using CharacterPicker = AppTest;

// ReadWithConfigParser needs python3, so the test is skipped without it.
TEST_F(CharacterPicker, RecentCharactersComeFromAndGoToTheSettings) {
    if (!HavePython()) GTEST_SKIP() << "python3 missing";
    // Two recent code points, stored in this order under the keys 1 and 2.
    WriteSettingsFile(MainIni(), "[LastUsedUniCode]\n1=937\n2=181\n");
    auto form = std::make_unique<TMainWindow>();
    form->show();
    form->DeferredStartUp();
    // Prepare loads Recent in the stored order.
    form->UnicodeDlg->Prepare(QString());
    EXPECT_EQ(form->UnicodeDlg->Recent, (QList<int>{937, 181}));
    form->UnicodeDlg->open();
    // Choosing cell 1 picks 181. On close, the chosen character moves to the front: key 1 gets 181
    // and key 2 gets 937, with no duplicate entry.
    form->UnicodeDlg->ChooseRecentCell(1);
    EXPECT_EQ(form->UnicodeDlg->Chosen, 181);
    form->close();
    const TIniView ini = ReadWithConfigParser(MainIni());
    const QMap<QString, QString> recent = ini.value("LastUsedUniCode");
    EXPECT_EQ(recent.value("1"), "181");
    EXPECT_EQ(recent.value("2"), "937");
    EXPECT_EQ(recent.size(), 2);
}

} // namespace

#include "links_window_test.moc"
