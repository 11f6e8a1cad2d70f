// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/pixelbitmap.h"

#include "elements/renderer.h"
#include "elements/elementdump.h"
#include "elements/pointtransform.h"
#include "elements/registers.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <zlib.h>


namespace {
// BMP file header (14 bytes) and BITMAPINFOHEADER (40 bytes) sizes.
constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
// A BMP of the largest picture at 32 bits, with headers and a full palette.
constexpr qint64 kMaxBmpBytes = kMaxBitmapPixels * 4 + 4096;

// Little-endian; the caller makes sure at + 1 lies inside b.
quint16 U16(const QByteArray& b, int at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
// Little-endian four bytes; the caller makes sure at + 3 lies inside b.
qint32 I32(const QByteArray& b, int at) {
    return qint32(quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
                  quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24);
}
void PutU16(char* p, quint16 v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
// Written byte by byte, so the result is little-endian on any machine.
void PutI32(char* p, qint32 v) {
    const quint32 u = quint32(v);
    for (int i = 0; i < 4; ++i)
        p[i] = char((u >> (8 * i)) & 0xFF);
}

bool Is32Bit(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

// Whether every pixel of a paletted image has its colour in the palette. A file may bring
// fewer colours than its pixels use; the stored form could not say what those pixels show.
bool PaletteComplete(const QImage& image) {
    const int colours = int(image.colorCount());
    // A 1-bit image needs exactly two colours.
    if (image.depth() == 1) return colours == 2;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (line[x] >= colours) return false;
    }
    return true;
}

// The held form of new pixels: 32-bit and exotic formats become 24 bits, transparency on white;
// so do paletted images whose palette lacks colours their pixels use.
QImage HeldForm(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
        if (!PaletteComplete(image)) return image.convertToFormat(QImage::Format_RGB888);
        return image;
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
        return image;
    case QImage::Format_MonoLSB:
        if (!PaletteComplete(image)) return image.convertToFormat(QImage::Format_RGB888);
        // MonoLSB is held as Mono, whose byte layout EncodeBmp copies row by row.
        return image.convertToFormat(QImage::Format_Mono);
    default:
        break;
    }
    // Any other format without alpha becomes 24 bits.
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB888);
    QImage white(image.size(), QImage::Format_RGB32);
    // The resolution is carried over, so HorizontalDpi and the BMP header keep it.
    white.setDotsPerMeterX(image.dotsPerMeterX());
    white.setDotsPerMeterY(image.dotsPerMeterY());
    white.fill(Qt::white);
    QPainter p(&white);
    p.drawImage(0, 0, image);
    p.end();
    return white.convertToFormat(QImage::Format_RGB888);
}

// open marks a successful init, so inflateEnd (deflateEnd below) runs only on a stream that was
// set up, even when an exception leaves early.
struct TInflater {
    z_stream z{};
    bool open = false;
    ~TInflater() {
        if (open) inflateEnd(&z);
    }
};

struct TDeflater {
    z_stream z{};
    bool open = false;
    ~TDeflater() {
        if (open) deflateEnd(&z);
    }
};

TScreenPolygon CornerPolygon(const TView& view, const std::array<TRPoint, 4>& c) {
    // The four corners in order, as a screen polygon for the hit tests.
    return ToScreen(view, TRPointArray(c.begin(), c.end()));
}
} // namespace

// ------------------------------------------------------------------------------------ BMP files

QByteArray EncodeBmp(const QImage& source) {
    // A null image gives an empty array, which callers treat as failure.
    if (source.isNull()) return {};
    QImage image = source;
    int bits = 24;
    QList<QRgb> palette;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        image = image.convertToFormat(QImage::Format_Mono);
        bits = 1;
        palette = image.colorTable();
        // A Mono image without exactly two colours is written as black and white.
        if (palette.size() != 2) palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        break;
    case QImage::Format_Indexed8:
        bits = 8;
        palette = image.colorTable();
        // A BMP palette holds 1..256 entries; anything else is written as 24 bits.
        if (palette.isEmpty() || palette.size() > 256) {
            image = image.convertToFormat(QImage::Format_RGB888);
            bits = 24;
            palette.clear();
        }
        break;
    case QImage::Format_Grayscale8:
        bits = 8;
        // Grey levels are written as 8-bit indices into a 256-step grey ramp.
        for (int i = 0; i < 256; ++i)
            palette.push_back(qRgb(i, i, i));
        break;
    case QImage::Format_RGB888:
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        bits = 32;
        break;
    default:
        // Every other format is written as 24 bits.
        image = image.convertToFormat(QImage::Format_RGB888);
        break;
    }
    const qint64 w = image.width(), h = image.height();
    // Rows are padded to whole 4-byte words. Example: width 10 at 24 bits is 240 bits, giving (240
    // + 31) / 32 = 8 words, so 32 bytes.
    const qint64 stride = ((w * bits + 31) / 32) * 4;
    const qint64 offBits = kFileHeader + kInfoHeader + qint64(palette.size()) * 4;
    const qint64 total = offBits + stride * h;
    // The header's size fields are 32-bit, so larger files are refused with an empty array.
    if (total > INT_MAX) return {};
    QByteArray out(qsizetype(total), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    PutI32(p + 2, qint32(total));
    PutI32(p + 10, qint32(offBits));
    PutI32(p + 14, kInfoHeader);
    PutI32(p + 18, qint32(w));
    // A positive height means bottom-up rows, so image row y is written at file row h − 1 − y.
    PutI32(p + 22, qint32(h)); // bottom-up rows
    PutU16(p + 26, 1);
    PutU16(p + 28, quint16(bits));
    PutI32(p + 30, 0); // BI_RGB
    PutI32(p + 34, qint32(stride * h));
    PutI32(p + 38, image.dotsPerMeterX());
    PutI32(p + 42, image.dotsPerMeterY());
    // The colour count equals the palette written below, 0 for 24 and 32 bits.
    PutI32(p + 46, qint32(palette.size()));
    PutI32(p + 50, 0);
    char* pal = p + kFileHeader + kInfoHeader;
    for (QRgb c : palette) {
        pal[0] = char(qBlue(c));
        pal[1] = char(qGreen(c));
        pal[2] = char(qRed(c));
        pal[3] = 0;
        pal += 4;
    }
    for (qint64 y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(int(y));
        char* dst = p + offBits + (h - 1 - y) * stride;
        switch (bits) {
        case 1:
            // Only the used bytes are copied; the row padding keeps the zeros the array was
            // created with.
            std::memcpy(dst, src, size_t((w + 7) / 8));
            break;
        case 8:
            std::memcpy(dst, src, size_t(w));
            break;
        case 32:
            // RGB32 lies in memory as B, G, R, A on little-endian machines, as BMP wants it.
            for (qint64 x = 0; x < w; ++x) {
                // Each channel is taken by qRed, qGreen, qBlue and qAlpha, so the written order
                // does not depend on how the scanline lies in memory.
                const QRgb c = reinterpret_cast<const QRgb*>(src)[x];
                dst[4 * x] = char(qBlue(c));
                dst[4 * x + 1] = char(qGreen(c));
                dst[4 * x + 2] = char(qRed(c));
                dst[4 * x + 3] = char(qAlpha(c));
            }
            break;
        default:
            // RGB888 rows are R, G, B; BMP wants B, G, R.
            for (qint64 x = 0; x < w; ++x) {
                dst[3 * x] = char(src[3 * x + 2]);
                dst[3 * x + 1] = char(src[3 * x + 1]);
                dst[3 * x + 2] = char(src[3 * x]);
            }
            break;
        }
    }
    return out;
}

QImage DecodeBmp(const QByteArray& bmp) {
    // At least the file header plus the 12-byte core header.
    if (bmp.size() < kFileHeader + 12 || bmp[0] != 'B' || bmp[1] != 'M') return {};
    const qint32 infoSize = I32(bmp, 14);
    qint64 w, h;
    int bits;
    // The core header holds 16-bit sides and bit count at other offsets than the larger headers.
    if (infoSize == 12) {
        w = U16(bmp, 18);
        h = U16(bmp, 20);
        bits = U16(bmp, 24);
    } else if (infoSize >= 16 && bmp.size() >= kFileHeader + 16) {
        w = I32(bmp, 18);
        h = I32(bmp, 22);
        bits = U16(bmp, 28);
    } else {
        return {};
    }
    // A negative height marks top-down rows; only the size matters for the checks.
    w = std::llabs(w);
    h = std::llabs(h);
    if (w == 0 || h == 0 || w * h > kMaxBitmapPixels) return {};
    // Uncompressed rows must all be there: the reader would give a picture cut short as whole.
    const qint32 compression = infoSize >= 20 && bmp.size() >= 34 ? I32(bmp, 30) : 0;
    if (compression == 0 || compression == 3) {
        const qint64 offBits = quint32(I32(bmp, 10));
        // Example: width 100 at 8 bits gives a 100-byte stride, so 50 rows need offBits + 5000
        // bytes.
        const qint64 stride = ((w * bits + 31) / 32) * 4;
        if (bits == 0 || offBits + stride * h > bmp.size()) return {};
    }
    QBuffer buffer;
    buffer.setData(bmp);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Autodetection is off, so the data is only ever read as BMP.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) return {};
    // The result matches the stored bit depth. 4-bit pictures may come back in another format and
    // then go through HeldForm.
    switch (bits) {
    case 1:
        return image.format() == QImage::Format_Mono ? image
                                                     : image.convertToFormat(QImage::Format_Mono);
    case 4:
    case 8:
        return image.format() == QImage::Format_Indexed8 ? image : HeldForm(image);
    case 32:
        return Is32Bit(image.format()) ? image : image.convertToFormat(QImage::Format_RGB32);
    default:
        return image.convertToFormat(QImage::Format_RGB888);
    }
}

// ----------------------------------------------------------------------------- zlib streams

QByteArray CompressBitmapData(const QByteArray& bmp, bool compressed) {
    TDeflater d;
    // Z_BEST_SPEED when compressing, otherwise stored blocks with no compression.
    if (deflateInit(&d.z, compressed ? Z_BEST_SPEED : Z_NO_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    d.open = true;
    char prefix[4];
    // A 4-byte little-endian length goes first; InflateBitmapData reads it before the BMP.
    PutI32(prefix, qint32(bmp.size()));
    // Room for the length prefix and the BMP in one go.
    QByteArray out(qsizetype(deflateBound(&d.z, uLong(bmp.size()) + 4)), '\0');
    d.z.next_out = reinterpret_cast<Bytef*>(out.data());
    d.z.avail_out = uInt(out.size());
    d.z.next_in = reinterpret_cast<Bytef*>(prefix);
    d.z.avail_in = 4;
    // The prefix is fed without flushing, so it and the BMP form one stream finished by the loop
    // below.
    if (deflate(&d.z, Z_NO_FLUSH) != Z_OK) throw std::bad_alloc();
    d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bmp.constData()));
    d.z.avail_in = uInt(bmp.size());
    int r;
    do {
        r = deflate(&d.z, Z_FINISH);
        // Under Z_FINISH, these answers mean the output is full: the buffer doubles and deflate
        // continues where it stopped.
        if (r == Z_OK || r == Z_BUF_ERROR) {
            // deflateBound promises room; grow anyway rather than cut the stream.
            const qsizetype used = out.size() - qsizetype(d.z.avail_out);
            out.resize(out.size() * 2);
            d.z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            d.z.avail_out = uInt(out.size() - used);
        }
    } while (r != Z_STREAM_END);
    // Trimmed to the bytes actually written.
    out.resize(qsizetype(d.z.total_out));
    return out;
}

QByteArray InflateBitmapData(TStreamReader& s) {
    TInflater inf;
    const qint64 start = s.Pos();
    // avail_in is a uInt, so at most UINT_MAX bytes are offered.
    const qint64 available = std::min<qint64>(s.Remaining(), UINT_MAX);
    // Inflates straight from the reader's buffer without consuming; Skip at the end advances by
    // what zlib used.
    inf.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.Data().constData() + start));
    inf.z.avail_in = uInt(available);
    if (inflateInit(&inf.z) != Z_OK) throw std::bad_alloc();
    inf.open = true;

    auto fail = [&](const char* what) {
        // The error position is the start plus the compressed bytes consumed so far.
        throw LoadError(QStringLiteral("picture data: %1").arg(QLatin1String(what)),
                        start + qint64(inf.z.total_in));
    };
    // Inflates into out[from, out.size()); returns inflate's answer.
    auto run = [&](char* out, qint64 room) {
        inf.z.next_out = reinterpret_cast<Bytef*>(out);
        inf.z.avail_out = uInt(room);
        int r = Z_OK;
        while (inf.z.avail_out > 0) {
            r = inflate(&inf.z, Z_NO_FLUSH);
            if (r == Z_STREAM_END) break;
            if (r == Z_MEM_ERROR) throw std::bad_alloc();
            // Z_BUF_ERROR here means no progress could be made: the input ran out.
            if (r != Z_OK) fail(r == Z_BUF_ERROR ? "stream cut short" : "not a zlib stream");
        }
        return r;
    };

    char prefix[4];
    int r = run(prefix, 4);
    // The stream ended before its four length bytes.
    if (inf.z.avail_out != 0) fail("no length");
    const qint32 n = qint32(quint32(quint8(prefix[0])) | quint32(quint8(prefix[1])) << 8 |
                            quint32(quint8(prefix[2])) << 16 | quint32(quint8(prefix[3])) << 24);
    // A negative length or one beyond the largest possible BMP is refused before any allocation.
    if (n < 0 || n > kMaxBmpBytes) fail("impossible length");

    // The length is not trusted for the allocation: the buffer grows with what really arrives.
    QByteArray bmp;
    qint64 produced = 0;
    // A length of 0 skips the loop and yields an empty array, which readZlibImage loads as a
    // picture without pixels.
    while (produced < n && r != Z_STREAM_END) {
        if (produced == bmp.size())
            bmp.resize(qsizetype(std::min<qint64>(n, std::max<qint64>(2 * bmp.size(), 1 << 16))));
        r = run(bmp.data() + produced, bmp.size() - produced);
        // Bytes filled so far, measured from the end of the buffer back by the room left.
        produced = bmp.size() - qint64(inf.z.avail_out);
    }
    if (produced < n) fail("shorter than its length");
    // All n bytes have arrived: the stream must now end without giving one more byte.
    if (r != Z_STREAM_END) {
        char extra;
        inf.z.next_out = reinterpret_cast<Bytef*>(&extra);
        inf.z.avail_out = 1;
        r = inflate(&inf.z, Z_NO_FLUSH);
        // Fails when the stream does not end here, or when it wrote the extra byte.
        if (r != Z_STREAM_END || inf.z.avail_out == 0) fail("longer than its length");
    }
    // Advances the reader by exactly the compressed bytes used, leaving it at what follows the
    // stream.
    s.Skip(qint64(inf.z.total_in));
    return bmp;
}

// -------------------------------------------------------------------------------- TPixelBitmap

TPixelBitmap::TPixelBitmap() : TElement(etPixelBitmap) {}

qint32 TPixelBitmap::NewImageId() {
    // A random id in the range IdentityRandom gives for 999999999.
    return qint32(IdentityRandom(999999999));
}

void TPixelBitmap::setPixels(QImage image, QByteArray bmp) {
    m_image = std::move(image);
    m_bmp = std::move(bmp);
    // The cached device image belongs to the old pixels; PrepareDrawing converts the new ones.
    m_device = QImage();
}

bool TPixelBitmap::SetImage(const QImage& image) {
    // Refused before any conversion: a null image or more pixels than kMaxBitmapPixels.
    if (image.isNull() || qint64(image.width()) * image.height() > kMaxBitmapPixels) return false;
    QImage held = HeldForm(image);
    QByteArray bmp = EncodeBmp(held);
    if (bmp.isEmpty()) return false;
    setPixels(std::move(held), std::move(bmp));
    // Every new set of pixels gets a new id.
    ImageId = NewImageId();
    return true;
}

void TPixelBitmap::RestoreImage(const QImage& image) {
    if (image.isNull()) {
        setPixels(QImage(), QByteArray());
        return;
    }
    // Unlike SetImage, the image is kept in its own format and ImageId is left as it is. If
    // encoding fails, the bitmap has no pixels.
    QByteArray bmp = EncodeBmp(image);
    setPixels(bmp.isEmpty() ? QImage() : image, std::move(bmp));
}

namespace {
// A BMP file that ends before its headers, or an uncompressed one before its pixels do, or
// whose header has no size a BMP header has: the reader would make the missing rows up, from a
// file of a few bytes as large a picture as its header names.
bool bmpCutShort(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray h = f.read(kFileHeader + kInfoHeader);
    // Not a BMP: left for the reader to judge.
    if (!h.startsWith("BM")) return false; // no BMP: the reader judges
    // Too short to hold even the header-size field.
    if (h.size() < kFileHeader + 4) return true;
    const qint64 info = quint32(I32(h, kFileHeader));
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (info == 12) { // the old core header: 16-bit sides
        if (h.size() < kFileHeader + 12) return true;
        width = U16(h, 18);
        height = U16(h, 20);
        bits = U16(h, 24);
    } else if (info >= kInfoHeader && info <= 124) {
        if (h.size() < kFileHeader + kInfoHeader) return true;
        width = std::abs(qint64(I32(h, 18)));
        height = std::abs(qint64(I32(h, 22)));
        bits = U16(h, 28);
        compression = quint32(I32(h, 30));
    } else {
        return true;
    }
    // The file ends inside its own header.
    if (f.size() < kFileHeader + info) return true;
    // Run-length data has no fixed size; 3 and 6 are uncompressed with colour masks.
    if (compression != 0 && compression != 3 && compression != 6) return false;
    const qint64 offset = quint32(I32(h, 10));
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    // A size beyond any file ends before its pixels as well.
    if (height > 0 && rowBytes > (std::numeric_limits<qint64>::max() - offset) / height)
        return true;
    // Example: offset 54, 32-byte rows and 10 rows need a file of at least 374 bytes.
    return f.size() < offset + rowBytes * height;
}
} // namespace

bool TPixelBitmap::LoadImageFile(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) return false;
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    QByteArray format;
    // BMP and JPEG suffixes fix the format; any other file is judged by its content.
    if (suffix == QLatin1String("BMP"))
        format = "bmp";
    else if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG"))
        format = "jpeg";
    QImageReader reader(fileName, format);
    if (format.isEmpty())
        reader.setDecideFormatFromContent(true);
    else
        reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxBitmapPixels) return false;
    // Only BMP files get the cut-short check.
    if (reader.format() == "bmp" && bmpCutShort(fileName)) return false;
    return SetImage(reader.read());
}

void TPixelBitmap::setUpright(TRPoint c, double width, double height) {
    const float l = float(c.X - width / 2), r = float(c.X + width / 2);
    const float t = float(c.Y - height / 2), b = float(c.Y + height / 2);
    // Corner order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left. Centre, the DPI
    // methods and Draw rely on it.
    Corners = {TRPoint{l, t}, TRPoint{r, t}, TRPoint{r, b}, TRPoint{l, b}};
}

void TPixelBitmap::PlaceInView(const TRRect& visible) {
    const TRRect v = NormalizedRect(visible);
    const TRPoint c{(v.Left + v.Right) / 2, (v.Top + v.Bottom) / 2};
    // At least 1, so an empty image cannot divide by zero.
    const double w = std::max(m_image.width(), 1), h = std::max(m_image.height(), 1);
    // Fits the picture into half the view in the tighter direction. Example: a 400×300 view and a
    // 100×50 image give f = min(2, 3) = 2, so 200×100.
    const double f = std::min(v.Width() / 2.0 / w, v.Height() / 2.0 / h);
    setUpright(c, w * f, h * f);
}

TRPoint TPixelBitmap::Centre() const {
    // The midpoint of the top and bottom edge midpoints, which is the centre of any parallelogram.
    return Midpoint(Midpoint(Corners[0], Corners[1]), Midpoint(Corners[3], Corners[2]));
}

bool TPixelBitmap::ReduceResolution(bool apply, double factor) {
    const int w = m_image.width(), h = m_image.height();
    // !(factor > 0) also catches NaN.
    if (!(factor > 0) || !std::isfinite(factor)) return false;
    const double fw = RoundHalfEven(w / factor), fh = RoundHalfEven(h / factor);
    // Pictures 49 pixels or smaller on a side are not reduced, nor when neither side would shrink
    // by more than 10. Example: 100×100 with factor 1.1 gives 91, refused; 1.2 gives 83, accepted.
    if (w <= 49 || h <= 49 || (fw >= w - 10 && fh >= h - 10)) return false;
    if (fw < 1 || fh < 1) return false;
    // With apply false, only whether a reduction would happen is reported.
    if (!apply) return true;
    // Area-averaging reduction; palette pictures come back as 24 bits.
    QImage copy = m_image.convertToFormat(QImage::Format_RGB32)
                      .scaled(int(fw), int(fh), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (copy.isNull()) return false;
    copy.setDotsPerMeterX(m_image.dotsPerMeterX());
    copy.setDotsPerMeterY(m_image.dotsPerMeterY());
    // 32-bit pictures stay 32-bit; all others come back as 24 bits.
    if (!Is32Bit(m_image.format())) copy = copy.convertToFormat(QImage::Format_RGB888);
    QByteArray bmp = EncodeBmp(copy);
    setPixels(std::move(copy), std::move(bmp));
    ImageId = NewImageId();
    return true;
}

void TPixelBitmap::Normalize(double sheetWidthMm, double sheetHeightMm) {
    // W is the top edge and H the left edge.
    double W = Distance(Corners[0], Corners[1]);
    double H = Distance(Corners[0], Corners[3]);
    if (!m_image.isNull()) {
        const double a = double(m_image.width()) / m_image.height();
        // The shorter side is kept and the other matched to the pixels' aspect ratio. Example: W
        // 200, H 100 and a 300×100 image give W = 300.
        if (W >= H)
            W = H * a;
        else
            H = W / a;
    }
    TRPoint c = Centre();
    // The centre is held within 0 .. sheet size × 10 on each axis.
    c.X = float(std::clamp(double(c.X), 0.0, std::max(sheetWidthMm * 10, 0.0)));
    c.Y = float(std::clamp(double(c.Y), 0.0, std::max(sheetHeightMm * 10, 0.0)));
    // The result is upright: any rotation or shear is dropped.
    setUpright(c, W, H);
}

void TPixelBitmap::RotatePixels90() {
    const TRPoint c = Centre();
    // Swapped: after the quarter turn, the new top edge is as long as the old left edge.
    const double width = Distance(Corners[0], Corners[3]);
    const double height = Distance(Corners[0], Corners[1]);
    if (!m_image.isNull()) {
        // A quarter turn clockwise on the screen (y grows downwards).
        QImage turned = m_image.transformed(QTransform().rotate(90));
        // transformed may change the format; the old one is restored, indexed pictures with their
        // own colour table.
        if (turned.format() != m_image.format()) {
            turned = m_image.format() == QImage::Format_Indexed8
                         ? turned.convertToFormat(QImage::Format_Indexed8, m_image.colorTable())
                         : turned.convertToFormat(m_image.format());
        }
        // The resolutions swap along with the sides.
        turned.setDotsPerMeterX(m_image.dotsPerMeterY());
        turned.setDotsPerMeterY(m_image.dotsPerMeterX());
        QByteArray bmp = EncodeBmp(turned);
        setPixels(std::move(turned), std::move(bmp));
    }
    // The id changes even when there are no pixels.
    ImageId = NewImageId();
    setUpright(c, width, height);
}

void TPixelBitmap::Lighten(int amount) {
    if (!m_image.isNull()) {
        // Works in RGB32, so palette and 24-bit pictures come back 32-bit. A negative amount
        // darkens, and each channel stays within 0..255.
        QImage image = m_image.convertToFormat(QImage::Format_RGB32);
        auto up = [amount](int v) { return std::clamp(v + amount, 0, 255); };
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(up(qRed(line[x])), up(qGreen(line[x])), up(qBlue(line[x])));
        }
        QByteArray bmp = EncodeBmp(image);
        setPixels(std::move(image), std::move(bmp));
    }
    ImageId = NewImageId();
}

int TPixelBitmap::HorizontalDpi() const {
    // Pixels across the top edge per 254 world units of its length; a zero-length edge gives 0.
    const double d = Distance(Corners[0], Corners[1]) / 254;
    return d > 0 ? int(std::min(RoundHalfEven(m_image.width() / d), double(INT_MAX))) : 0;
}

int TPixelBitmap::VerticalDpi() const {
    const double d = Distance(Corners[0], Corners[3]) / 254;
    return d > 0 ? int(std::min(RoundHalfEven(m_image.height() / d), double(INT_MAX))) : 0;
}

int TPixelBitmap::BitsPerPixel() const {
    int bits = 0;
    // The bit count lies at offset 24 in a core header and at 28 in larger ones.
    if (m_bmp.size() >= 30) bits = I32(m_bmp, 14) == 12 ? U16(m_bmp, 24) : U16(m_bmp, 28);
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return bits;
    default:
        // Any other count, or no BMP at all, reports 0.
        return 0;
    }
}

qint64 TPixelBitmap::MemoryBytes() const {
    // From the held image's size and the BMP's bit depth, not from the BMP's byte count.
    return qint64(m_image.width()) * m_image.height() * BitsPerPixel() / 8;
}

// ------------------------------------------------------------------------------- operations

bool TPixelBitmap::HitPoint(const TView& view, QPoint screen) const {
    return PointInPolygon(QPointF(screen), CornerPolygon(view, Corners));
}

bool TPixelBitmap::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return PolygonHitsRect(CornerPolygon(view, Corners), rect, enclose);
}

void TPixelBitmap::AddOutline(const TView& view, QPainterPath& path) const {
    path.moveTo(view.ToDevice(Corners[0]));
    for (int i = 1; i < 4; ++i)
        path.lineTo(view.ToDevice(Corners[i]));
    path.closeSubpath();
}

void TPixelBitmap::PrepareDrawing(const TDrawContext&) {
    // Converted once and cached until setPixels clears it.
    if (m_device.isNull() && !m_image.isNull())
        m_device = m_image.convertToFormat(
            m_image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

void TPixelBitmap::Draw(TDrawContext& dc) {
    if (!Visible || !dc.NeedsDrawing(GetScreenRect(dc.View))) return;
    for (const TRPoint& c : Corners)
        if (!std::isfinite(c.X) || !std::isfinite(c.Y)) throw RangeError(); // no place to show
    QPainter& p = dc.Painter;
    if (!m_image.isNull()) {
        if (m_device.isNull()) {
            // A prepared picture has converted its image (nothing may be written while other
            // threads draw).
            Q_ASSERT(!dc.Prepared);
            if (!dc.Prepared) PrepareDrawing(dc);
        }
        // Both renderers map the image rectangle onto the corners, so turned, sheared and
        // mirrored pictures look the same on the screen, on paper and in exports.
        const QPointF c0 = dc.View.WorldToScreen(Corners[0]);
        const QPointF c1 = dc.View.WorldToScreen(Corners[1]);
        const QPointF c3 = dc.View.WorldToScreen(Corners[3]);
        const double w = m_device.width(), h = m_device.height();
        // Maps pixel (0,0) to corner 0, (w,0) to corner 1 and (0,h) to corner 3; corner 2 follows
        // as a parallelogram.
        const QTransform t((c1.x() - c0.x()) / w, (c1.y() - c0.y()) / w, (c3.x() - c0.x()) / h,
                           (c3.y() - c0.y()) / h, c0.x(), c0.y());
        // When the mapping is refused, drawing falls through to the frame below.
        if (ImageTransformDrawable(t * p.deviceTransform(), m_device.size())) {
            TPainterSave saved(p);
            p.setTransform(t, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform, dc.AntiAliased);
            p.drawImage(QPointF(0, 0), m_device);
            return;
        }
    }
    // A picture whose pixels are missing, or cannot be mapped onto its corners (flat, or too
    // large for the device), still shows where it is.
    QPainterPath frame;
    AddOutline(dc.View, frame);
    // A grey frame of width 0 along the four corners.
    p.strokePath(frame, LinePen(dc, 0x808080, 0, 0));
}

void TPixelBitmap::MoveBy(TRPoint v) {
    MovePoints(Corners, v);
}
void TPixelBitmap::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoints(Corners, c, fx, fy);
}
void TPixelBitmap::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoints(Corners, c, sx, sy);
}
void TPixelBitmap::RotateAt(TRPoint c, double radians) {
    RotatePoints(Corners, c, radians);
}
void TPixelBitmap::MirrorX(TRPoint axis) {
    MirrorPointsX(Corners, axis);
}
void TPixelBitmap::MirrorY(TRPoint axis) {
    MirrorPointsY(Corners, axis);
}

TRRect TPixelBitmap::GetBounds() const {
    return NormalizedRect(BoundsOf(TRPointArray(Corners.begin(), Corners.end())));
}

bool TPixelBitmap::SnapToPoint(const TView& view, TRPoint& p) const {
    if (view.Modes.SuspendElementSnap) return false;
    const TRPointArray corners(Corners.begin(), Corners.end());
    const int i = NearestPoint(p, corners);
    // Only the nearest corner is tried; SnapWithin decides whether it is close enough.
    return i >= 0 && SnapWithin(view, p, corners[size_t(i)], 0);
}

void TPixelBitmap::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    // Pointers into Corners, so snapping code moves the corners themselves.
    for (TRPoint& c : Corners)
        points.push_back(&c);
}

void TPixelBitmap::SaveToStream(TStreamWriter& s) const {
    SaveHeader(s);
    for (const TRPoint& c : Corners) {
        s.WriteF32(c.X);
        s.WriteF32(c.Y);
    }
    // Pixels are left out when WithoutPixels is set; the reader must use the same setting.
    if (!s.WithoutPixels) s.WriteBytes(CompressBitmapData(m_bmp, s.CompressPixels));
    // The id follows the pixel data, as LoadFromStream expects.
    s.WriteI32(ImageId);
}

void TPixelBitmap::readBmpFile(TStreamReader& s) {
    const qint64 at = s.Pos();
    // Needs at least the file header and a core header.
    if (s.Remaining() < kFileHeader + 12) s.Fail(QStringLiteral("picture: no BMP file"));
    const QByteArray head = s.Data().mid(qsizetype(at), kFileHeader);
    if (head[0] != 'B' || head[1] != 'M') s.Fail(QStringLiteral("picture: no BMP file"));
    // The BMP's total size, from bytes 2..5 of its file header.
    const qint64 size = quint32(I32(head, 2));
    if (size < kFileHeader + 12 || size > s.Remaining())
        s.Fail(QStringLiteral("picture: BMP size %1 does not fit").arg(size));
    // Reads exactly the declared size, leaving the reader at what follows the BMP.
    QByteArray bmp = s.ReadBytes(size);
    QImage image = DecodeBmp(bmp);
    if (image.isNull()) throw LoadError(QStringLiteral("picture: unreadable BMP"), at);
    setPixels(std::move(image), std::move(bmp));
}

void TPixelBitmap::readZlibImage(TStreamReader& s) {
    const qint64 at = s.Pos();
    QByteArray bmp = InflateBitmapData(s);
    // An empty payload loads as a picture without pixels.
    if (bmp.isEmpty()) {
        setPixels(QImage(), QByteArray());
        return;
    }
    QImage image = DecodeBmp(bmp);
    if (image.isNull()) throw LoadError(QStringLiteral("picture: unreadable BMP"), at);
    setPixels(std::move(image), std::move(bmp));
}

void TPixelBitmap::LoadFromStream(TStreamReader& s) {
    LoadHeader(s);
    const int v = VersionOf(s);
    // From version 60, four free corners. Older files hold left, top, right and bottom, which are
    // rounded and made upright.
    if (v >= 60) {
        for (TRPoint& c : Corners) {
            c.X = s.ReadF32();
            c.Y = s.ReadF32();
        }
    } else {
        float r[4];
        for (float& f : r)
            f = float(RoundHalfEven(s.ReadF32()));
        Corners = {TRPoint{r[0], r[1]}, TRPoint{r[2], r[1]}, TRPoint{r[2], r[3]},
                   TRPoint{r[0], r[3]}};
    }
    // The JPEG flag byte exists only in versions 60..69; && keeps it from being read otherwise.
    const bool jpeg = v >= 60 && v < 70 && s.ReadU8() != 0;
    if (!s.WithoutPixels) {
        // Version 70 and later use the zlib form; a JPEG flag means length-prefixed JPEG data;
        // otherwise a plain BMP file follows.
        if (v >= 70) {
            readZlibImage(s);
        } else if (jpeg) {
            const qint64 at = s.Pos();
            const qint32 length = s.ReadI32();
            if (length < 0 || length > s.Remaining())
                s.Fail(QStringLiteral("picture: JPEG length %1 does not fit").arg(length));
            const QByteArray data = s.ReadBytes(length);
            QBuffer buffer;
            buffer.setData(data);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            reader.setAutoDetectImageFormat(false);
            const QSize size = reader.size();
            QImage image;
            // The pixel limit is checked from the JPEG header before decoding.
            if (size.isValid() && qint64(size.width()) * size.height() <= kMaxBitmapPixels)
                image = reader.read();
            if (image.isNull()) throw LoadError(QStringLiteral("picture: unreadable JPEG"), at);
            // Held and re-encoded as BMP, so the next save writes BMP data instead of JPEG.
            image = HeldForm(image);
            QByteArray bmp = EncodeBmp(image);
            setPixels(std::move(image), std::move(bmp));
        } else {
            readBmpFile(s);
        }
    }
    // Only version 70 and later store the id, after the pixels; older pictures get a new one.
    ImageId = v >= 70 ? s.ReadI32() : NewImageId();
}

bool TPixelBitmap::DumpTypeFields(QJsonObject& out) const {
    QJsonArray corners;
    for (const TRPoint& c : Corners)
        corners.append(DumpPoint(c));
    out.insert(QStringLiteral("Corners"), corners);
    out.insert(QStringLiteral("ImageId"), ImageId);
    QJsonObject image;
    image.insert(QStringLiteral("Width"), m_image.width());
    image.insert(QStringLiteral("Height"), m_image.height());
    image.insert(QStringLiteral("BitsPerPixel"), BitsPerPixel());
    image.insert(QStringLiteral("BmpBytes"), qint64(m_bmp.size()));
    image.insert(
        QStringLiteral("BmpSha1"),
        QString::fromLatin1(QCryptographicHash::hash(m_bmp, QCryptographicHash::Sha1).toHex()));
    image.insert(QStringLiteral("HorizontalDpi"), HorizontalDpi());
    image.insert(QStringLiteral("VerticalDpi"), VerticalDpi());
    out.insert(QStringLiteral("Image"), image);
    return true;
}
