// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures whose records hold extreme values go through every output without reading outside
// their pixels: a picture that cannot be mapped onto its corners (flat, or beyond what a device
// takes) shows its frame; one whose corners are not numbers has no place and is left out.
#include "document/document.h"
#include "editor/editor.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "output/emfwriter.h"
#include "output/export.h"
#include "output/printpdf.h"
#include "output/thumbnail.h"
#include "platform/stream.h"
#include "support/sheetimages.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kDenormal = 2.79797264e-41f;

// The record fuzzing found: a version-65 picture whose second corner is not a number.
QByteArray CrashRecord() {
    // A failed open is reported by EXPECT_TRUE but the test goes on; readAll on a closed file then
    // yields an empty array, so every neighbour derived from it is empty too.
    QFile f(
        QStringLiteral(KAVRO_SOURCE_DIR "/fuzz/crashes/fuzz_composites-picture-nan-corner.bin"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // The rest of the bytes are handed unchanged to TPixelBitmap::LoadFromStream, so every offset
    // below counts from this point.
    return f.readAll().mid(3); // the fuzz target's type, version and mode bytes
}
// kCrashVersion is the version every record is read with. The eight corner floats take 32 bytes
// starting at kCornersAt. The BMP header starts one byte after them, at 23 + 32 + 1 = 56.
constexpr int kCrashVersion = 65;
constexpr int kCornersAt = 23;
constexpr int kBmpAt = kCornersAt + 32 + 1;

// The version is set on the reader before loading. Only LoadError is caught and turned into
// nullptr, so any other exception escapes and fails the calling test.
std::unique_ptr<TPixelBitmap> ReadPicture(const QByteArray& record, int version) {
    auto e = std::make_unique<TPixelBitmap>();
    try {
        TStreamReader r(record);
        r.Version = version;
        e->LoadFromStream(r);
    } catch (const LoadError&) {
        return nullptr;
    }
    return e;
}

// Takes the array by value and returns the edited copy, so the caller's record stays as it was.
// The value is written least significant byte first: 0x12345678 at 10 stores 78 56 34 12 in bytes
// 10..13. The range at .. at + 3 must lie inside b.
QByteArray WithI32(QByteArray b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
// memcpy copies the float's IEEE bit pattern without converting it. NaN, infinities and denormals
// are therefore written exactly: 1.0f is stored as 00 00 80 3F.
QByteArray WithF32(QByteArray b, int at, float v) {
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    return WithI32(std::move(b), at, bits);
}

// The crash record and its neighbours: each corner coordinate and each number of the BMP
// header at its extremes.
std::vector<std::pair<std::string, QByteArray>> Neighbours() {
    // 1 crash record, 8 x 9 corner variants, the finite record, 9 x 7 header variants and 7 bit
    // depths give 144 records. Each carries a name for SCOPED_TRACE.
    const QByteArray crash = CrashRecord();
    std::vector<std::pair<std::string, QByteArray>> out{{"the crash record", crash}};
    const float coordinates[] = {kNaN, kInf, -kInf, kMax, -kMax, 1e7f, -1e7f, kDenormal, 0};
    // Each of the eight corner floats in turn gets each extreme value, while the other seven keep
    // the crash record's bytes.
    for (int field = 0; field < 8; ++field)
        for (float v : coordinates)
            out.emplace_back("corner coordinate " + std::to_string(field) + " = " +
                                 std::to_string(v),
                             WithF32(crash, kCornersAt + 4 * field, v));
    // Every corner a number again, so what follows reaches the pixels.
    QByteArray finite = crash;
    // Reading the floats as x, y of four corners, these three steps give (0,0), (300,0),
    // (300,200), (0,200). This is the upright shape of the NaN-corner case in the drawing test.
    for (int field = 0; field < 8; ++field)
        finite = WithF32(finite, kCornersAt + 4 * field, field == 2 || field == 4 ? 300 : 0);
    finite = WithF32(finite, kCornersAt + 4 * 5, 200);
    finite = WithF32(finite, kCornersAt + 4 * 7, 200);
    out.emplace_back("finite corners", finite);
    // Values at zero, one, the 16-bit and 32-bit signed limits and all bits set.
    const quint32 numbers[] = {0, 1, 0x7FFF, 0x8000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    // Offsets within a BMP file: the 14-byte file header, then the info header. Offset 26 holds
    // the 16-bit plane count followed by the 16-bit bit count, so one 32-bit write sets both.
    const std::pair<const char*, int> header[] = {
        {"file size", 2},    {"pixel offset", 10}, {"header size", 14},
        {"width", 18},       {"height", 22},       {"planes and bits", 26},
        {"compression", 30}, {"image size", 34},   {"colours used", 46}};
    for (const auto& [name, at] : header)
        for (quint32 v : numbers)
            out.emplace_back(std::string("BMP ") + name + " = " + std::to_string(v),
                             WithI32(finite, kBmpAt + at, v));
    // 1 | bits << 16 sets planes to 1 and the bit count to bits; 24 bits gives 0x00180001. 33 is
    // not a valid BMP depth.
    for (int bits : {1, 4, 8, 16, 24, 32, 33})
        out.emplace_back("BMP of " + std::to_string(bits) + " bits",
                         WithI32(finite, kBmpAt + 26, quint32(1 | bits << 16)));
    return out;
}

// A white background, so any ink at all shows up as a non-white pixel.
QImage Canvas() {
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// What a draw left: white everywhere, grey (the frame) somewhere, or the picture's red.
enum class Shown { Nothing, Frame, Pixels };
// Returns Pixels at the first strong red pixel. Any other non-white pixel counts as the frame, and
// a fully white image means Nothing.
Shown ShownIn(const QImage& img) {
    bool grey = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) return Shown::Pixels;
            if (c != qRgb(255, 255, 255)) grey = true;
        }
    return grey ? Shown::Frame : Shown::Nothing;
}
// Strings rather than enum values, so a failing EXPECT_STREQ prints readable names.
const char* Name(Shown s) {
    return s == Shown::Nothing ? "nothing" : s == Shown::Frame ? "the frame" : "the pixels";
}

Shown DrawnAt(TPixelBitmap& picture, float zoom, bool antiAliased) {
    QImage img = Canvas();
    {
        // The painter lives in an inner scope, so it has finished painting before ShownIn reads
        // the image.
        QPainter p(&img);
        TView view;
        view.ZoomX = view.ZoomY = zoom;
        TDrawContext dc(p, view, antiAliased);
        dc.DrawAsOutput(picture);
    }
    return ShownIn(img);
}

std::unique_ptr<TPixelBitmap> RedPicture(QSize size, std::array<TRPoint, 4> corners) {
    auto picture = std::make_unique<TPixelBitmap>();
    // A solid red image, so ShownIn can tell its pixels from the grey frame. The given corners
    // then replace whatever SetImage set.
    QImage pixels(size, QImage::Format_RGB888);
    pixels.fill(Qt::red);
    EXPECT_TRUE(picture->SetImage(pixels));
    picture->Corners = corners;
    return picture;
}

// Corners run top-left, top-right, bottom-right, bottom-left. Passing l greater than r gives a
// mirrored picture.
std::array<TRPoint, 4> Upright(float l, float t, float r, float b) {
    return {TRPoint{l, t}, TRPoint{r, t}, TRPoint{r, b}, TRPoint{l, b}};
}
} // namespace

// A transform is drawable only if it maps the size's corners to finite, in-range points and is not
// flat. Scaling by 1e6 keeps 8 pixels across (8e6) in range but pushes 9 (9e6) beyond it. A 1e-7
// scale has determinant 1e-14 and counts as flat. The 0.001 in the projective case sits in the
// third column, so w is no longer constant.
TEST(PictureOutputs, ATransformIsDrawableWhenFiniteInvertibleAndInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QTransform t;
        QSizeF size;
        bool drawable;
    } cases[] = {
        {"scaled", QTransform(10, 0, 0, 10, 5, 5), {6, 4}, true},
        {"mirrored and turned", QTransform(0, -3, -2, 0, 100, 100), {6, 4}, true},
        {"sheared", QTransform(1, 0.5, 0.2, 1, 0, 0), {6, 4}, true},
        {"many pixels into one", QTransform(1e-5, 0, 0, 1e-2, 0, 0), {65536, 2}, true},
        {"an entry not a number", QTransform(nan, 0, 0, 1, 0, 0), {6, 4}, false},
        {"an infinite shift", QTransform(1, 0, 0, 1, HUGE_VAL, 0), {6, 4}, false},
        {"flat", QTransform(1, 2, 2, 4, 0, 0), {6, 4}, false},
        {"nearly flat", QTransform(1e-7, 0, 0, 1e-7, 0, 0), {6, 4}, false},
        {"projective", QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1), {6, 4}, false},
        {"a corner beyond the raster range", QTransform(1e6, 0, 0, 1, 0, 0), {9, 4}, false},
        {"just inside the raster range", QTransform(1e6, 0, 0, 1, 0, 0), {8, 4}, true},
        {"no pixels", QTransform(), {0, 4}, false},
    };
    // The case name is printed with any mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(ImageTransformDrawable(c.t, c.size), c.drawable) << c.name;
}

// Flat or out-of-range corners fall back to the frame, and corners that are not numbers draw
// nothing. Each case is drawn both plain and antialiased.
TEST(PictureOutputs, APictureShowsItsPixelsItsFrameOrNothing) {
    const struct {
        const char* name;
        QSize size;
        std::array<TRPoint, 4> corners;
        Shown shown;
    } cases[] = {
        {"upright", {6, 4}, Upright(20, 20, 120, 80), Shown::Pixels},
        {"mirrored", {6, 4}, Upright(120, 20, 20, 80), Shown::Pixels},
        {"one row of 65536 pixels", {65536, 1}, Upright(20, 20, 220, 30), Shown::Pixels},
        {"one column of 65536 pixels", {1, 65536}, Upright(20, 20, 30, 220), Shown::Pixels},
        {"denormal coordinates",
         {6, 4},
         {TRPoint{0, 0}, {120, kDenormal}, {120, 80}, {0, 80}},
         Shown::Pixels},
        {"flat", {6, 4}, Upright(20, 50, 120, 50), Shown::Frame},
        {"a corner beyond any device",
         {6, 4},
         {TRPoint{20, 20}, {1e7f, 20}, {120, 80}, {20, 80}},
         Shown::Frame},
        {"a corner not a number",
         {6, 4},
         {TRPoint{0, 0}, {kNaN, 0}, {300, 200}, {0, 200}},
         Shown::Nothing},
        {"an infinite corner",
         {6, 4},
         {TRPoint{0, 0}, {300, 0}, {300, kInf}, {0, 200}},
         Shown::Nothing},
    };
    for (const auto& c : cases)
        for (bool smooth : {false, true}) {
            // The picture is built anew for each pass, so the two passes never share one object.
            auto picture = RedPicture(c.size, c.corners);
            EXPECT_STREQ(Name(DrawnAt(*picture, 1, smooth)), Name(c.shown))
                << c.name << (smooth ? ", antialiased" : ", plain");
        }
}

TEST(PictureOutputs, TheCrashRecordAndItsNeighboursDrawWithinTheirBounds) {
    // Counts the records the reader accepted. Refused ones are skipped without drawing.
    int read = 0;
    for (const auto& [name, record] : Neighbours()) {
        SCOPED_TRACE(name);
        auto picture = ReadPicture(record, kCrashVersion);
        if (!picture) continue; // refused with a load error: nothing to draw
        ++read;
        // Zooms from 0.1 to 30 push the corner coordinates through small and large device values.
        for (float zoom : {0.1f, 1.f, 7.f, 30.f})
            for (bool smooth : {false, true}) {
                QImage img = Canvas();
                {
                    QPainter p(&img);
                    TView view;
                    view.ZoomX = view.ZoomY = zoom;
                    TDrawContext dc(p, view, smooth);
                    dc.DrawAsOutput(*picture);
                }
                // Nothing lands outside the picture's own rectangle.
                TIRect r;
                // GetScreenRect may throw RangeError. The bounds then stay all zero, no pixel can
                // pass the check, and such a picture must leave the canvas white.
                try {
                    TView view;
                    view.ZoomX = view.ZoomY = zoom;
                    r = picture->GetScreenRect(view);
                } catch (const RangeError&) {
                    r = {};
                }
                for (int y = 0; y < img.height(); ++y) {
                    // Format_RGB32 stores one QRgb per pixel, so a scan line can be compared
                    // directly with qRgb. Right and Bottom are exclusive.
                    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                    for (int x = 0; x < img.width(); ++x)
                        if (line[x] != qRgb(255, 255, 255)) {
                            // ASSERT stops the whole test at the first stray pixel, so one failure
                            // is not repeated across the canvas.
                            ASSERT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
                                << "ink at " << x << ", " << y << " at zoom " << zoom;
                        }
                }
            }
    }
    // Of the 144 records, more than 40 must load, so the drawing checks above actually run.
    EXPECT_GT(read, 40) << "most neighbours are pictures the reader takes";
}

TEST(PictureOutputs, EveryOutputTakesTheNeighbours) {
    // Every picture the reader takes, on one sheet, through every output path.
    TDocument doc;
    // Every record the reader accepts goes onto one 60 x 40 sheet.
    doc.New();
    TSheet& sheet = doc.Sheet(0);
    sheet.SheetWidth = 60;
    sheet.SheetHeight = 40;
    for (const auto& [name, record] : Neighbours())
        if (auto picture = ReadPicture(record, kCrashVersion))
            sheet.Elements.push_back(std::move(picture));
    ASSERT_GT(sheet.Elements.size(), 40u);
    // The sheet keeps ownership, and these are plain pointers into it. Only pictures whose bounds
    // lie within ±1000 go into onSheet, which the EMF path needs below.
    const std::vector<TElement*> all = ElementPointers(sheet.Elements);
    std::vector<TElement*> onSheet;
    for (TElement* e : all) {
        const TRRect b = e->GetBounds();
        if (b.Left >= -1000 && b.Top >= -1000 && b.Right <= 1000 && b.Bottom <= 1000)
            onSheet.push_back(e);
    }
    ASSERT_GT(onSheet.size(), 20u);
    QTemporaryDir dir;
    QString error;

    // Each format is exported plain and antialiased at 300 dpi. Both passes write the same file
    // name, so the second pass overwrites the first.
    for (TExportFormat f : {TExportFormat::PNG, TExportFormat::BMP, TExportFormat::SVG,
                            TExportFormat::EMF, TExportFormat::DXF, TExportFormat::PDF})
        for (bool smooth : {false, true}) {
            TExportOptions o;
            o.Format = f;
            o.Resolution = 300;
            o.AntiAliased = smooth;
            o.SheetElements = &sheet.Elements;
            const QString name = dir.filePath(QStringLiteral("out%1").arg(int(f)));
            // All elements are passed, including those whose corners lie far off.
            const bool written = ExportElements(all, PageRegion(60, 40), o, name, &error);
            if (f == TExportFormat::EMF) {
                // A metafile covers the elements' own rectangle: the far corners make it too
                // large, which the export says; the pictures on the sheet go into one.
                EXPECT_FALSE(written);
                EXPECT_TRUE(error.contains(QStringLiteral("EMF"))) << error.toStdString();
                EXPECT_TRUE(ExportElements(onSheet, PageRegion(60, 40), o, name, &error))
                    << error.toStdString();
            } else {
                EXPECT_TRUE(written) << int(f) << ": " << error.toStdString();
            }
            // For EMF this checks the file written by the second call, with the onSheet elements.
            EXPECT_GT(QFile(name).size(), 0) << int(f);
        }

    // The print and sheet PDF paths and the thumbnail read the sheet's elements, so they must run
    // before TakeAll empties it.
    const std::vector<TPrintItem> items = PrintItemsOf(doc, {0}, {});
    EXPECT_TRUE(PrintItemsToPdf(items, {}, dir.filePath(QStringLiteral("print.pdf")), &error))
        << error.toStdString();
    EXPECT_TRUE(ExportSheetsToPdf(doc, {0}, {}, dir.filePath(QStringLiteral("sheets.pdf")), &error))
        << error.toStdString();
    EXPECT_FALSE(RenderThumbnail(sheet, 256).isNull());

    TEditor view;
    // TakeAll moves ownership from the sheet to the editor, so the sheet no longer holds these
    // elements afterwards.
    for (auto& e : sheet.Elements.TakeAll())
        view.Elements.push_back(std::move(e));
    // SetZoom runs before each SheetImage so the same elements are drawn at three scales.
    for (float zoom : {0.1f, 1.f, 30.f}) {
        view.SetZoom(zoom);
        EXPECT_FALSE(SheetImage(view, {400, 300}).isNull());
    }
}
