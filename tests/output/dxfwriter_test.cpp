// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/ellipse.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/junctiondot.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "output/dxfwriter.h"
#include "support/processes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// One object of the file: what stands between two group-code 0 lines.
struct TRecord {
    // Type is the value of the record's group-code 0 line. Section is the section open when the
    // record began. Groups keeps the remaining pairs in file order.
    QByteArray Type;
    QByteArray Section;
    std::vector<std::pair<int, QByteArray>> Groups;

    // Returns every value of the given code, in file order.
    std::vector<QByteArray> All(int code) const {
        std::vector<QByteArray> out;
        for (const auto& [c, v] : Groups)
            if (c == code) out.push_back(v);
        return out;
    }
    QByteArray Str(int code) const {
        const auto a = All(code);
        return a.empty() ? QByteArray("<none>") : a.front();
    }
    double Real(int code, size_t nth = 0) const {
        const auto a = All(code);
        // Returns NaN when the code has fewer than nth+1 values. NaN equals nothing, so any
        // equality check on a missing group fails.
        return nth < a.size() ? a[nth].toDouble() : NAN;
    }
    std::vector<double> Reals(int code) const {
        std::vector<double> out;
        for (const QByteArray& v : All(code))
            out.push_back(v.toDouble());
        return out;
    }
};

// Reads the group-code/value pairs the way a DXF reader does: a code line (right-aligned
// number), then a value line.
std::vector<TRecord> Parse(const QByteArray& dxf) {
    std::vector<TRecord> out;
    const QList<QByteArray> lines = dxf.split('\n');
    QByteArray section;
    // Splitting a file that ends with a line break yields the pairs plus one empty last piece. For
    // example, "  0\r\nEOF\r\n" gives 3 pieces.
    EXPECT_EQ(lines.size() % 2, 1) << "every code has its value; the file ends with a line break";
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        // Both lines of every pair must end in CRLF.
        EXPECT_TRUE(lines[i].endsWith('\r') && lines[i + 1].endsWith('\r'));
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        EXPECT_TRUE(ok) << lines[i].toStdString();
        // A code right-aligned in three columns, plus the '\r', is at least 4 bytes long.
        EXPECT_GE(lines[i].size(), 4) << "codes are right-aligned in three columns";
        const QByteArray value = lines[i + 1].chopped(1);
        if (code == 0) {
            // ENDSEC clears the section before its record is stored, so the ENDSEC record belongs
            // to no section.
            if (value == "ENDSEC") section.clear();
            // A SECTION record is stored with the section still empty. Its group 2 then names the
            // section for every record that follows.
            out.push_back({value, section, {}});
        } else if (!out.empty()) {
            out.back().Groups.emplace_back(code, value);
            if (out.back().Type == "SECTION" && code == 2) section = value;
        }
    }
    return out;
}

std::vector<TRecord> Entities(const std::vector<TRecord>& all) {
    std::vector<TRecord> out;
    for (const TRecord& r : all)
        if (r.Section == "ENTITIES") out.push_back(r);
    return out;
}

// ResetStyle runs first so the defaults it sets cannot overwrite the points, width and colour
// given here.
std::unique_ptr<TPolyLine> Line(TRPointArray pts, int width = 2, qint32 color = clBlack) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = std::move(pts);
    p->LineWidth = width;
    p->LineColor = color;
    return p;
}

// The resistor body is a box from x 20 to 80 and y 0 to 40, with leads from 0 to 20 and from 80 to
// 100 at y 20. MoveBy then shifts the body and both labels together.
std::unique_ptr<TComponent> Resistor(const QString& designator, const QString& value, TRPoint at) {
    auto c = std::make_unique<TComponent>();
    c->Body->Add(Line({{0, 20}, {20, 20}, {20, 0}, {80, 0}, {80, 40}, {20, 40}, {20, 20}}));
    c->Body->Add(Line({{80, 20}, {100, 20}}));
    c->DesignatorLabel->SetSourceText(designator);
    c->DesignatorLabel->PlaceAt({20, -60});
    c->ValueLabel->SetSourceText(value);
    c->ValueLabel->PlaceAt({20, 50});
    c->MoveBy(at);
    return c;
}

// A4 landscape: the drawing's y is 210 mm minus the sheet's.
const TExportRegion kPage = PageRegion(297, 210);

// The list keeps ownership, and BuildDxf gets only raw pointers. "plan" is the name from which
// picture files are derived.
QByteArray Build(const TElementList& list, TExportRegion region = kPage) {
    std::vector<TElement*> elements;
    for (const auto& e : list)
        elements.push_back(e.get());
    TExportOptions options;
    options.Format = TExportFormat::DXF;
    return BuildDxf(elements, region, options, QStringLiteral("plan")).Dxf;
}

std::vector<TRecord> EntitiesOf(TElementPtr e) {
    TElementList list;
    list.push_back(std::move(e));
    return Entities(Parse(Build(list)));
}

// Joins the record types with single spaces, so a whole entity sequence is compared as one string.
QByteArray Types(const std::vector<TRecord>& records) {
    QByteArray s;
    for (const TRecord& r : records)
        s += (s.isEmpty() ? "" : " ") + r.Type;
    return s;
}

} // namespace

// The frame a CAD program needs: version, units, tables, the two layouts, and handles that are
// unique, below the seed, and that every owner reference meets.
TEST(DxfWriter, FileFrameAndHandles) {
    TElementList list;
    list.push_back(Line({{0, 0}, {100, 100}}));
    list.push_back(Resistor("R1", "1k", {500, 500}));
    const std::vector<TRecord> all = Parse(Build(list));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().Type, "EOF");

    std::map<QByteArray, QByteArray> header;
    QByteArray variable;
    // Each group 9 names a header variable. Only the first value after it is kept, because later
    // groups of the same variable are ignored once an entry exists.
    for (const auto& [code, value] : all.front().Groups) {
        if (code == 9)
            variable = value;
        else if (!variable.isEmpty() && !header.count(variable))
            header[variable] = value;
    }
    EXPECT_EQ(header["$ACADVER"], "AC1015");
    EXPECT_EQ(header["$INSUNITS"], "4");
    EXPECT_EQ(header["$MEASUREMENT"], "1");

    std::vector<QByteArray> sections;
    for (const TRecord& r : all)
        if (r.Type == "SECTION") sections.push_back(r.Str(2));
    EXPECT_EQ(sections, (std::vector<QByteArray>{"HEADER", "CLASSES", "TABLES", "BLOCKS",
                                                 "ENTITIES", "OBJECTS"}));

    std::set<qulonglong> handles;
    for (const TRecord& r : all)
        for (int code : {5, 105})
            for (const QByteArray& h : r.All(code)) {
                // SECTION records are skipped because the HEADER section's groups include the
                // $HANDSEED value, which is not an object handle.
                if (r.Type == "SECTION") continue; // $HANDSEED
                bool ok = false;
                // Handles are hexadecimal. A handle that appears twice fails the insert.
                EXPECT_TRUE(handles.insert(h.toULongLong(&ok, 16)).second) << h.toStdString();
                EXPECT_TRUE(ok);
            }
    const qulonglong seed = header["$HANDSEED"].toULongLong(nullptr, 16);
    // The seed must lie above the largest handle in use.
    EXPECT_GT(seed, *handles.rbegin());
    // Every pointer group (330, 340, 350, 360) must be 0 or a handle that some record defines.
    for (const TRecord& r : all)
        for (int code : {330, 340, 350, 360})
            for (const QByteArray& h : r.All(code)) {
                const qulonglong v = h.toULongLong(nullptr, 16);
                EXPECT_TRUE(v == 0 || handles.count(v)) << r.Type.toStdString() << " " << code;
            }

    std::set<QByteArray> layers, ltypes;
    for (const TRecord& r : all) {
        if (r.Type == "LAYER") layers.insert(r.Str(2));
        if (r.Type == "LTYPE") ltypes.insert(r.Str(2));
    }
    // Exactly two layers may exist: "0" for the drawing and "Formblatt" for the form sheet.
    EXPECT_EQ(layers, (std::set<QByteArray>{"0", "Formblatt"}));
    for (const char* name : {"Continuous", "ByLayer", "ByBlock", "DASH1", "DASH7"})
        EXPECT_TRUE(ltypes.count(name)) << name;
}

// Each element type becomes the entity a CAD user edits, in millimetres with y up.
TEST(DxfWriter, ElementsBecomeTheirEntities) {
    // A red line 1 mm wide, solid: a wide polyline.
    {
        // Point x 100 becomes 10 mm. y is flipped as 210 − y/10, so 100 becomes 200 and 600
        // becomes 150. Width 10 becomes a 1.0 mm constant width (group 43) and lineweight 100.
        const auto e = EntitiesOf(Line({{100, 100}, {1100, 100}, {1100, 600}}, 10, clRed));
        ASSERT_EQ(Types(e), "LWPOLYLINE");
        EXPECT_EQ(e[0].Str(90), "3");
        EXPECT_EQ(e[0].Reals(10), (std::vector<double>{10, 110, 110}));
        EXPECT_EQ(e[0].Reals(20), (std::vector<double>{200, 200, 150}));
        EXPECT_EQ(e[0].Real(43), 1.0);
        EXPECT_EQ(e[0].Str(370), "100");
        EXPECT_EQ(e[0].Str(420), QByteArray::number(0xFF0000));
        // Ordinary elements lie on layer "0".
        EXPECT_EQ(e[0].Str(8), "0");
    }
    // Dashed: the line type at the line's scale; two colours lay a solid underlay first.
    {
        // Pen style 2 maps to line type DASH2, scaled by the width 4 (group 48).
        auto l = Line({{0, 0}, {500, 0}}, 4);
        l->PenStyle = 2;
        l->TwoColor = true;
        l->LineColor2 = 0x00FFFF;
        const auto e = EntitiesOf(std::move(l));
        ASSERT_EQ(Types(e), "LWPOLYLINE LWPOLYLINE");
        EXPECT_EQ(e[0].Str(6), "<none>");
        // The true colour is written with the channel order reversed: the stored 0x00FFFF appears
        // as 0xFFFF00.
        EXPECT_EQ(e[0].Str(420), QByteArray::number(0xFFFF00));
        EXPECT_EQ(e[1].Str(6), "DASH2");
        EXPECT_EQ(e[1].Real(48), 4);
        // Dashed lines get no constant width, so the pattern shows; the width 4 becomes only
        // lineweight 40.
        EXPECT_EQ(e[1].Real(43), 0) << "the width of a dashed line is its weight";
        EXPECT_EQ(e[1].Str(370), "40");
    }
    // An arrow end: a filled head outlined in the line's colour.
    {
        auto l = Line({{0, 0}, {500, 0}});
        l->FinishEnd = leArrowFilled;
        // Written in this order: the line, a HATCH filling the arrowhead, then the head's outline.
        EXPECT_EQ(Types(EntitiesOf(std::move(l))), "LWPOLYLINE HATCH LWPOLYLINE");
    }
    // Two Bezier segments: one cubic spline, each segment a knot span.
    {
        auto b = std::make_unique<TBezier>();
        b->ResetStyle();
        // Seven points make two cubic segments that share the point (200,100).
        b->Points = {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {300, 100}, {300, 0}, {400, 0}};
        const auto e = EntitiesOf(std::move(b));
        ASSERT_EQ(Types(e), "SPLINE");
        EXPECT_EQ(e[0].Str(71), "3");
        EXPECT_EQ(e[0].Str(73), "7");
        // A clamped cubic with 7 control points needs 7+3+1 = 11 knots. Four repeats close each
        // end, and the shared point sits at knot 1, so each segment spans one unit.
        EXPECT_EQ(e[0].Reals(40), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
        EXPECT_EQ(e[0].Reals(10), (std::vector<double>{0, 10, 10, 20, 30, 30, 40}));
    }
}

TEST(DxfWriter, EllipsesCirclesAndArcs) {
    struct Case {
        const char* name;
        TRRect rect;
        // Equal start and stop angles mean a full shape.
        double start, stop; // radians, counter-clockwise on the screen; equal: full
        qint32 arcStyle;
        const char* types;
        std::vector<std::pair<int, double>> fields;
    } cases[] = {
        {"circle",
         {100, 100, 300, 300},
         0,
         0,
         TEllipse::asArc,
         "CIRCLE",
         {{10, 20}, {20, 190}, {40, 10}}},
        {"ellipse, wide",
         {100, 100, 500, 300},
         0,
         0,
         TEllipse::asArc,
         "ELLIPSE",
         {{10, 30}, {20, 190}, {11, 20}, {21, 0}, {40, 0.5}, {41, 0}, {42, 2 * M_PI}}},
        {"ellipse, tall",
         {100, 100, 300, 500},
         0,
         0,
         TEllipse::asArc,
         "ELLIPSE",
         {{11, 0}, {40, 0.5}}},
        {"quarter arc, upper right",
         {100, 100, 300, 300},
         0,
         M_PI / 2,
         TEllipse::asArc,
         "ARC",
         {{40, 10}, {50, 0}, {51, 90}}},
        {"three-quarter arc",
         {100, 100, 300, 300},
         M_PI / 2,
         2 * M_PI,
         TEllipse::asArc,
         "ARC",
         {{50, 90}, {51, 360}}},
        {"pie",
         {100, 100, 300, 300},
         0,
         M_PI / 2,
         TEllipse::asPie,
         "ARC LWPOLYLINE",
         {{50, 0}, {51, 90}}},
        {"elliptic arc",
         {100, 100, 500, 300},
         0,
         M_PI / 2,
         TEllipse::asArc,
         "ELLIPSE",
         {{41, 0}, {42, M_PI / 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto k = std::make_unique<TEllipse>(c.rect);
        k->NoFill = true;
        k->LineWidth = 2;
        k->ShapePenStyle = 0;
        k->NoLine = false;
        // Angles are set before UpdateGrips. A full shape is given as both angles 0.
        if (c.start != c.stop) {
            k->StartAngle = float(c.start);
            k->StopAngle = float(c.stop);
            k->UpdateGrips();
        } else {
            k->StartAngle = k->StopAngle = 0;
            k->UpdateGrips();
        }
        // For example, the wide rectangle 100..500 by 100..300 gives centre x 30 mm, a major axis
        // of 20 mm along x, and a ratio of 0.5. The tall one has its major axis along y, so group
        // 11 is 0.
        k->ArcStyle = c.arcStyle;
        const auto e = EntitiesOf(std::move(k));
        ASSERT_EQ(Types(e), c.types);
        for (const auto& [code, want] : c.fields)
            EXPECT_NEAR(e[0].Real(code), want, 0.02) << "group " << code;
    }
}

// Filled shapes: a solid hatch or the screen's hatch lines as a pattern, beneath the outline.
TEST(DxfWriter, FillsAsHatches) {
    // FillStyle 0 is a solid fill. The other styles are pattern fills, with one family of lines
    // for style 2 and two families for styles 6 and 7.
    struct Case {
        const char* name;
        quint8 fillStyle;
        bool noFill;
        const char* types;
        const char* pattern;
        int lines;
    } cases[] = {
        {"no fill", 0, true, "LWPOLYLINE", "", 0},
        {"solid", 0, false, "HATCH LWPOLYLINE", "SOLID", 0},
        {"horizontal", 2, false, "HATCH LWPOLYLINE", "_USER", 1},
        {"cross", 6, false, "HATCH LWPOLYLINE", "_USER", 2},
        {"diagonal cross", 7, false, "HATCH LWPOLYLINE", "_USER", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_unique<TRectangle>(TRRect{100, 100, 500, 300});
        r->NoFill = c.noFill;
        r->NoLine = false;
        r->FillStyle = c.fillStyle;
        r->FillColor = 0x00FF00;
        r->HatchWidth = 1;
        r->HatchDistance = 19;
        r->ShapePenStyle = 0;
        const auto e = EntitiesOf(std::move(r));
        ASSERT_EQ(Types(e), c.types);
        // The outline always comes last, above the hatch. It is closed and runs x 10, 50, 50, 10
        // mm.
        const TRecord& outline = e.back();
        EXPECT_EQ(outline.Str(70), "1") << "closed";
        EXPECT_EQ(outline.Reals(10), (std::vector<double>{10, 50, 50, 10}));
        if (c.noFill) continue;
        EXPECT_EQ(e[0].Str(2), c.pattern);
        EXPECT_EQ(e[0].Str(420), QByteArray::number(0x00FF00));
        // Group 93 = 4 in the boundary, for the rectangle's four corners.
        EXPECT_EQ(e[0].Str(93), "4");
        // There is one group 53 per pattern line family.
        EXPECT_EQ(e[0].All(53).size(), size_t(c.lines));
        // Pattern lines must be 2.0 mm apart, measured as the length of the offset vector (groups
        // 45 and 46).
        if (c.lines) EXPECT_NEAR(std::hypot(e[0].Real(45), e[0].Real(46)), 2.0, 1e-5);
    }
}

// Texts stay texts: their string, a style per typeface, the cap height of the box, the
// baseline, the direction and the alignment point.
TEST(DxfWriter, TextsAsTextEntities) {
    struct Case {
        const char* name;
        QString text;
        qint32 alignment;
        // For example, −π/2 turns the text counter-clockwise on screen, so it reads upwards at 90
        // degrees.
        double turn; // radians, clockwise on the screen
        quint8 style;
        std::vector<std::pair<int, double>> fields;
        QByteArray styleName;
    } cases[] = {
        {"plain", "Motor M1", taLeft, 0, 0, {{50, 0}, {72, NAN}}, "Arial"},
        {"centred", "Motor M1", taCenter, 0, 0, {{72, 1}}, "Arial"},
        {"right, bold", "Motor M1", taRight, 0, fsBold, {{72, 2}}, "Arial Bold"},
        {"turned upwards", "Meldung", taLeft, -M_PI / 2, 0, {{50, 90}}, "Arial"},
        {"beyond ASCII", QString::fromUtf8("Schütz 5 Ω"), taLeft, 0, fsItalic, {}, "Arial Italic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_unique<TText>();
        TTextFont font;
        font.Style = c.style;
        // A text height of 40 makes a 4 mm box.
        t->SetTextAndFormat(c.text, font, c.alignment, 40);
        t->PlaceAt({1000, 1000});
        if (c.turn != 0) t->RotateAt({1000, 1000}, c.turn);
        const TRRect box = t->GetBounds();
        const auto e = EntitiesOf(std::move(t));
        ASSERT_EQ(Types(e), "TEXT");
        // The file's code page, and beyond it the format's escapes.
        EXPECT_EQ(e[0].Str(1),
                  c.text.startsWith("Sch") ? QByteArray("Sch\xFCtz 5 \\U+03A9") : c.text.toUtf8());
        // Each combination of typeface and style bits gets its own style name, such as "Arial
        // Bold".
        EXPECT_EQ(e[0].Str(7), c.styleName);
        // A 4 mm text box holds capitals about 2.6 mm high.
        EXPECT_NEAR(e[0].Real(40), 2.6, 0.3);
        // The baseline lies inside the box.
        const double x = e[0].Real(10), y = e[0].Real(20);
        EXPECT_GE(x, box.Left / 10 - 0.01);
        EXPECT_LE(x, box.Right / 10 + 0.01);
        // The box's screen y is flipped, so its bottom gives the lower limit of the baseline and
        // its top the upper limit.
        EXPECT_GE(y, 210 - box.Bottom / 10 - 0.01);
        EXPECT_LE(y, 210 - box.Top / 10 + 0.01);
        for (const auto& [code, want] : c.fields) {
            if (std::isnan(want))
                EXPECT_TRUE(e[0].All(code).empty()) << "group " << code;
            else
                EXPECT_NEAR(e[0].Real(code), want, 1e-6) << "group " << code;
        }
    }
}

// Components become block references with their designator and value as attributes; the same
// symbol is one block however often it is placed.
TEST(DxfWriter, ComponentsAsBlocksWithAttributes) {
    TElementList list;
    list.push_back(Resistor("R1", "1k", {1000, 500}));
    list.push_back(Resistor("R2", "4k7", {1500, 500}));
    // An extra line makes K1's body differ from the resistors' bodies, so K1 needs its own block.
    auto other = Resistor("K1", "24 V", {2000, 500});
    other->Body->Add(Line({{2000, 500}, {2000, 600}}));
    other->ValueVisible = false;
    list.push_back(std::move(other));
    // Blocks are named SYM1, SYM2 and so on. R1 and R2 share SYM1.
    const std::vector<TRecord> all = Parse(Build(list));

    std::vector<std::vector<QByteArray>> inserts; // name, then tag=value pairs
    std::vector<QByteArray> flags;
    for (const TRecord& r : Entities(all)) {
        // Each ATTRIB is added to the INSERT before it. The tests rely on attributes following
        // their insert.
        if (r.Type == "INSERT") inserts.push_back({r.Str(2)});
        if (r.Type == "ATTRIB") {
            inserts.back().push_back(r.Str(2) + "=" + r.Str(1));
            flags.push_back(r.Str(70));
        }
    }
    EXPECT_EQ(inserts,
              (std::vector<std::vector<QByteArray>>{{"SYM1", "DESIGNATOR=R1", "VALUE=1k"},
                                                    {"SYM1", "DESIGNATOR=R2", "VALUE=4k7"},
                                                    {"SYM2", "DESIGNATOR=K1", "VALUE=24 V"}}));
    // One flag per attribute, in order. Only K1's value, whose ValueVisible was cleared, is
    // flagged 1.
    EXPECT_EQ(flags, (std::vector<QByteArray>{"0", "0", "0", "0", "0", "1"})) << "hidden value";

    // The blocks hold the symbol around the base point and declare both attributes.
    std::map<QByteArray, QByteArray> blockContent;
    QByteArray current;
    // Records between BLOCK and ENDBLK in the BLOCKS section are the block's content. An ATTDEF is
    // listed by its tag.
    for (const TRecord& r : all) {
        if (r.Section != "BLOCKS") continue;
        if (r.Type == "BLOCK")
            current = r.Str(2);
        else if (r.Type == "ENDBLK")
            current.clear();
        else if (!current.isEmpty())
            blockContent[current] += (r.Type == "ATTDEF" ? "ATTDEF:" + r.Str(2) : r.Type) + " ";
    }
    EXPECT_EQ(blockContent["SYM1"], "LWPOLYLINE LWPOLYLINE ATTDEF:DESIGNATOR ATTDEF:VALUE ");
    EXPECT_EQ(blockContent["SYM2"],
              "LWPOLYLINE LWPOLYLINE LWPOLYLINE ATTDEF:DESIGNATOR ATTDEF:VALUE ");
    for (const TRecord& r : all)
        if (r.Section == "BLOCKS" && r.Type == "LWPOLYLINE") {
            const std::vector<double> xs = r.Reals(10);
            // The symbol is 100 units wide, so relative to the block's base no x may exceed 10 mm.
            EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 10.0 + 1e-9)
                << "relative to the base";
        }
}

// A component in another's body is a reference to its own block inside the outer block, with
// its own attributes; only the outer component stands in the entities.
TEST(DxfWriter, NestedComponentsAreBlockReferencesInTheirBlock) {
    auto outer = Resistor("K1", "24 V", {1000, 500});
    outer->Body->Add(Resistor("R7", "10k", {1000, 700}));
    // The reference points are read before the unique_ptr is moved into the list, after which
    // outer would be empty.
    const TRPoint outerRef = outer->GetRefPoint();
    const TRPoint innerRef = static_cast<TComponent&>(*outer->Body->Children.back()).GetRefPoint();
    TElementList list;
    list.push_back(std::move(outer));
    list.push_back(Resistor("R8", "1k", {2000, 500}));
    const std::vector<TRecord> all = Parse(Build(list));

    QByteArray entities;
    for (const TRecord& r : Entities(all))
        if (r.Type == "INSERT" || r.Type == "ATTRIB")
            entities += (r.Type == "INSERT" ? r.Str(2) : r.Str(2) + "=" + r.Str(1)) + " ";
    // The loose resistor shares the nested one's block.
    EXPECT_EQ(entities, "SYM2 DESIGNATOR=K1 VALUE=24 V SYM1 DESIGNATOR=R8 VALUE=1k ");

    std::map<QByteArray, QByteArray> content;
    std::map<QByteArray, TRecord> nestedInsert;
    QByteArray current;
    for (const TRecord& r : all) {
        if (r.Section != "BLOCKS") continue;
        if (r.Type == "BLOCK") {
            current = r.Str(2);
        } else if (r.Type == "ENDBLK") {
            current.clear();
        } else if (!current.isEmpty()) {
            // Inside a block, an ATTRIB is listed as tag=value, an ATTDEF by its tag, and anything
            // else by its type.
            content[current] += (r.Type == "ATTRIB"   ? r.Str(2) + "=" + r.Str(1)
                                 : r.Type == "ATTDEF" ? "ATTDEF:" + r.Str(2)
                                                      : r.Type) +
                                " ";
            if (r.Type == "INSERT") nestedInsert[current] = r;
        }
    }
    EXPECT_EQ(content["SYM1"], "LWPOLYLINE LWPOLYLINE ATTDEF:DESIGNATOR ATTDEF:VALUE ");
    // The nested insert carries its own attributes and ends with SEQEND, all before the outer
    // block's ATTDEFs.
    EXPECT_EQ(content["SYM2"], "LWPOLYLINE LWPOLYLINE INSERT DESIGNATOR=R7 VALUE=10k SEQEND "
                               "ATTDEF:DESIGNATOR ATTDEF:VALUE ");
    // Placed relative to the outer block's base, y up.
    ASSERT_TRUE(nestedInsert.count("SYM2"));
    EXPECT_EQ(nestedInsert["SYM2"].Str(2), "SYM1");
    EXPECT_NEAR(nestedInsert["SYM2"].Real(10), (innerRef.X - outerRef.X) / 10.0, 1e-6);
    // The offset is in millimetres and negated, because screen y grows downwards while the
    // drawing's y grows upwards.
    EXPECT_NEAR(nestedInsert["SYM2"].Real(20), -(innerRef.Y - outerRef.Y) / 10.0, 1e-6);
}

// Link texts and link targets keep the tag frame of the screen, web and file links their arrow;
// a filled link text is filled inside its frame.
TEST(DxfWriter, LinkTextsKeepTheirFrameAndArrow) {
    enum Kind { Link, Target, Web, File, FilledLink };
    struct Case {
        const char* name;
        Kind kind;
        QByteArray types;
    } cases[] = {
        {"link text", Link, "LWPOLYLINE TEXT"},
        {"link target", Target, "LWPOLYLINE TEXT"},
        {"web link", Web, "TEXT HATCH LWPOLYLINE"},
        {"file link", File, "TEXT HATCH LWPOLYLINE"},
        {"filled link text", FilledLink, "HATCH LWPOLYLINE TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_unique<TText>();
        t->SetTextAndFormat(c.kind == Web ? QStringLiteral("www.example.org") : QStringLiteral("=A3"),
                            TTextFont{}, taLeft, 40);
        t->PlaceAt({1000, 1000});
        t->Font.Color = 0x0000C0;
        // A link text points at a new text id, and a target is marked released. A web text is
        // recognised from its string, and a file link from ExternalLink.
        if (c.kind == Link || c.kind == FilledLink) t->SetLinkTarget(NewTextId());
        if (c.kind == Target) t->SetLinkTargetReleased(true);
        if (c.kind == File) t->ExternalLink = QStringLiteral("plan.pdf");
        if (c.kind == FilledLink) {
            t->Fill = true;
            t->FillColorText = 0x00FFFF;
        }
        // The expected outline is taken before the text is moved away: the arrow for web and file
        // links, otherwise the tag frame.
        std::vector<TRPoint> outline;
        if (c.kind == Web || c.kind == File) {
            const auto a = t->LinkArrow();
            outline.assign(a.begin(), a.end());
        } else {
            const auto f = t->TagFrame();
            outline.assign(f.begin(), f.end());
        }
        const auto e = EntitiesOf(std::move(t));
        ASSERT_EQ(Types(e), c.types);
        // Finds the first polyline, whatever the order of the other entities.
        const TRecord& line = e[Types(e).split(' ').indexOf("LWPOLYLINE")];
        EXPECT_EQ(line.Str(70), "1") << "closed";
        // The text colour 0x0000C0 appears with its channels reversed as 0xC00000.
        EXPECT_EQ(line.Str(420), QByteArray::number(0xC00000)) << "in the text's colour";
        const std::vector<double> xs = line.Reals(10), ys = line.Reals(20);
        ASSERT_EQ(xs.size(), outline.size());
        for (size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(xs[i], outline[i].X / 10.0, 1e-3) << i;
            // Each vertex maps as x/10 and 210 − y/10.
            EXPECT_NEAR(ys[i], 210 - outline[i].Y / 10.0, 1e-3) << i;
        }
        if (c.kind == FilledLink) EXPECT_EQ(e[0].Str(420), QByteArray::number(0xFFFF00));
        if (c.kind == Web || c.kind == File) {
            EXPECT_EQ(e[1].Str(420), QByteArray::number(0xC00000)) << "a filled arrow";
            // The arrow's hatch lists one seed point and then every vertex of its loop in group
            // 10.
            EXPECT_EQ(e[1].Reals(10).size(), 1 + outline.size()) << "the seed point, then the loop";
        }
    }
}

// The form sheet lies on its own layer and beneath the drawing; groups are written member by
// member; hidden elements are left out.
TEST(DxfWriter, FormSheetLayerGroupsAndHiddenElements) {
    TElementList list;
    list.push_back(Line({{0, 0}, {100, 0}}, 2, 0x0000FF));
    auto form = Line({{0, 0}, {0, 100}}, 2, 0x00FF00);
    form->SetFormLayer(true);
    list.push_back(std::move(form));
    auto group = std::make_unique<TGroup>();
    group->Add(Line({{0, 50}, {100, 50}}, 2, 0xFF0000));
    group->Add(std::make_unique<TJunctionDot>(TRPoint{50, 50}));
    list.push_back(std::move(group));
    auto hidden = Line({{0, 90}, {100, 90}});
    hidden->SetVisible(false);
    list.push_back(std::move(hidden));

    const std::vector<TRecord> e = Entities(Parse(Build(list)));
    // The form-sheet line comes first, beneath the rest, although it was added second. The group
    // follows member by member, and the hidden line leaves nothing.
    ASSERT_EQ(Types(e), "LWPOLYLINE LWPOLYLINE LWPOLYLINE HATCH");
    EXPECT_EQ(e[0].Str(8), "Formblatt");
    EXPECT_EQ(e[0].Str(420), QByteArray::number(0x00FF00));
    EXPECT_EQ(e[1].Str(8), "0");
    // The group's red line, stored as 0x0000FF, appears as 0x0000FF after the channel swap.
    EXPECT_EQ(e[2].Str(420), QByteArray::number(0x0000FF));
    // The junction dot: a disc of two half circles.
    EXPECT_EQ(e[3].Str(72), "1");
    // A bulge of 1 is a half circle, so two edges with bulge 1 close a full disc; group 72 = 1
    // marks a boundary that has bulges.
    EXPECT_EQ(e[3].Reals(42), (std::vector<double>{1, 1}));
}

TEST(DxfWriter, LineWeightsAreTheStandardOnes) {
    // Widths map to the format's lineweight steps. For example, 11 gives 106 and 15 gives 158; 21
    // and above cap at 211, and negative widths give 0.
    const std::pair<int, int> cases[] = {{0, 0},    {1, 9},    {2, 20},   {3, 30},
                                         {5, 50},   {7, 70},   {10, 100}, {11, 106},
                                         {15, 158}, {21, 211}, {99, 211}, {-4, 0}};
    for (const auto& [width, weight] : cases)
        EXPECT_EQ(DxfLineWeight(width), weight) << width;
}

// A picture goes into a PNG file beside the drawing, placed over its corners by an IMAGE.
TEST(DxfWriter, PicturesAsImagesBesideTheDrawing) {
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    auto p = std::make_unique<TPixelBitmap>();
    ASSERT_TRUE(p->SetImage(img));
    // The corners span 40 mm by 20 mm for a 4×2 image, so each pixel is 10 mm square.
    p->Corners = {TRPoint{100, 100}, {500, 100}, {500, 300}, {100, 300}};
    TElementList list;
    list.push_back(std::move(p));
    std::vector<TElement*> elements{list.front().get()};
    // Default options are enough, because BuildDxf is called directly.
    const TDxfDrawing d = BuildDxf(elements, kPage, {}, QStringLiteral("plan"));
    ASSERT_EQ(d.Pictures.size(), 1u);
    // Picture files are named after the drawing, numbered from 1.
    EXPECT_EQ(d.Pictures[0].first, "plan-1.png");
    EXPECT_EQ(QImage::fromData(d.Pictures[0].second, "PNG").size(), QSize(4, 2));

    const std::vector<TRecord> all = Parse(d.Dxf);
    const std::vector<TRecord> e = Entities(all);
    ASSERT_EQ(Types(e), "IMAGE");
    EXPECT_EQ(e[0].Real(10), 10);
    // The bottom-left corner is screen y 300, which becomes 210 − 30 = 180 mm.
    EXPECT_EQ(e[0].Real(20), 180); // the bottom-left corner
    EXPECT_EQ(e[0].Real(11), 10);  // one pixel across: 40 mm / 4
    EXPECT_EQ(e[0].Real(22), 10);  // one pixel up: 20 mm / 2
    bool defined = false;
    for (const TRecord& r : all)
        if (r.Type == "IMAGEDEF") {
            defined = true;
            EXPECT_EQ(r.Str(1), "plan-1.png");
            // The IMAGE refers to its IMAGEDEF through group 340, which must equal the
            // definition's handle.
            EXPECT_EQ(r.Str(5), e[0].Str(340));
        }
    EXPECT_TRUE(defined);
}

// A failed write leaves nothing behind and gives the system's reason.
TEST(DxfWriter, FailedWritesSayWhy) {
    QTemporaryDir dir;
    TElementList list;
    list.push_back(Line({{0, 0}, {100, 0}}));
    std::vector<TElement*> elements{list.front().get()};
    TExportOptions options;
    options.Format = TExportFormat::DXF;
    QString error;
    int cause = 0;
    const QString missing = dir.filePath("no/such/plan.dxf");
    EXPECT_FALSE(ExportElements(elements, kPage, options, missing, &error, &cause));
    // A missing folder reports ENOENT, and the message names the path.
    EXPECT_EQ(cause, ENOENT);
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_FALSE(error.isEmpty());
    // /dev/full accepts the open but fails the write, which reports ENOSPC.
    EXPECT_FALSE(ExportElements(elements, kPage, options, "/dev/full", &error, &cause));
    EXPECT_EQ(cause, ENOSPC);

    // A drawing that cannot be written takes its pictures along.
    auto picture = std::make_unique<TPixelBitmap>();
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(picture->SetImage(img));
    picture->Corners = {TRPoint{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::vector<TElement*> withPicture{list.front().get(), picture.get()};
    ASSERT_TRUE(QDir(dir.path()).mkdir("plan.dxf.d"));
    const QString blocked = dir.filePath("plan.dxf.d"); // a folder where the file should be
    // The target path is a folder, so the export reports EISDIR.
    EXPECT_FALSE(ExportElements(withPicture, kPage, options, blocked, &error, &cause));
    EXPECT_EQ(cause, EISDIR);
    // No file may remain in the folder, not even the picture PNG; the listing counts files only,
    // not the blocking folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});

    const QString good = dir.filePath("plan.dxf");
    ASSERT_TRUE(ExportElements(elements, kPage, options, good, &error, &cause));
    // A drawing without pictures writes exactly one file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plan.dxf"});
    TExportFormat f;
    // The format is found from the upper-case extension.
    ASSERT_TRUE(ExportFormatOfName("A.DXF", f));
    EXPECT_EQ(f, TExportFormat::DXF);
}
