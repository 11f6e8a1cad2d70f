// SPDX-License-Identifier: GPL-3.0-or-later
// The component editor in the window: opening from a sheet (the properties panel shown) and from
// the library, the editor mode's menus, bar, contact tool and panels, saving as one undo step,
// cancelling with the question, and closing the window while the editor is open.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "library/gui/libraryview.h"
#include "editor/componenteditor.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetview.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "library/gui/librarypanel.h"
#include "support/ownerexpect.h"
#include "support/sheetdriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each test gets a shown and started window in form, created in SetUp and dropped in TearDown.
class ComponentEditorWindow : public AppTest {
protected:
    std::unique_ptr<TMainWindow> form;

    void SetUp() override {
        AppTest::SetUp();
        form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
    }
    void TearDown() override {
        // Opening, editing and leaving the editor moved components between sheets.
        ExpectOwnersKept(*form->Document);
        form.reset();
        AppTest::TearDown();
    }
    TEditor& Sheet() { return *form->CurrentEditor(); }
    // Adds a component with a polyline from (213,300) to (273,300) and on to (273,340), and one
    // contact named "11", to the current sheet.
    TComponent& Relay() {
        auto c = std::make_unique<TComponent>();
        auto line = std::make_unique<TPolyLine>();
        line->Points = {{213, 300}, {273, 300}, {273, 340}};
        c->Body->Add(std::move(line));
        auto contact = std::make_unique<TContactText>();
        contact->ContactName = QStringLiteral("11");
        contact->SetSourceText(QStringLiteral("11"));
        c->Body->Add(std::move(contact));
        TComponent& ref = *c;
        Sheet().Elements.push_back(std::move(c));
        return ref;
    }
    bool MenuShown(QMenu* menu) { return menu->menuAction()->isVisible(); }
    // A button's place in its bar is shown (a narrow window may still fold it away).
    static bool Shown(QToolBar* bar, QWidget* button) {
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == button) return a->isVisible();
        ADD_FAILURE() << "not in its bar";
        return false;
    }
    bool ContactToolShown() {
        return Shown(form->ToolPalette, form->findChild<QToolButton*>(QStringLiteral("ContactToolButton")));
    }
    // The editor mode as the window shows it.
    void ExpectEditorMode(bool on) {
        EXPECT_EQ(form->ComponentEditorBar->isVisible(), on);
        EXPECT_EQ(form->ComponentEditorBlinkTimer->isActive(), on);
        EXPECT_EQ(MenuShown(form->ComponentEditorMenu), on);
        for (QMenu* m : {form->FileMenu, form->SheetMenu, form->FormSheetMenu, form->SettingsMenu,
                         form->ComponentMenu, form->HelpMenu})
            EXPECT_EQ(MenuShown(m), !on) << m->objectName().toStdString();
        EXPECT_TRUE(MenuShown(form->EditMenu));
        EXPECT_TRUE(MenuShown(form->FunctionsMenu));
        EXPECT_EQ(ContactToolShown(), on);
        EXPECT_EQ(Shown(form->MainToolBar, form->ZoomButton), !on);
        EXPECT_EQ(Shown(form->PanelToolBar, form->PagesButton), !on);
        EXPECT_EQ(Shown(form->PanelToolBar, form->SearchButton), !on);
        EXPECT_EQ(form->BitmapExplorerAction->isVisible(), !on);
        // The current sheet is the editor's own sheet only while the mode is on.
        EXPECT_EQ(form->Document->CurrentSheet()->ComponentEditorSheet, on);
    }
    // The properties panel is shown first, because the raise opens the editor only when the panel
    // is already visible.
    void OpenOn(TComponent& k) {
        form->ShowSheetProperties(); // the properties panel is shown
        Sheet().RaiseShowProperties(k);
    }
};

TEST_F(ComponentEditorWindow, ADoubleClickWithThePanelShownOpensTheEditorAndSavingLeavesIt) {
    TEditor& first = Sheet();
    TComponent& k = Relay();
    // Without the panel the properties come up, as for any element.
    form->PropertiesButton->setChecked(false);
    ASSERT_FALSE(form->PropertiesPanel->isVisible());
    first.RaiseShowProperties(k);
    EXPECT_FALSE(form->ComponentEditorOpen());
    ExpectEditorMode(false);

    // The first raise showed the panel, so this second raise opens the editor.
    first.RaiseShowProperties(k); // the panel is shown now
    ASSERT_TRUE(form->ComponentEditorOpen());
    ExpectEditorMode(true);
    // The editor works on an extra sheet, so the document holds two while the editor is open.
    EXPECT_EQ(form->Document->SheetCount(), 2);
    EXPECT_EQ(form->ComponentEditorLabel->text().trimmed(), GetMessage(5038));

    // The contact tool places the second contact, named after the first.
    form->findChild<QToolButton*>(QStringLiteral("ContactToolButton"))->click();
    const std::vector<TContactText*> contacts = FindContacts(Sheet().Elements);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[1]->ContactName, QStringLiteral("K1"));
    EXPECT_TRUE(contacts[1]->Selected);
    EXPECT_EQ(Sheet().Mode, TToolMode::Select);

    form->ComponentEditorOkButton->click();
    EXPECT_FALSE(form->ComponentEditorOpen());
    ExpectEditorMode(false);
    // Saving returns to the first sheet and removes the editor's sheet.
    EXPECT_EQ(form->Document->CurrentSheet(), &first);
    EXPECT_EQ(form->Document->SheetCount(), 1);
    EXPECT_EQ(k.Contacts().size(), 2u);
    EXPECT_TRUE(k.Selected);
    // The save is one undo step: a single Undo brings back the one-contact component.
    EXPECT_TRUE(form->Undo->isEnabled());
    form->Undo->trigger();
    const auto* restored = static_cast<const TComponent*>(first.Elements.back().get());
    EXPECT_EQ(restored->Contacts().size(), 1u);
}

TEST_F(ComponentEditorWindow, ADoubleClickOnTheSheetViewOpensIt) {
    TEditor& sheet = Sheet();
    TComponent& k = Relay();
    form->ShowSheetProperties();
    // A fixed zoom and scroll make WorldToClientPoint map the body's points to known pixels.
    sheet.SetZoom(1);
    sheet.ScrollTo({0, 0});
    QWidget* port = form->SheetView->viewport();
    // Each event is stamped 10 later than the one before, so the presses fall within a
    // double-click interval.
    ulong time = 100000;
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        e.setTimestamp(time += 10);
        QApplication::sendEvent(port, &e);
    };
    // As platforms deliver a double click: with the second press before the double click, or
    // the double click in place of the second press (X11).
    for (const bool secondPress : {true, false}) {
        SCOPED_TRACE(secondPress ? "press and double click" : "double click alone");
        // (243,300) lies on the polyline's first segment, from x 213 to 273 at y 300, so the click
        // hits the component.
        const QPoint at = sheet.WorldToClientPoint({243, 300});
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        if (secondPress) send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        ASSERT_TRUE(form->ComponentEditorOpen());
        EXPECT_EQ(form->ComponentEditor->Component(), &k);
        form->CancelComponentEditor();
        // The 1000 gap keeps the next press from pairing with this sequence's clicks.
        time += 1000; // the next sequence starts afresh
    }
}

TEST_F(ComponentEditorWindow, CancellingAsksOnlyAfterAChange) {
    TComponent& k = Relay();
    const struct {
        const char* name;
        bool change;
        // Each case sets whether a contact is added before ESC, the answer queued, whether the
        // editor should stay open, and the contacts the component should hold if it closes.
        TPromptResult answer; // None: no question expected
        bool staysOpen;
        size_t contactsAfter;
    } cases[] = {
        {"nothing changed", false, TPromptResult::None, false, 1},
        {"changed, Cancel keeps the editor", true, TPromptResult::Cancel, true, 1},
        {"changed, No drops the change", true, TPromptResult::No, false, 1},
        {"changed, Yes saves", true, TPromptResult::Yes, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt history is cleared, so each case sees only its own question.
        Prompt.Clear();
        // After a case that closed the editor, it is opened again on the same component.
        if (!form->ComponentEditorOpen()) OpenOn(k);
        ASSERT_TRUE(form->ComponentEditorOpen());
        // A single added contact is the change that makes ESC ask.
        if (c.change) form->AddContact();
        if (c.answer != TPromptResult::None) Prompt.Answer(c.answer);
        // ESC with the selection tool cancels.
        QTest::keyClick(form->SheetView, Qt::Key_Escape);
        if (c.answer == TPromptResult::None) {
            EXPECT_TRUE(Prompt.History().isEmpty());
        } else {
            ASSERT_EQ(Prompt.History().size(), 1);
            EXPECT_EQ(Prompt.History()[0].Request.Text, GetMessage(5036));
            EXPECT_EQ(Prompt.History()[0].Request.Caption, "Kavro - " + GetMessage(5038));
        }
        EXPECT_EQ(form->ComponentEditorOpen(), c.staysOpen);
        if (!c.staysOpen) {
            ExpectEditorMode(false);
            EXPECT_EQ(k.Contacts().size(), c.contactsAfter);
        }
        // The next case starts from an unchanged editor.
        if (c.staysOpen) {
            Prompt.Answer(TPromptResult::No);
            form->CancelComponentEditor();
        }
    }
}

TEST_F(ComponentEditorWindow, ClosingTheWindowCancelsTheEditorFirst) {
    TComponent& k = Relay();
    OpenOn(k);
    ASSERT_TRUE(form->ComponentEditorOpen());
    // The close is refused, but it cancels the editor and leaves the normal mode; nothing had
    // changed, so no question is asked.
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(form->ComponentEditorOpen());
    ExpectEditorMode(false);
}

TEST_F(ComponentEditorWindow, OpeningFromTheEditorSheetIsRefused) {
    TComponent& k = Relay();
    OpenOn(k);
    ASSERT_TRUE(form->ComponentEditorOpen());
    TSheet* editorSheet = form->Document->CurrentSheet();
    // A component drawn on the editor sheet, double-clicked there.
    TComponent& inner = Relay();
    Sheet().RaiseShowProperties(inner);
    // No third sheet is made, and the editor's sheet stays current.
    EXPECT_EQ(form->Document->SheetCount(), 2);
    EXPECT_EQ(form->Document->CurrentSheet(), editorSheet);
    EXPECT_FALSE(form->OpenComponentEditor(inner, false));
    // Nothing was recorded on the editor sheet: it closes without a question.
    EXPECT_TRUE(form->CancelComponentEditor());
    EXPECT_TRUE(Prompt.History().isEmpty());
}

// The keys that go to the previous sheet leave the editor's sheet shown, and a document saved
// meanwhile never holds that sheet.
TEST_F(ComponentEditorWindow, SheetKeysStayOnTheEditorAndSavingLeavesItOut) {
    TComponent& k = Relay();
    OpenOn(k);
    ASSERT_TRUE(form->ComponentEditorOpen());
    form->AddContact();
    TSheet* editorSheet = form->Document->CurrentSheet();
    // Each key is tried with nothing selected; after each, the editor's sheet must still be shown.
    for (const QKeyCombination key : {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::Key_Backtab,
                                      Qt::CTRL | Qt::Key_Left}) {
        Sheet().Selection().DeselectAll(false);
        QTest::keyClick(form->SheetView, key.key(), key.keyboardModifiers());
        EXPECT_EQ(form->Document->CurrentSheet(), editorSheet);
    }
    const QString file = QDir(Scratch()).filePath(QStringLiteral("during.kav8"));
    // Saved while the editor is open and holding a change.
    ASSERT_TRUE(SaveDocumentFile(*form->Document, file, FileKind::Document));
    TDocument read;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ReadDocumentData(read, f.readAll(), FileKind::Document);
    // Only the document's own sheet is written: there is one sheet, it is not the editor's, and it
    // is the current one.
    EXPECT_EQ(read.SheetCount(), 1);
    EXPECT_FALSE(read.Sheet(0).ComponentEditorSheet);
    EXPECT_EQ(read.CurrentIndex(), 0);
    // The change made above is dropped on cancel.
    Prompt.Answer(TPromptResult::No);
    form->CancelComponentEditor();
}

TEST_F(ComponentEditorWindow, ALibraryEntryLeftEmptyIsDeletedFromItsPage) {
    TLibraryHost& host = *form->LibraryHost;
    TLibraryView& libraryView = *host.LibraryView;
    libraryView.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    const size_t before = libraryView.Entries().size();
    ASSERT_GE(before, 1u);
    // The first entry of the loaded page is the one edited.
    libraryView.Highlighted = 0;
    host.PropertiesAction->trigger();
    ASSERT_TRUE(form->PropertiesPanel->ShowsLibrary());
    auto* button = form->PropertiesPanel->findChild<QPushButton*>(QStringLiteral("ComponentEditorButton"));
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(form->ComponentEditorOpen());
    // The page buttons rest while an entry is edited.
    EXPECT_FALSE(
        host.Panel->findChild<QToolButton*>(QStringLiteral("PreviousPageButton"))->isEnabled());
    TEditor& ed = Sheet();
    // The undo step is recorded before the elements are cleared, so the editor counts the empty
    // body as a change.
    ed.RecordUndo();
    ed.Elements.clear();
    form->SaveAndExitAction->trigger();
    EXPECT_FALSE(form->ComponentEditorOpen());
    // Saving an empty body deletes the entry from the page shown, and the page buttons work again.
    EXPECT_EQ(libraryView.Entries().size(), before - 1);
    EXPECT_TRUE(host.Panel->findChild<QToolButton*>(QStringLiteral("PreviousPageButton"))->isEnabled());
    // The page file was written without the entry.
    libraryView.Library.LoadPage(Data() + "BIBO/LIB4.LIB");
    EXPECT_EQ(libraryView.Entries().size(), before - 1);
}

TEST_F(ComponentEditorWindow, TheBarBlinksBetweenLightBlueAndWhite) {
    TComponent& k = Relay();
    OpenOn(k);
    ASSERT_TRUE(form->ComponentEditorOpen());
    QSet<QRgb> colours;
    // The timer is shortened to 5 ms. The label's colour is polled every 5 ms, up to 200 times,
    // until two colours have been seen.
    form->ComponentEditorBlinkTimer->setInterval(5);
    for (int i = 0; i < 200 && colours.size() < 2; ++i) {
        QTest::qWait(5);
        colours.insert(form->ComponentEditorLabel->palette().color(QPalette::WindowText).rgb());
    }
    // Exactly these two colours appear: a light blue and white.
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0xA6, 0xCB, 0xF0), qRgb(0xFF, 0xFF, 0xFF)}));
    form->CancelComponentEditor();
}

} // namespace
