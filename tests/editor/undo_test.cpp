// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of a sheet: the snapshot bytes, the depth of the history, what a step restores
// and what it leaves alone, pictures through the image cache, the drawing tools' steps and the
// component links across sheets.
#include "document/document.h"
#include "document/undohistory.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/elementlist.h"
#include "platform/messages.h"
#include "platform/stream.h"
#include "support/ownerexpect.h"
#include "support/sheetdriver.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The window's sheets: interactive ones.
class TEditorHost : public TDocumentHost {
public:
    // Each sheet the document creates through this host is an editor, so EditorOf finds one for
    // sheet 0 and for sheet 1 in the fixture.
    std::unique_ptr<TSheet> MakeSheet() override { return std::make_unique<TEditor>(); }
};

std::unique_ptr<TRectangle> box(float l, float t, float r, float b) {
    return std::make_unique<TRectangle>(TRRect{l, t, r, b});
}

// The element list as the history writes it, for comparing sheets.
QByteArray listBytes(const TElementList& list) {
    QByteArray out;
    TStreamWriter s(&out);
    // The history leaves pixels out of its snapshots, as the snapshot test shows, so comparing
    // with this flag set compares only what a step can restore.
    s.WithoutPixels = true;
    WriteElementList(s, list);
    return out;
}

TComponent& addComponent(TSheet& sheet, float x) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{x, 0}, {x + 100, 0}};
    c->Body->Add(std::move(line));
    // The reference is taken before the owning pointer moves into the sheet. The object itself
    // does not move, so the reference stays valid while the sheet holds the element.
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}

TComponent* firstComponent(TSheet& sheet) {
    // Returns the first component in list order, or null when the sheet holds none. After an undo
    // this finds the component restored from the snapshot.
    for (const TElementPtr& e : sheet.Elements)
        if (auto* c = dynamic_cast<TComponent*>(e.get())) return c;
    return nullptr;
}

class Undoing : public ::testing::Test {
protected:
    TEditorHost host;
    TDocument doc;
    TEditor* sheet = nullptr;
    int selectionEvents = 0;
    int historyEvents = 0;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        doc.Host = &host;
        // Two sheets are created so the component test has a second sheet to link across. Only
        // sheet 0 is shown and driven by the other tests.
        doc.CreateSheet(false);
        doc.CreateSheet(false);
        doc.ShowSheet(0);
        sheet = EditorOf(&doc.Sheet(0));
        ASSERT_NE(sheet, nullptr);
        // With an 800 x 600 client area at zoom 1, world units and client pixels match one to one.
        // The drags in the drawing test size their elements by this.
        sheet->SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet->SetZoom(1);
        sheet->OnSelectionChanged = [this](TEditor&) { ++selectionEvents; };
        // Undo and redo rebuild the list: every restored element must know its sheet again.
        sheet->OnHistoryChanged = [this](TEditor&) {
            ++historyEvents;
            ExpectOwnersKept(doc);
        };
        // Cleared after setup so that the depth test's checks of Modified reflect only the steps
        // it records.
        doc.Modified = false;
    }

    void TearDown() override { ExpectOwnersKept(doc); }

    // The cast takes the editor's history to be a TSheetHistory, the type whose stacks and image
    // cache the tests read.
    TSheetHistory& history() { return static_cast<TSheetHistory&>(sheet->UndoHistory()); }
};

TEST_F(Undoing, SnapshotHoldsTheOptionByteTheHistoryListAndBothMagnetLineLists) {
    sheet->Elements.push_back(box(10, 20, 110, 70));
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{0, 0}, {50, 50}, {100, 0}};
    sheet->Elements.push_back(std::move(line));
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(Qt::blue);
    auto picture = std::make_unique<TPixelBitmap>();
    ASSERT_TRUE(picture->SetImage(image));
    sheet->Elements.push_back(std::move(picture));
    sheet->MagnetLinesH = {12.5f, 300};
    sheet->MagnetLinesV = {};
    doc.ComponentPageNumbers = true;

    sheet->RecordUndo();
    ASSERT_EQ(history().UndoStack().size(), 1u);
    const QByteArray snap = history().UndoStack()[0].Data;

    QByteArray want;
    // The snapshot starts with one option byte. It is 1 here because ComponentPageNumbers was set
    // true above.
    want.append(char(1));
    {
        TStreamWriter s(&want);
        s.WithoutPixels = true;
        WriteElementList(s, sheet->Elements);
        // Each magnet list is written as its last index followed by its values. The two horizontal
        // lines give 1, then 12.5 and 300. The empty vertical list gives -1 and no values.
        s.WriteI32(1);
        s.WriteF32(12.5f);
        s.WriteF32(300);
        s.WriteI32(-1);
    }
    EXPECT_EQ(snap, want);
    // The pixels stay out of the snapshot.
    QByteArray full;
    {
        TStreamWriter s(&full);
        WriteElementList(s, sheet->Elements);
    }
    // The full list carries the 3 x 2 picture's pixels, so it must be longer than the snapshot
    // that leaves them out.
    EXPECT_LT(snap.size(), full.size());

    // Read back, the snapshot is the sheet again.
    const QByteArray before = listBytes(sheet->Elements);
    // Every part of the snapshot is changed here: the elements, both magnet lists and the option.
    // The checks below therefore show that the undo wrote each part back.
    sheet->Elements.clear();
    sheet->MagnetLinesH.clear();
    sheet->MagnetLinesV = {7};
    doc.ComponentPageNumbers = false;
    ASSERT_TRUE(sheet->Undo());
    EXPECT_EQ(listBytes(sheet->Elements), before);
    EXPECT_EQ(sheet->MagnetLinesH, (std::vector<float>{12.5f, 300}));
    EXPECT_TRUE(sheet->MagnetLinesV.empty());
    EXPECT_TRUE(doc.ComponentPageNumbers);
}

TEST_F(Undoing, ReadingDropsWhatTheLoaderDrops) {
    auto stub = std::make_unique<TPolyLine>();
    // A polyline of a single point is read back and dropped, which leaves only the rectangle after
    // the undo.
    stub->Points = {{5, 5}};
    sheet->Elements.push_back(std::move(stub));
    sheet->Elements.push_back(box(0, 0, 10, 10));
    sheet->RecordUndo();
    sheet->Elements.clear();
    ASSERT_TRUE(sheet->Undo());
    ASSERT_EQ(sheet->Elements.size(), 1u);
    EXPECT_EQ(sheet->Elements[0]->TypeCode, etRectangle);
}

TEST_F(Undoing, KeepsThirtyOneStepsAndMarksTheDocumentWhenOneIsDropped) {
    // Each round records the state before adding its box, so the step of round i holds i boxes.
    for (int i = 0; i < 40; ++i) {
        sheet->RecordUndo();
        sheet->Elements.push_back(box(float(i), 0, float(i) + 5, 5));
        // Round 30 is the 31st record, which still fits. The records after it push out the oldest
        // step, and the test expects that to mark the document.
        if (i == 30) EXPECT_FALSE(doc.Modified) << "31 steps fit";
    }
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(history().UndoStack().size(), size_t(TSheetHistory::kMaxSteps));
    // The kept steps are those of rounds 9 to 39. So 31 undos end at the step of round 9, with its
    // 9 boxes.
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(sheet->Undo()) << i;
    EXPECT_EQ(sheet->Elements.size(), 9u);
    EXPECT_FALSE(sheet->Undo()) << "the 32nd undo does nothing";
    EXPECT_EQ(sheet->Elements.size(), 9u);
    EXPECT_TRUE(doc.HasChanges()) << "the dropped steps still count as changes";
    // Each undo left the replaced state on the redo side, so 31 redos bring back all 40 boxes and
    // a 32nd finds nothing.
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(sheet->Redo()) << i;
    EXPECT_FALSE(sheet->Redo());
    EXPECT_EQ(sheet->Elements.size(), 40u);
}

TEST_F(Undoing, RestoresTheComponentPageNumbersOptionWithTheElements) {
    doc.ComponentPageNumbers = false;
    sheet->RecordUndo();
    // The option and the element list both change after the step is taken. So one undo must bring
    // both back, and one redo must bring both forward.
    doc.ComponentPageNumbers = true;
    sheet->Elements.push_back(box(0, 0, 10, 10));
    ASSERT_TRUE(sheet->Undo());
    EXPECT_FALSE(doc.ComponentPageNumbers);
    EXPECT_TRUE(sheet->Elements.empty());
    ASSERT_TRUE(sheet->Redo());
    EXPECT_TRUE(doc.ComponentPageNumbers);
    EXPECT_EQ(sheet->Elements.size(), 1u);
}

TEST_F(Undoing, LeavesSheetPropertiesAloneAndSelectsNothing) {
    sheet->Elements.push_back(box(10, 10, 50, 50));
    sheet->Elements.push_back(box(60, 10, 90, 50));
    sheet->RecordUndo();
    // Width and name change after the step, yet the undo must leave them as they are.
    sheet->SheetWidth = 420;
    sheet->SheetName = QStringLiteral("Neu");
    sheet->Elements.push_back(box(100, 10, 150, 50));
    sheet->Selection().SelectAll();
    ASSERT_TRUE(sheet->Selection().Handles().Shown);
    // The counters are reset so that exactly one event of each kind is counted for the undo below.
    selectionEvents = historyEvents = 0;

    ASSERT_TRUE(sheet->Undo());
    EXPECT_EQ(sheet->SheetWidth, 420);
    EXPECT_EQ(sheet->SheetName, QStringLiteral("Neu"));
    EXPECT_EQ(sheet->Elements.size(), 2u);
    // The undo leaves the selection empty and hides the handles, rather than keeping the
    // select-all made before it.
    EXPECT_TRUE(sheet->Selection().SelectedList().empty());
    EXPECT_FALSE(sheet->Selection().Handles().Shown);
    EXPECT_EQ(selectionEvents, 1);
    EXPECT_EQ(historyEvents, 1);
    ASSERT_TRUE(sheet->Redo());
    EXPECT_TRUE(sheet->Selection().SelectedList().empty());
    EXPECT_EQ(sheet->Elements.size(), 3u);
}

TEST_F(Undoing, DeletedPictureComesBackWithItsPixelsFromTheCache) {
    QImage image(5, 4, QImage::Format_RGB888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixelColor(x, y, QColor(x * 50, y * 60, 100));
    auto picture = std::make_unique<TPixelBitmap>();
    ASSERT_TRUE(picture->SetImage(image));
    const qint32 id = picture->ImageId;
    const QImage held = picture->Image();
    sheet->Elements.push_back(std::move(picture));

    sheet->RecordUndo();
    sheet->RecordUndo();
    EXPECT_EQ(history().ImageCache().size(), 1u) << "one copy however many steps refer to it";
    sheet->Elements.clear(); // deleted
    // The snapshot holds no pixels, so the restored bitmap gets its image from the cache under the
    // same ImageId.
    ASSERT_TRUE(sheet->Undo());
    ASSERT_EQ(sheet->Elements.size(), 1u);
    auto* back = dynamic_cast<TPixelBitmap*>(sheet->Elements[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ImageId, id);
    EXPECT_EQ(back->Image(), held);
    EXPECT_FALSE(back->StoredBmp().isEmpty()) << "a save writes the pixels again";

    // Once no step refers to the picture any more, its image leaves the cache.
    sheet->Elements.clear();
    // The loop records kMaxSteps + 1 steps of the empty sheet, more than the history keeps. This
    // pushes out every step that still referred to the picture.
    for (int i = 0; i <= TSheetHistory::kMaxSteps; ++i)
        sheet->RecordUndo();
    EXPECT_TRUE(history().ImageCache().empty());
}

TEST_F(Undoing, ClearingEmptiesStacksAndCache) {
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(Qt::red);
    auto picture = std::make_unique<TPixelBitmap>();
    ASSERT_TRUE(picture->SetImage(image));
    sheet->Elements.push_back(std::move(picture));
    sheet->RecordUndo();
    sheet->RecordUndo();
    // The undo leaves one step on each stack, so ClearUndo has both sides to empty.
    ASSERT_TRUE(sheet->Undo());
    historyEvents = 0;
    // The whole clear sends a single history event.
    sheet->ClearUndo();
    EXPECT_FALSE(sheet->HasUndoSteps());
    EXPECT_FALSE(sheet->HasRedoSteps());
    EXPECT_TRUE(history().ImageCache().empty());
    EXPECT_EQ(historyEvents, 1);
}

TEST_F(Undoing, NewStepAfterUndoEmptiesRedo) {
    sheet->RecordUndo();
    sheet->Elements.push_back(box(0, 0, 10, 10));
    sheet->RecordUndo();
    sheet->Elements.push_back(box(20, 0, 30, 10));
    // After the undo, the undo stack holds only the first step and the redo side holds the state
    // with two boxes.
    ASSERT_TRUE(sheet->Undo());
    EXPECT_TRUE(sheet->HasRedoSteps());
    historyEvents = 0;
    // A new step on top of the first makes two on the undo stack and empties the redo side.
    sheet->RecordUndo();
    EXPECT_FALSE(sheet->HasRedoSteps());
    EXPECT_EQ(historyEvents, 1);
    EXPECT_FALSE(sheet->Redo());
    EXPECT_EQ(history().UndoStack().size(), 2u);
}

TEST_F(Undoing, DrawingToolsRecordOneStepPerCommittedElement) {
    TSheetDriver d(*sheet);
    sheet->SetMode(TToolMode::Rectangle);
    // Too small: the rectangle is discarded and leaves no step behind.
    d.Drag({100, 100}, {101, 101});
    EXPECT_TRUE(sheet->Elements.empty());
    EXPECT_FALSE(sheet->HasUndoSteps());
    // A drawing tool takes its step before the element is done. For a discarded element that
    // pending step must be dropped too, not kept for a later commit.
    EXPECT_FALSE(history().HasPreRecorded());

    // A 200 x 100 pixel drag commits a rectangle and turns the pending step into the first step on
    // the stack.
    d.Drag({100, 100}, {300, 200});
    ASSERT_EQ(sheet->Elements.size(), 1u);
    EXPECT_EQ(history().UndoStack().size(), 1u);
    EXPECT_FALSE(history().HasPreRecorded());

    // A line of several clicks is one step too, taken before its first click.
    sheet->SetMode(TToolMode::Line);
    d.Click({400, 100});
    d.Click({500, 100});
    d.Click({500, 200});
    // While clicks are still adding points, Undo is refused. The right click below ends the line
    // and commits it as the second step.
    EXPECT_FALSE(sheet->Undo()) << "refused while the line is being drawn";
    d.RightClick();
    ASSERT_EQ(sheet->Elements.size(), 2u);
    EXPECT_EQ(history().UndoStack().size(), 2u);
    sheet->SetMode(TToolMode::Select);

    // Undo goes back in commit order: first the line, then the rectangle.
    ASSERT_TRUE(sheet->Undo());
    ASSERT_EQ(sheet->Elements.size(), 1u);
    EXPECT_EQ(sheet->Elements[0]->TypeCode, etRectangle);
    ASSERT_TRUE(sheet->Undo());
    EXPECT_TRUE(sheet->Elements.empty());
}

TEST_F(Undoing, RefusedWhileAnInteractionHoldsTheElements) {
    TSheetDriver d(*sheet);
    const struct {
        const char* Name;
        // Each case gives a way to start and to end an interaction that holds the elements.
        std::function<void()> Begin, End;
    } cases[] = {
        {"left button held on the sheet",
         [&] {
             d.Press({400, 400});
         },
         [&] {
             d.Release({400, 400});
         }},
        {"pasted elements being placed", [&] { sheet->SetMode(TToolMode::Placing); },
         [&] { sheet->SetMode(TToolMode::Select); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round starts from an empty history and sheet in select mode. It records one step
        // before adding a box, so exactly one undo is possible once the interaction ends.
        sheet->ClearUndo();
        sheet->Elements.clear();
        sheet->SetMode(TToolMode::Select);
        sheet->RecordUndo();
        sheet->Elements.push_back(box(0, 0, 10, 10));
        c.Begin();
        // While the interaction lasts, Undo returns false and the box stays.
        EXPECT_FALSE(sheet->Undo());
        EXPECT_EQ(sheet->Elements.size(), 1u);
        c.End();
        EXPECT_TRUE(sheet->Undo());
        EXPECT_TRUE(sheet->Elements.empty());
        EXPECT_FALSE(sheet->Undo()) << "the stack is empty";
    }
}

TEST_F(Undoing, ComponentLinksAcrossSheetsHoldAfterUndo) {
    TSheet& other = doc.Sheet(1);
    TComponent& parent = addComponent(*sheet, 0);
    parent.IsParent = true;
    TComponent& child = addComponent(other, 200);
    // The child sits on the other sheet. SetParent makes the parent list it, as the assertion
    // checks.
    child.SetParent(&parent);
    ASSERT_EQ(parent.Children, std::vector<TComponent*>{&child});

    // The parent's sheet goes back a step: the child on the other sheet follows the new parent.
    sheet->RecordUndo();
    sheet->Elements.push_back(box(0, 0, 10, 10));
    // Undo rebuilds sheet 0's list from the snapshot. The child on the other sheet must then point
    // at the component found there, and that component must list the child.
    ASSERT_TRUE(sheet->Undo());
    TComponent* newParent = firstComponent(*sheet);
    ASSERT_NE(newParent, nullptr);
    EXPECT_EQ(child.Parent, newParent);
    EXPECT_EQ(newParent->Children, std::vector<TComponent*>{&child});

    // The child's sheet goes back a step: the parent lists the new child only.
    TEditor* otherEditor = EditorOf(&other);
    ASSERT_NE(otherEditor, nullptr);
    otherEditor->RecordUndo();
    otherEditor->Elements.push_back(box(0, 0, 10, 10));
    // Now sheet 1 goes back a step and its component is rebuilt. The parent's children list must
    // hold only that one, not the earlier child as well.
    ASSERT_TRUE(otherEditor->Undo());
    TComponent* newChild = firstComponent(other);
    ASSERT_NE(newChild, nullptr);
    EXPECT_EQ(newChild->Parent, newParent);
    EXPECT_EQ(newParent->Children, std::vector<TComponent*>{newChild});
}

TEST_F(Undoing, PlainSheetKeepsNoHistory) {
    // A plain TSheet, not an editor, keeps no history: RecordUndo leaves no step.
    TSheet plain;
    plain.RecordUndo();
    EXPECT_FALSE(plain.HasUndoSteps());
}

} // namespace
