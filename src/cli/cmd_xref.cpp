// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "elements/component.h"
#include "schematic/partslist.h"
#include "schematic/xref.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* kUsage = "xref FILE [--format tsv|json] [--kind KIND]";

int usage(const QString& why) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(kUsage));
    return ExitUsage;
}

// Sheets are numbered from 1 for the user, so SheetIndex 2 gives 3. A zone that was not found
// becomes JSON null rather than a number.
QJsonValue sheetNumber(const TZonePosition& z) {
    return z.Found() ? QJsonValue(z.SheetIndex + 1) : QJsonValue();
}

int xref(const QStringList& argsIn) {
    QStringList args;
    QString format = QStringLiteral("tsv");
    // Only --format is handled here. Every other argument, --kind included, goes on to
    // ReadFileArgument in its original order.
    for (int i = 0; i < argsIn.size(); ++i) {
        const QString& arg = argsIn.at(i);
        if (arg == QLatin1String("--format")) {
            // Accepts only tsv or json. A later --format overrides an earlier one.
            if (i + 1 >= argsIn.size()) return usage(QStringLiteral("--format needs tsv or json"));
            format = argsIn.at(++i);
            if (format != QLatin1String("tsv") && format != QLatin1String("json"))
                return usage(QStringLiteral("--format needs tsv or json"));
        } else {
            args << arg;
        }
    }
    TDocument doc;
    TCliFile file;
    if (const int code = ReadFileArgument(args, QLatin1String(kUsage), doc, file); code != ExitOk)
        return code;

    const TMirrorOptions o; // rows as letters, columns as numbers, "/" before sheet.column
    // Joins the row and column texts in the options' styles, so row "B" and column 4 give "B4". An
    // unplaced component yields whatever the zone returns for both.
    auto zoneText = [&](const TZonePosition& z) {
        return z.RowText(o.RowStyle) + z.ColumnText(o.ColumnStyle);
    };
    QString tsv;
    QJsonArray parents;
    // Each parent yields one JSON object, plus one TSV line per child.
    for (const TComponent* p : DocumentParents(doc)) {
        const TZonePosition pz = ComponentZone(doc, *p);
        // Holds one list of cells per child, in the same order as p->Children, so rows[k] belongs
        // to child k. Four cells are read from each list below.
        const std::vector<QStringList> rows = ContactMirrorRows(doc, *p, o);
        QJsonArray children;
        // A parent without children still gets a JSON entry with an empty children array, but no
        // TSV line.
        for (size_t k = 0; k < p->Children.size(); ++k) {
            const TComponent& c = *p->Children[k];
            const TZonePosition cz = ComponentZone(doc, c);
            const QStringList& cells = rows[k]; // contacts, value, sheet.column, reference
            // Columns: parent designator, parent sheet, child designator, child sheet, child zone,
            // then the four mirror cells. The sheet column is empty when a zone was not found.
            tsv += DelimitedLine(
                       QStringList{p->ShownDesignator(),
                                   pz.Found() ? QString::number(pz.SheetIndex + 1) : QString(),
                                   c.ShownDesignator(),
                                   cz.Found() ? QString::number(cz.SheetIndex + 1) : QString(),
                                   zoneText(cz)} +
                           cells,
                       QLatin1Char('\t')) +
                   QLatin1Char('\n');
            children.append(QJsonObject{{QStringLiteral("designator"), c.ShownDesignator()},
                                        {QStringLiteral("sheet"), sheetNumber(cz)},
                                        {QStringLiteral("zone"), zoneText(cz)},
                                        {QStringLiteral("contacts"), cells.at(0)},
                                        {QStringLiteral("value"), cells.at(1)},
                                        {QStringLiteral("sheetColumn"), cells.at(2)},
                                        {QStringLiteral("reference"), cells.at(3)}});
        }
        // Unlike the TSV, the parent object also carries the parent's value and zone.
        parents.append(QJsonObject{{QStringLiteral("designator"), p->ShownDesignator()},
                                   {QStringLiteral("value"), p->ShownValue()},
                                   {QStringLiteral("sheet"), sheetNumber(pz)},
                                   {QStringLiteral("zone"), zoneText(pz)},
                                   {QStringLiteral("children"), children}});
    }
    // Both forms are built, and the format chooses which one is printed.
    if (format == QLatin1String("json"))
        CliOut(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("parents"), parents}})
                                     .toJson(QJsonDocument::Indented)));
    else
        CliOut(tsv);
    // Succeeds even without parents: the TSV is then empty and the JSON is {"parents": []}.
    return ExitOk;
}

const CliCommand command(
    "xref", kUsage,
    "prints the cross references of every parent component (sheet order, element order, "
    "nested ones included): one line per child with the parent's designator and sheet, the "
    "child's designator, sheet and zone (row letter, column number) and the contact mirror's "
    "default cells: contacts, value, sheet.column and the full reference (/3.B4-K1:13,14); "
    "tab-separated, or as JSON",
    xref);
} // namespace
