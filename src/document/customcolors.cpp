// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/customcolors.h"

#include "platform/folders.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// One slot per letter A to P, the same count as TCustomColors holds.
constexpr int kSlots = 16;
// Sixteen short lines; anything much larger is not this file.
constexpr qint64 kMaxFileSize = 64 * 1024;
} // namespace

TCustomColors DefaultCustomColors() {
    TCustomColors c;
    // 0xFFFFFF is white in any byte order.
    c.fill(0xFFFFFF);
    return c;
}

QString CustomColorsFileName() {
    return DataFolder() + QStringLiteral("KAVRO_COLORS.DAT");
}

QByteArray FormatCustomColors(const TCustomColors& colors) {
    QByteArray out;
    // Slot 2 holding 0xFF is written as "ColorC=0000FF" followed by CR LF.
    for (int i = 0; i < kSlots; ++i) {
        out += "Color";
        out += char('A' + i);
        out += '=';
        out +=
            QByteArray::number(colors[size_t(i)] & 0xFFFFFF, 16).toUpper().rightJustified(6, '0');
        out += "\r\n";
    }
    return out;
}

int ParseCustomColors(const QByteArray& bytes, TCustomColors& colors) {
    int taken = 0;
    QByteArray text = bytes;
    // Turning CR into LF lets CR LF, CR and LF all end lines; the empty lines this makes have no
    // '=' and are skipped.
    text.replace('\r', '\n');
    for (const QByteArray& raw : text.split('\n')) {
        const int eq = raw.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = raw.left(eq).trimmed().toUpper();
        const QByteArray value = raw.mid(eq + 1).trimmed();
        if (key.size() != 6 || !key.startsWith("COLOR")) continue;
        // "COLORQ" gives slot 16 and is rejected below, as is any other character outside A to P.
        const int slot = key.at(5) - 'A';
        if (slot < 0 || slot >= kSlots) continue;
        if (value.isEmpty() || value.size() > 6) continue;
        bool ok = false;
        const uint v = value.toUInt(&ok, 16);
        if (!ok) continue;
        // A later valid line for the same slot overwrites an earlier one, and both are counted.
        colors[size_t(slot)] = qint32(v);
        ++taken;
    }
    return taken;
}

bool LoadCustomColors(const QString& fileName, TCustomColors& colors) {
    QFile f(fileName);
    if (!f.exists() || f.size() > kMaxFileSize || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.read(kMaxFileSize + 1);
    // The size is checked again on what was read, so a file that grew after the first check is
    // refused.
    if (bytes.size() > kMaxFileSize) return false;
    ParseCustomColors(bytes, colors);
    return true;
}

bool SaveCustomColors(const QString& fileName, const TCustomColors& colors) {
    // The data folder is made only when the target's folder does not exist.
    if (!QFileInfo(fileName).absoluteDir().exists()) EnsureDataFolder();
    return WriteFileSafely(fileName, FormatCustomColors(colors));
}
