// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "platform/messages.h"
#include "schematic/xreflists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* kUsage = "links FILE [--format tsv|json] [--kind KIND]";

int links(const QStringList& argsIn) {
    QStringList args = argsIn;
    QString format = QStringLiteral("tsv");
    // Only the first --format is looked at. args.value returns an empty string when no value
    // follows, which then fails the tsv/json check; the option and its value are removed together.
    const int at = int(args.indexOf(QStringLiteral("--format")));
    if (at >= 0) {
        format = args.value(at + 1);
        if (format != QLatin1String("tsv") && format != QLatin1String("json")) {
            CliError(QStringLiteral("--format needs tsv or json; usage: kavro-cli ") +
                     QLatin1String(kUsage));
            return ExitUsage;
        }
        args.remove(at, 2);
    }
    // The tool speaks English whatever the interface language.
    SetInterfaceLanguage(LangEnglish);
    TDocument doc;
    TCliFile file;
    if (const int code = ReadFileArgument(args, QLatin1String(kUsage), doc, file); code != ExitOk)
        return code;

    const std::vector<TLinkRow> rows = BuildLinkList(doc);
    if (format == QLatin1String("tsv")) {
        // The header repeats the same two captions for the source and the target, with the arrow
        // between them; each row's Cells are expected to follow these five columns.
        std::vector<QStringList> cells{
            {GetMessage(7003), GetMessage(7004), kLinkArrow, GetMessage(7003), GetMessage(7004)}};
        for (const TLinkRow& r : rows)
            cells.push_back(r.Cells);
        CliOut(ListText(cells, QStringLiteral("\n")));
        return ExitOk;
    }
    QJsonArray out;
    for (const TLinkRow& r : rows) {
        // Cells are read by position: 0 is the source sheet caption, 1 the shown text, 3 the
        // target sheet caption, and 4 the target text or the external link; sheet numbers are
        // given counting from 1.
        QJsonObject o{{QStringLiteral("sheet"), r.Sheet + 1},
                      {QStringLiteral("sheetCaption"), r.Cells.at(0)},
                      {QStringLiteral("text"), r.Cells.at(1)}};
        // External is tested before Missing, so a row flagged both ways is reported as external.
        if (r.External) {
            o.insert(QStringLiteral("kind"), QStringLiteral("external"));
            o.insert(QStringLiteral("external"), r.Cells.at(4));
        } else if (r.Missing) {
            o.insert(QStringLiteral("kind"), QStringLiteral("missing"));
        } else {
            o.insert(QStringLiteral("kind"), QStringLiteral("internal"));
            o.insert(QStringLiteral("targetSheet"), r.TargetSheet + 1);
            o.insert(QStringLiteral("targetSheetCaption"), r.Cells.at(3));
            o.insert(QStringLiteral("targetText"), r.Cells.at(4));
        }
        out.append(o);
    }
    CliOut(QString::fromUtf8(QJsonDocument(out).toJson()));
    return ExitOk;
}

const CliCommand command("links", kUsage,
                         "lists every link of a top-level text, as \"Create link-list...\" does: "
                         "sheet, shown text, \"->\", the target's sheet and text (\"???\" when "
                         "the target is gone) or \"Extern\" and the external link; tsv with a "
                         "header line, or json with one object per link (kind internal, missing "
                         "or external)",
                         links);
} // namespace
