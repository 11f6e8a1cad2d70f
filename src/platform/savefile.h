// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Every file the program writes goes through here: documents, settings, the translation file,
// text constants, exports. A regular file (or a new one) is written to a temporary file beside
// it, flushed to the disk and moved over the old one only when every byte was written; on
// failure the old file is unchanged and no temporary file remains. A device or a pipe is written
// directly (and a short write there is a failure), so it stays what it is; a pipe that nobody
// reads fails at once instead of waiting for a reader.
struct TSafeWriteOptions {
    // The new file takes the old file's permissions instead of the default ones.
    bool KeepPermissions = false;
    // The file stays the same file: a replacement would be a new file, cutting it off from its
    // other hard links and giving it this user as owner. So an existing file with several links
    // or another owner is rewritten in place instead: its old content is first written in full
    // to a safety copy beside it, then the file is truncated, written and flushed, and the
    // safety copy removed. Any other file is replaced as usual.
    bool KeepIdentity = false;
    // When an in-place rewrite fails after the safety copy was made, the copy stays (it holds
    // the old content) and its path is stored here.
    QString* SafetyCopy = nullptr;
};

// Name of the safety copy beside a file: "NAME.safety", or "NAME.safety2" and up while that is
// taken.
QString SafetyCopyName(const QString& path);

// Writes the file's content into the device; false fails the write.
using TWriteBody = std::function<bool(QIODevice&)>;

// On failure `error` (when given) receives the system's error number of the step that failed
// (see SystemErrorText), or 0 when the body refused without one.
bool WriteFileSafely(const QString& path, const TWriteBody& body,
                     const TSafeWriteOptions& options = {}, int* error = nullptr);
bool WriteFileSafely(const QString& path, const QByteArray& bytes,
                     const TSafeWriteOptions& options = {}, int* error = nullptr);
