// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/hostilefs.h"

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Saves the current file-size limits and the SIGXFSZ handler first, so the destructor can put both
// back; only the soft limit is lowered, and the hard limit stays as saved.
TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // With the signal ignored, a write past the limit returns an error instead of ending the whole
    // test process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = m_saved;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
}

TFileSizeLimit::~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
}

TReadOnlyFolder::TReadOnlyFolder(const QString& path) : m_path(path.toLocal8Bit()) {
    // For a non-root user the mode alone is enough, and the short-circuit skips the flag; for
    // root, Ok() is true only when both chmod and setting the immutable flag succeed.
    m_ok = ::chmod(m_path.constData(), 0555) == 0 && (::geteuid() != 0 || setImmutable(true));
}

TReadOnlyFolder::~TReadOnlyFolder() {
    // The immutable flag is cleared before the mode is restored, because an immutable folder
    // refuses chmod even from root.
    if (::geteuid() == 0) setImmutable(false);
    ::chmod(m_path.constData(), 0755);
}

bool TReadOnlyFolder::setImmutable(bool on) const {
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // Reads the current flags and changes only the immutable bit, so the folder's other attributes
    // stay as they were.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool KilledWhileWriting(rlim_t bytes, const std::function<void()>& write) {
    // The write runs in a forked child, so the kill ends only that child and the test run goes on.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The default action of the file-size signal ends the process on the spot.
        std::signal(SIGXFSZ, SIG_DFL);
        // A killed child leaves no core file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit l{};
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
        // If `write` returns without passing the limit, the child exits with 0 and the result is
        // false.
        write();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    // True only when SIGXFSZ ended the child; for example, with bytes 100 a write of 200 bytes
    // kills it, while a normal exit or any other signal gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}
