// SPDX-License-Identifier: GPL-3.0-or-later
// The library view: fit scale, tile layout, caption truncation, column limits, grid lines, and
// the entry commands on the page.
#include "../library/libfixture.h"

#include "library/gui/libraryview.h"
#include "library/libtext.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The scale is (w - 2 * margin) / box side, smaller of the two, capped at 2, floored at 0.01 and
// rounded to three decimals: 100 / 300 = 0.3333 gives 0.333, and a zero-width box counts as width
// 1, so 100 / 400 = 0.25 wins.
TEST(LibraryViewLayout, FitScaleIsCappedRoundedAndFloored) {
    struct Case {
        const char* name;
        TRRect box;
        double w, h;
        int margin;
        double expected;
    } cases[] = {
        {"plain fit", {0, 0, 100, 50}, 110, 110, 5, 1.0},
        {"zero width counts as 1", {10, 0, 10, 400}, 100, 100, 0, 0.25},
        {"tiny entry at most 2", {0, 0, 2, 2}, 100, 100, 0, 2.0},
        {"huge entry at least 0.01", {0, 0, 1e7f, 1e7f}, 100, 100, 0, 0.01},
        {"rounded to three decimals", {0, 0, 300, 300}, 100, 100, 0, 0.333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TileFitScale(c.box, c.w, c.h, c.margin), c.expected);
    }
}

// Seven equal boxes in 3 columns fill two full rows and one tile of a third. Column edges are
// rounded multiples of (190 - 1) / 3 = 63, and each row is 63 plus the caption height 18 = 81.
TEST(LibraryViewLayout, ThreeColumnsWithSevenEntries) {
    const std::vector<TRRect> boxes(7, TRRect{0, 0, 10, 10});
    const int h = 18;
    const auto cells = LayoutTiles(boxes, 190, 3, h);
    ASSERT_EQ(cells.size(), 7u);
    const double cw = 189.0 / 3; // 63
    const int rh = 63 + h;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[size_t(i)].left(), int(std::nearbyint((i % 3) * cw)));
        EXPECT_EQ(cells[size_t(i)].right(), int(std::nearbyint((i % 3 + 1) * cw)));
        EXPECT_EQ(cells[size_t(i)].top(), (i / 3) * rh);
        EXPECT_EQ(cells[size_t(i)].bottom(), (i / 3) * rh + rh);
    }
}

TEST(LibraryViewLayout, OneColumnStacksByEntryHeight) {
    // With one column each row follows its own entry's fitted height instead of a fixed square.
    const std::vector<TRRect> boxes{{0, 0, 100, 50}, {0, 0, 10, 200}};
    const auto cells = LayoutTiles(boxes, 120, 1, 10);
    ASSERT_EQ(cells.size(), 2u);
    // P = 12; s = min(96 / 100, 96 / 50) = 0.96 -> 48 + 24 + 10.
    EXPECT_EQ(cells[0], QRect(QPoint(0, 0), QPoint(119, 82)));
    // s = min(96 / 10, 96 / 200) = 0.48 -> 96 + 24 + 10.
    EXPECT_EQ(cells[1], QRect(QPoint(0, 82), QPoint(119, 212)));
}

// The text is cut three characters short of what fits and gets "..." instead: space for 12
// characters shows 9 plus the dots. Text that fits stays as it is.
TEST(LibraryViewLayout, CaptionsEndInDotsThreeShortOfWhatFits) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("Motorschutzschalter mit Hilfskontakt");
    const int width = fm.horizontalAdvance(text.left(12));
    const QString shown = TruncateCaption(text, fm, width);
    EXPECT_EQ(shown, text.left(9) + "...");
    EXPECT_EQ(TruncateCaption("Fuse", fm, 1000), "Fuse");
}

// Each test gets a view on a new page "P" in an empty temporary root, sized 190 by 300.
class LibraryView : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TScriptedPrompt prompts;
    TScopedPrompts scope{prompts};
    TLibraryView view;

    void SetUp() override {
        SetInterfaceLanguage(LangEnglish);
        view.Library.Root = dir.path() + u'/';
        view.Library.AskPageName = [](int, const QString&) { return std::optional<QString>("P"); };
        view.Library.Rescan();
        ASSERT_TRUE(view.Library.NewPage());
        view.SetViewSize(190, 300);
    }
    void TearDown() override { SetInterfaceLanguage(LangGerman); }

    // The view serves as the sheet; each added component is saved at once and laid out again, so
    // the stored count and the cells stay current.
    TComponent& add(const QString& prefix) {
        TComponent& c = AddComponent(view, MakeComponent(prefix, 0, 0, 40, 60));
        view.Library.PageEdited();
        view.Layout();
        return c;
    }
    // Lists only top-level entries, so children do not appear.
    QStringList order() {
        QStringList out;
        for (TComponent* e : view.Entries())
            out << e->Designator;
        return out;
    }
    // Read from disk, so it checks what was saved, children included.
    int storedCount() { return ReadPageSummary(view.Library.CurrentFile, LangEnglish).Count; }
};

TEST_F(LibraryView, ColumnsStayBetweenOneAndTen) {
    struct Step {
        int columns, delta, widthChange, after;
    } steps[] = {{10, +1, 0, 10}, {1, -1, 0, 1}, {2, +1, 95, 3}, {3, -1, -63, 2}};
    for (const Step& s : steps) {
        view.Columns = s.columns;
        EXPECT_EQ(view.ChangeColumns(s.delta), s.widthChange) << s.columns << " " << s.delta;
        EXPECT_EQ(view.Columns, s.after);
    }
}

TEST_F(LibraryView, GridLinesLieUnderEveryRow) {
    for (int i = 0; i < 7; ++i)
        add("R");
    view.Columns = 3;
    // Without names the caption height drops out, so the row height is the top of the fourth cell.
    view.ShowNames = false;
    view.Layout();
    ASSERT_EQ(view.Cells().size(), 7u);
    QImage image(190, view.ViewHeight(), QImage::Format_RGB32);
    QPainter painter(&image);
    view.PaintTiles(painter, image.rect());
    painter.end();
    const int rh = view.Cells()[3].top();
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(image.pixel(30, row * rh), qRgb(0, 0, 0)) << row;
    // A point just above the third grid line lies inside a tile, not on a line, so it shows the
    // background.
    EXPECT_EQ(image.pixel(100, 3 * rh - 5), QColor(library_colors::Background).rgb());
    // The entries are drawn inside their tiles.
    int dark = 0;
    for (int y = 1; y < rh - 1; ++y)
        for (int x = 1; x < 62; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20);
}

TEST_F(LibraryView, ReorderDeleteAndCopyAreSaved) {
    add("A");
    add("B");
    TComponent& parent = add("C");
    // The child is not a top-level entry, so three entries are listed while four components are
    // stored.
    TComponent& child = AddComponent(view, MakeComponent("c", 100, 0, 10, 10, false));
    child.SetParent(&parent);
    view.Library.PageEdited();
    view.Layout();
    ASSERT_EQ(order(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(storedCount(), 4);

    // Moving C from index 2 to 0 shifts the others down; moving an entry onto its own index
    // changes nothing and returns false.
    EXPECT_TRUE(view.MoveEntry(2, 0));
    EXPECT_EQ(order(), QStringList({"C", "A", "B"}));
    EXPECT_FALSE(view.MoveEntry(1, 1));

    // The copy of C goes to the end at index 3, with its child and a new identity, so two more
    // components are saved.
    const int copy = view.CopyEntry(0);
    ASSERT_EQ(copy, 3);
    EXPECT_EQ(view.Entries()[3]->Children.size(), 1u);
    EXPECT_NE(view.Entries()[3]->ComponentId, view.Entries()[0]->ComponentId);
    EXPECT_EQ(storedCount(), 6);

    // Cancel keeps the entry; Ok deletes it together with its child, and neither step leaves undo
    // steps.
    prompts.Answer(TPromptResult::Cancel);
    EXPECT_FALSE(view.DeleteEntry(0));
    prompts.Answer(TPromptResult::Ok);
    EXPECT_TRUE(view.DeleteEntry(0));
    EXPECT_EQ(order(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(storedCount(), 4); // the entry went with its child
    EXPECT_FALSE(view.HasUndoSteps());

    // Reloading the file shows the new order was saved.
    view.Library.LoadPage(view.Library.CurrentFile);
    view.Layout();
    EXPECT_EQ(order(), QStringList({"A", "B", "C"}));
}

TEST_F(LibraryView, NewEntryIsABoxComponentMarkedForEditing) {
    add("A");
    // The new entry goes to the end and is the only one marked for editing; it is saved at once
    // without an undo step.
    const int index = view.NewEntry();
    ASSERT_EQ(index, 1);
    EXPECT_EQ(view.MarkedForEditing, std::vector<int>{1});
    const TRRect b = view.Entries()[1]->Body->GetBounds();
    EXPECT_NEAR(b.Left, 200, 2); // the line width widens the box
    EXPECT_NEAR(b.Right, 400, 2);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_FALSE(view.HasUndoSteps());
}

TEST_F(LibraryView, PointerFindsTilesAndTheChildrenCorner) {
    TComponent& parent = add("K");
    add("F");
    // Only K gets a child, so only K's tile has a children corner.
    AddComponent(view, MakeComponent("k", 100, 0, 10, 10, false)).SetParent(&parent);
    view.Columns = 2;
    view.Layout();
    const QRect c0 = view.Cells()[0];
    EXPECT_EQ(view.IndexAt(c0.center()), 0);
    EXPECT_EQ(view.IndexAt(view.Cells()[1].center()), 1);
    // A point at the bottom edge of the view, at the left, hits no tile and gives -1.
    EXPECT_EQ(view.IndexAt(QPoint(5, view.ViewHeight() - 1)), -1);
    EXPECT_TRUE(view.InChildrenCorner(0, QPoint(c0.right() - 3, c0.bottom() - 3)));
    EXPECT_FALSE(view.InChildrenCorner(0, c0.center()));
    EXPECT_FALSE(view.InChildrenCorner(1, view.Cells()[1].bottomRight() - QPoint(3, 3)));
    // The preview is one pixel taller than the cell and wider than 12.
    const QSize preview = view.ChildrenPreviewSize(0, c0.height());
    EXPECT_EQ(preview.height(), c0.height() + 1);
    EXPECT_GT(preview.width(), 12);
}

} // namespace
