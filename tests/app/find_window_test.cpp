// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel in the main window: CTRL+F, docked and free, the live tree, jumping to hits
// and replacing with one undo step per sheet.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/SheetView.h"
#include "editor/selection.h"
#include "elements/text.h"
#include "schematic/gui/SuchenPanel.h"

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
    std::unique_ptr<TForm1> Start() {
        auto form = std::make_unique<TForm1>(QStringList());
        form->show();
        form->SplashTimerTimer();
        return form;
    }
    static TText& AddText(TSheet& sheet, const QString& source) {
        auto t = std::make_unique<TText>();
        TText& ref = *t;
        sheet.Elements.push_back(std::move(t));
        ref.SetSourceText(source);
        return ref;
    }
    static QStringList SheetTexts(const TSheet& sheet) {
        QStringList out;
        for (const TElementPtr& e : sheet.Elements)
            if (auto* t = dynamic_cast<const TText*>(e.get())) out << t->SourceText;
        return out;
    }
    // Each node's text indented by its depth.
    static QStringList Tree(const QTreeWidget& tv) {
        QStringList out;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tv)); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, QLatin1Char('.')) + (*it)->text(0);
        }
        return out;
    }
};

TEST_F(FindWindow, CtrlFDocksThePanelFirstAndItFloatsAndComesBack) {
    auto form = Start();
    ASSERT_FALSE(form->P_Suchen->isVisible());
    EXPECT_EQ(form->Bauteilesuchen1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    form->Bauteilesuchen1->trigger();
    EXPECT_TRUE(form->P_Suchen->isVisible());
    EXPECT_TRUE(form->TB_Suche->isChecked());
    EXPECT_EQ(form->Bauteilesuchen1->text(), "Suchen/Ersetzen...");
    // From the sheet outwards: search, properties, sheet list.
    EXPECT_EQ(form->SplitterPanels->indexOf(form->P_Suchen), 1);
    EXPECT_EQ(form->SplitterPanels->indexOf(form->P_Eigenschaften), 2);
    EXPECT_EQ(form->SplitterPanels->indexOf(form->P_Pages), 3);

    const QPoint docked = form->P_Suchen->mapToGlobal(QPoint(0, 0));
    form->findChild<QToolButton*>("SB_SuchenFree")->click();
    EXPECT_FALSE(form->P_Suchen->isVisible());
    EXPECT_FALSE(form->TB_Suche->isChecked());
    ASSERT_TRUE(form->SuchenFree->isVisible());
    EXPECT_EQ(form->SuchenContent->window(), form->SuchenFree);
    EXPECT_EQ(form->SuchenFree->pos(), docked + QPoint(-10, 10));
    EXPECT_EQ(form->SuchenFree->windowTitle(), "Suchen");
    form->TB_Suche->click(); // the toggle closes the free window and docks again
    EXPECT_FALSE(form->SuchenFree->isVisible());
    EXPECT_TRUE(form->P_Suchen->isVisible());
    EXPECT_EQ(form->SuchenContent->window(), form.get());
    form->findChild<QToolButton*>("SB_SuchenX")->click();
    EXPECT_FALSE(form->P_Suchen->isVisible());

    // The options are kept in section "Search" at shutdown.
    form->SuchenContent->TS->setCurrentIndex(0);
    form->SuchenContent->CB_GrossKlein->setChecked(true);
    form->SuchenContent->CB_Variable->setChecked(false);
    form->close();
    EXPECT_EQ(Settings().Search.PageIndex, 0);
    EXPECT_TRUE(Settings().Search.CaseSensitive);
    EXPECT_FALSE(Settings().Search.Variable);
}

TEST_F(FindWindow, TypingBuildsTheTreeAndAHitOnAnotherSheetIsShown) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false).SheetName = "Antrieb";
    doc.Sheet(0).SheetName = "Steuerung";
    AddText(doc.Sheet(0), "Motor M1");
    TText& far = AddText(doc.Sheet(1), "Motorschutz");
    doc.ShowSheet(0);
    form->CurrentEditor()->SetZoom(0.5f);
    form->Bauteilesuchen1->trigger();
    TF_Suchen& panel = *form->SuchenContent;
    EXPECT_EQ(panel.TS->currentIndex(), 1); // texts, the default page
    EXPECT_TRUE(panel.E_Text->hasFocus() || !form->isActiveWindow());

    QTest::keyClicks(panel.E_Text, "Moto");
    EXPECT_EQ(Tree(*panel.TV), QStringList({"Alle Blätter", ".1: Steuerung", "..Motor M1",
                                            ".2: Antrieb", "..Motorschutz"}));
    QTest::keyClicks(panel.E_Text, "rs");
    EXPECT_EQ(Tree(*panel.TV), QStringList({"Alle Blätter", ".2: Antrieb", "..Motorschutz"}));
    EXPECT_FALSE(panel.B_TextReplace->isEnabled()); // nothing selected yet

    QTreeWidgetItem* hit = panel.ItemOf({2, &far});
    ASSERT_TRUE(hit);
    panel.TV->setCurrentItem(hit);
    EXPECT_EQ(doc.CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(form->CurrentEditor()->Zoom, 0.5f);
    EXPECT_TRUE(far.Selected);
    EXPECT_EQ(panel.B_TextReplace->text(), "Element");
    EXPECT_TRUE(panel.B_TextReplace->isEnabled());

    // A rebuild keeps the selection by identity; a field emptied leaves an empty tree.
    panel.CB_GrossKlein->setChecked(true);
    EXPECT_EQ(panel.TV->currentItem(), panel.ItemOf({2, &far}));
    // Replacing in the selected hit asks nothing and is one step on its sheet; the properties
    // panel shows the element's new text.
    panel.E_Replace->setText("Pumpen");
    panel.B_TextReplace->click();
    EXPECT_EQ(far.SourceText, "Pumpenchutz");
    EXPECT_TRUE(Prompt.Texts().isEmpty());
    bool shown = false;
    for (QLineEdit* e : form->EigenschaftenPanel->findChildren<QLineEdit*>())
        shown = shown || e->text() == "Pumpenchutz";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(doc.Sheet(1).HasUndoSteps());
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());
    EXPECT_EQ(panel.TV->topLevelItemCount(), 0);
    doc.Modified = false;
    form->close();
}

TEST_F(FindWindow, ReplaceAtTheRootIsOneUndoStepPerSheet) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    AddText(doc.Sheet(0), "page 1");
    AddText(doc.Sheet(1), "Page <PAGENO> of <PAGECOUNT>");
    AddText(doc.Sheet(2), "last page");
    doc.ShowSheet(0);
    form->Bauteilesuchen1->trigger();
    TF_Suchen& panel = *form->SuchenContent;
    panel.E_Text->setText("page");
    panel.E_Replace->setText("Seite");
    panel.TV->setCurrentItem(panel.TV->topLevelItem(0));
    EXPECT_EQ(panel.B_TextReplace->text(), "Alle Blätter");

    Prompt.Answer(TPromptResult::Cancel);
    panel.B_TextReplace->click();
    EXPECT_EQ(SheetTexts(doc.Sheet(0)), QStringList({"page 1"}));
    EXPECT_FALSE(doc.Sheet(0).HasUndoSteps());

    Prompt.Clear();
    Prompt.Answer(TPromptResult::Ok);
    panel.B_TextReplace->click();
    EXPECT_EQ(Prompt.Texts(),
              QStringList({"Texte auf ALLEN Blättern ersetzen?", "3 Texte ersetzt"}));
    EXPECT_EQ(SheetTexts(doc.Sheet(1)), QStringList({"Seite <PAGENO> of <PAGECOUNT>"}));
    EXPECT_EQ(SheetTexts(doc.Sheet(2)), QStringList({"last Seite"}));
    EXPECT_TRUE(doc.Modified);
    EXPECT_TRUE(panel.TV->topLevelItemCount() == 0) << "nothing reads page any more";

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

TEST(FindPanel, TheViewerShowsNoReplaceControls) {
    TF_Suchen viewer(true), editor(false);
    viewer.show();
    editor.show();
    for (const char* name : {"E_Replace", "B_TextReplace", "E_BezReplace", "B_BezReplace",
                             "E_WertReplace", "B_WertReplace", "Label5"}) {
        EXPECT_TRUE(viewer.findChild<QWidget*>(name)->isHidden()) << name;
        EXPECT_FALSE(editor.findChild<QWidget*>(name)->isHidden()) << name;
    }
}

} // namespace
