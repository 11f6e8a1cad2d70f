// SPDX-License-Identifier: GPL-3.0-or-later
// Library entries in the properties panel: "Eigenschaften" marks an entry (or all of the page)
// and shows it in library mode; changes go into the page file at once and never into a sheet's
// history; selecting on the sheet, a press in the library view or another page gives the panel
// back to the sheet. "Bauteilbeschriftung" on the library page saves it too. While a page
// loads, the view whose entries are gone is hidden.
#include "app/gui/libraryhost.h"
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/document.h"
#include "library/gui/libraryview.h"
#include "editor/gui/labelfontsdlg.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/properties/categories.h"
#include "editor/propertyfields.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/text.h"
#include "library/gui/librarypanel.h"
#include "library/libtext.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Each test gets a fresh main window whose library view shows page LIB4. The three pointers below
// are borrowed from that window and go with it in TearDown.
class LibraryProperties : public AppTest {
protected:
    std::unique_ptr<TMainWindow> form;
    TLibraryHost* host = nullptr;
    TLibraryView* libraryView = nullptr;
    TPropertiesPanel* panel = nullptr;

    void SetUp() override {
        AppTest::SetUp();
        form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        host = form->LibraryHost;
        libraryView = host->LibraryView.get();
        panel = form->PropertiesPanel;
        // The relays: entries with contacts and children.
        libraryView->Library.LoadPage(Data() + "BIBO/LIB4.LIB");
        // Fewer than three entries stops the test here, before any test indexes entries 0 and 1.
        ASSERT_GE(libraryView->Entries().size(), 3u);
    }
    void TearDown() override {
        form.reset();
        AppTest::TearDown();
    }
    // A widget that is not found records a failure and still returns null, which Visible checks
    // for.
    template <class T> T* Find(const char* name) {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // isVisibleTo(panel) answers for the category inside the panel, whether or not the panel's
    // window is on screen.
    bool Visible(const char* category) {
        auto* c = Find<QWidget>(category);
        return c && c->isVisibleTo(panel);
    }
    // Return commits the edit; the tests of pending text type without it.
    static void Type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QPoint CellCentre(int index) { return libraryView->Cells()[size_t(index)].center(); }
    // The view is grabbed anew on each call. OR-ing 0xFF000000 sets the alpha byte to full, so
    // only the colour channels decide comparisons with library_colors.
    QRgb TileColour(int index) {
        const QImage view = host->Panel->View()->grab().toImage();
        const QRect cell = libraryView->Cells()[size_t(index)];
        // Just inside the cell's corner, away from the drawn entry.
        return view.pixel(cell.left() + 2, cell.top() + 2) | 0xFF000000;
    }
    // The entries of the page file as it is on disk.
    std::vector<TComponent*> FromDisk(TLibraryView& reader) {
        // Reads the file into a separate view, so the result shows what was written rather than
        // libraryView's entries. The returned pointers belong to reader, which must outlive their
        // use.
        reader.Library.LoadPage(libraryView->Library.CurrentFile);
        return reader.Library.Entries();
    }
    TEditor& Sheet() { return *form->CurrentEditor(); }
};

// Each pass ends with a press on tile 0, which clears the marking. So the second way starts from
// the same unmarked state that the first EXPECT_NE checks.
TEST_F(LibraryProperties, AnEntryIsMarkedAndShownInLibraryMode) {
    const struct {
        const char* name;
        std::function<void(int)> open;
    } ways[] = {
        {"Eigenschaften",
         [&](int i) {
             libraryView->Highlighted = i;
             host->PropertiesAction->trigger();
         }},
        {"double click on the tile",
         [&](int i) {
             QTest::mouseDClick(host->Panel->View(), Qt::LeftButton, {}, CellCentre(i));
         }},
    };
    // Entry 1 leaves tile 0 free, both as an unmarked comparison and as the place to press.
    const int index = 1;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_NE(TileColour(index), library_colors::MarkedForEditing);
        way.open(index);
        EXPECT_EQ(libraryView->MarkedForEditing, std::vector<int>{index});
        EXPECT_EQ(TileColour(index), library_colors::MarkedForEditing);
        EXPECT_NE(TileColour(0), library_colors::MarkedForEditing);
        ASSERT_TRUE(panel->ShowsLibrary());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->PresetBanner->text(), "Bibliotheks-Element");
        // Sheet-only categories hide in library mode; the component and library caption categories
        // show.
        const std::pair<const char*, bool> categories[] = {
            {"PositionCategory", false}, {"ParentChildCategory", false}, {"SheetCategory", false},
            {"ComponentCategory", true},   {"LibraryCaptionCategory", true},
        };
        for (auto [category, shown] : categories)
            EXPECT_EQ(Visible(category), shown) << category;
        TComponent& entry = *libraryView->Entries()[size_t(index)];
        EXPECT_EQ(Find<QLineEdit>("CaptionEdit")->text(), LangPart(entry.LibraryCaption, 0));
        EXPECT_EQ(Find<QLineEdit>("ComponentValueEdit")->text(), ComponentValueOf(entry));
        // A press elsewhere in the view ends it.
        QTest::mouseClick(host->Panel->View(), Qt::LeftButton, {}, CellCentre(0));
        EXPECT_TRUE(libraryView->MarkedForEditing.empty());
        EXPECT_FALSE(panel->ShowsLibrary());
    }

    // Not while the component editor's sheet is shown.
    Sheet().ComponentEditorSheet = true;
    libraryView->Highlighted = index;
    host->PropertiesAction->trigger();
    EXPECT_TRUE(libraryView->MarkedForEditing.empty());
    EXPECT_FALSE(panel->ShowsLibrary());
    // QStringList::value gives an empty string when no box was shown, so the comparison fails
    // rather than indexing out of range.
    EXPECT_EQ(Prompt.Texts().value(0), GetMessage(5464));
    Sheet().ComponentEditorSheet = false;
}

// Each case edits entry 1 through the panel. It checks the change in memory and in a fresh read of
// the file, while the sheet's undo history and the document's modified flag stay untouched.
TEST_F(LibraryProperties, AChangeGoesIntoThePageFileAndNoSheetsHistory) {
    const int index = 1;
    const struct {
        const char* name;
        std::function<void()> change;
        // The readers return QString so that one comparison serves all cases; the parts-list flag
        // becomes a number string.
        std::function<QString(const TComponent&)> read;
    } cases[] = {
        {"value", [&] { Type(Find<QLineEdit>("ComponentValueEdit"), "22k"); },
         [](const TComponent& c) { return ComponentValueOf(c); }},
        {"caption", [&] { Type(Find<QLineEdit>("CaptionEdit"), "Neu"); },
         [](const TComponent& c) { return LangPart(c.LibraryCaption, LangGerman); }},
        {"parts list", [&] { Find<QCheckBox>("ComponentInPartsListCheck")->click(); },
         [](const TComponent& c) { return QString::number(c.InPartsList); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        libraryView->Highlighted = index;
        host->PropertiesAction->trigger();
        const QString before = c.read(*libraryView->Entries()[size_t(index)]);
        c.change();
        const QString after = c.read(*libraryView->Entries()[size_t(index)]);
        // Proves the edit took effect in memory before the file is compared with it.
        EXPECT_NE(after, before);
        TLibraryView reader;
        const std::vector<TComponent*> stored = FromDisk(reader);
        ASSERT_GT(stored.size(), size_t(index));
        EXPECT_EQ(c.read(*stored[size_t(index)]), after);
        EXPECT_FALSE(Sheet().HasUndoSteps());
        EXPECT_FALSE(form->Document->Modified);
        // Still shown and marked after the page was saved.
        EXPECT_TRUE(panel->ShowsLibrary());
        EXPECT_EQ(libraryView->MarkedForEditing, std::vector<int>{index});
        // Ends library mode, so the next case opens entry 1 again from the sheet.
        host->ReturnToSheet();
    }
}

// Only the first entry is set to "1k", so the all-entries field can show "1k" only by taking the
// first entry's value, and it flags itself mixed. Typing then gives every entry one value, in
// memory and on disk.
TEST_F(LibraryProperties, AllEntriesTogetherShowTheFirstOfDifferingValues) {
    const std::vector<TComponent*> entries = libraryView->Entries();
    for (TComponent* e : entries)
        SetComponentValue(*e, "2k");
    SetComponentValue(*entries.front(), "1k");
    host->PropertiesAllAction->trigger();
    EXPECT_EQ(libraryView->MarkedForEditing.size(), entries.size());
    EXPECT_EQ(TileColour(int(entries.size()) - 1), library_colors::MarkedForEditing);
    // The caption carries the count, e.g. "Bauteil - [4]" for a page of four entries.
    EXPECT_EQ(panel->ComponentCategory->Caption(), QString("Bauteil - [%1]").arg(entries.size()));
    auto* value = Find<QLineEdit>("ComponentValueEdit");
    EXPECT_EQ(value->text(), "1k");
    // "mixed" is a dynamic Qt property of the field; it is cleared once all entries agree.
    EXPECT_TRUE(value->property("mixed").toBool());
    Type(value, "47k");
    TLibraryView reader;
    const std::vector<TComponent*> stored = FromDisk(reader);
    ASSERT_EQ(stored.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(ComponentValueOf(*entries[i]), "47k") << i;
        EXPECT_EQ(ComponentValueOf(*stored[i]), "47k") << i;
    }
    EXPECT_FALSE(value->property("mixed").toBool());
    EXPECT_FALSE(Sheet().HasUndoSteps());
}

// Covers each way of leaving library mode. Text typed without Return reaches the entry's page
// file, except when the entry is deleted, and the panel then shows the sheet's category instead.
TEST_F(LibraryProperties, ThePanelReturnsToTheSheet) {
    // rect stays valid after the move because the sheet's element list now owns the rectangle.
    auto box = std::make_unique<TRectangle>(TRRect{0, 0, 100, 100});
    TRectangle* rect = box.get();
    Sheet().Elements.push_back(std::move(box));
    const QString page = Data() + "BIBO/LIB4.LIB";
    const struct {
        const char* name;
        std::function<void()> leave;
        const char* sheetCategory; // what the panel shows afterwards
        bool keepsTyped;           // what was typed goes into the entry's page
    } cases[] = {
        {"selecting on the sheet",
         [&] {
             rect->SetSelected(true);
             Sheet().RaiseSelectionChanged();
         },
         "RectangleCategory", true},
        {"a press in the library view",
         [&] { QTest::mouseClick(host->Panel->View(), Qt::LeftButton, {}, CellCentre(0)); },
         "SheetCategory", true},
        {"another page", [&] { host->Panel->NextPageButton->click(); }, "SheetCategory", true},
        {"the entry deleted",
         [&] {
             // The delete's confirmation is answered in advance.
             Prompt.Answer(TPromptResult::Ok);
             host->DeleteEntryAction->trigger();
         },
         "SheetCategory", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the first case's rectangle selection, so each case starts with nothing selected.
        Sheet().Selection().DeselectAll(false);
        Sheet().RaiseSelectionChanged();
        // Reloads LIB4 after the page switch of an earlier case.
        libraryView->Library.LoadPage(page);
        libraryView->Highlighted = 1;
        host->PropertiesAction->trigger();
        ASSERT_TRUE(panel->ShowsLibrary());
        // Something typed but not yet applied when the panel turns away.
        auto* value = Find<QLineEdit>("ComponentValueEdit");
        value->activateWindow();
        value->setFocus();
        value->selectAll();
        // The case name is the typed text, so each case's value can be told apart from earlier
        // cases' values in the file.
        QTest::keyClicks(value, c.name);
        c.leave();
        EXPECT_FALSE(panel->ShowsLibrary());
        EXPECT_FALSE(panel->PresetBanner->isVisibleTo(panel));
        EXPECT_TRUE(libraryView->MarkedForEditing.empty());
        EXPECT_TRUE(Visible(c.sheetCategory)) << c.sheetCategory;
        EXPECT_FALSE(Visible("LibraryCaptionCategory"));
        EXPECT_FALSE(Sheet().HasUndoSteps());
        TLibraryView reader;
        reader.Library.LoadPage(page);
        bool typed = false;
        // All stored entries are searched, since after a deletion entry 1 is a different entry.
        for (const TComponent* e : reader.Library.Entries())
            typed |= ComponentValueOf(*e) == c.name;
        EXPECT_EQ(typed, c.keepsTyped);
    }
}

// The uncommitted text must survive the library being read again, both in memory and in the file.
TEST_F(LibraryProperties, ReadingTheLibraryAgainKeepsWhatWasTyped) {
    libraryView->Highlighted = 1;
    host->PropertiesAction->trigger();
    auto* value = Find<QLineEdit>("ComponentValueEdit");
    value->activateWindow();
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, "4k7");
    host->ReloadLibraryAction->trigger();
    EXPECT_EQ(ComponentValueOf(*libraryView->Entries()[1]), "4k7");
    TLibraryView reader;
    EXPECT_EQ(ComponentValueOf(*FromDisk(reader)[1]), "4k7");
    EXPECT_FALSE(Sheet().HasUndoSteps());
}

// The copy is appended, marked and opened, so typing changes the copy and leaves entry 1 alone.
TEST_F(LibraryProperties, ACopiedEntryIsOpenedForEditing) {
    const size_t before = libraryView->Entries().size();
    libraryView->Highlighted = 1;
    host->DuplicateEntryAction->trigger();
    ASSERT_EQ(libraryView->Entries().size(), before + 1);
    // The copy's index is the old size; with five entries before, the copy is index 5.
    const int copy = int(before);
    EXPECT_EQ(libraryView->MarkedForEditing, std::vector<int>{copy});
    ASSERT_TRUE(panel->ShowsLibrary());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Find<QLineEdit>("ComponentValueEdit")->text(), ComponentValueOf(*libraryView->Entries()[1]));
    // What is typed now goes into the copy only.
    const QString original = ComponentValueOf(*libraryView->Entries()[1]);
    Type(Find<QLineEdit>("ComponentValueEdit"), "Kopie");
    EXPECT_EQ(ComponentValueOf(*libraryView->Entries()[size_t(copy)]), "Kopie");
    EXPECT_EQ(ComponentValueOf(*libraryView->Entries()[1]), original);
}

// Heights chosen for the library page apply to every component and contact text of the page. This
// holds in memory and in the file, with no undo step on the sheet.
TEST_F(LibraryProperties, LabelFontsOnTheLibraryPageAreSaved) {
    // Every component of the page: entries and their children, which hold the contacts.
    auto components = [](TLibraryView& b) {
        std::vector<const TComponent*> out;
        // Only elements whose TypeCode is etComponent reach the static_cast.
        for (const TElementPtr& e : b.Library.Page.Elements)
            if (e->TypeCode == etComponent) out.push_back(static_cast<const TComponent*>(e.get()));
        return out;
    };
    auto contact = std::make_unique<TContactText>();
    contact->ContactName = "13";
    contact->SetSourceText("13");
    // Gives the page one contact text whose font the dialog must change.
    libraryView->Entries().front()->Body->Add(std::move(contact));
    libraryView->Library.PageEdited();
    // dynamic_cast to a reference throws if a different dialog arrives.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TLabelFontsDlg&>(d);
        EXPECT_TRUE(dlg.LibraryPageRadio->isEnabled());
        dlg.LibraryPageRadio->setChecked(true);
        dlg.findChild<QSpinBox*>("DesignatorHeightSpin")->setValue(55);
        dlg.findChild<QSpinBox*>("ContactHeightSpin")->setValue(33);
        dlg.OkButton->click();
    };
    form->LabelFontsAction->trigger();
    TLibraryView reader;
    reader.Library.LoadPage(libraryView->Library.CurrentFile);
    // Both the view in memory and a fresh read of the file must pass the same checks.
    for (TLibraryView* b : {libraryView, &reader}) {
        ASSERT_EQ(components(*b).size(), components(*libraryView).size());
        int contacts = 0;
        for (const TComponent* c : components(*b)) {
            EXPECT_EQ(c->DesignatorLabel->Font.Height, 55);
            for (const TContactText* k : c->Contacts()) {
                EXPECT_EQ(k->Font.Height, 33);
                ++contacts;
            }
        }
        // Only the contact text added above is found on the page.
        EXPECT_EQ(contacts, 1);
    }
    EXPECT_FALSE(Sheet().HasUndoSteps());

    // Without a page there is no library page to choose.
    libraryView->Library.LoadPage(QString());
    // Starts true, so the test passes only if the hook ran and found the choice disabled.
    bool offered = true;
    form->DialogHook = [&](QDialog& d) {
        offered = dynamic_cast<TLabelFontsDlg&>(d).LibraryPageRadio->isEnabled();
        dynamic_cast<TLabelFontsDlg&>(d).CancelButton->click();
    };
    form->LabelFontsAction->trigger();
    EXPECT_FALSE(offered);
}

// Answers every box and notes whether the library view showed at that moment.
class ViewWatchingPrompt : public TPromptService {
public:
    explicit ViewWatchingPrompt(QWidget& view) : m_view(view) {}
    // Answers Ok so that loading goes on, and notes each time whether the view was visible.
    TPromptResult Show(const TPromptRequest&) override {
        Shown.push_back(m_view.isVisible());
        return TPromptResult::Ok;
    }
    std::vector<bool> Shown;

private:
    QWidget& m_view;
};

// Loading missing.LIB raises one question while loading. The view must be hidden at that moment
// and shown again afterwards.
TEST_F(LibraryProperties, TheViewIsHiddenWhileAPageLoads) {
    // A question while loading comes after the old entries were freed: the view must not paint.
    QWidget& view = *host->Panel->View();
    // Declared before the guard, so it is destroyed only after the guard uninstalls it.
    ViewWatchingPrompt prompt(view);
    TScopedPrompts installed(prompt);
    libraryView->Library.LoadPage(Data() + "BIBO/missing.LIB");
    // Exactly one box appeared, and the view was hidden when it did.
    EXPECT_EQ(prompt.Shown, std::vector<bool>{false});
    EXPECT_TRUE(view.isVisible());
}

} // namespace
