// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/libbackup.h"

#include "library/libtext.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Limits of what a restore accepts from an archive.
constexpr zip_int64_t kMaxEntries = 100000;
// One entry may hold at most 2 GiB and the whole archive at most 4 GiB, both as uncompressed
// sizes.
constexpr zip_uint64_t kMaxEntrySize = zip_uint64_t(1) << 31;
constexpr zip_uint64_t kMaxTotalSize = zip_uint64_t(1) << 32;

// The reason pointer is optional; a null pointer means failures are not explained.
void setReason(QString* reason, const QString& text) {
    if (reason) *reason = text;
}

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// The candidate is a hidden ".name.xxxxxxxx.tmp" in the same folder, where x is a hex digit. The
// loop draws again until no file has that name. Keeping it in the same folder lets the final
// rename stay within that folder.
QString tempNameBeside(const QString& path) {
    const QFileInfo fi(path);
    for (;;) {
        const QString candidate =
            fi.absolutePath() +
            QStringLiteral("/.%1.%2.tmp")
                .arg(fi.fileName())
                .arg(qulonglong(QRandomGenerator::global()->generate()), 8, 16, QChar(u'0'));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

QString zipError(zip_t* z) {
    return QString::fromLocal8Bit(zip_strerror(z));
}

// An entry name that stays inside the folder it is extracted to.
bool safeEntryName(const QString& name) {
    // This refuses empty names, absolute names, backslashes, NUL, drive letters and any "." or
    // ".." part. So "a/../b" is refused and "pages/x.lib" passes. A name made only of slashes has
    // no parts and is refused by the last line.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u'\\') ||
        name.contains(QChar(0)))
        return false;
    if (name.size() >= 2 && name.at(1) == u':') return false; // drive letter
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String(".")) return false;
    return !parts.isEmpty();
}

bool isSymlinkEntry(zip_t* z, zip_uint64_t i) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Attributes that cannot be read count as a link, so the entry is refused.
    if (zip_file_get_external_attributes(z, i, 0, &system, &attributes) != 0) return true;
    if (system != ZIP_OPSYS_UNIX) return false;
    // Only Unix-made entries carry the file mode in the upper 16 bits; entries from other systems
    // pass.
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The reader owns the archive handle and discards it when it goes out of scope. Z is null when
// opening fails, and callers check that.
struct TZipReader {
    zip_t* Z = nullptr;
    explicit TZipReader(const QString& path) {
        int error = 0;
        Z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    }
    ~TZipReader() {
        if (Z) zip_discard(Z);
    }
};

bool extractAll(zip_t* z, const QString& folder, QString* reason) {
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0 || n > kMaxEntries) {
        setReason(reason, QStringLiteral("implausible entry count"));
        return false;
    }
    // Every name is checked before the first byte is written.
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            setReason(reason, zipError(z));
            return false;
        }
        const QString name = QString::fromUtf8(st.name);
        if (!safeEntryName(name) || isSymlinkEntry(z, zip_uint64_t(i))) {
            setReason(reason, QStringLiteral("unsafe entry \"%1\"").arg(name));
            return false;
        }
        // The running total grows only when the single-entry check has passed.
        if (st.size > kMaxEntrySize || (total += st.size) > kMaxTotalSize) {
            setReason(reason, QStringLiteral("entry \"%1\" too large").arg(name));
            return false;
        }
    }
    QDir dir(folder);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        const QString name = QString::fromUtf8(st.name);
        const QString path = folder + name;
        // A name ending in a slash is a folder entry.
        if (name.endsWith(u'/')) {
            if (!dir.mkpath(name)) {
                setReason(reason, QStringLiteral("cannot create %1").arg(path));
                return false;
            }
            continue;
        }
        if (!dir.mkpath(QFileInfo(path).path())) {
            setReason(reason, QStringLiteral("cannot create %1").arg(path));
            return false;
        }
        zip_file_t* in = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!in) {
            setReason(reason, zipError(z));
            return false;
        }
        QFile out(path);
        // NewOnly refuses an existing file, so two entries with the same name fail the extraction.
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        zip_uint64_t written = 0;
        char buffer[65536];
        while (ok) {
            const zip_int64_t got = zip_fread(in, buffer, sizeof buffer);
            if (got < 0) ok = false;
            if (got <= 0) break;
            written += zip_uint64_t(got);
            // The stored size is what was checked: more data than that is refused.
            if (written > st.size || out.write(buffer, got) != got) ok = false;
        }
        zip_fclose(in);
        // The file must have exactly the size recorded in the archive; a shorter file fails too.
        if (ok) ok = written == st.size && out.flush();
        out.close();
        if (!ok) {
            setReason(reason, QStringLiteral("cannot extract \"%1\"").arg(name));
            return false;
        }
    }
    return true;
}

// Moves every file of `from` into `to`, replacing files of the same name.
bool mergeInto(const QString& from, const QString& to) {
    QDir src(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = src.relativeFilePath(file);
        const QString dest = to + rel;
        if (!QDir().mkpath(QFileInfo(dest).path())) return false;
        if (QFileInfo::exists(dest) && !QFile::remove(dest)) return false;
        if (!QFile::rename(file, dest)) return false;
    }
    QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (dirs.hasNext())
        QDir().mkpath(to + src.relativeFilePath(dirs.next()));
    return true;
}

} // namespace

bool WriteLibraryBackup(const QString& root, const QString& zipPath, QString* reason) {
    // The trailing slash lets base + relative name form a full path.
    const QString base = withSlash(QFileInfo(root).absoluteFilePath());
    if (!QFileInfo(root).isDir()) {
        setReason(reason, QStringLiteral("no folder %1").arg(root));
        return false;
    }
    const QString target = QFileInfo(zipPath).absoluteFilePath();
    const QString temp = tempNameBeside(target);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        setReason(reason, QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return false;
    }
    QDir rootDir(base);
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QStringList files, folders;
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi = it.fileInfo();
        // Skipping the target and the temporary archive keeps an archive written inside the
        // library out of itself.
        if (path == target || path == temp) continue;
        if (fi.isSymLink()) continue; // a link could reach outside the library
        (fi.isDir() ? folders : files) << rootDir.relativeFilePath(path);
    }
    // Sorting gives the entries a fixed order, independent of the directory listing.
    folders.sort();
    files.sort();
    bool ok = true;
    for (const QString& f : folders)
        if (zip_dir_add(z, f.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) ok = false;
    for (const QString& f : files) {
        if (!ok) break;
        // The source refers to the whole file (offset 0, length -1) and is read when the archive
        // closes. It is freed here only when adding fails.
        zip_source_t* src = zip_source_file(z, QFile::encodeName(base + f).constData(), 0, -1);
        const zip_int64_t index =
            src ? zip_file_add(z, f.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            ok = false;
        } else {
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        }
    }
    if (!ok) {
        setReason(reason, zipError(z));
        zip_discard(z);
        QFile::remove(temp);
        return false;
    }
    // zip_close is where the data is written. On failure the handle still exists and is discarded.
    if (zip_close(z) != 0) {
        setReason(reason, zipError(z));
        zip_discard(z);
        QFile::remove(temp);
        return false;
    }
    // An archive of nothing leaves no file behind; write an empty archive by hand then.
    if (!QFileInfo::exists(temp)) {
        QFile empty(temp);
        static const char eocd[22] = {'P', 'K', 5, 6};
        if (!empty.open(QIODevice::WriteOnly) || empty.write(eocd, 22) != 22) {
            setReason(reason, empty.errorString());
            return false;
        }
    }
    // The old archive is removed before the rename, so the target is missing for a moment in
    // between.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(temp);
        setReason(reason, QStringLiteral("cannot replace %1").arg(target));
        return false;
    }
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        setReason(reason, QStringLiteral("cannot write %1").arg(target));
        return false;
    }
    return true;
}

// `names` may be null; the archive is then only opened and its names counted. Only names that
// IsPageFileName accepts are collected.
bool ListBackupPages(const QString& zipPath, QStringList* names) {
    TZipReader r(zipPath);
    if (!r.Z) return false;
    const zip_int64_t n = zip_get_num_entries(r.Z, 0);
    if (n < 0 || n > kMaxEntries) return false;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(r.Z, zip_uint64_t(i), 0);
        if (!name) return false;
        const QString s = QString::fromUtf8(name);
        if (IsPageFileName(s) && names) names->append(s);
    }
    return true;
}

bool RestoreLibraryBackup(const QString& zipPath, const QString& target, bool replace,
                          QString* reason) {
    TZipReader r(zipPath);
    if (!r.Z) {
        setReason(reason, QStringLiteral("cannot open %1").arg(zipPath));
        return false;
    }
    QString folder = QFileInfo(target).absoluteFilePath();
    // Trailing slashes are removed so QFileInfo yields the folder's own name and parent. A lone
    // "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QFileInfo fi(folder);
    if (!QDir().mkpath(fi.absolutePath())) {
        setReason(reason, QStringLiteral("cannot create %1").arg(fi.absolutePath()));
        return false;
    }
    // The staging folder sits beside the target under a hidden name. A broken archive therefore
    // fails before the target is touched.
    QTemporaryDir staging(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                          QStringLiteral(".restore-XXXXXX"));
    if (!staging.isValid()) {
        setReason(reason, staging.errorString());
        return false;
    }
    const QString stage = withSlash(staging.path());
    if (!extractAll(r.Z, stage, reason)) return false;
    // Without replace, or when there is no old tree, the restored files are moved over the
    // existing tree. Files not in the archive stay.
    if (!replace || !fi.exists()) {
        if (!QDir().mkpath(folder) || !mergeInto(stage, withSlash(folder))) {
            setReason(reason, QStringLiteral("cannot move the files into %1").arg(folder));
            return false;
        }
        return true;
    }
    // The old tree steps aside, the new one takes its name, and only then the old one goes.
    const QString old = tempNameBeside(folder);
    if (!QDir().rename(folder, old)) {
        setReason(reason, QStringLiteral("cannot move %1 aside").arg(folder));
        return false;
    }
    if (!QDir().rename(staging.path(), folder)) {
        // The old tree is put back under its name before reporting the failure.
        QDir().rename(old, folder);
        setReason(reason, QStringLiteral("cannot move the restored tree to %1").arg(folder));
        return false;
    }
    // The staging path now is the restored tree, so automatic removal must be turned off.
    staging.setAutoRemove(false);
    QDir(old).removeRecursively();
    return true;
}
