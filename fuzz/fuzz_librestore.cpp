// SPDX-License-Identifier: GPL-3.0-or-later
// A backup archive is outside data: listing and restoring it must survive any bytes, and a
// restore must never write outside its target folder.
#include "library/libbackup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
int entriesBelow(const QString& folder) {
    int n = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const QString zip = dir.path() + QStringLiteral("/in.zip");
    {
        QFile f(zip);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    QStringList pages;
    ListBackupPages(zip, &pages);
    const QString target = dir.path() + QStringLiteral("/target");
    QDir().mkpath(target);
    const bool replace = size > 0 && (data[0] & 1);
    const bool ok = RestoreLibraryBackup(zip, target, replace);
    // Beside the target only the archive and the target itself may exist afterwards.
    const QStringList beside =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (beside != QStringList({QStringLiteral("in.zip"), QStringLiteral("target")})) std::abort();
    if (!ok && entriesBelow(target) != 0) std::abort();
    return 0;
}
