// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/resource.h>

// Conditions a writer must survive without losing the previous file.

// Limits the size of files this process writes, as a full disk would: a write beyond it fails
// with EFBIG (the signal it would raise is ignored meanwhile).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

// Makes a folder read-only for this process: by its mode, and for root, whom modes do not stop,
// by the file system's immutable flag as well.
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const QString& path);
    ~TReadOnlyFolder();
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool setImmutable(bool on) const;
    QByteArray m_path;
    bool m_ok = false;
};

// Runs `write` in a child process that the system kills once it has written `bytes` bytes into
// a file, as a crash or a power cut would stop a save half-way. True when the child was killed
// (false when it finished or could not start).
bool KilledWhileWriting(rlim_t bytes, const std::function<void()>& write);
