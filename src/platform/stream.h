// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <stdexcept>

class QIODevice;

// The one error type every reader of stored data throws; the file-level entry point catches it.
class LoadError : public std::runtime_error {
public:
    LoadError(const QString& what, qint64 offset);
    QString What;
    qint64 Offset; // byte offset in the stream where reading failed
};

// Little-endian reader over a memory buffer. Every read is bounds-checked: a short read or a
// count that cannot fit in the bytes that remain throws LoadError before anything is allocated.
class TStreamReader {
public:
    explicit TStreamReader(QByteArray data);

    qint64 Pos() const { return m_pos; }
    qint64 Size() const { return m_data.size(); }
    qint64 Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_data.size(); }
    const QByteArray& Data() const { return m_data; }
    void Seek(qint64 pos);
    void Skip(qint64 n);

    // The fixed-size reads are inline: a record is read a field at a time, and the call per
    // field cost more than the field.
    quint8 ReadU8() {
        need(1, "byte");
        return static_cast<quint8>(m_bytes[m_pos++]);
    }
    qint8 ReadI8() { return static_cast<qint8>(ReadU8()); }
    bool ReadBool() { return ReadU8() != 0; }
    qint16 ReadI16() { return readLe<qint16>("int16"); }
    quint16 ReadU16() { return static_cast<quint16>(ReadI16()); }
    qint32 ReadI32() { return readLe<qint32>("int32"); }
    quint32 ReadU32() { return static_cast<quint32>(ReadI32()); }
    qint64 ReadI64() { return readLe<qint64>("int64"); }
    float ReadF32() {
        const quint32 bits = ReadU32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double ReadF64() {
        const auto bits = static_cast<quint64>(ReadI64());
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    void ReadRaw(void* dst, qint64 n);
    QByteArray ReadBytes(qint64 n);
    // The next n bytes where they lie in the buffer, without a copy; valid while the reader is.
    const char* ReadSpan(qint64 n);

    // Throws unless count entries of itemSize bytes each can still be read.
    void CheckCount(qint64 count, qint64 itemSize, const char* what) const;

    // int32 count of UTF-16 code units, then the code units (little-endian).
    QString ReadString();
    // Fixed field of fieldSize bytes: a length byte and Windows-1252 characters.
    QString ReadShortString(int fieldSize);
    // int32 byte count, then Windows-1252 bytes.
    QString ReadAnsiString();

    [[noreturn]] void Fail(const QString& what) const;

    // What the container said of the records that follow: the version of the format they were
    // written in (0: the current one), and whether pictures left their pixels out (the
    // snapshots of the undo history keep the pixels apart).
    int Version = 0;
    bool WithoutPixels = false;
    // How deep the element lists being read are nested.
    int ListDepth = 0;

private:
    void Need(qint64 n, const char* what) const;
    // Need() for a size known to be positive, with the failure out of line.
    void need(qint64 n, const char* what) const {
        if (n > m_size - m_pos) [[unlikely]]
            Need(n, what);
    }
    template <typename T> T readLe(const char* what) {
        need(sizeof(T), what);
        const T v = qFromLittleEndian<T>(m_bytes + m_pos);
        m_pos += qint64(sizeof(T));
        return v;
    }
    QByteArray m_data;
    const char* m_bytes;
    qint64 m_size;
    qint64 m_pos = 0;
};

// Little-endian writer into a byte array, or buffered into a device. Device errors are kept and
// reported by Ok(); the caller decides what a failed write means.
class TStreamWriter {
public:
    explicit TStreamWriter(QByteArray* target);
    explicit TStreamWriter(QIODevice* device);
    ~TStreamWriter();
    TStreamWriter(const TStreamWriter&) = delete;
    TStreamWriter& operator=(const TStreamWriter&) = delete;

    void WriteU8(quint8 v) { Append(&v, 1); }
    void WriteI8(qint8 v) { WriteU8(static_cast<quint8>(v)); }
    void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
    void WriteI16(qint16 v);
    void WriteU16(quint16 v);
    void WriteI32(qint32 v);
    void WriteU32(quint32 v);
    void WriteI64(qint64 v);
    void WriteF32(float v);
    void WriteF64(double v);
    void WriteRaw(const void* src, qint64 n) { Append(src, n); }
    void WriteBytes(const QByteArray& b) { Append(b.constData(), b.size()); }
    void WriteZeros(qint64 n);

    void WriteString(const QString& s);
    void WriteShortString(const QString& s, int fieldSize);
    void WriteAnsiString(const QString& s);

    qint64 Pos() const { return m_written + m_buffer->size(); }
    bool Flush();
    bool Ok() const { return m_ok; }

    // How pictures are written: without their pixels (undo snapshots), and with their pixel
    // stream compressed (the "BMPZLib" setting) or in stored blocks.
    bool WithoutPixels = false;
    bool CompressPixels = true;

private:
    void Append(const void* src, qint64 n);
    QByteArray m_own;
    QByteArray* m_buffer;
    QIODevice* m_device = nullptr;
    qint64 m_written = 0;
    bool m_ok = true;
};
