// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/textconstants.h"

#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {
// A list of constants is a few kilobytes; anything far larger is no such file.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Loads, normalises and saves the program-wide list of text constants. TextConstants holds a
// static list filled once from TextConstantsFileName through LoadTextConstants. Reading goes bytes
// → DecodeTextFileLines → NormalizeTextConstants. Saving normalises a copy, encodes it with
// EncodeTextConstants and hands it to WriteFileSafely. Error texts are a message from GetMessage
// followed by two CRs and the quoted path.
QString cannot(int message, const QString& path) {
    return GetMessage(message) + QStringLiteral("\r\r\"%1\"").arg(path);
}
} // namespace

QStringList& TextConstants() {
    // The static bool's initialiser runs once, on the first call; a failed load leaves the list
    // empty and is not tried again.
    static QStringList list;
    // Read on first use, so nothing can write the file before its constants were taken in.
    static const bool loaded = LoadTextConstants(TextConstantsFileName(), list);
    Q_UNUSED(loaded);
    return list;
}

QString TextConstantsFileName() {
    return DataFolder() + QStringLiteral("USERTEXT.DAT");
}

void NormalizeTextConstants(QStringList& list) {
    // Only entries that are blank after trimming go; " a " stays as written, untrimmed.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const QString& s) { return s.trimmed().isEmpty(); }),
               list.end());
    // Stable, so "abc" and "ABC" keep the order they came in.
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QStringList DecodeTextFileLines(const QByteArray& bytes) {
    QString text;
    // The file's own mark is taken off here; a second one is a character of the first line, which
    // the decoders would otherwise drop as well.
    const auto keepMark = QStringDecoder::Flag::ConvertInitialBom;
    if (bytes.startsWith("\xFF\xFE")) {
        text = QStringDecoder(QStringDecoder::Utf16LE, keepMark).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = QStringDecoder(QStringDecoder::Utf16BE, keepMark).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QStringDecoder(QStringDecoder::Utf8, keepMark).decode(bytes.mid(3));
    } else {
        // Without a mark the whole buffer is tried as UTF-8 first; any decoding error switches to
        // Windows-1252 for all of it.
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) text = FromCp1252(bytes);
    }
    // CR LF must go first: replacing lone CRs first would turn each CR LF into two breaks and an
    // empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\r\nb\r\n" splits into "a", "b", "" and loses only the last empty item; empty input yields
    // an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray EncodeTextConstants(const QStringList& list) {
    QString text;
    for (const QString& s : list)
        text += s + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first for each UTF-16 code unit, e.g. 'A' (0x0041) becomes 41 00; a surrogate
        // pair goes out as its two units.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

bool LoadTextConstants(const QString& fileName, QStringList& list, QString* error) {
    const QFileInfo info(fileName);
    // A missing file leaves `list` untouched.
    if (!info.exists()) return true;
    QFile f(fileName);
    if (!info.isFile() || info.size() > kMaxFileSize || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = cannot(5002, fileName);
        return false;
    }
    QStringList lines = DecodeTextFileLines(f.readAll());
    NormalizeTextConstants(lines);
    // `list` is replaced only after the whole file was read.
    list = lines;
    return true;
}

bool SaveTextConstants(const QString& fileName, const QStringList& list, QString* error) {
    QStringList l = list;
    NormalizeTextConstants(l);
    // EnsureDataFolder is called only when the target's folder is missing.
    if (!QFileInfo(fileName).absoluteDir().exists()) EnsureDataFolder();
    int cause = 0;
    // `cause` is filled by WriteFileSafely and joined to the message by WithSystemCause.
    if (WriteFileSafely(fileName, EncodeTextConstants(l), {}, &cause)) return true;
    if (error) *error = WithSystemCause(cannot(5004, fileName), cause);
    return false;
}
