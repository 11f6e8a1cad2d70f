// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "shape_test_util.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <zlib.h>

namespace {
// Adds no setup of its own; it only groups the picture tests under one fixture name.
class BitmapTest : public ::testing::Test {};

// A small picture whose pixels all differ, so turns and mirrors show.
QImage Pattern(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    // The pixels are always built at 32 bits and only then converted at the end, so every
    // requested format starts from the same colours.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 5, (x * 7 + y * 13) % 256));
    return img.convertToFormat(format);
}

// Sets the corners clockwise from the top left, C0 top left, C1 top right, C2 bottom right, C3
// bottom left, so C0 and C2 are opposite. A refused image fails the calling test, but the picture
// is still returned.
std::unique_ptr<TPixelBitmap> Picture(const QImage& img, TRRect at = {0, 0, 300, 200}) {
    auto b = std::make_unique<TPixelBitmap>();
    EXPECT_TRUE(b->SetImage(img));
    b->Corners = {TRPoint{at.Left, at.Top}, TRPoint{at.Right, at.Top}, TRPoint{at.Right, at.Bottom},
                  TRPoint{at.Left, at.Bottom}};
    return b;
}

// Reads four bytes as a little-endian unsigned number. Each byte goes through quint8 so a signed
// char cannot spread its sign bits. For example, 15 CD 5B 07 gives 0x075BCD15, which is 123456789.
quint32 LE32(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

// The buffer of expected bytes is an upper limit, and uncompress writes the real length back into
// len. Inflated data larger than the limit does not return Z_OK, so the expectation fails.
QByteArray Uncompress(const QByteArray& stream, size_t expected) {
    QByteArray out(qsizetype(expected), '\0');
    uLongf len = uLongf(expected);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                         reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
              Z_OK);
    out.resize(qsizetype(len));
    return out;
}

// A zlib stream of any content at any level.
QByteArray Zlib(const QByteArray& content, int level = 9) {
    // compressBound gives the largest output compress2 can make for this input, so the buffer
    // always fits. At level 0 the stream holds stored blocks only.
    QByteArray out(qsizetype(compressBound(uLong(content.size()))), '\0');
    uLongf len = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &len,
              reinterpret_cast<const Bytef*>(content.constData()), uLong(content.size()), level);
    out.resize(qsizetype(len));
    return out;
}

// The count is written as given and may disagree with the BMP's size; the load-error cases depend
// on that.
QByteArray WithLength(const QByteArray& bmp, qint32 n) {
    return Bytes([&](TStreamWriter& w) {
        w.WriteI32(n);
        w.WriteBytes(bmp);
    });
}

// Writes one upright 30 x 20 rectangle from the origin, C0 (0, 0) to C2 (30, 20), for the
// hand-built records.
void WriteCorners(TStreamWriter& w) {
    for (TRPoint p : {TRPoint{0, 0}, TRPoint{30, 0}, TRPoint{30, 20}, TRPoint{0, 20}})
        WritePoint(w, p.X, p.Y);
}

// Both sides are converted to 32 bits first, so a 24-bit and a 32-bit copy of the same picture
// count as equal.
bool SamePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Red goes in the low byte and blue in the high byte, so 0x0000FF below means pure red and
// 0xFF0000 means pure blue.
qint32 At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}
} // namespace

TEST_F(BitmapTest, RecordHoldsABmpFileInAZlibStream) {
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "BMPZLib on" : "BMPZLib off");
        auto pic = Picture(Pattern(5, 3, QImage::Format_RGB888));
        pic->ImageId = 123456789;
        // The second argument is the history mode tested further down, and the third switches the
        // zlib compression.
        const QByteArray saved = SaveRecord(*pic, false, compressed);
        // The stream is everything after the 23 bytes before the corners and the 32 bytes of the
        // four corner points, minus the 4-byte image identity at the end.
        const QByteArray stream = saved.mid(23 + 32, saved.size() - 23 - 32 - 4);
        // In zlib's header, 0x78 means deflate with a 32 KiB window. Flag byte 0x01 is expected in
        // both modes.
        EXPECT_EQ(quint8(stream[0]), 0x78);
        EXPECT_EQ(quint8(stream[1]), 0x01);
        // In a deflate block header, the low three bits 001 mean the final block, stored without
        // compression.
        if (!compressed) EXPECT_EQ(quint8(stream[2]) & 7, 1) << "a final stored block";
        // A 5 x 3 BMP is far below 4096 bytes, so the limit only guards against a runaway length.
        const QByteArray content = Uncompress(stream, 4096);
        const quint32 n = LE32(content, 0);
        // Stops here on a mismatch, because the later slices rely on the length.
        ASSERT_EQ(qsizetype(n) + 4, content.size()) << "int32 length, then exactly that much";
        EXPECT_EQ(content.mid(4, 2), QByteArray("BM"));
        EXPECT_EQ(content.mid(4), pic->StoredBmp());
        EXPECT_EQ(LE32(saved, saved.size() - 4), 123456789u);

        std::unique_ptr<TPixelBitmap> back = LoadRecord<TPixelBitmap>(saved);
        // Saving the loaded copy must give the same bytes. The comparison is in hex so a failure
        // shows readable bytes.
        EXPECT_EQ(SaveRecord(*back, false, compressed).toHex(), saved.toHex());
        EXPECT_TRUE(SamePixels(back->Image(), pic->Image()));
        EXPECT_EQ(back->ImageId, 123456789);
        EXPECT_EQ(back->Corners, pic->Corners);
    }
}

// The record does not store the stream's size. The reader has to stop exactly where the zlib
// stream ends, and the identity and trailing byte prove nothing was read ahead.
TEST_F(BitmapTest, ReadingConsumesExactlyTheStream) {
    const QByteArray bmp = EncodeBmp(Pattern(4, 4, QImage::Format_RGB888));
    // Level 0 makes stored blocks, while 1 and 9 make compressed blocks of different layout; all
    // three must end in the same place.
    for (int level : {0, 1, 9}) {
        const QByteArray bytes = Bytes([&](TStreamWriter& w) {
            WriteShapeHeader(w);
            WriteCorners(w);
            w.WriteBytes(Zlib(WithLength(bmp, qint32(bmp.size())), level));
            w.WriteI32(4711);
            w.WriteU8(0xEE); // what follows the record
        });
        TPixelBitmap pic;
        TStreamReader r(bytes);
        pic.LoadFromStream(r);
        EXPECT_EQ(pic.ImageId, 4711) << "level " << level;
        // The marker byte after the identity must come next, and nothing may remain after it.
        EXPECT_EQ(r.ReadU8(), 0xEE) << "level " << level;
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(pic.StoredBmp(), bmp);
    }
}

TEST_F(BitmapTest, BrokenPictureDataIsALoadError) {
    const QByteArray bmp = EncodeBmp(Pattern(4, 4));
    QByteArray notBmp = bmp;
    notBmp[0] = 'X';
    // Offsets 18 and 22 hold the BMP width and height. The same three low bytes are written into
    // both. The fourth byte of each keeps the source's zero, since a side of 4 needs only one
    // byte.
    QByteArray huge = bmp; // 100000 x 100000 pixels claimed
    huge[18] = huge[22] = char(0xA0);
    huge[19] = huge[23] = char(0x86);
    huge[20] = huge[24] = 0x01;
    // Only used to make a valid stream cut in half.
    const QByteArray good = Zlib(WithLength(bmp, qint32(bmp.size())));
    struct Case {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"length above the inflated data", Zlib(WithLength(bmp, qint32(bmp.size()) + 1))},
        {"length below the inflated data", Zlib(WithLength(bmp, qint32(bmp.size()) - 1))},
        {"negative length", Zlib(WithLength(bmp, -5))},
        {"length of a gigantic picture", Zlib(WithLength(bmp, 0x7FFFFFF0))},
        {"no length at all", Zlib(QByteArray("\x01\x02", 2))},
        {"stream cut short", good.left(good.size() / 2)},
        {"not a zlib stream", QByteArray(40, 'x')},
        {"content is no BMP", Zlib(WithLength(notBmp, qint32(notBmp.size())))},
        {"BMP claims too many pixels", Zlib(WithLength(huge, qint32(huge.size())))},
        {"BMP file cut short", Zlib(WithLength(bmp.left(60), 60))},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Bytes([&](TStreamWriter& w) {
            WriteShapeHeader(w);
            WriteCorners(w);
            w.WriteBytes(c.stream);
            // An identity follows every broken stream, so a failure comes from the picture data
            // and not from running out of bytes.
            w.WriteI32(1);
        });
        TPixelBitmap pic;
        TStreamReader r(bytes);
        EXPECT_THROW(pic.LoadFromStream(r), LoadError) << c.name;
    }
    // An empty picture is stored as length 0 and reads back empty.
    TPixelBitmap empty;
    // An empty picture must round-trip: a null image, and the same bytes when saved again.
    const QByteArray saved = SaveRecord(empty);
    std::unique_ptr<TPixelBitmap> back = LoadRecord<TPixelBitmap>(saved);
    EXPECT_TRUE(back->Image().isNull());
    EXPECT_EQ(SaveRecord(*back), saved);
}

TEST_F(BitmapTest, OlderRecordsReadByTheirRules) {
    const QImage img = Pattern(6, 4, QImage::Format_RGB888);
    const QByteArray bmp = EncodeBmp(img);
    QByteArray jpeg;
    {
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        // The JPEG is encoded at quality 100 from a 32-bit pattern.
        ASSERT_TRUE(Pattern(6, 4).save(&buf, "JPEG", 100));
    }
    struct Case {
        const char* name;
        int version;
        QByteArray bytes;
        TRPoint c0, c2;
    } cases[] = {
        {"59: rounded rectangle and a BMP file",
         59,
         Bytes([&](TStreamWriter& w) {
             WriteShapeHeader(w);
             // A version 59 record holds a rectangle as four floats: left, top, right, bottom. The
             // expected corners show them rounded to the nearest whole number, with halves going
             // to the even one: 10.4 to 10, 20.6 to 21, 70.5 to 70 and 41.5 to 42.
             for (float v : {10.4f, 20.6f, 70.5f, 41.5f})
                 w.WriteF32(v);
             // Here the BMP file follows with no length in front, so the reader must find its end
             // from the BMP itself.
             w.WriteBytes(bmp);
         }),
         {10, 21},
         {70, 42}},
        {"65: BMP file",
         65,
         Bytes([&](TStreamWriter& w) {
             WriteShapeHeader(w);
             WriteCorners(w);
             // At version 65, a format byte comes first: 0 is followed by a bare BMP file.
             w.WriteU8(0);
             w.WriteBytes(bmp);
         }),
         {0, 0},
         {30, 20}},
        {"65: JPEG data",
         65,
         Bytes([&](TStreamWriter& w) {
             WriteShapeHeader(w);
             WriteCorners(w);
             // Format 1 is followed by a 32-bit count and that many bytes of JPEG data.
             w.WriteU8(1);
             w.WriteI32(qint32(jpeg.size()));
             w.WriteBytes(jpeg);
         }),
         {0, 0},
         {30, 20}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        // A marker byte after the picture shows whether the reader took exactly the record.
        bytes.append(char(0x5A));
        TPixelBitmap pic;
        TStreamReader r(bytes);
        r.Version = c.version;
        pic.LoadFromStream(r);
        EXPECT_EQ(r.ReadU8(), 0x5A) << c.name << ": nothing after the picture is taken";
        EXPECT_EQ(pic.Corners[0], c.c0) << c.name;
        EXPECT_EQ(pic.Corners[2], c.c2) << c.name;
        // The old formats give an upright rectangle, so C1 takes its x from C2 and its y from C0.
        EXPECT_EQ(pic.Corners[1], (TRPoint{c.c2.X, c.c0.Y})) << c.name;
        EXPECT_EQ(pic.Image().size(), QSize(6, 4)) << c.name;
        // Stored at 24 bits whatever the source, the JPEG included.
        EXPECT_EQ(pic.BitsPerPixel(), 24) << c.name;
        EXPECT_GE(pic.ImageId, 0) << c.name << ": a fresh identity";
        EXPECT_LT(pic.ImageId, 999999999) << c.name;
        // Written again, it is a version 80 record that reads back the same.
        const QByteArray saved = SaveRecord(pic);
        std::unique_ptr<TPixelBitmap> back = LoadRecord<TPixelBitmap>(saved);
        EXPECT_TRUE(SamePixels(back->Image(), pic.Image())) << c.name;
    }
    // The stored pixels of the first two cases are the original BMP file.
    std::unique_ptr<TPixelBitmap> pic = LoadRecord<TPixelBitmap>(cases[1].bytes, 65);
    EXPECT_EQ(pic->StoredBmp(), bmp);
    EXPECT_TRUE(SamePixels(pic->Image(), img));
}

TEST_F(BitmapTest, HistoryModeLeavesThePixelsOut) {
    auto pic = Picture(Pattern(8, 8));
    pic->ImageId = 77;
    const QByteArray saved = SaveRecord(*pic, true);
    // The size is the header, the corners and the identity only, with no stream and no length for
    // the pixels.
    EXPECT_EQ(saved.size(), 23 + 32 + 4);
    // The third argument reads in history mode, which expects no pixel data.
    std::unique_ptr<TPixelBitmap> back = LoadRecord<TPixelBitmap>(saved, 80, true);
    EXPECT_TRUE(back->Image().isNull());
    EXPECT_EQ(back->ImageId, 77);
    // The pixels come back from outside the record, here the original's image.
    back->RestoreImage(pic->Image());
    EXPECT_EQ(back->ImageId, 77) << "the cached image keeps its identity";
    // Once restored, a normal save is the same as the original's save.
    EXPECT_EQ(SaveRecord(*back), SaveRecord(*pic));
}

TEST_F(BitmapTest, ImportedFilesAreReadByTheirExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the path even when opening fails, so a failed write shows up as a failed load in the
    // cases.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    auto encoded = [](const QImage& img, const char* format) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, format);
        return b;
    };
    const QByteArray bmp32 = EncodeBmp(Pattern(7, 5, QImage::Format_RGB32));
    // Offset 28 holds the BMP bit count in its low 16 bits.
    ASSERT_EQ(LE32(bmp32, 28) & 0xFFFF, 32u) << "the fixture is a 32-bit BMP";
    const QByteArray jpeg = encoded(Pattern(7, 5), "JPEG");
    const QByteArray png = encoded(Pattern(7, 5), "PNG");
    // A header that promises 100 000 rows the file does not hold.
    QByteArray tall = bmp32;
    // The four bytes at offset 22 set the height.
    tall[22] = char(0xA0), tall[23] = char(0x86), tall[24] = char(0x01), tall[25] = 0;
    // Sides of two thousand million pixels at 15 640 bits each: no file is that large.
    QByteArray impossible = bmp32;
    // Both the width and the height become the largest positive 32-bit number, written
    // little-endian.
    for (int at : {18, 22}) impossible.replace(at, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    // Offset 28 is the bit count again.
    impossible.replace(28, 2, QByteArray("\x18\x3D", 2));
    // 27 bytes whose header has a size no BMP header has: the reader made 14662 x 1952 pixels
    // of them.
    const QByteArray unknown = QByteArray::fromHex("424dae0000000000000000476105493a4900463960f80100180000");
    struct Case {
        const char* name;
        QString file;
        bool ok;
    } cases[] = {
        {"32-bit .bmp", write("a.bmp", bmp32), true},
        {".BMP in capitals", write("b.BMP", bmp32), true},
        {".Bmp mixed", write("c.Bmp", bmp32), true},
        {".jpg", write("d.jpg", jpeg), true},
        {"JPEG content named .bmp is no bitmap", write("e.bmp", jpeg), false},
        {"BMP content named .jpg is no JPEG", write("f.jpg", bmp32), false},
        {"other formats by their content", write("g.png", png), true},
        {"garbage", write("h.png", QByteArray(100, 'x')), false},
        {"a bitmap cut short", write("i.bmp", bmp32.left(bmp32.size() - 4)), false},
        {"rows promised but missing, found by content", write("j.dat", tall), false},
        {"a header of impossible size", write("k.bmp", impossible), false},
        {"a header of no known size", write("l.bmp", unknown), false},
        {"a file that ends within the headers", write("m.bmp", bmp32.left(27)), false},
        {"missing file", dir.filePath("none.bmp"), false},
    };
    // The extensions .bmp and .jpg choose their reader in any letter case, and a file whose
    // content does not match that reader is refused. Other extensions are read by their content.
    for (const Case& c : cases) {
        TPixelBitmap pic;
        EXPECT_EQ(pic.LoadImageFile(c.file), c.ok) << c.name;
        // A refused file must leave the picture without an image.
        if (!c.ok) {
            EXPECT_TRUE(pic.Image().isNull()) << c.name;
            continue;
        }
        EXPECT_EQ(pic.Image().size(), QSize(7, 5)) << c.name;
        // Each accepted file, the 32-bit BMP included, is held and stored at 24 bits.
        EXPECT_EQ(pic.Image().format(), QImage::Format_RGB888) << c.name << ": held at 24 bits";
        EXPECT_EQ(pic.BitsPerPixel(), 24) << c.name << ": stored at 24 bits";
    }
    TPixelBitmap pic;
    ASSERT_TRUE(pic.LoadImageFile(cases[0].file));
    EXPECT_TRUE(SamePixels(pic.Image(), Pattern(7, 5)));
    // The BMP stored after the 32-bit import decodes as 24-bit.
    EXPECT_EQ(DecodeBmp(pic.StoredBmp()).format(), QImage::Format_RGB888);
}

// A paletted file may bring fewer colours than its pixels use: the picture keeps what the file
// shows, and a saved and reloaded picture shows the same.
TEST_F(BitmapTest, AnImportWithTooFewPaletteColoursKeepsItsLook) {
    // Both helpers write numbers little-endian, as BMP fields are.
    auto u32 = [](quint32 v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(b, 4);
    };
    auto u16 = [](quint16 v) {
        const char b[2] = {char(v), char(v >> 8)};
        return QByteArray(b, 2);
    };
    struct Case {
        const char* name;
        quint16 bits;
        int rowBytes;
    } cases[] = {{"1 bit, one colour", 1, 4}, {"8 bits, one colour", 8, 8}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 x 5 pixels, all of colour 0, which is red 0, green 5, blue 0.
        const QByteArray pixels(c.rowBytes * 5, '\0');
        // The fields in order are: "BM", file size, a reserved 0, and pixel offset 58, which is 14
        // + 40 header bytes + one 4-byte palette entry. Then come header size 40, width 7, height
        // 5, 1 plane, the bit count, no compression, the pixel byte count, 2835 pixels per metre
        // each way, 1 colour used and 0 important. Last comes the single palette entry, in BMP's
        // blue, green, red, reserved order.
        const QByteArray bmp = QByteArray("BM") + u32(58 + pixels.size()) + u32(0) + u32(58) + u32(40) + u32(7) +
                               u32(5) + u16(1) + u16(c.bits) + u32(0) + u32(pixels.size()) +
                               u32(2835) + u32(2835) + u32(1) + u32(0) +
                               QByteArray("\0\x05\0\0", 4) + pixels;
        const QString file = dir.filePath(QStringLiteral("few.bmp"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bmp);
        }
        TPixelBitmap pic;
        ASSERT_TRUE(pic.LoadImageFile(file));
        // The middle pixel, colour index 0, must show the palette colour.
        EXPECT_EQ(pic.Image().pixel(3, 2), qRgb(0, 5, 0));
        // After a save and reload, the pixels must still show what the import showed.
        auto back = LoadRecord<TPixelBitmap>(SaveRecord(pic));
        EXPECT_EQ(back->Image().pixel(3, 2), qRgb(0, 5, 0));
        EXPECT_TRUE(SamePixels(back->Image(), pic.Image()));
    }
}

TEST_F(BitmapTest, TransparentPartsOfAnImportLieOnWhite) {
    // The first pixel is fully transparent and the second is opaque red.
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    img.setPixel(1, 0, qRgba(255, 0, 0, 255));
    TPixelBitmap pic;
    ASSERT_TRUE(pic.SetImage(img));
    EXPECT_EQ(pic.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(pic.Image().pixel(1, 0), qRgb(255, 0, 0));
}

TEST_F(BitmapTest, ReduceResolution) {
    struct Case {
        const char* name;
        int w, h;
        double factor;
        bool possible;
        int w2, h2;
    } cases[] = {
        {"1.414 from 100 x 80", 100, 80, 1.414, true, 71, 57},
        {"49 pixels wide is too small", 49, 200, 2, false, 49, 200},
        {"49 pixels high is too small", 200, 49, 2, false, 200, 49},
        {"less than 10 pixels gained on both sides", 100, 100, 1.1, false, 100, 100},
        {"one side gains enough", 200, 60, 1.1, true, 182, 55},
        {"halves go to even: 125 / 2 = 62", 125, 50, 2, true, 62, 25},
        {"no factor", 100, 100, 0, false, 100, 100},
    };
    // Sides are divided by the factor and rounded, with halves to even: 100 / 1.414 = 70.7 gives
    // 71, and 125 / 2 = 62.5 gives 62. A side under 50 is refused. Gaining 9 pixels on each side
    // is refused, but 18 on one side is enough. A factor of 0 is refused.
    for (const Case& c : cases) {
        auto pic = Picture(Pattern(c.w, c.h, QImage::Format_RGB888));
        pic->ImageId = 5;
        const auto corners = pic->Corners;
        // With false, the call only reports whether a reduction is possible.
        EXPECT_EQ(pic->ReduceResolution(false, c.factor), c.possible) << c.name;
        EXPECT_EQ(pic->Image().size(), QSize(c.w, c.h)) << c.name << ": a test changes nothing";
        EXPECT_EQ(pic->ReduceResolution(true, c.factor), c.possible) << c.name;
        EXPECT_EQ(pic->Image().size(), QSize(c.w2, c.h2)) << c.name;
        // The picture keeps its place: only the pixel count changes, never the corners.
        EXPECT_EQ(pic->Corners, corners) << c.name;
        // The identity changes exactly when the pixels do.
        EXPECT_EQ(pic->ImageId != 5, c.possible) << c.name;
        EXPECT_EQ(DecodeBmp(pic->StoredBmp()).size(), QSize(c.w2, c.h2)) << c.name;
    }
    // Averaging: a fine chequer board reduces to grey.
    QImage board(100, 100, QImage::Format_RGB888);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    auto pic = Picture(board);
    ASSERT_TRUE(pic->ReduceResolution(true, 2));
    // A reduction by 2 averages black and white neighbours, so each pixel should land near mid
    // grey.
    EXPECT_NEAR(qGray(pic->Image().pixel(25, 25)), 128, 20);
}

TEST_F(BitmapTest, NormalizeKeepsTheCentreAndRestoresTheAspect) {
    auto pic = Picture(Pattern(200, 100));
    pic->Corners = {TRPoint{0, 0}, TRPoint{300, 0}, TRPoint{300, 300}, TRPoint{0, 300}};
    // A horizontal shear at the origin moves C3 and C2 sideways, so C0 C1 keeps its length of 300
    // while C0 C3 grows.
    pic->ShearAt({0, 0}, 0.3, 0);
    const TRPoint c = pic->Centre();
    pic->Normalize(297, 210);
    // W = 300 and H = |C0 C3| > 300 after the shear, so W < H and H becomes W / 2.
    EXPECT_NEAR(Distance(pic->Corners[0], pic->Corners[1]), 300, 1e-3);
    EXPECT_NEAR(Distance(pic->Corners[0], pic->Corners[3]), 150, 1e-3);
    EXPECT_NEAR(pic->Centre().X, c.X, 1e-3);
    EXPECT_NEAR(pic->Centre().Y, c.Y, 1e-3);
    EXPECT_EQ(pic->Corners[0].Y, pic->Corners[1].Y) << "upright";

    // Wider than high: the width follows the height. The centre is kept on the sheet.
    auto wide = Picture(Pattern(200, 100), {-900, 100, 100, 300});
    wide->Normalize(50, 50);
    // The wide case is 1000 x 200 units; the height 200 is kept, and the 2 : 1 pixels make the
    // width 400.
    EXPECT_NEAR(Distance(wide->Corners[0], wide->Corners[1]), 400, 1e-3);
    EXPECT_NEAR(Distance(wide->Corners[0], wide->Corners[3]), 200, 1e-3);
    // The centre starts at (-400, 200). Only its x comes out changed, to 0.
    ExpectNear(wide->Centre(), {0, 200}, 1e-3, "centre clamped to x = 0");
}

TEST_F(BitmapTest, RotatePixelsTurnsAQuarterClockwise) {
    auto pic = Picture(Pattern(3, 2, QImage::Format_RGB888), {0, 0, 300, 200});
    const QImage old = pic->Image();
    pic->ImageId = 1;
    // The 3 x 2 picture becomes 2 x 3. Its corners turn around the same centre (150, 100), so the
    // 300 x 200 frame becomes 200 x 300, from (50, -50) to (250, 250).
    pic->RotatePixels90();
    const QImage& img = pic->Image();
    ASSERT_EQ(img.size(), QSize(2, 3));
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
    EXPECT_EQ(img.pixel(1, 0), old.pixel(0, 0)) << "top-left to top-right";
    EXPECT_EQ(img.pixel(1, 2), old.pixel(2, 0)) << "top-right to bottom-right";
    EXPECT_EQ(img.pixel(0, 0), old.pixel(0, 1)) << "bottom-left to top-left";
    EXPECT_NE(pic->ImageId, 1);
    ExpectNear(pic->Corners[0], {50, -50}, 1e-3, "C0");
    ExpectNear(pic->Corners[2], {250, 250}, 1e-3, "C2");
    EXPECT_TRUE(SamePixels(DecodeBmp(pic->StoredBmp()), img));
}

TEST_F(BitmapTest, LightenRaisesEveryChannelAt32Bits) {
    QImage img(2, 1, QImage::Format_RGB888);
    img.setPixel(0, 0, qRgb(250, 10, 0));
    img.setPixel(1, 0, qRgb(100, 255, 3));
    auto pic = Picture(img);
    pic->ImageId = 1;
    // Each channel gains 5 and stops at 255: 250 becomes 255, and 3 becomes 8.
    pic->Lighten(5);
    EXPECT_EQ(pic->Image().pixel(0, 0), qRgb(255, 15, 5));
    EXPECT_EQ(pic->Image().pixel(1, 0), qRgb(105, 255, 8));
    // A lightened picture is stored at 32 bits, and that survives a save and reload.
    EXPECT_EQ(pic->BitsPerPixel(), 32);
    EXPECT_NE(pic->ImageId, 1);
    std::unique_ptr<TPixelBitmap> back = LoadRecord<TPixelBitmap>(SaveRecord(*pic));
    EXPECT_EQ(back->Image().pixel(0, 0), qRgb(255, 15, 5));
    EXPECT_EQ(back->BitsPerPixel(), 32);
}

TEST_F(BitmapTest, ResolutionFigures) {
    auto pic = Picture(Pattern(300, 100, QImage::Format_Indexed8), {0, 0, 508, 254});
    // 300 pixels over 508 units give 150, and 100 pixels over 254 units give 100. These figures
    // fit 254 units to the inch.
    EXPECT_EQ(pic->HorizontalDpi(), 150);
    EXPECT_EQ(pic->VerticalDpi(), 100);
    EXPECT_EQ(pic->BitsPerPixel(), 8);
    // Memory is one byte per pixel at 8 bits, and 16 x 8 / 8 = 16 bytes at 1 bit.
    EXPECT_EQ(pic->MemoryBytes(), 300 * 100);
    auto mono = Picture(Pattern(16, 8).convertToFormat(QImage::Format_Mono));
    EXPECT_EQ(mono->BitsPerPixel(), 1);
    EXPECT_EQ(mono->MemoryBytes(), 16);
    TPixelBitmap empty;
    EXPECT_EQ(empty.HorizontalDpi(), 0);
    EXPECT_EQ(empty.BitsPerPixel(), 0);
}

TEST_F(BitmapTest, PlacedInTheMiddleOfTheView) {
    auto pic = Picture(Pattern(200, 100));
    // The 2 : 1 picture gets half the view's width, 500 x 250, centred in the view.
    pic->PlaceInView({0, 0, 1000, 1000});
    ExpectNear(pic->Corners[0], {250, 375}, 1e-3, "C0");
    ExpectNear(pic->Corners[2], {750, 625}, 1e-3, "C2");
    // In a flat view the height limits instead: half of 200 is 100, and the aspect makes the width
    // 200.
    pic->PlaceInView({0, 0, 1000, 200});
    EXPECT_NEAR(Distance(pic->Corners[0], pic->Corners[3]), 100, 1e-3) << "half the height";
    EXPECT_NEAR(Distance(pic->Corners[0], pic->Corners[1]), 200, 1e-3);
}

TEST_F(BitmapTest, DrawnOntoItsCornersInBothModes) {
    QImage red(4, 2, QImage::Format_RGB888);
    red.fill(qRgb(255, 0, 0));
    red.setPixel(0, 0, qRgb(0, 0, 255)); // marks the top-left corner
    auto pic = Picture(red, {20, 20, 100, 60});
    // Turning the 80 x 40 frame a quarter turn about its centre (60, 40) gives bounds 40 wide and
    // 80 high.
    pic->RotateAt({60, 40}, 3.14159265358979323846 / 2); // a quarter turn on the screen
    for (bool smooth : {false, true}) {
        QImage img(120, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        TDrawContext dc(p, TView{}, smooth);
        pic->Draw(dc);
        p.end();
        const char* mode = smooth ? "antialiased" : "plain";
        const TRRect b = pic->GetBounds();
        EXPECT_NEAR(b.Width(), 40, 1e-3) << mode;
        EXPECT_NEAR(b.Height(), 80, 1e-3) << mode;
        // The centre of the drawing must be red.
        EXPECT_EQ(At(img, 60, 40), 0x0000FF) << mode;
        // Upright stretching would put the blue corner pixel here.
        EXPECT_EQ(At(img, 45, 10), 0x0000FF) << mode << ": turned, not stretched upright";
        // This point lies outside the turned bounds, so it must stay white.
        EXPECT_EQ(At(img, 30, 40), clWhite) << mode;
        // The blue corner pixel went where C0 went.
        const QPointF c0(pic->Corners[0].X, pic->Corners[0].Y);
        // The probe is 1/16 of the way from C0 towards C2, so it lands inside the picture's first
        // pixel.
        const QPointF inward = (QPointF(pic->Corners[2].X, pic->Corners[2].Y) - c0) / 16;
        const QPoint probe = (c0 + inward).toPoint();
        EXPECT_EQ(At(img, probe.x(), probe.y()), 0xFF0000) << mode;
    }
}

TEST_F(BitmapTest, HitsInsideTheCornersOnly) {
    auto pic = Picture(Pattern(4, 4), {0, 0, 100, 100});
    // A 45° turn makes a diamond whose corners lie 70.71 from the centre, for example the left
    // corner at (-20.71, 50).
    pic->RotateAt({50, 50}, 3.14159265358979323846 / 4);
    const TView view;
    EXPECT_TRUE(pic->HitPoint(view, {50, 50}));
    EXPECT_TRUE(pic->HitPoint(view, {50, 0}));
    EXPECT_FALSE(pic->HitPoint(view, {5, 5})) << "the corner of the bounds lies outside";
    // With true, a rectangle holding the whole diamond counts as a hit.
    EXPECT_TRUE(pic->HitRect(view, {-30, -30, 130, 130}, true));
    // With false, a rectangle hits only when the diamond's outline crosses it.
    EXPECT_TRUE(pic->HitRect(view, {40, -40, 60, 10}, false)) << "across the top corner";
    EXPECT_FALSE(pic->HitRect(view, {40, 40, 60, 60}, false)) << "inside, crossing no edge";
    EXPECT_FALSE(pic->HitRect(view, {0, 0, 8, 8}, false));
    TRPoint p{-19, 49};
    // The point (-19, 49) lies about 1.7 from the left corner and is moved onto it.
    EXPECT_TRUE(pic->SnapToPoint(view, p));
    ExpectNear(p, {-20.71f, 50}, 0.01, "snapped to the left corner");
}
