// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/dimension.h"
#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/textrect.h"
#include "elements/elementdump.h"
#include "elements/glyphs.h"
#include "elements/text.h"
#include "elements/textsettings.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Restores the settings and the transform state a test changed.
struct SettingsGuard {
    // Copies both globals when constructed and writes them back in the destructor. The destructor
    // also clears the placeholder expander, so a test that installs one leaves none behind.
    TTextSettings saved = g_TextSettings;
    TTextTransformState state = g_TextTransform;
    ~SettingsGuard() {
        g_TextSettings = saved;
        g_TextTransform = state;
        SetPlaceholderExpander(nullptr);
    }
};

// Expander for the placeholder tests. It replaces <PAGENO> in any letter case with 3, so "Blatt
// <pageno>" shows as "Blatt 3".
QString pageThree(const TText&, const QString& source) {
    QString s = source;
    return s.replace(QStringLiteral("<PAGENO>"), QStringLiteral("3"), Qt::CaseInsensitive);
}

// Serialises one element record into a fresh byte array.
QByteArray save(const TElement& e) {
    QByteArray b;
    TStreamWriter w(&b);
    e.SaveToStream(w);
    return b;
}

// Reads a record as the given file version would, and flags any bytes left over, so a field read
// too short or too long shows up.
template <class T> std::unique_ptr<T> load(const QByteArray& bytes, int version) {
    auto e = std::make_unique<T>();
    TStreamReader r(bytes);
    r.Version = version;
    e->LoadFromStream(r);
    EXPECT_TRUE(r.AtEnd()) << "record read to its end";
    return e;
}

// Writes the prefix that TText and TTextRect records start with, in the order LoadFromStream reads
// it. With one byte per flag this is the 23-byte prefix that the offsets in the record tests skip
// over.
void header(TStreamWriter& w) {
    w.WriteBool(false);
    w.WriteBool(true);
    w.WriteI32(2);
    w.WriteI32(0);
    w.WriteU8(0);
    w.WriteZeros(3);
    w.WriteI32(clWhite);
    w.WriteU8(0);
    w.WriteZeros(3);
    w.WriteBool(false);
}

void counted(TStreamWriter& w, const QString& s) {
    WriteCountedShortString(w, s);
}

// Builds an Arial text with the given alignment and height, lays it out and places it so its
// alignment point lands on the given point. The rest of the font is whatever TText starts with.
std::unique_ptr<TText> text(const QString& s, TRPoint at, qint32 alignment = taLeft,
                            qint32 height = 40) {
    auto t = std::make_unique<TText>();
    t->Font.Name = QStringLiteral("Arial");
    t->Alignment = alignment;
    t->SetTextAndFormat(s, t->Font, alignment, height);
    t->PlaceAt(at);
    return t;
}

// Compares coordinates within a tolerance, because layout and transforms give float corners.
bool near(TRPoint a, TRPoint b, double tol = 0.01) {
    return std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol;
}
#define EXPECT_NEAR_PT(a, b)                                                                       \
    EXPECT_TRUE(near(a, b)) << "(" << (a).X << ", " << (a).Y << ") vs (" << (b).X << ", " << (b).Y \
                            << ")"

// Draws the element into a white 400 by 200 image at the given zoom. The printing flag switches
// the context to paper output, which some tests compare with a blank image.
QImage render(TElement& e, bool printing = false, double zoom = 1, QSize size = {400, 200}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TView v;
    v.ZoomX = v.ZoomY = float(zoom);
    TDrawContext dc(p, v, true);
    dc.Printing = printing;
    e.Draw(dc);
    return img;
}

// Counts pixels darker than mid grey, a rough measure of how much was drawn.
int ink(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}
} // namespace

// ------------------------------------------------------------------------------------ glyph run

TEST(GlyphLayout, FontsResolveThroughFontconfigAndUnknownOnesAreReported) {
    // Face lookup ignores letter case, and an empty name counts as not installed.
    EXPECT_TRUE(FontInstalled(QStringLiteral("Arial")));
    EXPECT_TRUE(FontInstalled(QStringLiteral("arial")));
    EXPECT_TRUE(FontInstalled(QStringLiteral("Liberation Serif")));
    EXPECT_FALSE(FontInstalled(QStringLiteral("No Such Face At All")));
    EXPECT_FALSE(FontInstalled(QString()));
    // On the test machine, Arial is served by Liberation Sans.
    EXPECT_EQ(GlyphFace(QStringLiteral("Arial"), 0).Family(), QStringLiteral("Liberation Sans"));
    // Underline does not select a different face. The name is matched regardless of case, so both
    // calls return the same cached object.
    EXPECT_EQ(&GlyphFace(QStringLiteral("ARIAL"), fsUnderline),
              &GlyphFace(QStringLiteral("Arial"), 0))
        << "one face per name and weight/slant, cached";
    // The reference size fixes the cell: ascent plus descent is 100.
    TGlyphFace& f = GlyphFace(QStringLiteral("Arial"), fsBold);
    EXPECT_NEAR(f.Ascent() + f.Descent(), kReferenceHeight, 1e-6);
}

TEST(GlyphLayout, AdvanceTabAndLastCharacterRules) {
    TGlyphFace& face = GlyphFace(QStringLiteral("Arial"), 0);
    TGlyphRun run;
    LayoutGlyphRun(QString(), QStringLiteral("Arial"), 0, false, run);
    // The advance of a space is the expected width of an empty run.
    const double space = face.Metrics(U' ').Advance;
    EXPECT_GT(space, 10);
    EXPECT_DOUBLE_EQ(run.Width, space) << "an empty text is measured as one space";

    // Every character advances by its cell increment; the last one by at least its black box.
    LayoutGlyphRun(QStringLiteral("AV"), QStringLiteral("Arial"), 0, false, run);
    const TGlyphMetrics& a = face.Metrics(U'A');
    const TGlyphMetrics& v = face.Metrics(U'V');
    // For "AV" the width is A's advance plus the larger of V's advance and the right edge of its
    // black box.
    EXPECT_DOUBLE_EQ(run.Width, a.Advance + std::max(v.Advance, v.BlackRight));
    LayoutGlyphRun(QStringLiteral("f"), QStringLiteral("Arial"), fsItalic, false, run);
    const TGlyphMetrics& f = GlyphFace(QStringLiteral("Arial"), fsItalic).Metrics(U'f');
    EXPECT_GT(f.BlackRight, f.Advance) << "italic f overhangs its cell";
    // The italic f ends past its cell, so the run is exactly as wide as its black box.
    EXPECT_DOUBLE_EQ(run.Width, f.BlackRight);

    // Tab stops every 355 units, one unit past the stop; a tab has no outline.
    LayoutGlyphRun(QStringLiteral("\t"), QStringLiteral("Arial"), 0, true, run);
    // One tab moves the pen from 0 to the first stop at 355, plus one unit, giving 356.
    EXPECT_DOUBLE_EQ(run.Width, 356);
    EXPECT_TRUE(run.Outline.isEmpty());
    LayoutGlyphRun(QStringLiteral("A\tA\t"), QStringLiteral("Arial"), 0, false, run);
    EXPECT_DOUBLE_EQ(run.Width, 711); // 356 + A stays below 710, so the next stop is 710 + 1
}

// A pair of surrogates is one character; a lone or reversed one is measured as the replacement
// character.
TEST(GlyphLayout, SurrogatesAdvanceAsCodePoints) {
    TGlyphFace& face = GlyphFace(QStringLiteral("Arial"), 0);
    // Builds the expected width from single code points. Every advance is summed except the last
    // character's, which counts as the larger of its advance and its black-box edge.
    auto width = [&](std::initializer_list<char32_t> codes) {
        double x = 0;
        size_t i = 0;
        for (char32_t c : codes) {
            const TGlyphMetrics& m = face.Metrics(c);
            x += ++i == codes.size() ? std::max(m.Advance, m.BlackRight) : m.Advance;
        }
        return x;
    };
    const char16_t hi = 0xD83D, lo = 0xDE00; // U+1F600
    const char32_t bad = 0xFFFD;
    struct Case {
        const char* name;
        std::u16string text;
        double expected;
    } cases[] = {
        {"pair at the end", {u'A', hi, lo}, width({U'A', 0x1F600})},
        {"pair in front", {hi, lo, u'A'}, width({0x1F600, U'A'})},
        {"lone high at the end", {u'A', hi}, width({U'A', bad})},
        {"lone low", {lo, u'A'}, width({bad, U'A'})},
        {"reversed pair", {lo, hi}, width({bad, bad})},
        {"high before a letter", {hi, u'W'}, width({bad, U'W'})},
    };
    // AdvancePen and LayoutGlyphRun must agree in every case, so both decode surrogates the same
    // way.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
        EXPECT_DOUBLE_EQ(AdvancePen(face, 0, text, true), c.expected) << c.name;
        TGlyphRun run;
        LayoutGlyphRun(text, QStringLiteral("Arial"), 0, false, run);
        EXPECT_DOUBLE_EQ(run.Width, c.expected) << c.name;
    }
}

// A single cubic followed by a line. The curve is flattened into five points at t = 0.2, 0.4, 0.6,
// 0.8 and 1.0.
TEST(GlyphLayout, OutlinesAreFlattenedAndFillTheCell) {
    QPainterPath curve;
    curve.moveTo(0, 0);
    curve.cubicTo(10, 0, 20, 10, 20, 20);
    curve.lineTo(0, 20);
    const QPainterPath flat = FlattenGlyphPath(curve);
    const QList<QPolygonF> polys = flat.toSubpathPolygons();
    ASSERT_EQ(polys.size(), 1);
    // start, five curve points, the line's end, and the closing point
    EXPECT_EQ(polys[0].size(), 1 + 5 + 1 + 1);
    // Index 5 is t = 1, so it coincides with the cubic's end point.
    EXPECT_EQ(polys[0][5], QPointF(20, 20));
    // With control x values 0, 10, 20 and 20, the point at t = 0.6 has x = 3·0.4²·0.6·10 +
    // 3·0.4·0.6²·20 + 0.6³·20 = 2.88 + 8.64 + 4.32 = 15.84.
    const QPointF mid = polys[0][3]; // t = 0.6
    EXPECT_NEAR(mid.x(), 0.6 * 3 * 0.16 * 10 + 3 * 0.4 * 0.36 * 20 + 0.216 * 20, 1e-9);

    TGlyphRun run;
    // Accents above and descenders below must still lie inside the cell, from 0 to the reference
    // height vertically and from 0 to the run's width horizontally.
    LayoutGlyphRun(QStringLiteral("ÄgjpqÉ"), QStringLiteral("Arial"), 0, true, run);
    const QRectF box = run.Outline.boundingRect();
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.bottom(), kReferenceHeight);
    EXPECT_GE(box.left(), 0);
    EXPECT_LE(box.right(), run.Width);
    // Only the first two elements are checked for curve segments.
    for (const QPainterPath::Element& e : {run.Outline.elementAt(0), run.Outline.elementAt(1)})
        EXPECT_NE(e.type, QPainterPath::CurveToElement) << "only polygons remain";
}

// ----------------------------------------------------------------------------------- text rules

TEST(Text, DefaultsComeFromThePresetAndTheLanguage) {
    // Each preset field set here must reappear on a text made by the factory.
    SettingsGuard g;
    g_TextSettings.Text.Name = QStringLiteral("Liberation Serif");
    g_TextSettings.Text.Height = 55;
    g_TextSettings.Text.Bold = true;
    g_TextSettings.Text.Color = 0x0000FF;
    // Alignment 1 in the preset is read as taCenter, and Bold becomes the fsBold style bit.
    g_TextSettings.Text.Alignment = 1;
    g_TextSettings.Text.TextFill = true;
    g_TextSettings.Text.TextFillColor = 0x00FF00;
    const TElementPtr e = ElementFactory(etText);
    ASSERT_TRUE(e);
    auto& t = static_cast<TText&>(*e);
    EXPECT_EQ(t.Font.Name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(t.Font.Height, 55);
    EXPECT_EQ(t.Font.Style, fsBold);
    EXPECT_EQ(t.Font.Color, 0x0000FF);
    EXPECT_EQ(t.Alignment, taCenter);
    EXPECT_TRUE(t.Fill);
    EXPECT_EQ(t.FillColorText, 0x00FF00);
    // A factory text gets a fresh non-null Id and a null LinkTarget, and starts with LayoutDirty
    // set, so its glyphs are built before first use.
    EXPECT_FALSE(IsNullGuid(t.Id));
    EXPECT_TRUE(IsNullGuid(t.LinkTarget));
    EXPECT_TRUE(t.LayoutDirty);
    EXPECT_NE(t.Id, TText().Id) << "every text gets its own identity";
    // The source text starts as the default text of the current language.
    EXPECT_EQ(t.SourceText, DefaultTextOfLanguage());
    // The factory also makes text boxes, which carry their own type code.
    EXPECT_TRUE(ElementFactory(etTextRect));
    EXPECT_EQ(ElementFactory(etTextRect)->TypeCode, etTextRect);
}

TEST(Text, ChangingTheTextKeepsTheAlignmentPoint) {
    struct Case {
        const char* name;
        qint32 alignment;
    } cases[] = {{"left keeps C0 and C3", taLeft},
                 {"centred keeps the edge midpoints", taCenter},
                 {"right keeps C1 and C2", taRight}};
    // For each alignment the box is laid out for "R1" and then for "R10". The corners that hold
    // the alignment point must not move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = text(QStringLiteral("R1"), {500, 300}, c.alignment);
        const auto before = t->Corners;
        const double w0 = t->GlyphWidth;
        t->SetTextAndFormat(QStringLiteral("R10"), t->Font, c.alignment, 40);
        const auto& C = t->Corners;
        EXPECT_GT(t->GlyphWidth, w0);
        // The top edge C0–C1 takes the new glyph width.
        EXPECT_NEAR(Distance(C[0], C[1]), t->GlyphWidth, 0.01) << "box follows the new width";
        if (c.alignment == taLeft) {
            EXPECT_EQ(C[0], before[0]);
            EXPECT_EQ(C[3], before[3]);
            EXPECT_GT(C[1].X, before[1].X);
            EXPECT_GT(C[2].X, before[2].X);
        } else if (c.alignment == taRight) {
            EXPECT_EQ(C[1], before[1]);
            EXPECT_EQ(C[2], before[2]);
            EXPECT_LT(C[0].X, before[0].X);
        } else {
            EXPECT_NEAR_PT(Midpoint(C[0], C[1]), Midpoint(before[0], before[1]));
            EXPECT_NEAR_PT(Midpoint(C[3], C[2]), Midpoint(before[3], before[2]));
        }
        // The reference point is C0 for left, C1 for right, and the midpoint of the top edge for
        // centred.
        const TRPoint ref = c.alignment == taLeft    ? before[0]
                            : c.alignment == taRight ? before[1]
                                                     : Midpoint(before[0], before[1]);
        EXPECT_NEAR_PT(t->GetRefPoint(), ref);
    }

    // A stretched box stays stretched by the same factor; a height change scales about C0.
    auto t = text(QStringLiteral("Wide"), {0, 0});
    // Stretching by 2 in x makes the top edge twice the glyph width.
    t->ScaleAt({0, 0}, 2, 1);
    const double stretched = Distance(t->Corners[0], t->Corners[1]);
    EXPECT_NEAR(stretched, 2 * t->GlyphWidth, 0.01);
    // Raising the height from 40 to 80 keeps C0 and the stretch factor, so the top edge doubles
    // again, to 2 × stretched.
    t->SetTextAndFormat(QStringLiteral("Wide"), t->Font, taLeft, 80);
    EXPECT_EQ(t->Corners[0], (TRPoint{0, 0}));
    EXPECT_NEAR(t->CurrentHeight(), 80, 0.01);
    EXPECT_NEAR(Distance(t->Corners[0], t->Corners[1]), 2 * stretched, 0.05);
    EXPECT_TRUE(t->LayoutDirty);
}

TEST(Text, SizePlacementAndHeight) {
    // An empty text is laid out as a space and centred on the given point.
    auto t = text(QString(), {100, 50}, taCenter);
    EXPECT_GT(t->GetSize().width(), 1) << "an empty text is one space wide";
    EXPECT_NEAR_PT(Midpoint(t->Corners[0], t->Corners[1]), (TRPoint{100, 50}));
    // With Font.Height 0, GetSize falls back to 1 by 1, and Measure then raises the height to 1.
    t->Font.Height = 0;
    EXPECT_EQ(t->GetSize(), QSizeF(1, 1));
    t->Measure();
    EXPECT_EQ(t->Font.Height, 1) << "a height of 0 is measured as 1";

    // Scaling caps the height at 500 mm and never collapses the box.
    auto big = text(QStringLiteral("X"), {0, 0});
    // Height 40 scaled by 200 would be 8000. It is capped at 5000.
    big->ScaleAt({0, 0}, 200, 200);
    EXPECT_EQ(big->Font.Height, 5000);
    auto flat = text(QStringLiteral("X"), {0, 0});
    // Squashing to zero height still leaves the box at least 0.09 high and the font at least 1.
    flat->ScaleAt({0, 0}, 1, 0);
    EXPECT_GE(flat->GetBounds().Height(), 0.09);
    EXPECT_GE(flat->Font.Height, 1);

    // The height is read square to the lines: a horizontal shear keeps it; so does a mirror.
    auto s = text(QStringLiteral("Shear"), {0, 0}, taLeft, 60);
    // Shearing in x lengthens the side C0–C3 past 60. CurrentHeight is measured square to the
    // lines, so it stays 60.
    s->ShearAt({0, 60}, 0.5, 0);
    EXPECT_NEAR(s->CurrentHeight(), 60, 0.01);
    EXPECT_GT(Distance(s->Corners[0], s->Corners[3]), 60);
    SettingsGuard g;
    // With MirrorTexts on, MirrorX gives a true mirror image. The height is still 60 afterwards,
    // and also with ReverseDirection set.
    g_TextSettings.MirrorTexts = true;
    s->MirrorX({0, 0});
    EXPECT_NEAR(s->CurrentHeight(), 60, 0.01);
    s->ReverseDirection = true;
    EXPECT_NEAR(s->CurrentHeight(), 60, 0.01);

    // Normalize puts the box upright inside the sheet.
    auto n = text(QStringLiteral("Edge"), {2950, -20});
    n->RotateAt({2950, 0}, kPi / 6);
    n->Normalize(3000, 2000);
    EXPECT_EQ(n->Corners[0].Y, 0);
    EXPECT_NEAR(n->Corners[1].X, 3000, 0.01);
    EXPECT_EQ(n->Corners[0].Y, n->Corners[1].Y);
}

TEST(Text, PlaceholderAndLinkPredicates) {
    struct Case {
        const char* text;
        bool placeholders;
        bool web;
    } cases[] = {
        {"<PAGENO>", true, false}, {"a > b < c", false, false},   {"x<y", false, false},
        {"<>", true, false},       {"www.kavro.de", false, true}, {"WWW.x", false, true},
        {"http://x", false, true}, {"HTTPS", false, true},        {"www", false, false},
        {"ftp://x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TText t;
        t.SetSourceText(QString::fromUtf8(c.text));
        EXPECT_EQ(t.PlaceholdersPresent(), c.placeholders);
        EXPECT_EQ(t.IsWebLink(), c.web);
    }
    SettingsGuard g;
    // With the expander installed, SetSourceText stores the expanded text in ShownText.
    SetPlaceholderExpander(pageThree);
    TText t;
    t.LayoutDirty = false;
    t.SetSourceText(QStringLiteral("Blatt <pageno>"));
    EXPECT_EQ(t.ShownText, QStringLiteral("Blatt 3"));
    EXPECT_TRUE(t.LayoutDirty);
    t.LayoutDirty = false;
    // The second source differs only in the placeholder's letter case and expands to the same
    // "Blatt 3". LayoutDirty is raised only when ShownText changes, so it stays false.
    t.SetSourceText(QStringLiteral("Blatt <PAGENO>"));
    EXPECT_FALSE(t.LayoutDirty) << "same shown text, no new layout";
}

TEST(Text, RotateRulesFollowTheSettingsAndShift) {
    SettingsGuard g;
    struct Case {
        const char* name;
        bool rotate, shift, single, dimension;
        bool turns;
    } cases[] = {
        {"setting on", true, false, false, false, true},
        {"setting on, SHIFT keeps upright", true, true, false, false, false},
        {"setting off keeps upright", false, false, false, false, false},
        {"setting off, single selected text turns", false, false, true, false, true},
        {"setting off, dimension label turns", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RotateTexts decides whether a plain rotation turns the glyphs. The scope fields are
        // SHIFT, single selected text and dimension label; the last two turn the text even with
        // the setting off, and SHIFT keeps it upright even with the setting on.
        g_TextSettings.RotateTexts = c.rotate;
        auto t = text(QStringLiteral("Turn"), {200, 100});
        const TRPoint centre = Midpoint(t->Corners[0], t->Corners[2]);
        {
            // The scope sets the transform state only for the RotateAt inside the braces, and
            // SettingsGuard restores it at the end as well.
            TTextTransformScope scope({c.shift, c.single, c.dimension});
            t->RotateAt({0, 0}, kPi / 2);
        }
        // The centre always goes round (a quarter turn clockwise on the screen).
        TRPoint expected = centre;
        // The expected centre is turned by the same call, so the check holds for either sense of
        // rotation.
        RotatePoint(expected, {0, 0}, kPi / 2);
        EXPECT_NEAR_PT(Midpoint(t->Corners[0], t->Corners[2]), expected);
        // Upright means a horizontal top edge that runs from left to right.
        const bool upright = std::fabs(t->Corners[0].Y - t->Corners[1].Y) < 0.01 &&
                             t->Corners[1].X > t->Corners[0].X;
        EXPECT_EQ(upright, !c.turns);
        if (c.turns) EXPECT_GT(t->Corners[1].Y, t->Corners[0].Y) << "reads downwards";
    }
}

TEST(Text, MirrorRulesKeepTextsReadableUnlessAsked) {
    SettingsGuard g;
    struct Case {
        const char* name;
        bool mirror, shift, single, vertical;
        qint32 alignment, alignmentAfter;
        bool readable;
    } cases[] = {
        {"X, setting off: readable, left becomes right", false, false, false, false, taLeft,
         taRight, true},
        {"X, setting off, right becomes left", false, false, false, false, taRight, taLeft, true},
        {"X, setting off, centred stays", false, false, false, false, taCenter, taCenter, true},
        {"X, setting on: mirror image", true, false, false, false, taLeft, taRight, false},
        {"X, SHIFT: mirror image", false, true, false, false, taLeft, taRight, false},
        {"X, single selected: mirror image", false, false, true, false, taLeft, taRight, false},
        {"Y, setting off: readable, alignment kept", false, false, false, true, taLeft, taLeft,
         true},
        {"Y, setting on: upside down", true, false, false, true, taLeft, taLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With MirrorTexts off, a plain mirror keeps the text readable. The setting, SHIFT or a
        // single selected text each give a true mirror image instead.
        g_TextSettings.MirrorTexts = c.mirror;
        auto t = text(QStringLiteral("Mirror"), {200, 100}, c.alignment);
        // The bounds are taken before mirroring, because the mirrored box must cover exactly the
        // reflected rectangle in every case.
        const TRRect before = t->GetBounds();
        t->LayoutDirty = false;
        {
            TTextTransformScope scope({c.shift, c.single, false});
            if (c.vertical)
                t->MirrorY({0, 0});
            else
                t->MirrorX({0, 0});
        }
        // The rectangle is reflected about an axis through the origin, so left and right (or top
        // and bottom) change places.
        const TRRect after = t->GetBounds();
        if (c.vertical)
            EXPECT_EQ(after, (TRRect{before.Left, -before.Bottom, before.Right, -before.Top}));
        else
            EXPECT_EQ(after, (TRRect{-before.Right, before.Top, -before.Left, before.Bottom}));
        // Readable means C0 lies left of C1 and above C3.
        const bool readable =
            t->Corners[0].X < t->Corners[1].X && t->Corners[0].Y < t->Corners[3].Y;
        EXPECT_EQ(readable, c.readable);
        // A mirror in X swaps left and right alignment and keeps centred. A mirror in Y leaves the
        // alignment as it was.
        EXPECT_EQ(t->Alignment, c.alignmentAfter);
        // Every mirror marks the layout dirty, including the readable ones.
        EXPECT_TRUE(t->LayoutDirty);
    }
}

TEST(Text, HitTestsSnapAndLinkShapes) {
    TView v;
    auto t = text(QStringLiteral("Hit me"), {100, 100});
    const TRPoint mid = Midpoint(t->Corners[0], t->Corners[2]);
    // The text at (100, 100) with height 40 spans y 100 to 140, so its middle is hit and y 90 is
    // not.
    EXPECT_TRUE(t->HitPoint(v, v.ToPixel(mid)));
    EXPECT_FALSE(t->HitPoint(v, v.ToPixel({mid.X, 90})));
    // With true, HitRect needs the box to lie wholly inside the rectangle. With false, an overlap
    // is enough.
    EXPECT_TRUE(t->HitRect(v, v.HitRectOf({50, 50, 1000, 1000}), true));
    EXPECT_FALSE(t->HitRect(v, v.HitRectOf({50, 50, 120, 120}), true));
    EXPECT_TRUE(t->HitRect(v, v.HitRectOf({50, 50, 120, 120}), false));

    // A link text is hit on its arrow-shaped tag, beyond the right edge of the box.
    const float right = t->Corners[1].X;
    // The point 25 past the right edge, on the mid line y 120, lies outside the box. It counts
    // only once LinkTarget is non-null.
    EXPECT_FALSE(t->HitPoint(v, v.ToPixel({right + 25, 120})));
    t->LinkTarget[3] = 7;
    EXPECT_TRUE(t->HitPoint(v, v.ToPixel({right + 25, 120})));
    // The tag is built with b = h/4 = 10. Its top-right starts at right + 10, and its tip lies h/2
    // = 20 further on the mid line y 120.
    const auto frame = t->TagFrame();
    const double h = 40, b = h / 4;
    EXPECT_NEAR_PT(frame[0], (TRPoint{float(right + b), 100}));         // TR
    EXPECT_NEAR_PT(frame[1], (TRPoint{float(right + b + h / 2), 120})); // tip
    EXPECT_NEAR_PT(frame[4], frame[3]) << "no swallow tail without a link target";
    // The screen rectangle grows to include the tag.
    EXPECT_GT(t->GetScreenRect(v).Right, v.ToPixel({right, 0}).x() + 25);
    // With LinkTargetReleased set, the frame gains a notched tail left of the box. Its top-left
    // lies at 100 − 3b = 70, and the notch lies 2b further in, at 90 on the mid line.
    t->LinkTargetReleased = true;
    const auto target = t->TagFrame();
    EXPECT_NEAR_PT(target[5], (TRPoint{float(100 - 3 * b), 100}));         // TL
    EXPECT_NEAR_PT(target[4], (TRPoint{float(100 - 3 * b + 2 * b), 120})); // notch

    // Web links carry an arrow along the bottom edge, tip at C2.
    auto w = text(QStringLiteral("www.example.org"), {0, 0}, taLeft, 48);
    // For height 48 the arrow shaft is h/12 = 4 wide (a[0] to a[6]) and the head is 5h/24 = 10
    // wide (a[2] to a[4]). The tip a[3] sits on C2.
    ASSERT_TRUE(w->HasLinkArrow());
    const auto a = w->LinkArrow();
    EXPECT_EQ(a[3], w->Corners[2]);
    EXPECT_NEAR(Distance(a[0], a[6]), 48.0 / 12, 1e-4);
    EXPECT_NEAR(Distance(a[2], a[4]), 5 * 48.0 / 24, 1e-4);

    // Corners snap only while nothing but texts is dragged, and never for a selected text.
    TRPoint p{101, 101};
    // Snapping happens only while v.Modes.DragTextsOnly is set. The point then jumps from (101,
    // 101) to C0, one unit away.
    EXPECT_FALSE(t->SnapToPoint(v, p));
    std::vector<TRPoint*> pts;
    t->AddSnapPoints(pts, v.Modes);
    EXPECT_TRUE(pts.empty());
    v.Modes.DragTextsOnly = true;
    EXPECT_TRUE(t->SnapToPoint(v, p));
    EXPECT_EQ(p, t->Corners[0]);
    t->AddSnapPoints(pts, v.Modes);
    // AddSnapPoints then offers all four corners.
    EXPECT_EQ(pts.size(), 4u);
    t->Selected = true;
    p = {101, 101};
    // A selected text does not snap even in that mode.
    EXPECT_FALSE(t->SnapToPoint(v, p));
}

// ------------------------------------------------------------------------------------- drawing

TEST(Text, DrawsGlyphsWithTheNonZeroRuleAndFrames) {
    auto o = text(QStringLiteral("O"), {20, 20}, taLeft, 150);
    const QImage img = render(*o);
    const TRPoint c = Midpoint(o->Corners[0], o->Corners[2]);
    // The counter of the O stays white; its ring is inked left and right of it.
    EXPECT_EQ(qGray(img.pixel(int(c.X), int(c.Y + 5))), 255);
    // Walking the row from x 20 to the box's right edge counts the dark runs. Two runs mean the
    // ring is crossed once on each side.
    int crossings = 0;
    bool on = false;
    for (int x = 20; x < int(o->Corners[1].X); ++x) {
        const bool now = qGray(img.pixel(x, int(c.Y + 5))) < 128;
        crossings += now && !on;
        on = now;
    }
    EXPECT_EQ(crossings, 2);

    // Underline and strike-out bars add ink without cutting holes into the letters.
    auto plain = text(QStringLiteral("HHH"), {20, 20}, taLeft, 100);
    auto styled = text(QStringLiteral("HHH"), {20, 20}, taLeft, 100);
    // The style bits are set directly, so LayoutDirty must be raised by hand for the glyphs to be
    // rebuilt.
    styled->Font.Style = fsUnderline | fsStrikeOut;
    styled->LayoutDirty = true;
    const QImage a = render(*plain), b = render(*styled);
    EXPECT_GT(ink(b), ink(a));
    // Every clearly dark pixel of the plain text must stay dark once the bars are added. An
    // even-odd combination of bars and letters would turn their overlap white.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qGray(a.pixel(x, y)) < 64) ASSERT_LT(qGray(b.pixel(x, y)), 128) << x << "," << y;

    // Selected texts draw in the main selection colour; filled ones get their background.
    auto s = text(QStringLiteral("Sel"), {20, 20}, taLeft, 80);
    s->Fill = true;
    // Colours keep red in the low byte, so 0x00FFFF is red plus green, which is yellow on screen.
    s->FillColorText = 0x00FFFF; // yellow
    const QImage filled = render(*s);
    // The pixel just inside C0 shows the background fill.
    EXPECT_EQ(filled.pixel(int(s->Corners[0].X) + 1, int(s->Corners[0].Y) + 1), qRgb(255, 255, 0));
    s->Selected = true;
    const QImage sel = render(*s);
    bool mainColour = false;
    // Some pixel in the text's area must use the main selection colour, and the background at C0
    // switches to the third selection colour.
    for (int y = 20; y < 100 && !mainColour; ++y)
        for (int x = 20; x < 150 && !mainColour; ++x)
            mainColour = sel.pixel(x, y) == ToQColor(g_SelectionColors.Main).rgb();
    EXPECT_TRUE(mainColour);
    EXPECT_EQ(sel.pixel(int(s->Corners[0].X) + 1, int(s->Corners[0].Y) + 1),
              ToQColor(g_SelectionColors.Third).rgb());

    // A blank text shows its box as construction lines on the screen, never on paper.
    auto blank = text(QStringLiteral("  "), {20, 20}, taLeft, 60);
    // The top edge at y 20 is scanned for any non-white pixel of the construction lines.
    QImage screen = render(*blank);
    bool marker = false;
    for (int x = 20; x < 40; ++x)
        marker |= screen.pixel(x, 20) != qRgb(255, 255, 255);
    EXPECT_TRUE(marker);
    // On paper the same blank text leaves the image pure white.
    EXPECT_EQ(render(*blank, true), [] {
        QImage i(400, 200, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }());
    // IsDesignator removes the blank frame on the screen as well.
    blank->IsDesignator = true;
    const QImage label = render(*blank);
    bool any = false;
    for (int x = 20; x < 40; ++x)
        any |= label.pixel(x, 20) != qRgb(255, 255, 255);
    EXPECT_FALSE(any) << "component labels draw no blank frame";

    // Invisible texts draw nothing.
    o->Visible = false;
    EXPECT_EQ(ink(render(*o)), 0);
}

TEST(Text, ReversedDirectionTurnsTheGlyphsInsideTheBox) {
    auto t = text(QStringLiteral("L"), {20, 20}, taLeft, 150);
    const QImage normal = render(*t);
    t->ReverseDirection = true;
    const QImage reversed = render(*t);
    // The L turned by 180 degrees inside its box: the picture rotated about the box centre.
    const TRPoint c = Midpoint(t->Corners[0], t->Corners[2]);
    int mismatches = 0, inked = 0;
    for (int y = 20; y < 170; ++y)
        for (int x = 20; x < int(t->Corners[1].X); ++x) {
            // Turning by 180 degrees about the box centre c maps pixel (x, y) to (2c.x − x − 1,
            // 2c.y − y − 1). The −1 comes from pixel centres lying half a unit inside each pixel.
            const int rx = int(std::lround(2 * c.X - x - 1)),
                      ry = int(std::lround(2 * c.Y - y - 1));
            // Points that the reflection throws off the top or left of the image are skipped.
            if (rx < 0 || ry < 0) continue;
            const bool a = qGray(normal.pixel(x, y)) < 128;
            const bool b = qGray(reversed.pixel(rx, ry)) < 128;
            inked += a;
            mismatches += a != b;
        }
    // At least 500 inked pixels keep the comparison meaningful. Fewer than one in twenty may
    // differ, which allows for rounding along the edges.
    EXPECT_GT(inked, 500);
    EXPECT_LT(mismatches, inked / 20);
}

// A text is filled in pieces where its glyphs lie pixels apart; the picture must be the one a
// single fill of the whole outline gives, and a text changed after it was drawn must be drawn as
// it is now, as a text made in the changed state is.
TEST(Text, DrawingAfterAChangeFillsTheOutlineAsOneWould) {
    struct Case {
        const char* name;
        std::function<void(TText&)> change;
    };
    // Each change is applied both to a text that was drawn before it and to a fresh text, and both
    // must end up in the same state.
    const Case cases[] = {
        {"nothing", [](TText&) {}},
        {"new text", [](TText& t) { t.SetSourceText(QStringLiteral("W i l l 1 2")); }},
        {"moved a fraction",
         [](TText& t) {
             t.MoveBy({13.37f, 2.6f});
         }},
        {"turned", [](TText& t) { t.RotateCorners(t.Corners[0], 0.5); }},
        {"upright turned", [](TText& t) { t.RotateCorners(t.Corners[0], -kPi / 2); }},
        {"sheared", [](TText& t) { t.ShearAt(t.Corners[0], 0.3, 0.1); }},
        {"reversed", [](TText& t) { t.ReverseDirection = true; }},
        {"underlined",
         [](TText& t) {
             t.Font.Style = fsUnderline;
             t.LayoutDirty = true;
         }},
        {"italic, bigger",
         [](TText& t) {
             TTextFont f = t.Font;
             f.Style = fsItalic;
             t.SetTextAndFormat(t.SourceText, f, t.Alignment, 70);
         }},
        {"partly outside",
         [](TText& t) {
             t.MoveBy({-60, 0});
         }},
    };
    // Views: as drawn first, then zoomed out and in with fractional offsets.
    const TView views[] = {[] { return TView{}; }(),
                           [] {
                               TView v;
                               v.ZoomX = v.ZoomY = 0.37f;
                               v.OffsetX = 3.3f;
                               v.OffsetY = 1.7f;
                               return v;
                           }(),
                           [] {
                               TView v;
                               v.ZoomX = v.ZoomY = 2.31f;
                               v.OffsetX = -101.6f;
                               v.OffsetY = -40.2f;
                               return v;
                           }()};
    // Draws through the element's own Draw into a premultiplied ARGB image, the format compared
    // pixel for pixel below.
    auto draw = [](TText& t, const TView& view) {
        QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        TDrawContext dc(p, view, true);
        t.Draw(dc);
        return img;
    };
    // The reference picture fills the whole glyph cache once, antialiased and with the non-zero
    // rule, under the glyph transform followed by the view's zoom and offset.
    auto oneFill = [](TText& t, const TView& view) {
        QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // RebuildGlyphs runs first when the layout is dirty, so GlyphCache describes the text as
        // it is now.
        if (t.LayoutDirty) t.RebuildGlyphs();
        p.setWorldTransform(t.GlyphTransform() *
                            QTransform(view.ZoomX, 0, 0, view.ZoomY, view.OffsetX, view.OffsetY));
        QPainterPath path = t.GlyphCache;
        path.setFillRule(Qt::WindingFill);
        p.fillPath(path, ToQColor(t.Font.Color));
        return img;
    };
    for (const Case& c : cases) {
        for (size_t v = 0; v < std::size(views); ++v) {
            SCOPED_TRACE(testing::Message() << c.name << ", view " << v);
            // This first draw in the default view fills any cached glyph pieces before the change
            // is made.
            auto drawn = text(QStringLiteral("R 1 W a.l,l fi"), {30.3f, 60.6f}, taLeft, 33);
            draw(*drawn, TView{});
            c.change(*drawn);
            auto fresh = text(QStringLiteral("R 1 W a.l,l fi"), {30.3f, 60.6f}, taLeft, 33);
            c.change(*fresh);
            const QImage now = draw(*drawn, views[v]);
            EXPECT_GT(ink(now), 0);
            // QImage equality compares every pixel, so any difference from the fresh text fails.
            EXPECT_TRUE(now == draw(*fresh, views[v])) << "drawn as before the change";
            EXPECT_TRUE(now == oneFill(*fresh, views[v])) << "pieces differ from one fill";
        }
    }
}

// -------------------------------------------------------------------------------------- records

// Repeated names are shared between reads; each read still gives the text stored at its place,
// whatever was read before it.
TEST(Text, CountedShortStringsReadInSequence) {
    const QString texts[] = {QStringLiteral("Arial"),
                             QStringLiteral("Arial"),
                             QStringLiteral("Arian"),
                             QStringLiteral("Ari"),
                             QString(),
                             QStringLiteral("Arial"),
                             QStringLiteral("Überschrift €"),
                             QStringLiteral("Arial")};
    QByteArray bytes;
    {
        TStreamWriter w(&bytes);
        for (const QString& t : texts)
            counted(w, t);
        // A length byte shorter than the field: the rest of the field is not part of the text.
        w.WriteI32(5);
        w.WriteU8(3);
        w.WriteRaw("Arial", 5);
    }
    TStreamReader r(bytes);
    for (const QString& t : texts) {
        // Each read returns exactly the stored text, whatever the previous read returned.
        const QString got = ReadCountedShortString(r);
        EXPECT_EQ(got, t);
        EXPECT_FALSE(got.isNull()) << "an empty field reads as an empty text";
    }
    // The extra field reads as "Ari" and reaches the end of the stream, so all five of its bytes
    // were consumed.
    EXPECT_EQ(ReadCountedShortString(r), QStringLiteral("Ari"));
    EXPECT_TRUE(r.AtEnd());
    // With two bytes cut off, the eight complete strings still read, but the last field runs past
    // the end and throws LoadError.
    QByteArray cut = bytes.left(bytes.size() - 2);
    TStreamReader shortRead(cut);
    for (size_t i = 0; i < std::size(texts); ++i)
        ReadCountedShortString(shortRead);
    EXPECT_THROW(ReadCountedShortString(shortRead), LoadError);
}

TEST(Text, RecordsRoundTripByteForByteWithFontsByName) {
    SettingsGuard g;
    SetPlaceholderExpander(pageThree);
    // A right-aligned text of height 37, whose placeholder expands to "Seite 3".
    auto t = text(QStringLiteral("Seite <PAGENO>"), {12.5f, 40.25f}, taRight, 37);
    ASSERT_EQ(t->ShownText, QStringLiteral("Seite 3"));
    t->Font.Name = QStringLiteral("Liberation Serif");
    t->Font.Style = fsItalic | fsUnderline | fsStrikeOut;
    t->Font.Color = 0x336699;
    t->LinkTargetReleased = true;
    t->ExternalLink = QStringLiteral("/home/u/Plan ä.pdf");
    t->LinkTarget[15] = 0xAB;
    t->Fill = true;
    t->FillColorText = 0x010203;
    t->ReverseDirection = true;
    // Turning by 0.3 leaves corners that are not axis aligned, so all eight coordinates are
    // exercised.
    t->RotateCorners({0, 0}, 0.3);
    const QByteArray bytes = save(*t);
    const QByteArray name = QByteArrayLiteral("Liberation Serif");
    // The expected size is the 23-byte prefix, eight 4-byte corner coordinates, the 14-unit source
    // text as a 4-byte count plus UTF-16, and the typeface as a counted name (4-byte size, length
    // byte, bytes). Then come 4 + 2·18 bytes, matching the 18-unit external link, two 16-byte
    // blocks, and single fields of 1 and 4 bytes in between.
    const int fixed = 23 + 32 + (4 + 2 * 14) + (4 + 1 + name.size()) + 1 + 4 + 4 + 4 + 1 +
                      (4 + 2 * 18) + 16 + 16 + 1 + 4 + 1;
    // Because the source holds a placeholder, ShownText "Seite 3" is stored after all fixed
    // fields, as a count plus 7 UTF-16 units.
    ASSERT_EQ(bytes.size(), fixed + 4 + 2 * 7) << "the shown text follows";
    // The name starts after the prefix, the corners, the 32 bytes of source text, and the name's
    // own 4-byte size and length byte.
    EXPECT_EQ(bytes.mid(23 + 32 + 4 + 28 + 5, name.size()), name) << "typeface stored by name";
    EXPECT_EQ(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + fixed + 4), 7),
        QStringLiteral("Seite 3"));

    // Reading at version 80 must restore every field, and saving the result must give identical
    // bytes.
    const auto back = load<TText>(bytes, 80);
    EXPECT_EQ(back->SourceText, t->SourceText);
    EXPECT_EQ(back->ShownText, QStringLiteral("Seite 3"));
    EXPECT_EQ(back->Font, t->Font);
    EXPECT_EQ(back->Corners, t->Corners);
    EXPECT_EQ(back->Id, t->Id);
    EXPECT_EQ(back->LinkTarget, t->LinkTarget);
    EXPECT_EQ(back->ExternalLink, t->ExternalLink);
    EXPECT_TRUE(back->ReverseDirection && back->Fill && back->LinkTargetReleased);
    EXPECT_EQ(save(*back), bytes);

    // Without placeholders the shown text is not stored, unless the text is a designator.
    auto plain = text(QStringLiteral("R12"), {0, 0});
    const QByteArray pb = save(*plain);
    plain->IsDesignator = true;
    const QByteArray db = save(*plain);
    EXPECT_EQ(db.size(), pb.size() + 4 + 2 * 3);
    auto designator = std::make_unique<TText>();
    designator->IsDesignator = true; // the component says so before the record is read
    {
        TStreamReader r(db);
        // The two records differ only by the shown text, with no flag of their own, so the reader
        // relies on IsDesignator being set before LoadFromStream.
        designator->LoadFromStream(r);
        EXPECT_TRUE(r.AtEnd());
    }
    EXPECT_EQ(save(*designator), db);
}

TEST(Text, OlderRecordsLoadWithTheirVersionRules) {
    struct Case {
        const char* name;
        int version;
        quint8 alignByte; // below 70
        qint32 alignInt;  // from 70
        qint32 expectAlignment;
        bool externalLink; // stored from 70
        bool shownText;    // stored from 62
    } cases[] = {
        {"v60: byte flag 0, no shown text", 60, 0, 0, taLeft, false, false},
        {"v62: byte flag 1 is right, shown text", 62, 1, 0, taRight, false, true},
        {"v69: byte flag 5 is right", 69, 5, 0, taRight, false, true},
        {"v70: int alignment, external link", 70, 0, 1, taCenter, true, true},
        {"v79: int alignment 2", 79, 0, 2, taRight, true, true},
    };
    // Builds each version's record by hand: the prefix, the corners of a 100 by 40 box from (10,
    // 20) to (110, 60), the source text, the typeface, style fsBold, colour 0x112233 and height
    // 40. The alignment follows, in the width that version used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray b;
        TStreamWriter w(&b);
        header(w);
        for (float f : {10.f, 20.f, 110.f, 20.f, 110.f, 60.f, 10.f, 60.f})
            w.WriteF32(f);
        counted(w, QStringLiteral("Größe <X>"));
        counted(w, QStringLiteral("Arial"));
        w.WriteU8(fsBold);
        w.WriteI32(0x112233);
        w.WriteI32(40);
        // Before 70 the alignment is one byte, where 0 reads as left and both 1 and 5 read as
        // right. From 70 it is an int, with 1 for centred and 2 for right.
        if (c.version < 70)
            w.WriteU8(c.alignByte);
        else
            w.WriteI32(c.alignInt);
        w.WriteBool(true);
        // A further counted text that the reader must get past. It does not turn up in any field
        // checked here.
        counted(w, QStringLiteral("old field"));
        if (c.externalLink) counted(w, QStringLiteral("C:\\Plan.pdf"));
        if (c.shownText) counted(w, QStringLiteral("Größe 7"));
        const auto t = load<TText>(b, c.version);
        EXPECT_EQ(t->SourceText, QStringLiteral("Größe <X>"));
        // Without a stored shown text, ShownText equals the source text, with "<X>" left as it is.
        EXPECT_EQ(t->ShownText, c.shownText ? QStringLiteral("Größe 7") : t->SourceText);
        EXPECT_EQ(t->Alignment, c.expectAlignment);
        EXPECT_EQ(t->ExternalLink, c.externalLink ? QStringLiteral("C:\\Plan.pdf") : QString());
        EXPECT_TRUE(t->LinkTargetReleased);
        EXPECT_EQ(t->Font.Style, fsBold);
        EXPECT_EQ(t->Font.Color, 0x112233);
        EXPECT_TRUE(IsNullGuid(t->LinkTarget));
        EXPECT_FALSE(IsNullGuid(t->Id)) << "old texts get a fresh identity";
        // Below 63 the box is stretched to the width measured now, keeping the left edge (the
        // right edge for right alignment).
        if (c.version < 63) {
            if (c.expectAlignment == taRight) {
                EXPECT_EQ(t->Corners[1], (TRPoint{110, 20}));
                EXPECT_EQ(t->Corners[2], (TRPoint{110, 60}));
            } else {
                EXPECT_EQ(t->Corners[0], (TRPoint{10, 20}));
                EXPECT_EQ(t->Corners[3], (TRPoint{10, 60}));
            }
            // The width no longer equals the stored 100, so the stored box was replaced by the
            // measured one.
            EXPECT_NE(Distance(t->Corners[0], t->Corners[1]), 100);
        } else {
            // From 63 on, the stored corners are kept as written.
            EXPECT_EQ(t->Corners[0], (TRPoint{10, 20}));
            EXPECT_EQ(t->Corners[1], (TRPoint{110, 20}));
        }
    }
}

TEST(Text, OldestRecordsAreTurnedByQuarterTurnsAndUnknownFontsKeepTheirName) {
    for (int q : {0, 1, 2, 3}) {
        SCOPED_TRACE(q);
        QByteArray b;
        TStreamWriter w(&b);
        header(w);
        // Version 55 stores a position instead of corners. Then come the source text, the number
        // of quarter turns, the typeface as a short string in a field of 21, style, colour, height
        // and the alignment byte.
        w.WriteF32(100.4f);
        w.WriteF32(199.6f);
        counted(w, QStringLiteral("Q"));
        w.WriteI32(q);
        w.WriteShortString(QStringLiteral("Gone Face 1998"), 21);
        w.WriteU8(0);
        w.WriteI32(0);
        w.WriteI32(0); // height 0 reads as 1
        w.WriteU8(1);  // right aligned (from version 50)
        const auto t = load<TText>(b, 55);
        EXPECT_EQ(t->Font.Name, QStringLiteral("Gone Face 1998"));
        EXPECT_EQ(t->Font.Height, 1);
        EXPECT_EQ(t->Alignment, taRight);
        // The position 100.4, 199.6 comes back as 100, 200, so these oldest positions are brought
        // to whole units.
        EXPECT_NEAR_PT(t->Corners[0], (TRPoint{100, 200}));
        // 360 - 90 q degrees clockwise: q = 1 reads upwards.
        const double angle = AngleOf(t->Corners[0], t->Corners[1]) * 180 / kPi;
        // The top edge's angle must be 90·q degrees modulo 360. Negative angles are first shifted
        // into the range 0 to 360.
        EXPECT_NEAR(std::fmod(angle + 360, 360), (90 * q) % 360, 0.01);
    }
    // Damaged string lengths are reported, not followed.
    QByteArray bad;
    TStreamWriter w(&bad);
    header(w);
    w.WriteZeros(32);
    w.WriteI32(3);
    w.WriteU16(0x41);
    TText t;
    TStreamReader r(bad);
    EXPECT_THROW(t.LoadFromStream(r), LoadError);
    // Here the source text is empty and the typeface's 4-byte field size is −4. That must also
    // throw rather than be used as a length.
    QByteArray neg;
    TStreamWriter wn(&neg);
    header(wn);
    wn.WriteZeros(32);
    wn.WriteI32(0);
    wn.WriteI32(-4);
    TStreamReader rn(neg);
    EXPECT_THROW(t.LoadFromStream(rn), LoadError);
}

// ----------------------------------------------------------------------------------- text boxes

namespace {
// Builds a text box with a default font of height 40 and the given wrapping, alignment and
// vertical centring. SetRect, then LayoutLines, turns Lines into LineTexts.
std::unique_ptr<TTextRect> box(QStringList lines, TRRect r, bool wrap = true, quint8 align = baLeft,
                               bool vcenter = false) {
    auto b = std::make_unique<TTextRect>();
    b->Font = TTextFont{};
    b->Font.Height = 40;
    b->Lines = std::move(lines);
    b->WordWrap = wrap;
    b->VCenter = vcenter;
    b->BoxAlignment = align;
    b->SetRect(r);
    b->LayoutLines();
    return b;
}
// The source text of each laid-out line, in order.
QStringList sources(const TTextRect& b) {
    QStringList l;
    for (const auto& t : b.LineTexts)
        l << t->SourceText;
    return l;
}
} // namespace

TEST(TextBox, WordWrapKeepsWordsWholeAndLinesKeepTheirSeparator) {
    TText probe;
    // The box is one unit wider than "aaa bbb " with its trailing space, so those two words fit
    // and ccc moves to the next line. That line keeps its separator space, while the entry's
    // trailing spaces are dropped.
    probe.SetTextAndFormat(QStringLiteral("aaa bbb "), probe.Font, taLeft, 40);
    const float fits = probe.GlyphWidth + 1;
    auto b = box({QStringLiteral("aaa bbb ccc   ")}, {0, 0, fits, 400});
    EXPECT_EQ(sources(*b), (QStringList{QStringLiteral("aaa bbb "), QStringLiteral("ccc")}));

    // A word wider than the box still gets a line of its own.
    auto wide = box({QStringLiteral("Überbreitesteswort")}, {0, 0, 50, 400});
    // A single word wider than 50 is never split; its line is simply wider than the box.
    EXPECT_EQ(sources(*wide), QStringList{QStringLiteral("Überbreitesteswort")});
    EXPECT_GT(wide->LineTexts[0]->GlyphWidth, 50);
    auto two = box({QStringLiteral("Überbreitesteswort x")}, {0, 0, 50, 400});
    // The separator stays with the long word, and x starts a line of its own.
    EXPECT_EQ(sources(*two),
              (QStringList{QStringLiteral("Überbreitesteswort "), QStringLiteral("x")}));

    // Empty and blank entries give one empty line each; without wrapping lines stay as entered.
    auto empty = box({QStringLiteral("A"), QString(), QStringLiteral("   ")}, {0, 0, 400, 400});
    EXPECT_EQ(sources(*empty), (QStringList{QStringLiteral("A"), QString(), QString()}));
    // Without wrapping, the entry stays whole, trailing spaces included, even in a box 20 wide.
    auto nowrap = box({QStringLiteral("aaa bbb ccc   ")}, {0, 0, 20, 400}, false);
    EXPECT_EQ(sources(*nowrap), QStringList{QStringLiteral("aaa bbb ccc   ")});
    for (const auto& t : empty->LineTexts) {
        // Each line is marked as a box line that points back to its box, and is left-aligned and
        // unfilled.
        EXPECT_TRUE(t->IsBoxLine);
        EXPECT_EQ(t->OwnerBox, empty.get());
        EXPECT_EQ(t->Alignment, taLeft);
        EXPECT_FALSE(t->Fill);
    }
}

TEST(TextBox, LinesStackOnePitchApartWithAlignmentAndVerticalCentring) {
    // "A" and "": two lines, the empty one still takes one pitch.
    auto b = box({QStringLiteral("A"), QString()}, {100, 100, 500, 400});
    ASSERT_EQ(b->LineTexts.size(), 2u);
    EXPECT_EQ(b->LineTexts[0]->Corners[0], (TRPoint{100, 100}));
    EXPECT_EQ(b->LineTexts[1]->Corners[0], (TRPoint{100, 140}));
    EXPECT_EQ(b->LineTexts[1]->Corners[3], (TRPoint{100, 180}));

    // Right and centred lines.
    auto r =
        box({QStringLiteral("right"), QStringLiteral("r")}, {100, 100, 500, 400}, true, baRight);
    // Right-aligned lines end on the box's right edge at 500.
    EXPECT_EQ(r->LineTexts[0]->Corners[1], (TRPoint{500, 100}));
    EXPECT_EQ(r->LineTexts[1]->Corners[1], (TRPoint{500, 140}));
    auto c =
        box({QStringLiteral("mid"), QStringLiteral("m")}, {100, 100, 500, 400}, true, baCenter);
    // Centred lines share the box's centre x, (100 + 500) / 2 = 300.
    for (const auto& t : c->LineTexts)
        EXPECT_NEAR(Midpoint(t->Corners[0], t->Corners[1]).X, 300, 0.01);

    // Three lines in a box exactly three heights high start at C0; a taller box centres them.
    auto exact = box({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                     {0, 0, 300, 120}, true, baLeft, true);
    EXPECT_NEAR_PT(exact->LineTexts[0]->Corners[0], (TRPoint{0, 0}));
    auto tall = box({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                    {0, 0, 300, 200}, true, baLeft, true);
    EXPECT_NEAR_PT(tall->LineTexts[0]->Corners[0], (TRPoint{0, 40}));
    auto over = box({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                    {0, 0, 300, 80}, true, baLeft, true);
    EXPECT_NEAR_PT(over->LineTexts[0]->Corners[0], (TRPoint{0, -20})) << "overflows equally";

    // Lines follow the box when it turns, and stay in its slant when it is sheared.
    b->RotateAt({100, 100}, kPi / 2);
    EXPECT_NEAR_PT(b->LineTexts[1]->Corners[0], (TRPoint{60, 100}));
    auto s = box({QStringLiteral("A"), QStringLiteral("B")}, {0, 0, 400, 400});
    // Shearing by 0.5 in x moves a point 40 below C0 by 20 units sideways, and the line starts
    // follow that slant.
    s->ShearAt({0, 400}, 0.5, 0);
    EXPECT_NEAR_PT(s->LineTexts[0]->Corners[0], s->Corners[0]);
    EXPECT_NEAR_PT(s->LineTexts[1]->Corners[0], (TRPoint{float(s->Corners[0].X + 20), 40}));
}

TEST(TextBox, TransformsKeepTheTextReadable) {
    SettingsGuard g;
    auto b = box({QStringLiteral("Box")}, {100, 100, 300, 200});
    const auto before = b->Corners;
    {
        // With SHIFT held, a text box ignores the rotation entirely.
        TTextTransformScope shift({true, false, false});
        b->RotateAt({0, 0}, kPi / 3);
    }
    EXPECT_EQ(b->Corners, before) << "SHIFT leaves text boxes where they are";
    g_TextSettings.MirrorTexts = true; // boxes ignore the setting
    // Mirroring in X about x 0 reflects 100..300 to −300..−100. C0 is put back on the left, so the
    // box still reads left to right.
    b->MirrorX({0, 0});
    EXPECT_EQ(b->Corners[0], (TRPoint{-300, 100}));
    EXPECT_LT(b->Corners[0].X, b->Corners[1].X);
    // A mirror in Y likewise reflects 100..200 to −200..−100 and keeps C0 at the top.
    b->MirrorY({0, 0});
    EXPECT_EQ(b->Corners[0], (TRPoint{-300, -200}));
    EXPECT_LT(b->Corners[0].Y, b->Corners[3].Y);
    // The line texts follow the box's C0 after the mirrors and after a move.
    EXPECT_EQ(b->LineTexts[0]->Corners[0], b->Corners[0]);
    b->MoveBy({10, 10});
    EXPECT_EQ(b->LineTexts[0]->Corners[0], b->Corners[0]);

    // Scaling wraps again at the new width and keeps the font height.
    auto w = box({QStringLiteral("one two three four")}, {0, 0, 1000, 400});
    ASSERT_EQ(w->LineTexts.size(), 1u);
    // Scaling x by 0.2 makes the 1000-wide box 200 wide. The sentence wraps into several lines,
    // and the font height stays 40.
    w->ScaleAt({0, 0}, 0.2, 1);
    EXPECT_GT(w->LineTexts.size(), 1u);
    EXPECT_EQ(w->Font.Height, 40);
    // MakeUpright leaves a horizontal top edge that ends at (200, 0).
    w->MakeUpright();
    EXPECT_EQ(w->Corners[1], (TRPoint{200, 0}));

    // Hits: a filled or blank box is hit anywhere inside, a text box only on its lines.
    TView v;
    auto h = box({QStringLiteral("A")}, {0, 0, 400, 400});
    // An unfilled box is hit on its line at (10, 20) but not in the empty area at (300, 300).
    // Setting Fill, or having only blank content, makes the whole inside count.
    EXPECT_TRUE(h->HitPoint(v, QPoint(10, 20)));
    EXPECT_FALSE(h->HitPoint(v, QPoint(300, 300)));
    h->Fill = true;
    EXPECT_TRUE(h->HitPoint(v, QPoint(300, 300)));
    auto blank = box({QStringLiteral("  ")}, {0, 0, 400, 400});
    EXPECT_TRUE(blank->HitPoint(v, QPoint(300, 300)));
}

TEST(TextBox, DrawingClipsLinesAndRepairsDegenerateBoxes) {
    // The word is wider than the 60-unit box and is clipped at the box's right edge, x 80. The
    // scan from x 82 onwards must find no ink.
    auto wide = box({QStringLiteral("Überbreitesteswort")}, {20, 20, 80, 180}, true);
    const QImage img = render(*wide);
    int outside = 0, inside = 0;
    for (int y = 20; y < 70; ++y) {
        for (int x = 20; x < 81; ++x)
            inside += qGray(img.pixel(x, y)) < 128;
        for (int x = 82; x < 400; ++x)
            outside += qGray(img.pixel(x, y)) < 128;
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0) << "the word is cut at the box edge";

    // A box with one empty line shows construction lines along its top edge on the screen, and
    // nothing on paper.
    auto blank = box({QString()}, {20, 20, 200, 100});
    const QImage frame = render(*blank);
    int marked = 0;
    for (int x = 20; x < 200; ++x)
        marked += frame.pixel(x, 20) != qRgb(255, 255, 255);
    EXPECT_GT(marked, 40) << "construction lines on the screen";
    QImage white(400, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(render(*blank, true), white) << "blank boxes print nothing";

    // Drawing enlarges a 2 by 2 box to 100 by 100 from C0, and its line restarts at C0.
    auto tiny = box({QStringLiteral("x")}, {20, 20, 22, 22});
    render(*tiny);
    EXPECT_EQ(tiny->Corners[2], (TRPoint{120, 120}));
    EXPECT_EQ(tiny->LineTexts[0]->Corners[0], (TRPoint{20, 20}));
}

TEST(TextBox, RecordsRoundTripAndOldVersionsLoad) {
    // A non-wrapping, centred, vertically centred box with a mixed set of lines, then turned so
    // its corners are not axis aligned.
    auto b = box({QStringLiteral("Zeile 1"), QString(), QStringLiteral("Ω <PAGENO>")},
                 {1.5f, 2.5f, 301.5f, 202.5f}, false, baCenter, true);
    b->Font.Name = QStringLiteral("Liberation Mono");
    b->Font.Style = fsBold;
    b->Font.Color = 0x445566;
    b->Fill = true;
    b->FillColorText = 0x0A0B0C;
    b->RotateAt({0, 0}, 0.25);
    const QByteArray bytes = save(*b);
    // Offset of the line count: the prefix, the corners, the alignment byte, the counted 15-byte
    // typeface name, and the 1-, 4- and 4-byte fields after it.
    const int countAt = 23 + 32 + 1 + (4 + 1 + 15) + 1 + 4 + 4;
    // The alignment byte directly follows the corners.
    EXPECT_EQ(bytes[23 + 32], char(baCenter)) << "centred is stored as 2";
    TStreamReader r(bytes);
    r.Seek(countAt);
    // The stored count is the number of lines, 3.
    EXPECT_EQ(r.ReadI32(), 3) << "a count, not a count minus one";
    const auto back = load<TTextRect>(bytes, 80);
    EXPECT_EQ(back->Lines, b->Lines);
    EXPECT_EQ(back->Font, b->Font);
    EXPECT_EQ(back->Corners, b->Corners);
    EXPECT_TRUE(back->VCenter && back->Fill && !back->WordWrap);
    // LineTexts are not stored; loading lays the lines out again.
    EXPECT_EQ(back->LineTexts.size(), 3u) << "laid out after reading";
    EXPECT_EQ(save(*back), bytes);

    // Version 70: ANSI lines, no fill or wrapping fields.
    QByteArray v70;
    TStreamWriter w(&v70);
    header(w);
    for (float f : {0.f, 0.f, 200.f, 0.f, 200.f, 100.f, 0.f, 100.f})
        w.WriteF32(f);
    // The version 70 record holds alignment, typeface, style, colour, height 30 and a line count
    // of 2, then the lines. It has no fill or wrap fields, and both flags come back false.
    w.WriteU8(baRight);
    counted(w, QStringLiteral("Unknown Face"));
    w.WriteU8(0);
    w.WriteI32(0);
    w.WriteI32(30);
    w.WriteI32(2);
    counted(w, QStringLiteral("Äpfel"));
    counted(w, QStringLiteral("zwei"));
    const auto old = load<TTextRect>(v70, 70);
    EXPECT_EQ(old->Lines, (QStringList{QStringLiteral("Äpfel"), QStringLiteral("zwei")}));
    EXPECT_EQ(old->Font.Name, QStringLiteral("Unknown Face"));
    EXPECT_FALSE(old->WordWrap);
    EXPECT_FALSE(old->VCenter);
    // The second line lies one pitch of 30 down and is right-aligned, so its top-right corner is
    // (200, 30).
    EXPECT_EQ(old->LineTexts[1]->Corners[1], (TRPoint{200, 30}));

    // Below 60: a rectangle and quarter turns that move the corner order on.
    QByteArray v50;
    TStreamWriter w5(&v50);
    header(w5);
    // Below 60 the box is stored as a rectangle (left, top, right, bottom) followed by a
    // quarter-turn count, here 1. That count moves the corner order on by one: C0 becomes the
    // bottom-left (10, 70) and C1 the top-left (10, 20), with coordinates brought to whole units.
    for (float f : {10.4f, 20.5f, 110.6f, 70.f})
        w5.WriteF32(f);
    w5.WriteI32(1);
    w5.WriteU8(baLeft);
    w5.WriteShortString(QStringLiteral("Arial"), 21);
    w5.WriteU8(0);
    w5.WriteI32(0);
    w5.WriteI32(20);
    w5.WriteI32(1);
    counted(w5, QStringLiteral("turned"));
    const auto oldest = load<TTextRect>(v50, 50);
    EXPECT_EQ(oldest->Corners[0], (TRPoint{10, 70}));
    EXPECT_EQ(oldest->Corners[1], (TRPoint{10, 20}));
    EXPECT_EQ(oldest->Corners[2], (TRPoint{111, 20}));

    // An impossible line count is reported before anything is allocated.
    QByteArray bad = bytes.left(countAt);
    TStreamWriter wb(&bad);
    wb.WriteI32(100000000);
    TTextRect t;
    TStreamReader rb(bad);
    EXPECT_THROW(t.LoadFromStream(rb), LoadError);
}

// Word wrapping measures candidate lines by continuing the pen; it must break exactly where laying
// every candidate line out anew would.
TEST(TextBox, WrappingMatchesMeasuringEveryCandidateLine) {
    // The reference wrapper strips trailing characters below 33, takes words that end with their
    // separator, and closes a line once the line plus the next word, measured from scratch, is
    // wider than the top edge, or when the text runs out.
    auto reference = [](const TTextRect& b, const QString& entry) {
        QStringList lines;
        TText t;
        t.Font = b.Font;
        QString r = entry;
        while (!r.isEmpty() && r.back().unicode() < 33)
            r.chop(1);
        auto word = [](const QString& s) {
            for (qsizetype i = 0; i < s.size(); ++i)
                if (s[i].unicode() < 33) return s.left(i + 1);
            return s;
        };
        QString l;
        do {
            const QString w = word(r);
            l += w;
            r.remove(0, w.size());
            // Every candidate is laid out anew with the box font. This is the slow measurement the
            // box's own wrapping is compared against.
            t.SetSourceText(l + word(r));
            t.Measure();
            if (t.GetSize().width() > Distance(b.Corners[0], b.Corners[1]) || r.isEmpty()) {
                lines << l;
                l.clear();
            }
        } while (!r.isEmpty());
        return lines;
    };
    const QString text = QStringLiteral(
        "Lorem ipsum dolor sit amet,\tconsectetur adipiscing elit, sed do eiusmod tempor "
        "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
        "exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat. ÄÖÜ ß € fiffl");
    // Narrow widths force a word per line and wide ones a single line. Bold italic changes both
    // the advances and the overhangs.
    for (float width : {40.f, 150.f, 333.f, 512.5f, 1000.f, 5000.f}) {
        for (quint8 style : {quint8(0), quint8(fsBold | fsItalic)}) {
            SCOPED_TRACE(width);
            auto b = std::make_unique<TTextRect>();
            b->Font.Style = style;
            b->Font.Height = 37;
            b->Lines = {text};
            b->SetRect({0, 0, width, 100});
            b->LayoutLines();
            EXPECT_EQ(sources(*b), reference(*b, text));
        }
    }
}

// ----------------------------------------------------------------- typefaces this machine lacks

namespace {
// The bytes of a counted name, used to swap the name inside the substitute's record.
QByteArray countedName(const QString& name) {
    QByteArray b;
    TStreamWriter w(&b);
    counted(w, name);
    return b;
}

// The element's SVG lines joined by LF and turned into UTF-8 bytes for comparison.
QByteArray svgOf(const TElement& e) {
    TSVG svg;
    e.WriteSvg(svg);
    return svg.SvgLines.join(QLatin1Char('\n')).toUtf8();
}

// The elements that store a typeface name, each built with a given face and read back.
struct TFaceCase {
    // The make function builds the element with a face, and load reads one of its records back at
    // version 80.
    const char* kind;
    std::function<std::unique_ptr<TElement>(const QString& face)> make;
    std::function<std::unique_ptr<TElement>(const QByteArray& record)> load;
};

std::vector<TFaceCase> faceCases() {
    return {
        {"text",
         [](const QString& face) {
             auto t = std::make_unique<TText>();
             TTextFont font;
             font.Name = face;
             t->SetTextAndFormat(QStringLiteral("Motorschutz -Q12"), font, taLeft, 40);
             t->PlaceAt({20, 60});
             t->Id = TGuid{}; // records of the same text
             return std::unique_ptr<TElement>(std::move(t));
         },
         [](const QByteArray& r) { return std::unique_ptr<TElement>(load<TText>(r, 80)); }},
        {"text box",
         [](const QString& face) {
             auto b = box({QStringLiteral("Steuerleitung zum Schaltschrank im Keller")},
                          {20, 20, 230, 180});
             b->Font.Name = face;
             b->LayoutLines();
             return std::unique_ptr<TElement>(std::move(b));
         },
         [](const QByteArray& r) { return std::unique_ptr<TElement>(load<TTextRect>(r, 80)); }},
        {"dimension",
         [](const QString& face) {
             // The face is set in the global dimension style only while the dimension is built,
             // then the old style is put back, so later elements are not affected.
             const TDimensionStyle saved = g_DimensionStyle;
             g_DimensionStyle.FontName = face;
             auto d = std::make_unique<TDimension>();
             g_DimensionStyle = saved;
             d->A = {30, 150};
             d->B = {370, 150};
             d->SetOffset(-60);
             d->TolUpper->SetSourceText(QStringLiteral("+0,1"));
             d->UpdateValue(1);
             // The labels' identities are cleared, as the text's is, so two builds give equal
             // records.
             for (TText* label : {d->ValueLabel.get(), d->TolUpper.get(), d->TolLower.get()})
                 label->Id = TGuid{};
             return std::unique_ptr<TElement>(std::move(d));
         },
         [](const QByteArray& r) { return std::unique_ptr<TElement>(load<TDimension>(r, 80)); }},
    };
}
} // namespace

TEST(MissingFaces, KeepTheirNameAndAreLaidOutDrawnAndExportedWithTheSubstitute) {
    const QString arial = QStringLiteral("Arial");
    for (const TFaceCase& c : faceCases()) {
        SCOPED_TRACE(c.kind);
        const auto substitute = c.make(arial);
        // The substitute picture must show real ink, more than 1000 image bytes darker than 200.
        const QImage picture = render(*substitute);
        EXPECT_GT(std::count_if(picture.constBits(), picture.constBits() + picture.sizeInBytes(),
                                [](uchar b) { return b < 200; }),
                  1000);
        // The face fontconfig gives unknown names draws differently, so the pictures tell it.
        EXPECT_NE(render(*c.make(QStringLiteral("DejaVu Sans"))), picture);
        for (const QString& face : {QStringLiteral("ISOCPEUR"), QStringLiteral("Frutiger")}) {
            SCOPED_TRACE(face.toStdString());
            // The test needs faces that fontconfig cannot find on this machine.
            ASSERT_FALSE(FontInstalled(face)) << "this test needs a face the machine lacks";
            const auto made = c.make(face);
            // Measured as the substitute: the record differs in the name alone.
            const QByteArray record = save(*made);
            // The record for the absent face must equal the Arial record with only the counted
            // name swapped. Comparing hex strings makes gtest print a mismatch readably.
            EXPECT_EQ(record.toHex().toStdString(),
                      save(*substitute)
                          .replace(countedName(arial), countedName(face))
                          .toHex()
                          .toStdString());
            // Reading back keeps the stored name, and the element dump lists it.
            const auto back = c.load(record);
            EXPECT_EQ(save(*back).toHex().toStdString(), record.toHex().toStdString())
                << "reading keeps the name";
            EXPECT_TRUE(QJsonDocument(DumpElement(*back)).toJson().contains(face.toLatin1()));
            // Bounds, picture and SVG match the Arial element, because the absent face is laid out
            // with the substitute.
            EXPECT_EQ(back->GetBounds(), substitute->GetBounds());
            EXPECT_EQ(render(*back), picture);
            EXPECT_EQ(svgOf(*back).toStdString(), svgOf(*substitute).toStdString());
        }
    }
}

TEST(MissingFaces, ShowTheStoredNameAndTheFamilyDrawnInTheInterfaceLanguage) {
    struct Case {
        QString name;
        bool substituted;
        const char *de, *en, *fr;
    } cases[] = {
        {QStringLiteral("Arial"), false, "Arial", "Arial", "Arial"},
        {QStringLiteral("liberation serif"), false, "liberation serif", "liberation serif",
         "liberation serif"},
        {QStringLiteral("ISOCPEUR"), true, "ISOCPEUR (ersetzt durch Liberation Sans)",
         "ISOCPEUR (substituted by Liberation Sans)", "ISOCPEUR (remplacé par Liberation Sans)"},
        {QStringLiteral("Frutiger 45 Light"), true,
         "Frutiger 45 Light (ersetzt durch Liberation Sans)",
         "Frutiger 45 Light (substituted by Liberation Sans)",
         "Frutiger 45 Light (remplacé par Liberation Sans)"},
        {QString(), true, "(ersetzt durch Liberation Sans)", "(substituted by Liberation Sans)",
         "(remplacé par Liberation Sans)"},
    };
    // Puts the interface language back when the test ends.
    struct LanguageGuard {
        int saved = InterfaceLanguage();
        ~LanguageGuard() { SetInterfaceLanguage(saved); }
    } guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Installed names are not substituted and keep the letter case they were given. Every
        // other name, including the empty one, is drawn with Liberation Sans.
        const TFontSubstitution s = FontSubstitution(c.name);
        EXPECT_EQ(s.Substituted, c.substituted);
        EXPECT_EQ(s.DrawnFamily, c.substituted ? QStringLiteral("Liberation Sans") : QString());
        const std::pair<int, const char*> shown[] = {
            {LangGerman, c.de}, {LangEnglish, c.en}, {LangFrench, c.fr}};
        // ShownFontName adds the substitution note in the interface language; for an empty name it
        // shows only the note.
        for (auto [language, expected] : shown) {
            SetInterfaceLanguage(language);
            EXPECT_EQ(ShownFontName(c.name), QString::fromUtf8(expected)) << language;
        }
    }
}
