// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The backup archive of the whole library tree and its restore. Archives come from outside:
// restore checks every entry before anything on disk changes.

#include <QString>
#include <QStringList>

// Writes every file below `root` (paths relative to it, "/" separators, Deflate) into a ZIP
// archive. The archive is written beside `zipPath` under a temporary name and moved over it
// only when complete; an archive lying inside the root is not put into itself. False with a
// reason when anything failed; an old archive of that name then stays as it was.
bool WriteLibraryBackup(const QString& root, const QString& zipPath, QString* reason = nullptr);

// The names of the archive's entries ending in ".lib" (any case). False when it cannot be read.
bool ListBackupPages(const QString& zipPath, QStringList* names);

// Extracts the archive into `target`. Refused as a whole, with nothing on disk changed, when an
// entry names an absolute path, climbs out with "..", is a symbolic link, or when counts and
// sizes are implausible. Everything is extracted into a temporary folder beside the target
// first; with `replace` that folder then takes the target's place and the old tree goes last,
// else the extracted files are moved into the target over files of the same name.
bool RestoreLibraryBackup(const QString& zipPath, const QString& target, bool replace,
                          QString* reason = nullptr);
