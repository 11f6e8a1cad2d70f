#include "platform/savefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QFileDevice::Permissions defaultPermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
    return p;
}

// True when replacing the file by a new one would change its identity: it has other names, or
// the new file would belong to someone else.
bool replacingChangesIdentity(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return st.st_nlink > 1 || st.st_uid != ::geteuid();
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(left, 1 << 20)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

// Rewrites the file in place behind a safety copy of its old content.
bool rewriteInPlace(const QString& path, const TWriteBody& body, const TSafeWriteOptions& options) {
    // The new content is complete before the file is touched.
    QByteArray content;
    {
        QBuffer buffer(&content);
        buffer.open(QIODevice::WriteOnly);
        if (!body(buffer)) return false;
    }
    QByteArray old;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        old = f.readAll();
        if (f.error() != QFileDevice::NoError) return false;
    }
    const QString copy = SafetyCopyName(path);
    TSafeWriteOptions copyOptions;
    copyOptions.KeepPermissions = true;
    if (!WriteFileSafely(copy, old, copyOptions)) return false;

    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        if (options.SafetyCopy) *options.SafetyCopy = copy;
        return false;
    }
    QFile::remove(copy);
    return true;
}

} // namespace

QString SafetyCopyName(const QString& path) {
    const QString base = path + QStringLiteral(".safety");
    QString name = base;
    for (int i = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++i)
        name = base + QString::number(i);
    return name;
}

bool WriteFileSafely(const QString& path, const TWriteBody& body,
                     const TSafeWriteOptions& options) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (options.KeepIdentity && info.isFile() && replacingChangesIdentity(QFile::encodeName(path)))
        return rewriteInPlace(path, body, options);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A temporary file beside a device or a pipe (/dev/stdout, a FIFO) would be moved over
        // it and replace it with a regular file.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        return body(device) && device.error() == QFileDevice::NoError;
    }
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    // Unbuffered: with a buffer, a short write in the final flush (disk full) goes unnoticed and
    // commit() replaces the old file with a cut one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const bool keep = options.KeepPermissions && info.exists();
    if (!f.setPermissions(keep ? info.permissions() : defaultPermissions())) {
        f.cancelWriting();
        return false;
    }
    // fsync before the rename: after a crash the name holds either the old or the new content.
    const bool ok =
        body(f) && f.error() == QFileDevice::NoError && ::fsync(f.handle()) == 0;
    if (!ok) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes,
                     const TSafeWriteOptions& options) {
    return WriteFileSafely(
        path, [&bytes](QIODevice& d) { return d.write(bytes) == bytes.size(); }, options);
}
