// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/rtf.h"

#include "platform/cp1252.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace {

void AppendText(QByteArray& out, const QString& text) {
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue; // line breaks are paragraphs; other control characters have no place
        } else {
            // RTF numbers are signed 16-bit; the '?' is what readers without Unicode show.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

} // namespace

QByteArray WriteRtf(const std::vector<TRtfBlock>& blocks, const QString& fontName, int pointSize) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss ";
    AppendText(out, fontName);
    // \fs counts half-points, so 10 pt gives \fs20.
    out += ";}}\n\\viewkind4\\pard\\f0\\fs" + QByteArray::number(pointSize * 2) + '\n';
    for (const TRtfBlock& b : blocks) {
        // Each block starts with \pard, which resets paragraph formatting so the previous block's
        // tab stops do not carry over.
        out += "\\pard";
        // Tab stops are given in twips, 20 per point: 72 pt gives \tx1440.
        for (int stop : b.TabStops)
            out += "\\tx" + QByteArray::number(stop * 20);
        out += '\n';
        for (const QString& line : b.Lines) {
            AppendText(out, line);
            out += "\\par\n";
        }
    }
    out += "}\n";
    return out;
}

namespace {

struct TState {
    bool Skip = false;
    int Uc = 1;
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Reads byte by byte with a stack of group states. Plain bytes are cp1252 characters. A control
// word may end a line, add a tab or a character, or mark its group skipped. Input that does not
// start with {\rtf is read as UTF-8 text.
QStringList ReadRtf(const QByteArray& data) {
    if (!data.startsWith("{\\rtf")) {
        QString text = QString::fromUtf8(data);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines = text.split(QLatin1Char('\n'));
        // A final line break adds no empty line: "a\nb\n" gives two lines, and empty input gives
        // none.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    // Groups whose text is not the document's.
    static const QSet<QByteArray> destinations{
        "fonttbl",   "colortbl",  "stylesheet", "info",         "pict",      "object",
        "header",    "footer",    "headerl",    "headerr",      "footerl",   "footerr",
        "footnote",  "fldinst",   "themedata",  "datastore",    "listtable", "listoverridetable",
        "rsidtbl",   "generator", "xmlnstbl",   "latentstyles", "filetbl",   "revtbl",
        "bkmkstart", "bkmkend"};
    QStringList lines;
    QString current;
    std::vector<TState> stack{TState{}};
    // Counted down only by characters that reach put, so a \'hh fallback is dropped as one
    // character.
    int skipChars = 0; // fallback characters after \uN
    const qsizetype n = data.size();
    auto put = [&](QChar c) {
        if (stack.back().Skip) return;
        if (skipChars > 0) {
            --skipChars;
            return;
        }
        current += c;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '{') {
            // Nesting deeper than any real file is refused rather than followed.
            if (stack.size() > 1000) break;
            stack.push_back(stack.back());
            // A pending fallback count never crosses a group boundary.
            skipChars = 0;
            continue;
        }
        if (c == '}') {
            // The outermost state is never popped, so stray closing braces are ignored.
            if (stack.size() > 1) stack.pop_back();
            skipChars = 0;
            continue;
        }
        // Raw line breaks in RTF are not text.
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') {
            put(QChar(FromCp1252(&c, 1).at(0)));
            continue;
        }
        if (++i >= n) break;
        const char d = data[i];
        if (d == '\\' || d == '{' || d == '}') {
            put(QLatin1Char(d));
            continue;
        }
        if (d == '~') {
            put(QChar(0xA0));
            continue;
        }
        if (d == '*') {
            // \* marks an ignorable destination; every such group is skipped.
            stack.back().Skip = true;
            continue;
        }
        if (d == '\'') {
            const int hi = i + 1 < n ? HexValue(data[i + 1]) : -1;
            const int lo = i + 2 < n ? HexValue(data[i + 2]) : -1;
            // With fewer than two hex digits the escape yields nothing, and the characters after
            // it are read normally.
            if (hi >= 0 && lo >= 0) {
                const char b = char(hi * 16 + lo);
                put(FromCp1252(&b, 1).at(0));
                i += 2;
            }
            continue;
        }
        // A backslash before a raw line break is a paragraph, like \par.
        if (d == '\r' || d == '\n') {
            if (!stack.back().Skip) {
                lines << current;
                current.clear();
            }
            continue;
        }
        if (!IsLetter(d)) continue; // other control symbols carry no text
        qsizetype j = i;
        // A control word is up to 32 letters, then an optional minus and up to 10 digits, then one
        // optional space that is swallowed.
        while (j < n && IsLetter(data[j]) && j - i < 32)
            ++j;
        const QByteArray word = data.mid(i, j - i);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (j < n && data[j] == '-') {
            negative = true;
            ++j;
        }
        qsizetype digits = 0;
        while (j < n && data[j] >= '0' && data[j] <= '9' && digits < 10) {
            param = param * 10 + (data[j] - '0');
            hasParam = true;
            ++j;
            ++digits;
        }
        if (negative) param = -param;
        if (j < n && data[j] == ' ') ++j; // the delimiter belongs to the word
        // One less because the loop's ++i then lands on the first byte after the word.
        i = j - 1;
        if (destinations.contains(word)) {
            stack.back().Skip = true;
        } else if (word == "par" || word == "line" || word == "row") {
            if (!stack.back().Skip) {
                lines << current;
                current.clear();
            }
        } else if (word == "tab" || word == "cell") {
            put(QLatin1Char('\t'));
        } else if (word == "uc" && hasParam) {
            stack.back().Uc = int(std::clamp<long long>(param, 0, 10));
        } else if (word == "u" && hasParam) {
            const ushort u = ushort(qint16(std::clamp<long long>(param, -32768, 65535)));
            put(QChar(u));
            skipChars = stack.back().Skip ? 0 : stack.back().Uc;
        } else if (word == "emdash") {
            put(QChar(0x2014));
        } else if (word == "endash") {
            put(QChar(0x2013));
        } else if (word == "bullet") {
            put(QChar(0x2022));
        }
    }
    // A last paragraph without \par is kept; a trailing empty one is not.
    if (!current.isEmpty()) lines << current;
    return lines;
}
