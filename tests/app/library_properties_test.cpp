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
#include "editor/bibo.h"
#include "editor/gui/BTFontDlg.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/properties/categories.h"
#include "editor/propertyfields.h"
#include "editor/selection.h"
#include "elements/Gruppe.h"
#include "elements/Kontakt.h"
#include "elements/Rechteck.h"
#include "elements/bauteil.h"
#include "elements/text.h"
#include "library/gui/BiboPanel.h"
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

class LibraryProperties : public AppTest {
protected:
    std::unique_ptr<TForm1> form;
    TLibraryHost* host = nullptr;
    TBibo* bibo = nullptr;
    TEigenschaftenPanel* panel = nullptr;

    void SetUp() override {
        AppTest::SetUp();
        form = std::make_unique<TForm1>();
        form->show();
        form->SplashTimerTimer();
        host = form->LibraryHost;
        bibo = host->Bibo.get();
        panel = form->EigenschaftenPanel;
        // The relays: entries with contacts and children.
        bibo->Library.LoadPage(Data() + "BIBO/LIB4.LIB");
        ASSERT_GE(bibo->Entries().size(), 3u);
    }
    void TearDown() override {
        form.reset();
        AppTest::TearDown();
    }
    template <class T> T* Find(const char* name) {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    bool Visible(const char* category) {
        auto* c = Find<QWidget>(category);
        return c && c->isVisibleTo(panel);
    }
    static void Type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QPoint CellCentre(int index) { return bibo->Cells()[size_t(index)].center(); }
    QRgb TileColour(int index) {
        const QImage view = host->Panel->View()->grab().toImage();
        const QRect cell = bibo->Cells()[size_t(index)];
        // Just inside the cell's corner, away from the drawn entry.
        return view.pixel(cell.left() + 2, cell.top() + 2) | 0xFF000000;
    }
    // The entries of the page file as it is on disk.
    std::vector<TBauteil*> FromDisk(TBibo& reader) {
        reader.Library.LoadPage(bibo->Library.CurrentFile);
        return reader.Library.Entries();
    }
    TEditor& Sheet() { return *form->CurrentEditor(); }
};

TEST_F(LibraryProperties, AnEntryIsMarkedAndShownInLibraryMode) {
    const struct {
        const char* name;
        std::function<void(int)> open;
    } ways[] = {
        {"Eigenschaften",
         [&](int i) {
             bibo->Highlighted = i;
             host->Eigenschaften2->trigger();
         }},
        {"double click on the tile",
         [&](int i) {
             QTest::mouseDClick(host->Panel->View(), Qt::LeftButton, {}, CellCentre(i));
         }},
    };
    const int index = 1;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_NE(TileColour(index), bibo_colors::MarkedForEditing);
        way.open(index);
        EXPECT_EQ(bibo->MarkedForEditing, std::vector<int>{index});
        EXPECT_EQ(TileColour(index), bibo_colors::MarkedForEditing);
        EXPECT_NE(TileColour(0), bibo_colors::MarkedForEditing);
        ASSERT_TRUE(panel->ShowsLibrary());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->P_Defaultwerte->text(), "Bibliotheks-Element");
        const std::pair<const char*, bool> categories[] = {
            {"CP_Position", false}, {"CP_ParentChild", false}, {"CP_Blatt", false},
            {"CP_Bauteil", true},   {"CP_BiboName", true},
        };
        for (auto [category, shown] : categories)
            EXPECT_EQ(Visible(category), shown) << category;
        TBauteil& entry = *bibo->Entries()[size_t(index)];
        EXPECT_EQ(Find<QLineEdit>("E_BiboName")->text(), LangPart(entry.LibraryCaption, 0));
        EXPECT_EQ(Find<QLineEdit>("E_BtWert")->text(), ComponentValueOf(entry));
        // A press elsewhere in the view ends it.
        QTest::mouseClick(host->Panel->View(), Qt::LeftButton, {}, CellCentre(0));
        EXPECT_TRUE(bibo->MarkedForEditing.empty());
        EXPECT_FALSE(panel->ShowsLibrary());
    }

    // Not while the component editor's sheet is shown.
    Sheet().ComponentEditorSheet = true;
    bibo->Highlighted = index;
    host->Eigenschaften2->trigger();
    EXPECT_TRUE(bibo->MarkedForEditing.empty());
    EXPECT_FALSE(panel->ShowsLibrary());
    EXPECT_EQ(Prompt.Texts().value(0), GetMessage(5464));
    Sheet().ComponentEditorSheet = false;
}

TEST_F(LibraryProperties, AChangeGoesIntoThePageFileAndNoSheetsHistory) {
    const int index = 1;
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<QString(const TBauteil&)> read;
    } cases[] = {
        {"value", [&] { Type(Find<QLineEdit>("E_BtWert"), "22k"); },
         [](const TBauteil& c) { return ComponentValueOf(c); }},
        {"caption", [&] { Type(Find<QLineEdit>("E_BiboName"), "Neu"); },
         [](const TBauteil& c) { return LangPart(c.LibraryCaption, LangGerman); }},
        {"parts list", [&] { Find<QCheckBox>("CB_BtSlist")->click(); },
         [](const TBauteil& c) { return QString::number(c.InPartsList); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bibo->Highlighted = index;
        host->Eigenschaften2->trigger();
        const QString before = c.read(*bibo->Entries()[size_t(index)]);
        c.change();
        const QString after = c.read(*bibo->Entries()[size_t(index)]);
        EXPECT_NE(after, before);
        TBibo reader;
        const std::vector<TBauteil*> stored = FromDisk(reader);
        ASSERT_GT(stored.size(), size_t(index));
        EXPECT_EQ(c.read(*stored[size_t(index)]), after);
        EXPECT_FALSE(Sheet().HasUndoSteps());
        EXPECT_FALSE(form->Document->Modified);
        // Still shown and marked after the page was saved.
        EXPECT_TRUE(panel->ShowsLibrary());
        EXPECT_EQ(bibo->MarkedForEditing, std::vector<int>{index});
        host->ReturnToSheet();
    }
}

TEST_F(LibraryProperties, AllEntriesTogetherShowTheFirstOfDifferingValues) {
    const std::vector<TBauteil*> entries = bibo->Entries();
    for (TBauteil* e : entries)
        SetComponentValue(*e, "2k");
    SetComponentValue(*entries.front(), "1k");
    host->Eigenschaften_Alle->trigger();
    EXPECT_EQ(bibo->MarkedForEditing.size(), entries.size());
    EXPECT_EQ(TileColour(int(entries.size()) - 1), bibo_colors::MarkedForEditing);
    EXPECT_EQ(panel->CP_Bauteil->Caption(), QString("Bauteil - [%1]").arg(entries.size()));
    auto* value = Find<QLineEdit>("E_BtWert");
    EXPECT_EQ(value->text(), "1k");
    EXPECT_TRUE(value->property("mixed").toBool());
    Type(value, "47k");
    TBibo reader;
    const std::vector<TBauteil*> stored = FromDisk(reader);
    ASSERT_EQ(stored.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(ComponentValueOf(*entries[i]), "47k") << i;
        EXPECT_EQ(ComponentValueOf(*stored[i]), "47k") << i;
    }
    EXPECT_FALSE(value->property("mixed").toBool());
    EXPECT_FALSE(Sheet().HasUndoSteps());
}

TEST_F(LibraryProperties, ThePanelReturnsToTheSheet) {
    auto box = std::make_unique<TRechteck>(TRRect{0, 0, 100, 100});
    TRechteck* rect = box.get();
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
         "CP_Rechteck", true},
        {"a press in the library view",
         [&] { QTest::mouseClick(host->Panel->View(), Qt::LeftButton, {}, CellCentre(0)); },
         "CP_Blatt", true},
        {"another page", [&] { host->Panel->SB_BiboSeiteDown->click(); }, "CP_Blatt", true},
        {"the entry deleted",
         [&] {
             Prompt.Answer(TPromptResult::Ok);
             host->Loeschen2->trigger();
         },
         "CP_Blatt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet().Selection().DeselectAll(false);
        Sheet().RaiseSelectionChanged();
        bibo->Library.LoadPage(page);
        bibo->Highlighted = 1;
        host->Eigenschaften2->trigger();
        ASSERT_TRUE(panel->ShowsLibrary());
        // Something typed but not yet applied when the panel turns away.
        auto* value = Find<QLineEdit>("E_BtWert");
        value->activateWindow();
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, c.name);
        c.leave();
        EXPECT_FALSE(panel->ShowsLibrary());
        EXPECT_FALSE(panel->P_Defaultwerte->isVisibleTo(panel));
        EXPECT_TRUE(bibo->MarkedForEditing.empty());
        EXPECT_TRUE(Visible(c.sheetCategory)) << c.sheetCategory;
        EXPECT_FALSE(Visible("CP_BiboName"));
        EXPECT_FALSE(Sheet().HasUndoSteps());
        TBibo reader;
        reader.Library.LoadPage(page);
        bool typed = false;
        for (const TBauteil* e : reader.Library.Entries())
            typed |= ComponentValueOf(*e) == c.name;
        EXPECT_EQ(typed, c.keepsTyped);
    }
}

TEST_F(LibraryProperties, ReadingTheLibraryAgainKeepsWhatWasTyped) {
    bibo->Highlighted = 1;
    host->Eigenschaften2->trigger();
    auto* value = Find<QLineEdit>("E_BtWert");
    value->activateWindow();
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, "4k7");
    host->NeuEinlesen1->trigger();
    EXPECT_EQ(ComponentValueOf(*bibo->Entries()[1]), "4k7");
    TBibo reader;
    EXPECT_EQ(ComponentValueOf(*FromDisk(reader)[1]), "4k7");
    EXPECT_FALSE(Sheet().HasUndoSteps());
}

TEST_F(LibraryProperties, ACopiedEntryIsOpenedForEditing) {
    const size_t before = bibo->Entries().size();
    bibo->Highlighted = 1;
    host->Bauteilkopieren1->trigger();
    ASSERT_EQ(bibo->Entries().size(), before + 1);
    const int copy = int(before);
    EXPECT_EQ(bibo->MarkedForEditing, std::vector<int>{copy});
    ASSERT_TRUE(panel->ShowsLibrary());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Find<QLineEdit>("E_BtWert")->text(), ComponentValueOf(*bibo->Entries()[1]));
    // What is typed now goes into the copy only.
    const QString original = ComponentValueOf(*bibo->Entries()[1]);
    Type(Find<QLineEdit>("E_BtWert"), "Kopie");
    EXPECT_EQ(ComponentValueOf(*bibo->Entries()[size_t(copy)]), "Kopie");
    EXPECT_EQ(ComponentValueOf(*bibo->Entries()[1]), original);
}

TEST_F(LibraryProperties, LabelFontsOnTheLibraryPageAreSaved) {
    // Every component of the page: entries and their children, which hold the contacts.
    auto components = [](TBibo& b) {
        std::vector<const TBauteil*> out;
        for (const TElementPtr& e : b.Library.Page.Elements)
            if (e->TypeCode == etBauteil) out.push_back(static_cast<const TBauteil*>(e.get()));
        return out;
    };
    auto contact = std::make_unique<TKontakt>();
    contact->ContactName = "13";
    contact->SetSourceText("13");
    bibo->Entries().front()->Body->Add(std::move(contact));
    bibo->Library.PageEdited();
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TBTFontDlg&>(d);
        EXPECT_TRUE(dlg.RB_Bibo->isEnabled());
        dlg.RB_Bibo->setChecked(true);
        dlg.findChild<QSpinBox*>("SE_Bez_mmHoehe")->setValue(55);
        dlg.findChild<QSpinBox*>("SE_Kontakt_mmHoehe")->setValue(33);
        dlg.B_OK->click();
    };
    form->Beschriftung1->trigger();
    TBibo reader;
    reader.Library.LoadPage(bibo->Library.CurrentFile);
    for (TBibo* b : {bibo, &reader}) {
        ASSERT_EQ(components(*b).size(), components(*bibo).size());
        int contacts = 0;
        for (const TBauteil* c : components(*b)) {
            EXPECT_EQ(c->DesignatorLabel->Font.Height, 55);
            for (const TKontakt* k : c->Contacts()) {
                EXPECT_EQ(k->Font.Height, 33);
                ++contacts;
            }
        }
        EXPECT_EQ(contacts, 1);
    }
    EXPECT_FALSE(Sheet().HasUndoSteps());

    // Without a page there is no library page to choose.
    bibo->Library.LoadPage(QString());
    bool offered = true;
    form->DialogHook = [&](QDialog& d) {
        offered = dynamic_cast<TBTFontDlg&>(d).RB_Bibo->isEnabled();
        dynamic_cast<TBTFontDlg&>(d).B_Abbrechen->click();
    };
    form->Beschriftung1->trigger();
    EXPECT_FALSE(offered);
}

// Answers every box and notes whether the library view showed at that moment.
class ViewWatchingPrompt : public TPromptService {
public:
    explicit ViewWatchingPrompt(QWidget& view) : m_view(view) {}
    TPromptResult Show(const TPromptRequest&) override {
        Shown.push_back(m_view.isVisible());
        return TPromptResult::Ok;
    }
    std::vector<bool> Shown;

private:
    QWidget& m_view;
};

TEST_F(LibraryProperties, TheViewIsHiddenWhileAPageLoads) {
    // A question while loading comes after the old entries were freed: the view must not paint.
    QWidget& view = *host->Panel->View();
    ViewWatchingPrompt prompt(view);
    TScopedPrompts installed(prompt);
    bibo->Library.LoadPage(Data() + "BIBO/missing.LIB");
    EXPECT_EQ(prompt.Shown, std::vector<bool>{false});
    EXPECT_TRUE(view.isVisible());
}

} // namespace
