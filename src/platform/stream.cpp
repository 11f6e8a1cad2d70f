// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stream.h"

#include "platform/cp1252.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

LoadError::LoadError(const QString& what, qint64 offset)
    : std::runtime_error(what.toStdString()), What(what), Offset(offset) {}

// m_bytes and m_size are taken once from the owned buffer so the inline reads in the header need
// no QByteArray calls; m_data is never changed afterwards, so the pointer stays valid while the
// reader lives.
TStreamReader::TStreamReader(QByteArray data)
    : m_data(std::move(data)), m_bytes(m_data.constData()), m_size(m_data.size()) {}

// The offset is the position before the failing read, because every check throws before m_pos
// moves.
void TStreamReader::Fail(const QString& what) const { throw LoadError(what, m_pos); }

void TStreamReader::Need(qint64 n, const char* what) const {
    // A negative n fails too, so Skip cannot move backwards; Remaining is never negative because
    // Seek keeps m_pos within the data.
    if (n < 0 || n > Remaining())
        Fail(QStringLiteral("unexpected end of data reading %1").arg(QLatin1String(what)));
}

void TStreamReader::Seek(qint64 pos) {
    // pos may equal the size, which leaves the reader at its end.
    if (pos < 0 || pos > m_data.size()) Fail(QStringLiteral("seek outside the data"));
    m_pos = pos;
}

void TStreamReader::Skip(qint64 n) {
    Need(n, "skipped bytes");
    m_pos += n;
}

void TStreamReader::CheckCount(qint64 count, qint64 itemSize, const char* what) const {
    // Dividing instead of multiplying keeps a huge count from overflowing: with 100 bytes left and
    // 8-byte items, at most 12 entries pass. An itemSize of 0 or less checks only the sign of
    // count.
    if (count < 0 || (itemSize > 0 && count > Remaining() / itemSize))
        Fail(QStringLiteral("impossible count %1 for %2").arg(count).arg(QLatin1String(what)));
}

void TStreamReader::ReadRaw(void* dst, qint64 n) {
    Need(n, "bytes");
    // A zero-length read copies nothing, so dst is not touched then.
    if (n > 0) std::memcpy(dst, m_bytes + m_pos, static_cast<size_t>(n));
    m_pos += n;
}

QByteArray TStreamReader::ReadBytes(qint64 n) {
    Need(n, "bytes");
    // A copy even of all the data: the buffer may be a mapped file that goes away after loading.
    QByteArray b(m_bytes + m_pos, qsizetype(n));
    m_pos += n;
    return b;
}

const char* TStreamReader::ReadSpan(qint64 n) {
    Need(n, "bytes");
    const char* at = m_bytes + m_pos;
    m_pos += n;
    return at;
}

QString TStreamReader::ReadString() {
    const qint32 n = ReadI32();
    // A length of 0 gives an empty string; only a negative length fails.
    if (n <= 0) {
        if (n < 0) Fail(QStringLiteral("negative string length"));
        return {};
    }
    // Checks that 2 * n bytes remain: n = 3 needs 6.
    CheckCount(n, 2, "string");
    QString s(n, Qt::Uninitialized);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // On a little-endian host the stored code units already have the layout of QChar and are
    // copied in one block.
    std::memcpy(s.data(), m_bytes + m_pos, 2 * size_t(n));
#else
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (qint32 i = 0; i < n; ++i) out[i] = qFromLittleEndian<quint16>(m_bytes + m_pos + 2 * i);
#endif
    m_pos += 2 * qint64(n);
    return s;
}

QString TStreamReader::ReadShortString(int fieldSize) {
    Need(fieldSize, "short string");
    // The length byte is capped at fieldSize - 1, so a wrong length never reads past the field,
    // and the whole field is consumed either way: fieldSize 11 with length byte 200 reads 10
    // characters and advances 11.
    const int len = qMin(static_cast<int>(static_cast<quint8>(m_bytes[m_pos])), fieldSize - 1);
    QString s = FromCp1252(m_bytes + m_pos + 1, len);
    m_pos += fieldSize;
    return s;
}

QString TStreamReader::ReadAnsiString() {
    const qint32 n = ReadI32();
    // Unlike ReadString, a negative count here reads as an empty string, not a failure; the four
    // count bytes are consumed either way.
    if (n <= 0) return {};
    Need(n, "text");
    QString s = FromCp1252(m_bytes + m_pos, n);
    m_pos += n;
    return s;
}

// ---------------------------------------------------------------------------------------------

namespace {
// A device writer flushes its own buffer once it holds this many bytes.
constexpr qint64 kDeviceChunk = 1 << 16;
}

TStreamWriter::TStreamWriter(QByteArray* target) : m_buffer(target) {}

TStreamWriter::TStreamWriter(QIODevice* device) : m_buffer(&m_own), m_device(device) {
    // Reserving twice the flush size lets the buffer fill to the threshold plus one more field
    // without growing.
    m_own.reserve(kDeviceChunk * 2);
}

TStreamWriter::~TStreamWriter() {
    // The result of this last flush is lost; a caller that needs to know must call Flush and check
    // Ok before destruction.
    if (m_device) Flush();
}

bool TStreamWriter::Flush() {
    // A writer into a byte array has nothing to flush and reports its state unchanged.
    if (!m_device || m_own.isEmpty()) return m_ok;
    // After the first failure nothing more goes to the device, yet m_written still advances so Pos
    // keeps counting the bytes the stream produced.
    if (m_ok && m_device->write(m_own) != m_own.size()) m_ok = false;
    m_written += m_own.size();
    m_own.clear();
    return m_ok;
}

void TStreamWriter::Append(const void* src, qint64 n) {
    // Records are written a field at a time; a resize and a copy is far cheaper per field than
    // QByteArray::append, which goes through its general insert.
    const qsizetype at = m_buffer->size();
    m_buffer->resize(at + qsizetype(n));
    std::memcpy(m_buffer->data() + at, src, size_t(n));
    // A byte-array target just grows; only the device mode flushes.
    if (m_device && m_own.size() >= kDeviceChunk) Flush();
}

template <typename T> static void writeLe(TStreamWriter& w, T v) {
    char b[sizeof(T)];
    // The bytes come out in little-endian order on any host.
    qToLittleEndian<T>(v, b);
    w.WriteRaw(b, sizeof(T));
}

void TStreamWriter::WriteI16(qint16 v) { writeLe(*this, v); }
void TStreamWriter::WriteU16(quint16 v) { writeLe(*this, v); }
void TStreamWriter::WriteI32(qint32 v) { writeLe(*this, v); }
void TStreamWriter::WriteU32(quint32 v) { writeLe(*this, v); }
void TStreamWriter::WriteI64(qint64 v) { writeLe(*this, v); }

void TStreamWriter::WriteF32(float v) {
    quint32 bits;
    // The float's bit pattern is written unchanged, as ReadF32 reads it back.
    std::memcpy(&bits, &v, 4);
    WriteU32(bits);
}

void TStreamWriter::WriteF64(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    WriteI64(static_cast<qint64>(bits));
}

void TStreamWriter::WriteZeros(qint64 n) {
    // Writes in blocks of 64 zero bytes; n of 0 or less writes nothing.
    static const char zeros[64] = {};
    while (n > 0) {
        const qint64 k = qMin<qint64>(n, sizeof zeros);
        Append(zeros, k);
        n -= k;
    }
}

void TStreamWriter::WriteString(const QString& s) {
    // The count is of UTF-16 code units, so a character outside the basic plane counts 2.
    WriteI32(static_cast<qint32>(s.size()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    Append(s.constData(), 2 * qint64(s.size()));
#else
    for (QChar c : s) WriteU16(c.unicode());
#endif
}

void TStreamWriter::WriteShortString(const QString& s, int fieldSize) {
    // The text is cut to fieldSize - 1 characters, then written as a length byte, the encoded
    // bytes and zeros up to fieldSize bytes in all: "AB" with fieldSize 5 gives 02 'A' 'B' 00 00.
    QByteArray b = ToCp1252(s.left(fieldSize - 1));
    WriteU8(static_cast<quint8>(b.size()));
    WriteBytes(b);
    WriteZeros(fieldSize - 1 - b.size());
}

void TStreamWriter::WriteAnsiString(const QString& s) {
    const QByteArray b = ToCp1252(s);
    // The count is of encoded bytes, matching what ReadAnsiString expects.
    WriteI32(static_cast<qint32>(b.size()));
    WriteBytes(b);
}
