// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "elements/registers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <map>

namespace {

// Only the sheet's top-level elements are counted by class name, into a std::map that keeps the
// names sorted; for example, two elements of one class and one of another give counts 2 and 1. The
// total including nested elements comes from ForEachElementDeep.
QJsonObject sheetSummary(const TDocument& doc, int index) {
    const TSheet& sheet = doc.Sheet(index);
    std::map<QString, int> byType;
    for (const auto& e : sheet.Elements) ++byType[QString::fromLatin1(ElementClassName(e->TypeCode))];
    qint64 all = 0;
    // ForEachElementDeep takes pointers to non-const lists, hence the const_cast; the callback
    // only counts and changes nothing.
    ForEachElementDeep({const_cast<TElementList*>(&sheet.Elements)}, [&](TElement*) { ++all; });
    QJsonObject types;
    for (const auto& [name, n] : byType) types.insert(name, n);
    QJsonObject o;
    // The sheet index is shown counting from 1, the same numbering the text output uses to mark
    // the current sheet.
    o.insert(QStringLiteral("index"), index + 1);
    o.insert(QStringLiteral("name"), sheet.SheetName);
    o.insert(QStringLiteral("width"), sheet.SheetWidth);
    o.insert(QStringLiteral("height"), sheet.SheetHeight);
    o.insert(QStringLiteral("elements"), qint64(sheet.Elements.size()));
    o.insert(QStringLiteral("elementsByType"), types);
    o.insert(QStringLiteral("elementsWithNested"), all);
    return o;
}

int info(const QStringList& argsIn) {
    QStringList args = argsIn;
    // --json is removed before ReadFileArgument sees the arguments, so it is never taken for the
    // file name.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    TDocument doc;
    TCliFile file;
    const int code = ReadFileArgument(
        args, QStringLiteral("kavro-cli info FILE [--json] [--kind KIND]"), doc, file);
    if (code != ExitOk) return code;

    QJsonArray sheets;
    // The summaries are built once; the JSON output uses them directly, and the text output reads
    // its values back out of the same objects.
    for (int i = 0; i < doc.SheetCount(); ++i) sheets.append(sheetSummary(doc, i));
    if (json) {
        QJsonObject o;
        o.insert(QStringLiteral("kind"), QString::fromLatin1(FileKindName(file.Kind)));
        o.insert(QStringLiteral("version"), file.Report.Version);
        // currentSheet is CurrentIndex() plus 1, matching the 1-based sheet indexes.
        o.insert(QStringLiteral("currentSheet"), doc.CurrentIndex() + 1);
        o.insert(QStringLiteral("sheets"), sheets);
        CliOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return ExitOk;
    }
    QString out = QStringLiteral("kind: %1\nversion: %2\nsheets: %3\n")
                      .arg(QString::fromLatin1(FileKindName(file.Kind)))
                      .arg(file.Report.Version)
                      .arg(doc.SheetCount());
    for (const QJsonValue v : sheets) {
        const QJsonObject s = v.toObject();
        QStringList types;
        const QJsonObject byType = s.value(QStringLiteral("elementsByType")).toObject();
        // QJsonObject iterates its keys in sorted order, so the type list appears alphabetically,
        // for example "(A 2, B 1)".
        for (auto it = byType.begin(); it != byType.end(); ++it)
            types.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value().toInt()));
        // A sheet is marked " (current)" when its 1-based index equals CurrentIndex() + 1. The
        // element count is stored as qint64, so it is read back with toInteger rather than toInt.
        out += QStringLiteral("  %1%2: \"%3\", %4 x %5 mm, %6 elements%7\n")
                   .arg(s.value(QStringLiteral("index")).toInt())
                   .arg(s.value(QStringLiteral("index")).toInt() == doc.CurrentIndex() + 1
                            ? QStringLiteral(" (current)")
                            : QString())
                   .arg(s.value(QStringLiteral("name")).toString())
                   .arg(s.value(QStringLiteral("width")).toInt())
                   .arg(s.value(QStringLiteral("height")).toInt())
                   .arg(s.value(QStringLiteral("elements")).toInteger())
                   .arg(types.isEmpty() ? QString() : QStringLiteral(" (") + types.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    CliOut(out);
    return ExitOk;
}

const CliCommand command("info", "info FILE [--json] [--kind document|sheet|form|library]",
                         "kind, version and sheets of a file with their sizes and element counts",
                         info);
} // namespace
