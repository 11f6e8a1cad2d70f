// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/searchargs.h"

#include "cli/cli.h"
#include "document/document.h"

int SearchUsage(const QString& why, const char* usage) {
    CliError(why + QStringLiteral("; usage: kavro-cli ") + QLatin1String(usage));
    return ExitUsage;
}

// Removes the recognised options and their values from args. Everything else, files and other
// commands' options alike, stays in order for the caller. On failure args is left as it was.
bool TakeSearchArgs(QStringList& args, TSearchArgs& out, const char* usage) {
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Defined inside the loop so it captures i by reference and can step past the value.
        // Returns false when the option is the last argument.
        auto value = [&](QString& into, bool& given) {
            if (i + 1 >= args.size()) return false;
            into = args.at(++i);
            given = true;
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--designator")) {
            ok = value(out.Options.Designator, out.DesignatorGiven);
        } else if (a == QLatin1String("--value")) {
            ok = value(out.Options.Value, out.ValueGiven);
        } else if (a == QLatin1String("--text")) {
            ok = value(out.Options.Text, out.TextGiven);
        } else if (a == QLatin1String("--case")) {
            out.Options.CaseSensitive = true;
        } else if (a == QLatin1String("--typed")) {
            out.Options.Variable = false;
        } else if (a == QLatin1String("--sheet")) {
            bool number = false;
            // When the value is missing or not a number, number stays false. Values below 1 are
            // refused as well.
            if (i + 1 < args.size()) out.Sheet = args.at(++i).toInt(&number);
            if (!number || out.Sheet < 1) {
                SearchUsage(QStringLiteral("--sheet needs a sheet number from 1"), usage);
                return false;
            }
        } else {
            rest << a;
        }
        // Only the three value options can clear ok.
        if (!ok) {
            SearchUsage(QStringLiteral("%1 needs a value").arg(a), usage);
            return false;
        }
    }
    // --designator together with --value is allowed here, since a search may match both.
    if (out.TextGiven && (out.DesignatorGiven || out.ValueGiven)) {
        SearchUsage(QStringLiteral("--text searches texts, --designator and --value components: "
                                   "give one kind"),
                    usage);
        return false;
    }
    // Selects whether texts or components are searched, following --text.
    out.Options.Page = out.TextGiven ? TSearchOptions::Texts : TSearchOptions::Components;
    args = rest;
    return true;
}

bool ApplySheetArg(TDocument& doc, TSearchArgs& args, const QString& input) {
    // Sheet 0 means every sheet. Otherwise the search is limited, and the chosen sheet is shown:
    // --sheet 2 shows index 1.
    args.Options.AllPages = args.Sheet == 0;
    if (args.Sheet == 0) return true;
    // With 3 sheets, --sheet 4 prints "FILE has 3 sheets; there is no sheet 4".
    if (args.Sheet > doc.SheetCount()) {
        CliError(QStringLiteral("%1 has %2 sheets; there is no sheet %3")
                     .arg(input)
                     .arg(doc.SheetCount())
                     .arg(args.Sheet));
        return false;
    }
    doc.ShowSheet(args.Sheet - 1);
    return true;
}
