// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// An empty path is returned unchanged rather than as "/", which would name the file system root.
QString IncludeTrailingSlash(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'/')) return path;
    return path + u'/';
}

// cleanPath also drops a trailing slash, so exactly one is added back.
QString ProgramFolder() {
    // Without an application object (tools, fuzzers) there is no program file to ask.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dir.isEmpty()) dir = QDir::currentPath();
    return IncludeTrailingSlash(QDir::cleanPath(dir));
}

#ifndef KAVRO_BIN_TO_SHARE
#define KAVRO_BIN_TO_SHARE "../share"
#endif

// Candidates are tried in order: KAVRO_BIN_TO_SHARE plus "/kavro", then "share/kavro". With the
// default and the program folder "/opt/k/bin/", the first is "/opt/k/bin/../share/kavro", returned
// as "/opt/k/share/kavro/"; canonicalFilePath also resolves symbolic links.
QString ShareFolder(const QString& programFolder) {
    if (programFolder.isEmpty()) return {};
    const QDir program(programFolder);
    for (const char* relative : {KAVRO_BIN_TO_SHARE "/kavro", "share/kavro"}) {
        const QFileInfo folder(program.filePath(QString::fromLatin1(relative)));
        if (folder.isDir()) return IncludeTrailingSlash(folder.canonicalFilePath());
    }
    return {};
}

// A name containing ".." anywhere is refused, even one such as "a..b"; a folder of that name gives
// an empty result, since only files count.
QString SharedFile(const QString& relative) {
    const QString share = ShareFolder(ProgramFolder());
    if (share.isEmpty() || relative.isEmpty() || relative.contains(QLatin1String(".."))) return {};
    const QFileInfo file(share + relative);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

// A relative $KAVRO_DATA_DIR such as "data" is resolved against the current directory, so its
// meaning depends on where the program was started.
QString DataFolder() {
    const QString fromEnv = qEnvironmentVariable("KAVRO_DATA_DIR");
    if (!fromEnv.isEmpty())
        return IncludeTrailingSlash(QDir::cleanPath(QFileInfo(fromEnv).absoluteFilePath()));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return ProgramFolder() + QStringLiteral("Kavro80/");
    return IncludeTrailingSlash(QDir::cleanPath(base)) + QStringLiteral("Kavro80/");
}

QString DocumentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) return ProgramFolder();
    return IncludeTrailingSlash(QDir::cleanPath(docs));
}

// A true result from mkpath is checked again with isDir, so the result reports a folder that
// exists afterwards.
bool EnsureDataFolder() {
    const QString dir = DataFolder();
    if (QFileInfo(dir).isDir()) return true;
    return QDir().mkpath(dir) && QFileInfo(dir).isDir();
}
