// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "document/sheet.h"
#include "document/sheetlist.h"
#include "schematic/autonum.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

const char* kUsage = "renumber FILE|FOLDER -o OUT [--sheets LIST | --all-sheets] "
                     "[--order none|columns|rows] [--cell MM] [--prefix P] [--start N]";

int usage(const QString& why) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(kUsage));
    return ExitUsage;
}

// These arguments are filled once by renumber() and passed unchanged to every renumberFile call,
// so every document of a folder gets the same sheets and options.
struct TRenumberArgs {
    QString Input, Output;
    QString SheetList;
    bool AllSheets = false;
    TAutoNumOptions Options;
};

// Renumbers one file into `output`; prints the changes, each line led by `lead`.
int renumberFile(const TRenumberArgs& a, const QString& input, const QString& output,
                 const QString& lead) {
    TDocument doc;
    TCliFile file;
    file.Kind = FileKind::Document;
    const int code = ReadCliFile(input, doc, file, true, false);
    if (code != ExitOk) return code;
    // A document without sheets fails before any renumbering, and nothing is written.
    if (doc.SheetCount() == 0) {
        CliError(QStringLiteral("%1 holds no sheet").arg(input));
        return ExitFailure;
    }
    std::vector<int> sheets;
    if (a.AllSheets) {
        // As the window's "all sheets": reserved sheets stay as they are.
        for (int i = 0; i < doc.SheetCount(); ++i)
            if (!doc.Sheet(i).ReserveSheet) sheets.push_back(i);
    } else if (!a.SheetList.isEmpty()) {
        qint64 missing = 0;
        // A sheet number beyond the count fails the whole document with ExitUsage, and missing
        // holds the number reported. For example, "1,5" on a 3-sheet file reports "has 3 sheets;
        // there is no sheet 5".
        if (!ResolveSheetList(ParseStrictSheetList(a.SheetList), doc.SheetCount(), sheets,
                              missing)) {
            CliError(QStringLiteral("%1 has %2 sheets; there is no sheet %3")
                         .arg(input)
                         .arg(doc.SheetCount())
                         .arg(missing));
            return ExitUsage;
        }
    } else {
        // With no sheet choice only the current sheet is renumbered; a negative current index is
        // clamped to the first sheet.
        sheets.push_back(std::max(doc.CurrentIndex(), 0));
    }
    const std::vector<TAutoNumChange> changes = RenumberSheets(doc, sheets, a.Options);
    QString text;
    for (const TAutoNumChange& c : changes)
        text += lead + c.Before + QStringLiteral(" -> ") + c.After + QLatin1Char('\n');
    // The changes are printed before writing, so they appear even when the write then fails.
    CliOut(text);
    return WriteCliFile(doc, output, FileKind::Document) ? ExitOk : ExitCannotWrite;
}

// Options may appear anywhere. Every argument not starting with "--", other than -o, is collected
// as positional, so a single-dash word counts as the input.
int renumber(const QStringList& args) {
    TRenumberArgs a;
    bool orderGiven = false, cellGiven = false;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        auto value = [&](QString& into) { return TakeOptionValue(args, i, into); };
        QString v;
        bool ok = false;
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!value(a.Output)) return usage(QStringLiteral("-o needs a file name"));
        } else if (arg == QLatin1String("--sheets")) {
            // --sheets is checked for syntax here and resolved against each document's sheet count
            // later.
            if (!value(a.SheetList) || ParseStrictSheetList(a.SheetList).empty())
                return usage(QStringLiteral("--sheets needs sheet numbers from 1, as 1,3,5-7"));
        } else if (arg == QLatin1String("--all-sheets")) {
            a.AllSheets = true;
        } else if (arg == QLatin1String("--order")) {
            orderGiven = true;
            if (!value(v)) return usage(QStringLiteral("--order needs a value"));
            if (v == QLatin1String("none"))
                a.Options.Order = TAutoNumOrder::None;
            else if (v == QLatin1String("columns"))
                a.Options.Order = TAutoNumOrder::Columns;
            else if (v == QLatin1String("rows"))
                a.Options.Order = TAutoNumOrder::Rows;
            else
                return usage(QStringLiteral("unknown order '%1'").arg(v));
        } else if (arg == QLatin1String("--cell")) {
            cellGiven = true;
            // If no value follows, ok stays false and the same error is reported; for example,
            // "--cell 10" passes when 10 lies between the grid limits.
            if (value(v)) a.Options.GridMm = v.toInt(&ok);
            if (!ok || a.Options.GridMm < kAutoNumMinGrid || a.Options.GridMm > kAutoNumMaxGrid)
                return usage(QStringLiteral("--cell needs millimetres from %1 to %2")
                                 .arg(kAutoNumMinGrid)
                                 .arg(kAutoNumMaxGrid));
        } else if (arg == QLatin1String("--prefix")) {
            if (!value(a.Options.Prefix)) return usage(QStringLiteral("--prefix needs a value"));
        } else if (arg == QLatin1String("--start")) {
            // As with --cell, a missing value leaves ok false; the start must lie from 0 to
            // kAutoNumMaxStart.
            if (value(v)) a.Options.Start = v.toInt(&ok);
            if (!ok || a.Options.Start < 0 || a.Options.Start > kAutoNumMaxStart)
                return usage(
                    QStringLiteral("--start needs a number from 0 to %1").arg(kAutoNumMaxStart));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            positional << arg;
        }
    }
    // Exactly one input is accepted; a second positional argument is an error rather than being
    // ignored.
    if (positional.size() != 1) return usage(QStringLiteral("give one file or folder"));
    a.Input = positional.first();
    if (a.Output.isEmpty()) return usage(QStringLiteral("-o is required"));
    if (a.AllSheets && !a.SheetList.isEmpty())
        return usage(QStringLiteral("--sheets and --all-sheets exclude each other"));
    // This is rejected only when --order none was given explicitly; --cell alone is accepted with
    // the default order.
    if (cellGiven && orderGiven && a.Options.Order == TAutoNumOrder::None)
        return usage(QStringLiteral("--cell has no meaning without --order columns or rows"));

    const QFileInfo in(a.Input);
    // For a single file, -o names the output file itself.
    if (!in.isDir()) return renumberFile(a, a.Input, a.Output, QString());

    // A folder: every document in it, written under the same name into the OUT folder.
    const QStringList names =
        QDir(a.Input).entryList({QStringLiteral("*.kav8"), QStringLiteral("*.kav")}, QDir::Files,
                                QDir::Name | QDir::IgnoreCase);
    // mkpath makes missing parent folders as well and succeeds when the folder already exists.
    if (!QDir().mkpath(a.Output)) {
        CliError(QStringLiteral("cannot make the folder %1").arg(a.Output));
        return ExitCannotWrite;
    }
    int worst = ExitOk;
    for (const QString& name : names) {
        // Every output takes the .kav8 suffix, so an input "a.kav" is written as "a.kav8".
        const QString out =
            QDir(a.Output).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".kav8"));
        const int code =
            renumberFile(a, QDir(a.Input).filePath(name), out, name + QStringLiteral(": "));
        // The other drawings are still done; the exit code tells of the first failure.
        if (code != ExitOk && worst == ExitOk) worst = code;
    }
    // ExitOk only when every document was read, renumbered and written successfully.
    return worst;
}

const CliCommand command(
    "renumber", kUsage,
    "renumbers the auto-numbered components of the current sheet (or the sheets given; "
    "--all-sheets leaves reserved sheets alone) per prefix, in element order or column by column "
    "or row by row over a grid of --cell mm (default 5), skipping numbers other components of the "
    "sheet show; prints one line per changed designator and writes OUT. A FOLDER renumbers every "
    "document in it into the folder OUT",
    renumber);
} // namespace
