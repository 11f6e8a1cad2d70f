// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's element menu: it opens on a right click with the selection tool, offers what the
// selection allows, and its own commands (align to grid, conversions, dimension fixing) change
// the sheet as one undo step each.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/Bemassung.h"
#include "elements/Gruppe.h"
#include "elements/Rechteck.h"
#include "elements/polygon.h"

#include <QMenu>

namespace {

class PlanPopup : public AppTest {
protected:
    // Runs the splash timer's handler directly so the form has finished starting before its
    // current editor is read; zoom 1 and scrolling to the origin keep the world-to-client mapping
    // the same for every RightClick.
    void SetUp() override {
        AppTest::SetUp();
        form = std::make_unique<TForm1>();
        form->show();
        form->SplashTimerTimer();
        sheet = form->CurrentEditor();
        ASSERT_NE(sheet, nullptr);
        sheet->SetZoom(1);
        sheet->ScrollTo(QPoint(0, 0));
    }
    // A test may end with the menu still showing, so it is hidden before the form that owns it is
    // destroyed.
    void TearDown() override {
        form->Plan_Popup->hide();
        form.reset();
        AppTest::TearDown();
    }
    // Adds a rectangle straight into the sheet's element list and returns a reference to it; the
    // reference stays valid while the list owns the element through its unique_ptr, and NoFill is
    // cleared because the tests click inside the rectangle and expect it selected.
    TRechteck& Box(TRRect r) {
        auto e = std::make_unique<TRechteck>(r);
        e->NoFill = false;
        sheet->Elements.push_back(std::move(e));
        sheet->Invalidate();
        return static_cast<TRechteck&>(*sheet->Elements.back());
    }
    // A right click at a world point, as the sheet widget forwards it; the menu closes again
    // as it does when an item is chosen.
    void RightClick(TRPoint w) {
        // The move before the press gives the sheet the pointer position first, as a real pointer
        // reports it before a click.
        const QPoint c = sheet->WorldToClientPoint(w);
        sheet->MouseMove(c, Qt::NoButton, Qt::NoModifier);
        sheet->MouseDown(c, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    }
    // A disabled QAction ignores trigger(), so choosing one would test nothing: the test fails
    // with the item's name instead; the menu is hidden first, as it is when an item is picked, and
    // only then does the action run.
    void Choose(QAction* item) {
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        form->Plan_Popup->hide();
        item->trigger();
    }
    std::unique_ptr<TForm1> form;
    TEditor* sheet = nullptr;
};

// The right click at (150,130) lands inside the box (100..200, 100..160), so one click both
// selects the box and opens the menu.
TEST_F(PlanPopup, OpensOnTheElementUnderThePointerWithWhatItAllows) {
    TRechteck& box = Box({100, 100, 200, 160});
    RightClick({150, 130});
    EXPECT_TRUE(form->Plan_Popup->isVisible());
    EXPECT_TRUE(box.Selected);
    EXPECT_EQ(form->AmRasterausrichten1->text(), "Am Raster ausrichten");
    EXPECT_EQ(form->ConvertToPolygon->text(), "Wandeln in Polygon");
    // Expected enable states for one selected rectangle: Einfgen1 is off before anything was
    // copied, ConvertToPolygon is on and ConvertToPolyline off, and Gruppebilden2 and
    // Gruppeauflsen2 are both off.
    const struct {
        QAction* Item;
        bool Enabled;
    } states[] = {
        {form->Ausschneiden2, true},    {form->Kopieren2, true},
        {form->Einfgen1, false},        {form->Duplizieren2, true},
        {form->Lschen1, true},          {form->Nachvornestellen2, true},
        {form->Rotieren2, true},        {form->Horizontalspiegeln2, true},
        {form->ConvertToPolygon, true}, {form->ConvertToPolyline, false},
        {form->Gruppebilden2, false},   {form->Gruppeauflsen2, false},
    };
    // The object name in the message tells which item had the wrong state.
    for (const auto& s : states)
        EXPECT_EQ(s.Item->isEnabled(), s.Enabled) << s.Item->objectName().toStdString();
    // Without a dimension in the selection its two items stay out of the menu.
    EXPECT_FALSE(form->M_BemFixieren->isVisible());
    EXPECT_FALSE(form->M_BemFixierenAufheben->isVisible());
    form->Plan_Popup->hide();
    // The sheet heard that the menu took the button's release.
    EXPECT_FALSE(sheet->MouseButtonHeld());
}

// The clipboard block must follow Eigenschaften1 and run Ausschneiden2, Kopieren2, Einfgen1,
// Duplizieren2, Lschen1 in that order.
TEST_F(PlanPopup, ClipboardItemsStandBeforeDeleteAndRunTheMenuCommands) {
    const QList<QAction*> items = form->Plan_Popup->actions();
    const qsizetype cut = items.indexOf(form->Ausschneiden2);
    ASSERT_GT(cut, items.indexOf(form->Eigenschaften1));
    // QList::value returns a null pointer past the end, so a menu that is too short fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(items.value(cut + 1), form->Kopieren2);
    EXPECT_EQ(items.value(cut + 2), form->Einfgen1);
    EXPECT_EQ(items.value(cut + 3), form->Duplizieren2);
    EXPECT_EQ(items.value(cut + 4), form->Lschen1);
    EXPECT_EQ(form->Ausschneiden2->text(), "Ausschneiden");
    EXPECT_EQ(form->Einfgen1->text(), "Einfügen");

    Box({100, 100, 200, 160});
    RightClick({150, 130});
    // After Kopieren2, the next right click must show Einfgen1 enabled.
    Choose(form->Kopieren2);
    RightClick({150, 130});
    EXPECT_TRUE(form->Einfgen1->isEnabled()) << "the copy made paste possible";
    // Duplizieren2 puts the copy into the element list at once and leaves the sheet in Placing
    // mode, so two elements are counted before Escape ends the placing.
    Choose(form->Duplizieren2);
    EXPECT_EQ(sheet->Mode, TToolMode::Placing);
    EXPECT_EQ(sheet->Elements.size(), 2u);
    sheet->KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(10, 10));
    RightClick({150, 130});
    Choose(form->Ausschneiden2);
    EXPECT_TRUE(sheet->Elements.empty());
    // Cleared so the form is torn down with an unmodified document.
    form->Document->Modified = false;
}

TEST_F(PlanPopup, ItsOwnCommandsChangeTheSelectionAsOneUndoStepEach) {
    Box({12, 17, 52, 47});
    RightClick({30, 30});
    Choose(form->AmRasterausrichten1);
    ASSERT_EQ(sheet->Elements.size(), 1u);
    // Aligning moves the reference point to the nearest multiple of 10 in each coordinate: 12 goes
    // to 10 and 17 goes to 20.
    EXPECT_EQ(sheet->Elements[0]->GetRefPoint(), (TRPoint{10, 20}));
    EXPECT_TRUE(sheet->HasUndoSteps());

    RightClick({30, 30});
    // The conversion replaces the rectangle, so the count stays one while the type changes.
    Choose(form->ConvertToPolygon);
    ASSERT_EQ(sheet->Elements.size(), 1u);
    EXPECT_EQ(sheet->Elements[0]->TypeCode, etPolygon);
    RightClick({30, 30});
    // With a polygon selected the enable states swap: it can become a polyline but not a polygon
    // again.
    EXPECT_TRUE(form->ConvertToPolyline->isEnabled());
    EXPECT_FALSE(form->ConvertToPolygon->isEnabled());
    form->Plan_Popup->hide();

    // One Undo reverses only the conversion: the type is a rectangle again but the point stays at
    // (10,20), which shows each command was its own step.
    ASSERT_TRUE(sheet->Undo());
    EXPECT_EQ(sheet->Elements[0]->TypeCode, etRechteck);
    EXPECT_EQ(sheet->Elements[0]->GetRefPoint(), (TRPoint{10, 20}));
}

TEST_F(PlanPopup, FixingReachesDimensionsInsideSelectedGroups) {
    auto group = std::make_unique<TGruppe>();
    auto d = std::make_unique<TBemassung>();
    d->A = {100, 300};
    d->B = {300, 300};
    d->UpdateValue(1);
    // The reference is taken before the unique_ptr moves into the group; the object itself does
    // not move, so the reference stays valid.
    TBemassung& dim = *d;
    group->Children.push_back(std::move(d));
    group->Children.push_back(std::make_unique<TRechteck>(TRRect{100, 250, 300, 350}));
    TGruppe& g = *group;
    sheet->Elements.push_back(std::move(group));
    sheet->Invalidate();
    // No click made this selection, so the change is announced by hand before the menu opens.
    g.SetSelected(true);
    sheet->RaiseSelectionChanged();

    // (100,300) is the dimension's start point and lies inside the group's rectangle, so the click
    // hits the selected group and the menu sees a dimension inside it.
    RightClick({100, 300});
    EXPECT_TRUE(form->M_BemFixieren->isVisible());
    EXPECT_TRUE(form->M_BemFixieren->isEnabled());
    // With the value still automatic only fixing is offered; after fixing, AutoValue is false and
    // the enable states swap.
    EXPECT_FALSE(form->M_BemFixierenAufheben->isEnabled());
    Choose(form->M_BemFixieren);
    EXPECT_FALSE(dim.AutoValue);

    RightClick({100, 300});
    EXPECT_FALSE(form->M_BemFixieren->isEnabled());
    Choose(form->M_BemFixierenAufheben);
    EXPECT_TRUE(dim.AutoValue);
}

} // namespace
