// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"
#include "fixture.h"

#include "platform/config.h"
#include "platform/messages.h"
#include "support/ownerexpect.h"

#include <QFileInfo>

namespace {

// A window stand-in that answers the document's dialogs from a script and notes its calls.
class TScriptedHost : public TDocumentHost {
public:
    QStringList SaveNames; // answers of the "Save as" dialog, in order; empty: Cancel
    // Holds the folder argument of every save dialog call in call order, including calls that the
    // script answers with Cancel.
    QStringList AskedFolders;
    // These sheet indices are returned unchanged from every ChooseSheets call until a test assigns
    // new ones.
    std::vector<int> Chosen;
    // Records the title of the last ChooseSheets call so a test can tell which command opened the
    // choice.
    int ChooseTitle = 0;
    int SheetsChangedCalls = 0;
    // The folder is noted before answering so that even a cancelled dialog is recorded. takeFirst
    // consumes one answer per call, so a second dialog gets the next name or, once the list is
    // empty, an empty string.
    QString ChooseSaveFileName(const QString&, const QString& folder) override {
        AskedFolders.append(folder);
        return SaveNames.isEmpty() ? QString() : SaveNames.takeFirst();
    }
    // Both offered lists are ignored; the answer is whatever the test put in Chosen.
    std::vector<int> ChooseSheets(int title, const std::vector<int>&, const std::vector<int>&) override {
        ChooseTitle = title;
        return Chosen;
    }
    void SheetsChanged() override { ++SheetsChangedCalls; }
};

// The fixture owns one scripted host that every document wired through MakeSheets shares. Its
// lists and counters persist across the cases of a loop unless a test clears them, as the
// save-question test does with SaveNames.
class Documents : public DocumentFixture {
protected:
    TScriptedHost host;

    // A document of `n` sheets named A, B, C, ... as if just opened.
    void MakeSheets(TDocument& doc, int n) {
        // The host is attached before New so that the first sheet already comes from the host's
        // sheet factory and any dialog New opens is answered by the script.
        doc.Host = &host;
        doc.New();
        // Starts at 1 because New already leaves one sheet, so the document ends with exactly n
        // sheets.
        for (int i = 1; i < n; ++i) doc.CreateSheet(false);
        // Names are single letters counted from 'A': for n = 4 the sheets are A, B, C, D, which is
        // what Names prints and the cases compare against.
        for (int i = 0; i < n; ++i) doc.Sheet(i).SheetName = QString(QChar('A' + i));
        // Creating and renaming sheets sets the modified flag, so it is reset here and every test
        // starts from an unmodified document; MovingSheets relies on this to tell a real move from
        // a refused one.
        doc.Modified = false;
    }
    // Joins the sheet names in index order with commas and no trailing separator, e.g. "A,B,C" for
    // three fresh sheets.
    static QString Names(const TDocument& doc) {
        QString s;
        for (int i = 0; i < doc.SheetCount(); ++i) s += (i ? "," : "") + doc.Sheet(i).SheetName;
        return s;
    }
};

} // namespace

TEST_F(Documents, CaptionsAndTabTexts) {
    TDocument doc;
    MakeSheets(doc, 3);
    // A user variable named "Anlage" fills the placeholder "<ANLAGE>" below, so the placeholder
    // match ignores letter case.
    doc.UserVariables = {{"Anlage", "Halle 3"}};
    doc.Sheet(2).SheetName = "Plan";
    doc.Sheet(1).SheetName = "Teil <ANLAGE>";
    // A tab text pads the caption with two spaces on each side.
    EXPECT_EQ(doc.TabText(2), "  Plan  ");
    // Placeholders are replaced only in the displayed caption; the stored name keeps its markup,
    // as the next check shows.
    EXPECT_EQ(doc.SheetCaption(1), "Teil Halle 3");
    EXPECT_EQ(doc.Sheet(1).SheetName, "Teil <ANLAGE>"); // stored unchanged
    // With the second argument set, the caption is prefixed with the one-based sheet number, so
    // index 2 reads "3: ".
    EXPECT_EQ(doc.SheetCaption(2, true), "3: Plan");
    // This flag puts the same numbering into the tab text.
    doc.SheetPageNumbers = true;
    EXPECT_EQ(doc.TabText(2), "  3: Plan  ");
    // A reserve sheet's tab drops the name and shows only the number in parentheses.
    doc.Sheet(2).ReserveSheet = true;
    EXPECT_EQ(doc.TabText(2), "  (3)  ");

    // An untitled document has no bracketed file part in the window caption.
    EXPECT_EQ(doc.WindowCaption(), "Kavro 8.0");
    doc.FileName = "/tmp/x.kav8";
    EXPECT_EQ(doc.WindowCaption(), "Kavro 8.0 - [/tmp/x.kav8]");
    // The viewer configuration inserts " - Viewer" before the file part. It is switched back at
    // the end so that later tests run in the editor configuration.
    SetViewerConfiguration(true);
    EXPECT_EQ(doc.WindowCaption(), "Kavro 8.0 - Viewer - [/tmp/x.kav8]");
    SetViewerConfiguration(false);
}

TEST_F(Documents, NewSheetsTakeTheSheetDefaultsAndTheDefaultFormSheet) {
    // This prepares a form sheet file holding a single form-layer shape with value 5.
    TDocument form;
    form.New();
    AddShape(form.Sheet(0), 5, true);
    ASSERT_TRUE(form.SaveFormSheet(Path("default.sbk")));

    TDocument doc;
    // The sheet defaults are set before New because New reads them when it makes the first sheet.
    doc.Settings.NewSheetWidth = 420;
    doc.Settings.NewSheetHeight = 297;
    doc.Settings.NewSheetGrid = 25;
    doc.Settings.DefaultFormSheet = Path("default.sbk");
    doc.New();
    const TSheet& sheet = doc.Sheet(0);
    EXPECT_EQ(sheet.SheetName, GetMessage(5077));
    EXPECT_EQ(sheet.SheetWidth, 420);
    EXPECT_EQ(sheet.SheetHeight, 297);
    EXPECT_EQ(sheet.GridSize, 25);
    // Only the form-layer element of the saved form sheet reaches the new sheet.
    EXPECT_EQ(Values(sheet), std::vector<qint32>{5});
    EXPECT_FALSE(doc.Modified); // applying the default form sheet is no change

    // A default form sheet that cannot be read is reported once and forgotten.
    Write("broken.sbk", TBytes().i32(-80).i32(0).i32(3).u8(99));
    doc.Settings.DefaultFormSheet = Path("broken.sbk");
    // Appending a sheet applies the default form sheet again, which makes the read error appear
    // here.
    doc.AppendNewSheet();
    // The broken path is cleared, so later new sheets do not ask again.
    EXPECT_TRUE(doc.Settings.DefaultFormSheet.isEmpty());
    EXPECT_EQ(prompts.History().size(), 1);
    // The sheet is still added, only without elements.
    EXPECT_TRUE(doc.Sheet(1).Elements.empty());
}

TEST_F(Documents, MovingSheets) {
    // Each case gives the shown sheet, the move, the expected order and whether MoveCurrentSheet
    // reports a move. For example, "second to last" takes B from index 1 to index 3, giving
    // A,C,D,B.
    struct Case {
        const char* name;
        int current;
        TDocument::TSheetMove move;
        const char* order;
        bool moved;
    } cases[] = {
        {"first to the left", 0, TDocument::TSheetMove::Left, "A,B,C,D", false},
        {"last to the right", 3, TDocument::TSheetMove::Right, "A,B,C,D", false},
        {"first to first", 0, TDocument::TSheetMove::First, "A,B,C,D", false},
        {"second to the left", 1, TDocument::TSheetMove::Left, "B,A,C,D", true},
        {"second to the right", 1, TDocument::TSheetMove::Right, "A,C,B,D", true},
        {"third to first", 2, TDocument::TSheetMove::First, "C,A,B,D", true},
        {"second to last", 1, TDocument::TSheetMove::Last, "A,C,D,B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDocument doc;
        MakeSheets(doc, 4);
        doc.ShowSheet(c.current);
        // The pointer is taken before the move so the test can confirm that moving reorders the
        // existing sheet objects and keeps the moved one current.
        TSheet* shown = doc.CurrentSheet();
        EXPECT_EQ(doc.MoveCurrentSheet(c.move), c.moved);
        EXPECT_EQ(Names(doc), c.order);
        // A refused move at either end must leave the modified flag alone.
        EXPECT_EQ(doc.Modified, c.moved);
        EXPECT_EQ(doc.CurrentSheet(), shown);
    }
}

TEST_F(Documents, CopyingASheetThreeTimesBeforeSheetTwo) {
    TDocument doc;
    MakeSheets(doc, 3);
    AddShape(doc.Sheet(0), 42);
    // Copies sheet 0 three times, inserting before index 1, so the copies take indices 1, 2 and 3
    // and the original B and C move to 4 and 5.
    doc.CopySheet(0, 1, 3);
    // Each copy is named with a message text followed by the source name.
    const QString copy = GetMessage(5078) + " A";
    EXPECT_EQ(Names(doc), "A," + copy + "," + copy + "," + copy + ",B,C");
    EXPECT_EQ(Values(doc.Sheet(2)), std::vector<qint32>{42});
    // The copy holds its own element objects, not pointers shared with the source.
    EXPECT_NE(doc.Sheet(2).Elements[0].get(), doc.Sheet(0).Elements[0].get());
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.CurrentIndex(), 3); // the last copy is shown
    // After copying, no loading state and no component or text register entries may be left
    // behind.
    EXPECT_FALSE(doc.IsLoading());
    EXPECT_TRUE(ComponentRegister().empty());
    EXPECT_TRUE(LoadedTextRegister().empty());
    ExpectOwnersKept(doc);
}

TEST_F(Documents, CopiedTextsGetIdentitiesOfTheirOwnAndKeepTheirLinks) {
    TDocument doc;
    MakeSheets(doc, 1);
    // The target has identity 1 and the link points at it. A third text on another sheet also
    // points at identity 1.
    auto target = std::make_unique<TTestText>();
    target->Text = "Ziel";
    target->Id = TestId(1);
    auto link = std::make_unique<TTestText>();
    link->Text = "Verweis";
    link->Id = TestId(2);
    link->LinkTarget = TestId(1);
    auto outside = std::make_unique<TTestText>(); // links into the original sheet
    outside->Id = TestId(3);
    outside->LinkTarget = TestId(1);
    doc.Sheet(0).Elements.push_back(std::move(target));
    doc.Sheet(0).Elements.push_back(std::move(link));
    TSheet& other = doc.CreateSheet(false);
    other.Elements.push_back(std::move(outside));
    // Copies sheet 0 once and inserts it before index 2, which puts the copy after the other sheet
    // at index 1.
    doc.CopySheet(0, 2, 1);
    auto text = [&](int s, int i) { return dynamic_cast<TTestText*>(doc.Sheet(s).Elements[size_t(i)].get()); };
    TTestText* copiedTarget = text(2, 0);
    TTestText* copiedLink = text(2, 1);
    EXPECT_NE(copiedTarget->Id, TestId(1));
    EXPECT_NE(copiedLink->Id, TestId(2));
    // Links inside the copied sheet are redirected to the copied target's new identity.
    EXPECT_EQ(copiedLink->LinkTarget, copiedTarget->Id);
    // A link from outside the copied sheet keeps pointing at the original.
    EXPECT_EQ(text(1, 0)->LinkTarget, TestId(1)); // the original's links stay as they were
    EXPECT_EQ(text(0, 1)->LinkTarget, TestId(1));
    ExpectOwnersKept(doc);
}

TEST_F(Documents, DeletingSheets) {
    TDocument doc;
    MakeSheets(doc, 1);
    // The only sheet cannot be deleted. An information message appears and no question is asked.
    EXPECT_FALSE(doc.DeleteCurrentSheet());
    ASSERT_EQ(prompts.Texts(), QStringList{GetMessage(5001)});
    EXPECT_EQ(prompts.History()[0].Request.Icon, TPromptIcon::Information);

    MakeSheets(doc, 3);
    prompts.Clear();
    doc.ShowSheet(2);
    // The answer is queued before the call that asks, and the same pattern is used throughout.
    prompts.Answer(TPromptResult::No);
    EXPECT_FALSE(doc.DeleteCurrentSheet());
    // The question quotes the sheet name and ends with " ?".
    EXPECT_EQ(prompts.Texts(), QStringList{GetMessage(5000) + " \"C\" ?"});
    EXPECT_EQ(doc.SheetCount(), 3);
    EXPECT_FALSE(doc.Modified);

    prompts.Answer(TPromptResult::Yes);
    EXPECT_TRUE(doc.DeleteCurrentSheet());
    EXPECT_EQ(Names(doc), "A,B");
    // When the deleted sheet was the last one, the sheet before it becomes current.
    EXPECT_EQ(doc.CurrentSheet()->SheetName, "B"); // the one before the deleted last sheet
    EXPECT_TRUE(doc.Modified);
    // The history must drop the deleted sheet, so every remaining entry is still found in the
    // document.
    for (TSheet* s : doc.SheetHistory()) EXPECT_GE(doc.IndexOf(s), 0);

    doc.ShowSheet(0);
    prompts.Answer(TPromptResult::Yes);
    EXPECT_TRUE(doc.DeleteCurrentSheet());
    // Deleting index 0 of A,B shows B, which has moved into index 0.
    EXPECT_EQ(doc.CurrentSheet()->SheetName, "B"); // the sheet now at the same index
    EXPECT_TRUE(!doc.PreviousSheet() || doc.IndexOf(doc.PreviousSheet()) >= 0); // never dangling
}

TEST_F(Documents, SortingAndTheSheetHistory) {
    TDocument doc;
    MakeSheets(doc, 7);
    // Shows A through F and then B again. Because B is current and was already listed, its older
    // entry goes, leaving five entries with the latest previous sheet, F, first.
    for (int i : {0, 1, 2, 3, 4, 5, 1}) doc.ShowSheet(i);
    ASSERT_EQ(doc.SheetHistory().size(), 5u);
    EXPECT_EQ(doc.SheetHistory()[0]->SheetName, "F"); // B was in the list already
    EXPECT_EQ(doc.PreviousSheet()->SheetName, "F");

    // The new order must list every old index exactly once; otherwise nothing changes and false is
    // returned.
    EXPECT_FALSE(doc.SortSheets({0, 1, 2}));          // not every sheet
    EXPECT_FALSE(doc.SortSheets({0, 0, 1, 2, 3, 4, 5})); // not a permutation
    EXPECT_FALSE(doc.Modified);
    // Each position names the old index that goes there, so 6..0 reverses the sheets.
    EXPECT_TRUE(doc.SortSheets({6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Names(doc), "G,F,E,D,C,B,A");
    // The current sheet stays B, now at index 5.
    EXPECT_EQ(doc.CurrentSheet()->SheetName, "B");
    EXPECT_TRUE(doc.Modified);
}

TEST_F(Documents, SheetFiles) {
    TDocument source;
    MakeSheets(source, 2);
    source.UserVariables = {{"Neu", "1"}, {"Alt", "anders"}};
    source.ShowSheet(1);
    AddShape(source.Sheet(1), 9);
    // A sheet file holds the current sheet, here B with value 9, together with the document's user
    // variables.
    ASSERT_TRUE(source.SaveSheetFile(Path("b.blt")));
    // Saving a sheet file does not make the document modified.
    EXPECT_TRUE(source.Modified == false);

    TDocument doc;
    MakeSheets(doc, 3);
    doc.UserVariables = {{"Alt", "wert"}};
    // The queued No answers the clash on "Alt": the document keeps "wert", and "Neu" is added
    // without a question.
    prompts.Answer(TPromptResult::No);
    // The loaded sheet lands at index 1 and pushes the original B and C back.
    ASSERT_TRUE(doc.LoadSheetFile(Path("b.blt"), 1)); // "Nach" sheet 1
    EXPECT_EQ(Names(doc), "A,B,B,C");
    EXPECT_EQ(Values(doc.Sheet(1)), std::vector<qint32>{9});
    EXPECT_EQ(doc.CurrentIndex(), 1);
    EXPECT_TRUE(doc.Modified);
    // New variables are appended after the existing ones.
    EXPECT_EQ(doc.UserVariables, (TUserVariables{{"Alt", "wert"}, {"Neu", "1"}}));
    EXPECT_EQ(prompts.History().size(), 1);
    ExpectOwnersKept(doc);

    // A failed load moves nothing; a sheet file that is no Kavro file adds an empty sheet.
    doc.Modified = false;
    // Before this call there are four sheets. The failed load still leaves a fifth, not at index
    // 0, and the modified flag is unchanged.
    EXPECT_FALSE(doc.LoadSheetFile(Write("bad.blt", "nonsense"), 0));
    EXPECT_EQ(doc.SheetCount(), 5);
    EXPECT_EQ(doc.Sheet(0).SheetName, "A");
    EXPECT_FALSE(doc.Modified);
}

TEST_F(Documents, FormSheetsAreReplacedOnlyByACompletelyReadFile) {
    TDocument doc;
    MakeSheets(doc, 3);
    // Sheet i holds a normal shape with value 10*i and a form shape with value 10*i+1.
    for (int i = 0; i < 3; ++i) {
        AddShape(doc.Sheet(i), 10 * i);
        AddShape(doc.Sheet(i), 10 * i + 1, true);
    }
    doc.ShowSheet(2);
    TDocument form;
    form.New();
    AddShape(form.Sheet(0), 99, true);
    ASSERT_TRUE(form.SaveFormSheet(Path("new.sbk")));
    // A form sheet file with one readable form shape followed by an unknown type byte, so the file
    // cannot be read completely.
    Write("broken.sbk", TBytes().i32(-80).i32(0).i32(1).raw(ShapeEntry(98, true)).u8(42));

    // The scripted choice limits the load to sheets 0 and 1.
    host.Chosen = {0, 1};
    EXPECT_TRUE(doc.LoadFormSheetCommand(Path("new.sbk")));
    EXPECT_EQ(host.ChooseTitle, 5050);
    // The old form element 1 is replaced by 99, which is placed before the normal element. Sheet
    // 2, which was not chosen, keeps 20 and 21.
    EXPECT_EQ(Values(doc.Sheet(0)), (std::vector<qint32>{99, 0}));
    EXPECT_EQ(Values(doc.Sheet(1)), (std::vector<qint32>{99, 10}));
    EXPECT_EQ(Values(doc.Sheet(2)), (std::vector<qint32>{20, 21}));
    // The shown sheet does not change when form sheets are loaded.
    EXPECT_EQ(doc.CurrentIndex(), 2);

    // The direct call takes the sheet indices and opens no choice dialog.
    EXPECT_FALSE(doc.LoadFormSheet(Path("broken.sbk"), {2}));
    EXPECT_EQ(Values(doc.Sheet(2)), (std::vector<qint32>{20, 21})); // the old one stays
    ExpectOwnersKept(doc);
    ASSERT_EQ(prompts.History().size(), 1);
    // The failure is reported once with the damaged-file text for that path.
    EXPECT_EQ(prompts.History()[0].Request.Text, DamagedFileText(Path("broken.sbk")));

    // Removal asks first, then takes the form sheets of the chosen sheets.
    prompts.Clear();
    doc.Modified = false;
    // Every sheet still has a form element, so all three are offered.
    EXPECT_EQ(doc.SheetsWithFormSheet(), (std::vector<int>{0, 1, 2}));
    host.Chosen = {0, 2};
    prompts.Answer(TPromptResult::Yes);
    // Removal asks for confirmation first, and the queued Yes lets it go on.
    EXPECT_TRUE(doc.RemoveFormSheetCommand());
    EXPECT_EQ(host.ChooseTitle, 5051);
    EXPECT_EQ(prompts.Texts(), QStringList{GetMessage(5028)});
    EXPECT_EQ(Values(doc.Sheet(0)), std::vector<qint32>{0});
    EXPECT_EQ(Values(doc.Sheet(2)), std::vector<qint32>{20});
    EXPECT_TRUE(doc.Modified);
    ExpectOwnersKept(doc);
    // Removing sheet 1's form sheet as well leaves no sheet that has one.
    host.Chosen = {1};
    prompts.Answer(TPromptResult::Yes);
    doc.RemoveFormSheetCommand();
    prompts.Clear();
    // With nothing left to remove, the command returns false and shows a message.
    EXPECT_FALSE(doc.RemoveFormSheetCommand());
    EXPECT_EQ(prompts.Texts(), QStringList{GetMessage(5045)});
}

TEST_F(Documents, FormSheetEditingGathersTheFormLayerFirst) {
    TDocument doc;
    MakeSheets(doc, 1);
    AddShape(doc.Sheet(0), 1);
    AddShape(doc.Sheet(0), 2, true);
    AddShape(doc.Sheet(0), 3);
    AddShape(doc.Sheet(0), 4, true);
    doc.ToggleFormSheetEditing();
    EXPECT_TRUE(doc.Sheet(0).FormSheetEditing);
    // Switching editing on moves the form-layer elements to the front in their previous order:
    // 1,2,3,4 with 2 and 4 on the form layer becomes 2,4,1,3.
    EXPECT_EQ(Values(doc.Sheet(0)), (std::vector<qint32>{2, 4, 1, 3}));
    doc.ToggleFormSheetEditing();
    EXPECT_FALSE(doc.Sheet(0).FormSheetEditing);
}

TEST_F(Documents, TheSaveQuestionGoesOnOnlyWhenTheChangesAreSafe) {
    // A plain file named "blocker" makes "blocker/x.kav8" unwritable, because its folder is a
    // file.
    Write("blocker", "a file where a folder should be");
    struct Case {
        const char* name;
        bool titled;
        TPromptResult answer;
        QString saveAsName; // the "Save as" dialog's answer for an untitled document
        bool goesOn;
    } cases[] = {
        {"No", true, TPromptResult::No, {}, true},
        {"Cancel", true, TPromptResult::Cancel, {}, false},
        {"Yes and the save works", true, TPromptResult::Yes, {}, true},
        {"Yes and Save as is cancelled", false, TPromptResult::Yes, {}, false},
        {"Yes and Save as fails", false, TPromptResult::Yes, "blocker/x.kav8", false},
        {"Yes and Save as works", false, TPromptResult::Yes, "saved.kav8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        TDocument doc;
        MakeSheets(doc, 2);
        if (c.titled) doc.FileName = Path("plan.kav8");
        // Answers left over from an earlier case are dropped, so an untitled save dialog cancels
        // unless the case supplies a name.
        host.SaveNames.clear();
        if (!c.saveAsName.isEmpty()) host.SaveNames = {Path(c.saveAsName)};
        // MakeSheets cleared the modified flag, so the single undo step alone is what counts as a
        // change here.
        doc.Sheet(1).SetUndoHistory(std::make_unique<TFakeUndo>(1)); // an unsaved edit
        prompts.Answer(c.answer);
        EXPECT_EQ(doc.New(), c.goesOn);
        // A titled document is named in the question by its file name only, without the folder.
        EXPECT_EQ(prompts.History()[0].Request.Text,
                  c.titled ? GetMessage(5013) + " \"plan.kav8\"" : GetMessage(5012));
        EXPECT_EQ(prompts.History()[0].Request.Buttons, TPromptButtons::YesNoCancel);
        if (c.goesOn) {
            // Going on replaces the document with one untitled sheet and no changes.
            EXPECT_EQ(doc.SheetCount(), 1);
            EXPECT_FALSE(doc.HasChanges());
            EXPECT_TRUE(doc.FileName.isEmpty());
        } else {
            EXPECT_EQ(doc.SheetCount(), 2); // nothing lost
            EXPECT_TRUE(doc.HasChanges());
        }
    }
    // Without changes nothing is asked.
    prompts.Clear();
    TDocument clean;
    MakeSheets(clean, 1);
    // An unchanged document goes on at once, without a prompt.
    EXPECT_TRUE(clean.New());
    EXPECT_TRUE(prompts.History().isEmpty());
}

TEST_F(Documents, OpenSaveAndTheRecentFiles) {
    TDocument doc;
    MakeSheets(doc, 2);
    host.SaveNames = {Path("first.kav8")};
    // An untitled document has no name to save under, so the save dialog takes the scripted
    // answer.
    ASSERT_TRUE(doc.Save()); // untitled: Save as
    EXPECT_EQ(doc.FileName, Path("first.kav8"));
    EXPECT_EQ(doc.Settings.RecentFiles, QStringList{Path("first.kav8")});
    // The folder of the saved file becomes the document folder, including a trailing slash.
    EXPECT_EQ(doc.Settings.DocumentFolder, dir.path() + "/");
    // Nine more saves make ten names in all. The list keeps only kMaxRecentFiles of them, newest
    // first.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(doc.SaveAs(Path(QStringLiteral("f%1.kav8").arg(i))));
    EXPECT_EQ(doc.Settings.RecentFiles.size(), kMaxRecentFiles);
    EXPECT_EQ(doc.Settings.RecentFiles.first(), Path("f8.kav8"));

    TDocument other;
    other.Host = &host;
    // The settings are copied so the second document starts with the same recent list.
    other.Settings = doc.Settings;
    ASSERT_TRUE(other.Open(Path("f3.kav8")));
    EXPECT_EQ(other.Settings.RecentFiles.first(), Path("f3.kav8"));
    EXPECT_EQ(other.SheetCount(), 2);
    // Opening with the default settings first writes a byte-identical copy named "Backup_of_" plus
    // the file name into the same folder.
    EXPECT_TRUE(QFileInfo::exists(Path("Backup_of_f3.kav8")));
    EXPECT_EQ(Read(Path("Backup_of_f3.kav8")), Read(Path("f3.kav8")));

    QFile::remove(Path("f5.kav8"));
    // Pruning drops every entry whose file no longer exists.
    other.PruneRecentFiles();
    EXPECT_FALSE(other.Settings.RecentFiles.contains(Path("f5.kav8")));
    // Opening a missing recent file fails.
    EXPECT_FALSE(other.OpenRecent(Path("f5.kav8")));

    // A failed open leaves an untitled document with one empty sheet.
    EXPECT_FALSE(other.Open(Write("junk.kav8", "junk")));
    EXPECT_TRUE(other.FileName.isEmpty());
    EXPECT_EQ(other.SheetCount(), 1);

    // Without the backup setting no copy is made.
    TDocument plain;
    plain.Settings.BackupOnOpen = false;
    ASSERT_TRUE(plain.Open(Path("f4.kav8")));
    EXPECT_FALSE(QFileInfo::exists(Path("Backup_of_f4.kav8")));
}

TEST_F(Documents, Templates) {
    QDir(dir.path()).mkdir("Vorlagen");
    TDocument doc;
    MakeSheets(doc, 2);
    doc.Settings.TemplateFolder = Path("Vorlagen/");
    doc.FileName = Path("own.kav8");
    doc.Modified = true;
    int clears = 0;
    // An undo history with two steps and a counter that records whenever it is cleared.
    doc.Sheet(0).SetUndoHistory(std::make_unique<TFakeUndo>(2, &clears));
    // The template name has no extension; the saved file below gets ".kav8" added.
    host.SaveNames = {Path("Vorlagen/schaltschrank")};
    ASSERT_TRUE(doc.SaveAsTemplate());
    // The save dialog opens in the template folder.
    EXPECT_EQ(host.AskedFolders, QStringList{Path("Vorlagen/")});
    EXPECT_TRUE(QFileInfo::exists(Path("Vorlagen/schaltschrank.kav8")));
    // The document's own file was not saved: it stays modified, with its name and history.
    EXPECT_EQ(doc.FileName, Path("own.kav8"));
    EXPECT_TRUE(doc.Modified);
    // The undo history was not cleared, because the document itself was not saved.
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(doc.Settings.RecentFiles.isEmpty()); // inside the templates folder
    // TemplateFiles lists the template files found in the template folder.
    EXPECT_EQ(doc.TemplateFiles(), QStringList{Path("Vorlagen/schaltschrank.kav8")});

    TDocument fresh;
    fresh.Host = &host;
    fresh.Settings = doc.Settings;
    // The document folder is changed so the next check can show that opening a template leaves it
    // alone.
    fresh.Settings.DocumentFolder = "/somewhere/";
    ASSERT_TRUE(fresh.NewFromTemplate(Path("Vorlagen/schaltschrank.kav8")));
    EXPECT_EQ(fresh.SheetCount(), 2);
    EXPECT_TRUE(fresh.FileName.isEmpty());
    EXPECT_EQ(fresh.Settings.DocumentFolder, "/somewhere/");
    // Templates are opened without a backup copy.
    EXPECT_FALSE(QFileInfo::exists(Path("Vorlagen/Backup_of_schaltschrank.kav8")));
    // Save now asks for a name.
    host.AskedFolders.clear();
    // The scripted answers were used up by the template save, so this dialog cancels and Save
    // fails.
    EXPECT_FALSE(fresh.Save());
    EXPECT_EQ(host.AskedFolders.size(), 1);
    // A template file that does not exist cannot be opened.
    EXPECT_FALSE(fresh.NewFromTemplate(Path("Vorlagen/gone.kav8")));
}

TEST_F(Documents, TheKav8ExtensionRule) {
    // Each case gives the starting file name, whether a ".kav8" file already exists, the name the
    // save must end with, and whether the starting file must still exist afterwards.
    struct Case {
        const char* name;
        QString file;
        bool existing8;
        QString want;
        bool oldRemains;
    } cases[] = {
        {".kav is renamed", "a.kav", false, "a.kav8", false},
        {".KAV8 is kept", "b.KAV8", false, "b.KAV8", true},
        {"no rename over an existing .kav8", "c.kav", true, "c.kav8", true},
        {"no extension", "d", false, "d.kav8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDocument doc;
        MakeSheets(doc, 1);
        Write(c.file, "old content");
        // completeBaseName of "c.kav" is "c", so this writes c.kav8 next to it.
        if (c.existing8) Write(QFileInfo(c.file).completeBaseName() + ".kav8", "other");
        doc.FileName = Path(c.file);
        ASSERT_TRUE(doc.Save());
        EXPECT_EQ(doc.FileName, Path(c.want));
        // The saved file begins with the length byte 7 and "KAVRO80".
        EXPECT_TRUE(Read(Path(c.want)).startsWith("\x07KAVRO80"));
        EXPECT_EQ(QFileInfo::exists(Path(c.file)), c.oldRemains);
        // When a .kav8 file already exists, the save goes to that .kav8, and the .kav file is kept
        // untouched.
        if (c.existing8) EXPECT_EQ(Read(Path(c.file)), "old content");
    }
}

TEST_F(Documents, AutosaveKeepsTheUnsavedState) {
    TDocument doc;
    MakeSheets(doc, 1);
    // An untitled document has no name to derive the autosave file from, so Autosave returns
    // false.
    EXPECT_FALSE(doc.Autosave()); // untitled
    doc.FileName = Path("plan.kav8");
    doc.Modified = true;
    int clears = 0;
    doc.Sheet(0).SetUndoHistory(std::make_unique<TFakeUndo>(1, &clears));
    // The autosave writes plan.bak next to the document's file and never the file itself.
    ASSERT_TRUE(doc.Autosave());
    EXPECT_TRUE(QFileInfo::exists(Path("plan.bak")));
    EXPECT_FALSE(QFileInfo::exists(Path("plan.kav8")));
    // Autosaving leaves the modified flag, the undo history and the file name as they were.
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(doc.HasChanges());
    EXPECT_EQ(doc.FileName, Path("plan.kav8"));

    TDocument fromBak;
    ASSERT_TRUE(fromBak.Open(Path("plan.bak")));
    EXPECT_FALSE(fromBak.Autosave()); // a document opened from a .bak is never autosaved
    EXPECT_FALSE(QFileInfo::exists(Path("plan.bak.bak")));

    // Autosave is refused in the viewer configuration and on a component editor sheet.
    SetViewerConfiguration(true);
    EXPECT_FALSE(doc.Autosave());
    SetViewerConfiguration(false);
    doc.Sheet(0).ComponentEditorSheet = true;
    EXPECT_FALSE(doc.Autosave());
}

// The host decides what kind of sheet a document holds; every way of adding sheets asks it.
TEST_F(Documents, SheetsComeFromTheHostsFactory) {
    // An empty subclass, so the check can tell the host's sheets from plain ones.
    struct TMarkedSheet : TSheet {};
    struct TFactoryHost : TScriptedHost {
        int Made = 0;
        // Counts every sheet the document requests from the host.
        std::unique_ptr<TSheet> MakeSheet() override {
            ++Made;
            return std::make_unique<TMarkedSheet>();
        }
    } factory;
    TDocument plain;
    plain.New();
    // Without a host the document makes plain TSheet objects.
    EXPECT_EQ(typeid(plain.Sheet(0)), typeid(TSheet)) << "no host: a plain sheet";

    TDocument doc;
    doc.Host = &factory;
    doc.New();
    doc.AppendNewSheet();
    doc.CopySheet(0, 2, 2);
    const QString file = Path("two.kav8");
    ASSERT_TRUE(SaveDocumentFile(doc, file, FileKind::Document));
    ASSERT_TRUE(doc.Open(file, false));
    // The first four come from New (1), AppendNewSheet (1) and two copies (2). Reopening the
    // four-sheet file makes the other four.
    EXPECT_EQ(factory.Made, 4 + 4);
    for (int i = 0; i < doc.SheetCount(); ++i)
        EXPECT_NE(dynamic_cast<TMarkedSheet*>(&doc.Sheet(i)), nullptr) << i;
}
