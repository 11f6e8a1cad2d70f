// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages.h"

#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/prompt.h"
#include "platform/savefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

// The resource lives in the static core library; naming its initialiser keeps the linker from
// dropping it. Q_INIT_RESOURCE must be used outside any namespace.
static void InitMessagesResource() {
    Q_INIT_RESOURCE(messages);
}

namespace {

// Holds the language every lookup uses; SetInterfaceLanguage clamps it, so it always lies between
// LangGerman and LangFrench and can index three-entry arrays.
int g_language = LangGerman;

TMessageTable& Table() {
    // Built from the shipped table on the first call; InitMessageTable later move-assigns its
    // merged table here, so GetMessage switches texts only once merging is done.
    static TMessageTable table = TMessageTable::Shipped();
    return table;
}

// A translation file far beyond any real one is not read at all.
constexpr qint64 kMaxTranslationFileSize = 32 * 1024 * 1024;

// Optional sign and up to 18 digits, nothing else.
bool ParseNumber(QStringView s, qint64* value) {
    // Eighteen digits keep v below 10^18, under the qint64 maximum, so the loop cannot overflow.
    // Example: "-042" has 3 digits, v becomes 42 and the value -42. A lone "+" leaves 0 digits and
    // fails.
    qsizetype i = 0;
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        i = 1;
    }
    const qsizetype digits = s.size() - i;
    if (digits < 1 || digits > 18) return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    *value = negative ? -v : v;
    return true;
}

// Unlike ParseNumber, this takes no sign. Validate and MergeTranslations use it to tell message
// lines from other lines.
bool IsIdOf1To10Digits(QStringView s) {
    if (s.isEmpty() || s.size() > 10) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The text before the first ";"; a line without ";" has none.
QStringView IdText(const QString& line) {
    // A line starting with ";" gives an empty view, just like a line without ";", so Reindex skips
    // both.
    const qsizetype p = line.indexOf(u';');
    return p < 0 ? QStringView() : QStringView(line).left(p);
}

} // namespace

void SetInterfaceLanguage(int language) {
    g_language = (language >= LangGerman && language <= LangFrench) ? language : LangGerman;
    // Message-box buttons speak the interface language too, not the toolkit's.
    using R = TPromptResult;
    // Each Text array is indexed by g_language, so its three entries must stay in German, English,
    // French order.
    static const struct {
        R Button;
        const char* Text[3];
    } buttons[] = {
        {R::Ok, {"OK", "OK", "OK"}},
        {R::Cancel, {"Abbrechen", "Cancel", "Annuler"}},
        {R::Yes, {"&Ja", "&Yes", "&Oui"}},
        {R::No, {"&Nein", "&No", "&Non"}},
        {R::Retry, {"&Wiederholen", "&Retry", "&R\u00e9essayer"}},
        {R::Abort, {"&Abbrechen", "&Abort", "&Abandonner"}},
        {R::Ignore, {"&Ignorieren", "&Ignore", "&Ignorer"}},
    };
    for (const auto& b : buttons)
        SetPromptButtonCaption(b.Button, QString::fromUtf8(b.Text[g_language]));
}

int InterfaceLanguage() {
    return g_language;
}

QString GetMessage(int id) {
    return Table().Text(id, g_language);
}

// Example: "1;A;;B" gives "1", "A", then ";B" for the third field, because the next ";" comes at
// once; the rest stay empty. The fifth field takes only the text before a further ";", so
// "1;a;b;c;d;e" gives "d" there.
std::array<QString, 5> SplitMessageLine(const QString& line) {
    std::array<QString, 5> fields;
    QStringView rest(line);
    for (QString& field : fields) {
        const qsizetype p = rest.indexOf(u';');
        if (p <= 0) {
            field = rest.toString();
            break;
        }
        field = rest.left(p).toString();
        rest = rest.mid(p + 1);
    }
    return fields;
}

// Only "\r" and "\\" are decoded. Any other backslash, such as in "\n" or a trailing lone "\", is
// copied unchanged. Text without a backslash is returned as it is.
QString DecodeMessageText(const QString& stored) {
    if (!stored.contains(u'\\')) return stored;
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c == u'\\' && i + 1 < stored.size()) {
            const QChar next = stored[i + 1];
            if (next == u'r') {
                out += u'\r';
                ++i;
                continue;
            }
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Every constructed table is indexed at once, so FindLine works on it without further calls.
TMessageTable::TMessageTable(QStringList lines) : m_lines(std::move(lines)) {
    Reindex();
}

namespace {
QStringList tableLines(QFile& file) {
    // Split on LF only; the trailing empty piece left by a final newline is dropped, and the CR of
    // CR LF files is chopped. An empty file therefore yields no lines.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}
} // namespace

TMessageTable TMessageTable::BuiltIn() {
    InitMessagesResource();
    QFile file(QStringLiteral(":/kavro/messages.txt"));
    // A missing resource gives an empty table, on which every lookup returns "".
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The built-in message table is missing.");
        return {};
    }
    return TMessageTable(tableLines(file));
}

TMessageTable TMessageTable::Shipped() {
    const QString path = SharedFile(QStringLiteral("messages.txt"));
    if (path.isEmpty()) return BuiltIn();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return BuiltIn();
    TMessageTable table(tableLines(file));
    // An empty file also falls back to the built-in table, since it would otherwise leave every
    // message blank.
    return table.Lines().isEmpty() ? BuiltIn() : table;
}

void TMessageTable::Reindex() {
    // Indexing stops at the first line whose ID text is not a number, so later lines can never be
    // found. Only the first line of each ID is kept.
    m_index.clear();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringView idText = IdText(m_lines[i]);
        if (idText.isEmpty()) continue;
        qint64 id = 0;
        if (!ParseNumber(idText, &id)) break;             // the search never gets past this line
        if (!m_index.contains(id)) m_index.insert(id, i); // the first equal line wins
    }
}

int TMessageTable::FindLine(qint64 id) const {
    return m_index.value(id, -1);
}

QString TMessageTable::Text(qint64 id, int language) const {
    const int i = FindLine(id);
    // The fifth field, a merged translation, wins over all three languages. A language out of
    // range reads the German field: f[1 + 0].
    if (i < 0) return {};
    const std::array<QString, 5> f = SplitMessageLine(m_lines[i]);
    if (!f[4].isEmpty()) return DecodeMessageText(f[4]);
    if (language < LangGerman || language > LangFrench) language = LangGerman;
    return DecodeMessageText(f[1 + language]);
}

int TMessageTable::Validate() const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const std::array<QString, 5> f = SplitMessageLine(m_lines[i]);
        // Lines whose first field is not 1 to 10 plain digits, such as comments, are not checked.
        if (!IsIdOf1To10Digits(f[0])) continue;
        if (f[1].isEmpty() || f[2].isEmpty() || f[3].isEmpty()) return i;
    }
    return -1;
}

int TMessageTable::MergeTranslations(const TMessageTable& file) {
    int merged = 0;
    for (QString& line : m_lines) {
        const std::array<QString, 5> f = SplitMessageLine(line);
        if (!IsIdOf1To10Digits(f[0])) continue;
        // Ten digits cannot overflow qint64. Lines with ID 0, such as "0000", are skipped.
        const qint64 id = f[0].toLongLong();
        if (id <= 0) continue;
        const int j = file.FindLine(id);
        if (j < 0) continue;
        const QString translation = SplitMessageLine(file.m_lines[j])[4];
        if (translation.isEmpty()) continue;
        // Only text is appended after the ID, which is why the index need not be rebuilt.
        line += u';' + translation;
        ++merged;
    }
    // The ID part of every line is unchanged, so the index still holds.
    return merged;
}

bool TMessageTable::Write(const QString& path) const {
    QByteArray bytes;
    // The size estimate is one unit for the byte-order mark plus each line and its CR LF, two
    // bytes per unit. Example: one line "Ab" gives 1 + 4 = 5 units, or 10 bytes.
    qsizetype units = 1;
    for (const QString& line : m_lines)
        units += line.size() + 2;
    bytes.reserve(units * 2);
    // Each UTF-16 unit is written low byte first, which makes the output UTF-16LE whatever the
    // host byte order.
    const auto put = [&bytes](char16_t u) {
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    };
    put(0xFEFF);
    for (const QString& line : m_lines) {
        for (QChar c : line)
            put(c.unicode());
        put(u'\r');
        put(u'\n');
    }
    return WriteFileSafely(path, bytes);
}

QStringList DecodeTranslationLines(const QByteArray& bytes) {
    QString text;
    const auto decode = [&text](QStringConverter::Encoding encoding, QByteArrayView data) {
        QStringDecoder decoder(encoding);
        text = decoder(data);
    };
    if (bytes.startsWith("\xFF\xFE")) {
        decode(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        decode(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        decode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    } else {
        // Without a byte-order mark, the bytes are first decoded as strict UTF-8. On any error the
        // whole input is decoded again as Windows-1252, never mixed.
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(bytes);
        if (utf8.hasError()) text = FromCp1252(bytes);
    }

    QStringList lines;
    qsizetype start = 0;
    // Example: "a\r\nb\rc\n\n" gives "a", "b", "c", "". A CR directly followed by LF ends one line
    // only, and a final terminator adds no empty line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

bool ReadTranslationFile(const QString& path, QStringList* lines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The size is checked before reading. Reading at most one byte beyond the limit still catches
    // a file that grew after that check, without reading it whole.
    if (file.size() > kMaxTranslationFileSize) return false;
    const QByteArray bytes = file.read(kMaxTranslationFileSize + 1);
    if (bytes.size() > kMaxTranslationFileSize) return false;
    *lines = DecodeTranslationLines(bytes);
    return true;
}

int CheckMessageTable(const TMessageTable& table) {
    const int bad = table.Validate();
    if (bad >= 0) Prompts().ShowMessage(QStringLiteral("TranslationList-Error!"));
    return bad;
}

TMessageTableInit InitMessageTable(const QString& dataFolder, bool isViewer) {
    TMessageTableInit result;
    TMessageTable table = TMessageTable::Shipped();

    // Validation runs on the shipped table before merging, so invalidLine and invalidText refer to
    // that table's lines.
    result.invalidLine = CheckMessageTable(table);
    if (result.invalidLine >= 0) result.invalidText = table.Lines().at(result.invalidLine);

    const QString path = QDir(dataFolder).filePath(QStringLiteral("Translations.txt"));
    result.translationsFound = QFile::exists(path);
    QStringList fileLines;
    if (result.translationsFound && ReadTranslationFile(path, &fileLines)) {
        result.translationsRead = true;
        result.translationsMerged = table.MergeTranslations(TMessageTable(std::move(fileLines)));
    }

    // The file is written whether or not it existed or could be read. A missing Translations.txt
    // is thus created from the table at the same path it was read from.
    if (!isViewer) {
        result.writeAttempted = true;
        result.written = table.Write(path);
    }

    Table() = std::move(table);
    return result;
}

const TMessageTable& CurrentMessageTable() {
    return Table();
}

// Example: "&Datei" gives "Datei", "A&&B" gives "A&B", and a trailing single "&" is dropped.
QString StripAccelerator(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

QString FileTypeFilter(int id) {
    static const struct {
        int id;
        const char* patterns;
    } kTypes[] = {
        {4300, "*.kav*"}, {4301, "*.kav8"}, {4302, "*.kav"}, {4303, "*.kav8 *.kav*"},
        {4304, "*.sbk"},  {4305, "*.blt"},  {4306, "*.bmp"}, {4307, "*.jpg"},
        {4308, "*.emf"},  {4309, "*.svg"},  {4310, "*.png"},
    };
    // The message text comes from GetMessage, so the filter follows the interface language at the
    // time of the call.
    for (const auto& t : kTypes)
        if (t.id == id)
            return GetMessage(id) + QStringLiteral(" (") + QLatin1String(t.patterns) + u')';
    return {};
}

QChar LocalDecimalSeparator() {
    return InterfaceLanguage() == LangEnglish ? QLatin1Char('.') : QLatin1Char(',');
}
