// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes straight to a descriptor and keeps the system's reason of the first failed write,
// which QFile turns into a text in the user's locale.
class TDescriptorDevice : public QIODevice {
public:
    explicit TDescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int Error() const { return m_error; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        if (m_error) return -1;
        qint64 done = 0;
        while (done < len) {
            const size_t chunk = size_t(std::min<qint64>(len - done, qint64(1) << 30));
            const ssize_t n = ::write(m_fd, data + done, chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : EIO;
                setErrorString(QStringLiteral("write failed"));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    int m_error = 0;
};

// A pipe whose reader went away answers EPIPE and raises SIGPIPE, which would end the program:
// the signal is held back while writing and a pending one taken away afterwards.
class TNoPipeSignal {
public:
    TNoPipeSignal() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_saved);
        sigset_t pending;
        sigpending(&pending);
        m_pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    }
    ~TNoPipeSignal() {
        sigset_t pending;
        sigpending(&pending);
        if (!m_pendingBefore && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec none{};
            sigtimedwait(&pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    TNoPipeSignal(const TNoPipeSignal&) = delete;
    TNoPipeSignal& operator=(const TNoPipeSignal&) = delete;

private:
    sigset_t m_saved{};
    bool m_pendingBefore = false;
};

mode_t defaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool fail(int* error, int code) {
    if (error) *error = code;
    return false;
}

// A device or a pipe is written in place. Opening without blocking makes a pipe with no reader
// an error (ENXIO) at once; writing then blocks as usual while a reader takes the bytes.
bool writeDevice(const QByteArray& path, const TWriteBody& body, int* error) {
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int e = errno;
        ::close(fd);
        return fail(error, e);
    }
    bool ok;
    int e = 0;
    {
        TNoPipeSignal quiet;
        TDescriptorDevice device(fd);
        ok = body(device) && device.Error() == 0;
        e = device.Error();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    return ok || fail(error, e);
}

// True when replacing the file by a new one would change its identity: it has other names, or
// the new file would belong to someone else.
bool replacingChangesIdentity(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_nlink > 1 || st.st_uid != ::geteuid());
}

// Rewrites the file in place behind a safety copy of its old content.
bool rewriteInPlace(const QByteArray& native, const TWriteBody& body,
                    const TSafeWriteOptions& options, int* error) {
    // The new content is complete before the file is touched.
    QByteArray content;
    {
        QBuffer buffer(&content);
        buffer.open(QIODevice::WriteOnly);
        if (!body(buffer)) return fail(error, 0);
    }
    const QString path = QFile::decodeName(native);
    QByteArray old;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return fail(error, EACCES);
        old = f.readAll();
        if (f.error() != QFileDevice::NoError) return fail(error, EIO);
    }
    const QString copy = SafetyCopyName(path);
    TSafeWriteOptions copyOptions;
    copyOptions.KeepPermissions = true;
    if (!WriteFileSafely(copy, old, copyOptions, error)) return false;

    const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    int e = fd < 0 ? errno : 0;
    if (e == 0) {
        TDescriptorDevice device(fd);
        if (device.write(content) != content.size()) e = device.Error() ? device.Error() : EIO;
    }
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (fd >= 0 && ::close(fd) != 0 && e == 0) e = errno;
    if (e != 0) {
        if (options.SafetyCopy) *options.SafetyCopy = copy;
        return fail(error, e);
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
                     const TSafeWriteOptions& options, int* error) {
    if (error) *error = 0;
    if (path.isEmpty()) return fail(error, ENOENT);
    // A link is followed, so the link stays and its target gets the new content.
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops) info.setFile(info.symLinkTarget());
    if (info.isSymLink()) return fail(error, ELOOP);
    const QByteArray native = QFile::encodeName(info.filePath());

    struct stat old {};
    const bool exists = ::stat(native.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(error, EISDIR);
    // A temporary file beside a device or a pipe (/dev/stdout, a FIFO) would be moved over it
    // and replace it with a regular file.
    if (exists && !S_ISREG(old.st_mode)) return writeDevice(native, body, error);
    if (options.KeepIdentity && exists && replacingChangesIdentity(old))
        return rewriteInPlace(native, body, options, error);

    QByteArray temporary = native + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    int e = 0;
    const mode_t mode = options.KeepPermissions && exists ? (old.st_mode & 07777) : defaultMode();
    if (::fchmod(fd, mode) != 0) e = errno;
    if (e == 0) {
        TDescriptorDevice device(fd);
        const bool wrote = body(device);
        if (device.Error())
            e = device.Error();
        else if (!wrote)
            e = -1;
    }
    // fsync before the rename: after a crash the name holds either the old or the new content.
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(temporary.constData(), native.constData()) != 0) e = errno;
    if (e == 0) return true;
    ::unlink(temporary.constData());
    return fail(error, e < 0 ? 0 : e);
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes,
                     const TSafeWriteOptions& options, int* error) {
    return WriteFileSafely(
        path, [&bytes](QIODevice& d) { return d.write(bytes) == bytes.size(); }, options, error);
}
