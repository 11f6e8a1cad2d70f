// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/rasterwriter.h"

#include <QIODevice>
#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <zlib.h>

extern "C" {
#include <jpeglib.h>
}

// Defined out of line so the class's vtable lives in this file; the writers below override its
// methods.
TRasterWriter::~TRasterWriter() = default;

namespace {

// True when every byte reached the device. Zero bytes count as written without touching the
// device. A short write fails, as does -1.
bool writeAll(QIODevice& out, const char* data, qint64 n) {
    return n == 0 || out.write(data, n) == n;
}
bool writeAll(QIODevice& out, const QByteArray& b) {
    return writeAll(out, b.constData(), b.size());
}

// Converts dots per inch to the dots per metre that PNG and BMP store, rounded to nearest: 300 dpi
// gives 300 / 0.0254 = 11811.02, so 11811.
int dotsPerMeter(int dpi) {
    return int(dpi / 0.0254 + 0.5);
}

// These append v as four or two bytes in a fixed byte order: PNG wants big-endian, BMP
// little-endian.
void putU32Be(QByteArray& b, quint32 v) {
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}
void putU32Le(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void putU16Le(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

// ---------------------------------------------------------------------------------------------

class TPngWriter : public TRasterWriter {
public:
    // transparent selects RGBA output; key is the colour whose pixels become fully transparent.
    TPngWriter(bool transparent, QRgb key) : m_alpha(transparent), m_key(key) {}
    // deflateEnd runs only when deflateInit succeeded, since a stream that was never initialised
    // must not be ended.
    ~TPngWriter() override {
        if (m_zReady) deflateEnd(&m_z);
    }

    // Writes the signature, IHDR and pHYs at once and prepares the deflate stream. The image data
    // follows as IDAT chunks, which Rows and End emit each time the 64 KiB output buffer fills.
    // Begin must come first: it sets the row width and sizes both buffers.
    bool Begin(QIODevice& out, QSize size, int dpi) override {
        m_width = size.width();
        QByteArray header;
        putU32Be(header, quint32(size.width()));
        putU32Be(header, quint32(size.height()));
        header.append(char(8));               // bits per sample
        header.append(char(m_alpha ? 6 : 2)); // RGBA or RGB
        header.append(3, '\0');               // deflate, adaptive filters, no interlace
        QByteArray density;
        putU32Be(density, quint32(dotsPerMeter(dpi)));
        putU32Be(density, quint32(dotsPerMeter(dpi)));
        density.append(char(1)); // per metre
        if (deflateInit(&m_z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
        m_zReady = true;
        // One filter byte plus 3 or 4 bytes per pixel: width 100 in RGBA gives 401 bytes.
        m_row.resize(1 + qsizetype(m_width) * (m_alpha ? 4 : 3));
        m_pending.resize(kChunk);
        return writeAll(out, QByteArray("\x89PNG\r\n\x1A\n", 8)) && chunk(out, "IHDR", header) &&
               chunk(out, "pHYs", density);
    }

    // Each row is built as filter byte 0 followed by R, G, B (and A) per pixel, then fed to
    // deflate at once, so only one uncompressed row is held.
    bool Rows(QIODevice& out, const QImage& band) override {
        for (int y = 0; y < band.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            uchar* p = reinterpret_cast<uchar*>(m_row.data());
            *p++ = 0; // filter: none
            for (int x = 0; x < m_width; ++x) {
                const QRgb c = line[x];
                // The pixel's own alpha is forced to FF before the comparison, so only its RGB
                // decides. A match gets alpha 0; every other pixel gets 255.
                const bool clear = m_alpha && (c | 0xFF000000) == m_key;
                *p++ = uchar(qRed(c));
                *p++ = uchar(qGreen(c));
                *p++ = uchar(qBlue(c));
                if (m_alpha) *p++ = clear ? 0 : 255;
            }
            if (!compress(out, m_row, Z_NO_FLUSH)) return false;
        }
        return true;
    }

    // Z_FINISH drains what deflate still holds, the partly filled buffer becomes a last IDAT, and
    // IEND closes the file; IEND must be the final chunk.
    bool End(QIODevice& out) override {
        return compress(out, QByteArray(), Z_FINISH) && flushPending(out) &&
               chunk(out, "IEND", QByteArray());
    }

private:
    static constexpr qsizetype kChunk = 1 << 16;

    // A chunk is length, four-byte type, data, then a CRC-32 over type and data but not the
    // length, hence the offset of 4 and the size + 4.
    bool chunk(QIODevice& out, const char* type, const QByteArray& data) {
        QByteArray b;
        b.reserve(data.size() + 12);
        putU32Be(b, quint32(data.size()));
        b.append(type, 4);
        b.append(data);
        const uLong crc = crc32(crc32(0, nullptr, 0),
                                reinterpret_cast<const Bytef*>(b.constData() + 4), uInt(data.size() + 4));
        putU32Be(b, quint32(crc));
        return writeAll(out, b);
    }

    // Turns the bytes deflate has produced so far (up to 65536) into one IDAT chunk and resets the
    // buffer. An empty buffer writes no chunk.
    bool flushPending(QIODevice& out) {
        const qsizetype used = kChunk - qsizetype(m_z.avail_out);
        if (used == 0) return true;
        const bool ok = chunk(out, "IDAT", QByteArray(m_pending.constData(), used));
        m_z.next_out = reinterpret_cast<Bytef*>(m_pending.data());
        m_z.avail_out = uInt(kChunk);
        return ok;
    }

    // Feeds in to deflate and ships the 64 KiB output buffer as an IDAT whenever it fills.
    // Z_BUF_ERROR only means no progress was possible and is not fatal. With Z_NO_FLUSH it returns
    // once all input is taken, and deflate may keep output back. With Z_FINISH it loops until the
    // stream ends.
    bool compress(QIODevice& out, const QByteArray& in, int flush) {
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        m_z.avail_in = uInt(in.size());
        // The output buffer is attached on first use; after that only flushPending moves it.
        if (!m_outReady) {
            m_z.next_out = reinterpret_cast<Bytef*>(m_pending.data());
            m_z.avail_out = uInt(kChunk);
            m_outReady = true;
        }
        for (;;) {
            const int r = deflate(&m_z, flush);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return false;
            if (m_z.avail_out == 0 && !flushPending(out)) return false;
            if (flush == Z_FINISH ? r == Z_STREAM_END : m_z.avail_in == 0) return true;
        }
    }

    bool m_alpha;
    QRgb m_key;
    int m_width = 0;
    z_stream m_z{};
    bool m_zReady = false;
    bool m_outReady = false;
    QByteArray m_row;
    QByteArray m_pending; // the IDAT chunk being filled
};

// ---------------------------------------------------------------------------------------------

qint64 bmpRowBytes(int width, bool blackWhite) {
    // Rows are padded to a multiple of 4 bytes. In 1 bit, width 10 gives (10 + 31) / 32 * 4 = 4
    // bytes. In 24 bit, width 10 gives (30 + 3) / 4 * 4 = 32 bytes, two of them padding.
    return blackWhite ? (qint64(width) + 31) / 32 * 4 : (qint64(width) * 3 + 3) / 4 * 4;
}

class TBmpWriter : public TRasterWriter {
public:
    explicit TBmpWriter(bool blackWhite) : m_bw(blackWhite) {}
    // Asks the caller for the last band first; Rows then walks each band from its bottom row.
    bool BottomUp() const override { return true; }

    // BMP sizes are known up front, so the whole header is written at once: the 14-byte file
    // header, the 40-byte info header and, for 1 bit, an 8-byte palette of two entries. Pixel data
    // therefore starts at byte 54 or 62.
    bool Begin(QIODevice& out, QSize size, int dpi) override {
        m_width = size.width();
        const qint64 fileSize = BmpFileSize(size, m_bw);
        const quint32 offset = 14 + 40 + (m_bw ? 8 : 0);
        QByteArray h;
        h.append("BM", 2);
        putU32Le(h, quint32(fileSize));
        putU32Le(h, 0);
        putU32Le(h, offset);
        putU32Le(h, 40);
        putU32Le(h, quint32(size.width()));
        putU32Le(h, quint32(size.height())); // positive: rows from the bottom up
        putU16Le(h, 1);
        putU16Le(h, m_bw ? 1 : 24);
        putU32Le(h, 0); // no compression
        // Size of the pixel data alone: the file size less headers and palette.
        putU32Le(h, quint32(fileSize - offset));
        putU32Le(h, quint32(dotsPerMeter(dpi)));
        putU32Le(h, quint32(dotsPerMeter(dpi)));
        // Colours used: the two palette entries for 1 bit, 0 for 24 bit, which has no palette.
        putU32Le(h, m_bw ? 2 : 0);
        putU32Le(h, 0);
        // Palette entries are blue, green, red, reserved. Index 0 is white and index 1 is black,
        // matching the bits Rows sets for dark pixels.
        if (m_bw) h.append("\xFF\xFF\xFF\0\0\0\0\0", 8); // 0 white, 1 black
        // Zero-filled so the padding at the end of each row stays zero; 24-bit rows only overwrite
        // their first width * 3 bytes.
        m_row.fill('\0', bmpRowBytes(m_width, m_bw));
        return writeAll(out, h);
    }

    bool Rows(QIODevice& out, const QImage& band) override {
        for (int y = band.height() - 1; y >= 0; --y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            uchar* p = reinterpret_cast<uchar*>(m_row.data());
            // 1-bit rows are cleared each time because bits are only ever set, most significant
            // first: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
            if (m_bw) {
                std::fill(p, p + m_row.size(), uchar(0));
                for (int x = 0; x < m_width; ++x)
                    if (qGray(line[x]) < 128) p[x >> 3] |= uchar(0x80 >> (x & 7));
            } else {
                // BMP stores each pixel as blue, green, red.
                for (int x = 0; x < m_width; ++x) {
                    *p++ = uchar(qBlue(line[x]));
                    *p++ = uchar(qGreen(line[x]));
                    *p++ = uchar(qRed(line[x]));
                }
            }
            if (!writeAll(out, m_row)) return false;
        }
        return true;
    }

    bool End(QIODevice&) override { return true; }

private:
    bool m_bw;
    int m_width = 0;
    QByteArray m_row;
};

// ---------------------------------------------------------------------------------------------

// The library reports errors by a jump back out of its calls.
struct TJpegError {
    // Manager must stay the first member: jumpOut casts the library's error-manager pointer back
    // to the whole struct.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

// Installed as error_exit. It jumps back to the setjmp of whichever writer method is running,
// which then returns false.
[[noreturn]] void jumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

// Warnings would break the command-line tool's one-line rule; errors end the write anyway.
void noMessage(j_common_ptr) {}

// Hands the encoded bytes to the device; a failed write is kept and reported at the end, so
// the library never has to be left half-way.
struct TJpegDestination {
    // First member for the same reason as in TJpegError: the callbacks cast c->dest back to this
    // struct.
    jpeg_destination_mgr Manager;
    QIODevice* Out = nullptr;
    bool Failed = false;
    // The library encodes into this 64 KiB buffer; empty and term copy it to Out.
    JOCTET Buffer[1 << 16];

    static void init(j_compress_ptr c) {
        auto* d = reinterpret_cast<TJpegDestination*>(c->dest);
        d->Manager.next_output_byte = d->Buffer;
        d->Manager.free_in_buffer = sizeof d->Buffer;
    }
    // The library calls this when the buffer is full, so all of it is written. Returning TRUE lets
    // encoding go on even after a failed write; the failure waits in Failed.
    static boolean empty(j_compress_ptr c) {
        auto* d = reinterpret_cast<TJpegDestination*>(c->dest);
        d->put(sizeof d->Buffer);
        init(c);
        return TRUE;
    }
    // At the end only the used part of the buffer is written.
    static void term(j_compress_ptr c) {
        auto* d = reinterpret_cast<TJpegDestination*>(c->dest);
        d->put(qint64(sizeof d->Buffer) - qint64(d->Manager.free_in_buffer));
    }
    // After the first failure nothing more is written, so no later bytes land after a gap.
    void put(qint64 n) {
        if (!Failed && !writeAll(*Out, reinterpret_cast<const char*>(Buffer), n)) Failed = true;
    }
};

class TJpegWriter : public TRasterWriter {
public:
    // Wires the error and destination callbacks once; the compress object itself is created in
    // Begin.
    explicit TJpegWriter(int quality) : m_quality(quality) {
        m_info.err = jpeg_std_error(&m_error.Manager);
        m_error.Manager.error_exit = jumpOut;
        m_error.Manager.output_message = noMessage;
        m_destination.Manager.init_destination = TJpegDestination::init;
        m_destination.Manager.empty_output_buffer = TJpegDestination::empty;
        m_destination.Manager.term_destination = TJpegDestination::term;
    }
    ~TJpegWriter() override {
        // Destroyed only if Begin got as far as creating it.
        if (m_created) jpeg_destroy_compress(&m_info);
    }

    bool Begin(QIODevice& out, QSize size, int dpi) override {
        // Sides beyond kMaxJpegSide are refused before the library is touched.
        if (size.width() > kMaxJpegSide || size.height() > kMaxJpegSide) return false;
        m_destination.Out = &out;
        m_row.resize(qsizetype(size.width()) * 3);
        // setjmp must sit in the frame that calls the library, so each method sets its own; a
        // library error lands here and returns false.
        if (setjmp(m_error.Jump)) return false;
        jpeg_create_compress(&m_info);
        m_created = true;
        m_info.dest = &m_destination.Manager;
        m_info.image_width = JDIMENSION(size.width());
        m_info.image_height = JDIMENSION(size.height());
        m_info.input_components = 3;
        m_info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, m_quality, TRUE);
        m_info.density_unit = 1; // dots per inch
        // The density fields are 16-bit, hence the clamp to 1 .. 65535.
        m_info.X_density = UINT16(qBound(1, dpi, 65535));
        m_info.Y_density = m_info.X_density;
        jpeg_start_compress(&m_info, TRUE);
        // jpeg_start_compress already writes headers through the destination, so a write failure
        // can show up here.
        return !m_destination.Failed;
    }

    // Converts each RGB32 row to packed RGB samples and passes rows one at a time. m_row was sized
    // in Begin, so a band must not be wider than that.
    bool Rows(QIODevice&, const QImage& band) override {
        if (setjmp(m_error.Jump)) return false;
        for (int y = 0; y < band.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            JSAMPLE* p = reinterpret_cast<JSAMPLE*>(m_row.data());
            for (int x = 0; x < band.width(); ++x) {
                *p++ = JSAMPLE(qRed(line[x]));
                *p++ = JSAMPLE(qGreen(line[x]));
                *p++ = JSAMPLE(qBlue(line[x]));
            }
            JSAMPROW row = reinterpret_cast<JSAMPROW>(m_row.data());
            jpeg_write_scanlines(&m_info, &row, 1);
            // Checked after every row so a failing device stops the work early.
            if (m_destination.Failed) return false;
        }
        return true;
    }

    bool End(QIODevice&) override {
        if (setjmp(m_error.Jump)) return false;
        // jpeg_finish_compress writes the rest through term; the result also reflects any earlier
        // write failure.
        jpeg_finish_compress(&m_info);
        return !m_destination.Failed;
    }

private:
    int m_quality;
    jpeg_compress_struct m_info{};
    TJpegError m_error{};
    TJpegDestination m_destination{};
    bool m_created = false;
    QByteArray m_row;
};

} // namespace

// Example: 100 x 50 at 24 bit gives 54 + 300 * 50 = 15054 bytes.
qint64 BmpFileSize(QSize size, bool blackWhite) {
    return 14 + 40 + (blackWhite ? 8 : 0) + bmpRowBytes(size.width(), blackWhite) * size.height();
}

std::unique_ptr<TRasterWriter> MakePngWriter(bool transparent, QRgb key) {
    return std::make_unique<TPngWriter>(transparent, key);
}

std::unique_ptr<TRasterWriter> MakeBmpWriter(bool blackWhite) {
    return std::make_unique<TBmpWriter>(blackWhite);
}

std::unique_ptr<TRasterWriter> MakeJpegWriter(int quality) {
    return std::make_unique<TJpegWriter>(quality);
}
