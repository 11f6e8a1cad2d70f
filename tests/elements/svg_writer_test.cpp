// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "support/processes.h"
#include "test_shape.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives the most recently appended SVG line, or a null QString when nothing has been written, so a
// check against an empty writer fails on the comparison instead of calling last() on an empty
// list.
QString last(const TSVG& s) {
    return s.SvgLines.isEmpty() ? QString() : s.SvgLines.last();
}
} // namespace

// The 533 by 2970 canvas shows how sizes are written: width and height are the canvas divided by
// ten with the fraction dropped (533 gives 53mm, 2970 gives 297mm), while the viewBox keeps the
// raw units. The title escapes all five XML special characters, and every line ends in CR LF.
TEST(SvgWriter, DocumentFrameByteForByte) {
    TSVG svg;
    svg.Create(533, 2970, QStringLiteral("Plan <A&B> \"1\" 'x'"));
    const QByteArray want = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                            "<!-- Created with \"Kavro\" -->\r\n"
                            "<svg version=\"1.1\" baseProfile=\"full\"\r\n"
                            "xmlns=\"http://www.w3.org/2000/svg\"\r\n"
                            "width=\"53mm\" height=\"297mm\"\r\n"
                            "viewBox=\"0 0 533 2970\">\r\n"
                            "<title>Plan &lt;A&amp;B&gt; &quot;1&quot; &apos;x&apos;</title>\r\n"
                            "<defs>\r\n"
                            "<style type=\"text/css\">\r\n"
                            "<![CDATA[\r\n"
                            "polyline {stroke-linecap:round; stroke-linejoin:round}\r\n"
                            "polygon {stroke-linecap:round; stroke-linejoin:round}\r\n"
                            "path {stroke-linecap:round; stroke-linejoin:round}\r\n"
                            "circle {stroke-linecap:round; stroke-linejoin:round}\r\n"
                            "]]>\r\n"
                            "</style>\r\n"
                            "</defs>\r\n"
                            "</svg>\r\n";
    // ToBytes joins the stored lines and adds the closing svg tag, which SvgLines itself never
    // holds (the save test checks this).
    EXPECT_EQ(svg.ToBytes(), want);
}

TEST(SvgWriter, ColourCoordinateAndDashTexts) {
    // Colours keep red in the low byte. 0x0000FF is pure red, and 0x123456 splits into red 0x56 =
    // 86, green 0x34 = 52, blue 0x12 = 18. A negative value such as -1 comes out black. The
    // returned text includes the attribute quotes.
    EXPECT_EQ(TSVG::ColorText(0x0000FF), QStringLiteral("\"rgb(255,0,0)\""));
    EXPECT_EQ(TSVG::ColorText(0x123456), QStringLiteral("\"rgb(86,52,18)\""));
    EXPECT_EQ(TSVG::ColorText(-1), QStringLiteral("\"rgb(0,0,0)\""));

    // CoordText divides the stored integer by CoordFactor and prints as many decimals as the
    // factor has zeros, so 12345 at factor 100 is 123.45. Small values keep their sign and a
    // leading zero: -5 becomes -0.05 and 0 becomes 0.00.
    struct Coord {
        int factor;
        qint32 v;
        const char* want;
    } coords[] = {
        {1, 12345, "12345"},    {1, -7, "-7"},
        {100, 12345, "123.45"}, {100, 5, "0.05"},
        {100, -5, "-0.05"},     {100, 0, "0.00"},
        {10, 7, "0.7"},         {10, -123, "-12.3"},
        {1000, 1, "0.001"},     {1000, -45678, "-45.678"},
    };
    // One writer serves every row, because CoordFactor is read again at each call.
    TSVG svg;
    for (const Coord& c : coords) {
        svg.CoordFactor = c.factor;
        EXPECT_EQ(svg.CoordText(c.v), QLatin1String(c.want)) << c.factor << " " << c.v;
    }

    // A dash pattern is a base pattern for the style multiplied by the pen width. Style 2 reads
    // 8,5 at width 0 and 24,15 at width 3, which is the same pattern times three. Style 4 at width
    // 2 is 4,8,4,8,16,8.
    struct Dash {
        int style, width;
        const char* want;
    } dashes[] = {
        {1, 2, "4,8"}, {2, 3, "24,15"}, {3, 1, "2,4,8,4"}, {4, 2, "4,8,4,8,16,8"},
        {5, 0, "0,2"}, {6, 1, "0,4"},   {7, 4, "4,24"},    {2, 0, "8,5"},
    };
    for (const Dash& d : dashes)
        EXPECT_EQ(TSVG::DashAttribute(d.style, d.width),
                  QStringLiteral("stroke-dasharray=\"%1\"").arg(QLatin1String(d.want)));
}

TEST(SvgWriter, PrimitiveLines) {
    TSVG svg;
    // The polyline and polygon calls read their vertices from the point buffer that SetPoint
    // fills, taking its first count entries.
    svg.SetPoint(0, {1, 2});
    svg.SetPoint(1, {30, 40});
    svg.SetPoint(2, {-5, 6});

    // A pen width of 0 is written as stroke-width 1, and style 0 adds no dasharray.
    svg.AddPolyline(2, 0, 0, clBlack);
    EXPECT_EQ(last(svg), QStringLiteral("<polyline points=\"1 2 30 40\" fill=\"none\" "
                                        "stroke=\"rgb(0,0,0)\" stroke-width=\"1\"/>"));
    svg.AddPolyline(3, 3, 2, clRed);
    EXPECT_EQ(
        last(svg),
        QStringLiteral("<polyline points=\"1 2 30 40 -5 6\" fill=\"none\" stroke=\"rgb(255,0,0)\" "
                       "stroke-width=\"3\" stroke-dasharray=\"24,15\"/>"));

    // The arguments are count, width, outline flag, fill flag, fill colour, line colour and style.
    // With the fill flag off, the white fill colour is ignored and fill is none.
    svg.AddPolygon(3, 2, true, false, clWhite, clBlack, 0);
    EXPECT_EQ(last(svg), QStringLiteral("<polygon points=\"1 2 30 40 -5 6\" fill=\"none\" "
                                        "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>"));
    // Without an outline the stroke is none, yet the stroke-width and the style 1 dash pattern are
    // still written. The filled polygon gets fill-rule evenodd.
    svg.AddPolygon(3, 0, false, true, 0x00FF00, clBlack, 1);
    EXPECT_EQ(
        last(svg),
        QStringLiteral("<polygon points=\"1 2 30 40 -5 6\" fill=\"rgb(0,255,0)\" "
                       "fill-rule=\"evenodd\" stroke=\"none\" stroke-width=\"1\" "
                       "stroke-dasharray=\"2,4\"/>"));

    // At factor 100 the centre and radius are printed as hundredths (1234 gives 12.34, 250 gives
    // 2.50). The stroke width, here the last argument 2, stays an integer.
    svg.CoordFactor = 100;
    svg.AddCircle({1234, -5}, 250, true, true, clWhite, clRed, 0, 2);
    EXPECT_EQ(
        last(svg),
        QStringLiteral("<circle cx=\"12.34\" cy=\"-0.05\" r=\"2.50\" fill=\"rgb(255,255,255)\" "
                       "stroke=\"rgb(255,0,0)\" stroke-width=\"2\"/>"));
    // A clip id passed to AddLine is referenced as clip-path url(#id). With width 0 the line gets
    // stroke-width 1, as the polylines do.
    svg.AddLine({100, 200}, {300, 400}, clBlack, 0, QStringLiteral("Clip_3"));
    EXPECT_EQ(
        last(svg),
        QStringLiteral("<line x1=\"1.00\" y1=\"2.00\" x2=\"3.00\" y2=\"4.00\" fill=\"none\" "
                       "stroke=\"rgb(0,0,0)\" stroke-width=\"1\" clip-path=\"url(#Clip_3)\"/>"));
    svg.CoordFactor = 1;
    // Back at factor 1, the coordinates are plain integers again, and the width 5 is written as
    // given.
    svg.AddLine({1, 2}, {3, 4}, clBlack, 5);
    EXPECT_EQ(last(svg), QStringLiteral("<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" fill=\"none\" "
                                        "stroke=\"rgb(0,0,0)\" stroke-width=\"5\"/>"));
}

TEST(SvgWriter, PathSegments) {
    TSVG svg;
    // The BeginPath arguments are width, style, an extra attribute text, outline and fill flags,
    // then fill and line colours. Unlike the primitives, the path writes a width of 0 as
    // stroke-width 0, while its style 3 dash pattern matches the one for width 1.
    svg.BeginPath(0, 3, QStringLiteral("clip-path=\"url(#Clip_0)\""), true, false, 0, clBlack);
    // Segments collect in PathText and only become an SVG line at EndPath. This move still uses
    // factor 1, so it prints 10 20.
    svg.PathMoveTo({10, 20});
    svg.SetPoint(0, {30, 40});
    svg.SetPoint(1, {50, 60});
    // PathLineTo writes the first n buffered points after a single L.
    svg.PathLineTo(2);
    svg.CoordFactor = 100;
    // Quadratic control and end points follow CoordFactor, so 150,250 becomes 1.50 2.50.
    svg.PathQuadTo({150, 250}, {-100, 0});
    svg.PathCubicTo({1, 2}, {3, 4}, {5, 6}); // plain integers whatever the factor
    // The arc writes both radii and the end point with the factor (500 gives 5.00), then a
    // rotation of 0, the boolean as the large-arc flag 1 and a sweep flag of 0.
    svg.PathArcTo({1000, 2000}, 500, 250, true);
    svg.PathClose();
    svg.EndPath();
    EXPECT_EQ(last(svg), QStringLiteral("<path fill=\"none\" stroke=\"rgb(0,0,0)\" "
                                        "stroke-width=\"0\" stroke-dasharray=\"2,4,8,4\" "
                                        "clip-path=\"url(#Clip_0)\" d=\" M 10 20 L 30 40 50 60 Q "
                                        "1.50 2.50 -1.00 0.00 C 1 2 3 4 5 6 "
                                        "A 5.00 2.50 0 1 0 10.00 20.00 Z\" />"));
    // EndPath empties PathText, so the next BeginPath starts without old segments.
    EXPECT_TRUE(svg.PathText.isEmpty());
}

TEST(SvgWriter, ClipPathsAreNumberedPerFile) {
    TSVG svg;
    // Each BeginClipPath opens its own defs block and takes its number from ClipCount, which goes
    // up by one per clip path. Ids therefore differ within one writer.
    EXPECT_EQ(svg.BeginClipPath(), QStringLiteral("Clip_0"));
    svg.EndClipPath();
    EXPECT_EQ(svg.BeginClipPath(), QStringLiteral("Clip_1"));
    svg.EndClipPath();
    EXPECT_EQ(svg.ClipCount, 2);
    EXPECT_EQ(svg.SvgLines,
              QStringList({"<defs>", "<clipPath id=\"Clip_0\">", "</clipPath>", "</defs>", "<defs>",
                           "<clipPath id=\"Clip_1\">", "</clipPath>", "</defs>"}));
}

TEST(SvgWriter, PointBufferGrowsForLongLines) {
    TSVG svg;
    // The buffer starts with 5001 slots. SetPoint beyond that enlarges it, which the 12000 points
    // here require.
    EXPECT_EQ(svg.PointBuffer.size(), 5001u);
    const int n = 12000;
    for (int i = 0; i < n; ++i)
        svg.SetPoint(i, {i, -i});
    svg.AddPolyline(n, 1, 0, clBlack);
    const QString line = last(svg);
    EXPECT_TRUE(line.contains(QStringLiteral(" 11999 -11999\""))) << "last point written";
    // There are 2n numbers, so the points attribute holds 2n − 1 separating spaces. Four more come
    // before points, fill, stroke and stroke-width.
    EXPECT_EQ(line.count(QLatin1Char(' ')), 2 * n - 1 + 4);
    // Asking for 50 more points than were set yields the same line, so the count is limited before
    // the buffer is read.
    svg.AddPolyline(n + 50, 1, 0, clBlack); // never reads past the buffer
    EXPECT_EQ(last(svg), line);
}

TEST(SvgWriter, SaveToFileWritesCrLfUtf8AndReportsFailure) {
    QTemporaryDir dir;
    TSVG svg;
    // The non-ASCII title exercises the file encoding.
    svg.Create(2100, 2970, QStringLiteral("Überschrift"));
    const QString name = dir.filePath(QStringLiteral("a.svg"));
    ASSERT_TRUE(svg.SaveToFile(name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file has no UTF-8 byte order mark, every LF belongs to a CR LF, and the title's Ü
    // appears as its two UTF-8 bytes.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("</svg>\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.contains("<title>\xC3\x9C"
                               "berschrift</title>"));
    // Saving adds the closing tag only to the output and leaves SvgLines as Create left it.
    EXPECT_EQ(svg.SvgLines.last(), QStringLiteral("</defs>")); // closing tag not kept

    // A target inside a directory that does not exist makes SaveToFile return false and leave a
    // message in ErrorString.
    EXPECT_FALSE(svg.SaveToFile(dir.filePath(QStringLiteral("missing/b.svg"))));
    EXPECT_FALSE(svg.ErrorString.isEmpty());
}

TEST(SvgWriter, HatchedShapeIsValidSvg) {
    TSVG svg;
    svg.Create(2000, 1000, QStringLiteral("hatch & co"));
    // Two triangles sit 800 units apart. Fill styles 4 and 6 are both above 1, so each is hatched.
    // The checked line belongs to the second triangle, whose left x is 900: it lies one step of 2
    // + 10 further, at 912, runs over the triangle's height from 100 to 900, and takes fill colour
    // 0x0000FF, which is red.
    for (int k = 0; k < 2; ++k) {
        TTestShape e({{100.f + 800 * k, 100}, {700.f + 800 * k, 100}, {400.f + 800 * k, 900}});
        e.FillStyle = quint8(k == 0 ? 4 : 6);
        e.FillColor = 0x0000FF;
        e.HatchWidth = 2;
        e.HatchDistance = 5; // drawn as 10
        // The clip polygon is written between BeginClipPath and EndClipPath, then WriteSvgHatch
        // draws lines that refer to that clip, in the same order as TTestShape::WriteSvg.
        const QString clip = svg.BeginClipPath();
        EXPECT_EQ(clip, QStringLiteral("Clip_%1").arg(k));
        // The vertices go into the writer's buffer as whole numbers before AddPolygon reads them.
        for (int i = 0; i < 3; ++i)
            svg.SetPoint(i, {int(e.Points[size_t(i)].X), int(e.Points[size_t(i)].Y)});
        svg.AddPolygon(3, 1, true, false, 0, 0, 0);
        svg.EndClipPath();
        WriteSvgHatch(svg, e, clip);
        // The last line written is a hatch line, clipped to this triangle and drawn with
        // HatchWidth 2.
        EXPECT_TRUE(last(svg).contains(QStringLiteral("clip-path=\"url(#%1)\"").arg(clip)));
        EXPECT_TRUE(last(svg).contains(QStringLiteral("stroke-width=\"2\"")));
    }
    // Horizontal step of the vertical lines of the second shape: 2 + 10.
    EXPECT_TRUE(svg.SvgLines.contains(QStringLiteral(
        "<line x1=\"912\" y1=\"100\" x2=\"912\" y2=\"900\" fill=\"none\" stroke=\"rgb(255,0,0)\" "
        "stroke-width=\"2\" clip-path=\"url(#Clip_1)\"/>")));

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("hatch.svg"));
    ASSERT_TRUE(svg.SaveToFile(name));
    // These checks run only where the tool is installed. xmllint --noout parses the file and fails
    // on malformed XML, and rsvg-convert must render it to a PNG.
    if (HaveTool(QStringLiteral("xmllint"))) {
        const ProcessResult r =
            RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), name});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
    }
    if (HaveTool(QStringLiteral("rsvg-convert"))) {
        const QString png = dir.filePath(QStringLiteral("hatch.png"));
        const ProcessResult r =
            RunProgram(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, name});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        EXPECT_TRUE(QFile::exists(png));
    }
}
