// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel in the main window: CTRL+F, docked and free, the live tree, jumping to hits
// and replacing with one undo step per sheet.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetview.h"
#include "editor/selection.h"
#include "elements/text.h"
#include "schematic/gui/searchpanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class FindWindow : public AppTest {
protected:
    // Calls DeferredStartUp by hand after show(), so each test starts from a window that has
    // already done its start-up work; the empty argument list is passed to the constructor.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>(QStringList());
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // The element is pushed into the sheet before its source is set, and the returned reference
    // stays valid while the sheet grows because the unique_ptr keeps the object's address when the
    // vector reallocates.
    static TText& AddText(TSheet& sheet, const QString& source) {
        auto t = std::make_unique<TText>();
        TText& ref = *t;
        sheet.Elements.push_back(std::move(t));
        ref.SetSourceText(source);
        return ref;
    }
    // Collects the source text of every TText on the sheet in element order and skips all other
    // element types; an empty sheet gives an empty list.
    static QStringList SheetTexts(const TSheet& sheet) {
        QStringList out;
        for (const TElementPtr& e : sheet.Elements)
            if (auto* t = dynamic_cast<const TText*>(e.get())) out << t->SourceText;
        return out;
    }
    // Each node's text indented by its depth.
    static QStringList Tree(const QTreeWidget& tv) {
        QStringList out;
        // QTreeWidgetItemIterator walks in pre-order, so each parent line comes before its
        // children; the const_cast is there because the iterator takes a non-const tree.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tv)); *it; ++it) {
            int depth = 0;
            // Depth is the number of ancestors: a sheet node under the root gets one dot (".1:
            // Steuerung") and a hit under that sheet gets two ("..Motor M1").
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, QLatin1Char('.')) + (*it)->text(0);
        }
        return out;
    }
};

// Checks that the first CTRL+F docks the panel at splitter index 1, next to the sheet, then floats
// and redocks it, and that the options are written to the settings when the window closes.
TEST_F(FindWindow, CtrlFDocksThePanelFirstAndItFloatsAndComesBack) {
    auto form = Start();
    ASSERT_FALSE(form->SearchDock->isVisible());
    EXPECT_EQ(form->FindReplaceAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    form->FindReplaceAction->trigger();
    EXPECT_TRUE(form->SearchDock->isVisible());
    EXPECT_TRUE(form->SearchButton->isChecked());
    EXPECT_EQ(form->FindReplaceAction->text(), "Suchen/Ersetzen...");
    // From the sheet outwards: search, properties, sheet list.
    EXPECT_EQ(form->SplitterPanels->indexOf(form->SearchDock), 1);
    EXPECT_EQ(form->SplitterPanels->indexOf(form->PropertiesDock), 2);
    EXPECT_EQ(form->SplitterPanels->indexOf(form->PagesDock), 3);

    // Recorded before floating because the free window is expected to open 10 pixels left of and
    // 10 pixels below the docked panel's top-left corner.
    const QPoint docked = form->SearchDock->mapToGlobal(QPoint(0, 0));
    form->findChild<QToolButton*>("SearchFloatButton")->click();
    EXPECT_FALSE(form->SearchDock->isVisible());
    EXPECT_FALSE(form->SearchButton->isChecked());
    ASSERT_TRUE(form->SearchFree->isVisible());
    EXPECT_EQ(form->SearchContent->window(), form->SearchFree);
    EXPECT_EQ(form->SearchFree->pos(), docked + QPoint(-10, 10));
    EXPECT_EQ(form->SearchFree->windowTitle(), "Suchen");
    form->SearchButton->click(); // the toggle closes the free window and docks again
    EXPECT_FALSE(form->SearchFree->isVisible());
    EXPECT_TRUE(form->SearchDock->isVisible());
    EXPECT_EQ(form->SearchContent->window(), form.get());
    form->findChild<QToolButton*>("SearchCloseButton")->click();
    EXPECT_FALSE(form->SearchDock->isVisible());

    // The options are kept in section "Search" at shutdown.
    form->SearchContent->PageTabs->setCurrentIndex(0);
    form->SearchContent->CaseSensitiveCheck->setChecked(true);
    form->SearchContent->ResolveVariablesCheck->setChecked(false);
    // Closing the window is what writes the Search section; the three values are read back right
    // after.
    form->close();
    EXPECT_EQ(Settings().Search.PageIndex, 0);
    EXPECT_TRUE(Settings().Search.CaseSensitive);
    EXPECT_FALSE(Settings().Search.Variable);
}

TEST_F(FindWindow, TypingBuildsTheTreeAndAHitOnAnotherSheetIsShown) {
    auto form = Start();
    TDocument& doc = *form->Document;
    // CreateSheet(false) adds a second sheet at index 1; the tree labels count from one, so it
    // appears as "2: Antrieb".
    doc.CreateSheet(false).SheetName = "Antrieb";
    doc.Sheet(0).SheetName = "Steuerung";
    AddText(doc.Sheet(0), "Motor M1");
    TText& far = AddText(doc.Sheet(1), "Motorschutz");
    doc.ShowSheet(0);
    // A zoom of 0.5 lets the later check prove that jumping to a hit on another sheet leaves the
    // zoom as it was.
    form->CurrentEditor()->SetZoom(0.5f);
    form->FindReplaceAction->trigger();
    TSearchPanel& panel = *form->SearchContent;
    EXPECT_EQ(panel.PageTabs->currentIndex(), 1); // texts, the default page
    // Focus is only demanded when the window is active, since an inactive window cannot give
    // keyboard focus to its field.
    EXPECT_TRUE(panel.SearchTextEdit->hasFocus() || !form->isActiveWindow());

    // keyClicks types one character at a time; "Moto" matches both texts, and the added "rs" makes
    // the search "Motors", which only "Motorschutz" contains.
    QTest::keyClicks(panel.SearchTextEdit, "Moto");
    EXPECT_EQ(Tree(*panel.ResultTree), QStringList({"Alle Blätter", ".1: Steuerung", "..Motor M1",
                                            ".2: Antrieb", "..Motorschutz"}));
    QTest::keyClicks(panel.SearchTextEdit, "rs");
    EXPECT_EQ(Tree(*panel.ResultTree), QStringList({"Alle Blätter", ".2: Antrieb", "..Motorschutz"}));
    EXPECT_FALSE(panel.ReplaceTextButton->isEnabled()); // nothing selected yet

    // ItemOf finds the tree item by sheet number (2, counting from one) and element pointer, so
    // the test needs no walk of the tree.
    QTreeWidgetItem* hit = panel.ItemOf({2, &far});
    ASSERT_TRUE(hit);
    // Making the hit current is enough to switch the document to sheet index 1, select the element
    // and turn the replace button into a one-element replace.
    panel.ResultTree->setCurrentItem(hit);
    EXPECT_EQ(doc.CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(form->CurrentEditor()->Zoom, 0.5f);
    EXPECT_TRUE(far.Selected);
    EXPECT_EQ(panel.ReplaceTextButton->text(), "Element");
    EXPECT_TRUE(panel.ReplaceTextButton->isEnabled());

    // A rebuild keeps the selection by identity; a field emptied leaves an empty tree.
    panel.CaseSensitiveCheck->setChecked(true);
    EXPECT_EQ(panel.ResultTree->currentItem(), panel.ItemOf({2, &far}));
    // Replacing in the selected hit asks nothing and is one step on its sheet; the properties
    // panel shows the element's new text.
    panel.ReplaceTextEdit->setText("Pumpen");
    panel.ReplaceTextButton->click();
    // Worked example: "Motors" in "Motorschutz" is replaced by "Pumpen", leaving "Pumpen" +
    // "chutz".
    EXPECT_EQ(far.SourceText, "Pumpenchutz");
    EXPECT_TRUE(Prompt.Texts().isEmpty());
    bool shown = false;
    for (QLineEdit* e : form->PropertiesPanel->findChildren<QLineEdit*>())
        shown = shown || e->text() == "Pumpenchutz";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(doc.Sheet(1).HasUndoSteps());
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());
    // No text contains "Motors" any more, so the rebuilt tree has not even a root node.
    EXPECT_EQ(panel.ResultTree->topLevelItemCount(), 0);
    // Modified is reset by hand so the window closes on a document not marked as changed.
    doc.Modified = false;
    form->close();
}

// Three sheets each hold one text containing "page" in some letter case, so the root replace
// changes three texts on three sheets.
TEST_F(FindWindow, ReplaceAtTheRootIsOneUndoStepPerSheet) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    AddText(doc.Sheet(0), "page 1");
    AddText(doc.Sheet(1), "Page <PAGENO> of <PAGECOUNT>");
    AddText(doc.Sheet(2), "last page");
    doc.ShowSheet(0);
    form->FindReplaceAction->trigger();
    TSearchPanel& panel = *form->SearchContent;
    panel.SearchTextEdit->setText("page");
    panel.ReplaceTextEdit->setText("Seite");
    // Top-level item 0 is the root node; making it current turns the button into a replace over
    // all sheets.
    panel.ResultTree->setCurrentItem(panel.ResultTree->topLevelItem(0));
    EXPECT_EQ(panel.ReplaceTextButton->text(), "Alle Blätter");

    // Answering Cancel to the confirmation must leave every text as it was and add no undo step.
    Prompt.Answer(TPromptResult::Cancel);
    panel.ReplaceTextButton->click();
    EXPECT_EQ(SheetTexts(doc.Sheet(0)), QStringList({"page 1"}));
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());

    // Clear drops the recorded prompt texts, so the next check sees only this click's confirmation
    // and result message.
    Prompt.Clear();
    Prompt.Answer(TPromptResult::Ok);
    panel.ReplaceTextButton->click();
    EXPECT_EQ(Prompt.Texts(),
              QStringList({"Texte auf ALLEN Blättern ersetzen?", "3 Texte ersetzt"}));
    // The match ignores case: "Page" becomes "Seite" while "of" and the placeholders stay; "last
    // page" becomes "last Seite".
    EXPECT_EQ(SheetTexts(doc.Sheet(1)), QStringList({"Seite <PAGENO> of <PAGECOUNT>"}));
    EXPECT_EQ(SheetTexts(doc.Sheet(2)), QStringList({"last Seite"}));
    EXPECT_TRUE(doc.Modified);
    EXPECT_TRUE(panel.ResultTree->topLevelItemCount() == 0) << "nothing reads page any more";

    // CTRL+Z on the second sheet restores that sheet alone.
    form->GotoSheet(1);
    form->Undo->trigger();
    EXPECT_EQ(SheetTexts(doc.Sheet(1)), QStringList({"Page <PAGENO> of <PAGECOUNT>"}));
    EXPECT_EQ(SheetTexts(doc.Sheet(0)), QStringList({"Seite 1"}));
    EXPECT_FALSE(doc.Sheet(1).HasUndoSteps());
    EXPECT_TRUE(doc.Sheet(2).HasUndoSteps());
    doc.Modified = false;
    form->close();
}

// TSearchPanel(true) is the viewer form; each named replace widget must be hidden there and not
// hidden in the editor form, and isHidden tests the widget's own hidden flag, which is why both
// panels are shown first.
TEST(FindPanel, TheViewerShowsNoReplaceControls) {
    TSearchPanel viewer(true), editor(false);
    viewer.show();
    editor.show();
    for (const char* name : {"ReplaceTextEdit", "ReplaceTextButton", "ReplaceDesignatorEdit", "ReplaceDesignatorButton",
                             "ReplaceValueEdit", "ReplaceValueButton", "ReplaceTextLabel"}) {
        EXPECT_TRUE(viewer.findChild<QWidget*>(name)->isHidden()) << name;
        EXPECT_FALSE(editor.findChild<QWidget*>(name)->isHidden()) << name;
    }
}

} // namespace
