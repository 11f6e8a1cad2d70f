// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/hostilefs.h"
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

class CliExport : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory that QTemporaryDir removes with the fixture, so
    // files written by one test never reach another. Path only joins a name onto it and does not
    // create anything.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Two sheets: A4 portrait with a thick line across, then the default landscape A4 with a
    // curve.
    QString MakeDocument() const {
        TDocument doc;
        doc.New();
        TSheet& first = doc.Sheet(0);
        first.SheetWidth = 210;
        first.SheetHeight = 297;
        auto p = std::make_unique<TPolyLine>();
        p->ResetStyle();
        p->LineWidth = 10;
        // World units are tenths of a millimetre, as the SVG viewBox of 2100 for 210 mm shows. The
        // line therefore runs 90 mm at a height of 10 mm, from x = 10 mm to x = 100 mm, and is 1
        // mm thick.
        p->Points = {{100, 100}, {1000, 100}};
        first.Elements.push_back(std::move(p));
        TSheet& second = doc.CreateSheet(false);
        auto b = std::make_unique<TBezier>();
        b->ResetStyle();
        b->Points = {{200, 200}, {400, 0}, {600, 400}, {800, 200}};
        second.Elements.push_back(std::move(b));
        doc.ShowSheet(0);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void.
        EXPECT_TRUE(SaveDocumentFile(doc, Path("plan.kav8"), FileKind::Document));
        return Path("plan.kav8");
    }
};

// The CLI must report a failure as exactly one line on stderr, prefixed with the program name. A
// second line or a missing newline both fail here.
void ExpectOneErrorLine(const ProcessResult& r) {
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("kavro-cli: ")) << r.err.toStdString();
}

} // namespace

TEST_F(CliExport, RasterFormats) {
    const QString plan = MakeDocument();
    ProcessResult r =
        RunCli({"export", plan, "--format", "png", "--dpi", "150", "-o", Path("a4.png")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QImage a4(Path("a4.png"));
    // At 150 dpi, 210 mm is 1240.2 pixels and 297 mm is 1753.9 pixels, so each side is rounded to
    // the nearest pixel. Pixel (300, 59) is 50.8 mm across and 9.99 mm down, which is inside the 1
    // mm thick line.
    EXPECT_EQ(a4.size(), QSize(1240, 1754));
    EXPECT_EQ(a4.pixel(300, 59), qRgb(0, 0, 0));
    EXPECT_EQ(a4.pixel(5, 5), qRgb(255, 255, 255));

    // The format comes from the .png extension and the resolution defaults to 150 dpi. With area
    // "all" the image covers the drawn elements rather than the page.
    r = RunCli({"export", plan, "-o", Path("t.png"), "--transparent", "--area", "all"});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QImage t(Path("t.png"));
    // 99 mm is 584.6 pixels and 9 mm is 53.1 pixels at 150 dpi. Row 26 is the middle of the 53
    // rows, where the line runs. The corner pixel must stay fully transparent.
    EXPECT_EQ(t.size(), QSize(585, 53)); // 99 x 9 mm at 150 dpi
    EXPECT_EQ(qAlpha(t.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(t.pixel(100, 26)), 255);

    r = RunCli({"export", plan, "--format", "bmp", "--bw", "--dpi", "72", "-o", Path("bw.bmp")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // Sheet numbers are 1-based: sheet 2 is the landscape one, 297 x 210 mm. At 50 dpi that is
    // 584.6 x 413.4, rounded to 585 x 413.
    r = RunCli({"export", plan, "--sheet", "2", "-o", Path("c.jpg"), "--dpi", "50"});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    EXPECT_EQ(QImage(Path("c.jpg")).size(), QSize(585, 413)); // landscape A4 at 50 dpi
    // Checked only when ImageMagick's identify is on the path. %m %z %w %h prints format, depth,
    // width and height. The expectation is a 1-bit BMP3 of 595 x 842, which is A4 at 72 dpi.
    if (HaveTool("identify")) {
        const ProcessResult id = RunProgram("identify", {"-format", "%m %z %w %h", Path("bw.bmp")});
        EXPECT_EQ(id.Out().trimmed(), "BMP3 1 595 842") << id.Err().toStdString();
    }
}

// With --all-sheets, the number of each sheet is inserted before the extension of the -o name.
// Every written path is printed on its own stdout line, in sheet order.
TEST_F(CliExport, EverySheetIntoNumberedFiles) {
    const QString plan = MakeDocument();
    const ProcessResult r =
        RunCli({"export", plan, "--all-sheets", "--format", "svg", "-o", Path("out.svg")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    EXPECT_EQ(r.Out(), Path("out-1.svg") + "\n" + Path("out-2.svg") + "\n");
    QFile one(Path("out-1.svg")), two(Path("out-2.svg"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    ASSERT_TRUE(two.open(QIODevice::ReadOnly));
    const QByteArray a = one.readAll(), b = two.readAll();
    // The header puts the size and viewBox on separate lines joined by CRLF, and the viewBox is in
    // world units (ten per millimetre). Polyline coordinates are written with two decimals.
    EXPECT_TRUE(a.contains("width=\"210mm\" height=\"297mm\"\r\nviewBox=\"0 0 2100 2970\">"));
    EXPECT_TRUE(a.contains("<polyline points=\"100.00 100.00 1000.00 100.00\""));
    EXPECT_TRUE(b.contains("width=\"297mm\" height=\"210mm\""));
    // The four Bezier points become one move and one cubic segment, written as plain integers.
    EXPECT_TRUE(b.contains(" d=\" M 200 200 C 400 0 600 400 800 200\" />"));
    // The SVG title is the output file's base name without its extension.
    EXPECT_TRUE(a.contains("<title>out-1</title>"));
    if (HaveTool("xmllint")) {
        const ProcessResult lint =
            RunProgram("xmllint", {"--noout", Path("out-1.svg"), Path("out-2.svg")});
        EXPECT_EQ(lint.code, 0) << lint.Err().toStdString();
    }
}

// A metafile by extension or by name: its frame is the elements' rectangle whatever the area,
// and an empty sheet's is its page.
TEST_F(CliExport, EnhancedMetafile) {
    const QString plan = MakeDocument();
    // Reads the EMF header: the signature " EMF" at byte 40 and the frame rectangle as four
    // little-endian 32-bit values at bytes 24 to 39. A file shorter than 40 bytes yields an empty
    // list, which the size assertion below catches.
    auto frame = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_EQ(b.mid(40, 4), QByteArray(" EMF"));
        QList<qint32> v;
        for (int at = 24; at < 40 && b.size() >= 40; at += 4)
            v.append(qFromLittleEndian<qint32>(b.constData() + at));
        return v;
    };
    ProcessResult r = RunCli({"export", plan, "-o", Path("page.emf")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    r = RunCli({"export", plan, "--area", "all", "--format", "emf", "-o", Path("all.out")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // The line of the first sheet: 900 world units long, its width above and below.
    const QList<qint32> page = frame(Path("page.emf"));
    ASSERT_EQ(page.size(), 4);
    // The frame does not depend on the area option. It also does not depend on whether the format
    // comes from the extension or from --format, as the .out file shows.
    EXPECT_EQ(page, frame(Path("all.out")));
    EXPECT_EQ(page[0], 0);
    // The bounds are 105 times world units, as the empty page below shows. The 900-unit line must
    // therefore end between 900 x 105 and 920 x 105, leaving room for its width.
    EXPECT_GT(page[2], 90000 * 105 / 100);
    EXPECT_LT(page[2], 92000 * 105 / 100);

    TDocument doc;
    doc.New();
    doc.Sheet(0).SheetWidth = 210;
    doc.Sheet(0).SheetHeight = 297;
    ASSERT_TRUE(SaveDocumentFile(doc, Path("empty.kav8"), FileKind::Document));
    r = RunCli({"export", Path("empty.kav8"), "--area", "all", "-o", Path("empty.emf")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // An empty sheet of 2100 x 2970 world units gives 2100 x 105 = 220500 and 2970 x 105 = 311850.
    EXPECT_EQ(frame(Path("empty.emf")), (QList<qint32>{0, 0, 220500, 311850}));
}

TEST_F(CliExport, FailuresAndBadArguments) {
    const QString plan = MakeDocument();
    // A failed write is reported with its message and path, and the exit code says so.
    const QString missing = Path("no/such/folder/x.png");
    const ProcessResult w = RunCli({"export", plan, "-o", missing});
    // Exit code 7 means the drawing was made but could not be written. The message must name the
    // path, and no file may appear.
    EXPECT_EQ(w.code, 7);
    ExpectOneErrorLine(w);
    EXPECT_TRUE(w.Err().contains(missing)) << w.Err().toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // Exit code 2 marks invalid or contradictory arguments, and 3 marks an unreadable input
    // document. Each case must still produce exactly one error line.
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{"export", plan}, 2},                                       // no output
        {{"export", plan, "-o", Path("x.gif")}, 2},                  // unknown format
        {{"export", plan, "--dpi", "150", "-o", Path("x.emf")}, 2},  // a metafile has no dpi
        {{"export", plan, "--format", "gif", "-o", Path("x")}, 2},   // unknown format
        {{"export", plan, "--bw", "-o", Path("x.png")}, 2},          // S/W is for BMP
        {{"export", plan, "--transparent", "-o", Path("x.bmp")}, 2}, // transparency is for PNG
        {{"export", plan, "--dpi", "0", "-o", Path("x.png")}, 2},
        {{"export", plan, "--dpi", "150", "-o", Path("x.dxf")}, 2}, // a drawing has no dpi
        {{"export", plan, "--area", "selection", "-o", Path("x.png")}, 2},
        {{"export", plan, "--sheet", "3", "-o", Path("x.png")}, 2},
        {{"export", plan, "--sheet", "1", "--all-sheets", "-o", Path("x.png")}, 2},
        {{"export", Path("missing.kav8"), "-o", Path("x.png")}, 3},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        ExpectOneErrorLine(r);
        // No failing case, including those whose own output is x.png, may leave x.png behind.
        EXPECT_FALSE(QFile::exists(Path("x.png")));
    }
}

TEST_F(CliExport, DemoDocumentHoldsEveryDrawnElementType) {
    const ProcessResult r = RunCli({"demo", Path("demo.kav8")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    TDocument doc;
    // The lambda is called on the spot so that the file handling stays local and report can be
    // const.
    const TLoadReport report = [&] {
        QFile f(Path("demo.kav8"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return ReadDocumentData(doc, f.readAll(), FileKind::Document);
    }();
    ASSERT_EQ(report.Outcome, TLoadOutcome::Ok) << report.Reason.toStdString();
    ASSERT_EQ(doc.SheetCount(), 3);
    EXPECT_EQ(doc.Sheet(0).SheetWidth, 420);
    EXPECT_EQ(doc.Sheet(0).GridSize, 50);
    std::set<int> types;
    bool form = false, drawing = false;
    std::vector<TComponent*> components;
    // Only the first two sheets are scanned for types. The third is checked separately below and
    // must hold nothing but components.
    for (int i = 0; i < 2; ++i)
        ForEachElementDeep({&doc.Sheet(i).Elements}, [&](TElement* e) {
            types.insert(e->TypeCode);
            (e->FormLayer ? form : drawing) = true;
            if (e->TypeCode == etComponent) components.push_back(static_cast<TComponent*>(e));
        });
    const std::set<int> want{etEllipse,   etRectangle, etText,      etPolyLine,    etPolygon,
                             etGroup,  etComponent,  etJunctionDot, etPixelBitmap, etTextRect,
                             etContactText, etBezier,   etDimension};
    // std::includes needs sorted ranges, which std::set provides. The demo may hold more types
    // than listed, but not fewer.
    EXPECT_TRUE(std::includes(types.begin(), types.end(), want.begin(), want.end()));
    EXPECT_TRUE(form && drawing) << "a title block on the form layer and the circuit";
    // The relay coil has its three contacts, one beside it and two on the second sheet, as
    // children linked when the file was read; they show its designator.
    const auto coil = std::find_if(components.begin(), components.end(), [](TComponent* c) {
        return c->ShownDesignator() == QStringLiteral("K1") && c->IsParent;
    });
    ASSERT_NE(coil, components.end());
    ASSERT_EQ((*coil)->Children.size(), 3u);
    for (TComponent* child : (*coil)->Children) {
        // Each child must point back to the coil's ComponentId, borrow the coil's designator and
        // carry two contacts.
        EXPECT_EQ(child->ParentId, (*coil)->ComponentId);
        EXPECT_EQ(child->ShownDesignator(), QStringLiteral("K1"));
        EXPECT_EQ(child->Contacts().size(), 2u);
    }

    // The third sheet holds the starter library's relays with their contacts as children.
    int relaysWithContacts = 0;
    for (const TElementPtr& e : doc.Sheet(2).Elements) {
        ASSERT_EQ(e->TypeCode, etComponent);
        const auto& c = static_cast<const TComponent&>(*e);
        // A relay counts only if it has no parent and at least one child. Every child must show
        // the same designator as its parent.
        if (!c.Parent && !c.Children.empty()) ++relaysWithContacts;
        if (c.Parent) EXPECT_EQ(c.ShownDesignator(), c.Parent->ShownDesignator());
    }
    EXPECT_GE(relaysWithContacts, 2);

    // The dump shows each text as typed and as shown.
    const ProcessResult dump = RunCli({"dump", Path("demo.kav8")});
    ASSERT_EQ(dump.code, 0) << dump.Err().toStdString();
    // The dump is JSON holding a sheets array; only the first sheet's elements are examined.
    const QJsonObject sheet = QJsonDocument::fromJson(dump.out)
                                  .object()[QStringLiteral("sheets")]
                                  .toArray()[0]
                                  .toObject();
    bool pageText = false, box = false;
    for (const QJsonValue& v : sheet[QStringLiteral("Elements")].toArray()) {
        const QJsonObject e = v.toObject();
        if (e[QStringLiteral("SourceText")] == QStringLiteral("Blatt <PAGENO> von <PAGECOUNT>")) {
            pageText = true;
            // The placeholders are replaced by the sheet's number and the sheet count, giving 1
            // and 3 on the first of the three sheets.
            EXPECT_EQ(e[QStringLiteral("ShownText")], QStringLiteral("Blatt 1 von 3"));
            EXPECT_EQ(e[QStringLiteral("Font")].toObject()[QStringLiteral("Name")],
                      QStringLiteral("Arial"));
        }
        // A text box matches when its first stored line is the raw text with its unresolved
        // placeholder.
        if (e[QStringLiteral("type")] == QStringLiteral("TTextRect") &&
            e[QStringLiteral("Lines")].toArray().first() == QStringLiteral("Projekt: <Projekt>"))
            box = true;
    }
    EXPECT_TRUE(pageText);
    EXPECT_TRUE(box);

    // The copy in the repository is a sound document the editor opens.
    const QString shipped =
        QDir::cleanPath(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8"));
    ASSERT_TRUE(QFile::exists(shipped));
    // The check command must exit with 0 on the copy kept under examples; its stdout and stderr
    // are printed on failure.
    const ProcessResult check = RunCli({"check", shipped});
    EXPECT_EQ(check.code, 0) << check.Out().toStdString() << check.Err().toStdString();
}

TEST_F(CliExport, DemoIsReproducibleAndTheCommittedCopyIsCurrent) {
    ASSERT_EQ(RunCli({"demo", Path("a.kav8")}).code, 0);
    ASSERT_EQ(RunCli({"demo", Path("b.kav8")}).code, 0);
    // An unreadable file gives an empty array. The assertion on a therefore catches a demo run
    // that wrote nothing.
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray a = bytes(Path("a.kav8"));
    ASSERT_FALSE(a.isEmpty());
    // Two runs must produce identical bytes, so nothing in the file may vary between runs. The
    // committed copy must match byte for byte as well.
    EXPECT_EQ(a, bytes(Path("b.kav8"))) << "the demo is the same file on every run";
    EXPECT_EQ(a, bytes(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8")))
        << "examples/demo.kav8 is out of date: regenerate it with kavro-cli demo";
}

// A failed export names the system's reason and leaves nothing behind: a full device, a file
// beyond the file-size limit (the shell's, so the program meets the limit's signal itself), a
// folder nobody may write to. An image no format can hold is refused with its size.
TEST_F(CliExport, FailedExportsNameTheirReasonAndLeaveNothingBehind) {
    const QString plan = MakeDocument();
    // The folder is created while still writable; the guard below then takes write access away for
    // the cases that aim into it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString cli = QStringLiteral(KAVRO_CLI_PATH);
    struct Case {
        const char* name;
        // Each command runs in sh, which applies ulimit and then execs the CLI. The program
        // therefore inherits the file-size limit directly and meets its signal itself.
        QString command; // for sh -c
        QString target;
        QStringList reasons;
    } cases[] = {
        {"a full device", QString("exec '%1' export '%2' -o /dev/full --format png").arg(cli, plan),
         "/dev/full", {"No space left on device"}},
        {"a full device, metafile",
         QString("exec '%1' export '%2' -o /dev/full --format emf").arg(cli, plan), "/dev/full",
         {"No space left on device"}},
        {"beyond the file-size limit",
         QString("ulimit -f 1 && exec '%1' export '%2' -o '%3' --dpi 300").arg(cli, plan, Path("big.bmp")),
         Path("big.bmp"), {"File too large"}},
        {"a read-only folder",
         QString("exec '%1' export '%2' -o '%3'").arg(cli, plan, Path("locked/x.jpg")),
         Path("locked/x.jpg"), {"Permission denied", "Operation not permitted"}},
        {"a DXF into a full device",
         QString("exec '%1' export '%2' -o /dev/full --format dxf").arg(cli, plan), "/dev/full",
         {"No space left on device"}},
        {"a DXF into a read-only folder",
         QString("exec '%1' export '%2' -o '%3'").arg(cli, plan, Path("locked/x.dxf")),
         Path("locked/x.dxf"), {"Permission denied", "Operation not permitted"}},
    };
    // If the guard could not lock the folder, the read-only cases would wrongly succeed, so the
    // test stops here.
    TReadOnlyFolder locked(Path("locked"));
    ASSERT_TRUE(locked.Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunProgram("sh", {"-c", c.command});
        EXPECT_EQ(r.code, 7) << r.Err().toStdString();
        ExpectOneErrorLine(r);
        QStringList lines;
        for (const QString& reason : c.reasons)
            lines.append("kavro-cli: cannot write " + c.target + ": " + reason + "\n");
        // stderr must equal one accepted line exactly. The read-only folder accepts two reasons
        // because systems report either permission error for it.
        EXPECT_TRUE(lines.contains(r.Err())) << r.Err().toStdString();
    }
    // QDir::Files leaves out the locked folder, so this shows that no failed write, including the
    // too-large BMP, left a partial file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plan.kav8"});

    // 100 m of sheet at 20 dpi is 78740 pixels wide: more than a JPEG can hold, fine as PNG.
    TDocument doc;
    doc.New();
    // A width of 100000 mm is 100 m. At 20 dpi, 100000 / 25.4 x 20 = 78740.2 pixels wide, and 50
    // mm gives 39.4 pixels, so 78740 x 39.
    doc.Sheet(0).SheetWidth = 100000;
    doc.Sheet(0).SheetHeight = 50;
    ASSERT_TRUE(SaveDocumentFile(doc, Path("wide.kav8"), FileKind::Document));
    const ProcessResult jpg = RunCli({"export", Path("wide.kav8"), "-o", Path("wide.jpg"), "--dpi", "20"});
    EXPECT_EQ(jpg.code, 7);
    EXPECT_EQ(jpg.Err(), "kavro-cli: A JPEG image has at most 65500 pixels on a side: one of 78740 x "
                         "39 pixels cannot be made. Choose a lower resolution or another format.\n");
    // The size is refused before anything is written, so the JPEG file must not exist. The same
    // sheet as PNG succeeds at full size.
    EXPECT_FALSE(QFile::exists(Path("wide.jpg")));
    const ProcessResult png = RunCli({"export", Path("wide.kav8"), "-o", Path("wide.png"), "--dpi", "20"});
    EXPECT_EQ(png.code, 0) << png.Err().toStdString();
    EXPECT_EQ(QImage(Path("wide.png")).size(), QSize(78740, 39));
}

// A CAD library reads the DXF of the demo without a complaint, finds the sheet's texts as texts
// and every component's designator as an attribute of its block reference.
TEST_F(CliExport, DxfOfTheDemoReadsInACadLibrary) {
    const QString demo = QDir::cleanPath(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8"));
    const ProcessResult r = RunCli({"export", demo, "-o", Path("demo.dxf")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    // A DXF export also writes the title block's logo as a PNG named after the DXF with the sheet
    // number.
    EXPECT_TRUE(QFile::exists(Path("demo-1.png"))) << "the title block's logo beside it";
    // Debian's ezdxf is a module of the system's Python.
    const QString python = QStringLiteral("/usr/bin/python3");
    // The CAD checks need the ezdxf module under the system Python; without it the test is
    // skipped, not failed.
    if (RunProgram(python, {"-c", "import ezdxf"}).code != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // Prints one line per audit error, per TEXT entity and per attribute of each block reference
    // in model space, so the test can match whole lines.
    const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
for e in audit.errors: print("error", e.message)
msp = doc.modelspace()
for t in msp.query("TEXT"): print("text", t.dxf.text)
for i in msp.query("INSERT"):
    for a in i.attribs: print("attrib", a.dxf.tag, a.dxf.text)
)";
    const ProcessResult py = RunProgram(python, {"-c", script, Path("demo.dxf")});
    ASSERT_EQ(py.code, 0) << py.Err().toStdString();
    const QStringList lines = py.Out().split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.filter(QRegularExpression("^error")).isEmpty()) << py.Out().toStdString();
    // The page text must arrive already resolved, not with its placeholders.
    for (const char* text : {"text Steuerung", "text Blatt 1 von 3", "text L1", "text PE"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text;
    for (const char* designator : {"F1", "S1", "H1", "R1", "V1", "K1", "M1", "C1", "X1"})
        EXPECT_TRUE(lines.contains(QStringLiteral("attrib DESIGNATOR ") + designator)) << designator;
}

// Link texts keep their frames and arrows, and a component nested in another's body is a block
// reference of its own inside the outer block: a CAD library reads it all without complaint.
TEST_F(CliExport, DxfOfLinksAndNestedComponentsReadsInACadLibrary) {
    TDocument doc;
    doc.New();
    TSheet& s = doc.Sheet(0);
    // Returns a raw pointer to the new text. The pointer stays valid after the move because the
    // sheet's vector now owns the same object.
    auto text = [&](const QString& t, TRPoint at) {
        auto x = std::make_unique<TText>();
        x->SetTextAndFormat(t, TTextFont{}, taLeft, 40);
        x->PlaceAt(at);
        TText* raw = x.get();
        s.Elements.push_back(std::move(x));
        return raw;
    };
    TText* target = text("Ziel", {200, 200});
    // The target needs an id, and must be released as a link target, before another text can link
    // to it by that id.
    target->SetTextId(NewTextId());
    target->SetLinkTargetReleased(true);
    text("=Ziel", {200, 400})->SetLinkTarget(target->Id);
    text("www.example.org", {200, 600});
    // Builds a component whose body is an L-shaped polyline, with labels above and below it.
    // MoveBy then shifts the whole component to the given place.
    auto part = [](const QString& designator, TRPoint at) {
        auto c = std::make_unique<TComponent>();
        auto p = std::make_unique<TPolyLine>();
        p->ResetStyle();
        p->Points = {{0, 0}, {100, 0}, {100, 50}};
        c->Body->Add(std::move(p));
        c->DesignatorLabel->SetSourceText(designator);
        c->DesignatorLabel->PlaceAt({0, -50});
        c->ValueLabel->SetSourceText(QStringLiteral("1k"));
        c->ValueLabel->PlaceAt({0, 80});
        c->MoveBy(at);
        return c;
    };
    auto outer = part(QStringLiteral("K1"), {1000, 1000});
    // The inner part goes into the outer part's body, not onto the sheet, so the DXF must nest its
    // block reference inside the outer block.
    outer->Body->Add(part(QStringLiteral("R7"), {1000, 1300}));
    s.Elements.push_back(std::move(outer));
    ASSERT_TRUE(SaveDocumentFile(doc, Path("links.kav8"), FileKind::Document));

    const ProcessResult r = RunCli({"export", Path("links.kav8"), "-o", Path("links.dxf")});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QString python = QStringLiteral("/usr/bin/python3");
    if (RunProgram(python, {"-c", "import ezdxf"}).code != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // For each top-level block reference, prints its attributes, then the attributes of any block
    // reference inside its block. Closed polylines are printed with their vertex count.
    const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.audit().errors: print("error", e.message)
msp = doc.modelspace()
for p in msp.query("LWPOLYLINE"):
    if p.closed: print("closed", len(p))
for i in msp.query("INSERT"):
    print("insert", " ".join(a.dxf.tag + "=" + a.dxf.text for a in i.attribs))
    for n in i.block().query("INSERT"):
        print("nested", " ".join(a.dxf.tag + "=" + a.dxf.text for a in n.attribs))
)";
    const ProcessResult py = RunProgram(python, {"-c", script, Path("links.dxf")});
    ASSERT_EQ(py.code, 0) << py.Err().toStdString();
    const QStringList lines = py.Out().split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.filter(QRegularExpression("^error")).isEmpty()) << py.Out().toStdString();
    // Two tag frames of six corners, one arrow of seven.
    EXPECT_EQ(lines.filter(QRegularExpression("^closed")),
              (QStringList{"closed 6", "closed 6", "closed 7"}));
    // Both parts carry the value 1k, so the attribute lines differ only in their designators.
    EXPECT_TRUE(lines.contains("insert DESIGNATOR=K1 VALUE=1k")) << py.Out().toStdString();
    EXPECT_TRUE(lines.contains("nested DESIGNATOR=R7 VALUE=1k")) << py.Out().toStdString();
}
