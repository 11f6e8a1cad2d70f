// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_document.h"

#include "cli/cli.h"
#include "document/document.h"
#include "document/documentfile.h"
#include "elements/elementdump.h"
#include "platform/filebytes.h"
#include "platform/stream.h"
#include "platform/systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

// Looks only for the first "--kind". When it is absent, given stays false and kind keeps the
// caller's value, so a caller's default survives. When it is valid, the option and its value are
// both removed, so that only the file argument remains.
bool TakeKindOption(QStringList& args, bool& given, FileKind& kind) {
    given = false;
    const int at = int(args.indexOf(QStringLiteral("--kind")));
    if (at < 0) return true;
    // "--kind" as the last argument has no value to take.
    if (at + 1 >= args.size()) {
        CliError(QStringLiteral("--kind needs a value: document, sheet, form or library"));
        return false;
    }
    const QString v = args.at(at + 1);
    if (v == QLatin1String("document"))
        kind = FileKind::Document;
    else if (v == QLatin1String("sheet"))
        kind = FileKind::SheetFile;
    else if (v == QLatin1String("form"))
        kind = FileKind::FormSheetFile;
    else if (v == QLatin1String("library"))
        kind = FileKind::LibraryPage;
    else {
        CliError(QStringLiteral("unknown kind '%1': use document, sheet, form or library").arg(v));
        return false;
    }
    // Removes the option and its value together. A second "--kind" stays in args, and the caller's
    // usage check then rejects it as an argument starting with "--".
    args.remove(at, 2);
    given = true;
    return true;
}

// One exit code per outcome. The final return is reached only for a value outside the five listed
// outcomes.
int ExitCodeOf(TLoadOutcome outcome) {
    switch (outcome) {
    case TLoadOutcome::Ok: return ExitOk;
    case TLoadOutcome::CannotRead: return ExitCannotRead;
    case TLoadOutcome::NotKavro: return ExitNotKavro;
    case TLoadOutcome::NewerVersion: return ExitNewerVersion;
    case TLoadOutcome::Damaged: return ExitDamaged;
    }
    return ExitFailure;
}

// The text is empty for Ok. Example: a damaged file at stage Sheets with 3 of 5 sheets read and
// Offset 1200 gives "x is damaged: 3 of 5 sheets readable (reason at byte 1200)". A negative
// Offset leaves out the byte part, and other damage stages leave out the sheet count.
QString DescribeFailure(const QString& path, const TCliFile& file) {
    const TLoadReport& r = file.Report;
    switch (r.Outcome) {
    case TLoadOutcome::Ok: return {};
    case TLoadOutcome::CannotRead:
        return QStringLiteral("cannot read %1: %2").arg(path, r.Reason);
    case TLoadOutcome::NotKavro: return QStringLiteral("%1 is not a Kavro file").arg(path);
    case TLoadOutcome::NewerVersion:
        return QStringLiteral("%1 was written by a newer version (file version %2)")
            .arg(path)
            .arg(r.Version);
    case TLoadOutcome::Damaged: {
        QString s = QStringLiteral("%1 is damaged").arg(path);
        if (r.Stage == TDamageStage::Sheets || r.Stage == TDamageStage::Trailer)
            s += QStringLiteral(": %1 of %2 sheets readable").arg(r.SheetsRead).arg(r.SheetsStored);
        s += QStringLiteral(" (%1").arg(r.Reason);
        if (r.Offset >= 0) s += QStringLiteral(" at byte %1").arg(r.Offset);
        return s + QLatin1Char(')');
    }
    }
    return {};
}

// Each stage runs only while the report is still Ok: open, head, kind, head check, full load,
// parse. The first failure therefore decides the outcome, and file.Report must be Ok on entry or
// nothing is read. The returned code always matches the final report's outcome.
int ReadCliFile(const QString& path, TDocument& doc, TCliFile& file, bool kindGiven, bool quiet) {
    // The head is read first: a file of another kind is answered without reading the rest.
    TFileBytes bytes;
    QByteArray head;
    auto cannotRead = [&](const QString& reason) {
        file.Report.Outcome = TLoadOutcome::CannotRead;
        file.Report.Reason = reason;
    };
    // A missing path, a folder and an open failure each get their own reason. Only the third uses
    // the system's error text.
    if (!QFileInfo(path).isFile() || !bytes.Open(path)) {
        const QFileInfo info(path);
        cannotRead(!info.exists() ? QStringLiteral("no such file")
                   : info.isDir() ? QStringLiteral("it is a folder")
                                  : bytes.Error());
    } else if (!bytes.Head(kFileHeadSize, head)) {
        cannotRead(bytes.Error());
    }
    if (file.Report.Outcome == TLoadOutcome::Ok) {
        // FileKindOfName sets file.Kind when the name tells the kind. Otherwise bytes 1 to 5 of
        // the head must read "KAVRO", and the file is then taken as a document.
        const bool named = kindGiven || FileKindOfName(path, file.Kind);
        if (!named && head.mid(1, 5) != "KAVRO") {
            // Form sheets carry no header; under another name only --kind says what it is.
            file.Report.Outcome = TLoadOutcome::NotKavro;
        } else {
            if (!named) file.Kind = FileKind::Document;
            // Replaces the whole report, so the head check alone can answer NotKavro or
            // NewerVersion before the rest of the file is loaded.
            file.Report = CheckFileHead(head, file.Kind);
            if (file.Report.Outcome == TLoadOutcome::Ok && !bytes.Load()) cannotRead(bytes.Error());
        }
    }
    if (file.Report.Outcome == TLoadOutcome::Ok) {
        if (file.Kind == FileKind::FormSheetFile) doc.CreateSheet(false);
        // Texts show the file's name, folder and date as in the editor.
        if (file.Kind == FileKind::Document && !file.Untitled)
            doc.FileName = QFileInfo(path).absoluteFilePath();
        // Replaced once more by the parse result. On damage, doc keeps what was read up to that
        // point, which check's --repair writes out.
        file.Report = ReadDocumentData(doc, bytes.Data(), file.Kind);
    }
    // quiet silences only the message; the exit code is returned either way.
    if (file.Report.Outcome != TLoadOutcome::Ok && !quiet) CliError(DescribeFailure(path, file));
    return ExitCodeOf(file.Report.Outcome);
}

// args is taken by value, so removing "--kind" leaves the caller's list unchanged. Exactly one
// argument may remain, and it must not start with "--".
int ReadFileArgument(QStringList args, const QString& usage, TDocument& doc, TCliFile& file) {
    bool kindGiven;
    file.Kind = FileKind::Document;
    if (!TakeKindOption(args, kindGiven, file.Kind)) return ExitUsage;
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        CliError(QStringLiteral("usage: ") + usage);
        return ExitUsage;
    }
    return ReadCliFile(args.first(), doc, file, kindGiven, false);
}

// A library page takes only the current sheet and fails without one. An error code of 0 means no
// system error is known, so the message then carries no reason.
bool WriteCliFile(TDocument& doc, const QString& path, FileKind kind) {
    bool ok;
    int error = 0;
    if (kind == FileKind::LibraryPage)
        ok = doc.CurrentSheet() && SaveLibraryPageFile(*doc.CurrentSheet(), path, &error);
    else
        ok = SaveDocumentFile(doc, path, kind, false, &error);
    if (!ok && error)
        CliError(QStringLiteral("cannot write %1: %2").arg(path, SystemErrorText(error)));
    else if (!ok)
        CliError(QStringLiteral("cannot write %1").arg(path));
    return ok;
}

QJsonObject ElementJson(const TElement& e) {
    return DumpElement(e);
}
