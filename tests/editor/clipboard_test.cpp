// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut, paste, duplicate and placing the pasted elements; the clipboard picture.
#include "editor/clipboard.h"

#include "editor/deletion.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/tools/placingtool.h"
#include "editor/viewsettings.h"
#include "elements/group.h"
#include "elements/rectangle.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/stream.h"
#include "support/countingundo.h"
#include "support/ownerexpect.h"
#include "support/sheetdriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Builds an auto-numbered component whose body holds a single rectangle, so its bounds and
// designator are known to the tests that paste it.
std::unique_ptr<TComponent> component(const QString& prefix, qint32 number, TRRect body) {
    auto c = std::make_unique<TComponent>();
    c->Body->Add(std::make_unique<TRectangle>(body));
    c->AutoNum = true;
    c->Designator = prefix;
    c->SetDesignatorNumber(number);
    return c;
}

// Each test gets its own editor, an in-memory clipboard and scripted prompts. The fixture tracks
// undo steps and how often a tool reported that it ended.
class Pasting : public ::testing::Test {
protected:
    TEditor sheet;
    // Installed in place of the system clipboard in SetUp, so tests can read the private block,
    // the SVG text and the picture directly.
    TMemoryClipboard board;
    TScriptedPrompt prompts;
    // Declared after prompts so the scope is built once the scripted prompts exist; for the
    // fixture's lifetime, messages go to prompts instead of a dialog.
    TScopedPrompts scope{prompts};
    // Observing pointer only: the editor owns the history once SetUndoHistory has taken it.
    TCountingUndo* undo = nullptr;
    // The clipboard port active before SetUp, put back in TearDown so later tests see it
    // unchanged.
    TClipboardPort* previous = nullptr;
    int toolDone = 0;

    void SetUp() override {
        // Expected prompts are built with GetMessage under this same language, so the compared
        // texts match whatever language is set.
        SetInterfaceLanguage(LangGerman);
        previous = SetClipboard(&board);
        sheet.SetClientSize(QSize(1000, 800), QSize(1000, 800));
        // At zoom 1 with this client size, the tests compare client points directly with world
        // coordinates, as the centre checks after a drop do.
        sheet.SetZoom(1);
        // The raw pointer is taken before the move, because after SetUndoHistory the unique_ptr no
        // longer holds the object.
        auto history = std::make_unique<TCountingUndo>();
        undo = history.get();
        sheet.SetUndoHistory(std::move(history));
        // As the window does: a tool that ends returns to the selection tool.
        sheet.OnToolDone = [this](TEditor& s) {
            ++toolDone;
            s.SetMode(TToolMode::Select);
        };
        sheet.SetMode(TToolMode::Select);
        // Pasting and dropping end by announcing the new selection: the elements are in place.
        sheet.OnSelectionChanged = [this](TEditor&) { ExpectOwnersKept(sheet); };
    }
    void TearDown() override {
        ExpectOwnersKept(sheet);
        SetClipboard(previous);
        // A pending element left by a failed test would otherwise be pasted first in the next one.
        PendingPaste().reset();
    }

    // Appends straight to the element list without an undo step. The reference stays valid as the
    // vector grows because each element lives in its own unique_ptr.
    TRectangle& box(TRRect r) {
        sheet.Elements.push_back(std::make_unique<TRectangle>(r));
        return static_cast<TRectangle&>(*sheet.Elements.back());
    }
    // Null whenever the current mode tool is not a placing tool.
    TPlacingTool* placing() { return dynamic_cast<TPlacingTool*>(sheet.ModeTool()); }
    template <class T> std::vector<T*> all() {
        std::vector<T*> out;
        for (const auto& e : sheet.Elements)
            if (auto* t = dynamic_cast<T*>(e.get())) out.push_back(t);
        return out;
    }
};

TEST_F(Pasting, CopyPutsTheSelectedRecordsOnTheClipboard) {
    // Nothing selected: the clipboard stays as it was.
    box({0, 0, 100, 100});
    // With no selection, CopySelection reports failure and must not touch the board.
    EXPECT_FALSE(CopySelection(sheet));
    EXPECT_FALSE(board.Private.has_value());

    // An element inside an unselected group travels alone and comes back at top level.
    auto g = std::make_unique<TGroup>();
    g->Add(std::make_unique<TRectangle>(TRRect{200, 200, 300, 300}));
    g->Add(std::make_unique<TRectangle>(TRRect{400, 400, 500, 500}));
    TElement& inner = *g->Children.front();
    sheet.Elements.push_back(std::move(g));
    // Only the first child is selected, not its group, so the copy holds that one rectangle.
    sheet.Selection().SetSelected(inner, true);
    ASSERT_TRUE(CopySelection(sheet));
    ASSERT_TRUE(board.Private.has_value());
    TStreamReader r(*board.Private);
    // The count field holds the number of records minus one, so a single rectangle reads as 0; the
    // type byte follows at offset 4.
    EXPECT_EQ(r.ReadI32(), 0); // one element
    EXPECT_EQ(r.ReadU8(), etRectangle);
    // Other programs get the drawing too.
    EXPECT_TRUE(board.Svg.startsWith("<?xml"));
    EXPECT_TRUE(board.Svg.contains("<svg"));
    EXPECT_FALSE(board.Picture.isNull());

    ASSERT_TRUE(PasteElements(sheet, QPoint(500, 400)));
    EXPECT_EQ(sheet.Mode, TToolMode::Placing);
    // Pasting appends right away while placing starts: the loose box, the group and the pasted
    // rectangle make three.
    ASSERT_EQ(sheet.Elements.size(), 3u);
    EXPECT_EQ(sheet.Elements.back()->TypeCode, etRectangle);
    // A left click with no movement drops the elements where the pointer already is.
    sheet.MouseDown(QPoint(500, 400), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sheet.MouseUp(QPoint(500, 400), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
    // The centre of the pasted box sits under the pointer.
    const TRRect b = sheet.Elements.back()->GetBounds();
    EXPECT_NEAR((b.Left + b.Right) / 2, 500, 1);
    EXPECT_NEAR((b.Top + b.Bottom) / 2, 400, 1);
    EXPECT_TRUE(sheet.Elements.back()->Visible);
    // The single step records the two top-level elements present before pasting, the box and the
    // group.
    EXPECT_EQ(undo->Steps, std::vector<size_t>{2}); // the state before the paste
}

TEST_F(Pasting, PastedTextBecomesATextOrATextBox) {
    const QString longLine(400, QLatin1Char('W'));
    struct Case {
        const char* name;
        QString text;
        quint8 type;
        QStringList lines; // of a text box
    } cases[] = {
        {"one line", QStringLiteral("abc"), etText, {}},
        {"CR LF", QStringLiteral("a\r\nb"), etTextRect, {QStringLiteral("a"), QStringLiteral("b")}},
        {"LF of other programs",
         QStringLiteral("a\nb\n"),
         etTextRect,
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"trailing empty piece dropped", QStringLiteral("x\r"), etTextRect, {QStringLiteral("x")}},
        {"very long line", longLine + QStringLiteral("\r"), etTextRect, {longLine}},
    };
    // Each case starts from an empty sheet and ends placing with FinishTool, so the next paste
    // starts from the selection tool.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        board.PlainText = c.text;
        ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
        ASSERT_EQ(sheet.Elements.size(), 1u);
        TElement& e = *sheet.Elements.front();
        EXPECT_EQ(e.TypeCode, c.type);
        // A single line is kept verbatim, with no line breaks to remove.
        if (c.type == etText) EXPECT_EQ(static_cast<TText&>(e).SourceText, c.text);
        if (c.type == etTextRect) {
            auto& box = static_cast<TTextRect&>(e);
            EXPECT_EQ(box.Lines, c.lines);
            EXPECT_FALSE(box.WordWrap);
            const TRRect b = box.GetBounds();
            // The width may not exceed 0.6 of the sheet width times ten; the extra 1 allows for
            // rounding.
            EXPECT_LE(b.Right - b.Left, 0.6f * sheet.SheetWidth * 10 + 1);
            EXPECT_GT(b.Right - b.Left, 1);
        }
        sheet.FinishTool();
    }
    // The long line is cut to 0.6 of the sheet's width exactly.
    board.PlainText = longLine + QStringLiteral("\r\n");
    ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
    const TRRect b = sheet.Elements.back()->GetBounds();
    EXPECT_NEAR(b.Right - b.Left, 0.6 * sheet.SheetWidth * 10, 1);
    sheet.FinishTool();
}

TEST_F(Pasting, EmptyTextIsNothingAndLongTextIsCutToItsBeginning) {
    board.PlainText = QString();
    // A null string counts as nothing to paste, so CanPaste and PasteElements both fail and the
    // mode stays Select.
    EXPECT_FALSE(board.CanPaste());
    EXPECT_FALSE(PasteElements(sheet, QPoint(300, 300)));
    EXPECT_TRUE(sheet.Elements.empty());
    EXPECT_EQ(sheet.Mode, TToolMode::Select);

    // Lines are numbered 0 to 2499, so the last kept line shows where the cut happened: at 2000
    // lines it reads "1999", which is c.lines - 1.
    QStringList many;
    for (int i = 0; i < 2500; ++i)
        many << QString::number(i);
    struct Case {
        const char* name;
        QString text;
        qsizetype chars; // of a single-line text
        qsizetype lines; // of a text box
        bool cut;
    } cases[] = {
        {"lines, CR LF", many.join(QStringLiteral("\r\n")), 0, 2000, true},
        {"lines, LF", many.join(QLatin1Char('\n')), 0, 2000, true},
        {"exactly the line limit", many.mid(0, 2000).join(QLatin1Char('\n')), 0, 2000, false},
        {"characters", QString(150000, QLatin1Char('i')), 100000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Elements.clear();
        // Cleared per case so each one checks only the prompt that its own paste raised.
        prompts.Clear();
        board.PlainText = c.text;
        EXPECT_TRUE(board.CanPaste());
        ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
        ASSERT_EQ(sheet.Elements.size(), 1u);
        if (c.lines) {
            auto* box = dynamic_cast<TTextRect*>(sheet.Elements.front().get());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->Lines.size(), c.lines);
            EXPECT_EQ(box->Lines.back(), QString::number(c.lines - 1));
        } else {
            auto* text = dynamic_cast<TText*>(sheet.Elements.front().get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->SourceText.size(), c.chars);
        }
        // Only a cut raises message 5067; text exactly at the 2000-line limit pastes silently.
        EXPECT_EQ(prompts.Texts(), c.cut ? QStringList{GetMessage(5067)} : QStringList{});
        sheet.FinishTool();
    }
}

TEST_F(Pasting, PastedComponentsAreRenumberedAndGetNewIdentities) {
    // The sheet already has R12; the clipboard brings R5 and its child, copied from this sheet.
    TComponent& r12 = static_cast<TComponent&>(
        *sheet.Elements.emplace_back(component(QStringLiteral("R"), 12, {0, 0, 50, 50})));
    auto parent = component(QStringLiteral("R"), 5, {100, 100, 150, 150});
    auto child = component(QStringLiteral("K"), 1, {200, 100, 250, 150});
    // The child keeps its number; only the auto-numbered parent is expected to be renumbered.
    child->AutoNum = false;
    child->SetParent(parent.get());
    TComponent& p = static_cast<TComponent&>(*sheet.Elements.emplace_back(std::move(parent)));
    TComponent& c = static_cast<TComponent&>(*sheet.Elements.emplace_back(std::move(child)));
    sheet.Selection().SetSelected(p, true);
    sheet.Selection().SetSelected(c, true);
    ASSERT_TRUE(CopySelection(sheet));
    // Deselecting first means the selection after the paste holds only the pasted pair.
    sheet.Selection().DeselectAll(false);

    ASSERT_TRUE(PasteElements(sheet, QPoint(400, 400)));
    ASSERT_EQ(sheet.Elements.size(), 5u);
    // Pasted records are appended in copied order after R12, R5 and K1, at indices 3 and 4.
    auto& np = static_cast<TComponent&>(*sheet.Elements[3]);
    auto& nc = static_cast<TComponent&>(*sheet.Elements[4]);
    // The parent gets the next free R number: the highest existing one is 12, so it becomes 13,
    // while R12 keeps its number.
    EXPECT_EQ(np.DesignatorNumber, 13);
    EXPECT_EQ(np.ShownDesignator(), QStringLiteral("R13"));
    EXPECT_EQ(r12.DesignatorNumber, 12);
    // New identities, the link between the pasted pair kept, the originals untouched.
    EXPECT_NE(np.ComponentId, p.ComponentId);
    EXPECT_NE(nc.ComponentId, c.ComponentId);
    EXPECT_EQ(nc.ParentId, np.ComponentId);
    // The pasted child points at the pasted parent, not at the original R5, which keeps its own
    // link.
    EXPECT_EQ(nc.Parent, &np);
    EXPECT_EQ(c.Parent, &p);
    // The test expects the component register to be left empty once the paste is done.
    EXPECT_TRUE(ComponentRegister().empty());
}

TEST_F(Pasting, EscapeWhilePlacingLeavesNothing) {
    box({0, 0, 100, 100});
    sheet.Selection().SelectAll();
    ASSERT_TRUE(CopySelection(sheet));
    struct Case {
        const char* name;
        std::function<void(TEditor&)> end;
    } cases[] = {
        {"ESC", [](TEditor& s) { s.KeyDown(Qt::Key_Escape, Qt::NoModifier, QPoint(1, 1)); }},
        {"right button",
         [](TEditor& s) {
             s.MouseDown(QPoint(300, 300), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
             s.MouseUp(QPoint(300, 300), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
         }},
        // A tool chosen by its key while placing ends placing the same way.
        {"another tool", [](TEditor& s) { s.SetMode(TToolMode::Line); }},
        // Commands leave the pasted elements to the placing; delete takes them as ESC does.
        {"rotate, nudge, then delete",
         [](TEditor& s) {
             s.RotateSelection(90);
             s.NudgeSelection(1);
             EXPECT_TRUE(DeleteSelection(s));
         }},
    };
    // Every way of ending must remove the element on the pointer, add no undo step, leave no
    // pending pre-state and turn PasteRepeat off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the "another tool" case leaves the editor in line mode.
        sheet.SetMode(TToolMode::Select);
        ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
        ASSERT_EQ(sheet.Elements.size(), 2u);
        c.end(sheet);
        EXPECT_EQ(sheet.Elements.size(), 1u);
        EXPECT_TRUE(undo->Steps.empty());
        EXPECT_FALSE(undo->Pre.has_value());
        EXPECT_TRUE(sheet.Elements.front()->Visible);
        EXPECT_FALSE(sheet.PasteRepeat);
    }
}

TEST_F(Pasting, SpaceWhilePlacingKeepsThePastedElementsOnThePointer) {
    box({0, 0, 100, 100});
    sheet.Selection().SelectAll();
    ASSERT_TRUE(CopySelection(sheet));
    ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
    // KeyDown returning true shows that placing handled Space rather than ending.
    EXPECT_TRUE(sheet.KeyDown(Qt::Key_Space, Qt::NoModifier, QPoint(300, 300)));
    sheet.KeyUp(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(sheet.Mode, TToolMode::Placing);
    ASSERT_NE(placing(), nullptr);
    // The drop still works and gives its undo step.
    sheet.MouseDown(QPoint(400, 400), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sheet.MouseUp(QPoint(400, 400), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Elements.size(), 2u);
    // The drop adds the one pasted box and exactly one undo step, and the tool-done handler
    // returns to Select.
    EXPECT_EQ(undo->Steps.size(), 1u);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
}

TEST_F(Pasting, ZoomWhilePlacingKeepsTheElementsUnderThePointer) {
    const TSheetViewSettings saved = g_SheetViewSettings;
    // Snapping is switched off so the drop lands on the exact world point, keeping the centre
    // checks within 1. The saved settings are restored at the end.
    g_SheetViewSettings.GridSnap = false;
    box({0, 0, 100, 100});
    sheet.Selection().SelectAll();
    ASSERT_TRUE(CopySelection(sheet));
    ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
    sheet.SetZoom(2);
    // The move makes the placing tool recompute the position under the pointer at the new zoom
    // before the click.
    sheet.MouseMove(QPoint(300, 300), Qt::NoButton, Qt::NoModifier);
    sheet.MouseDown(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sheet.MouseUp(QPoint(300, 300), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    ASSERT_EQ(sheet.Elements.size(), 2u);
    // Centred on the world point under the pointer at the new zoom.
    const TRRect b = sheet.Elements.back()->GetBounds();
    // Converted after the zoom change, so the expectation uses the same mapping the drop used.
    const TRPoint under = sheet.ClientPointToWorld(QPointF(300, 300));
    EXPECT_NEAR((b.Left + b.Right) / 2, under.X, 1);
    EXPECT_NEAR((b.Top + b.Bottom) / 2, under.Y, 1);
    g_SheetViewSettings = saved;
}

TEST_F(Pasting, DuplicateWithRepeatPlacesCopyAfterCopyUntilEscape) {
    box({0, 0, 100, 100}).SetSelected(true);
    // The second argument asks for repeat: each drop places a copy and puts another on the
    // pointer.
    ASSERT_TRUE(DuplicateSelection(sheet, true, QPoint(300, 300)));
    // Only the private block: the pictures for other programs are not drawn for a duplicate.
    EXPECT_TRUE(board.Private.has_value());
    EXPECT_TRUE(board.Svg.isEmpty());
    EXPECT_TRUE(board.Picture.isNull());
    TSheetDriver drive(sheet);
    for (int i = 0; i < 3; ++i) {
        // Each copy is dropped 150 points further right: at 300, 450 and 600.
        sheet.MouseMove(QPoint(300 + 150 * i, 300), Qt::NoButton, Qt::NoModifier);
        sheet.MouseDown(QPoint(300 + 150 * i, 300), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        sheet.MouseUp(QPoint(300 + 150 * i, 300), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        EXPECT_EQ(sheet.Mode, TToolMode::Placing);
    }
    drive.Key(Qt::Key_Escape);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
    // The original and the three copies dropped; the one following the pointer went.
    EXPECT_EQ(sheet.Elements.size(), 4u);
    // One undo step per dropped copy. The copy still on the pointer when Escape came is removed
    // without a step.
    EXPECT_EQ(undo->Steps.size(), 3u);
    for (size_t i = 1; i < 4; ++i) {
        const TRRect b = sheet.Elements[i]->GetBounds();
        // Element i was dropped at 300 + 150 * (i - 1); for example, i = 3 gives 600.
        EXPECT_NEAR((b.Left + b.Right) / 2, 300 + 150 * (i - 1), 1) << i;
    }

    // Without repeat the first drop ends placing.
    sheet.Selection().DeselectAll(false);
    sheet.Selection().SetSelected(*sheet.Elements.front(), true);
    // Only the original is selected again, so this duplicate adds a single element, five in all.
    ASSERT_TRUE(DuplicateSelection(sheet, false, QPoint(700, 500)));
    sheet.MouseDown(QPoint(700, 500), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sheet.MouseUp(QPoint(700, 500), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(sheet.Mode, TToolMode::Select);
    EXPECT_EQ(sheet.Elements.size(), 5u);
}

TEST_F(Pasting, ADamagedPrivateBlockPastesNothing) {
    box({0, 0, 100, 100}).SetSelected(true);
    ASSERT_TRUE(CopySelection(sheet));
    const QByteArray good = *board.Private;
    QByteArray badType = good;
    // The byte at offset 4 is the first record's type, as the first test reads it after the 32-bit
    // count.
    badType[4] = char(13); // no element type
    QByteArray hugeCount = good;
    // All four count bytes are overwritten, so the count claims far more records than the block
    // holds.
    hugeCount[0] = hugeCount[1] = hugeCount[2] = char(0xFF);
    hugeCount[3] = char(0x7F);
    struct Case {
        const char* name;
        QByteArray block;
        bool message;
    } cases[] = {
        {"cut short", good.left(good.size() - 3), true},
        {"bytes behind the last record", good + QByteArray("junk"), true},
        {"unknown type", badType, true},
        {"count beyond the bytes", hugeCount, true},
        {"shorter than six bytes", good.left(5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        board.Private = c.block;
        // Every damaged block must fail before anything reaches the sheet, leaving only the
        // original box and no pending undo state.
        EXPECT_FALSE(PasteElements(sheet, QPoint(300, 300)));
        EXPECT_EQ(sheet.Elements.size(), 1u);
        EXPECT_EQ(sheet.Mode, TToolMode::Select);
        EXPECT_FALSE(undo->Pre.has_value());
        EXPECT_TRUE(undo->Steps.empty());
        // Message 5066 is expected for every case except a block under six bytes, which is
        // rejected silently.
        EXPECT_EQ(prompts.Texts(), c.message ? QStringList{GetMessage(5066)} : QStringList{});
        EXPECT_TRUE(ComponentRegister().empty());
    }
}

TEST_F(Pasting, PendingElementComesBeforeTheClipboard) {
    board.PlainText = QStringLiteral("abc");
    // A pending element is pasted ahead of the plain text already on the board.
    PendingPaste() = std::make_unique<TRectangle>(TRRect{0, 0, 10, 10});
    ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
    EXPECT_EQ(sheet.Elements.back()->TypeCode, etRectangle);
    // The pending element is used up, so the next paste reads the clipboard again.
    EXPECT_FALSE(PendingPaste());
    sheet.FinishTool();
    // Then the clipboard again, and an image when there is nothing else.
    board.PlainText.reset();
    // With no private block and no text, the image becomes a pixel bitmap element.
    board.Picture = QImage(40, 20, QImage::Format_RGB32);
    board.Picture.fill(Qt::red);
    ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
    EXPECT_EQ(sheet.Elements.back()->TypeCode, etPixelBitmap);
}

TEST_F(Pasting, PictureSizeFollowsTheResolution) {
    TRectangle& r = box({100, 100, 354, 227});
    r.SetSelected(true);
    // The selection box counts the line width: shrink the rectangle to a 254 x 127 box.
    const TRRect b0 = SelectionBounds(std::vector<TElement*>{&r}, false);
    // Half the excess on each side: moving every edge inward by gx and gy makes the selection box
    // exactly 254 by 127.
    const float gx = (b0.Right - b0.Left - 254) / 2, gy = (b0.Bottom - b0.Top - 127) / 2;
    r.SetRect({100 + gx, 100 + gy, 354 - gx, 227 - gy});
    const TRRect b = SelectionBounds(std::vector<TElement*>{&r}, false);
    ASSERT_NEAR(b.Right - b.Left, 254, 0.01);
    ASSERT_NEAR(b.Bottom - b.Top, 127, 0.01);
    struct Case {
        int dpi;
        QSize size;
    } cases[] = {{150, {197, 122}}, {75, {99, 61}}, {300, {394, 244}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        ASSERT_TRUE(CopyPicture(sheet, c.dpi, true));
        EXPECT_EQ(board.Picture.size(), c.size);
        // Copying a picture puts only the image on the board, with no private block to paste back.
        EXPECT_FALSE(board.Private.has_value());
        // White margin, the rectangle's border inside it.
        EXPECT_EQ(board.Picture.pixelColor(1, 1), QColor(Qt::white));
    }
    sheet.Selection().DeselectAll(false);
    // With true and nothing selected the copy fails, while false still succeeds, so the flag
    // limits the picture to the selection.
    EXPECT_FALSE(CopyPicture(sheet, 150, true));
    EXPECT_TRUE(CopyPicture(sheet, 150, false));
}

TEST_F(Pasting, TheSystemClipboardCarriesThePrivateFormatAndPictures) {
    // Without a port, the clipboard code works through the application's system clipboard, read
    // here through QMimeData.
    SetClipboard(nullptr);
    box({0, 0, 100, 100}).SetSelected(true);
    ASSERT_TRUE(CopySelection(sheet));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QLatin1String(kPrivateClipboardFormat)));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(::Clipboard().CanPaste());
    ASSERT_TRUE(PasteElements(sheet, QPoint(300, 300)));
    EXPECT_EQ(sheet.Elements.size(), 2u);
    sheet.FinishTool();
    // Cleared so the copied data does not stay on the shared system clipboard after the test.
    QGuiApplication::clipboard()->clear();
}

} // namespace
