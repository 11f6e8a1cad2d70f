// SPDX-License-Identifier: GPL-3.0-or-later
// The character picker: the grid of a font's characters, the jumps, the recent characters and
// inserting into text fields.
#include "editor/gui/unicodedlg.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(UnicodeDlg, GridListsTheFontsCharactersTwentyARow) {
    SetInterfaceLanguage(LangGerman);
    TUnicodeDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Sonderzeichen"));
    dlg.Prepare(QString()); // "ARIAL"
    // Characters() gives the code points the grid shows, in grid order.
    const QList<int>& codes = dlg.Characters();
    ASSERT_GT(codes.size(), 200);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(codes.front(), 0x20);
    EXPECT_FALSE(codes.contains(0x7F));
    EXPECT_EQ(dlg.CharacterGrid->columnCount(), 20);
    // The grid has twenty columns. The row count is the number of characters divided by 20, plus
    // one, so 205 characters would give 205 / 20 + 1 = 11 rows.
    EXPECT_EQ(dlg.CharacterGrid->rowCount(), int(codes.size()) / 20 + 1);
    // Cell 45 holds the 46th character.
    EXPECT_EQ(dlg.CharacterGrid->item(2, 5)->data(Qt::UserRole).toInt(), codes[45]);
    EXPECT_EQ(dlg.CharacterGrid->item(2, 5)->text(), QString(QChar(codes[45])));
}

TEST(UnicodeDlg, GreekButtonPutsAlphaInTheTopRow) {
    SetInterfaceLanguage(LangGerman);
    TUnicodeDlg dlg;
    dlg.resize(640, 400);
    dlg.show();
    dlg.Prepare(QStringLiteral("Liberation Sans"));
    // RowOf gives the grid row of a code point. The row must lie below the first, so that the jump
    // visibly scrolls.
    const int row = dlg.RowOf(0x0391);
    ASSERT_GT(row, 0);
    EXPECT_EQ(dlg.GreekButton->text(), QStringLiteral("Griechisch"));
    dlg.GreekButton->click();
    // After the button, the top visible row is the one holding 0x0391.
    EXPECT_EQ(dlg.CharacterGrid->rowAt(0), row);
    // A code point the font lacks moves nothing.
    dlg.CharacterGrid->scrollToTop();
    dlg.JumpTo(0x4E00);
    EXPECT_EQ(dlg.CharacterGrid->rowAt(0), 0);
}

TEST(UnicodeDlg, RecentCharactersKeepTwentyMostRecentFirst) {
    SetInterfaceLanguage(LangGerman);
    QList<int> stored{0x41};
    TUnicodeDlg dlg;
    dlg.RecentStore = &stored;
    dlg.Prepare(QString());
    ASSERT_EQ(dlg.Recent, QList<int>{0x41});
    // Each pick opens the dialog and chooses the grid cell of the code's index: row index / 20,
    // column index % 20.
    auto pick = [&](int code) {
        const int index = int(dlg.Characters().indexOf(code));
        ASSERT_GE(index, 0);
        dlg.open();
        dlg.ChooseGridCell(index / 20, index % 20);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Chosen, code);
    };
    pick(0x42);
    pick(0x41); // again: once, in front
    EXPECT_EQ(stored, (QList<int>{0x41, 0x42}));
    // 18 more picks bring the list to 20 entries, with 0x42 still last as the oldest.
    for (int c = 0x61; c < 0x61 + 18; ++c)
        pick(c);
    ASSERT_EQ(stored.size(), 20);
    EXPECT_EQ(stored.back(), 0x42); // the oldest one still there
    pick(0x30);                     // the 21st drops it
    ASSERT_EQ(stored.size(), 20);
    EXPECT_EQ(stored.front(), 0x30);
    EXPECT_EQ(stored.back(), 0x41);
    EXPECT_FALSE(stored.contains(0x42));
    // The recent grid shows the store in order: 0x30 first as "0", and 0x41 last as "A" in column
    // 19.
    EXPECT_EQ(dlg.RecentGrid->item(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.RecentGrid->item(0, 19)->text(), QStringLiteral("A"));
}

TEST(UnicodeDlg, RecentCharacterTheFontLacksIsRefused) {
    SetInterfaceLanguage(LangGerman);
    TScriptedPrompt prompt;
    TScopedPrompts installed(prompt);
    QList<int> stored{0x4E00, 0x3A9};
    TUnicodeDlg dlg;
    dlg.RecentStore = &stored;
    dlg.Prepare(QStringLiteral("Liberation Sans"));
    dlg.open();
    // The first recent code point, 0x4E00, is one the font lacks. The dialog stays open, shows one
    // prompt and leaves the store as it was.
    dlg.ChooseRecentCell(0);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(prompt.Texts(), QStringList{GetMessage(8505)});
    EXPECT_EQ(stored, (QList<int>{0x4E00, 0x3A9}));
    // The second, 0x3A9, is in the font. It is chosen, the dialog closes, and the code moves to
    // the front of the store.
    dlg.ChooseRecentCell(1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Chosen, 0x3A9);
    EXPECT_EQ(stored, (QList<int>{0x3A9, 0x4E00}));
}

TEST(UnicodeDlg, CharacterGoesToTheCaretOfTheField) {
    QLineEdit line(QStringLiteral("R1k"));
    line.setCursorPosition(2);
    // The character goes in at the caret, position 2, between "R1" and "k". The plain text edit
    // below likewise takes it at its cursor, position 1.
    EXPECT_TRUE(TUnicodeDlg::InsertCharacter(&line, 0x3A9));
    EXPECT_EQ(line.text(), QStringLiteral("R1\u03A9k"));
    QPlainTextEdit box(QStringLiteral("ab"));
    QTextCursor c = box.textCursor();
    c.setPosition(1);
    box.setTextCursor(c);
    EXPECT_TRUE(TUnicodeDlg::InsertCharacter(&box, 0xB5));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("a\u00B5b"));
    line.setReadOnly(true);
    // A read-only field, or a widget that is no text field, takes nothing and returns false.
    EXPECT_FALSE(TUnicodeDlg::InsertCharacter(&line, 0x41));
    QPushButton other;
    EXPECT_FALSE(TUnicodeDlg::InsertCharacter(&other, 0x41));
}

TEST(UnicodeDlg, CtrlInsertInAnAttachedFieldInsertsThePick) {
    SetInterfaceLanguage(LangGerman);
    TUnicodeDlg dlg;
    QLineEdit field(QStringLiteral("ab"));
    field.setCursorPosition(1);
    dlg.Attach(&field);
    field.show();
    field.activateWindow();
    field.setFocus();
    // Pick the first character of the grid once the dialog is up; ESC in a second round.
    QTimer::singleShot(0, &dlg, [&] { dlg.ChooseGridCell(0, 1); });
    QTest::keyClick(&field, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("a!b"));
    // Escape closes the second opening without a pick, so the field keeps its text and the result
    // is Rejected.
    QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
    QTest::keyClick(&field, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("a!b"));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace
