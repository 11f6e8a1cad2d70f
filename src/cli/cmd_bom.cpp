// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "document/sheet.h"
#include "document/sheetlist.h"
#include "output/rtf.h"
#include "output/xlsx.h"
#include "platform/savefile.h"
#include "schematic/partslist.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <limits>

namespace {

// The same text serves the usage errors, ReadFileArgument's usage line and the command's
// registration.
const char* kUsage = "bom FILE [-o OUT] [--sheets LIST | --all-sheets] [--merge] "
                     "[--order frequency|alphabetical] [--extra 1,2,3,4] "
                     "[--format csv|tsv|txt|rtf|json|xlsx]";

// Returns ExitUsage so that each check can end with "return usage(...)".
int usage(const QString& why) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(kUsage));
    return ExitUsage;
}

// Validates --format and also picks the format from the output file's suffix.
const QStringList kFormats{QStringLiteral("csv"), QStringLiteral("tsv"),  QStringLiteral("txt"),
                           QStringLiteral("rtf"), QStringLiteral("json"), QStringLiteral("xlsx")};

// An empty output name means standard output. That path reports no write error and always returns
// true.
bool writeOut(const QString& output, const QByteArray& bytes) {
    if (output.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return true;
    }
    if (WriteFileSafely(output, bytes)) return true;
    CliError(QStringLiteral("cannot write %1").arg(output));
    return false;
}

// Claims its own options and passes everything else, such as the file and "--kind", on to
// ReadFileArgument. Errors that need no file, such as conflicting options or xlsx being
// unavailable, are reported before the file is read.
int bom(const QStringList& argsIn) {
    QStringList args;
    QString output, sheetList, format, order = QStringLiteral("alphabetical");
    bool allSheets = false, merge = false, extraGiven = false;
    std::array<bool, 4> extra{};
    for (int i = 0; i < argsIn.size(); ++i) {
        const QString& arg = argsIn.at(i);
        // Captures i by reference, so TakeOptionValue steps past the value and the loop never sees
        // it as an argument.
        auto value = [&](QString& into) { return TakeOptionValue(argsIn, i, into); };
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!value(output)) return usage(QStringLiteral("-o needs a file name"));
        } else if (arg == QLatin1String("--sheets")) {
            // The list is only validated here, so bad syntax fails before the file is read. It is
            // parsed again once the sheet count is known.
            if (!value(sheetList) || ParseStrictSheetList(sheetList).empty())
                return usage(QStringLiteral("--sheets needs sheet numbers from 1, as 1,3,5-7"));
        } else if (arg == QLatin1String("--all-sheets")) {
            allSheets = true;
        } else if (arg == QLatin1String("--merge")) {
            merge = true;
        } else if (arg == QLatin1String("--order")) {
            if (!value(order) ||
                (order != QLatin1String("frequency") && order != QLatin1String("alphabetical")))
                return usage(QStringLiteral("--order needs frequency or alphabetical"));
        } else if (arg == QLatin1String("--extra")) {
            QString v;
            if (!value(v)) return usage(QStringLiteral("--extra needs numbers from 1 to 4"));
            extraGiven = true;
            // Empty parts are skipped. "--extra 2,4" sets extra to {false, true, false, true}, and
            // "--extra ," still counts as given, with no extra columns.
            for (const QString& part : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int k = part.trimmed().toInt(&ok);
                if (!ok || k < 1 || k > 4)
                    return usage(QStringLiteral("--extra needs numbers from 1 to 4"));
                extra[size_t(k - 1)] = true;
            }
        } else if (arg == QLatin1String("--format")) {
            if (!value(format) || !kFormats.contains(format))
                return usage(QStringLiteral("--format needs one of %1").arg(kFormats.join('|')));
        } else {
            // An unclaimed argument, including "--kind" and its value, is left for
            // ReadFileArgument to sort out.
            args << arg;
        }
    }
    if (allSheets && !sheetList.isEmpty())
        return usage(QStringLiteral("--sheets and --all-sheets exclude each other"));
    // The format comes from -o's suffix, compared in lower case: "-o parts.XLSX" gives xlsx.
    // Unknown suffixes and standard output fall back to csv.
    if (format.isEmpty()) {
        const QString suffix = QFileInfo(output).suffix().toLower();
        format = kFormats.contains(suffix) ? suffix : QStringLiteral("csv");
    }
    if (format == QLatin1String("xlsx")) {
        if (!XlsxAvailable()) {
            CliError(QStringLiteral("this kavro-cli was built without libxlsxwriter and cannot "
                                    "write .xlsx; use --format csv"));
            return ExitFailure;
        }
        // xlsx cannot go to standard output.
        if (output.isEmpty()) return usage(QStringLiteral("xlsx needs -o"));
    }

    TDocument doc;
    TCliFile file;
    if (const int code = ReadFileArgument(args, QLatin1String(kUsage), doc, file); code != ExitOk)
        return code;
    if (doc.SheetCount() == 0) {
        CliError(QStringLiteral("the file holds no sheet"));
        return ExitFailure;
    }
    std::vector<int> sheets;
    // --all-sheets leaves out reserved sheets. Without any sheet option, only the current sheet is
    // used, and an index below 0 falls back to the first sheet.
    if (allSheets) {
        for (int i = 0; i < doc.SheetCount(); ++i)
            if (!doc.Sheet(i).ReserveSheet) sheets.push_back(i);
    } else if (!sheetList.isEmpty()) {
        qint64 missing = 0;
        // Example: in a file of 4 sheets, "--sheets 2,6" fails with "there is no sheet 6".
        if (!ResolveSheetList(ParseStrictSheetList(sheetList), doc.SheetCount(), sheets, missing))
            return usage(QStringLiteral("the file has %1 sheets; there is no sheet %2")
                             .arg(doc.SheetCount())
                             .arg(missing));
    } else {
        sheets.push_back(std::max(doc.CurrentIndex(), 0));
    }

    const std::vector<TPartsListEntry> entries = CollectPartsList(doc, sheets);
    TPartsListOptions o;
    o.Merge = merge;
    o.ByFrequency = order == QLatin1String("frequency");
    // Without --extra, DefaultExtraColumns chooses the columns from the collected entries.
    o.Extra = extraGiven ? extra : DefaultExtraColumns(entries);
    // A file for other programs: every designator list stays in one cell.
    o.DesignatorWidth = std::numeric_limits<double>::infinity();

    // RTF keeps the report's rules and measures text in Arial at the report's font size. Its tab
    // stops come from that measurement.
    if (format == QLatin1String("rtf")) {
        const TTextWidth width = FontTextWidth(QStringLiteral("Arial"), o.FontSize);
        const TPartsListReport rep = BuildPartsListReport(entries, o, nullptr, width);
        const TRtfBlock block{rep.Rows, std::vector<int>(rep.TabStops.begin(), rep.TabStops.end())};
        return writeOut(output, WriteRtf({block}, QStringLiteral("Arial"), o.FontSize))
                   ? ExitOk
                   : ExitCannotWrite;
    }

    // Without rules nothing in a value can be taken for one.
    o.VerticalLines = o.HorizontalLines = false;
    // Outside RTF, a text's width is its character count.
    const TPartsListReport rep =
        BuildPartsListReport(entries, o, nullptr, [](const QString& t) { return t.size(); });
    const TPartsListTable table = ReportTable(rep.Rows, false, false, false, false);
    TPartsListExportOptions eo;
    eo.Merge = merge;
    eo.FieldNamesRow = true;
    const std::vector<QStringList> grid = ExportGrid(table, eo);

    // The xlsx sheet gets every grid row except the first.
    if (format == QLatin1String("xlsx")) {
        QString error;
        if (!WriteXlsx(output, std::vector<QStringList>(grid.begin() + 1, grid.end()),
                       QStringLiteral("BOM"), &error)) {
            CliError(error);
            return ExitCannotWrite;
        }
        return ExitOk;
    }
    QByteArray bytes;
    if (format == QLatin1String("csv")) {
        // A file as the export dialog writes it; standard output for other programs.
        bytes = CsvExportBytes(grid, !output.isEmpty());
    } else if (format == QLatin1String("txt")) {
        bytes = TextExportBytes(grid, QLatin1Char(';'));
    } else if (format == QLatin1String("tsv")) {
        QString text;
        // TSV starts at row 1, leaving out the first grid row.
        for (size_t r = 1; r < grid.size(); ++r)
            text += DelimitedLine(grid[r], QLatin1Char('\t')) + QLatin1Char('\n');
        bytes = text.toUtf8();
    } else {
        QJsonArray rows;
        // JSON takes its "columns" from grid row 0 and its rows from index 2 on. Sheet captions
        // are given only for the sheets used.
        for (size_t r = 2; r < grid.size(); ++r)
            rows.append(QJsonArray::fromStringList(grid[r]));
        QJsonArray names;
        for (int i : sheets)
            names.append(doc.SheetCaption(i));
        QJsonObject root{{QStringLiteral("components"), rep.ComponentCount},
                         {QStringLiteral("sheets"), names},
                         {QStringLiteral("columns"), QJsonArray::fromStringList(grid[0])},
                         {QStringLiteral("rows"), rows}};
        bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    }
    return writeOut(output, bytes) ? ExitOk : ExitCannotWrite;
}

// A namespace-scope object, so the command is registered by constructing it during static
// initialisation.
const CliCommand command(
    "bom", kUsage,
    "writes the parts list of the current sheet (or the sheets given; --all-sheets leaves "
    "reserved sheets out): the components marked for it, grouped by designator prefix in "
    "alphabetical or frequency order, sorted as designators are read (R2 before R10), with "
    "--merge equal components in one row with their count, --extra the extra texts as columns "
    "(default: those any component has). csv, tsv, txt (UTF-16 with ';'), json and rtf go to "
    "standard output without -o; xlsx needs -o. The format follows OUT's extension by default. "
    "A CSV file starts with the UTF-8 byte-order mark, as the export dialog writes it; CSV on "
    "standard output has none",
    bom);
} // namespace
