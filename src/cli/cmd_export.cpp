// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "document/sheet.h"
#include "output/export.h"
#include "output/exportchoice.h"
#include "output/printpdf.h"
#include "platform/messages.h"
#include "platform/systemerror.h"

#include <QFileInfo>

namespace {

// Shared by usage() and the command's registration, so error messages and help show the same
// synopsis.
const char* kUsage = "export FILE -o OUT [--format svg|emf|dxf|png|jpg|bmp|pdf] [--sheet N | --all-sheets] "
                     "[--dpi D] [--area page|all] [--bw] [--transparent] [--kind KIND]";

// Returns ExitUsage so that callers can write return usage(...) in one step.
int usage(const QString& why) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(kUsage));
    return ExitUsage;
}

// OUT for sheet n of count: "plan.png" becomes "plan-2.png" (numbers padded to the same width).
QString numberedName(const QString& out, int n, int count) {
    const QFileInfo fi(out);
    // The width is the digit count of count. For example, 12 sheets give two digits, so sheet 3
    // becomes "03".
    const int digits = int(QString::number(count).size());
    const QString number = QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
    // A bare name such as "plan.png" has the path "." and gets no directory prefix. "./plan.png"
    // keeps its "./", and "out/plan.png" keeps "out/".
    const QString dir = fi.path() == QLatin1String(".") && !out.startsWith(QLatin1String("./"))
                            ? QString()
                            : fi.path() + QLatin1Char('/');
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    // Only the last suffix is moved after the number, so "plan.v2.png" for sheet 1 of 3 gives
    // "plan.v2-1.png", and "plan" gives "plan-1".
    return dir + fi.completeBaseName() + QLatin1Char('-') + number + suffix;
}

// Reads the input and picks the sheets to draw: every sheet, sheet N (1-based) or the current
// one. The exit code on a failure, ExitOk otherwise.
int readSheets(const QString& input, FileKind kind, bool kindGiven, int sheet, bool allSheets,
               TDocument& doc, std::vector<int>& sheets) {
    TCliFile file;
    file.Kind = kind;
    const int code = ReadCliFile(input, doc, file, kindGiven, false);
    if (code != ExitOk) return code;
    if (doc.SheetCount() == 0) {
        CliError(QStringLiteral("%1 holds no sheet").arg(input));
        return ExitFailure;
    }
    // Only the upper bound is checked, since exportCommand already rejects numbers below 1. For
    // example, --sheet 5 on a three-sheet file is a usage error.
    if (sheet > doc.SheetCount()) {
        CliError(QStringLiteral("%1 has %2 sheets; there is no sheet %3")
                     .arg(input)
                     .arg(doc.SheetCount())
                     .arg(sheet));
        return ExitUsage;
    }
    if (allSheets)
        for (int i = 0; i < doc.SheetCount(); ++i)
            sheets.push_back(i);
    else
        sheets.push_back(sheet ? sheet - 1 : std::max(doc.CurrentIndex(), 0));
    return ExitOk;
}

// Sheets at 1:1, all in one PDF with their names in its outline.
int exportPdf(const QString& input, const QString& output, FileKind kind, bool kindGiven,
              int sheet, bool allSheets) {
    TDocument doc;
    std::vector<int> sheets;
    const int code = readSheets(input, kind, kindGiven, sheet, allSheets, doc, sheets);
    if (code != ExitOk) return code;
    QString error;
    int systemError = 0;
    // The input's file name, without its directory, is handed to the PDF writer along with the
    // chosen sheet indices.
    if (!ExportSheetsToPdf(doc, sheets, QFileInfo(input).fileName(), output, &error,
                           &systemError)) {
        // A nonzero systemError is reported with the system's text for it. Otherwise the
        // exporter's own message is shown as it is.
        CliError(systemError ? QStringLiteral("cannot write %1: %2").arg(output, SystemErrorText(systemError))
                             : error);
        return ExitCannotWrite;
    }
    CliOut(QStringLiteral("%1\n").arg(output));
    return ExitOk;
}

int exportCommand(const QStringList& argsIn) {
    // The tool speaks English whatever the interface language, its failures included.
    SetInterfaceLanguage(LangEnglish);
    QStringList args = argsIn;
    bool kindGiven;
    FileKind kind = FileKind::Document;
    // The flags are scanned in a copy of the arguments, which TakeKindOption takes before the
    // loop.
    if (!TakeKindOption(args, kindGiven, kind)) return ExitUsage;

    QString input, output, formatName, areaName = QStringLiteral("page");
    int sheet = 0; // 1-based; 0 for the current sheet
    bool allSheets = false;
    TExportOptions options;
    bool dpiGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // True only when TakeOptionValue finds a value for the current option.
        auto value = [&](QString& into) { return TakeOptionValue(args, i, into); };
        QString v;
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (!value(output)) return usage(QStringLiteral("-o needs a file name"));
        } else if (a == QLatin1String("--format")) {
            if (!value(formatName)) return usage(QStringLiteral("--format needs a value"));
        } else if (a == QLatin1String("--sheet")) {
            bool ok = false;
            // A missing value or text such as "two" leaves ok false. The number 0 or a negative
            // number is rejected too, so sheet is 1 or more from here on.
            if (value(v)) sheet = v.toInt(&ok);
            if (!ok || sheet < 1)
                return usage(QStringLiteral("--sheet needs a sheet number from 1"));
        } else if (a == QLatin1String("--all-sheets")) {
            allSheets = true;
        } else if (a == QLatin1String("--dpi")) {
            bool ok = false;
            // The accepted range is 1 to 2400, so "--dpi 0" and "--dpi 3000" are both usage
            // errors.
            if (value(v)) options.Resolution = v.toInt(&ok);
            if (!ok || options.Resolution < 1 || options.Resolution > 2400)
                return usage(QStringLiteral("--dpi needs a resolution from 1 to 2400"));
            // dpiGiven, not Resolution, tells the later checks that the user chose a resolution.
            dpiGiven = true;
        } else if (a == QLatin1String("--area")) {
            if (!value(areaName)) return usage(QStringLiteral("--area needs page or all"));
        } else if (a == QLatin1String("--bw")) {
            options.BlackWhite = true;
        } else if (a == QLatin1String("--transparent")) {
            options.Transparent = true;
        } else if (const QString why = TakeInputFile(a, input); !why.isEmpty()) {
            return usage(why);
        }
    }
    if (input.isEmpty()) return usage(QStringLiteral("no input file"));
    if (output.isEmpty()) return usage(QStringLiteral("no output file (-o OUT)"));
    // --format decides when given. Otherwise the output's suffix decides, case-insensitively, so
    // "-o plan.PDF" is a PDF.
    const bool pdf = formatName.isEmpty() ? QFileInfo(output).suffix().toLower() == QLatin1String("pdf")
                                          : formatName.toLower() == QLatin1String("pdf");
    if (pdf) {
        if (dpiGiven || options.BlackWhite || options.Transparent)
            return usage(QStringLiteral("a PDF is drawn at 1:1: no --dpi, --bw or --transparent"));
        // This check repeats the one below because the page-area PDF path returns before reaching
        // it.
        if (sheet && allSheets)
            return usage(QStringLiteral("--sheet and --all-sheets exclude each other"));
        // An area other than "page" falls through and is checked below. For example, "--area foo"
        // sets the PDF format and is then rejected as an unknown area.
        if (areaName == QLatin1String("page"))
            return exportPdf(input, output, kind, kindGiven, sheet, allSheets);
        // Any other area: one page of the area's size per sheet, as the export dialog writes.
        options.Format = TExportFormat::PDF;
    } else if (formatName.isEmpty()) {
        if (!ExportFormatOfName(output, options.Format))
            return usage(QStringLiteral("cannot tell the format of %1: give --format").arg(output));
    } else if (!ExportFormatOfName(QStringLiteral("x.") + formatName, options.Format) ||
               formatName.toLower() == QLatin1String("jpeg")) {
        return usage(QStringLiteral("unknown format '%1'").arg(formatName));
    }
    if (areaName != QLatin1String("page") && areaName != QLatin1String("all"))
        return usage(QStringLiteral("unknown area '%1'").arg(areaName));
    if (sheet && allSheets)
        return usage(QStringLiteral("--sheet and --all-sheets exclude each other"));
    // Each of the next three options belongs to one kind of output: --bw only with BMP,
    // --transparent only with PNG, and --dpi only with raster formats.
    if (options.BlackWhite && options.Format != TExportFormat::BMP)
        return usage(QStringLiteral("--bw needs the bmp format"));
    if (options.Transparent && options.Format != TExportFormat::PNG)
        return usage(QStringLiteral("--transparent needs the png format"));
    if (dpiGiven && !IsRasterFormat(options.Format))
        return usage(QStringLiteral("--dpi has no meaning for %1").arg(ExportExtension(options.Format)));

    TDocument doc;
    std::vector<int> sheets;
    const int code = readSheets(input, kind, kindGiven, sheet, allSheets, doc, sheets);
    if (code != ExitOk) return code;
    for (int index : sheets) {
        TSheet& s = doc.Sheet(index);
        const std::vector<TElement*> elements = ElementPointers(s.Elements);
        // "all" frames the union of the elements' bounds with a margin. "page" takes the sheet's
        // width and height.
        const TExportRegion region = areaName == QLatin1String("all")
                                         ? MarginRegion(UnionOfBounds(elements))
                                         : PageRegion(s.SheetWidth, s.SheetHeight);
        // Numbered names are used only for several sheets. They use index + 1 and the document's
        // sheet count, so index 0 of 10 sheets writes "plan-01.png".
        const QString name =
            sheets.size() > 1 ? numberedName(output, index + 1, doc.SheetCount()) : output;
        // The options are reset for each sheet. SheetElements points into doc, which lives until
        // the loop ends.
        options.SheetElements = &s.Elements;
        options.DrawingScale = s.Scale;
        options.PageWidthMm = s.SheetWidth;
        options.PageHeightMm = s.SheetHeight;
        QString error;
        int systemError = 0;
        // A failure stops the loop. Files for earlier sheets stay written, and their names have
        // already been printed.
        if (!ExportElements(elements, region, options, name, &error, &systemError)) {
            // The tool speaks English whatever the interface language.
            if (systemError)
                CliError(QStringLiteral("cannot write %1: %2").arg(name, SystemErrorText(systemError)));
            else
                CliError(error);
            return ExitCannotWrite;
        }
        // Each written file name is printed on its own line.
        CliOut(QStringLiteral("%1\n").arg(name));
    }
    return ExitOk;
}

// Registers "export" with the shared synopsis and a long summary of its formats and defaults, with
// exportCommand as the handler.
const CliCommand command("export", kUsage,
                         "draws a sheet (the current one, sheet N, or every sheet into numbered "
                         "files) as SVG, EMF, DXF, PNG, JPG or BMP: the whole page or all elements with a "
                         "4 mm margin, at D dpi (150), S/W BMP or transparent PNG on request (an "
                         "EMF shows the elements' own rectangle, ten times the paper size; a DXF "
                         "writes its pictures as PNG files beside it); "
                         "PDF holds the chosen sheets at 1:1 in one file, their names in its outline "
                         "(with --area all: one page the size of the elements' area per sheet)",
                         exportCommand);
} // namespace
