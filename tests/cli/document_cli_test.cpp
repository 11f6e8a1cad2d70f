// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/files.h"
#include "support/hostilefs.h"
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/group.h"
#include "elements/polyline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

class CliDocuments : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Writes bytes into the temporary folder and returns the path. A file that cannot be opened
    // records a failure, but the path is still returned.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    // Returns an empty array when the file cannot be opened, so comparing the bytes of two missing
    // files would succeed.
    QByteArray Read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A document of two sheets with polylines, user variables and options, written by the
    // program itself.
    QString MakeDocument(const QString& name) const {
        // Sheet one gets three polylines at y 0, 1 and 2, the user variable Projekt, page numbers
        // on and print selection 1. Sheet two gets 12 zone columns and 2 pages across, and the
        // info and dump tests read these values back.
        TDocument doc;
        doc.New();
        doc.UserVariables = {{"Projekt", "P-7"}};
        doc.SheetPageNumbers = true;
        doc.PrintSelection = "1";
        doc.Sheet(0).SheetName = "Plan";
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_unique<TPolyLine>();
            p->Points = {{0, float(i)}, {100, float(i)}};
            doc.Sheet(0).Elements.push_back(std::move(p));
        }
        TSheet& second = doc.CreateSheet(false);
        second.SheetName = "Zweites";
        second.ZoneGrid.Columns = 12;
        second.PrintLayout.PagesAcross = 2;
        // For this document, info later reports currentSheet 2.
        EXPECT_TRUE(SaveDocumentFile(doc, Path(name), FileKind::Document));
        return Path(name);
    }
};

// Output that is not a JSON object gives an empty object, so the checks then fail on missing
// values instead of crashing.
QJsonObject Json(const ProcessResult& r) {
    return QJsonDocument::fromJson(r.out).object();
}

// Every failing command must give exactly one stderr line, prefixed with the program's name.
void ExpectOneErrorLine(const ProcessResult& r) {
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("kavro-cli: ")) << r.err.toStdString();
}

} // namespace

// Text info gives kind, version 80 and the sheet count, then one line per sheet with its name,
// size in millimetres and element counts by type.
TEST_F(CliDocuments, InfoAndDump) {
    const QString file = MakeDocument("plan.kav8");
    const ProcessResult info = RunCli({"info", file});
    ASSERT_EQ(info.code, 0) << info.Err().toStdString();
    EXPECT_TRUE(info.Out().contains("kind: document\nversion: 80\nsheets: 2\n"));
    EXPECT_TRUE(info.Out().contains("\"Plan\", 297 x 210 mm, 3 elements (TPolyLine 3)"));

    const QJsonObject json = Json(RunCli({"info", file, "--json"}));
    EXPECT_EQ(json.value("kind").toString(), "document");
    const QJsonArray sheets = json.value("sheets").toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject().value("elementsByType").toObject().value("TPolyLine").toInt(), 3);
    EXPECT_EQ(json.value("currentSheet").toInt(), 2);

    const ProcessResult dump = RunCli({"dump", file});
    ASSERT_EQ(dump.code, 0);
    const QJsonObject d = Json(dump);
    EXPECT_EQ(d.value("UserVariables").toArray()[0].toObject().value("Value").toString(), "P-7");
    EXPECT_TRUE(d.value("options").toObject().value("SheetPageNumbers").toBool());
    const QJsonObject s1 = d.value("sheets").toArray()[1].toObject();
    EXPECT_EQ(s1.value("ZoneGrid").toObject().value("Columns").toInt(), 12);
    EXPECT_EQ(s1.value("PrintLayout").toObject().value("PagesAcross").toInt(), 2);
    // Element index 2 is the third polyline made in MakeDocument, the one at y 2.
    const QJsonObject e = d.value("sheets").toArray()[0].toObject().value("Elements").toArray()[2].toObject();
    EXPECT_EQ(e.value("type").toString(), "TPolyLine");
    EXPECT_EQ(e.value("LineWidth").toInt(), 2);
    EXPECT_EQ(e.value("Points").toArray(), (QJsonArray{QJsonArray{0, 2}, QJsonArray{100, 2}}));
    EXPECT_EQ(e.value("EndSize").toInt(), 2);
    EXPECT_FALSE(e.contains("Record"));
}

TEST_F(CliDocuments, ConvertingTwiceGivesTheSameBytesAndTheSameDump) {
    // A document of the current version, an old one with a legacy line, and the demo, whose
    // title block shows the file's name: copies do not depend on their source's name.
    TDocPlan old;
    // A version 79 document whose first sheet holds one line in the legacy format, built byte by
    // byte and ending in the four floats 0, 0, 5 and 5.
    old.Version = 79;
    old.Vars = {"Ort|Bonn"};
    old.Sheets[0].Elements = TBytes().i32(0).u8(etLine).raw(CommonHeader()).f32(0).f32(0).f32(5).f32(5);
    ASSERT_EQ(RunCli({"demo", Path("demo.kav8")}).code, 0);
    const QStringList sources = {MakeDocument("new.kav8"), Write("old.kav", DocumentFile(old)),
                                 Path("demo.kav8")};
    // The copies take their source's file name in folders of their own: the dump shows the
    // texts as the editor would, with the file's name.
    ASSERT_TRUE(QDir(dir.path()).mkpath("b") && QDir(dir.path()).mkpath("c"));
    // Each source is converted into b and then b into c; the same bytes and the same dump from
    // both show that one conversion already gives a stable file.
    for (const QString& a : sources) {
        SCOPED_TRACE(a.toStdString());
        // b and c share the base name with .kav8 added, so any text in the title block that shows
        // the file name is the same in both.
        const QString name = QFileInfo(a).completeBaseName() + ".kav8";
        const QString b = Path("b/" + name), c = Path("c/" + name);
        ASSERT_EQ(RunCli({"convert", a, b}).code, 0);
        ASSERT_EQ(RunCli({"convert", b, c}).code, 0);
        EXPECT_EQ(Read(b).toHex(), Read(c).toHex());
        const ProcessResult db = RunCli({"dump", b}), dc = RunCli({"dump", c});
        EXPECT_EQ(db.out, dc.out);
        EXPECT_EQ(Json(db).value("version").toInt(), 80);
        // A .kav8 source of the current version already is the written form, so its bytes and dump
        // match b. The old .kav file's legacy line must come back as a TPolyLine.
        if (a.endsWith(".kav8")) {
            EXPECT_EQ(Read(a).toHex(), Read(b).toHex());
            EXPECT_EQ(RunCli({"dump", a}).out, db.out);
        } else {
            const QJsonObject line = Json(db).value("sheets").toArray()[0].toObject()
                                         .value("Elements").toArray()[0].toObject();
            EXPECT_EQ(line.value("type").toString(), "TPolyLine");
        }
    }
    // Into the other kinds: a sheet file and a form sheet of the current sheet.
    ASSERT_EQ(RunCli({"convert", sources[0], Path("one.blt")}).code, 0);
    EXPECT_TRUE(RunCli({"info", Path("one.blt")}).Out().contains("kind: sheet file\nversion: 80\nsheets: 1\n"));
    ASSERT_EQ(RunCli({"convert", sources[0], Path("form.sbk")}).code, 0);
    EXPECT_TRUE(RunCli({"info", Path("form.sbk")}).Out().startsWith("kind: form sheet\n"));
}

TEST_F(CliDocuments, CheckFindsTheReadableSheetsOfADamagedDocumentAndRepairsIt) {
    TDocPlan plan;
    // Five sheets named S1 to S5. The cut falls 20 bytes after the start of the encoded name S2,
    // inside sheet two's record, so only sheet one is whole.
    plan.Sheets = QList<TSheetPlan>(5);
    for (int i = 0; i < 5; ++i) plan.Sheets[i].Name = QStringLiteral("S%1").arg(i + 1);
    const QByteArray whole = DocumentFile(plan);
    // Cut the second sheet record short: the file ends in its middle.
    const qsizetype first = whole.indexOf(TBytes().str("S2").b);
    const QString damaged = Write("damaged.kav8", whole.left(first + 20));

    const ProcessResult check = RunCli({"check", damaged});
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.Out().startsWith("damaged: 1 of 5 sheets readable")) << check.Out().toStdString();

    // --repair writes the readable sheets into a new file. The exit stays 1 because the source is
    // still damaged, while the copy checks fine with one sheet.
    const ProcessResult repair = RunCli({"check", damaged, "--repair", Path("fixed.kav8")});
    EXPECT_EQ(repair.code, 1);
    EXPECT_TRUE(repair.Out().contains("repaired: wrote"));
    const ProcessResult fixed = RunCli({"check", Path("fixed.kav8")});
    EXPECT_EQ(fixed.code, 0);
    EXPECT_EQ(fixed.Out(), "fine: document, version 80, 1 sheets\n");
    EXPECT_TRUE(RunCli({"info", Path("fixed.kav8")}).Out().contains("\"S1\""));

    EXPECT_EQ(RunCli({"check", MakeDocument("good.kav8")}).code, 0);
    // Converting a damaged file is refused.
    const ProcessResult convert = RunCli({"convert", damaged, Path("x.kav8")});
    EXPECT_EQ(convert.code, 6);
    ExpectOneErrorLine(convert);
    EXPECT_FALSE(QFileInfo::exists(Path("x.kav8")));
}

TEST_F(CliDocuments, FailuresHaveTheirOwnExitCodes) {
    const QString good = MakeDocument("good.kav8");
    // blocker is a plain file that a case below uses as if it were a folder, so writing into it
    // fails with 7.
    Write("blocker", "a regular file, not a folder");
    // For the two check cases the single error line is not required; every other case needs it.
    struct Case {
        const char* name;
        QStringList args;
        int code;
        bool errorLine;
    } cases[] = {
        {"missing input", {"info", Path("nothing.kav8")}, 3, true},
        {"input is a folder", {"dump", dir.path()}, 3, true},
        {"not a Kavro file", {"info", Write("text.kav8", "hello, world")}, 4, true},
        {"newer version", {"dump", Write("new.kav8", Header(85) + QByteArray(30, '\0'))}, 5, true},
        {"check of a newer version", {"check", Path("new.kav8")}, 5, false},
        {"check of another file", {"check", Path("text.kav8")}, 4, false},
        {"output folder is a file", {"convert", good, Path("blocker/out.kav8")}, 7, true},
        {"output kind unknown", {"convert", good, Path("out.txt")}, 2, true},
        {"missing argument", {"convert", good}, 2, true},
        {"bad kind", {"info", good, "--kind", "poster"}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << r.Err().toStdString();
        if (c.errorLine) ExpectOneErrorLine(r);
    }
    // A file read with an explicit kind whatever its name says.
    Write("form.dat", TBytes().i32(-1));
    EXPECT_EQ(RunCli({"check", Path("form.dat")}).code, 4);
    EXPECT_EQ(RunCli({"check", Path("form.dat"), "--kind", "form"}).code, 0);
}

// A write that fails says why in the system's words, in English; a pipe nobody reads fails at
// once instead of waiting for a reader.
TEST_F(CliDocuments, WriteFailuresNameTheSystemsReason) {
    const QString plan = MakeDocument("plan.kav8");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    // A link to /dev/full, where every write fails for lack of space.
    ASSERT_TRUE(QFile::link("/dev/full", Path("full.kav8")));
    // A named pipe that nobody reads. RunProgram's 30 s limit below bounds the run if the tool
    // waited for a reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.kav8")).constData(), 0600), 0);
    struct Case {
        const char* name;
        QStringList args;
        QString target;
        QStringList reasons;
        // When it is not RLIM_INFINITY, a TFileSizeLimit of this many bytes is in place during the
        // run; only the last case sets one, at 100 bytes.
        rlim_t sizeLimit = RLIM_INFINITY;
    } cases[] = {
        {"a full device behind a link", {"convert", plan, Path("full.kav8")}, Path("full.kav8"),
         {"No space left on device"}},
        {"an export into a full device", {"export", plan, "-o", "/dev/full", "--format", "bmp"},
         "/dev/full", {"No space left on device"}},
        {"a read-only folder", {"convert", plan, Path("locked/copy.kav8")},
         Path("locked/copy.kav8"), {"Permission denied", "Operation not permitted"}},
        {"a file where a folder should be", {"convert", plan, Path("plan.kav8/copy.kav8")},
         Path("plan.kav8/copy.kav8"), {"Not a directory"}},
        {"a pipe without a reader", {"convert", plan, Path("pipe.kav8")}, Path("pipe.kav8"),
         {"No such device or address"}},
        {"a full disk", {"convert", plan, Path("copy.kav8")}, Path("copy.kav8"),
         {"File too large"}, 100},
    };
    // locked is made read-only for the whole loop, and its case accepts either of the two reasons
    // the system may give.
    TReadOnlyFolder locked(Path("locked"));
    ASSERT_TRUE(locked.Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult r;
        {
            // The limit is destroyed at the end of this block, right after the run.
            std::optional<TFileSizeLimit> limit;
            if (c.sizeLimit != RLIM_INFINITY) limit.emplace(c.sizeLimit);
            r = RunProgram(KAVRO_CLI_PATH, c.args, 30000);
        }
        EXPECT_EQ(r.code, 7) << r.Err().toStdString();
        ExpectOneErrorLine(r);
        bool named = false;
        // The message must be exactly the program prefix, "cannot write", the target path and one
        // of the accepted reasons.
        for (const QString& reason : c.reasons)
            named = named || r.Err() == "kavro-cli: cannot write " + c.target + ": " + reason + "\n";
        EXPECT_TRUE(named) << r.Err().toStdString();
    }
    // No failed write leaves copy.kav8 behind. Files together with System also lists the link and
    // the pipe, so the folder must hold only the three entries the test made.
    EXPECT_FALSE(QFile::exists(Path("copy.kav8")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System),
              QStringList({"full.kav8", "pipe.kav8", "plan.kav8"}));
}

// Bytes after the end of a readable file are no damage, but the next save would drop them:
// check names them and fails, and a repaired copy is the file without them.
TEST_F(CliDocuments, CheckReportsBytesAfterTheEndAndRepairLeavesThemOut) {
    const QString plan = MakeDocument("plan.kav8");
    // A 5000-byte tail of random bytes from the fixed seed 13, so every run appends the same tail.
    QByteArray tail(5000, '\0');
    QRandomGenerator random(13);
    for (char& c : tail) c = char(random.bounded(256));
    // Each extension paired with the kind name check prints and its sheet count: the document
    // keeps both sheets, and the other kinds hold one.
    struct Case {
        const char* ext;
        const char* kind;
        int sheets;
    } cases[] = {
        {"kav8", "document", 2},
        {"blt", "sheet file", 1},
        {"sbk", "form sheet", 1},
        {"lib", "library page", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString clean = Path(QStringLiteral("clean.") + c.ext);
        ASSERT_EQ(RunCli({"convert", plan, clean}).code, 0);
        const QString tailed = Write(QStringLiteral("tailed.") + c.ext, Read(clean) + tail);
        // For kav8, for example, the line reads: fine, but 5000 bytes follow the document (version
        // 80, 2 sheets).
        const QString line = QStringLiteral("fine, but 5000 bytes follow the %1 (version 80, %2 sheets)\n")
                                 .arg(c.kind)
                                 .arg(c.sheets);

        const ProcessResult check = RunCli({"check", tailed});
        EXPECT_EQ(check.code, 1);
        EXPECT_EQ(check.Out(), line);
        EXPECT_TRUE(check.err.isEmpty()) << check.Err().toStdString();

        const QString fixed = Path(QStringLiteral("fixed.") + c.ext);
        const ProcessResult repair = RunCli({"check", tailed, "--repair", fixed});
        EXPECT_EQ(repair.code, 1);
        EXPECT_EQ(repair.Out(), line + "repaired: wrote " + fixed + QStringLiteral(" with %1 sheets\n").arg(c.sheets));
        // The repaired copy equals the clean file byte for byte, so repair drops the tail and
        // nothing else.
        EXPECT_EQ(Read(fixed), Read(clean));
        const ProcessResult again = RunCli({"check", fixed});
        EXPECT_EQ(again.code, 0);
        EXPECT_TRUE(again.Out().startsWith("fine: ")) << again.Out().toStdString();
    }
}

// The dump is written piece by piece, groups and component bodies one element at a time, yet
// it is the toolkit's own indented JSON of the whole document, byte for byte: read back and
// written again by the toolkit, nothing changes. The demo holds components; the nested groups
// below hold groups, an empty group and lines.
TEST_F(CliDocuments, DumpIsTheToolkitsIndentedJson) {
    const QString demo = QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8");
    {
        TDocument doc;
        doc.New();
        // An outer group holds an inner group (a line and an empty group) and a line, and a second
        // line sits on the sheet itself, so the dump meets nesting and an empty list of children.
        auto line = [](float y) {
            auto p = std::make_unique<TPolyLine>();
            p->Points = {{0, y}, {100, y}};
            return p;
        };
        auto inner = std::make_unique<TGroup>();
        inner->Add(line(1));
        inner->Add(std::make_unique<TGroup>());
        auto outer = std::make_unique<TGroup>();
        outer->Add(std::move(inner));
        outer->Add(line(2));
        doc.Sheet(0).Elements.push_back(std::move(outer));
        doc.Sheet(0).Elements.push_back(line(3));
        ASSERT_TRUE(SaveDocumentFile(doc, Path("groups.kav8"), FileKind::Document));
    }
    // For each file the dump must parse and then equal the toolkit's Indented form of what was
    // parsed, so any difference in spacing or key order would show; more than 1000 bytes rules out
    // a trivial dump.
    for (const QString& file : {demo, MakeDocument("plan.kav8"), Path("groups.kav8")}) {
        SCOPED_TRACE(file.toStdString());
        const ProcessResult dump = RunCli({"dump", file});
        ASSERT_EQ(dump.code, 0) << dump.Err().toStdString();
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(dump.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_GT(dump.out.size(), 1000);
        EXPECT_EQ(dump.out.toStdString(), parsed.toJson(QJsonDocument::Indented).toStdString());
    }
    // A dump that cannot be written is no success.
    const ProcessResult full =
        RunProgram("sh", {"-c", QStringLiteral("exec '%1' dump '%2' > /dev/full").arg(KAVRO_CLI_PATH, demo)});
    EXPECT_EQ(full.code, 7);
    EXPECT_EQ(full.Err(), "kavro-cli: cannot write the dump: No space left on device\n");
}
