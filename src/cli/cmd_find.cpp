// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "cli/searchargs.h"
#include "document/document.h"
#include "platform/messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The same usage text is passed to TakeSearchArgs, ReadFileArgument and the command registration,
// so the error messages and the help show identical wording.
const char* kUsage = "find FILE [--designator T] [--value T] [--text T] [--case] [--typed] "
                     "[--sheet N] [--json] [--kind KIND]";

// The result is the word used in both the tab-separated kind column and the JSON "kind" field;
// Text leaves the switch and falls through to the final "text".
const char* kindName(TSearchHit::TKind kind) {
    switch (kind) {
    case TSearchHit::TKind::Component:
        return "component";
    case TSearchHit::TKind::TextBox:
        return "textbox";
    case TSearchHit::TKind::Text:
        break;
    }
    return "text";
}

// Arguments are consumed in order: search options first, then --json, then the file argument, then
// an optional sheet argument from whatever is left.
int find(const QStringList& argsIn) {
    QStringList args = argsIn;
    TSearchArgs search;
    if (!TakeSearchArgs(args, search, kUsage)) return ExitUsage;
    bool json = false;
    // removeAll returns how many copies it removed, so repeating --json still only switches JSON
    // on.
    if (args.removeAll(QStringLiteral("--json"))) json = true;
    // At least one of --designator, --value or --text is required; --case, --typed or --sheet
    // alone leave nothing to match.
    if (!search.DesignatorGiven && !search.ValueGiven && !search.TextGiven)
        return SearchUsage(QStringLiteral("nothing to find"), kUsage);
    // The tool speaks English whatever the interface language.
    SetInterfaceLanguage(LangEnglish);
    TDocument doc;
    TCliFile file;
    const int code = ReadFileArgument(args, QLatin1String(kUsage), doc, file);
    if (code != ExitOk) return code;
    // args.value(0) gives an empty string instead of failing when no argument is left.
    if (!ApplySheetArg(doc, search, args.value(0))) return ExitUsage;

    const TSearchResult result = Search(doc, search.Options);
    QJsonArray hits;
    QString text;
    for (const TSheetHits& s : result.Sheets) {
        for (const TSearchHit& h : s.Hits) {
            // A text box gives one line per matching line of it.
            std::vector<TSearchLine> lines = h.Lines;
            // Hits that are not text boxes get exactly one line, with index -1 so that no "line"
            // field is written; a text box uses only its own Lines, so one without lines prints
            // nothing.
            if (h.Kind != TSearchHit::TKind::TextBox) lines.push_back({-1, h.Text});
            for (const TSearchLine& l : lines) {
                QJsonObject o;
                // Sheet numbers, and line numbers below, are shown counting from 1.
                o.insert(QStringLiteral("sheet"), s.SheetIndex + 1);
                o.insert(QStringLiteral("sheetName"), s.Sheet->SheetName);
                o.insert(QStringLiteral("kind"), QLatin1String(kindName(h.Kind)));
                o.insert(QStringLiteral("text"), l.Text);
                if (l.Index >= 0) o.insert(QStringLiteral("line"), l.Index + 1);
                if (h.Kind == TSearchHit::TKind::Component) {
                    o.insert(QStringLiteral("designator"), h.Designator);
                    o.insert(QStringLiteral("value"), h.Value);
                }
                o.insert(QStringLiteral("replaceable"), h.Changeable);
                hits.append(o);
                // The text form leaves out designator, value and replaceable, which only the JSON
                // carries. For example, a hit on sheet index 0 named "Main" gives
                // "1\tMain\tcomponent\t" followed by the hit text.
                text += QStringLiteral("%1\t%2\t%3\t%4\n")
                            .arg(s.SheetIndex + 1)
                            .arg(s.Sheet->SheetName, QLatin1String(kindName(h.Kind)), l.Text);
            }
        }
    }
    CliOut(json ? QString::fromUtf8(QJsonDocument(hits).toJson()) : text);
    // Each printed line adds one JSON object, so an empty array means no hit was output in either
    // form.
    return hits.isEmpty() ? ExitFailure : ExitOk;
}

const CliCommand command("find", kUsage,
                         "lists the components whose designator and value contain the given "
                         "texts, or the texts containing T, one hit per line (sheet number, "
                         "sheet name, kind, text; tab-separated); shown texts unless --typed, "
                         "ignoring case unless --case, every sheet unless --sheet; exit 1 when "
                         "nothing is found",
                         find);
} // namespace
