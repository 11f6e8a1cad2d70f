// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/textinputdlg.h"
#include "document/gui/textconstantsdlg.h"
#include "document/textconstants.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "support/processes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Restores the program's constants after a test changed them.
struct ConstantsGuard {
    // The list is copied when the guard is made, before the test changes it. The destructor writes
    // it back even when an ASSERT ends the test early, so later tests see the program's own
    // constants.
    QStringList saved = TextConstants();
    ~ConstantsGuard() { TextConstants() = saved; }
};

// Returns the file's raw bytes, or an empty array when it cannot be opened. The byte checks then
// fail by comparison instead of reading nothing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table takes ownership of the new item and deletes any item it replaces, as
// QTableWidget::setItem does.
void setCell(QTableWidget* grid, int row, int col, const QString& text) {
    grid->setItem(row, col, new QTableWidgetItem(text));
}

// Returns the first entry in menu order whose text matches exactly, or null when there is none;
// callers ASSERT on the result before triggering it.
QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}
} // namespace

// The six-entry list holds an empty and a blank string. Only the four entries with text reach the
// file, ordered Alpha, alpha, beta Ω, zeta.
TEST(TextConstants, FileIsSortedUtf16WithoutEmptyLines) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("USERTEXT.DAT"));
    const QStringList list{QStringLiteral("zeta"),   QString(),
                           QStringLiteral("Alpha"),  QStringLiteral("   "),
                           QStringLiteral("beta Ω"), QStringLiteral("alpha")};
    ASSERT_TRUE(SaveTextConstants(file, list));
    const QByteArray bytes = readFile(file);
    // FF FE is the UTF-16 little-endian byte-order mark.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Twelve bytes after the mark are six 16-bit little-endian units, "Alpha" and CR, so the first
    // line is the first entry in sorted order.
    EXPECT_EQ(bytes.mid(2, 12), QByteArray("A\0l\0p\0h\0a\0\r\0", 12));
    // A second decoder checks the file only where python3 is installed. Python opens it as UTF-16,
    // reading the mark, and newline='' keeps CR LF untouched so the split shows the real line
    // ends.
    if (HaveTool(QStringLiteral("python3"))) {
        const ProcessResult r = RunProgram(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys; t=open(sys.argv[1],encoding='utf-16',newline='').read(); "
                            "print(repr(t.split('\\r\\n')))"),
             file});
        // The trailing empty string shows that the last line also ends in CR LF.
        EXPECT_EQ(r.Out().trimmed(),
                  QStringLiteral("['Alpha', 'alpha', 'beta \u03a9', 'zeta', '']"));
    }
    // A missing file loads as success and leaves the list as it was, so its one entry survives.
    QStringList back{QStringLiteral("kept when the file is missing")};
    ASSERT_TRUE(LoadTextConstants(dir.filePath(QStringLiteral("none.dat")), back));
    EXPECT_EQ(back.size(), 1);
    // Loading replaces the list rather than appending to it: the earlier entry is gone and exactly
    // the four saved lines come back.
    ASSERT_TRUE(LoadTextConstants(file, back));
    EXPECT_EQ(back, (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha"),
                                 QStringLiteral("beta Ω"), QStringLiteral("zeta")}));

    // Other encodings and line ends are read too; a folder in the file's place is an error.
    EXPECT_EQ(DecodeTextFileLines(QByteArray("\xEF\xBB\xBFx\r\ny\rz\n", 10)),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    // The mark FE FF selects big-endian UTF-16. The eight bytes are the mark, then 'a', LF and 'b'
    // as two-byte units, and a last line without a line end is still read.
    EXPECT_EQ(DecodeTextFileLines(QByteArray("\xFE\xFF\0a\0\n\0b", 8)),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Without a mark and not valid UTF-8, the bytes are read as Latin-1, where F6 is ö and DF is
    // ß. The literal is split so that the hex escape does not take the following 'e' as one more
    // hex digit.
    EXPECT_EQ(DecodeTextFileLines(QByteArray("Gr\xF6\xDF"
                                             "e")),
              QStringList{QStringLiteral("Größe")});
    // A folder in the file's place fails to load, unlike a missing file, and the error text names
    // the path.
    QDir(dir.path()).mkdir(QStringLiteral("folder.dat"));
    QString error;
    EXPECT_FALSE(LoadTextConstants(dir.filePath(QStringLiteral("folder.dat")), back, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("folder.dat")));
    // Saving does not create missing folders, so a path under folders that do not exist fails.
    EXPECT_FALSE(
        SaveTextConstants(dir.filePath(QStringLiteral("no/such/dir/x.dat")), list, &error));
}

TEST(TextConstantsDialog, OkSortsDropsEmptiesAndWritesCancelKeepsTheList) {
    ConstantsGuard guard;
    QTemporaryDir dir;
    // The list is unsorted and holds an empty entry. The grid drops the empty one and sorts the
    // rest, so it opens with two rows, 'A' first.
    TextConstants() = {QStringLiteral("b"), QString(), QStringLiteral("A")};
    TTextConstantsDlg dlg;
    dlg.FileName = dir.filePath(QStringLiteral("USERTEXT.DAT"));
    dlg.Prepare();
    auto* grid = dlg.findChild<QTableWidget*>(QStringLiteral("Grid"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("A"));
    EXPECT_EQ(dlg.windowTitle(), GetMessage(5350));

    // A new row is appended at the end and becomes the current row, ready to type into.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("NewRowButton")), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->currentRow(), 2);
    setCell(grid, 2, 0, QStringLiteral("c"));
    // Delete removes the current row, so making row 0 current takes out 'A' and leaves 'b' and
    // 'c'.
    grid->setCurrentCell(0, 0);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("DeleteRowButton")),
                      Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 2);

    dlg.show();
    // Cancel keeps both the deletion and the new row out of the constants and writes no file. The
    // list comes out sorted, without its empty entry.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(TextConstants(), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
    EXPECT_FALSE(QFile::exists(dlg.FileName));

    // Prepare reloads A and b from the constants. Blanking 'A' and adding 'a2' then lets OK show
    // that blank rows are dropped, the rest is sorted, and the list is both stored and saved.
    dlg.Prepare();
    setCell(grid, 0, 0, QStringLiteral("  "));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("NewRowButton")), Qt::LeftButton);
    setCell(grid, 2, 0, QStringLiteral("a2"));
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const QStringList expected{QStringLiteral("a2"), QStringLiteral("b")};
    EXPECT_EQ(TextConstants(), expected);
    QStringList onDisk;
    // Reading the saved file back gives the same list, so OK writes exactly what it keeps.
    ASSERT_TRUE(LoadTextConstants(dlg.FileName, onDisk));
    EXPECT_EQ(onDisk, expected);

    // The last row stays: deleting it empties it.
    dlg.SetRows({{QStringLiteral("only")}});
    // Deleting the only row empties its cell instead of removing it. Constants() leaves out empty
    // rows, so it returns an empty list.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("DeleteRowButton")),
                      Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_TRUE(dlg.Constants().isEmpty());
}

TEST(TextInputDialog, InsertsAtTheCursorWithoutTouchingTheClipboard) {
    ConstantsGuard guard;
    // While the scope lives, messages the dialog shows are recorded in the scripted prompt's
    // history, so the test can check their text.
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    // The clipboard gets a known text, and every insertion below must leave it unchanged.
    QApplication::clipboard()->setText(QStringLiteral("the user's own clipboard"));

    TTextInputDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), GetMessage(6700));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("TextEdit"));
    ASSERT_TRUE(edit);
    dlg.SetText(QStringLiteral("Blatt XX von"));
    // The selected "XX" is replaced by the inserted entry, giving "Blatt <PAGENO> von".
    edit->setSelection(6, 2); // "XX"

    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("FixedVariableButton")),
                      Qt::LeftButton);
    auto* fixed = dlg.findChild<QMenu*>(QStringLiteral("FixedVariablesMenu"));
    ASSERT_TRUE(fixed);
    // The menu is built from FixedVariableGroups' six groups with a separator between each pair,
    // hence five separators.
    int separators = 0;
    for (QAction* a : fixed->actions())
        separators += a->isSeparator();
    EXPECT_EQ(separators, 5) << "six groups";
    QAction* pageNo = actionNamed(fixed, QStringLiteral("<PAGENO>"));
    ASSERT_TRUE(pageNo);
    pageNo->trigger();
    fixed->close();
    EXPECT_EQ(dlg.Text(), QStringLiteral("Blatt <PAGENO> von"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own clipboard"));

    // User variables: a message when there are none, else a menu of their names in brackets.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("UserVariableButton")),
                      Qt::LeftButton);
    // With no user variables, the button shows one message instead of a menu.
    ASSERT_EQ(prompts.History().size(), 1);
    EXPECT_EQ(prompts.History()[0].Request.Text, GetMessage(6708));
    QStringList names;
    // Names are taken from the test's list, still empty. The define callback below fills it, as
    // defining variables in a dialog would.
    dlg.UserVariableNames = [&names] { return names; };
    bool defined = false;
    // One real and one empty name: the menu must offer only the real one.
    dlg.DefineUserVariables = [&](QWidget*) {
        names = {QStringLiteral("Projekt"), QString()};
        defined = true;
        return true;
    };
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("DefineUserVariablesButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(defined);
    // Moves the cursor to the end without selecting, so the variable is appended after "von".
    edit->end(false);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("UserVariableButton")),
                      Qt::LeftButton);
    auto* vars = dlg.findChild<QMenu*>(QStringLiteral("UserVariablesMenu"));
    ASSERT_EQ(vars->actions().size(), 1) << "empty names are not offered";
    vars->actions()[0]->trigger();
    vars->close();
    EXPECT_EQ(dlg.Text(), QStringLiteral("Blatt <PAGENO> von<Projekt>"));

    // Text constants, "&" shown as itself.
    TextConstants().clear();
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("TextConstantButton")),
                      Qt::LeftButton);
    ASSERT_EQ(prompts.History().size(), 2);
    EXPECT_EQ(prompts.History()[1].Request.Text, GetMessage(6707));
    // In a QMenu an '&' would mark a shortcut letter. The entry must still insert "R&D" with its
    // ampersand.
    TextConstants() = {QStringLiteral("R&D")};
    // The cursor goes to the start, so the constant is inserted before everything else.
    edit->home(false);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("TextConstantButton")),
                      Qt::LeftButton);
    auto* consts = dlg.findChild<QMenu*>(QStringLiteral("TextConstantsMenu"));
    ASSERT_EQ(consts->actions().size(), 1);
    consts->actions()[0]->trigger();
    consts->close();
    EXPECT_EQ(dlg.Text(), QStringLiteral("R&DBlatt <PAGENO> von<Projekt>"));

    // A special character from the picker.
    dlg.ChooseSpecialCharacter = [](QWidget*) { return QStringLiteral("Ω"); };
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("SpecialCharacterButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(dlg.Text().startsWith(QStringLiteral("R&DΩ")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own clipboard"));

    // Context help goes to the main window.
    int help = 0;
    // F1 on the dialog emits HelpRequested exactly once.
    QObject::connect(&dlg, &TTextInputDlg::HelpRequested, [&help] { ++help; });
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_EQ(help, 1);
}

TEST(TextInputDialog, DesignatorEntriesFollowTheLanguage) {
    struct Case {
        int language;
        const char* designator;
        const char* value;
    } cases[] = {{LangGerman, "<BEZ>", "<WERT>"},
                 {LangEnglish, "<ID>", "<VALUE>"},
                 {LangFrench, "<ID>", "<VALEUR>"}};
    // The language is saved first so the loop's switches can be undone afterwards.
    const int saved = InterfaceLanguage();
    for (const Case& c : cases) {
        SetInterfaceLanguage(c.language);
        // The groups are rebuilt for the current language on each call. Only group 4's entries
        // change with the language, and groups 0 and 3 keep their content.
        const QList<QStringList> groups = TTextInputDlg::FixedVariableGroups();
        ASSERT_EQ(groups.size(), 6);
        EXPECT_EQ(groups[4].value(0), QLatin1String(c.designator));
        EXPECT_EQ(groups[4].value(1), QLatin1String(c.value));
        EXPECT_EQ(groups[0],
                  (QStringList{QStringLiteral("<PAGENO>"), QStringLiteral("<PAGECOUNT>"),
                               QStringLiteral("<PAGENAME>"), QStringLiteral("<PREVIOUS_PAGENO>"),
                               QStringLiteral("<NEXT_PAGENO>")}));
        EXPECT_EQ(groups[3].size(), 11);
    }
    SetInterfaceLanguage(saved);
}

// ------------------------------------------------------------------------------- user variables

#include "document/document.h"
#include "document/gui/uservariablesdlg.h"
#include "elements/text.h"

TEST(UserVariablesDialog, DuplicateNamesBlockOkAndOkExpandsTheTextsAgain) {
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    TDocument doc;
    doc.CreateSheet(false);
    // Three unsorted variables, one with a blank name. On opening the blank one is dropped and the
    // rest shows sorted, 'Anlage' first.
    doc.UserVariables = {{QStringLiteral("zweig"), QStringLiteral("Z")},
                         {QStringLiteral("  "), QStringLiteral("dropped")},
                         {QStringLiteral("Anlage"), QStringLiteral("A1")}};
    auto text = std::make_unique<TText>();
    TText& t = *text;
    doc.Sheet(0).Elements.push_back(std::move(text));
    // Names match without regard to case, so <anlage> expands to A1. <Kunde>, not defined yet,
    // stays as written.
    t.SetSourceText(QStringLiteral("<anlage>/<Kunde>"));
    EXPECT_EQ(t.ShownText, QStringLiteral("A1/<Kunde>"));

    TUserVariablesDlg dlg(doc);
    dlg.Prepare();
    auto* grid = dlg.findChild<QTableWidget*>(QStringLiteral("Grid"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), 2) << "empty names are dropped on opening";
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Anlage"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), GetMessage(5366));

    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("NewRowButton")), Qt::LeftButton);
    // Trimmed, " ANLAGE " differs from "Anlage" only in case, so it counts as a duplicate name.
    setCell(grid, 2, 0, QStringLiteral(" ANLAGE "));
    setCell(grid, 2, 1, QStringLiteral("A2"));
    grid->setCurrentCell(0, 1); // leaving the row checks the names
    ASSERT_GE(prompts.History().size(), 1);
    // The message starts with the duplicate name in quotes, then a blank line, then three message
    // lines, all separated by CR.
    const QString expected = QStringLiteral("\"Anlage\"\r\r") + GetMessage(5453) +
                             QStringLiteral("\r") + GetMessage(5454) + QStringLiteral("\r") +
                             GetMessage(5455);
    EXPECT_EQ(prompts.History().back().Request.Text, expected);
    EXPECT_EQ(prompts.History().back().Request.Icon, TPromptIcon::Information);
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("ANLAGE")) << "names are trimmed";

    // The prompt count is taken before OK, so a new prompt shows that OK was refused.
    const qsizetype shownBefore = prompts.History().size();
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible()) << "duplicates keep the dialog open";
    EXPECT_GT(prompts.History().size(), shownBefore);

    // Renaming the row to "Kunde" clears the duplicate. OK then closes, emits VariablesChanged
    // once, marks the document modified and sorts the variables: Anlage, Kunde, zweig.
    setCell(grid, 2, 0, QStringLiteral("Kunde"));
    setCell(grid, 2, 1, QStringLiteral("ACME"));
    int changed = 0;
    QObject::connect(&dlg, &TUserVariablesDlg::VariablesChanged, [&changed] { ++changed; });
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(doc.Modified);
    ASSERT_EQ(doc.UserVariables.size(), 3);
    EXPECT_EQ(doc.UserVariables[1].Name, QStringLiteral("Kunde")) << "kept sorted by name";
    EXPECT_EQ(t.ShownText, QStringLiteral("A1/ACME")) << "texts are expanded again";

    // Cancel restores the variables as they were on opening.
    dlg.Prepare();
    dlg.show();
    // The edit to Anlage's value is dropped by Cancel.
    setCell(grid, 0, 1, QStringLiteral("changed"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
    EXPECT_EQ(doc.UserVariables[0].Value, QStringLiteral("A1"));

    // The text input dialog offers the document's variables.
    TTextInputDlg input;
    // UseDocument makes the input dialog list the document's variable names, in the document's
    // sorted order.
    input.UseDocument(doc);
    EXPECT_EQ(
        input.UserVariableNames(),
        (QStringList{QStringLiteral("Anlage"), QStringLiteral("Kunde"), QStringLiteral("zweig")}));
}

// Only the file's own byte-order mark is taken off: a constant that begins with the mark's
// character, in any encoding, comes back as it was saved.
TEST(TextConstants, AMarkAtTheStartOfTheFirstLineIsText) {
    // U+FEFF as the first character of the first constant, the same character as the byte-order
    // mark.
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("K1");
    const QStringList list{marked, QStringLiteral("zeta")};
    // A save and decode round trip keeps the leading character: only the one mark that encoding
    // adds is taken off.
    EXPECT_EQ(DecodeTextFileLines(EncodeTextConstants(list)), list);
    // Nine bytes: two UTF-8 marks of three bytes each, then "K1" and LF. Only the first mark is
    // the file's.
    EXPECT_EQ(DecodeTextFileLines(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFK1\n", 9)), QStringList{marked});
    // Two big-endian marks, then 'K' and '1' as two-byte units, eight bytes in all. The literal is
    // split so that '1' is not read as part of the octal escape \0.
    EXPECT_EQ(DecodeTextFileLines(QByteArray("\xFE\xFF\xFE\xFF\0K\0" "1", 8)), QStringList{marked});
    // A single mark is the file's own, so "K1" comes back without it.
    EXPECT_EQ(DecodeTextFileLines(QByteArray("\xEF\xBB\xBFK1", 5)), QStringList{QStringLiteral("K1")});
}
