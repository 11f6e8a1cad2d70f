// SPDX-License-Identifier: GPL-3.0-or-later
// The damaged-file analysis: what can be read is offered for repair, and the program goes on
// either way.
#include "files.h"
#include "fixture.h"

#include "platform/messages.h"
#include "support/hostilefs.h"

#include <QFileInfo>

namespace {

class Damaged : public DocumentFixture {
protected:
    // Five sheets S1..S5, each with one shape; the file ends in the middle of the second record.
    QString FiveSheetsSecondCut(const QString& name, int version = 80) {
        // Each sheet S1..S5 holds one shape whose value is its sheet number, so Values() shows
        // which sheets survived.
        TDocPlan plan;
        plan.Version = version;
        plan.Sheets = QList<TSheetPlan>(5);
        for (int i = 0; i < 5; ++i) {
            plan.Sheets[i].Name = QStringLiteral("S%1").arg(i + 1);
            plan.Sheets[i].Elements = ElementList({ShapeEntry(i + 1)});
        }
        const QByteArray whole = DocumentFile(plan);
        const QByteArray second = SheetRecord(version, plan.Sheets[1]);
        // The second sheet's record is built on its own and found inside the whole file; cutting
        // at its midpoint leaves S1 whole and breaks S2, while five sheets are still declared.
        const qsizetype at = whole.indexOf(second);
        return Write(name, whole.left(at + second.size() / 2));
    }
    // Exactly one prompt is expected, and the first recorded request is returned for further
    // checks.
    const TPromptRequest& OnlyPrompt() {
        EXPECT_EQ(prompts.History().size(), 1);
        return prompts.History()[0].Request;
    }
    // After a load that keeps nothing, the document holds a single empty, current sheet named by
    // message 5077.
    static void ExpectOneNewEmptySheet(const TDocument& doc) {
        ASSERT_EQ(doc.SheetCount(), 1);
        EXPECT_EQ(doc.Sheet(0).SheetName, GetMessage(5077));
        EXPECT_TRUE(doc.Sheet(0).Elements.empty());
        EXPECT_EQ(doc.CurrentIndex(), 0);
    }
};

} // namespace

TEST_F(Damaged, SecondOfFiveSheetsBrokenOffersTheFirstForRepair) {
    const QString path = FiveSheetsSecondCut("plan.kav8");
    // Cancel and Ok are both tried against the same cut file, each with a fresh document and a
    // fresh prompt history.
    for (TPromptResult answer : {TPromptResult::Cancel, TPromptResult::Ok}) {
        SCOPED_TRACE(int(answer));
        prompts.Clear();
        prompts.Answer(answer);
        TDocument doc;
        TLoadReport report;
        const bool ok = LoadDocumentFile(doc, path, FileKind::Document, {}, &report);
        EXPECT_EQ(report.SheetsRead, 1);
        EXPECT_EQ(report.SheetsStored, 5);
        const TPromptRequest& r = OnlyPrompt();
        // The offer names the file and the counts, 1 readable of 5 stored, and starts with the
        // general damaged-file text.
        EXPECT_EQ(r.Text, RepairOfferText(path, 1, 5));
        EXPECT_TRUE(r.Text.startsWith(DamagedFileText(path)));
        EXPECT_EQ(r.Icon, TPromptIcon::Warning);
        EXPECT_EQ(r.Buttons, TPromptButtons::OkCancel);
        EXPECT_TRUE(ComponentRegister().empty());
        // Cancel gives up the readable sheet: the load fails, the document is reset and no
        // recovery file is written.
        if (answer == TPromptResult::Cancel) {
            EXPECT_FALSE(ok);
            ExpectOneNewEmptySheet(doc);
            EXPECT_FALSE(QFileInfo::exists(Path("plan_RECOVER.kav8")));
        } else {
            // The recovery file is written and opened in place of the damaged one.
            EXPECT_TRUE(ok);
            // The recovery name adds _RECOVER before the extension, so plan.kav8 becomes
            // plan_RECOVER.kav8; the document opened from it is not marked modified.
            EXPECT_EQ(report.RecoveryFile, Path("plan_RECOVER.kav8"));
            EXPECT_EQ(doc.FileName, Path("plan_RECOVER.kav8"));
            ASSERT_EQ(doc.SheetCount(), 1);
            EXPECT_EQ(doc.Sheet(0).SheetName, "S1");
            EXPECT_EQ(Values(doc.Sheet(0)), std::vector<qint32>{1});
            EXPECT_FALSE(doc.Modified);
            TDocument again;
            ASSERT_TRUE(LoadDocumentFile(again, Path("plan_RECOVER.kav8"), FileKind::Document));
            EXPECT_EQ(again.SheetCount(), 1);
        }
    }

    // Through Open the recovered file becomes the document's file and a recent file.
    prompts.Clear();
    // Open goes through the same offer, and the answer queued here accepts it.
    prompts.Answer(TPromptResult::Ok);
    TDocument doc;
    ASSERT_TRUE(doc.Open(path));
    EXPECT_EQ(doc.FileName, Path("plan_RECOVER.kav8"));
    EXPECT_EQ(doc.Settings.RecentFiles.first(), Path("plan_RECOVER.kav8"));
}

TEST_F(Damaged, NothingToRepairShowsTheTextOnlyAndTheProgramGoesOn) {
    TDocPlan firstBroken;
    // None of these cases leaves a readable sheet: the first sheet's elements break at once, the
    // stored count of 2001 exceeds the 1001 allowed, or the 300-character user variable cannot be
    // read.
    firstBroken.Sheets = QList<TSheetPlan>(3);
    firstBroken.Sheets[0].Elements = ElementList({TBytes().u8(120)});
    TDocPlan tooMany;
    tooMany.StoredCountMinusOne = 2000; // one record present, 2001 claimed
    TDocPlan badVars;
    badVars.Vars = {QString(300, QLatin1Char('v'))};
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"first sheet broken", DocumentFile(firstBroken)},
                 {"more than 1001 sheets stored", DocumentFile(tooMany)},
                 {"user variables broken", DocumentFile(badVars)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        // An Ok answer is queued, yet the only prompt must have a single Ok button, so no repair
        // is offered.
        prompts.Answer(TPromptResult::Ok); // must not be asked
        TDocument doc;
        const QString path = Write("x.kav8", c.bytes);
        EXPECT_FALSE(LoadDocumentFile(doc, path, FileKind::Document));
        const TPromptRequest& r = OnlyPrompt();
        EXPECT_EQ(r.Text, DamagedFileText(path)); // no termination sentence
        EXPECT_EQ(r.Buttons, TPromptButtons::Ok);
        EXPECT_EQ(r.Icon, TPromptIcon::Warning);
        ExpectOneNewEmptySheet(doc);
        EXPECT_FALSE(QFileInfo::exists(Path("x_RECOVER.kav8")));
    }
}

TEST_F(Damaged, MissingOptionsAfterTheLastSheetOfAnOldFileLoseNoSheet) {
    TDocPlan plan;
    // In this version-55 file with its last two bytes cut, both sheets are still read and only
    // what follows the last sheet is missing, so the offer counts 2 of 2.
    plan.Version = 55;
    plan.Sheets = QList<TSheetPlan>(2);
    QByteArray file = DocumentFile(plan);
    file.chop(2);
    prompts.Answer(TPromptResult::Ok);
    TDocument doc;
    ASSERT_TRUE(LoadDocumentFile(doc, Write("old.kav", file), FileKind::Document));
    EXPECT_EQ(OnlyPrompt().Text, RepairOfferText(Path("old.kav"), 2, 2));
    EXPECT_EQ(doc.SheetCount(), 2);
    // The recovery file gets the .kav8 extension even though the damaged file ends in .kav.
    EXPECT_EQ(doc.FileName, Path("old_RECOVER.kav8"));
}

TEST_F(Damaged, ARecoveryFileThatCannotBeWrittenLeavesTheReadSheetsInMemory) {
    const QString path = FiveSheetsSecondCut("plan.kav8");
    prompts.Answer(TPromptResult::Ok);
    TDocument doc;
    bool ok;
    {
        // Writes are capped at 64 bytes inside this block, so the recovery file cannot be written;
        // the cap ends before the checks.
        TFileSizeLimit limit(64);
        ok = LoadDocumentFile(doc, path, FileKind::Document);
    }
    EXPECT_FALSE(ok);
    // Two prompts appear: the repair offer, then a second one whose text starts with message 5004.
    ASSERT_EQ(prompts.History().size(), 2);
    EXPECT_TRUE(prompts.History()[1].Request.Text.startsWith(GetMessage(5004)));
    ASSERT_EQ(doc.SheetCount(), 1);
    EXPECT_EQ(doc.Sheet(0).SheetName, "S1");
    // The read sheet stays in memory, with no file name and marked modified.
    EXPECT_TRUE(doc.FileName.isEmpty());
    EXPECT_TRUE(doc.Modified);
    EXPECT_FALSE(QFileInfo::exists(Path("plan_RECOVER.kav8")));
}

TEST_F(Damaged, DamagedSheetFiles) {
    TDocPlan plan;
    plan.Sheets = QList<TSheetPlan>(2);
    plan.Sheets[0].Name = "T1";
    // Sheet 2's element list is the single byte 121, which breaks it; once the first sheet gets
    // the same list as well, no sheet of one.blt can be read.
    plan.Sheets[1].Elements = ElementList({TBytes().u8(121)});
    const QString secondBroken = Write("two.blt", SheetFileBytes(plan));
    plan.Sheets[0].Elements = ElementList({TBytes().u8(121)});
    const QString firstBroken = Write("one.blt", SheetFileBytes(plan));

    struct Case {
        const char* name;
        QString path;
        TPromptResult answer;
        bool asked;
        int sheets; // after the load, in a document of two
    } cases[] = {{"repair keeps the readable sheet", secondBroken, TPromptResult::Ok, true, 3},
                 {"cancel keeps nothing", secondBroken, TPromptResult::Cancel, true, 2},
                 {"nothing readable", firstBroken, TPromptResult::Ok, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        prompts.Answer(c.answer);
        TDocument doc;
        // New plus CreateSheet gives a document of two sheets, which the sheet counts in the cases
        // start from.
        doc.New();
        doc.CreateSheet(false);
        doc.FileName = Path("own.kav8");
        // LoadSheetFile returns false in all three cases, including the one where the readable
        // sheet is added.
        EXPECT_FALSE(doc.LoadSheetFile(c.path, 0));
        EXPECT_EQ(OnlyPrompt().Buttons, c.asked ? TPromptButtons::OkCancel : TPromptButtons::Ok);
        EXPECT_EQ(doc.SheetCount(), c.sheets);
        // The last sheet is current afterwards: the added T1 after a repair, otherwise the second
        // of the original two.
        EXPECT_EQ(doc.CurrentIndex(), doc.SheetCount() - 1);
        EXPECT_EQ(doc.FileName, Path("own.kav8")); // the document stays the user's own
        if (c.sheets == 3) EXPECT_EQ(doc.Sheet(2).SheetName, "T1");
        // A sheet file's readable sheets go into the open document, so no recovery file is
        // written.
        EXPECT_FALSE(QFileInfo::exists(Path("two_RECOVER.kav8")));
    }
}

// The offer keeps its analysis and ends with what a repair now does: the readable sheets go into
// the recovery file, which is opened (the program goes on, it does not end and restart); those
// of a sheet file stay in the open document.
TEST_F(Damaged, TheRepairOfferSaysWhereTheReadableSheetsGo) {
    // The interface language changes with each case and is restored at the end; the checks are
    // non-fatal, so the restore is always reached.
    const int saved = InterfaceLanguage();
    const QString path = Path("plan.kav8");
    // The offer must name the recovery file in double quotes.
    const QString recovery = "\"" + Path("plan_RECOVER.kav8") + "\"";
    struct Case {
        int language;
        const char* analysis;
        const char* opened;
        const char* sheetFile;
        const char* gone; // the old ending
    } cases[] = {
        {LangGerman, "dass zumindest die ersten 2 von insgesamt 7 Bl\u00E4tter", "ge\u00F6ffnet",
         "dem Dokument hinzugef\u00FCgt", "beendet"},
        {LangEnglish, "at least the first 2 of a total of 7 pages", "which is then opened",
         "added to the document", "terminated"},
        {LangFrench, "au moins la premi\u00E8re 2", "ensuite ouvert", "ajout\u00E9es au document",
         "arr\u00EAt\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetInterfaceLanguage(c.language);
        const QString document = RepairOfferText(path, 2, 7);
        EXPECT_TRUE(document.startsWith(DamagedFileText(path)));
        EXPECT_TRUE(document.contains(QString::fromUtf8(c.analysis)));
        // Paragraphs are separated by two CRs, and the last one must say where the readable sheets
        // go.
        const QString last = document.section(QStringLiteral("\r\r"), -1);
        EXPECT_TRUE(last.contains(recovery)) << last.toStdString();
        EXPECT_TRUE(last.contains(QString::fromUtf8(c.opened))) << last.toStdString();
        EXPECT_FALSE(document.contains(QString::fromUtf8(c.gone)));
        // For a sheet file the text ends with the phrase about adding to the document and a full
        // stop, and names no recovery file.
        const QString sheets = RepairOfferText(path, 2, 7, FileKind::SheetFile);
        EXPECT_TRUE(sheets.contains(QString::fromUtf8(c.analysis)));
        EXPECT_TRUE(sheets.endsWith(QString::fromUtf8(c.sheetFile) + QLatin1Char('.')));
        EXPECT_FALSE(sheets.contains("_RECOVER"));
    }
    SetInterfaceLanguage(saved);
}
