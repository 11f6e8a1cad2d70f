// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "document/sheet.h"
#include "output/thumbnail.h"

#include <QBuffer>
#include <QSaveFile>

namespace {

const char* const kUsage = "thumbnail FILE OUT.png [--size N] [--kind KIND]";

int usage(const QString& why) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(kUsage));
    return ExitUsage;
}

int thumbnailCommand(const QStringList& argsIn) {
    QStringList args = argsIn;
    bool kindGiven = false;
    FileKind kind = FileKind::Document;
    // --kind is removed first. Both the kind and whether it was given are passed to ReadCliFile.
    if (!TakeKindOption(args, kindGiven, kind)) return ExitUsage;
    // Edge length in pixels when --size is absent.
    int size = 256;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--size") || a == QLatin1String("-s")) {
            bool ok = false;
            // When --size is the last argument or not a number, ok stays false and the usage error
            // follows.
            if (i + 1 < args.size()) size = args.at(++i).toInt(&ok);
            if (!ok || size < 1 || size > kMaxThumbnailSize)
                return usage(QStringLiteral("--size needs a number of pixels from 1 to %1")
                                 .arg(kMaxThumbnailSize));
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage(QStringLiteral("unknown option '%1'").arg(a));
        } else {
            files << a;
        }
    }
    // The first plain argument is the input and the second the PNG to write.
    if (files.size() != 2) return usage(QStringLiteral("needs an input file and an output file"));

    TDocument doc;
    TCliFile file;
    file.Kind = kind;
    // Texts show no file name or date: a thumbnail must not depend on where the file lies.
    file.Untitled = true;
    const int code = ReadCliFile(files[0], doc, file, kindGiven, false);
    if (code != ExitOk) return code;
    // Falls back to the first sheet when the document has no current sheet. An empty document is
    // an error.
    const TSheet* sheet = doc.CurrentSheet();
    if (!sheet && doc.SheetCount() > 0) sheet = &doc.Sheet(0);
    if (!sheet) {
        CliError(QStringLiteral("%1 holds no sheet").arg(files[0]));
        return ExitFailure;
    }
    // A null image means no picture could be made at that size, which is reported as a write
    // failure.
    const QImage image = RenderThumbnail(*sheet, size);
    if (image.isNull()) {
        CliError(QStringLiteral("cannot draw a picture of %1 x %1 pixels").arg(size));
        return ExitCannotWrite;
    }
    // Encoded into memory first, so a failed encoding (empty png) is caught before OUT is opened.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A file manager must never see half a picture.
    QSaveFile out(files[1]);
    // QSaveFile writes to a temporary file and replaces OUT only on commit(), so after any failure
    // in this chain OUT keeps its old contents.
    if (png.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(png) != png.size() ||
        !out.commit()) {
        CliError(QStringLiteral("cannot write %1: %2").arg(files[1], out.errorString()));
        return ExitCannotWrite;
    }
    return ExitOk;
}

// Registered at static initialisation like every command.
const CliCommand command("thumbnail", kUsage,
                         "draws the current sheet fitted into N x N pixels (256) with a "
                         "transparent margin as a PNG, for the desktop's file managers",
                         thumbnailCommand);
} // namespace
