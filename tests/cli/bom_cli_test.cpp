// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli bom on documents written by the document writer, its files read back by Python's
// csv module, openpyxl and unrtf.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds a component with one line as its body. The designator goes into both the field and its
// label's text, while the value is only the value label's text; each label keeps its own font,
// alignment and height.
void Put(TSheet& sheet, const QString& designator, const QString& value) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>(); // a component without a body is not stored
    line->Points = {{0, 0}, {20, 0}};
    c->Body->Add(std::move(line));
    c->Designator = designator;
    TText& d = *c->DesignatorLabel;
    d.SetTextAndFormat(designator, d.Font, d.Alignment, d.Font.Height);
    TText& v = *c->ValueLabel;
    v.SetTextAndFormat(value, v.Font, v.Alignment, v.Font.Height);
    sheet.Elements.push_back(std::move(c));
}

// A value holding a semicolon, a space and double quotes, so each table format must quote or
// escape it for the reader to get it back whole.
const QString kOdd = QStringLiteral("x;y \"q\"");

// Rows of a table file as Python reads it: csv, tsv or xlsx.
const char* kReader = R"(
import csv, json, sys
path, kind = sys.argv[1], sys.argv[2]
if kind == 'xlsx':
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    rows = [[('' if c is None else str(c)) for c in r] for r in ws.iter_rows(values_only=True)]
else:
    with open(path, newline='', encoding='utf-8-sig') as f:
        rows = list(csv.reader(f, delimiter='\t' if kind == 'tsv' else ','))
print(json.dumps(rows))
)";

class BomCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString doc;

    // Sheet 1 holds 11 components, sheet 2 holds R4 and reserved sheet 3 holds R7. Sheet 1 is made
    // current before saving, and that is the sheet a bom run covers when no sheet option is given.
    void SetUp() override {
        TDocument d;
        TSheet& a = d.CreateSheet(false);
        // R10 comes before R1 and R2, so the merged row "R1, R2, R10" shows that designators are
        // sorted by their number and not letter by letter.
        for (const auto& [des, val] :
             std::initializer_list<std::pair<const char*, QString>>{{"R10", "1k"},
                                                                    {"R1", "1k"},
                                                                    {"R2", "1k"},
                                                                    {"C1", kOdd},
                                                                    {"K1", "relay"},
                                                                    {"K2", "relay"},
                                                                    {"K3", "relay"},
                                                                    {"K4", "relay"},
                                                                    {"K5", "relay"},
                                                                    {"C2", "100n"},
                                                                    {"C3", "100n"}})
            Put(a, des, val);
        Put(d.CreateSheet(false), "R4", "2k");
        TSheet& reserved = d.CreateSheet(false);
        reserved.ReserveSheet = true;
        Put(reserved, "R7", "1k");
        d.ShowSheet(0);
        doc = dir.filePath("plan.kav8");
        ASSERT_TRUE(SaveDocumentFile(d, doc, FileKind::Document));
    }

    // Runs the Python reader on a file and turns its JSON printout into rows of strings. A failed
    // run records a test failure, and the unparsable output then gives an empty list.
    std::vector<QStringList> Rows(const QString& path, const char* kind) {
        const ProcessResult r =
            RunProgram("/usr/bin/python3", {"-c", kReader, path, QString::fromLatin1(kind)});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        std::vector<QStringList> out;
        for (const QJsonValue& row : QJsonDocument::fromJson(r.out).array()) {
            QStringList cells;
            for (const QJsonValue& c : row.toArray())
                cells << c.toString();
            out.push_back(cells);
        }
        return out;
    }
};

TEST_F(BomCli, RowsSurviveCsvTsvAndXlsx) {
    using R = std::vector<QStringList>;
    // The merged case puts equal values into one row with a count, and the reserved sheet's R7
    // only appears when its sheet is named, as in --sheets 2-3.
    struct TCase {
        const char* Name;
        QStringList Args;
        R Expected; // after the names row
    } cases[] = {
        {"merged over all sheets, the reserved one left out",
         {"--merge", "--all-sheets"},
         R{{"C1", "1", kOdd},
           {"C2, C3", "2", "100n"},
           {"K1, K2, K3, K4, K5", "5", "relay"},
           {"R1, R2, R10", "3", "1k"},
           {"R4", "1", "2k"}}},
        {"frequency: K (5), then R and C as they first appeared",
         {"--order", "frequency"},
         R{{"K1", "relay"},
           {"K2", "relay"},
           {"K3", "relay"},
           {"K4", "relay"},
           {"K5", "relay"},
           {"R1", "1k"},
           {"R2", "1k"},
           {"R10", "1k"},
           {"C1", kOdd},
           {"C2", "100n"},
           {"C3", "100n"}}},
        {"a reserved sheet named is listed", {"--sheets", "2-3"}, R{{"R4", "2k"}, {"R7", "1k"}}},
    };
    // Each case is written in all three formats, and no --format is passed, so the output name's
    // extension is all that tells the tool which format to write.
    for (const TCase& c : cases) {
        for (const char* kind : {"csv", "tsv", "xlsx"}) {
            const QString out = dir.filePath(QStringLiteral("bom.") + QLatin1String(kind));
            const ProcessResult r = RunCli(QStringList{"bom", doc, "-o", out} + c.Args);
            ASSERT_EQ(r.code, 0) << c.Name << " " << kind << ": " << r.Err().toStdString();
            R rows = Rows(out, kind);
            ASSERT_FALSE(rows.empty()) << c.Name << " " << kind;
            // The names row is checked by width only: 3 columns when merged (designators, count,
            // value) and 2 otherwise.
            EXPECT_EQ(rows.front().size(), c.Expected.front().size()) << c.Name << " " << kind;
            rows.erase(rows.begin());
            EXPECT_EQ(rows, c.Expected) << c.Name << " " << kind;
        }
    }
}

// Without -o the csv goes to standard output with CRLF line ends. Sheet 2 holds only R4, so its
// last line is R4,2k.
TEST_F(BomCli, TextFormatsGoToStandardOutput) {
    const ProcessResult csv = RunCli({"bom", doc, "--sheets", "2"});
    ASSERT_EQ(csv.code, 0) << csv.Err().toStdString();
    EXPECT_TRUE(csv.out.endsWith("\r\nR4,2k\r\n"));
    // A reading program gets plain UTF-8; a file carries the mark a spreadsheet needs for its
    // umlauts, as the export dialog writes it.
    EXPECT_FALSE(csv.out.startsWith("\xEF\xBB\xBF"));
    // Written to a file, the same csv gets the three-byte UTF-8 mark in front and is otherwise
    // identical to what standard output carried.
    const QString file = dir.filePath(QStringLiteral("bom.csv"));
    ASSERT_EQ(RunCli({"bom", doc, "--sheets", "2", "-o", file}).code, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\xEF\xBB\xBF" + csv.out);

    // The txt output starts with FF FE and its last 14 bytes are the 7 characters R4;2k plus CR LF
    // at two bytes each, low byte first. That is UTF-16 little-endian with semicolons between the
    // fields.
    const ProcessResult txt = RunCli({"bom", doc, "--sheets", "2", "--format", "txt"});
    ASSERT_EQ(txt.code, 0);
    EXPECT_TRUE(txt.out.startsWith("\xFF\xFE"));
    EXPECT_TRUE(txt.out.endsWith(QByteArray("R\0004\000;\0002\000k\000\r\000\n\000", 14)));

    // components counts parts and rows counts merged rows. The 11 parts of sheet 1 make 4 rows,
    // and index 3 is the R row, last in the order C1, C2-C3, K, R.
    const ProcessResult json = RunCli({"bom", doc, "--merge", "--format", "json"});
    ASSERT_EQ(json.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o["components"].toInt(), 11);
    EXPECT_EQ(o["rows"].toArray().size(), 4); // the current sheet: C1, C2-C3, K, R
    EXPECT_EQ(o["rows"].toArray()[3].toArray()[0].toString(), "R1, R2, R10");
}

// unrtf turns the rtf report into plain text, in which each merged row's designators and values
// must appear; without unrtf the test is skipped.
TEST_F(BomCli, RtfReportShowsEveryRow) {
    if (!HaveTool("unrtf")) GTEST_SKIP() << "unrtf is not installed";
    const QString out = dir.filePath("bom.rtf");
    ASSERT_EQ(RunCli({"bom", doc, "--merge", "--all-sheets", "-o", out}).code, 0);
    const ProcessResult text = RunProgram("unrtf", {"--text", out});
    ASSERT_EQ(text.code, 0) << text.Err().toStdString();
    for (const char* row : {"C2, C3", "K1, K2, K3, K4, K5", "R1, R2, R10", "R4", "relay", "2k"})
        EXPECT_TRUE(text.Out().contains(QLatin1String(row))) << row;
}

// Each bad argument ends with code 2 and nothing on standard output: an unknown format, order or
// option, sheet 9 of a three-sheet document, --sheets together with --all-sheets, and xlsx without
// an output file.
TEST_F(BomCli, WrongArgumentsAreRefused) {
    struct {
        QStringList Args;
        int Code;
    } cases[] = {
        {{"--format", "ods"}, 2},
        {{"--order", "size"}, 2},
        {{"--extra", "5"}, 2},
        {{"--sheets", "9"}, 2},
        {{"--sheets", "1", "--all-sheets"}, 2},
        {{"--format", "xlsx"}, 2}, // needs -o
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunCli(QStringList{"bom", doc} + c.Args);
        EXPECT_EQ(r.code, c.Code) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
