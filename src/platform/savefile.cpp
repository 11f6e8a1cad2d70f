#include "platform/savefile.h"

#include <QFileInfo>
#include <QSaveFile>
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

} // namespace

bool WriteFileSafely(const QString& path, const TWriteBody& body,
                     const TSafeWriteOptions& options) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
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
