// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytes.h"
#include "files.h"
#include "fixture.h"

#include "elements/elementlist.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

class FileFormat : public DocumentFixture {};

// Loads through the full file path and returns the report; the boolean result goes to ok when a
// pointer is given.
TLoadReport LoadInto(TDocument& doc, const QString& path, FileKind kind = FileKind::Document,
                     bool* ok = nullptr) {
    TLoadReport report;
    const bool result = LoadDocumentFile(doc, path, kind, {}, &report);
    if (ok) *ok = result;
    return report;
}

} // namespace

TEST_F(FileFormat, EmptyDocumentBytes) {
    TDocument doc;
    ASSERT_TRUE(doc.New());
    ASSERT_TRUE(SaveDocumentFile(doc, Path("empty.kav8"), FileKind::Document));
    const QByteArray bytes = Read(Path("empty.kav8"));

    TBytesReader r(bytes);
    // The header is a length byte, the seven characters and three zero bytes, eleven bytes in all.
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.raw(7), QByteArray("KAVRO80"));
    EXPECT_EQ(r.raw(3), QByteArray(3, '\0'));
    EXPECT_EQ(r.i32(), 0);  // user variables
    EXPECT_EQ(r.u8(), 0);   // ComponentPageNumbers
    EXPECT_EQ(r.u8(), 0);   // SheetPageNumbers
    EXPECT_EQ(r.str(), ""); // PageNumberPrefix
    EXPECT_EQ(r.str(), ""); // PrintSelection
    EXPECT_EQ(r.i32(), 0);  // current sheet
    // The count is stored as count minus one, so a single sheet writes 0.
    EXPECT_EQ(r.i32(), 0);  // sheet count minus one
    EXPECT_EQ(r.str(), GetMessage(5077));
    EXPECT_EQ(r.i32(), 210); // height before width
    EXPECT_EQ(r.i32(), 297);
    // After width come the grid size, the scroll position (two integers) and the zoom 0.2, the
    // same order the library page record uses.
    EXPECT_EQ(r.i32(), 10);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.f32(), 0.2f);
    // Every list count is stored minus one, so -1 marks an empty list.
    EXPECT_EQ(r.i32(), -1); // elements
    EXPECT_EQ(r.i32(), -1); // horizontal magnet lines
    EXPECT_EQ(r.i32(), -1); // vertical magnet lines
    // These values match the defaults of a new sheet's Origin, Scale, UnitDivisor and
    // SheetDescription.
    EXPECT_EQ(r.f32(), 0.0f);
    EXPECT_EQ(r.f32(), 0.0f);
    EXPECT_EQ(r.f64(), 1.0);
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.str(), "");
    // Print layout.
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.f32(), 0.0f);
    EXPECT_EQ(r.f32(), 0.0f);
    EXPECT_EQ(r.i32(), 100);
    EXPECT_EQ(r.u8(), 0);
    // Three padding bytes are skipped without a check.
    r.raw(3);
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.u8(), 0); // reserve sheet
    // Zone grid.
    EXPECT_EQ(r.f32(), 2800.0f);
    EXPECT_EQ(r.f32(), 1900.0f);
    EXPECT_EQ(r.f32(), 100.0f);
    EXPECT_EQ(r.f32(), 100.0f);
    EXPECT_EQ(r.i32(), 10);
    EXPECT_EQ(r.i32(), 8);
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.u8(), 0);
    // Nothing may follow the last sheet.
    EXPECT_EQ(r.left(), 0);

    // The builder of the tests spells the same file.
    TDocPlan plan;
    plan.Sheets[0].Name = GetMessage(5077);
    // Hex strings are compared so that a mismatch prints readable bytes.
    EXPECT_EQ(bytes.toHex(), DocumentFile(plan).toHex());

    TDocument back;
    ASSERT_TRUE(LoadDocumentFile(back, Path("empty.kav8"), FileKind::Document));
    ASSERT_EQ(back.SheetCount(), 1);
    const TSheet& s = back.Sheet(0);
    EXPECT_EQ(s.SheetName, GetMessage(5077));
    EXPECT_TRUE(s.Elements.empty());
    EXPECT_TRUE(s.MagnetLinesH.empty());
    EXPECT_TRUE(s.MagnetLinesV.empty());
    // The stored 210 and 297 come back as height and width, confirming that height is written
    // first.
    EXPECT_EQ(s.SheetWidth, 297);
    EXPECT_EQ(s.ZoneGrid.Columns, 10);
    EXPECT_FALSE(back.Modified);
}

TEST_F(FileFormat, EverySheetFieldRoundTrips) {
    TDocument doc;
    doc.New();
    doc.UserVariables = {{"Projekt", "Anlage 7"}, {"Kunde", "Müller & Co"}};
    doc.ComponentPageNumbers = true;
    doc.SheetPageNumbers = true;
    doc.PageNumberPrefix = "-";
    doc.PrintSelection = "1-3";
    TSheet& a = doc.Sheet(0);
    a.SheetName = "Übersicht <Projekt>";
    // A carriage return separates the description's lines, and the round trip must keep it.
    a.SheetDescription = "Zeile 1\rZeile 2";
    a.ReserveSheet = true;
    a.SheetWidth = 420;
    a.SheetHeight = 297;
    a.GridSize = 25;
    a.Zoom = 1.5f;
    a.ScrollPosition = QPoint(120, -40);
    a.Origin = {12.5f, -3.25f};
    a.Scale = 2.5;
    a.UnitDivisor = 1000;
    // The fields in order are orientation, two offsets, scale percent, a flag byte, three padding
    // bytes, pages across, pages down, overlap and clip flags.
    a.PrintLayout = {2, 1.5f, -2.5f, 80, 1, {0, 0, 0}, 3, 2, 5, 9};
    a.ZoneGrid = {4000, 2000, 50, 60, 12, 6, 0, 3};
    a.ZoneGridVisible = true;
    a.MagnetLinesH = {10, 20.5f};
    a.MagnetLinesV = {-7};
    AddShape(a, 11);
    AddShape(a, 12, true).LineColor = 0x123456;
    TSheet& b = doc.CreateSheet(false);
    b.SheetName = "Zweites";
    // The current sheet index 1 is stored and restored.
    doc.ShowSheet(1);

    const QString first = Path("a.kav8");
    ASSERT_TRUE(SaveDocumentFile(doc, first, FileKind::Document));
    TDocument back;
    ASSERT_TRUE(LoadDocumentFile(back, first, FileKind::Document));
    EXPECT_EQ(back.UserVariables, doc.UserVariables);
    EXPECT_TRUE(back.ComponentPageNumbers);
    EXPECT_TRUE(back.SheetPageNumbers);
    EXPECT_EQ(back.PageNumberPrefix, "-");
    EXPECT_EQ(back.PrintSelection, "1-3");
    ASSERT_EQ(back.SheetCount(), 2);
    EXPECT_EQ(back.CurrentIndex(), 1);
    const TSheet& c = back.Sheet(0);
    EXPECT_EQ(c.SheetName, a.SheetName);
    EXPECT_EQ(c.SheetDescription, a.SheetDescription);
    EXPECT_TRUE(c.ReserveSheet);
    EXPECT_EQ(c.SheetWidth, 420);
    EXPECT_EQ(c.SheetHeight, 297);
    EXPECT_EQ(c.GridSize, 25);
    EXPECT_EQ(c.Zoom, 1.5f);
    EXPECT_EQ(c.ScrollPosition, QPoint(120, -40));
    EXPECT_EQ(c.Origin, a.Origin);
    EXPECT_EQ(c.Scale, 2.5);
    EXPECT_EQ(c.UnitDivisor, 1000);
    EXPECT_EQ(c.PrintLayout.Orientation, 2);
    EXPECT_EQ(c.PrintLayout.OffsetY, -2.5f);
    EXPECT_EQ(c.PrintLayout.PagesAcross, 3);
    EXPECT_EQ(c.PrintLayout.ClipFlags, 9);
    EXPECT_EQ(c.ZoneGrid.Width, 4000.0f);
    EXPECT_EQ(c.ZoneGrid.FirstColumn, 0);
    EXPECT_EQ(c.ZoneGrid.FirstRow, 3);
    EXPECT_TRUE(c.ZoneGridVisible);
    EXPECT_EQ(c.MagnetLinesH, a.MagnetLinesH);
    EXPECT_EQ(c.MagnetLinesV, a.MagnetLinesV);
    EXPECT_EQ(Values(c), (std::vector<qint32>{11, 12}));
    EXPECT_TRUE(c.Elements[1]->FormLayer);
    EXPECT_EQ(c.Elements[1]->LineColor, 0x123456);

    const QString second = Path("b.kav8");
    ASSERT_TRUE(SaveDocumentFile(back, second, FileKind::Document));
    // A second save of the loaded document must give identical bytes, so every read field is
    // written back the same way.
    EXPECT_EQ(Read(first).toHex(), Read(second).toHex());
}

TEST_F(FileFormat, OlderVersionsReadTheirOwnLayout) {
    // What each version stores; the fields a version lacks keep the defaults of a new sheet.
    struct Case {
        // The flags say whether a version stores the origin, the scale group (scale, divisor,
        // description) and the layout group (reserve flag, zone grid).
        int version;
        bool origin, scale, layout;
    } cases[] = {{45, false, false, false}, {55, false, false, false}, {60, true, false, false},
                 {61, true, false, false},  {70, true, true, false},   {79, true, true, false},
                 {80, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TDocPlan plan;
        plan.Version = c.version;
        // The builder writes 8-bit text before version 80: Latin-1, which is Windows-1252 here.
        plan.Vars = {QString::fromUtf8("Ort|Köln")};
        plan.ComponentPageNumbers = false;
        plan.SheetPageNumbers = true;
        plan.Prefix = "P";
        plan.PrintSelection = "2";
        TSheetPlan& s = plan.Sheets[0];
        s.Name = QString::fromUtf8("Straße");
        s.OriginX = 5;
        s.Scale = 3;
        s.UnitDivisor = 10;
        s.Description = QString::fromUtf8("Beschreibung ä");
        s.Reserve = true;
        s.ZoneGrid = TBytes().f32(1000).f32(500).f32(1).f32(2).i32(4).i32(3).i32(1).i32(1);
        const QByteArray file = DocumentFile(plan);
        TDocument doc;
        // Preset values show which document fields a version overwrites.
        doc.PageNumberPrefix = "kept";
        doc.PrintSelection = "cleared";
        bool ok = false;
        // Older versions are written with the ".kav" extension.
        LoadInto(doc, Write(QStringLiteral("v%1.kav").arg(c.version), file), FileKind::Document, &ok);
        // If the load fails, the prompt texts are printed to explain why.
        ASSERT_TRUE(ok) << prompts.Texts().join(" | ").toStdString();
        ASSERT_EQ(doc.SheetCount(), 1);
        const TSheet& sheet = doc.Sheet(0);
        EXPECT_EQ(sheet.SheetName, QString::fromUtf8("Straße"));
        EXPECT_EQ(sheet.Origin.X, c.origin ? 5.0f : 0.0f);
        EXPECT_EQ(sheet.Scale, c.scale ? 3.0 : 1.0);
        EXPECT_EQ(sheet.UnitDivisor, c.scale ? 10 : 1);
        EXPECT_EQ(sheet.SheetDescription, c.scale ? QString::fromUtf8("Beschreibung ä") : QString());
        EXPECT_EQ(sheet.ReserveSheet, c.layout);
        EXPECT_EQ(sheet.ZoneGrid.Columns, c.layout ? 4 : 10);
        EXPECT_EQ(sheet.PrintLayout.ScalePercent, 100);
        // User variables are read from version 60 on.
        EXPECT_EQ(doc.UserVariables.size(), c.version >= 60 ? 1 : 0);
        if (c.version >= 60) EXPECT_EQ(doc.UserVariables[0].Value, QString::fromUtf8("Köln"));
        // Version 45 does not set sheet page numbers, while 55 and later do.
        EXPECT_EQ(doc.SheetPageNumbers, c.version >= 50);
        EXPECT_EQ(doc.PageNumberPrefix, c.version >= 80 ? "P" : "kept");
        // The print selection is stored from 80 on, is cleared to empty by 61 through 79, and
        // stays untouched before 61. For example, version 55 keeps "kept" and "cleared".
        EXPECT_EQ(doc.PrintSelection,
                  c.version >= 80 ? "2" : (c.version >= 61 ? "" : "cleared"));
    }
}

TEST_F(FileFormat, HeadersThatAreNotReadable) {
    struct Case {
        const char* name;
        QByteArray bytes;
        TLoadOutcome outcome;
        QString text; // what the message box says
        QString caption;
    } cases[] = {
        {"digits not a number", TBytes().raw(Header("8x")).zeros(40), TLoadOutcome::NotKavro,
         "\"h.kav8\" " + GetMessage(5005), "Kavro"},
        {"wrong magic", TBytes().u8(7).raw("KAVRA80").zeros(43), TLoadOutcome::NotKavro,
         "\"h.kav8\" " + GetMessage(5005), "Kavro"},
        {"too short for a header", QByteArray("KAV"), TLoadOutcome::NotKavro,
         "\"h.kav8\" " + GetMessage(5005), "Kavro"},
        {"version 90", TBytes().raw(Header(90)).zeros(40), TLoadOutcome::NewerVersion,
         "(9.0)", QString::fromUtf8("Öffnen")},
        {"version 85", TBytes().raw(Header(85)).zeros(40), TLoadOutcome::NewerVersion,
         "(8.0)", QString::fromUtf8("Öffnen")},
        {"version 95", TBytes().raw(Header(95)).zeros(40), TLoadOutcome::NewerVersion,
         "(10.0)", QString::fromUtf8("Öffnen")},
        {"version 81", TBytes().raw(Header(81)).zeros(40), TLoadOutcome::NewerVersion,
         "(8.0)", QString::fromUtf8("Öffnen")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        TDocument doc;
        bool ok = true;
        const TLoadReport r = LoadInto(doc, Write("h.kav8", c.bytes), FileKind::Document, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(r.Outcome, c.outcome);
        ASSERT_EQ(prompts.History().size(), 1);
        const TPromptRequest& shown = prompts.History()[0].Request;
        EXPECT_TRUE(shown.Text.contains(c.text)) << shown.Text.toStdString();
        // A file that is not a Kavro file is captioned "Kavro", while a newer version is captioned
        // "Öffnen".
        EXPECT_EQ(shown.Caption, c.caption);
        EXPECT_EQ(shown.Icon, TPromptIcon::Error);
        if (c.outcome == TLoadOutcome::NewerVersion) {
            // The newer-version text starts with the quoted full path and two carriage returns
            // before its first message, and ends with two carriage returns and a second message.
            EXPECT_TRUE(shown.Text.startsWith("\"" + Path("h.kav8") + "\"\r\r" + GetMessage(5006)));
            EXPECT_TRUE(shown.Text.endsWith("\r\r" + GetMessage(5007)));
        }
        // The document is left with one new empty sheet.
        ASSERT_EQ(doc.SheetCount(), 1);
        EXPECT_TRUE(doc.Sheet(0).Elements.empty());
        // A refused file leaves no backup copy behind.
        EXPECT_FALSE(QFileInfo::exists(Path("Backup_of_h.kav8")));
    }
}

TEST_F(FileFormat, CurrentSheetIndexAndSheetCountAreKeptInRange) {
    struct Case {
        const char* name;
        qint32 current;
        int sheets;
        int wantCurrent, wantSheets;
    } cases[] = {{"stored index", 1, 3, 1, 3},
                 {"negative index", -4, 2, 0, 2},
                 {"index past the last sheet", 7, 2, 1, 2},
                 {"no sheet at all", 0, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDocPlan plan;
        plan.Current = c.current;
        plan.Sheets = QList<TSheetPlan>(c.sheets);
        TDocument doc;
        bool ok = false;
        LoadInto(doc, Write("c.kav8", DocumentFile(plan)), FileKind::Document, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(doc.SheetCount(), c.wantSheets);
        EXPECT_EQ(doc.CurrentIndex(), c.wantCurrent);
        // Out-of-range values are corrected without a message, and a freshly loaded document has
        // an empty history.
        EXPECT_TRUE(prompts.History().isEmpty());
        EXPECT_EQ(doc.SheetHistory().size(), 0u);
    }
}

TEST_F(FileFormat, ValuesThatWouldDivideByZeroOrOverflowAreClamped) {
    TDocPlan plan;
    TSheetPlan& s = plan.Sheets[0];
    // A zoom of 0 would divide by zero, so the loader raises it to kMinZoom, as checked below.
    s.Zoom = 0;
    s.Grid = 0;
    // A negative width becomes 1, and an oversized height is capped at 100000 or less.
    s.Width = -5;
    s.Height = 2000000000;
    s.Scale = 0;
    // Zone grid in order: zero width, NaN height, infinite offset, columns 0, rows 900, and
    // extreme first column and first row.
    s.ZoneGrid = TBytes().f32(0).f32(std::nanf("")).f32(INFINITY).f32(1).i32(0).i32(900).i32(INT_MAX).i32(INT_MIN);
    // Print layout in order: orientation 7, a NaN offset, scale percent 0, 99 pages down and
    // overlap -3.
    s.PrintLayout = TBytes().i32(7).f32(NAN).f32(0).i32(0).u8(1).zeros(3).i32(0).i32(99).i32(-3).i32(0);
    TSheetPlan t;
    // A NaN zoom falls back to the default 0.2, while a huge zoom is capped at kMaxZoom.
    t.Zoom = std::nanf("");
    t.Grid = -10;
    TSheetPlan u;
    u.Zoom = 1e30f;
    plan.Sheets = {s, t, u};
    TDocument doc;
    ASSERT_TRUE(LoadDocumentFile(doc, Write("z.kav8", DocumentFile(plan)), FileKind::Document));
    const TSheet& a = doc.Sheet(0);
    EXPECT_EQ(a.Zoom, kMinZoom);
    EXPECT_EQ(a.GridSize, 1);
    EXPECT_EQ(a.SheetWidth, 1);
    EXPECT_LE(a.SheetHeight, 100000);
    EXPECT_EQ(a.Scale, 1.0);
    EXPECT_GE(a.ZoneGrid.Width, 1.0f);
    EXPECT_TRUE(std::isfinite(a.ZoneGrid.Height) && a.ZoneGrid.Height >= 1);
    EXPECT_TRUE(std::isfinite(a.ZoneGrid.OffsetX));
    EXPECT_EQ(a.ZoneGrid.Columns, 1);
    // Rows of 900 come back as 50, the cap the reader applies.
    EXPECT_EQ(a.ZoneGrid.Rows, 50);
    EXPECT_LE(a.ZoneGrid.FirstColumn, 1000000);
    EXPECT_GE(a.ZoneGrid.FirstRow, -1000000);
    EXPECT_EQ(a.PrintLayout.Orientation, 0);
    EXPECT_EQ(a.PrintLayout.OffsetX, 0.0f);
    EXPECT_GE(a.PrintLayout.ScalePercent, 1);
    EXPECT_EQ(a.PrintLayout.PagesAcross, 1);
    // Pages down of 99 come back as 6.
    EXPECT_EQ(a.PrintLayout.PagesDown, 6);
    EXPECT_EQ(a.PrintLayout.Overlap, 0);
    EXPECT_EQ(doc.Sheet(1).Zoom, 0.2f);
    EXPECT_EQ(doc.Sheet(1).GridSize, 1);
    EXPECT_EQ(doc.Sheet(2).Zoom, kMaxZoom);
}

TEST_F(FileFormat, CountsBeyondTheDataFailBeforeAnythingIsAllocated) {
    // Each file claims far more than it holds; the reader must refuse without trying.
    TSheetPlan hugeElements;
    // The element count claims INT_MAX entries, but none follow.
    hugeElements.Elements = TBytes().i32(INT_MAX - 1);
    TSheetPlan hugeMagnets;
    hugeMagnets.MagnetH = {1};
    TDocPlan magnets;
    magnets.Sheets = {hugeMagnets};
    QByteArray magnetFile = DocumentFile(magnets);
    // Patch the horizontal magnet count (after the element list) to a huge value.
    const QByteArray rec = SheetRecord(80, hugeMagnets);
    // The record is located inside the file, and then the float list is located within the record.
    // Its first four bytes are the horizontal magnet count.
    const qsizetype at = magnetFile.indexOf(rec) + (rec.indexOf(floatList({1})));
    QByteArray count = TBytes().i32(0x3FFFFFFF);
    magnetFile.replace(at, 4, count);
    TDocPlan elements;
    elements.Sheets = {hugeElements};
    TDocPlan vars;
    vars.Vars = {"a|b"};
    QByteArray varFile = DocumentFile(vars);
    // Offset 11 is just past the eleven-byte header, where the user variable count sits.
    varFile.replace(11, 4, TBytes().i32(30000).b); // 30000 entries announced, one present
    TDocPlan name;
    QByteArray nameFile = DocumentFile(name);
    // The default sheet name written by the builder is located, and its four-byte length prefix is
    // overwritten with a huge value.
    const qsizetype nameAt = nameFile.indexOf(TBytes().str("Blatt").b);
    nameFile.replace(nameAt, 4, TBytes().i32(0x7FFFFFFF).b);

    struct Case {
        const char* name;
        QByteArray bytes;
        TDamageStage stage;
    } cases[] = {{"element count", DocumentFile(elements), TDamageStage::Sheets},
                 {"magnet lines", magnetFile, TDamageStage::Sheets},
                 {"user variables", varFile, TDamageStage::Variables},
                 {"string length", nameFile, TDamageStage::Sheets}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDocument doc;
        // Reads from memory, so the check concerns parsing alone.
        const TLoadReport r = ReadDocumentData(doc, c.bytes, FileKind::Document);
        EXPECT_EQ(r.Outcome, TLoadOutcome::Damaged);
        // The stage tells which part of the file the reader gave up in.
        EXPECT_EQ(r.Stage, c.stage);
        EXPECT_EQ(r.SheetsRead, 0);
    }
}

TEST_F(FileFormat, UserVariableLimits) {
    auto vars = [](int n, int length) {
        QStringList l;
        for (int i = 0; i < n; ++i) {
            // Each entry is "v<i>|" padded with x to the length; for i = 0 and length 8 that is
            // "v0|xxxxx".
            QString e = QStringLiteral("v%1|").arg(i);
            l.append(e + QString(qMax(0, length - int(e.size())), QLatin1Char('x')));
        }
        return l;
    };
    struct Case {
        const char* name;
        int count, length;
        bool ok;
    } cases[] = {{"30000 entries", 30000, 8, true},
                 {"30001 entries", 30001, 8, false},
                 {"an entry of 250 units", 1, 250, true},
                 {"an entry of 251 units", 1, 251, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        TDocPlan plan;
        plan.Vars = vars(c.count, c.length);
        TDocument doc;
        bool ok = false;
        const TLoadReport r = LoadInto(doc, Write("u.kav8", DocumentFile(plan)), FileKind::Document, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(doc.UserVariables.size(), c.count);
        } else {
            EXPECT_EQ(r.Stage, TDamageStage::Variables);
            ASSERT_EQ(prompts.History().size(), 1);
            EXPECT_EQ(prompts.History()[0].Request.Text, DamagedFileText(Path("u.kav8")));
            // A damaged file is reported with a warning icon, where unreadable headers use an
            // error icon.
            EXPECT_EQ(prompts.History()[0].Request.Icon, TPromptIcon::Warning);
            EXPECT_EQ(doc.SheetCount(), 1);
        }
        // The same for a version-79 file, whose entries are 8-bit short strings.
        plan.Version = 79;
        TDocument old;
        LoadInto(old, Write("u.kav", DocumentFile(plan)), FileKind::Document, &ok);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(FileFormat, UserVariablesMergeAndWriteOnlyWhatReadsBack) {
    TDocPlan plan;
    // "no bar" lacks the separator and "|nameless" has no name, so both are dropped. " a |2" is
    // trimmed and matches A while ignoring case, so it asks because its value differs. "b|3"
    // matches B with the same value and is taken silently.
    plan.Vars = {"A|1", "no bar", "|nameless", " a |2", "B|3", "b|3"};
    prompts.Answer(TPromptResult::Yes);
    TDocument doc;
    doc.UserVariables = {{"Old", "gone"}}; // a document load replaces the list
    ASSERT_TRUE(LoadDocumentFile(doc, Write("m.kav8", DocumentFile(plan)), FileKind::Document));
    // Yes takes the newer value 2 but keeps the first spelling of the name.
    ASSERT_EQ(prompts.History().size(), 1); // only A asks: same name, other value
    EXPECT_EQ(prompts.History()[0].Request.Text,
              "\"a\" : " + GetMessage(5008) + "\r\r" + GetMessage(5009) + " (\"2\")");
    EXPECT_EQ(doc.UserVariables, (TUserVariables{{"A", "2"}, {"B", "3"}}));

    // A value too long for the stored limit is cut, and the file still opens.
    doc.UserVariables = {{"long", QString(400, QLatin1Char('y'))}, {"", "no name"}};
    ASSERT_TRUE(SaveDocumentFile(doc, Path("long.kav8"), FileKind::Document));
    TDocument back;
    ASSERT_TRUE(LoadDocumentFile(back, Path("long.kav8"), FileKind::Document));
    ASSERT_EQ(back.UserVariables.size(), 1);
    // The whole entry "long|" plus the value is cut to the limit, so the five units of the name
    // and bar leave kMaxUserVariableEntry minus 5 for the value.
    EXPECT_EQ(back.UserVariables[0].Value.size(), kMaxUserVariableEntry - 5);
}

TEST_F(FileFormat, Version55DocumentWithOtherPageNumberOptionIsReadTwice) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        TDocPlan plan;
        plan.Version = 55;
        plan.ComponentPageNumbers = stored;
        plan.Sheets = QList<TSheetPlan>(2);
        TDocument doc;
        doc.ComponentPageNumbers = false;
        TLoadReport r;
        ASSERT_TRUE(LoadDocumentFile(doc, Write("v55.kav", DocumentFile(plan)), FileKind::Document,
                                     {}, &r));
        // The file is read a second time only when its stored option differs from the document's,
        // and the document ends with the stored value.
        EXPECT_EQ(r.Passes, stored ? 2 : 1);
        EXPECT_EQ(doc.ComponentPageNumbers, stored);
        EXPECT_EQ(doc.SheetCount(), 2);
    }
}

TEST_F(FileFormat, ElementListFramingAndTypeCodes) {
    struct Case {
        const char* name;
        QByteArray list;
        bool ok;
        std::vector<qint32> values;
    } cases[] = {
        {"-1 is an empty list and nothing more is read", TBytes().i32(-1), true, {}},
        {"any negative count is empty", TBytes().i32(-77), true, {}},
        {"two elements in order", ElementList({ShapeEntry(1), ShapeEntry(2)}), true, {1, 2}},
        {"bit 7 of the type code is ignored",
         TBytes().i32(0).u8(0x80 | kTestShapeCode).raw(CommonHeader()).i32(5).i32(0), true, {5}},
        {"an unknown type code fails", ElementList({ShapeEntry(1), TBytes().u8(15).zeros(30)}),
         false, {}},
        {"a record cut short fails", TBytes().i32(0).u8(kTestShapeCode).raw(CommonHeader()).i32(5),
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDocPlan plan;
        plan.Sheets[0].Elements = c.list;
        // A second sheet follows, so the list must consume exactly its own bytes for the next
        // sheet to parse.
        plan.Sheets.append(TSheetPlan{});
        TDocument doc;
        const TLoadReport r = ReadDocumentData(doc, DocumentFile(plan), FileKind::Document);
        EXPECT_EQ(r.Outcome == TLoadOutcome::Ok, c.ok) << r.Reason.toStdString();
        if (c.ok) {
            ASSERT_EQ(doc.SheetCount(), 2); // the framing consumed exactly the list
            EXPECT_EQ(Values(doc.Sheet(0)), c.values);
        } else {
            EXPECT_EQ(r.SheetsRead, 0);
            // On failure no sheet counts as read, though both sheets are announced.
            EXPECT_EQ(r.SheetsStored, 2);
        }
    }
    // Nesting deeper than any drawing is refused instead of exhausting the stack.
    // Each level is a component whose body holds the level below.
    auto nestedList = [](int depth) {
        QByteArray list = ElementList({ShapeEntry(1)});
        for (int i = 1; i < depth; ++i)
            list = ElementList({ComponentEntry(i, 0, {}).left(9) + list});
        return list;
    };
    // Exactly kMaxListNesting levels load, and one more is refused.
    for (int depth : {kMaxListNesting, kMaxListNesting + 1}) {
        TDocPlan deep;
        deep.Sheets[0].Elements = nestedList(depth);
        TDocument doc;
        const TLoadReport r = ReadDocumentData(doc, DocumentFile(deep), FileKind::Document);
        EXPECT_EQ(r.Outcome == TLoadOutcome::Ok, depth == kMaxListNesting) << r.Reason.toStdString();
    }
}

TEST_F(FileFormat, FormSheetFiles) {
    // A zone grid whose first value, 999, shows up as the width when it is applied.
    const QByteArray zone = TBytes().f32(999).f32(888).f32(7).f32(6).i32(5).i32(4).i32(3).i32(2);
    struct Case {
        const char* name;
        QByteArray file;
        bool ok;
        std::vector<qint32> values; // the form sheet gathers at the start, before element 100
        bool zoneApplied;
    } cases[] = {
        {"-1: version 40, empty list", TBytes().i32(-1), true, {100}, false},
        {"0: version 40, one element", TBytes().i32(0).raw(ShapeEntry(7)), true, {7, 100}, false},
        {"version 40 reads elements as version 40",
         TBytes().i32(0).raw(TextEntry("t", 1, 0, 40, "")), true, {0, 100}, false},
        {"version 80 with zone grid",
         TBytes().i32(-80).raw(UserVarBlock(80, {})).raw(ElementList({ShapeEntry(8)})).raw(zone),
         true, {8, 100}, true},
        {"version 80 without zone grid",
         TBytes().i32(-80).raw(UserVarBlock(80, {})).raw(ElementList({ShapeEntry(8)})), true,
         {8, 100}, false},
        {"a cut zone grid is a read error",
         TBytes().i32(-80).raw(UserVarBlock(80, {})).raw(ElementList({ShapeEntry(8)})).raw(zone.left(5)),
         false, {100}, false},
        {"a broken element adds nothing",
         TBytes().i32(-80).raw(UserVarBlock(80, {})).raw(ElementList({ShapeEntry(8), TBytes().u8(99)})),
         false, {100}, false},
        {"version 81 is refused", TBytes().i32(-81).raw(UserVarBlock(80, {})).i32(-1), false, {100},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        TDocument doc;
        doc.New();
        // Element 100 is the sheet's own shape and must survive every case.
        AddShape(doc.Sheet(0), 100);
        bool ok = false;
        LoadInto(doc, Write("f.sbk", c.file), FileKind::FormSheetFile, &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(Values(doc.Sheet(0)), c.values);
        for (const auto& e : doc.Sheet(0).Elements)
            EXPECT_EQ(e->FormLayer, static_cast<TTestShape&>(*e).Value != 100);
        EXPECT_EQ(doc.Sheet(0).ZoneGrid.Width, c.zoneApplied ? 999.0f : 2800.0f);
        // Only a successful load marks the document modified.
        EXPECT_EQ(doc.Modified, c.ok);
        if (!c.ok) {
            ASSERT_EQ(prompts.History().size(), 1);
        }
    }
}

TEST_F(FileFormat, FormSheetFileHoldsOnlyTheFormLayer) {
    TDocument doc;
    doc.New();
    doc.UserVariables = {{"X", "1"}};
    TSheet& sheet = doc.Sheet(0);
    AddShape(sheet, 1);
    AddShape(sheet, 2, true);
    AddShape(sheet, 3);
    AddShape(sheet, 4, true);
    sheet.ZoneGrid.Columns = 20;
    ASSERT_TRUE(doc.SaveFormSheet(Path("form.sbk")));
    const QByteArray bytes = Read(Path("form.sbk"));
    TBytesReader r(bytes);
    // The negated version 80 comes first, then one user variable "X|1".
    EXPECT_EQ(r.i32(), -80);
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.str(), "X|1");
    EXPECT_EQ(r.i32(), 1); // two form elements, minus one
    // Saving a form sheet updates the form sheet folder setting.
    EXPECT_EQ(doc.Settings.FormSheetFolder, dir.path() + "/");
    // The rest: two entries and the zone grid.
    EXPECT_EQ(bytes.mid(r.pos),
              ShapeEntry(2, true) + ShapeEntry(4, true) +
                  TBytes().f32(2800).f32(1900).f32(100).f32(100).i32(20).i32(8).i32(1).i32(1).b);
}

TEST_F(FileFormat, DuplicateComponentIdentitiesAreRenewedAndChildrenFollow) {
    TDocPlan plan;
    // Two components share identity 5, and a third names 5 as its parent.
    plan.Sheets[0].Elements = ElementList({
        ComponentEntry(5, 0, {ShapeEntry(1)}),
        ComponentEntry(5, 0, {ShapeEntry(2)}),
        ComponentEntry(9, 5, {ShapeEntry(3)}),
    });
    TDocument doc;
    ASSERT_TRUE(LoadDocumentFile(doc, Write("d.kav8", DocumentFile(plan)), FileKind::Document));
    auto& list = doc.Sheet(0).Elements;
    ASSERT_EQ(list.size(), 3u);
    auto* a = dynamic_cast<TTestComponent*>(list[0].get());
    auto* b = dynamic_cast<TTestComponent*>(list[1].get());
    auto* child = dynamic_cast<TTestComponent*>(list[2].get());
    ASSERT_TRUE(a && b && child);
    EXPECT_NE(a->ComponentId, b->ComponentId);
    // The first one met was renumbered; its child went with it.
    EXPECT_NE(a->ComponentId, 5);
    EXPECT_EQ(child->ParentId, a->ComponentId);
    // The renewed first component keeps the child, and the second 5 is left without one.
    EXPECT_EQ(child->Parent, a);
    EXPECT_EQ(a->Children, std::vector<TComponentLinks*>{child});
    EXPECT_TRUE(b->Children.empty());
    // Labels are refreshed once, after linking, and the register is emptied afterwards.
    EXPECT_EQ(a->LabelRefreshes, 1); // once, after the linking
    EXPECT_TRUE(ComponentRegister().empty());
}

TEST_F(FileFormat, ComponentsInsideBodiesAreLinkedAndPreexistingIdentitiesWin) {
    TDocument doc;
    doc.New();
    // A component already in the document owns identity 40.
    TDocPlan first;
    first.Sheets[0].Elements = ElementList({ComponentEntry(40, 0, {ShapeEntry(1)})});
    // A first sheet file puts a component with identity 40 into the document.
    ASSERT_TRUE(doc.LoadSheetFile(Write("one.blt", SheetFileBytes(first)), 0));
    // The sheet file brings another 40 with a child, and a parent nested inside a body.
    TDocPlan second;
    second.Sheets[0].Elements = ElementList({
        ComponentEntry(40, 0, {ShapeEntry(2)}),
        ComponentEntry(41, 40, {ShapeEntry(3)}),
        ComponentEntry(50, 0, {ComponentEntry(60, 0, {ShapeEntry(4)})}),
        ComponentEntry(61, 60, {ShapeEntry(5)}),
    });
    // The sheet file is inserted at index 2, after both existing sheets.
    ASSERT_TRUE(doc.LoadSheetFile(Write("two.blt", SheetFileBytes(second)), 2));
    ASSERT_EQ(doc.SheetCount(), 3);
    auto* kept = dynamic_cast<TTestComponent*>(doc.Sheet(0).Elements[0].get());
    auto& added = doc.Sheet(2).Elements;
    auto* renewed = dynamic_cast<TTestComponent*>(added[0].get());
    auto* child = dynamic_cast<TTestComponent*>(added[1].get());
    auto* outer = dynamic_cast<TTestComponent*>(added[2].get());
    // The nested component lives inside the outer component's body, yet its child at the top level
    // still finds it.
    auto* nested = dynamic_cast<TTestComponent*>(outer->Body[0].get());
    auto* nestedChild = dynamic_cast<TTestComponent*>(added[3].get());
    EXPECT_EQ(kept->ComponentId, 40);
    // The identity already in the document wins, so the newcomer 40 is renewed and its child 41
    // follows it.
    EXPECT_NE(renewed->ComponentId, 40);
    EXPECT_EQ(child->Parent, renewed);
    EXPECT_EQ(nestedChild->Parent, nested);
    EXPECT_EQ(nested->Children, std::vector<TComponentLinks*>{nestedChild});
}

// Components read outside the scope (a copy not yet placed) keep shared identities; a child then
// ends with the last of them, and renewals inside the scope carry every child naming the old
// identity along, however many components shared it.
TEST_F(FileFormat, RelinkingFollowsIdentitiesInsideAndOutsideTheScope) {
    // Builds a bare component with an identity and the identity of its parent.
    auto make = [](qint32 id, qint32 parentId) {
        auto c = std::make_unique<TTestComponent>();
        c->ComponentId = id;
        c->ParentId = parentId;
        return c;
    };
    struct Case {
        const char* name;
        bool inScope;
        std::vector<std::pair<qint32, qint32>> components; // identity, parent identity
        int childIndex;
        int expectedParent; // index, or -1 for none
    } cases[] = {
        {"two outside share 7", false, {{7, 0}, {7, 0}, {8, 7}}, 2, 1},
        {"three outside share 7", false, {{7, 0}, {8, 7}, {7, 0}, {7, 0}}, 1, 3},
        {"three inside share 5", true, {{5, 0}, {5, 0}, {5, 0}, {9, 5}}, 3, 0},
        {"inside, the child first", true, {{9, 5}, {5, 0}, {5, 0}}, 0, 1},
        {"outside, none named", false, {{7, 0}, {8, 6}}, 1, -1},
    };
    for (const Case& c : cases) {
        TElementList list;
        std::vector<TTestComponent*> parts;
        for (auto [id, parentId] : c.components) {
            list.push_back(make(id, parentId));
            parts.push_back(static_cast<TTestComponent*>(list.back().get()));
            // Every component is also put into the register, which relinking empties.
            ComponentRegister().push_back(list.back().get());
        }
        TElementList empty;
        // The list is passed only for in-scope cases; out of scope an empty list is passed.
        RelinkComponents({c.inScope ? &list : &empty}, false);
        EXPECT_TRUE(ComponentRegister().empty()) << c.name;
        TTestComponent* child = parts[size_t(c.childIndex)];
        TTestComponent* parent = c.expectedParent >= 0 ? parts[size_t(c.expectedParent)] : nullptr;
        EXPECT_EQ(child->Parent, parent) << c.name;
        if (parent) {
            EXPECT_EQ(child->ParentId, parent->ComponentId) << c.name;
            EXPECT_EQ(std::count(parent->Children.begin(), parent->Children.end(), child), 1)
                << c.name;
        }
        if (c.inScope) {
            std::set<qint32> ids;
            for (TTestComponent* p : parts)
                ids.insert(p->ComponentId);
            // In-scope identities end up pairwise distinct.
            EXPECT_EQ(ids.size(), parts.size()) << c.name << ": identities made unique";
        }
        for (TTestComponent* p : parts)
            EXPECT_EQ(p->LabelRefreshes, 1) << c.name;
    }
}

TEST_F(FileFormat, EmptyComponentsAreDroppedWithoutCountingAsAChange) {
    TDocPlan plan;
    // Component 3 has an empty body and is dropped. Component 4 names it as parent and stays,
    // without a parent.
    plan.Sheets[0].Elements = ElementList({ShapeEntry(1), ComponentEntry(3, 0, {}), ShapeEntry(2),
                                           ComponentEntry(4, 3, {ShapeEntry(9)})});
    TDocument doc;
    ASSERT_TRUE(LoadDocumentFile(doc, Write("e.kav8", DocumentFile(plan)), FileKind::Document));
    const auto& list = doc.Sheet(0).Elements;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->TypeCode, etComponent);
    EXPECT_EQ(dynamic_cast<TTestComponent*>(list[2].get())->Parent, nullptr);
    EXPECT_FALSE(doc.Modified);
    // Dropping an empty component is not reported as a change.
    EXPECT_FALSE(doc.HasChanges());
}

TEST_F(FileFormat, LegacyTextLinksAreConverted) {
    TDocPlan plan;
    plan.Version = 79;
    TSheetPlan one, two;
    // Version 79 texts name their targets by text: "A" names "B", and "C" names a text that does
    // not exist.
    one.Elements = ElementList({TextEntry("A", 1, 0, 79, "B"), TextEntry("C", 3, 0, 79, "nowhere")});
    two.Elements = ElementList({TextEntry("B", 2, 0, 79, ""), TextEntry("B", 4, 0, 79, "B")});
    plan.Sheets = {one, two};
    TDocument doc;
    ASSERT_TRUE(LoadDocumentFile(doc, Write("t.kav", DocumentFile(plan)), FileKind::Document));
    auto text = [&](int sheet, int i) {
        return dynamic_cast<TTestText*>(doc.Sheet(sheet).Elements[size_t(i)].get());
    };
    // "A" links to the first text "B", with identity 2, on the other sheet, and its link is
    // refreshed once.
    EXPECT_EQ(text(0, 0)->LinkTarget, TestId(2));
    EXPECT_EQ(text(0, 0)->LinkRefreshes, 1);
    EXPECT_EQ(text(0, 1)->LinkTarget, TTextId{});
    // The second "B" skips itself and links to the first "B".
    EXPECT_EQ(text(1, 1)->LinkTarget, TestId(2)); // never itself: the first other "B"
    // Every legacy name is cleared after conversion.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(text(s, i)->LegacyTarget.isEmpty());
}

TEST_F(FileFormat, LibraryPageFraming) {
    TSheet page;
    // The page name holds three names separated by carriage returns.
    page.SheetName = "Widerst\u00E4nde\rResistors\rR\u00E9sistances";
    page.GridSize = 5;
    page.MagnetLinesH = {1}; // not part of a page record
    auto c = std::make_unique<TTestComponent>();
    c->ComponentId = 7;
    c->Body.push_back(std::make_unique<TTestShape>());
    page.Elements.push_back(std::move(c));
    QByteArray bytes;
    {
        TStreamWriter w(&bytes);
        WriteLibraryPageData(w, page);
    }
    TBytesReader r(bytes);
    EXPECT_EQ(r.raw(11), Header(80));
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.i32(), 0);
    // The header is followed by two zero integers and the name; height comes before width, as in
    // documents, then the grid size.
    EXPECT_EQ(r.str(), page.SheetName);
    EXPECT_EQ(r.i32(), 210);
    EXPECT_EQ(r.i32(), 297);
    EXPECT_EQ(r.i32(), 5);
    r.raw(12); // scroll position and zoom
    EXPECT_EQ(r.i32(), 0); // one element
    // The rest is skipped, checking only that the record ends exactly at the end of the data.
    r.raw(bytes.size() - r.pos);
    EXPECT_EQ(r.left(), 0);

    TSheet back;
    const TLoadReport report = ReadLibraryPageData(bytes, back);
    EXPECT_EQ(report.Outcome, TLoadOutcome::Ok);
    EXPECT_EQ(back.SheetName, page.SheetName);
    ASSERT_EQ(back.Elements.size(), 1u);
    EXPECT_TRUE(back.MagnetLinesH.empty());
    EXPECT_TRUE(ComponentRegister().empty());

    // An old page with two records: every record's elements are appended, the last name wins.
    TBytes old;
    // An old page header is followed by two zero-based integers, the second of which, 1, announces
    // two records.
    old.raw(Header(79)).i32(0).i32(1);
    for (const char* name : {"Erste", "Zweite"}) {
        // Each record holds a short name of up to 31 characters, height, width, two bytes, grid,
        // scroll, zoom and an element list with a component of identity 3.
        old.shortStr(name, 31).i32(210).i32(297).u8(0).u8(0).i32(10).i32(0).i32(0).f32(0.2f);
        old.raw(ElementList({ComponentEntry(3, 0, {ShapeEntry(1)})}));
    }
    TSheet two;
    EXPECT_EQ(ReadLibraryPageData(old, two).Outcome, TLoadOutcome::Ok);
    // The name of the last record is kept, and the elements of both records are appended.
    EXPECT_EQ(two.SheetName, "Zweite");
    ASSERT_EQ(two.Elements.size(), 2u);
    // Within the page the duplicate identity is renewed.
    EXPECT_NE(dynamic_cast<TTestComponent*>(two.Elements[0].get())->ComponentId,
              dynamic_cast<TTestComponent*>(two.Elements[1].get())->ComponentId);

    TSheet broken;
    // Cutting three bytes off the end leaves the last record incomplete.
    const TLoadReport bad = ReadLibraryPageData(bytes.left(bytes.size() - 3), broken);
    EXPECT_EQ(bad.Outcome, TLoadOutcome::Damaged);
}

// Bytes after the end of a file are no part of it: every version reads exactly to its own end,
// the report counts what follows, and the editor loads such a file as before, without a word.
TEST_F(FileFormat, BytesAfterTheEndAreCountedAndLeftAlone) {
    // The tail begins like a new file header, to show that the reader does not go on into it.
    const QByteArray tail("\x07KAVRO80 and more", 17);
    auto documentOf = [](int version) {
        TDocPlan plan;
        plan.Version = version;
        plan.Vars = {"a|b"};
        plan.Sheets = {TSheetPlan{}, TSheetPlan{}};
        return DocumentFile(plan);
    };
    const QByteArray zone = TBytes().f32(999).f32(888).f32(7).f32(6).i32(5).i32(4).i32(3).i32(2);
    // A library page with one shape, written the way the editor writes pages.
    QByteArray page;
    {
        TSheet sheet;
        AddShape(sheet, 3);
        TStreamWriter w(&page);
        WriteLibraryPageData(w, sheet);
    }
    struct Case {
        const char* name;
        QByteArray file;
        FileKind kind;
    } cases[] = {
        {"document 45", documentOf(45), FileKind::Document},
        {"document 55", documentOf(55), FileKind::Document},
        {"document 60", documentOf(60), FileKind::Document},
        {"document 61", documentOf(61), FileKind::Document},
        {"document 70", documentOf(70), FileKind::Document},
        {"document 80", documentOf(80), FileKind::Document},
        {"sheet file", SheetFileBytes(TDocPlan{}), FileKind::SheetFile},
        {"form sheet 80",
         TBytes().i32(-80).raw(UserVarBlock(80, {})).raw(ElementList({ShapeEntry(7, true)})).raw(zone),
         FileKind::FormSheetFile},
        {"library page", page, FileKind::LibraryPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is read once alone and once with the tail. Trailing counts exactly the
        // appended bytes, and the outcome stays Ok.
        for (const QByteArray& after : {QByteArray(), tail}) {
            TDocument doc;
            doc.New();
            const TLoadReport r = ReadDocumentData(doc, c.file + after, c.kind);
            EXPECT_EQ(r.Outcome, TLoadOutcome::Ok) << r.Reason.toStdString();
            EXPECT_EQ(r.Trailing, after.size());
        }
    }

    bool ok = false;
    TDocument doc;
    const TLoadReport r =
        LoadInto(doc, Write("tail.kav8", documentOf(80) + tail), FileKind::Document, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.Trailing, tail.size());
    EXPECT_EQ(doc.SheetCount(), 2);
    // The full load path accepts the file with a tail and shows no message.
    EXPECT_TRUE(prompts.History().isEmpty());
}

// The head decides before the rest is read: a large file that is no document, or one of a newer
// version, is answered from its first bytes; everything else is read whole, mapped or not.
TEST_F(FileFormat, TheHeadIsCheckedBeforeTheRest) {
    struct Case {
        const char* name;
        QByteArray head;
        FileKind kind;
        TLoadOutcome outcome;
        int version;
    } cases[] = {
        {"no header", QByteArray(11, '\0'), FileKind::Document, TLoadOutcome::NotKavro, 0},
        {"too short", QByteArray("\x07KAV"), FileKind::SheetFile, TLoadOutcome::NotKavro, 0},
        {"newer document", Header(93), FileKind::Document, TLoadOutcome::NewerVersion, 93},
        {"newer library page", Header(81), FileKind::LibraryPage, TLoadOutcome::NewerVersion, 81},
        {"current document", Header(80), FileKind::Document, TLoadOutcome::Ok, 0},
        {"old document", Header(45), FileKind::Document, TLoadOutcome::Ok, 0},
        {"newer form sheet", TBytes().i32(-81), FileKind::FormSheetFile, TLoadOutcome::NewerVersion, 81},
        {"form sheet 80", TBytes().i32(-80), FileKind::FormSheetFile, TLoadOutcome::Ok, 0},
        {"form sheet 40", TBytes().i32(3), FileKind::FormSheetFile, TLoadOutcome::Ok, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLoadReport r = CheckFileHead(c.head, c.kind);
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.Version, c.version);
    }

    // 2 GB that are no document, and 2 GB of a newer version: the answer needs only the head.
    for (const auto& [name, head, outcome] :
         {std::tuple{"big.kav8", QByteArray(), TLoadOutcome::NotKavro},
          std::tuple{"newer.kav8", QByteArray(Header(90)), TLoadOutcome::NewerVersion}}) {
        SCOPED_TRACE(name);
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head);
        // qint64(2) << 30 is 2147483648 bytes. The empty head leaves the file all zeros, so it is
        // not a Kavro file, and Header(90) makes it a newer version.
        ASSERT_TRUE(f.resize(qint64(2) << 30));
        f.close();
        prompts.Clear();
        TDocument doc;
        EXPECT_EQ(LoadInto(doc, Path(name)).Outcome, outcome);
    }
}
