// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef KAVRO_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

bool XlsxAvailable() {
#ifdef KAVRO_HAVE_XLSXWRITER
    return true;
#else
    return false;
#endif
}

bool WriteXlsx(const QString& path, const std::vector<QStringList>& rows, const QString& sheetName,
               QString* error) {
#ifdef KAVRO_HAVE_XLSXWRITER
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo target(path);
    QString temp;
    {
        // Only a free name is wanted; the library writes the file itself.
        QTemporaryFile probe(target.absoluteDir().filePath(QStringLiteral(".kavro-XXXXXX.xlsx")));
        if (!probe.open())
            return fail(QStringLiteral("cannot write in %1").arg(target.absolutePath()));
        // The probe removes its file when it leaves scope, freeing the name. Being in the target's
        // folder keeps the final rename within one file system.
        temp = probe.fileName();
    }
    lxw_workbook* book = workbook_new(QFile::encodeName(temp).constData());
    if (!book) return fail(QStringLiteral("cannot create %1").arg(temp));
    // Worksheet names have a length limit and forbid a few characters.
    QString name = sheetName.left(31);
    // Each of these seven characters becomes an underscore; an empty name passes nullptr, letting
    // the library choose its default name.
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    lxw_worksheet* sheet =
        workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.toUtf8().constData());
    bool ok = sheet != nullptr;
    // Rows past 1048576 and columns past 16384 are dropped without error; empty cells are not
    // written at all.
    for (size_t r = 0; ok && r < rows.size() && r < 1048576; ++r)
        for (qsizetype c = 0; ok && c < rows[r].size() && c < 16384; ++c) {
            if (rows[r][c].isEmpty()) continue;
            ok = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                        rows[r][c].toUtf8().constData(), nullptr) == LXW_NO_ERROR;
        }
    // Closed even after a failed write so the library frees the workbook; only then is the
    // half-written temporary file removed.
    const lxw_error closed = workbook_close(book);
    if (!ok || closed != LXW_NO_ERROR) {
        QFile::remove(temp);
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(path, QString::fromUtf8(lxw_strerror(closed))));
    }
    // QFile::rename does not overwrite an existing file, so the old one is removed first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("cannot write %1").arg(path));
    }
    return true;
#else
    if (error)
        *error = QStringLiteral("this build cannot write .xlsx files (libxlsxwriter missing)");
    return false;
#endif
}
