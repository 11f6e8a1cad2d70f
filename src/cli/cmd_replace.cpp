// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "cli/searchargs.h"
#include "document/document.h"
#include "document/fileformat.h"
#include "platform/messages.h"

namespace {

const char* kUsage = "replace FILE -o OUT (--designator T | --value T | --text T) --with R "
                     "[--case] [--typed] [--sheet N] [--kind KIND]";

// TakeSearchArgs runs first and removes each search option with its value, so a search value such
// as "--text -o" is read as text before -o and --with are looked for. The arguments left after
// both passes must hold the input file.
int replace(const QStringList& argsIn) {
    QStringList args = argsIn;
    TSearchArgs search;
    if (!TakeSearchArgs(args, search, kUsage)) return ExitUsage;
    QString output, with;
    // Kept apart from the string because an empty replacement is accepted. Only a missing --with
    // is refused.
    bool withGiven = false;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("-o") || a == QLatin1String("--output") ||
            a == QLatin1String("--with")) {
            if (i + 1 >= args.size())
                return SearchUsage(a + QStringLiteral(" needs a value"), kUsage);
            (a == QLatin1String("--with") ? with : output) = args.at(++i);
            withGiven = withGiven || a == QLatin1String("--with");
        } else {
            rest << a;
        }
    }
    // TakeSearchArgs already refuses --text with the others, but --designator together with
    // --value still reaches this check. Giving none of the three is refused here too.
    if (int(search.DesignatorGiven) + int(search.ValueGiven) + int(search.TextGiven) != 1)
        return SearchUsage(QStringLiteral("give one of --designator, --value and --text"), kUsage);
    if (!withGiven) return SearchUsage(QStringLiteral("no replacement (--with R)"), kUsage);
    if (output.isEmpty()) return SearchUsage(QStringLiteral("no output file (-o OUT)"), kUsage);
    FileKind outKind;
    // The kind written is taken from the name of OUT and is independent of --kind, which only
    // concerns reading FILE.
    if (!FileKindOfName(output, outKind))
        return SearchUsage(
            QStringLiteral("cannot tell the kind of %1: use .kav8, .blt, .sbk or .lib").arg(output),
            kUsage);
    // By the check above only one flag is set, so the order of the tests does not matter.
    const QString searched = search.TextGiven         ? search.Options.Text
                             : search.DesignatorGiven ? search.Options.Designator
                                                      : search.Options.Value;
    if (searched.isEmpty()) return SearchUsage(QStringLiteral("the search text is empty"), kUsage);
    // The replacement goes into the option slot that belongs to the searched field, so the options
    // carry both the search and the replacement to TReplaceCommand.
    TReplaceField field = TReplaceField::Text;
    if (search.DesignatorGiven) {
        field = TReplaceField::Designator;
        search.Options.DesignatorReplace = with;
    } else if (search.ValueGiven) {
        field = TReplaceField::Value;
        search.Options.ValueReplace = with;
    } else {
        search.Options.Replace = with;
    }

    SetInterfaceLanguage(LangEnglish);
    TDocument doc;
    TCliFile file;
    // Takes FILE from what is left. rest.value(0) below is that name, or an empty string if rest
    // is empty.
    const int code = ReadFileArgument(rest, QLatin1String(kUsage), doc, file);
    if (code != ExitOk) return code;
    // --sheet can only be checked after reading, since the sheet count is known only then.
    if (!ApplySheetArg(doc, search, rest.value(0))) return ExitUsage;

    TReplaceCommand cmd(doc, search.Options, field);
    // Search collects the matches and ReplaceAll rewrites them. OUT is written even when nothing
    // matched.
    cmd.ReplaceAll(Search(doc, search.Options));
    if (!WriteCliFile(doc, output, outKind)) return ExitCannotWrite;
    CliOut(ReplaceReport(cmd.Count()) + QLatin1Char('\n'));
    return ExitOk;
}

// Registers the command during static initialisation through CliCommand's constructor, which
// stores it in main's registry.
const CliCommand command("replace", kUsage,
                         "replaces T by R in the typed designators, values or texts that find "
                         "lists (placeholders stay intact unless --typed) and writes OUT; prints "
                         "how many elements changed",
                         replace);
} // namespace
