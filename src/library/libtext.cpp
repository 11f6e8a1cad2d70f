// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/libtext.h"

#include "document/fileformat.h"
#include "platform/stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace {
const QChar CR(u'\r');
// The part after the first CR is cut to this length before it is split.
constexpr int kMaxRest = 1000;
constexpr int kMaxFolderPart = 255;
constexpr qint32 kMaxSummaryName = 100;
} // namespace

// Example "Hund\rdog\rchien": language 0 gives "Hund", 1 gives "dog", 2 or above gives "chien",
// below 0 gives "Hund". With a single CR, languages 1 and 2 give empty. Only 1000 characters after
// the first CR are examined.
QString LangPart(const QString& text, int language) {
    const qsizetype first = text.indexOf(CR);
    if (first < 0) return text;
    if (language <= 0) return text.left(first);
    const QString rest = text.mid(first + 1, kMaxRest);
    const qsizetype second = rest.indexOf(CR);
    if (second < 0) return QString();
    return language == 1 ? rest.left(second) : rest.mid(second + 1);
}

QString SetLangPart(const QString& text, int language, const QString& part) {
    QString parts[3] = {LangPart(text, 0), LangPart(text, 1), LangPart(text, 2)};
    // The language is clamped to 0..2. A text without CR fills all three parts with itself, so
    // "Box" with part 1 set to "Crate" gives "Box\rCrate\rBox".
    parts[qBound(0, language, 2)] = part;
    return parts[0] + CR + parts[1] + CR + parts[2];
}

// Example "Ordner_UK=_Folder_FR=_Dossier": language 1 gives "Folder", 2 gives "Dossier" (at most
// 255 characters), any other "Ordner". When "_FR=_" does not follow the English marker, language 1
// gives empty.
QString FolderLangName(const QString& name, int language) {
    static const QString uk = QStringLiteral("_UK=_"), fr = QStringLiteral("_FR=_");
    const qsizetype u = name.indexOf(uk);
    const qsizetype f = name.indexOf(fr);
    if (u < 0 || f < 0) return QString();
    switch (language) {
    case 1: {
        const qsizetype from = u + uk.size();
        return f > from ? name.mid(from, f - from) : QString();
    }
    case 2:
        return name.mid(f + fr.size(), kMaxFolderPart);
    default:
        return name.left(u);
    }
}

QString NextPageFileName(const QString& folder) {
    QString dir = folder;
    if (!dir.endsWith(u'/')) dir += u'/';
    // There is no upper bound: n counts up until a name is free.
    for (int n = 1;; ++n) {
        const QString path = dir + QStringLiteral("LIB%1.LIB").arg(n);
        if (!QFileInfo::exists(path)) return path;
    }
}

bool IsPageFileName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".lib"), Qt::CaseInsensitive);
}

QString DamagedPageLabel(int language) {
    switch (language) {
    case 1:
        return QStringLiteral("* Corrupted *");
    case 2:
        return QStringLiteral("* Corrompu *");
    default:
        return QStringLiteral("* Defekt *");
    }
}

TPageSummary ReadPageSummary(const QString& path, int language) {
    TPageSummary damaged{DamagedPageLabel(language), -1};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return damaged;
    // The name and the fixed fields sit within the first few hundred bytes.
    const QByteArray head = f.read(1024);
    // A head shorter than the fixed header, or without "KAVRO" at bytes 1 to 5, is damaged.
    if (head.size() < kFileHeadSize || head.mid(1, 5) != "KAVRO") return damaged;
    // Only the magic must match here; digits that are no number read as the current layout.
    const char d6 = head.at(6), d7 = head.at(7);
    const bool digits = d6 >= '0' && d6 <= '9' && d7 >= '0' && d7 <= '9';
    // Two digits give the layout, e.g. "79" reads as 79 and takes the short-string name below.
    const int version = digits ? (d6 - '0') * 10 + (d7 - '0') : 80;
    try {
        TStreamReader s(head);
        s.Seek(kFileHeadSize);
        s.ReadI32();
        s.ReadI32();
        QString name;
        if (version < 80) {
            name = s.ReadShortString(31);
        } else {
            // The length is peeked and the position restored, so ReadString reads the length
            // itself. A length below 0 or of 100 and more marks the page damaged.
            const qint64 at = s.Pos();
            const qint32 n = s.ReadI32();
            if (n < 0 || n >= kMaxSummaryName) return damaged;
            s.Seek(at);
            name = s.ReadString();
        }
        s.ReadI32();
        s.ReadI32();
        if (version < 80) s.Skip(2);
        s.ReadI32();
        s.Skip(8);
        s.ReadF32();
        // A negative count reads as an empty list, as the page reader takes it.
        const qint32 last = s.ReadI32();
        // The stored value is the last index. It is raised by one in 64 bits and clamped, e.g. 4
        // gives 5, -1 gives 0, -9 gives 0, and INT_MAX stays INT_MAX.
        return {LangPart(name, language), int(std::clamp<qint64>(qint64(last) + 1, 0, INT_MAX))};
    } catch (const LoadError&) {
        return damaged;
    }
}
