// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's element menu: it opens on a right click with the selection tool, offers what the
// selection allows, and its own commands (align to grid, conversions, dimension fixing) change
// the sheet as one undo step each.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/dimension.h"
#include "elements/group.h"
#include "elements/rectangle.h"
#include "elements/polygon.h"

#include <QMenu>

namespace {

// Each test gets a shown, started window whose current sheet sits at zoom 1 and scroll origin.
// This makes RightClick's world-to-client conversion land where the test expects.
class ElementMenu : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        sheet = form->CurrentEditor();
        ASSERT_NE(sheet, nullptr);
        sheet->SetZoom(1);
        sheet->ScrollTo(QPoint(0, 0));
    }
    void TearDown() override {
        // The menu is hidden before the window is destroyed, so no open popup outlives it.
        form->ElementMenu->hide();
        form.reset();
        AppTest::TearDown();
    }
    // The box is filled, and the clicks these tests make inside its area land on it.
    TRectangle& Box(TRRect r) {
        auto e = std::make_unique<TRectangle>(r);
        e->NoFill = false;
        sheet->Elements.push_back(std::move(e));
        sheet->Invalidate();
        return static_cast<TRectangle&>(*sheet->Elements.back());
    }
    // A right click at a world point, as the sheet widget forwards it; the menu closes again
    // as it does when an item is chosen.
    void RightClick(TRPoint w) {
        // The move first puts the pointer over the element. Then the right-button press selects it
        // and opens the menu.
        const QPoint c = sheet->WorldToClientPoint(w);
        sheet->MouseMove(c, Qt::NoButton, Qt::NoModifier);
        sheet->MouseDown(c, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    }
    void Choose(QAction* item) {
        // A disabled item stops the test here instead of being triggered anyway. The menu is
        // hidden first, as choosing an item from it would do.
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        form->ElementMenu->hide();
        item->trigger();
    }
    std::unique_ptr<TMainWindow> form;
    TEditor* sheet = nullptr;
};

TEST_F(ElementMenu, OpensOnTheElementUnderThePointerWithWhatItAllows) {
    // The click at (150, 130) is the centre of this box.
    TRectangle& box = Box({100, 100, 200, 160});
    RightClick({150, 130});
    EXPECT_TRUE(form->ElementMenu->isVisible());
    EXPECT_TRUE(box.Selected);
    EXPECT_EQ(form->AlignToGridAction->text(), "Am Raster ausrichten");
    EXPECT_EQ(form->ConvertToPolygon->text(), "Wandeln in Polygon");
    const struct {
        QAction* Item;
        bool Enabled;
    } states[] = {
        {form->PopupCutAction, true},    {form->PopupCopyAction, true},
        {form->PopupPasteAction, false},        {form->PopupDuplicateAction, true},
        {form->PopupDeleteAction, true},          {form->PopupToFrontAction, true},
        {form->PopupRotateAction, true},        {form->PopupMirrorHorizontalAction, true},
        {form->ConvertToPolygon, true}, {form->ConvertToPolyline, false},
        {form->PopupGroupAction, false},   {form->PopupUngroupAction, false},
    };
    for (const auto& s : states)
        EXPECT_EQ(s.Item->isEnabled(), s.Enabled) << s.Item->objectName().toStdString();
    // Without a dimension in the selection its two items stay out of the menu.
    EXPECT_FALSE(form->FixDimensionAction->isVisible());
    EXPECT_FALSE(form->UnfixDimensionAction->isVisible());
    form->ElementMenu->hide();
    // The sheet heard that the menu took the button's release.
    EXPECT_FALSE(sheet->MouseButtonHeld());
}

TEST_F(ElementMenu, ClipboardItemsStandBeforeDeleteAndRunTheMenuCommands) {
    // QList::value gives a null action past either end, so a missing neighbour fails the
    // comparison instead of reading out of range.
    const QList<QAction*> items = form->ElementMenu->actions();
    const qsizetype cut = items.indexOf(form->PopupCutAction);
    ASSERT_GT(cut, items.indexOf(form->PopupPropertiesAction));
    EXPECT_EQ(items.value(cut + 1), form->PopupCopyAction);
    EXPECT_EQ(items.value(cut + 2), form->PopupPasteAction);
    EXPECT_EQ(items.value(cut + 3), form->PopupDuplicateAction);
    EXPECT_EQ(items.value(cut + 4), form->PopupDeleteAction);
    EXPECT_EQ(form->PopupCutAction->text(), "Ausschneiden");
    EXPECT_EQ(form->PopupPasteAction->text(), "Einfügen");

    Box({100, 100, 200, 160});
    RightClick({150, 130});
    Choose(form->PopupCopyAction);
    RightClick({150, 130});
    // Copying is what enables paste when the menu reopens.
    EXPECT_TRUE(form->PopupPasteAction->isEnabled()) << "the copy made paste possible";
    Choose(form->PopupDuplicateAction);
    // Duplicate adds the copy at once and starts placing it. Escape leaves placing mode before the
    // next right click.
    EXPECT_EQ(sheet->Mode, TToolMode::Placing);
    EXPECT_EQ(sheet->Elements.size(), 2u);
    sheet->KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(10, 10));
    RightClick({150, 130});
    Choose(form->PopupCutAction);
    EXPECT_TRUE(sheet->Elements.empty());
    form->Document->Modified = false;
}

TEST_F(ElementMenu, ItsOwnCommandsChangeTheSelectionAsOneUndoStepEach) {
    // The reference point starts at (12, 17). Aligning moves 12 to 10 and 17 to 20.
    Box({12, 17, 52, 47});
    RightClick({30, 30});
    Choose(form->AlignToGridAction);
    ASSERT_EQ(sheet->Elements.size(), 1u);
    EXPECT_EQ(sheet->Elements[0]->GetRefPoint(), (TRPoint{10, 20}));
    EXPECT_TRUE(sheet->HasUndoSteps());

    RightClick({30, 30});
    Choose(form->ConvertToPolygon);
    ASSERT_EQ(sheet->Elements.size(), 1u);
    // The rectangle is replaced in place by one polygon. The menu then offers polyline but no
    // longer polygon.
    EXPECT_EQ(sheet->Elements[0]->TypeCode, etPolygon);
    RightClick({30, 30});
    EXPECT_TRUE(form->ConvertToPolyline->isEnabled());
    EXPECT_FALSE(form->ConvertToPolygon->isEnabled());
    form->ElementMenu->hide();

    // One undo reverts only the conversion, so the rectangle is back but keeps the aligned point.
    ASSERT_TRUE(sheet->Undo());
    EXPECT_EQ(sheet->Elements[0]->TypeCode, etRectangle);
    EXPECT_EQ(sheet->Elements[0]->GetRefPoint(), (TRPoint{10, 20}));
}

TEST_F(ElementMenu, FixingReachesDimensionsInsideSelectedGroups) {
    auto group = std::make_unique<TGroup>();
    auto d = std::make_unique<TDimension>();
    d->A = {100, 300};
    d->B = {300, 300};
    d->UpdateValue(1);
    TDimension& dim = *d;
    group->Children.push_back(std::move(d));
    group->Children.push_back(std::make_unique<TRectangle>(TRRect{100, 250, 300, 350}));
    TGroup& g = *group;
    sheet->Elements.push_back(std::move(group));
    sheet->Invalidate();
    // Only the group is marked, so fixing must reach the dimension inside it.
    g.SetSelected(true);
    sheet->RaiseSelectionChanged();

    // The click at (100, 300) is the dimension's point A, inside the group's rectangle.
    RightClick({100, 300});
    EXPECT_TRUE(form->FixDimensionAction->isVisible());
    EXPECT_TRUE(form->FixDimensionAction->isEnabled());
    EXPECT_FALSE(form->UnfixDimensionAction->isEnabled());
    Choose(form->FixDimensionAction);
    // Fixing clears AutoValue, and the item for fixing then turns disabled while the item for
    // unfixing turns enabled.
    EXPECT_FALSE(dim.AutoValue);

    RightClick({100, 300});
    EXPECT_FALSE(form->FixDimensionAction->isEnabled());
    Choose(form->UnfixDimensionAction);
    EXPECT_TRUE(dim.AutoValue);
}

} // namespace
