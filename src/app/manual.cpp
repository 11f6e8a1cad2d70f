// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/manual.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

// Empty when there is no share folder or no "manual" folder in it. The canonical path gets a
// trailing '/' so page names can be appended directly.
QString ManualFolder(const QString& programFolder) {
    const QString share = ShareFolder(programFolder);
    if (share.isEmpty()) return {};
    const QFileInfo folder(share + QStringLiteral("manual"));
    return folder.isDir() ? folder.canonicalFilePath() + QLatin1Char('/') : QString();
}

QString ManualPage(const QString& programFolder, int language, const QString& page) {
    const QString folder = ManualFolder(programFolder);
    // A page name from outside must not leave the manual.
    if (folder.isEmpty() || page.isEmpty() || page.contains(QLatin1String("..")) ||
        QDir::isAbsolutePath(page))
        return {};
    static const char* const codes[] = {"de", "en", "fr"};
    // A language outside 0 to 2 uses index 1, "en".
    const char* code = codes[language >= 0 && language <= 2 ? language : 1];
    // Tries the language's folder, then "en". For "en" itself, the same file is simply checked
    // twice.
    for (const char* c : {code, "en"}) {
        const QFileInfo file(folder + QLatin1String(c) + QLatin1Char('/') + page);
        if (file.isFile()) return file.canonicalFilePath();
    }
    return {};
}
