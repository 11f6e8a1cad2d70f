// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on the selection in the main window: menu items, keys, tool-bar buttons, their
// states, the colour and pen-width dialogs, and DEL on the sheet.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/customcolors.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/penwidthdlg.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "platform/config.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Tests for commands on the current editor's selection; the helpers put elements straight into the
// editor's element list and select them without mouse input.
class FunctionCommands : public AppTest {
protected:
    // Uses the default constructor, then shows the window and calls DeferredStartUp directly, as
    // the other window tests do.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Appends a rectangle and returns the new last element; the static_cast holds because that
    // element was just created as a TRectangle.
    static TRectangle& Box(TEditor& s, TRRect r) {
        s.Elements.push_back(std::make_unique<TRectangle>(r));
        return static_cast<TRectangle&>(*s.Elements.back());
    }
    // Clears the selection with DeselectAll(false), marks each given element, then raises one
    // selection change for the whole set, which is what updates the command states the tests read.
    static void Select(TMainWindow& form, std::initializer_list<TElement*> elements) {
        TEditor& s = *form.CurrentEditor();
        s.Selection().DeselectAll(false);
        for (TElement* e : elements)
            e->SetSelected(true);
        s.RaiseSelectionChanged();
    }
    // Looks the tool button up by object name in the main tool bar; a name that is not there gives
    // null, which the callers dereference.
    static QToolButton* Button(TMainWindow& form, const char* name) {
        return form.MainToolBar->findChild<QToolButton*>(name);
    }
};

// Each row names an action, the menu that must list it, its caption and its key; an empty key
// means the action must have no shortcut.
TEST_F(FunctionCommands, ItemsHaveTheirPlacesCaptionsAndKeys) {
    auto form = Start();
    const struct {
        QAction* Item;
        QMenu* Menu;
        const char* Caption;
        QKeySequence Key;
    } items[] = {
        {form->ToFrontAction, form->FunctionsMenu, "Nach v&orne stellen", {}},
        {form->ToBackAction, form->FunctionsMenu, "Nach h&inten stellen", {}},
        {form->GroupAction, form->FunctionsMenu, "&Gruppe bilden",
         QKeySequence(Qt::CTRL | Qt::Key_G)},
        {form->UngroupAction, form->FunctionsMenu, "Gr&uppe auflösen",
         QKeySequence(Qt::CTRL | Qt::Key_U)},
        {form->RecolourAction, form->FunctionsMenu, "&Elemente einfärben...",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
        {form->PenWidthAction, form->FunctionsMenu, "Strichstärke verändern...", {}},
        {form->DissolveComponentAction, form->ComponentMenu, "Markiertes Bauteil &auflösen", {}},
        {form->MakeComponentAction, form->ComponentMenu, "&Bauteil aus Markierung erstellen", {}},
        {form->DeleteAction, form->EditMenu, "Löschen", QKeySequence(Qt::Key_Delete)},
    };
    for (const auto& i : items) {
        // Captions are compared through fromUtf8 because several of them contain umlauts.
        EXPECT_EQ(i.Item->text(), QString::fromUtf8(i.Caption));
        EXPECT_EQ(i.Item->shortcut(), i.Key) << i.Caption;
        EXPECT_TRUE(i.Menu->actions().contains(i.Item)) << i.Caption;
    }
    EXPECT_EQ(form->FunctionsMenu->actions().front(), form->ToFrontAction);
    EXPECT_EQ(form->ComponentMenu->actions().front(), form->DissolveComponentAction);
    // The align entries carry their kind as integer data from 1 to 8; separators are skipped, and
    // the joined string checks order, data and captions in one comparison.
    QStringList kinds;
    for (QAction* a : form->AlignMenu->actions())
        if (!a->isSeparator()) kinds << QString::number(a->data().toInt()) + "=" + a->text();
    EXPECT_EQ(kinds.join('|'),
              "1=Oben ausrichten|2=Unten ausrichten|3=Links ausrichten|4=Rechts ausrichten|"
              "5=Horizontal-Mittig ausrichten|6=Vertikal-Mittig ausrichten|"
              "7=Horizontal gleichmäßig verteilen|8=Vertikal gleichmäßig verteilen");
    EXPECT_EQ(Button(*form, "AlignButton")->menu(), form->AlignMenu);
    EXPECT_EQ(Button(*form, "ToFrontButton")->toolTip(), "Nach vorne setzen");

    // Switching to English and calling Translate must re-caption actions, the pen-width dialog and
    // the align menu; German is set back afterwards for the later tests.
    SetInterfaceLanguage(LangEnglish);
    form->Translate();
    EXPECT_EQ(form->GroupAction->text(), "B&uild group");
    EXPECT_EQ(form->PenWidthDlg->windowTitle(), "Adjust pen width");
    EXPECT_EQ(form->AlignMenu->actions().last()->text(), "Distribute vertically");
    SetInterfaceLanguage(LangGerman);
    form->close();
}

TEST_F(FunctionCommands, StatesFollowTheSelection) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    TRectangle& b = Box(s, {300, 100, 400, 200});
    TRectangle& c = Box(s, {500, 100, 600, 200});
    auto g = std::make_unique<TGroup>();
    g->Children.push_back(std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}));
    TElement& group = *g;
    s.Elements.push_back(std::move(g));
    auto k1 = std::make_unique<TComponent>();
    auto k2 = std::make_unique<TComponent>();
    TElement &c1 = *k1, &c2 = *k2;
    s.Elements.push_back(std::move(k1));
    s.Elements.push_back(std::move(k2));
    // The first align entry is align top (kind 1) and the last is distribute vertically (kind 8).
    QAction* align = form->AlignMenu->actions().front();
    QAction* distribute = form->AlignMenu->actions().back();

    // Expected states per selection, as the table gives them: aligning and grouping need two
    // elements, distributing three, ungrouping a group, dissolving a component, and making a
    // component any selection except a single component; two components turn the dissolve caption
    // plural.
    struct Case {
        const char* name;
        std::vector<TElement*> chosen;
        bool any, group, ungroup, make, dissolve, align, distribute;
        const char* dissolveCaption;
    } cases[] = {
        {"nothing",
         {},
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         "Markiertes Bauteil &auflösen"},
        {"one box",
         {&a},
         true,
         false,
         false,
         true,
         false,
         false,
         false,
         "Markiertes Bauteil &auflösen"},
        {"two boxes",
         {&a, &b},
         true,
         true,
         false,
         true,
         false,
         true,
         false,
         "Markiertes Bauteil &auflösen"},
        {"three boxes",
         {&a, &b, &c},
         true,
         true,
         false,
         true,
         false,
         true,
         true,
         "Markiertes Bauteil &auflösen"},
        {"a group",
         {&group},
         true,
         false,
         true,
         true,
         false,
         false,
         false,
         "Markiertes Bauteil &auflösen"},
        {"one component",
         {&c1},
         true,
         false,
         false,
         false,
         true,
         false,
         false,
         "Markiertes Bauteil &auflösen"},
        {"two components",
         {&c1, &c2},
         true,
         true,
         false,
         true,
         true,
         true,
         false,
         "Markierte Bauteile &auflösen"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Select with an empty list clears the previous case's selection before this case's
        // elements are marked and the change is raised again.
        Select(*form, std::initializer_list<TElement*>{});
        for (TElement* e : cs.chosen)
            e->SetSelected(true);
        s.RaiseSelectionChanged();
        EXPECT_EQ(form->ToFrontAction->isEnabled(), cs.any);
        EXPECT_EQ(Button(*form, "ToBackButton")->isEnabled(), cs.any);
        EXPECT_EQ(form->RecolourAction->isEnabled(), cs.any);
        EXPECT_EQ(form->PenWidthAction->isEnabled(), cs.any);
        EXPECT_EQ(form->DeleteAction->isEnabled(), cs.any);
        EXPECT_EQ(Button(*form, "DeleteButton")->isEnabled(), cs.any);
        EXPECT_EQ(form->GroupAction->isEnabled(), cs.group);
        EXPECT_EQ(Button(*form, "GroupButton")->isEnabled(), cs.group);
        EXPECT_EQ(form->UngroupAction->isEnabled(), cs.ungroup);
        EXPECT_EQ(Button(*form, "UngroupButton")->isEnabled(), cs.ungroup);
        EXPECT_EQ(form->MakeComponentAction->isEnabled(), cs.make);
        EXPECT_EQ(form->DissolveComponentAction->isEnabled(), cs.dissolve);
        EXPECT_EQ(form->DissolveComponentAction->text(), QString::fromUtf8(cs.dissolveCaption));
        EXPECT_EQ(Button(*form, "AlignButton")->isEnabled(), cs.align);
        EXPECT_EQ(align->isEnabled(), cs.align);
        EXPECT_EQ(distribute->isEnabled(), cs.distribute);
    }
    form->close();
}

TEST_F(FunctionCommands, CommandsReachTheSheet) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    TRectangle& b = Box(s, {300, 150, 400, 250});
    Select(*form, {&a, &b});
    // Align top moves b's first corner from Y 150 up to 100, the top of a, and marks the document
    // modified.
    form->AlignMenu->actions().front()->trigger(); // top
    EXPECT_FLOAT_EQ(b.Corners[0].Y, 100);
    EXPECT_TRUE(form->Document->Modified);

    form->ToBackAction->trigger();
    EXPECT_EQ(s.Elements.front().get(), &b);
    // Each following command relies on the previous one leaving its result selected: group yields
    // one etGroup, ungroup two elements, make one etComponent, dissolve two again, and the delete
    // button then removes both.
    form->GroupAction->trigger();
    ASSERT_EQ(s.Elements.size(), 1u);
    EXPECT_EQ(s.Elements.front()->TypeCode, etGroup);
    EXPECT_TRUE(form->UngroupAction->isEnabled());
    Button(*form, "UngroupButton")->click();
    EXPECT_EQ(s.Elements.size(), 2u);
    form->MakeComponentAction->trigger();
    ASSERT_EQ(s.Elements.size(), 1u);
    EXPECT_EQ(s.Elements.front()->TypeCode, etComponent);
    form->DissolveComponentAction->trigger();
    EXPECT_EQ(s.Elements.size(), 2u);
    Button(*form, "DeleteButton")->click();
    EXPECT_TRUE(s.Elements.empty());
    form->close();
}

TEST_F(FunctionCommands, DeleteKeyOnTheSheetButNotInAnEditField) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    Select(*form, {&a});
    // The line edit is parented to the window so it is deleted with it; its DELETE key must stay
    // in the field.
    auto* edit = new QLineEdit(form.get());
    edit->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(s.Elements.size(), 1u);
    form->SheetView->setFocus();
    s.ElementUnderConstruction = true; // a tool builds an element meanwhile
    // While an element is under construction, DELETE on the sheet leaves the selected rectangle in
    // place.
    QTest::keyClick(form->SheetView, Qt::Key_Delete);
    EXPECT_EQ(s.Elements.size(), 1u);
    s.ElementUnderConstruction = false;
    QTest::keyClick(form->SheetView, Qt::Key_Delete);
    EXPECT_TRUE(s.Elements.empty());
    form->close();
}

TEST_F(FunctionCommands, ViewerHasNoneOfThem) {
    SetViewerConfiguration(true);
    // The viewer's settings file is written before the window starts, so the started window reads
    // this content.
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    auto form = Start();
    EXPECT_FALSE(form->FunctionsMenu->menuAction()->isVisible());
    EXPECT_FALSE(form->ComponentMenu->menuAction()->isVisible());
    EXPECT_FALSE(form->EditMenu->menuAction()->isVisible());
    for (const char* name : {"ToFrontButton", "DeleteButton", "GroupButton", "AlignButton"})
        EXPECT_FALSE(Button(*form, name)->isVisibleTo(form.get())) << name;
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    Select(*form, {&a});
    EXPECT_FALSE(form->DeleteAction->isEnabled());
    // Neither the key on the sheet nor a direct DeleteSelected call may remove the selected
    // rectangle in the viewer.
    QTest::keyClick(form->SheetView, Qt::Key_Delete);
    form->DeleteSelected();
    EXPECT_EQ(s.Elements.size(), 1u);
    form->close();
}

TEST_F(FunctionCommands, RecolourUsesAndKeepsTheCustomColours) {
    // The custom colours file is saved before the window starts, so the colour dialog sees slot 2
    // set from it.
    const QString file = Data() + "KAVRO_COLORS.DAT";
    {
        TCustomColors custom = DefaultCustomColors();
        custom[2] = 0x0000FF; // red
        ASSERT_TRUE(SaveCustomColors(file, custom));
    }
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    Select(*form, {&a});
    QColor seen;
    // The hook receives the dialog the command opens: it records custom slot 2, sets slot 5,
    // chooses QColor(0, 0, 255) and accepts.
    form->DialogHook = [&](QDialog& d) {
        auto& dlg = dynamic_cast<QColorDialog&>(d);
        seen = QColorDialog::customColor(2);
        QColorDialog::setCustomColor(5, QColor(0, 255, 0));
        dlg.setCurrentColor(QColor(0, 0, 255));
        dlg.accept();
    };
    form->RecolourAction->trigger();
    // The stored 0x0000FF reaches the dialog as QColor(255, 0, 0), and QColor(0, 0, 255) is stored
    // as 0xFF0000, so the stored value holds red in its low byte and blue in its high byte.
    EXPECT_EQ(seen, QColor(255, 0, 0));
    EXPECT_EQ(a.LineColor, 0xFF0000); // blue in the stored order
    // Reloading the file shows slot 2 kept and the slot 5 change made inside the dialog written
    // back.
    TCustomColors back = DefaultCustomColors();
    ASSERT_TRUE(LoadCustomColors(file, back));
    EXPECT_EQ(back[2], 0x0000FF);
    EXPECT_EQ(back[5], 0x00FF00);

    // Cancel changes nothing.
    form->DialogHook = [](QDialog& d) {
        dynamic_cast<QColorDialog&>(d).setCurrentColor(Qt::yellow);
        d.reject();
    };
    form->RecolourAction->trigger();
    EXPECT_EQ(a.LineColor, 0xFF0000);
    form->close();
}

// Worked example: a line width of 6 scaled by 150 percent becomes 9.
TEST_F(FunctionCommands, PenWidthGoesThroughItsDialog) {
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    TRectangle& a = Box(s, {100, 100, 200, 200});
    a.LineWidth = 6;
    Select(*form, {&a});
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TPenWidthDlg&>(d);
        dlg.PercentRadio->click();
        dlg.PercentSpin->setValue(150);
        dlg.OkButton->click();
    };
    form->PenWidthAction->trigger();
    EXPECT_EQ(a.LineWidth, 9);
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TPenWidthDlg&>(d);
        EXPECT_TRUE(dlg.PercentRadio->isChecked()); // kept from the last use
        d.reject();
    };
    // Rejecting the dialog leaves the width at 9.
    form->PenWidthAction->trigger();
    EXPECT_EQ(a.LineWidth, 9);
    form->close();
}

} // namespace
