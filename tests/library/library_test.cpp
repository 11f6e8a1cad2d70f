// SPDX-License-Identifier: GPL-3.0-or-later
// The library page model: names in three languages, page file names, the tree scan with its
// folder renames, stepping, loading with recovery, the page filter, page operations and copying
// components of a sheet into the page.
#include "libfixture.h"

#include "elements/group.h"
#include "library/library.h"
#include "library/libtext.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "support/ownerexpect.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Binds the library to the page it edits, scripts the prompts, and answers every page-name
// question with "Typed" while recording the preset it was offered.
class Library : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    TScriptedPrompt prompts;
    TScopedPrompts scope{prompts};
    TSheet page;
    // Declared after page, so page exists before the library is built on it.
    TLibrary lib{page};
    QStringList askedNames;

    void SetUp() override {
        SetInterfaceLanguage(LangEnglish);
        // Root ends in a slash, so file names are appended directly.
        root = dir.path() + u'/';
        lib.Root = root;
        lib.AskPageName = [this](int, const QString& preset) -> std::optional<QString> {
            askedNames << preset;
            return QStringLiteral("Typed");
        };
    }
    // ExpectOwnersKept runs on the page after each test; the language goes back to German, the one
    // the other fixtures start from.
    void TearDown() override {
        ExpectOwnersKept(page);
        SetInterfaceLanguage(LangGerman);
    }

    // Captions are trimmed before comparing, so any padding around them does not count.
    QStringList captions(const std::vector<TLibEntry>& level) {
        QStringList out;
        for (const TLibEntry& e : level)
            out << e.Caption.trimmed();
        return out;
    }
};

// Parts are separated by CR, indexed 0 German, 1 English, 2 French. Text without CR serves every
// language, but text with only one CR yields empty English and French: "Relais\rRelay" gives
// "Relais", "", "".
TEST(LibraryText, LanguagePartsReadAndWritten) {
    const QString cr(u'\r');
    struct Case {
        const char* name;
        QString text;
        QString de, en, fr;
    } cases[] = {
        {"no CR: the same in all", "Relais", "Relais", "Relais", "Relais"},
        {"one CR: English and French empty", "Relais" + cr + "Relay", "Relais", "", ""},
        {"three parts", "Relais" + cr + "Relay" + cr + "Relais FR", "Relais", "Relay", "Relais FR"},
        {"empty parts", cr + cr, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LangPart(c.text, 0), c.de);
        EXPECT_EQ(LangPart(c.text, 1), c.en);
        EXPECT_EQ(LangPart(c.text, 2), c.fr);
    }
    // Plain text is first spread into all three slots, then index 1 is replaced: "Relais" becomes
    // "Relais\rRelay\rRelais".
    EXPECT_EQ(SetLangPart(QStringLiteral("Relais"), 1, QStringLiteral("Relay")),
              "Relais" + cr + "Relay" + cr + "Relais");
    // "A\rB" has one CR, so its B counts as no part; setting index 2 gives "A", empty, "C".
    EXPECT_EQ(SetLangPart("A" + cr + "B", 2, QStringLiteral("C")), "A" + cr + cr + "C");
}

// The part before "_UK=_" is German, the part after it English, and the part after "_FR=_" French.
// A name without the French marker yields no English, the same rule as LangPart applies to one CR.
TEST(LibraryText, FolderNamesInThreeLanguages) {
    const QString name = QStringLiteral("Schalter_UK=_Switches_FR=_Interrupteurs");
    EXPECT_EQ(FolderLangName(name, 0), "Schalter");
    EXPECT_EQ(FolderLangName(name, 1), "Switches");
    EXPECT_EQ(FolderLangName(name, 2), "Interrupteurs");
    EXPECT_EQ(FolderLangName(QStringLiteral("Schalter_UK=_Switches"), 1), QString());
}

// The result is the full path of the lowest unused LIBn.LIB starting at 1, not the highest plus
// one: with only LIB2.LIB present, LIB1.LIB is chosen.
TEST_F(Library, NewPageFileNameFillsTheFirstGap) {
    struct Case {
        const char* name;
        QStringList present;
        QString expected;
    } cases[] = {
        {"empty folder", {}, "LIB1.LIB"},
        {"1 present", {"LIB1.LIB"}, "LIB2.LIB"},
        {"gap at 2 before 3", {"LIB1.LIB", "LIB3.LIB"}, "LIB2.LIB"},
        {"only 2", {"LIB2.LIB"}, "LIB1.LIB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        for (const QString& f : c.present) {
            QFile file(folder.path() + u'/' + f);
            // Opening for writing creates an empty file; only the name matters here.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(NextPageFileName(folder.path()), folder.path() + u'/' + c.expected);
    }
}

TEST_F(Library, SummaryReadsNameAndCountOrTheDamagedLabel) {
    // The stored name has three CR-separated parts, and the English one is read.
    const QString good = WritePage(root + "a.lib", "Seite\rPage\rPage FR", 3);
    TPageSummary s = ReadPageSummary(good, LangEnglish);
    EXPECT_EQ(s.Name, "Page");
    EXPECT_EQ(s.Count, 3);

    QByteArray bytes = FileBytes(good);
    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"wrong magic", QByteArray("\x07XAVRO80   ") + bytes.mid(11)},
        {"name length 100", bytes.left(19) + QByteArray("\x64\0\0\0", 4) + bytes.mid(23)},
        {"cut short", bytes.left(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is truncated and rewritten for each damaged variant.
        QFile f(root + "bad.lib");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.data);
        f.close();
        s = ReadPageSummary(f.fileName(), LangEnglish);
        // Any unreadable file gets this fixed label instead of a name.
        EXPECT_EQ(s.Name, "* Corrupted *");
        EXPECT_FALSE(s.Readable());
    }
}

TEST_F(Library, ScanSortsLevelsAndRenamesLanguageFolders) {
    WritePage(root + "b.lib", "beta");
    WritePage(root + "a.LIB", "Alpha");
    WritePage(root + "Zz/c.lib", "gamma");
    QDir().mkpath(root + "Switches");
    // A folder named in three languages is renamed to its English part; as Switches already
    // exists, it becomes Switches_1.
    QDir().mkpath(root + "Schalter_UK=_Switches_FR=_Interrupteurs");
    // The hidden folder with its page and the text file are expected not to show among the
    // captions.
    QDir().mkpath(root + ".hidden");
    WritePage(root + ".hidden/x.lib", "hidden");
    QFile(root + "notes.txt").open(QIODevice::WriteOnly);

    lib.Rescan();
    ASSERT_TRUE(lib.Tree.RootExists);
    EXPECT_EQ(captions(lib.Tree.Entries),
              QStringList({"Alpha", "beta", "Switches", "Switches_1", "Zz"}));
    EXPECT_TRUE(QFileInfo(root + "Switches_1").isDir());
    EXPECT_FALSE(QFileInfo::exists(root + "Schalter_UK=_Switches_FR=_Interrupteurs"));
    EXPECT_EQ(lib.Tree.Entries[0].Count, 1);
    // The upper-case extension counts as a page file.
    EXPECT_EQ(FirstPageFile(lib.Tree), root + "a.LIB");
}

// A missing root makes Rescan return false with exactly one message, which ends with message 5020.
TEST_F(Library, MissingRootIsReported) {
    lib.Root = root + "none/";
    EXPECT_FALSE(lib.Rescan());
    ASSERT_EQ(prompts.Texts().size(), 1);
    EXPECT_TRUE(prompts.Texts()[0].endsWith(GetMessage(5020)));
}

TEST_F(Library, SteppingWalksTheLevelAndStopsAtItsEnds) {
    WritePage(root + "1.lib", "a");
    WritePage(root + "2.lib", "b");
    // A folder between the pages is passed over when stepping.
    QDir().mkpath(root + "c folder");
    WritePage(root + "c folder/3.lib", "c");
    WritePage(root + "4.lib", "d");
    // An empty name loads the first page of the root.
    lib.Restore(QString());
    EXPECT_EQ(lib.CurrentFile, root + "1.lib");
    struct Step {
        bool forward;
        QString expected;
    } steps[] = {{true, "2.lib"},  {true, "4.lib"},  {true, "4.lib"},
                 {false, "2.lib"}, {false, "1.lib"}, {false, "1.lib"}};
    for (const Step& s : steps) {
        lib.StepPage(s.forward);
        EXPECT_EQ(lib.CurrentFile, root + s.expected);
    }
}

// Groups are dissolved at any depth, their components are kept, loose rectangles are dropped, and
// every designator number is reset: M comes in with 7 and must leave with 0.
TEST_F(Library, FilterKeepsOnlyComponentsGroupsIncluded) {
    auto outer = std::make_unique<TGroup>();
    auto inner = std::make_unique<TGroup>();
    inner->Add(MakeComponent("K"));
    inner->Add(std::make_unique<TRectangle>(TRRect{0, 0, 5, 5}));
    outer->Add(std::move(inner));
    outer->Add(MakeComponent("F"));
    page.Elements.push_back(std::move(outer));
    page.Elements.push_back(std::make_unique<TRectangle>(TRRect{0, 0, 5, 5}));
    auto numbered = MakeComponent("M");
    numbered->SetDesignatorNumber(7);
    AddComponent(page, std::move(numbered));

    lib.ApplyPageFilter();
    QStringList kept;
    for (const auto& e : page.Elements) {
        ASSERT_EQ(e->TypeCode, etComponent);
        const auto& c = static_cast<const TComponent&>(*e);
        kept << c.Designator;
        EXPECT_EQ(c.DesignatorNumber, 0) << c.Designator.toStdString();
    }
    kept.sort();
    EXPECT_EQ(kept, QStringList({"F", "K", "M"}));
}

TEST_F(Library, DamagedPageIsReplacedOnlyAfterYes) {
    const QString path = WritePage(root + "LIB1.LIB", "Motors", 2);
    QByteArray bytes = FileBytes(path);
    bytes[19] = char(0x70); // an impossible name length: neither page nor summary can read it
    bytes[20] = char(0x70);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    lib.Rescan();

    // "No" leaves no page loaded and the damaged file byte for byte unchanged; the question starts
    // with the load error text.
    prompts.Answer(TPromptResult::No);
    lib.LoadPage(path);
    EXPECT_TRUE(lib.CurrentFile.isEmpty());
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_TRUE(prompts.Texts().last().startsWith("*** LOAD ERROR ***"));

    // "Yes" replaces the file with an empty page named "New", which is saved right away, as the
    // summary read from disk shows.
    prompts.Answer(TPromptResult::Yes);
    lib.LoadPage(path);
    EXPECT_EQ(lib.CurrentFile, path);
    EXPECT_EQ(page.SheetName, "New");
    EXPECT_TRUE(page.Elements.empty());
    const TPageSummary s = ReadPageSummary(path, LangEnglish);
    EXPECT_EQ(s.Name, "New");
    EXPECT_EQ(s.Count, 0);
}

TEST_F(Library, FileThatIsNoPageIsNeverOverwritten) {
    const QString path = root + "foreign.lib";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some text, no page at all");
    f.close();
    // A file without the page format only gives message 5005; it is never offered for replacement.
    lib.LoadPage(path);
    EXPECT_TRUE(prompts.Texts().last().endsWith(GetMessage(5005)));
    AddComponent(page, MakeComponent("X"));
    // Even after an edit the foreign file keeps its bytes.
    lib.PageEdited();
    EXPECT_EQ(FileBytes(path), QByteArray("just some text, no page at all"));
}

TEST_F(Library, PageOperations) {
    lib.Rescan();
    // In an empty root the new page becomes LIB1.LIB, the name question is preset with message
    // 5017, and the typed answer is what gets stored.
    ASSERT_TRUE(lib.NewPage());
    EXPECT_EQ(lib.CurrentFile, root + "LIB1.LIB");
    EXPECT_EQ(askedNames.last(), GetMessage(5017));
    EXPECT_EQ(ReadPageSummary(lib.CurrentFile, LangEnglish).Name, "Typed");

    AddComponent(page, MakeComponent("K"));
    lib.PageEdited(); // saved at once
    EXPECT_EQ(ReadPageSummary(lib.CurrentFile, LangEnglish).Count, 1);

    // The copy takes the next free file name and becomes the current page with the same component
    // count.
    ASSERT_TRUE(lib.CopyPage());
    EXPECT_EQ(lib.CurrentFile, root + "LIB2.LIB");
    EXPECT_EQ(ReadPageSummary(lib.CurrentFile, LangEnglish).Count, 1);

    lib.AskPageName = [](int, const QString&) -> std::optional<QString> {
        return QStringLiteral("Renamed");
    };
    ASSERT_TRUE(lib.RenamePage());
    EXPECT_EQ(lib.PageName(), "Renamed");

    // Emptying asks first; Ok lets it clear the page on disk.
    prompts.Answer(TPromptResult::Ok);
    ASSERT_TRUE(lib.EmptyPage());
    EXPECT_EQ(ReadPageSummary(lib.CurrentFile, LangEnglish).Count, 0);

    // Deleting the last page of the level loads the previous one; "No" to either question
    // keeps it.
    prompts.Answer(TPromptResult::Yes);
    // Answers are used in order: the first question gets Yes and the second No, so the page stays.
    prompts.Answer(TPromptResult::No);
    EXPECT_FALSE(lib.DeletePage());
    EXPECT_TRUE(QFileInfo::exists(root + "LIB2.LIB"));
    // With both questions answered Yes, LIB2.LIB goes and LIB1.LIB, the page before it, is loaded.
    prompts.Answer(TPromptResult::Yes);
    prompts.Answer(TPromptResult::Yes);
    ASSERT_TRUE(lib.DeletePage());
    EXPECT_FALSE(QFileInfo::exists(root + "LIB2.LIB"));
    EXPECT_EQ(lib.CurrentFile, root + "LIB1.LIB");
}

TEST_F(Library, CopyingMarkedComponentsKeepsOrCutsTheParentLink) {
    lib.Rescan();
    // A current page file is needed so the copies have somewhere to be saved.
    ASSERT_TRUE(lib.NewPage());
    struct Case {
        const char* name;
        bool markParent, markChild;
        int entries; // components without parent in the page
        int childrenOfFirst;
    } cases[] = {
        {"parent and child: one entry with one child", true, true, 1, 1},
        {"only the child: an entry without parent", false, true, 1, 0},
        {"only the parent", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page and sheet start empty in every case, so each case stands alone.
        page.Elements.clear();
        TSheet sheet;
        TComponent& coil = AddComponent(sheet, MakeComponent("K"));
        // The child is not auto-numbered, the way contacts are built in these tests.
        TComponent& contact = AddComponent(sheet, MakeComponent("K", 100, 0, 20, 40, false));
        contact.SetParent(&coil);
        coil.Selected = c.markParent;
        contact.Selected = c.markChild;
        // The return value counts the marked components copied, children included.
        EXPECT_EQ(lib.CopyMarkedComponents(sheet), int(c.markParent) + int(c.markChild));
        const auto entries = lib.Entries();
        ASSERT_EQ(int(entries.size()), c.entries);
        // With the parent marked the child travels under it; a child copied alone becomes a
        // top-level entry without parent; a parent copied alone brings no children.
        EXPECT_EQ(int(entries[0]->Children.size()), c.childrenOfFirst);
        // The sheet keeps its own link.
        EXPECT_EQ(contact.ParentId, coil.ComponentId);
        // The identities in the page are not those of the sheet.
        if (c.markParent) EXPECT_NE(entries[0]->ComponentId, 0);
    }
}

// Nothing marked gives an empty caption; one marked component gives the singular text; marking a
// parent with its child gives the count in brackets and "(with children)".
TEST_F(Library, CopyCaptionCountsEligibleComponents) {
    TSheet sheet;
    TComponent& coil = AddComponent(sheet, MakeComponent("K"));
    TComponent& contact = AddComponent(sheet, MakeComponent("K", 100));
    TComponent& fuse = AddComponent(sheet, MakeComponent("F", 200));
    contact.SetParent(&coil);
    EXPECT_EQ(TLibrary::CopyCaption(sheet), QString());
    fuse.Selected = true;
    EXPECT_EQ(TLibrary::CopyCaption(sheet), "Selected component copy to library");
    coil.Selected = contact.Selected = true;
    EXPECT_EQ(TLibrary::CopyCaption(sheet),
              "Selected components [2] (with children) copy to library");
}

// Marked loose elements become one fixed-symbol entry holding all of them in its body; the sheet
// keeps its own elements, and the page on disk holds one entry.
TEST_F(Library, ClipCopyLeavesTheSheetAlone) {
    lib.Rescan();
    ASSERT_TRUE(lib.NewPage());
    TSheet sheet;
    sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}));
    sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{20, 0, 30, 10}));
    for (auto& e : sheet.Elements)
        e->Selected = true;
    ASSERT_TRUE(lib.CopyMarkedAsClip(sheet));
    EXPECT_EQ(sheet.Elements.size(), 2u);
    const auto entries = lib.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0]->FixedSymbol);
    EXPECT_EQ(entries[0]->Body->ChildCount(), 2);
    EXPECT_EQ(ReadPageSummary(lib.CurrentFile, LangEnglish).Count, 1);
}

} // namespace

#include "library/pagecatalog.h"

namespace {

// Picks the smallest paper on which all areas fit, giving its size in millimetres, and places each
// area on the first free spot. An area too wide for one paper moves to the next size; one too wide
// for every paper gets the largest, AllFit false, and position (8, 8).
TEST(PageCatalog, SmallestPaperAndFirstFreePlace) {
    struct Case {
        const char* name;
        std::vector<TRRect> areas;
        int width, height;
        std::vector<TRPoint> positions;
        bool allFit;
    } cases[] = {
        {"one small area", {{-20, -20, 30, 30}}, 210, 297, {{0, 0}}, true},
        {"second area skips the overlapping candidate",
         {{0, 0, 150, 150}, {0, 0, 150, 150}},
         210,
         297,
         {{0, 0}, {200, 0}},
         true},
        {"next row when the row is full",
         {{0, 0, 1050, 100}, {0, 0, 1050, 100}},
         210,
         297,
         {{0, 0}, {0, 100}},
         true},
        {"too wide for A4", {{0, 0, 2500, 100}}, 297, 420, {{0, 0}}, true},
        {"too wide for every paper", {{0, 0, 9000, 100}}, 841, 1189, {{8, 8}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCatalogPlan plan = PlanCatalog(c.areas);
        EXPECT_EQ(plan.WidthMm, c.width);
        EXPECT_EQ(plan.HeightMm, c.height);
        EXPECT_EQ(plan.AllFit, c.allFit);
        ASSERT_EQ(plan.Positions.size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_FLOAT_EQ(plan.Positions[i].X, c.positions[i].X) << i;
            EXPECT_FLOAT_EQ(plan.Positions[i].Y, c.positions[i].Y) << i;
        }
    }
}

// Only the top-level coil and the clip are counted (2), yet the target receives three elements:
// the coil, its child and the clip turned into a group. The child keeps its 400 offset from the
// coil (900 - 500), everything is moved onto the sheet, and the sheet width becomes 210.
TEST(PageCatalog, EntriesKeepTheirChildrenAndClipsBecomeGroups) {
    TSheet page;
    TComponent& coil = AddComponent(page, MakeComponent("K", 500, 500));
    AddComponent(page, MakeComponent("K", 900, 500, 20, 40, false)).SetParent(&coil);
    auto clip = MakeComponent("", 0, 0, 30, 30);
    clip->FixedSymbol = true;
    AddComponent(page, std::move(clip));
    TSheet target;
    EXPECT_EQ(CopyPageOntoSheet(page, target, {&target.Elements}), 2);
    ASSERT_EQ(target.Elements.size(), 3u);
    auto& placedCoil = static_cast<TComponent&>(*target.Elements[0]);
    ASSERT_EQ(placedCoil.Children.size(), 1u);
    // The child moved along with its parent; everything lies on the sheet.
    EXPECT_NEAR(placedCoil.Children[0]->Body->GetBounds().Left - placedCoil.Body->GetBounds().Left,
                400, 2);
    for (const auto& e : target.Elements) {
        EXPECT_GE(e->GetBounds().Left, 0);
        EXPECT_GE(e->GetBounds().Top, 0);
    }
    EXPECT_EQ(target.Elements[2]->TypeCode, etGroup);
    EXPECT_EQ(target.SheetWidth, 210);
}

} // namespace
