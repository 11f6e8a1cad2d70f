// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "document/sheet.h"
#include "output/printpdf.h"
#include "platform/messages.h"
#include "platform/systemerror.h"

#include <QFileInfo>

namespace {

const char* kUsage = "print FILE -o OUT.pdf [--current | --all-sheets | --sheets LIST] "
                     "[--paper A4|A3|A2|A1|A0|Letter|Legal] [--fit] [--center] [--kind KIND]";

// Returns ExitUsage so that each parsing check can end with a single return usage(...).
int usage(const QString& why) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(kUsage));
    return ExitUsage;
}

// Clipped sides are listed in a fixed order: left, top, right, bottom. For example,
// ClipTop|ClipRight gives "top, right", and 0 gives an empty string.
QString clipSides(int flags) {
    QStringList sides;
    if (flags & ClipLeft) sides << QStringLiteral("left");
    if (flags & ClipTop) sides << QStringLiteral("top");
    if (flags & ClipRight) sides << QStringLiteral("right");
    if (flags & ClipBottom) sides << QStringLiteral("bottom");
    return sides.join(QStringLiteral(", "));
}

int printCommand(const QStringList& argsIn) {
    // The tool speaks English whatever the interface language, its failures included.
    SetInterfaceLanguage(LangEnglish);
    QStringList args = argsIn;
    bool kindGiven;
    FileKind kind = FileKind::Document;
    // --kind is taken out before the loop; kindGiven tells ReadCliFile whether the kind was chosen
    // explicitly.
    if (!TakeKindOption(args, kindGiven, kind)) return ExitUsage;

    QString input, output, selection, paperName = QStringLiteral("A4");
    TPrintRange range = TPrintRange::Current;
    // Every range option is counted, so even "--current --current" gives 2 and is rejected below.
    int rangesGiven = 0;
    TPdfPrintOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        auto value = [&](QString& into) { return TakeOptionValue(args, i, into); };
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (!value(output)) return usage(QStringLiteral("-o needs a file name"));
        } else if (a == QLatin1String("--current")) {
            range = TPrintRange::Current;
            ++rangesGiven;
        } else if (a == QLatin1String("--all-sheets")) {
            range = TPrintRange::All;
            ++rangesGiven;
        } else if (a == QLatin1String("--sheets")) {
            if (!value(selection)) return usage(QStringLiteral("--sheets needs a list such as 1,3-4"));
            range = TPrintRange::Selection;
            ++rangesGiven;
        } else if (a == QLatin1String("--paper")) {
            if (!value(paperName)) return usage(QStringLiteral("--paper needs a paper size"));
        } else if (a == QLatin1String("--fit")) {
            options.Fit = true;
        } else if (a == QLatin1String("--center")) {
            options.Centre = true;
        } else if (const QString why = TakeInputFile(a, input); !why.isEmpty()) {
            return usage(why);
        }
    }
    if (input.isEmpty()) return usage(QStringLiteral("no input file"));
    if (output.isEmpty()) return usage(QStringLiteral("no output file (-o OUT.pdf)"));
    if (rangesGiven > 1)
        return usage(QStringLiteral("--current, --all-sheets and --sheets exclude each other"));
    // The paper name is checked only after all options are read; on success options.PaperMm holds
    // its size.
    if (!PaperSizeOfName(paperName, options.PaperMm))
        return usage(QStringLiteral("unknown paper '%1'").arg(paperName));

    TDocument doc;
    TCliFile file;
    file.Kind = kind;
    const int code = ReadCliFile(input, doc, file, kindGiven, false);
    if (code != ExitOk) return code;
    // An empty result is a failure: for --sheets the message names the list and the sheet count,
    // otherwise the document has no sheet to print.
    const std::vector<int> sheets = SheetsToPrint(doc, range, selection);
    if (sheets.empty()) {
        CliError(range == TPrintRange::Selection
                     ? QStringLiteral("'%1' names no sheet of %2 (%3 sheets)")
                           .arg(selection, input)
                           .arg(doc.SheetCount())
                     : QStringLiteral("%1 holds no sheet to print").arg(input));
        return ExitFailure;
    }
    // The PDF title is the input's file name without its folder.
    options.Title = QFileInfo(input).fileName();
    const std::vector<TPrintItem> items = PrintItemsOf(doc, sheets, options);
    // The warning takes its sheet number from sheets[i], which pairs items with sheets by
    // position.
    for (size_t i = 0; i < items.size(); ++i) {
        const TPrintItem& item = items[i];
        // Each item is checked against its own paper orientation, which is derived from its layout
        // and its sheet's width and height.
        const TPrinterMetrics metrics = PaperMetrics(
            options.PaperMm, options.Dpi,
            PrintsLandscape(item.Layout, item.Sheet->SheetWidth, item.Sheet->SheetHeight));
        const int flags = ClipFlagsOf(item.Layout, DrawingExtent(*item.Sheet), metrics);
        // Clipping is only reported on stderr; the PDF is still written and the exit code does not
        // change.
        if (flags)
            CliError(QStringLiteral("sheet %1 \"%2\" is clipped (%3)")
                         .arg(sheets[i] + 1)
                         .arg(doc.SheetCaption(sheets[i]), clipSides(flags)));
    }
    QString error;
    int systemError = 0;
    if (!PrintItemsToPdf(items, options, output, &error, &systemError)) {
        // A non-zero system error is preferred, as its text replaces the printer's own error
        // string.
        if (systemError)
            CliError(QStringLiteral("cannot write %1: %2").arg(output, SystemErrorText(systemError)));
        else
            CliError(QStringLiteral("cannot write %1: %2").arg(output, error));
        return ExitCannotWrite;
    }
    // On success the output path is the only thing printed on stdout.
    CliOut(QStringLiteral("%1\n").arg(output));
    return ExitOk;
}

const CliCommand command("print", kUsage,
                         "prints sheets into one PDF as the print preview lays them out: each "
                         "sheet on its stored print settings (orientation, scale, offset, banner "
                         "pages), on A4 unless told; --fit and --center first fit or centre each "
                         "sheet (the file stays as it is); one line on stderr per clipped sheet",
                         printCommand);
} // namespace
