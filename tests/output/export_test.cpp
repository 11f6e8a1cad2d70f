// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "document/fileformat.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/ellipse.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "output/export.h"
#include "platform/messages.h"
#include "platform/systemerror.h"
#include "platform/stream.h"
#include "support/processes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// A polyline in the default style with the given points, width and colour.
std::unique_ptr<TPolyLine> line(TRPointArray pts, int width = 10, qint32 color = clBlack) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = std::move(pts);
    p->LineWidth = width;
    p->LineColor = color;
    return p;
}

// A picture of 8 x 8 green pixels filling r.
std::unique_ptr<TPixelBitmap> greenPicture(const TRRect& r) {
    auto picture = std::make_unique<TPixelBitmap>();
    QImage pixels(8, 8, QImage::Format_RGB888);
    pixels.fill(Qt::green);
    picture->SetImage(pixels);
    // Corners listed from the top left, clockwise.
    picture->Corners = {TRPoint{r.Left, r.Top}, TRPoint{r.Right, r.Top},
                        TRPoint{r.Right, r.Bottom}, TRPoint{r.Left, r.Bottom}};
    return picture;
}

// Every element type there is, in every line, end, fill and corner style.
TElementList everyStyleSheet() {
    TElementList list;
    for (int dash = 0; dash < 8; ++dash) {
        // Each line lies 60 units below the one before, and its width is its index, so the first
        // one is 0 wide.
        auto p = line(
            {{100, 100.f + 60 * dash}, {900, 100.f + 60 * dash}, {950, 130.f + 60 * dash}}, dash);
        p->PenStyle = quint8(dash);
        p->TwoColor = dash % 2 == 1;
        p->LineColor2 = 0x00A0FF;
        p->InnerStripe = dash >= 4;
        p->CrossStripes = dash >= 6;
        // Start ends 1 to 8 and finish ends 4 to 11 across the eight lines.
        p->StartEnd = quint8(dash + 1);
        p->FinishEnd = quint8(dash + 4);
        // End sizes cycle through 0 to 5.
        p->EndSize = dash % 6;
        p->FormLayer = dash == 3;
        list.push_back(std::move(p));
    }
    for (int k = 0; k < 12; ++k) {
        auto b = std::make_unique<TBezier>();
        b->ResetStyle();
        const float x = 1100.f + 70 * k;
        b->Points = {{x, 100},      {x + 60, 150}, {x - 60, 250}, {x, 300},
                     {x + 60, 350}, {x, 420},      {x, 480}};
        // Start ends run 0 to 11 and finish ends 11 to 0, so every end style occurs at both ends.
        b->StartEnd = quint8(k);
        b->FinishEnd = quint8(11 - k);
        b->LineWidth = k;
        b->PenStyle = quint8(k % 8);
        b->TwoColor = k % 3 == 0;
        b->InnerStripe = k % 4 == 1;
        b->CrossStripes = k % 5 == 2;
        list.push_back(std::move(b));
    }
    // Closed shapes in every fill style, outline style and corner or arc form.
    const int fills[] = {0, 2, 3, 4, 5, 6, 7};
    for (int k = 0; k < 7; ++k) {
        const int style = fills[k];
        const float x = 100.f + 250 * k;
        // Applies one column's fill and outline style to each of its three shapes, the index
        // coming from the loop.
        auto fill = [&](TElement& e) {
            e.NoFill = false;
            e.FillStyle = quint8(style);
            e.FillColor = 0x2080C0;
            e.HatchWidth = style;
            e.HatchDistance = 5 * style; // below 10 for some: drawn and written as 10
            e.ShapePenStyle = k;
            e.TwoColor = k == 3;
            e.InnerStripe = k == 4;
            e.CrossStripes = k == 5;
            e.LineWidth = 1 + k;
        };
        auto poly = std::make_unique<TPolygon>();
        poly->Points = {{x, 700}, {x + 200, 700}, {x + 100, 950}};
        fill(*poly);
        list.push_back(std::move(poly));

        auto rect = std::make_unique<TRectangle>(TRRect{x, 1000, x + 200, 1200});
        fill(*rect);
        // Odd columns are chamfered and even ones rounded. Column 0 has no rounding at all.
        rect->CornerStyle = k % 2 ? TRectangle::csChamfered : TRectangle::csRounded;
        rect->SetRoundingPercent(k == 0 ? 0 : 30);
        list.push_back(std::move(rect));

        auto ellipse = std::make_unique<TEllipse>(TRRect{x, 1250, x + 200, 1380});
        fill(*ellipse);
        // Arc styles cycle through 0 to 2. Column 0 keeps the default angles.
        ellipse->ArcStyle = k % 3;
        if (k > 0) {
            ellipse->StartAngle = 0.3f * k;
            ellipse->StopAngle = 0.3f * k + 4;
            ellipse->UpdateGrips();
        }
        list.push_back(std::move(ellipse));
    }
    // A group of a line and a circle, a junction dot, a picture (which has no SVG form).
    auto group = std::make_unique<TGroup>();
    group->Add(line({{2000, 700}, {2200, 900}}, 4));
    group->Add(std::make_unique<TEllipse>(TRRect{2000, 700, 2200, 900}));
    list.push_back(std::move(group));
    auto dot = std::make_unique<TJunctionDot>(TRPoint{2100, 1000});
    dot->SetDiameter(30);
    dot->FillColor = 0x0000FF;
    list.push_back(std::move(dot));
    list.push_back(greenPicture({2300, 700, 2500, 900}));
    return list;
}

// The demo document shipped with the program: every element type drawn.
bool readDemo(TDocument& doc) {
    // The path is built from a source-directory macro set at compile time.
    QFile f(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8"));
    // False when the file cannot be opened or loading does not end with Ok.
    return f.open(QIODevice::ReadOnly) &&
           ReadDocumentData(doc, f.readAll(), FileKind::Document).Outcome == TLoadOutcome::Ok;
}

// Serialises every element with its own save method. Comparing these bytes before and after an
// export shows whether any stored field changed.
QByteArray records(const TElementList& list) {
    QByteArray b;
    TStreamWriter w(&b);
    for (const TElementPtr& e : list)
        e->SaveToStream(w);
    return b;
}

// Runs the image tool with a format string and returns its trimmed output. A non-zero exit fails
// the test, but the output is still returned.
QString identify(const QString& format, const QString& file) {
    const ProcessResult r =
        RunProgram(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
    EXPECT_EQ(r.code, 0) << r.Err().toStdString();
    return r.Out().trimmed();
}
} // namespace

TEST(Export, AreasAndOutputSizes) {
    const TExportRegion a4 = PageRegion(210, 297);
    // Raster sizes are millimetres times dpi over 25.4, rounded. 210 mm at 150 dpi is 1240.2, so
    // 1240, and 297 mm is 1753.9, so 1754.
    EXPECT_EQ(ExportOutputSize(a4, TExportFormat::PNG, 150), QSize(1240, 1754));
    // At 300 dpi: 2480.3 becomes 2480 and 3507.9 becomes 3508.
    EXPECT_EQ(ExportOutputSize(a4, TExportFormat::BMP, 300), QSize(2480, 3508));
    // Vector formats ignore the resolution and give ten world units per millimetre.
    EXPECT_EQ(ExportOutputSize(a4, TExportFormat::SVG, 150), QSize(2100, 2970));
    EXPECT_EQ(ExportOutputSize(a4, TExportFormat::EMF, 150), QSize(2100, 2970));
    // Zoom is dpi over 254, to three decimals: 150 gives 0.5906, so 0.591, and 20 gives 0.0787, so
    // 0.079.
    EXPECT_DOUBLE_EQ(ExportZoom(150), 0.591);
    EXPECT_DOUBLE_EQ(ExportZoom(20), 0.079);
    EXPECT_DOUBLE_EQ(ExportZoom(300), 1.181);

    // An empty sheet's element area is the margin alone.
    const TExportRegion empty = MarginRegion(UnionOfBounds({}));
    // The margin is 4 mm, 40 units, on each side, so an empty area starts at -40 and is 8 mm each
    // way.
    EXPECT_EQ(empty.Origin, (TRPoint{-40, -40}));
    EXPECT_DOUBLE_EQ(empty.WidthMm, 8);
    EXPECT_DOUBLE_EQ(empty.HeightMm, 8);

    TElementList list;
    list.push_back(line({{100, 200}, {600, 200}}, 2));
    list.push_back(line({{300, 50}, {300, 400}}, 2));
    const TRRect u = UnionOfBounds(ElementPointers(list));
    // Each line's bounds grow by half its width of 2, so 100 to 600 becomes 99 to 601.
    EXPECT_EQ(u, (TRRect{99, 49, 601, 401}));
    const TExportRegion all = MarginRegion(u);
    // The origin is the bounds minus 40 units: 99 gives 59 and 49 gives 9.
    EXPECT_EQ(all.Origin, (TRPoint{59, 9}));
    // 601 - 99 = 502 units, 50.2 mm, plus the 8 mm of margin.
    EXPECT_DOUBLE_EQ(all.WidthMm, 50.2 + 8);
    // An area 53.27 mm wide gives W = 533 world units.
    EXPECT_EQ(ExportOutputSize({{0, 0}, 53.27, 10}, TExportFormat::SVG, 0).width(), 533);

    TExportFormat f;
    // The extension is matched whatever its case and whatever path comes before it. Both JPEG and
    // EMF spellings are accepted. An unknown extension gives false.
    EXPECT_TRUE(ExportFormatOfName(QStringLiteral("/x/a.JPEG"), f));
    EXPECT_EQ(f, TExportFormat::JPG);
    EXPECT_TRUE(ExportFormatOfName(QStringLiteral("a.Emf"), f));
    EXPECT_EQ(f, TExportFormat::EMF);
    EXPECT_TRUE(ExportFormatOfName(QStringLiteral("a.dxf"), f));
    EXPECT_EQ(f, TExportFormat::DXF);
    EXPECT_TRUE(ExportFormatOfName(QStringLiteral("a.pdf"), f));
    EXPECT_EQ(f, TExportFormat::PDF);
    EXPECT_FALSE(ExportFormatOfName(QStringLiteral("a.gif"), f));
}

TEST(Export, RasterPlacesElementsAndLeavesThemUnchanged) {
    TElementList list;
    list.push_back(line({{100, 100}, {1000, 100}}, 10));
    list.back()->SetSelected(true);
    // The elements' stored bytes before the export, compared after it.
    const QByteArray before = records(list);

    TExportOptions o;
    o.Format = TExportFormat::PNG;
    const QImage page = RenderExportImage(ElementPointers(list), PageRegion(210, 297), o);
    ASSERT_EQ(page.size(), QSize(1240, 1754));
    // The line at y 100 falls on row 59 at zoom 0.591. With a width of 10, about 6 rows, row 70 is
    // already clear. Pixel x 40 is at about 68 units, before the line's start at 100.
    EXPECT_EQ(page.pixel(300, 59), qRgb(0, 0, 0)) << "drawn unselected, at zoom 0.591";
    EXPECT_EQ(page.pixel(300, 70), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(40, 59), qRgb(255, 255, 255));

    // The element area starts 4 mm before the line's bounds.
    const TExportRegion all = MarginRegion(UnionOfBounds(ElementPointers(list)));
    const QImage part = RenderExportImage(ElementPointers(list), all, o);
    // The line's bounds 95 to 1005 by 95 to 105, plus 40 on each side, make 990 x 90 units, or 99
    // x 9 mm. At 150 dpi that is 584.6 and 53.1, so 585 x 53.
    EXPECT_EQ(part.size(), QSize(585, 53)); // 99 x 9 mm
    // Pixel x 40 is about 68 units past the origin at 55, so at 123, on the line. Pixel x 10 is at
    // about 72, before the line's start at 95.
    EXPECT_EQ(part.pixel(40, 26), qRgb(0, 0, 0));
    EXPECT_EQ(part.pixel(10, 26), qRgb(255, 255, 255));

    EXPECT_EQ(records(list), before) << "points not moved";
    EXPECT_TRUE(list.back()->Selected) << "selection restored";
}

TEST(Export, FilesInEveryFormat) {
    QTemporaryDir dir;
    TElementList list = everyStyleSheet();
    const std::vector<TElement*> all = ElementPointers(list);
    const TExportRegion a4 = PageRegion(210, 297);
    QString error;

    TExportOptions png;
    png.Format = TExportFormat::PNG;
    // A transparent PNG: the background is written with alpha 0.
    png.Transparent = true;
    const QString pngName = dir.filePath(QStringLiteral("t.png"));
    ASSERT_TRUE(ExportElements(all, a4, png, pngName, &error)) << error.toStdString();
    QImage t(pngName);
    ASSERT_EQ(t.size(), QSize(1240, 1754));
    EXPECT_TRUE(t.hasAlphaChannel());
    EXPECT_EQ(qAlpha(t.pixel(5, 5)), 0) << "background transparent";
    EXPECT_EQ(qAlpha(t.pixel(300, 59)), 255);
    EXPECT_EQ(t.pixel(300, 59), qRgb(0, 0, 0));
    // A drawn pixel of exactly the background's key colour (red 1, green 2, blue 3) is
    // transparent as well; one a step away is not.
    TElementList keyed;
    // The first line is exactly the key colour. The second line differs only in red, 2 instead of
    // 1.
    keyed.push_back(line({{100, 100}, {1000, 100}}, 10, 0x030201));
    keyed.push_back(line({{100, 300}, {1000, 300}}, 10, 0x030202));
    ASSERT_TRUE(ExportElements(ElementPointers(keyed), a4, png, pngName, &error));
    const QImage k(pngName);
    // Row 59 holds the line at y 100, and row 177 holds the line at y 300 (300 x 0.591 = 177.3).
    EXPECT_EQ(qAlpha(k.pixel(300, 59)), 0);
    EXPECT_EQ(k.pixel(300, 177), qRgb(2, 2, 3));

    png.Transparent = false;
    ASSERT_TRUE(ExportElements(all, a4, png, pngName, &error));
    EXPECT_EQ(QImage(pngName).pixel(5, 5), qRgb(255, 255, 255));

    TExportOptions bmp;
    bmp.Format = TExportFormat::BMP;
    bmp.BlackWhite = true;
    // 100 dpi gives 826.8 x 1169.3 pixels, so 827 x 1169.
    bmp.Resolution = 100;
    const QString bw = dir.filePath(QStringLiteral("bw.bmp"));
    ASSERT_TRUE(ExportElements(all, a4, bmp, bw, &error)) << error.toStdString();
    bmp.BlackWhite = false;
    const QString colour = dir.filePath(QStringLiteral("c.bmp"));
    ASSERT_TRUE(ExportElements(all, a4, bmp, colour, &error));
    const QImage bwImage(bw);
    // The black-and-white BMP is read back with one bit per pixel.
    EXPECT_EQ(bwImage.depth(), 1);
    EXPECT_EQ(bwImage.size(), QSize(827, 1169));

    TExportOptions jpg;
    jpg.Format = TExportFormat::JPG;
    jpg.BlackWhite = true; // ignored: JPG is always in colour
    const QString jpgName = dir.filePath(QStringLiteral("c.jpg"));
    ASSERT_TRUE(ExportElements(all, a4, jpg, jpgName, &error)) << error.toStdString();
    EXPECT_EQ(QImage(jpgName).size(), QSize(1240, 1754));
    EXPECT_FALSE(QImage(jpgName).isGrayscale());

    // These format checks run only when the external image tool is installed.
    if (HaveTool(QStringLiteral("identify"))) {
        EXPECT_EQ(identify(QStringLiteral("%z"), bw), QStringLiteral("1")) << "1 bit per pixel";
        EXPECT_EQ(identify(QStringLiteral("%z %w %h"), colour), QStringLiteral("8 827 1169"));
        EXPECT_EQ(identify(QStringLiteral("%m %w %h"), jpgName), QStringLiteral("JPEG 1240 1754"));
        EXPECT_EQ(identify(QStringLiteral("%m %A"), pngName).left(3), QStringLiteral("PNG"));
    }
}

TEST(Export, SvgOfASheetWithEveryTypeAndStyle) {
    QTemporaryDir dir;
    TElementList list = everyStyleSheet();
    const QByteArray before = records(list);
    // A name with a space and an ampersand. The title drops the extension and escapes the
    // ampersand.
    const QString name = dir.filePath(QStringLiteral("sheet & co.svg"));
    TExportOptions o;
    o.Format = TExportFormat::SVG;
    QString error;
    ASSERT_TRUE(ExportElements(ElementPointers(list), PageRegion(210, 297), o, name, &error))
        << error.toStdString();
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    // Lines of the SVG end in a carriage return and a line feed.
    EXPECT_TRUE(svg.contains("width=\"210mm\" height=\"297mm\"\r\n"));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 2100 2970\">\r\n"));
    EXPECT_TRUE(svg.contains("<title>sheet &amp; co</title>\r\n"));
    EXPECT_TRUE(svg.contains("clip-path=\"url(#Clip_17)\"")) << "eighteen hatched shapes";
    EXPECT_FALSE(svg.contains("url(#Clip_18)"));
    // The dot's diameter of 30 gives a radius of 15 at its centre.
    EXPECT_TRUE(svg.contains("<circle cx=\"2100\" cy=\"1000\" r=\"15\"")) << "the junction dot";
    EXPECT_EQ(records(list), before);

    // The file must parse as XML with nothing printed on the error stream.
    if (HaveTool(QStringLiteral("xmllint"))) {
        const ProcessResult r =
            RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), name});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.Err().toStdString();
    }
    if (HaveTool(QStringLiteral("rsvg-convert"))) {
        const QString png = dir.filePath(QStringLiteral("sheet.png"));
        const ProcessResult r =
            RunProgram(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("420"),
                                                        QStringLiteral("-o"), png, name});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        const QImage img(png);
        ASSERT_EQ(img.width(), 420);
        // Counts pixels with any alpha. The SVG is drawn on a transparent background, so only the
        // drawing adds to the count.
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += qAlpha(img.pixel(x, y)) > 0;
        EXPECT_GT(ink, 2000) << "the drawing shows";
    }

    // The element area moves the drawing to the margin and back.
    const TExportRegion all = MarginRegion(UnionOfBounds(ElementPointers(list)));
    const QString part = dir.filePath(QStringLiteral("part.svg"));
    ASSERT_TRUE(ExportElements(ElementPointers(list), all, o, part, &error));
    QFile pf(part);
    ASSERT_TRUE(pf.open(QIODevice::ReadOnly));
    const QByteArray pbytes = pf.readAll();
    const QSize size = ExportOutputSize(all, TExportFormat::SVG, 0);
    EXPECT_TRUE(pbytes.contains(
        QStringLiteral("viewBox=\"0 0 %1 %2\">").arg(size.width()).arg(size.height()).toUtf8()));
}

TEST(Export, FailedWritesAreReported) {
    QTemporaryDir dir;
    TElementList list;
    list.push_back(line({{100, 100}, {1000, 100}}));
    // Each format is written into a folder that does not exist.
    for (TExportFormat f : {TExportFormat::SVG, TExportFormat::EMF, TExportFormat::PNG,
                            TExportFormat::JPG, TExportFormat::BMP}) {
        TExportOptions o;
        o.Format = f;
        // A low resolution keeps the raster images small.
        o.Resolution = 20;
        const QString name = dir.filePath(QStringLiteral("missing/out.x"));
        QString error;
        int cause = 0;
        EXPECT_FALSE(
            ExportElements(ElementPointers(list), PageRegion(210, 297), o, name, &error, &cause));
        // Message 5004 with the path, then the system's reason in the interface language.
        EXPECT_EQ(cause, ENOENT);
        // The message text, two carriage returns, the quoted path, two more, then the system's
        // text for the error number.
        EXPECT_EQ(error, GetMessage(5004) + QStringLiteral("\r\r\"%1\"\r\r").arg(name) +
                             SystemErrorText(ENOENT, InterfaceLanguage()));
        // A failed write leaves no file behind.
        EXPECT_FALSE(QFile::exists(name));
        // A device is written as it is, never replaced by a file: a full one fails.
        EXPECT_FALSE(ExportElements(ElementPointers(list), PageRegion(210, 297), o,
                                    QStringLiteral("/dev/full"), &error, &cause));
        EXPECT_EQ(cause, ENOSPC);
        EXPECT_TRUE(error.endsWith(SystemErrorText(ENOSPC, InterfaceLanguage())))
            << error.toStdString();
        // Afterwards the path is still a character device, not a regular file put in its place.
        struct stat st {};
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full is still a device";
    }
    // An impossible image is refused with a message instead of an empty file.
    TExportOptions huge;
    huge.Format = TExportFormat::PNG;
    huge.Resolution = 300;
    QString error;
    const QString name = dir.filePath(QStringLiteral("huge.png"));
    // A 100000 mm square at 300 dpi would be about 1.18 million pixels on a side.
    EXPECT_FALSE(
        ExportElements(ElementPointers(list), PageRegion(100000, 100000), huge, name, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(name));
}

// The refusals of an export are the editor's messages, in its interface language.
TEST(Export, RefusalsSpeakTheInterfaceLanguage) {
    TExportOptions jpg;
    jpg.Format = TExportFormat::JPG;
    const struct {
        int language;
        QSize size;
        const char* text;
    } cases[] = {
        {LangGerman, {70000, 10}, "Ein JPEG-Bild hat höchstens 65500 Pixel je Seite: Eines von 70000 x "
                                  "10 Pixel kann nicht erzeugt werden."},
        {LangEnglish, {70000, 10}, "A JPEG image has at most 65500 pixels on a side: one of 70000 x 10 "
                                   "pixels cannot be made."},
        {LangFrench, {0, 10}, "Une image de 0 x 10 pixels ne peut pas être créée"},
        {LangGerman, {0, 10}, "Ein Bild von 0 x 10 Pixel kann nicht erzeugt werden"},
    };
    // The language in force before, restored after the loop. Only EXPECT checks run inside the
    // loop, so the restore is always reached.
    const int was = InterfaceLanguage();
    for (const auto& c : cases) {
        SetInterfaceLanguage(c.language);
        const QString refusal = ExportRefusal(c.size, jpg);
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.text))) << refusal.toStdString();
    }
    SetInterfaceLanguage(was);
}

// Every element type is drawn in bands on several threads at once from elements prepared
// beforehand: the file is the one a single thread writes drawing as it always did, byte for
// byte; selected elements are written unselected and stay selected.
TEST(Export, BandsOnSeveralThreadsGiveTheSameFile) {
    TDocument demo;
    ASSERT_TRUE(readDemo(demo));
    TElementList styles = everyStyleSheet();
    // Every third element is selected. The same flags are checked once all exports are done.
    for (size_t i = 0; i < styles.size(); i += 3)
        styles[i]->SetSelected(true);
    struct Sheet {
        const char* name;
        const TElementList* list;
        TExportRegion region;
        int dpi;
    } sheets[] = {
        {"demo sheet 1", &demo.Sheet(0).Elements,
         PageRegion(demo.Sheet(0).SheetWidth, demo.Sheet(0).SheetHeight), 72},
        {"demo sheet 2", &demo.Sheet(1).Elements,
         PageRegion(demo.Sheet(1).SheetWidth, demo.Sheet(1).SheetHeight), 72},
        {"every style", &styles, PageRegion(210, 297), 100},
        // Elements cut by the region's edges and elements beside it.
        {"part of demo sheet 1", &demo.Sheet(0).Elements,
         TExportRegion{
             {float(demo.Sheet(0).SheetWidth * 10 / 4), float(demo.Sheet(0).SheetHeight * 10 / 3)},
             demo.Sheet(0).SheetWidth / 2.0,
             demo.Sheet(0).SheetHeight / 2.0},
         150},
    };
    QTemporaryDir dir;
    for (const Sheet& s : sheets) {
        const std::vector<TElement*> elements = ElementPointers(*s.list);
        for (TExportFormat format : {TExportFormat::PNG, TExportFormat::BMP}) {
            for (bool smooth : {false, true}) {
                SCOPED_TRACE(std::string(s.name) + (format == TExportFormat::PNG ? ", png" : ", bmp") +
                             (smooth ? ", smooth" : ", plain"));
                TExportOptions o;
                o.Format = format;
                o.Resolution = s.dpi;
                o.AntiAliased = smooth;
                o.SheetElements = s.list;
                // One thread gives the reference file for every other setting.
                o.Threads = 1;
                QString error;
                const QString one = dir.filePath(QStringLiteral("one"));
                ASSERT_TRUE(ExportElements(elements, s.region, o, one, &error));
                QFile f(one);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray expected = f.readAll();
                const QByteArray stored = records(*s.list);
                const QSize size = ExportOutputSize(s.region, o.Format, o.Resolution);
                // Thread counts paired with band heights in rows. 0 keeps the default band limit.
                // Otherwise the limit is the width times 4 bytes times the rows.
                for (const auto& [threads, rows] :
                     {std::pair{2, 0}, std::pair{3, 0}, std::pair{3, 97}, std::pair{2, 7}}) {
                    o.Threads = threads;
                    o.MaxBandBytes =
                        rows ? qint64(size.width()) * 4 * rows : TExportOptions().MaxBandBytes;
                    const QString name = dir.filePath(QStringLiteral("threads"));
                    ASSERT_TRUE(ExportElements(elements, s.region, o, name, &error));
                    QFile g(name);
                    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
                    EXPECT_TRUE(g.readAll() == expected) << threads << " threads, bands of " << rows;
                    // Preparing changed nothing a single thread's drawing leaves as it is.
                    EXPECT_TRUE(records(*s.list) == stored) << threads << " threads";
                }
            }
        }
    }
    // Every third element is still selected and the others are not.
    for (size_t i = 0; i < styles.size(); ++i)
        EXPECT_EQ(styles[i]->Selected, i % 3 == 0) << i;
}

// Elements never drawn before, and a group member selected in a group that is not: several
// threads first write the file one thread writes of a second copy, and every selection flag,
// nested ones included, is as it was afterwards.
TEST(Export, FreshElementsOnSeveralThreadsGiveTheOneThreadFile) {
    // Selects the first member of the first group that has members and returns it. The group
    // itself stays unselected.
    auto selectOneMember = [](TElementList& list) -> TElement* {
        for (const TElementPtr& e : list) {
            std::vector<TElement*> members;
            e->AppendChildren(members);
            if (e->TypeCode == etGroup && !members.empty()) {
                members.front()->Selected = true;
                return members.front();
            }
        }
        return nullptr;
    };
    QTemporaryDir dir;
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "plain");
        // Two copies of everything: copy 0 is drawn first on three threads, copy 1 on one thread,
        // and their files must match.
        TDocument demo[2];
        TElementList styles[2] = {everyStyleSheet(), everyStyleSheet()};
        TElement* member[2] = {};
        TElementList edges[2];
        QByteArray files[2][4];
        for (int copy : {0, 1}) {
            ASSERT_TRUE(readDemo(demo[copy]));
            member[copy] = selectOneMember(styles[copy]);
            ASSERT_NE(member[copy], nullptr);
            // Texts and a picture two pixels above and below a part at 100 dpi: they do not
            // reach the image, so nothing prepares them.
            edges[copy].push_back(greenPicture({1300, 960, 1400, 995}));
            for (bool above : {true, false}) {
                auto t = std::make_unique<TText>();
                t->SetSourceText(above ? QStringLiteral("Above") : QStringLiteral("Below"));
                const TRRect b = NormalizedRect(t->GetBounds());
                // Moves the text so that its left edge is at 1100 and its bottom is at 995, or its
                // top at 1305.
                t->MoveBy({1100 - b.Left, above ? 995 - b.Bottom : 1305 - b.Top});
                edges[copy].push_back(std::move(t));
            }
            TExportOptions o;
            o.Format = TExportFormat::PNG;
            o.AntiAliased = smooth;
            // The first copy is drawn on several threads before anything else drew it.
            o.Threads = copy == 0 ? 3 : 1;
            const TSheet& first = demo[copy].Sheet(0);
            const struct {
                const TElementList* list;
                TExportRegion region;
                int dpi;
            } sheets[] = {
                // First a part: only what reaches it is prepared, as one thread draws only that.
                {&first.Elements,
                 TExportRegion{
                     {float(first.SheetWidth * 10 / 3), float(first.SheetHeight * 10 / 4)},
                     first.SheetWidth / 3.0,
                     first.SheetHeight / 2.0},
                 200},
                {&first.Elements, PageRegion(first.SheetWidth, first.SheetHeight), 150},
                {&styles[copy], PageRegion(210, 297), 100},
                {&edges[copy], TExportRegion{{1000, 1000}, 50, 30}, 100},
            };
            for (int k = 0; k < 4; ++k) {
                o.Resolution = sheets[k].dpi;
                // The small part in bands of about 16 rows, so its first and last are shared.
                o.MaxBandBytes = k == 3 ? qint64(200) * 4 * 16 : TExportOptions().MaxBandBytes;
                o.SheetElements = sheets[k].list;
                const QString name = dir.filePath(QStringLiteral("f%1%2").arg(copy).arg(k));
                QString error;
                ASSERT_TRUE(ExportElements(ElementPointers(*sheets[k].list), sheets[k].region, o,
                                           name, &error))
                    << error.toStdString();
                QFile g(name);
                ASSERT_TRUE(g.open(QIODevice::ReadOnly));
                files[copy][k] = g.readAll();
            }
            // The member's flag survives four exports.
            EXPECT_TRUE(member[copy]->Selected) << "copy " << copy;
        }
        EXPECT_TRUE(files[0][0] == files[1][0]) << "part of the demo sheet";
        EXPECT_TRUE(files[0][1] == files[1][1]) << "demo sheet";
        EXPECT_TRUE(files[0][2] == files[1][2]) << "selected group member";
        EXPECT_TRUE(files[0][3] == files[1][3]) << "elements just outside a part";
    }
}

// An image beyond the band limit is drawn and written in bands. Each band holds exactly the rows
// of the whole image, and the file is the same, byte for byte, in every format: whatever the
// band height, the image is the one drawn whole. The demo sheets hold every element type drawn
// (texts, pictures, components, dimensions, hatches); the style sheet every line style.
TEST(Export, BandsGiveThePixelsOfTheWholeImage) {
    TDocument demo;
    ASSERT_TRUE(readDemo(demo));
    TElementList styles = everyStyleSheet();
    struct Sheet {
        const char* name;
        const TElementList* list;
        TExportRegion region;
        int dpi;
    } sheets[] = {
        {"demo sheet 1", &demo.Sheet(0).Elements,
         PageRegion(demo.Sheet(0).SheetWidth, demo.Sheet(0).SheetHeight), 60},
        {"demo sheet 2", &demo.Sheet(1).Elements,
         PageRegion(demo.Sheet(1).SheetWidth, demo.Sheet(1).SheetHeight), 60},
        {"every style", &styles, PageRegion(210, 297), 100},
    };
    QTemporaryDir dir;
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        const std::vector<TElement*> elements = ElementPointers(*s.list);
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(smooth ? "smooth" : "plain");
            TExportOptions o;
            o.Format = TExportFormat::PNG;
            o.Resolution = s.dpi;
            o.AntiAliased = smooth;
            o.SheetElements = s.list;
            // The image drawn whole, which every band is compared with.
            const QImage whole = RenderExportImage(elements, s.region, o);
            ASSERT_FALSE(whole.isNull());
            // Every band draws the whole sheet: one-row bands only along the top.
            for (const auto& [rows, end] : {std::pair{1, 40}, std::pair{13, 400}, std::pair{150, 100000}}) {
                for (int top = 0; top < std::min(whole.height(), end); top += rows) {
                    // The band at the bottom is cut to the rows that are left.
                    const int n = std::min(rows, whole.height() - top);
                    const QImage band = RenderExportBand(elements, s.region, o, top, n);
                    ASSERT_EQ(band, whole.copy(0, top, whole.width(), n))
                        << "rows " << top << " to " << top + n - 1;
                }
            }
        }

        struct Format {
            const char* name;
            TExportFormat format;
            bool flag; // black and white BMP, transparent PNG
        } formats[] = {{"png", TExportFormat::PNG, false}, {"png", TExportFormat::PNG, true},
                       {"bmp", TExportFormat::BMP, false}, {"bmp", TExportFormat::BMP, true},
                       {"jpg", TExportFormat::JPG, false}};
        for (const Format& f : formats) {
            SCOPED_TRACE(std::string(f.name) + (f.flag ? " (flag)" : ""));
            TExportOptions o;
            o.Format = f.format;
            o.Resolution = s.dpi;
            // The flag means black and white for BMP and transparent for PNG. For JPG it sets
            // nothing.
            o.BlackWhite = f.format == TExportFormat::BMP && f.flag;
            o.Transparent = f.format == TExportFormat::PNG && f.flag;
            o.SheetElements = s.list;
            const QSize size = ExportOutputSize(s.region, o.Format, o.Resolution);
            QString error;
            const QString wholeName = dir.filePath(QStringLiteral("whole.") + f.name);
            ASSERT_TRUE(ExportElements(elements, s.region, o, wholeName, &error)) << error.toStdString();
            o.MaxBandBytes = qint64(size.width()) * 4 * 97; // bands of 97 rows, the last one shorter
            // The band limit above is confirmed to give bands of 97 rows.
            ASSERT_EQ(ExportBandRows(size, o), 97);
            const QString bandedName = dir.filePath(QStringLiteral("banded.") + f.name);
            ASSERT_TRUE(ExportElements(elements, s.region, o, bandedName, &error)) << error.toStdString();
            QFile a(wholeName), b(bandedName);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            const QByteArray wholeBytes = a.readAll();
            EXPECT_TRUE(wholeBytes == b.readAll()) << "the banded file differs";
            // And the file holds the drawn pixels (JPEG only near them).
            const QImage read(wholeName);
            ASSERT_EQ(read.size(), size);
            // JPEG is lossy, so only its size is checked.
            if (f.format == TExportFormat::JPG) continue;
            // Back to the default limit, so the reference image is drawn whole.
            o.MaxBandBytes = TExportOptions().MaxBandBytes;
            QImage drawn = RenderExportImage(elements, s.region, o);
            // The mono conversion is expected to give the pixels the BMP file holds.
            if (o.BlackWhite)
                drawn = drawn.convertToFormat(QImage::Format_Mono,
                                              Qt::MonoOnly | Qt::ThresholdDither | Qt::AvoidDither);
            // Pixels of the key colour are expected in the file as 0x00010203, the key's colour
            // with alpha 0. Every other pixel stays opaque.
            if (o.Transparent) {
                drawn = drawn.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < drawn.height(); ++y) {
                    QRgb* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
                    for (int x = 0; x < drawn.width(); ++x)
                        if ((line[x] | 0xFF000000) == kTransparentKey) line[x] = 0x00010203;
                }
            }
            EXPECT_TRUE(read.convertToFormat(QImage::Format_ARGB32) ==
                        drawn.convertToFormat(QImage::Format_ARGB32))
                << "the file holds other pixels than were drawn";
        }
    }
}
