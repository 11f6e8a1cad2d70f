// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/bitmapexplorer.h"
#include "document/document.h"
#include "elements/pixelbitmap.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

// There are two forms: listing, optionally as JSON, or reducing into OUT. images() requires
// --reduce and -o to come together and rejects --json with them.
const char* const kUsage =
    "kavro-cli images PATH [--json] | kavro-cli images PATH --reduce DPI -o OUT";

// The documents of a folder, by name; a file stands for itself.
QStringList inputsOf(const QString& path) {
    // A path that is not a folder is returned unchanged, without checking its suffix. A folder
    // yields only its regular files matching *.kav8 or *.kav, sorted by name regardless of case;
    // subfolders are not searched, and an empty folder gives an empty list.
    const QFileInfo info(path);
    if (!info.isDir()) return {path};
    QStringList out;
    const QDir dir(path);
    for (const QString& name : dir.entryList({QStringLiteral("*.kav8"), QStringLiteral("*.kav")},
                                             QDir::Files, QDir::Name | QDir::IgnoreCase))
        out << dir.filePath(name);
    return out;
}

// The sheet is counted from 1, and memory is written as the raw number, while the text listing
// formats it through BitmapSizeText.
QJsonObject pictureJson(const TDocument& doc, const TBitmapEntry& e) {
    QJsonObject o;
    o.insert(QStringLiteral("sheet"), e.Sheet + 1);
    o.insert(QStringLiteral("sheetName"), doc.SheetCaption(e.Sheet));
    o.insert(QStringLiteral("width"), e.Width);
    o.insert(QStringLiteral("height"), e.Height);
    o.insert(QStringLiteral("bitsPerPixel"), e.Picture->BitsPerPixel());
    o.insert(QStringLiteral("memory"), e.Memory);
    o.insert(QStringLiteral("dpiX"), e.DpiX);
    o.insert(QStringLiteral("dpiY"), e.DpiY);
    return o;
}

// Reads one document quietly for a folder (the failure goes to stderr with its name).
int readDocument(const QString& path, TDocument& doc) {
    // The result is ReadCliFile's exit code as it is; callers skip the document when it is not
    // ExitOk.
    TCliFile file;
    // Placeholders of the file name stay as typed, so the written copy does not depend on where
    // it lies.
    file.Untitled = true;
    return ReadCliFile(path, doc, file, false, false);
}

// Documents are read one at a time. One that fails to read is skipped, and only the first failing
// code is kept as the result, so the remaining documents are still listed.
int list(const QStringList& inputs, bool folder, bool json) {
    int result = ExitOk;
    QJsonArray files;
    QString text;
    // The C locale keeps the size texts the same whatever the system locale is.
    const QLocale c = QLocale::c();
    for (const QString& path : inputs) {
        TDocument doc;
        const int code = readDocument(path, doc);
        if (code != ExitOk) {
            if (result == ExitOk) result = code;
            continue;
        }
        const std::vector<TBitmapEntry> entries = CollectBitmaps(doc);
        qint64 total = 0;
        QJsonArray pictures;
        QString lines;
        for (const TBitmapEntry& e : entries) {
            // Memory is summed in qint64 so that many large pictures do not overflow an int.
            total += e.Memory;
            pictures.append(pictureJson(doc, e));
            lines += QStringLiteral("  sheet %1 \"%2\": %3 x %4 px, %5 bit, %6, %7 x %8 dpi\n")
                         .arg(e.Sheet + 1)
                         .arg(doc.SheetCaption(e.Sheet))
                         .arg(e.Width)
                         .arg(e.Height)
                         .arg(e.Picture->BitsPerPixel())
                         .arg(BitmapSizeText(e.Memory, c))
                         .arg(e.DpiX)
                         .arg(e.DpiY);
        }
        QJsonObject o;
        o.insert(QStringLiteral("file"), path);
        o.insert(QStringLiteral("count"), qint64(entries.size()));
        o.insert(QStringLiteral("memory"), total);
        o.insert(QStringLiteral("pictures"), pictures);
        files.append(o);
        // Each document gets a header line, followed by its indented picture lines; the path
        // prefix appears only for a folder, for example "DIR/a.kav8: 2 pictures, " followed by the
        // formatted total.
        text += QStringLiteral("%1%2 pictures, %3\n")
                    .arg(folder ? path + QStringLiteral(": ") : QString())
                    .arg(entries.size())
                    .arg(BitmapSizeText(total, c)) +
                lines;
    }
    if (json) {
        // A folder always gives an array of per-document objects, even an empty one. A single file
        // gives its object alone, and nothing is printed on stdout when that file could not be
        // read.
        const QJsonDocument out = folder            ? QJsonDocument(files)
                                  : files.isEmpty() ? QJsonDocument(QJsonObject())
                                                    : QJsonDocument(files.first().toObject());
        if (folder || !files.isEmpty())
            CliOut(QString::fromUtf8(out.toJson(QJsonDocument::Indented)));
    } else {
        CliOut(text);
    }
    return result;
}

// In folder mode the output folder is made first; mkpath also succeeds when the folder already
// exists. Read failures keep the first code, but a write failure always sets ExitCannotWrite, even
// over an earlier read failure.
int reduce(const QStringList& inputs, bool folder, int maxDpi, const QString& outPath) {
    if (folder && !QDir().mkpath(outPath)) {
        CliError(QStringLiteral("cannot create the folder %1").arg(outPath));
        return ExitCannotWrite;
    }
    int result = ExitOk;
    int reducedAll = 0, picturesAll = 0, written = 0;
    for (const QString& path : inputs) {
        TDocument doc;
        const int code = readDocument(path, doc);
        if (code != ExitOk) {
            if (result == ExitOk) result = code;
            continue;
        }
        const std::vector<TBitmapEntry> entries = CollectBitmaps(doc);
        // n is the number of pictures that ReduceBitmaps brought down to maxDpi; it is printed
        // against the total picture count.
        const int n = ReduceBitmaps(doc, entries, maxDpi);
        // completeBaseName keeps everything before the last dot, so "a.kav" becomes "a.kav8" and
        // "x.v2.kav" becomes "x.v2.kav8".
        const QString target = folder ? QDir(outPath).filePath(QFileInfo(path).completeBaseName() +
                                                               QStringLiteral(".kav8"))
                                      : outPath;
        // The writer replaces the target only once every byte is written, so OUT may be the
        // input itself.
        if (!WriteCliFile(doc, target, FileKind::Document)) {
            result = ExitCannotWrite;
            continue;
        }
        // The counters only grow after a successful write, so the folder summary counts written
        // documents only.
        ++written;
        reducedAll += n;
        picturesAll += int(entries.size());
        CliOut(QStringLiteral("%1%2 of %3 pictures reduced\n")
                   .arg(folder ? path + QStringLiteral(": ") : QString())
                   .arg(n)
                   .arg(entries.size()));
    }
    // The summary line appears only for a folder; a single file has just its one line.
    if (folder)
        CliOut(QStringLiteral("%1 of %2 pictures reduced in %3 documents\n")
                   .arg(reducedAll)
                   .arg(picturesAll)
                   .arg(written));
    return result;
}

int images(const QStringList& argsIn) {
    QStringList args = argsIn;
    // --json is removed wherever it stands before the remaining options are scanned.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    int maxDpi = 0;
    QString outPath;
    bool reducing = false;
    for (int i = 0; i < args.size();) {
        const QString& a = args.at(i);
        // An option and its value are removed as a pair, and a repeated option keeps its last
        // value. A trailing --reduce or -o without a value stays in args and then fails the check
        // below.
        if ((a == QLatin1String("--reduce") || a == QLatin1String("-o")) && i + 1 < args.size()) {
            if (a == QLatin1String("--reduce")) {
                bool ok = false;
                maxDpi = args.at(i + 1).toInt(&ok);
                // toInt fails on non-numbers; zero and negative values are rejected too. For
                // example, "--reduce 150" gives maxDpi 150.
                if (!ok || maxDpi <= 0) {
                    CliError(QStringLiteral("--reduce takes a resolution in dpi above 0"));
                    return ExitUsage;
                }
                reducing = true;
            } else {
                outPath = args.at(i + 1);
            }
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    // Exactly one non-option argument must remain, and -o is needed exactly when --reduce is
    // given: "-o out" without --reduce leaves reducing false and outPath non-empty, so this
    // reports usage.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("-")) ||
        reducing != !outPath.isEmpty() || (reducing && json)) {
        CliError(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
        return ExitUsage;
    }
    const QString path = args.first();
    if (!QFileInfo::exists(path)) {
        CliError(QStringLiteral("cannot read %1: no such file or folder").arg(path));
        return ExitCannotRead;
    }
    const bool folder = QFileInfo(path).isDir();
    // When OUT already exists, its kind must match the input (a folder for a folder, a file for a
    // file); an OUT that does not exist passes and is created later.
    if (reducing && QFileInfo(outPath).isDir() != folder && QFileInfo::exists(outPath)) {
        CliError(folder ? QStringLiteral("%1 is a file: a folder goes to a folder").arg(outPath)
                        : QStringLiteral("%1 is a folder: give the output file").arg(outPath));
        return ExitUsage;
    }
    const QStringList inputs = inputsOf(path);
    return reducing ? reduce(inputs, folder, maxDpi, outPath) : list(inputs, folder, json);
}

const CliCommand command(
    "images", "images PATH [--json] | images PATH --reduce DPI -o OUT",
    "lists every picture of a document, or of every document of a folder (sheet, pixel size, "
    "memory, dpi); --reduce brings the pictures above DPI down to it and writes OUT (a folder "
    "for a folder), printing how many were reduced",
    images);
} // namespace
