// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "schematic/texttable.h"
#include "schematic/partslist.h"

#include <gtest/gtest.h>

namespace {

// With autoNum set, the number supplies the designator digits. Otherwise the designator label is
// given the full designator text directly. The value label is always set, keeping the label's own
// font, alignment and height.
std::unique_ptr<TComponent> Part(const QString& designator, const QString& value,
                               bool autoNum = false, int number = 0) {
    auto c = std::make_unique<TComponent>();
    c->Designator = designator;
    c->AutoNum = autoNum;
    if (autoNum) {
        c->SetDesignatorNumber(number);
    } else {
        TText& d = *c->DesignatorLabel;
        d.SetTextAndFormat(designator, d.Font, d.Alignment, d.Font.Height);
    }
    TText& v = *c->ValueLabel;
    v.SetTextAndFormat(value, v.Font, v.Alignment, v.Font.Height);
    return c;
}

// The prefix is the designator with its trailing digits removed, for example "R10" becomes "R".
// Only the first extra column is filled.
TPartsListEntry E(const char* d, const char* v, const char* x1 = "") {
    TPartsListEntry e;
    e.Designator = QString::fromUtf8(d);
    e.Value = QString::fromUtf8(v);
    e.Extra[0] = QString::fromUtf8(x1);
    QString p = e.Designator;
    while (!p.isEmpty() && p.back().isDigit())
        p.chop(1);
    e.Prefix = p;
    return e;
}

// Ten pixels a character: layouts that do not depend on a font.
double Width(const QString& t) {
    return 10.0 * double(t.size());
}

// Skips the file data rows and then the header row, leaving only the list body.
QStringList Body(const TPartsListReport& r) {
    return r.Rows.mid(r.FileDataRows + 1); // after the header
}

// Digit runs compare by value: "R2" sorts before "R10", "R01" equals "R1", and a 20-digit run
// still counts as larger than 3. Letters compare without regard to case, text from a tab onward is
// ignored, and a shorter prefix sorts first.
TEST(NaturalOrder, Cases) {
    struct {
        const char* A;
        const char* B;
        int Expected;
    } cases[] = {
        {"R2", "R10", -1},         {"C5", "R1", -1}, {"r1", "R1", 0},
        {"R01", "R1", 0},          {"K1", "k2", -1}, {"10R", "2R", 1},
        {"R1\tzzz", "R1\taaa", 0}, {"R", "R1", -1},  {"R99999999999999999999", "R3", 1},
        {"X1", "X1A", -1},         {"", "A", -1},    {"R1, R2, R10", "R1, R2, R3", 1},
    };
    for (const auto& c : cases) {
        const int got = NaturalCompare(QString::fromUtf8(c.A), QString::fromUtf8(c.B));
        // NaturalCompare may return any magnitude, so only the sign is compared. Each pair is also
        // checked in reverse, and the result must flip.
        EXPECT_EQ((got > 0) - (got < 0), c.Expected) << c.A << " vs " << c.B;
        const int back = NaturalCompare(QString::fromUtf8(c.B), QString::fromUtf8(c.A));
        EXPECT_EQ((back > 0) - (back < 0), -c.Expected) << c.B << " vs " << c.A;
    }
}

// Components are collected in element order, descending into groups and into component bodies. The
// part that is not in the parts list, X1, is skipped. K, auto-numbered with 4, becomes "K4" and
// comes before the F7 in its body. The second argument selects the sheets by index.
TEST(PartsListCollect, NestedFlaggedComponentsInElementOrderWithPrefixes) {
    TDocument doc;
    TSheet& a = doc.CreateSheet(false);
    a.Elements.push_back(Part("R12", "10k"));
    auto group = std::make_unique<TGroup>();
    group->Add(Part("C3", "100n"));
    auto off = Part("X1", "");
    off->InPartsList = false;
    group->Add(std::move(off));
    a.Elements.push_back(std::move(group));
    auto outer = Part("K", "relay", true, 4);
    outer->Body->Add(Part("F7", "fuse"));
    a.Elements.push_back(std::move(outer));
    TSheet& b = doc.CreateSheet(false);
    b.Elements.push_back(Part("R1", "1k"));

    const std::vector<TPartsListEntry> got = CollectPartsList(doc, {0, 1});
    QStringList seen;
    for (const TPartsListEntry& e : got)
        seen << e.Designator + QLatin1Char('/') + e.Prefix + QLatin1Char('/') + e.Value;
    EXPECT_EQ(seen, (QStringList{"R12/R/10k", "C3/C/100n", "K4/K/relay", "F7/F/fuse", "R1/R/1k"}));
    EXPECT_EQ(CollectPartsList(doc, {1}).size(), 1u);
}

TEST(PartsListReport, GroupsOrderAndMerging) {
    // The merged header hm has one more column between the two columns that h has.
    const QString h = GetMessage(7217) + QStringLiteral("\t") + GetMessage(7219);
    const QString hm = GetMessage(7217) + QStringLiteral("\t") + GetMessage(7218) +
                       QStringLiteral("\t") + GetMessage(7219);
    struct TCase {
        const char* Name;
        std::vector<TPartsListEntry> Entries;
        bool Merge;
        bool Frequency;
        // The " " rows separate prefix groups. Without frequency ordering, groups are sorted by
        // prefix, so C comes before R. With frequency ordering, K comes first with five parts, and
        // R and C, with three each, keep the order in which they first appeared. Merged
        // designators are joined with ", " in natural order. Merged rows are ordered by their
        // first designator, so "R2, R10" comes before R9.
        QStringList Expected; // header first, lines off
    } cases[] = {
        {"same value merges in natural order",
         {E("R10", "1k"), E("R1", "1k"), E("R2", "1k")},
         true,
         false,
         {hm, " ", "R1, R2, R10\t3\t1k"}},
        {"different values stay apart",
         {E("R1", "1k"), E("R2", "2k")},
         true,
         false,
         {hm, " ", "R1\t1\t1k", "R2\t1\t2k"}},
        {"different extra texts stay apart",
         {E("R1", "1k", "a"), E("R2", "1k", "b"), E("R3", "1k", "a")},
         true,
         false,
         {hm + "\tX1", " ", "R1, R3\t2\t1k\ta", "R2\t1\t1k\tb"}},
        {"without merging one row each, sorted",
         {E("R10", "1k"), E("C2", "1n"), E("R2", "1k")},
         false,
         false,
         {h, " ", "C2\t1n", " ", "R2\t1k", "R10\t1k"}},
        {"frequency: K (5), then R and C as they first appeared",
         {E("R1", ""), E("C1", ""), E("K1", ""), E("R2", ""), E("K2", ""), E("C2", ""), E("K3", ""),
          E("R3", ""), E("K4", ""), E("C3", ""), E("K5", "")},
         false,
         true,
         {h, " ", "K1\t", "K2\t", "K3\t", "K4\t", "K5\t", " ", "R1\t", "R2\t", "R3\t", " ", "C1\t",
          "C2\t", "C3\t"}},
        {"merged rows follow their first designator",
         {E("R9", "2k"), E("R10", "1k"), E("R2", "1k")},
         true,
         false,
         {hm, " ", "R2, R10\t2\t1k", "R9\t1\t2k"}},
        {"nothing listed: the header only", {}, true, false, {hm}},
    };
    for (const TCase& c : cases) {
        TPartsListOptions o;
        o.Merge = c.Merge;
        o.ByFrequency = c.Frequency;
        // The header gains the column "X1" only in the case whose entries carry extra texts.
        o.Extra = DefaultExtraColumns(c.Entries);
        o.VerticalLines = o.HorizontalLines = false;
        // The column is made so wide that no designator list ever wraps in these cases.
        o.DesignatorWidth = 1e9;
        const TPartsListReport r = BuildPartsListReport(c.Entries, o, nullptr, Width);
        EXPECT_EQ(r.Rows, c.Expected) << c.Name;
        // ComponentCount counts entries, not rows. The first case has one row but a count of 3.
        EXPECT_EQ(r.ComponentCount, int(c.Entries.size())) << c.Name;
    }
}

TEST(PartsListReport, LinesRulesAndTabStops) {
    const std::vector<TPartsListEntry> entries{E("R1", "1k"), E("C1", "10n")};
    TPartsListOptions o; // both kinds of line, font size 8
    const TPartsListReport r = BuildPartsListReport(entries, o, nullptr, Width);
    const QString bar = QStringLiteral("\t") + kVerticalBar + QLatin1Char(' ');
    // Columns: "Bezeichner" (10 chars) and "│ Wert"/"│ 10n" (6 chars) at 10 px each.
    const double w1 = 10.0 * GetMessage(7217).size();
    const double w2 = 10.0 * (2 + std::max(GetMessage(7219).size(), qsizetype(3)));
    EXPECT_EQ(r.ColumnWidths[0], w1);
    EXPECT_EQ(r.ColumnWidths[1], w2);
    // Tab stops convert pixels by a factor of 0.75, round the result and add the font size, 8.
    // With the 100 px stated above this gives 75 + 8 = 83. The five unused columns after the
    // second add 8 each.
    EXPECT_EQ(r.TabStops[0], int(std::nearbyint(w1 * 0.75)) + 8);
    EXPECT_EQ(r.TabStops[1], r.TabStops[0] + int(std::nearbyint(w2 * 0.75)) + 8);
    EXPECT_EQ(r.TabStops[6], r.TabStops[1] + 5 * 8);
    // The rule spans every column plus the font size per column.
    const QString rule(int(std::ceil((w1 + w2 + 7 * 8) / 10.0)), kRuleDash);
    // A rule comes before each prefix group, and the C group sorts before the R group.
    EXPECT_EQ(Body(r), (QStringList{rule, "C1" + bar + "10n", rule, "R1" + bar + "1k"}));

    o.HorizontalLines = false;
    const TPartsListReport v = BuildPartsListReport(entries, o, nullptr, Width);
    // Without horizontal lines, the group separator row is the bare bar cell.
    EXPECT_EQ(Body(v).first(), bar); // one separator per row: the bars run through
}

TEST(PartsListReport, FileDataRowsLeadTheReport) {
    // The file info holds a date, a time, a path and the sheet names.
    TPartsListFileInfo info{"01.02.2026", "09:05", "/tmp/a.kav8", {"Power", "IO"}};
    TPartsListOptions o;
    const TPartsListReport r = BuildPartsListReport({E("R1", "1k")}, o, &info, Width);
    // Five rows: date and time, path, one quoted row for each of the two sheet names, and an empty
    // row.
    EXPECT_EQ(r.FileDataRows, 5);
    EXPECT_EQ(r.Rows.mid(0, 5),
              (QStringList{GetMessage(5214) + ":\t01.02.2026 " + GetMessage(5215) + " 09:05",
                           GetMessage(5216) + ":\t/tmp/a.kav8", GetMessage(5217) + ":\t\"Power\"",
                           GetMessage(5217) + ":\t\"IO\"", ""}));
    // The file data tab stop follows the same rule as the column tab stops: pixels times 0.75,
    // rounded, plus 8.
    EXPECT_EQ(r.FileDataTabStop, int(std::nearbyint(10.0 * GetMessage(5216).size() * 0.75)) + 8);
    const TPartsListTable t = ReportTable(r.Rows, true, true, true, false);
    // Read back from the rows, the trailing empty row no longer counts as file data, which leaves
    // four rows.
    EXPECT_EQ(t.FileData.size(), 4);
    EXPECT_EQ(t.Names, (QStringList{GetMessage(7217), GetMessage(7219)}));
    EXPECT_EQ(t.Rows, (std::vector<QStringList>{{"R1", "1k"}}));
}

// The list of five is 18 characters; at 10 px a character the column holds 11.
TEST(PartsListReport, WrappedListsKeepTheCountOnTheLastPieceAndExportJoinsThem) {
    // The five 1k resistors merge into "R1, R2, R3, R4, R5", which needs 180 px against a 110 px
    // column. The list is cut after the comma at "R1, R2, R3," (exactly 110 px). The count and
    // value stay on the last piece, and the first piece gets empty cells.
    const std::vector<TPartsListEntry> entries{E("R1", "1k"),  E("R2", "1k"), E("R3", "1k"),
                                           E("R4", "1k"),  E("R5", "1k"), E("R9", "2k"),
                                           E("R10", "3k"), E("R11", "3k")};
    TPartsListOptions o;
    o.Merge = true;
    o.VerticalLines = o.HorizontalLines = false;
    o.DesignatorWidth = 110;
    const TPartsListReport r = BuildPartsListReport(entries, o, nullptr, Width);
    // The widest single designators, "R10" and "R11", are 30 px wide, which is the least the
    // column can shrink to without cutting a name.
    EXPECT_EQ(r.MinDesignatorWidth, 30);
    EXPECT_EQ(Body(r), (QStringList{" ", "R1, R2, R3,\t\t", "R4, R5\t5\t1k", "", "R9\t1\t2k",
                                    "R10, R11\t2\t3k"}));

    const TPartsListTable t = ReportTable(r.Rows, false, false, false, true);
    TPartsListExportOptions eo;
    eo.Merge = true;
    // Export joins the wrapped pieces back into a single cell and drops the empty and separator
    // rows.
    const std::vector<QStringList> grid = ExportGrid(t, eo);
    EXPECT_EQ(grid,
              (std::vector<QStringList>{{GetMessage(7217), GetMessage(7218), GetMessage(7219)},
                                        {"R1, R2, R3, R4, R5", "5", "1k"},
                                        {"R9", "1", "2k"},
                                        {"R10, R11", "2", "3k"}}));
    eo.EmptyRows = true;
    eo.FieldNamesRow = true;
    const std::vector<QStringList> withEmpty = ExportGrid(t, eo);
    ASSERT_EQ(withEmpty.size(), 6u); // names, names again, three entries, one empty row
    EXPECT_EQ(withEmpty[1], grid[0]);
    // Row 3 is the empty report row that follows the wrapped entry. It appears only when EmptyRows
    // is set.
    EXPECT_EQ(withEmpty[3], QStringList{""});

    // A single designator wider than the column has no comma to cut at.
    o.DesignatorWidth = 10;
    // "R100" needs 40 px against a 10 px column, but it is kept whole on one row.
    const TPartsListReport narrow = BuildPartsListReport({E("R100", "1")}, o, nullptr, Width);
    EXPECT_EQ(Body(narrow), (QStringList{" ", "R100\t1\t1"}));
}

// A cell is quoted only when it contains the separator, a double quote or a line break, and quotes
// inside it are doubled. With a tab as separator, a ";" inside a cell needs no quotes.
TEST(PartsListExport, DelimitedFieldsAreQuotedOnlyWhenNeeded) {
    struct {
        QStringList Cells;
        QChar Sep;
        const char* Expected;
    } cases[] = {
        {{"R1", "10k"}, ';', "R1;10k"},
        {{"R1", "a;b"}, ';', "R1;\"a;b\""},
        {{"R1", "a;b"}, '\t', "R1\ta;b"},
        {{"R1", "5\" rack"}, ';', "R1;\"5\"\" rack\""},
        {{"R1", "two\nlines"}, ',', "R1,\"two\nlines\""},
        {{"", ""}, ';', ";"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DelimitedLine(c.Cells, c.Sep), QString::fromUtf8(c.Expected)) << c.Expected;

    const std::vector<QStringList> grid{{"names"}, {"R1", "Ω"}, {"R2", "x"}};
    // The text export is UTF-16LE behind the byte order mark FF FE, ends every row with CRLF, and
    // leaves out the first grid row.
    const QByteArray bytes = TextExportBytes(grid, ';');
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, QString::fromUtf8("R1;Ω\r\nR2;x\r\n"));
    // The CSV export uses commas and UTF-8, and writes the UTF-8 byte order mark only when asked
    // to. The first grid row is left out here too.
    EXPECT_EQ(CsvExportBytes(grid, false), QByteArray("R1,\xCE\xA9\r\nR2,x\r\n"));
    EXPECT_EQ(CsvExportBytes(grid, true), QByteArray("\xEF\xBB\xBFR1,\xCE\xA9\r\nR2,x\r\n"));
}

std::vector<TElement*> Children(const TGroup& g) {
    std::vector<TElement*> out;
    for (const auto& e : g.Children)
        out.push_back(e.get());
    return out;
}

// Gives one letter per child in drawing order: T for a text, L for a polyline, R for anything
// else.
QString Kinds(const TGroup& g) {
    QString out;
    for (const TElement* e : Children(g))
        out += e->TypeCode == etText ? 'T' : e->TypeCode == etPolyLine ? 'L' : 'R';
    return out;
}

TEST(TextTable, DrawingOrderAndShapes) {
    // Four rows of two cells, one of them empty, give seven texts, because the empty cell is not
    // drawn.
    const TTextTab rows{{"Blatt", "Name"}, {"1", "Power"}, {"2", ""}, {"3", "IO"}};
    struct {
        const char* Name;
        TTextTableFlags Flags;
        const char* Kinds;
    } cases[] = {
        {"plain: texts only, the empty cell dropped", {}, "TTTTTTT"},
        {"all: shadow, frame, one band, two lines, header line, texts",
         {true, true, true, true, true},
         "RRRLLLTTTTTTT"},
        {"shadow needs the frame", {false, false, false, true, false}, "TTTTTTT"},
        {"bands without header: second and fourth row",
         {false, true, false, false, false},
         "RRTTTTTTT"},
    };
    for (const auto& c : cases) {
        // Each table is built with row height 40, which is what the coordinates checked below
        // assume.
        const auto g = CreateTextTable(rows, "Arial", 40, c.Flags);
        EXPECT_EQ(Kinds(*g), QString::fromUtf8(c.Kinds)) << c.Name;
    }

    const auto g = CreateTextTable(rows, "Arial", 40, {true, true, true, true, true});
    const std::vector<TElement*> e = Children(*g);
    const auto& shadow = static_cast<const TRectangle&>(*e[0]);
    const auto& frame = static_cast<const TRectangle&>(*e[1]);
    const auto& band = static_cast<const TRectangle&>(*e[2]);
    EXPECT_EQ(frame.FillColor, clWhite);
    EXPECT_FALSE(frame.NoLine);
    EXPECT_EQ(shadow.FillColor, clBlack);
    // The shadow is offset 5 to the right of the frame.
    EXPECT_EQ(shadow.Corners[0].X, frame.Corners[0].X + 5);
    EXPECT_EQ(frame.Corners[0].X, -20); // margin h / 2
    EXPECT_EQ(frame.Corners[0].Y, -20);
    // With the header the first data row (y 80) is plain, the second (y 120) shaded.
    EXPECT_TRUE(band.NoLine);
    EXPECT_EQ(band.FillColor, kBandColor);
    // Rows are 40 high: the header from 0, an empty line from 40, the first data row from 80, so
    // the shaded second data row spans 120 to 160.
    EXPECT_EQ(band.Corners[0].Y, 120);
    EXPECT_EQ(band.Corners[2].Y, 160);
    EXPECT_EQ(band.Corners[0].X, -10);
    const auto& header = static_cast<const TPolyLine&>(*e[5]);
    // The header line lies at 60, in the middle of the empty line between the header and the data.
    EXPECT_EQ(header.Points[0].Y, 60);
    EXPECT_EQ(header.LineWidth, 2);
    // The texts: the header row at 0, the data below an empty line; the name column starts
    // past the widest first-column text and one row height.
    const auto& first = static_cast<const TText&>(*e[6]);
    const auto& name = static_cast<const TText&>(*e[7]);
    const auto& one = static_cast<const TText&>(*e[8]);
    EXPECT_EQ(first.ShownText, "Blatt");
    EXPECT_EQ(first.Corners[0].Y, 0);
    EXPECT_EQ(one.Corners[0].Y, 80);
    EXPECT_NEAR(name.Corners[0].X, first.GetSize().width() + 40, 0.01);
    // The frame ends 20, half a row height, below the bottom of the last text.
    EXPECT_EQ(frame.Corners[2].Y, static_cast<const TText&>(*e.back()).Corners[2].Y + 20);
}

TEST(TextTable, RowsPerTableAndBreaks) {
    // The rows per table are the first argument times ten divided by the second, rounded, minus 6,
    // but never less than 1. For example, 2970 / 16 = 185.6, which rounds to 186, giving 180. 500
    // / 84 rounds to 6, giving 0, which is raised to 1.
    EXPECT_EQ(MaxRowsPerTable(297, 16), 180);
    EXPECT_EQ(MaxRowsPerTable(210, 16), 125); // round(131.25) - 6
    EXPECT_EQ(MaxRowsPerTable(50, 84), 1);    // would be 0
    EXPECT_EQ(MaxRowsPerTable(10, 96), 1);    // would be negative
    // Breaks are the number of tables minus one. For example, 40 rows at 16 per table need 3
    // tables and 2 breaks, and 5 rows at 1 per table give 4 breaks. Zero rows give none.
    struct {
        int Rows, PerTable, Breaks;
    } cases[] = {{40, 16, 2}, {32, 16, 1}, {16, 16, 0}, {15, 16, 0}, {0, 16, 0}, {5, 1, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(TableBreaks(c.Rows, c.PerTable), c.Breaks) << c.Rows << "/" << c.PerTable;
}

TEST(TextTable, SheetTablesStandSideBySide) {
    const QStringList names{"A", "B"};
    auto rows = [](int n) {
        TTextTab t;
        for (int i = 0; i < n; ++i)
            t.push_back({QString::number(i), "x"});
        return t;
    };
    // With no rows at all, no group is created.
    EXPECT_EQ(CreateSheetTables(names, {}, 16, "Arial", 16, {}), nullptr);
    // The table counts 3 and 2 match the break counts for 40 and 32 rows plus one. Each table's
    // left edge must meet the right edge of the one before it, within half a unit.
    for (const auto& [count, tables] : {std::pair{40, 3}, std::pair{32, 2}}) {
        const auto all = CreateSheetTables(names, rows(count), 16, "Arial", 16, {});
        const auto& g = static_cast<const TGroup&>(*all);
        ASSERT_EQ(g.ChildCount(), tables) << count;
        float right = g.Child(0).GetBounds().Right;
        for (int i = 1; i < tables; ++i) {
            EXPECT_NEAR(g.Child(i).GetBounds().Left, right, 0.5) << count << " table " << i;
            right = g.Child(i).GetBounds().Right;
        }
    }
    // One table is not wrapped in another group: its first child is the header text.
    const auto one = CreateSheetTables(names, rows(3), 16, "Arial", 16, {});
    const auto& only = static_cast<const TGroup&>(*one);
    EXPECT_EQ(only.Child(only.ChildCount() - 8).TypeCode, etText);
    EXPECT_EQ(only.ChildCount(), 1 + 8); // header line and 4 rows of 2 texts
}

} // namespace
