// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "schematic/autonum.h"
#include "schematic/xreflists.h"

#include <cmath>

namespace {

// Designators two components of one sheet show alike: what renumbering by hand leaves behind.
int reportDuplicates(const TDocument& doc) {
    // Prints one line per duplicate, with sheets numbered from 1. Example: "duplicate designator
    // R1 on sheet 2 (name): 2 components". Any duplicate makes the result ExitFailure.
    const std::vector<TDuplicateDesignator> found = FindDuplicateDesignators(doc);
    QString text;
    for (const TDuplicateDesignator& d : found)
        text += QStringLiteral("duplicate designator %1 on sheet %2 (%3): %4 components\n")
                    .arg(d.Designator)
                    .arg(d.Sheet + 1)
                    .arg(doc.Sheet(d.Sheet).SheetName)
                    .arg(d.Count);
    CliOut(text);
    return found.empty() ? ExitOk : ExitFailure;
}

// Cross references that lead nowhere: a text linking to a target that is gone, a child whose
// parent is gone. Only a whole document holds both ends; a sheet file may link out of itself.
int reportCrossReferences(const TDocument& doc, FileKind kind) {
    // Sheet, form and library files are not checked, and always pass this step.
    if (kind != FileKind::Document) return ExitOk;
    const std::vector<TBrokenLink> links = FindBrokenLinks(doc);
    const std::vector<TOrphanChild> orphans = FindOrphanChildren(doc);
    QString text;
    for (const TBrokenLink& l : links)
        text += QStringLiteral("link target missing on sheet %1 (%2): \"%3\"\n")
                    .arg(l.Sheet + 1)
                    .arg(doc.Sheet(l.Sheet).SheetName, l.Text);
    for (const TOrphanChild& c : orphans)
        text += QStringLiteral("parent missing on sheet %1 (%2): %3 names parent %4\n")
                    .arg(c.Sheet + 1)
                    .arg(doc.Sheet(c.Sheet).SheetName, c.Designator)
                    .arg(c.ParentId);
    CliOut(text);
    return links.empty() && orphans.empty() ? ExitOk : ExitFailure;
}

// Parses "--kind", then the first "--repair OUT", then requires exactly one remaining argument.
// Every outcome prints its own line on standard output, except CannotRead, which goes to stderr.
int check(const QStringList& argsIn) {
    QStringList args = argsIn;
    bool kindGiven;
    FileKind kind = FileKind::Document;
    if (!TakeKindOption(args, kindGiven, kind)) return ExitUsage;
    QString repairTo;
    const int at = int(args.indexOf(QStringLiteral("--repair")));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            CliError(QStringLiteral("--repair needs the file to write"));
            return ExitUsage;
        }
        repairTo = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        CliError(QStringLiteral("usage: kavro-cli check FILE [--repair OUT] [--kind KIND]"));
        return ExitUsage;
    }
    const QString path = args.first();
    TDocument doc;
    TCliFile file;
    file.Kind = kind;
    // Read quietly so that check can word each outcome itself. The returned code is ignored, and
    // the report decides instead.
    ReadCliFile(path, doc, file, kindGiven, true);
    const TLoadReport& r = file.Report;
    FileKind outKind = file.Kind;
    doc.FileName.clear(); // a repaired copy shows no file data of the damaged file (as convert)
    // The repaired copy takes the kind named by OUT's extension. If the extension names none, the
    // copy keeps the input's kind.
    if (!repairTo.isEmpty() && !FileKindOfName(repairTo, outKind)) outKind = file.Kind;

    switch (r.Outcome) {
    case TLoadOutcome::CannotRead:
        CliError(DescribeFailure(path, file));
        return ExitCannotRead;
    case TLoadOutcome::NotKavro:
        CliOut(QStringLiteral("not a Kavro file\n"));
        return ExitNotKavro;
    // Example: file version 113 is shown as "(11.0)", since 113 / 10 = 11.3 rounds to 11.
    case TLoadOutcome::NewerVersion:
        CliOut(QStringLiteral("newer version: file version %1 (%2.0)\n")
                   .arg(r.Version)
                   .arg(int(std::nearbyint(r.Version / 10.0))));
        return ExitNewerVersion;
    case TLoadOutcome::Ok:
        // Bytes after the readable data count as a problem. The result is ExitFailure even when
        // the repaired copy was written.
        if (r.Trailing > 0) {
            // Readable, but what follows would be lost by the next save: a problem to report.
            CliOut(QStringLiteral("fine, but %1 bytes follow the %2 (version %3, %4 sheets)\n")
                       .arg(r.Trailing)
                       .arg(QString::fromLatin1(FileKindName(file.Kind)))
                       .arg(r.Version)
                       .arg(doc.SheetCount()));
            if (!repairTo.isEmpty()) {
                if (!WriteCliFile(doc, repairTo, outKind)) return ExitCannotWrite;
                CliOut(QStringLiteral("repaired: wrote %1 with %2 sheets\n").arg(repairTo).arg(doc.SheetCount()));
            }
            return ExitFailure;
        }
        CliOut(QStringLiteral("fine: %1, version %2, %3 sheets\n")
                   .arg(QString::fromLatin1(FileKindName(file.Kind)))
                   .arg(r.Version)
                   .arg(doc.SheetCount()));
        // The copy is written before the lists are searched, and a failed write returns at once
        // without them.
        if (!repairTo.isEmpty() && !WriteCliFile(doc, repairTo, outKind)) return ExitCannotWrite;
        {
            const int duplicates = reportDuplicates(doc);
            const int references = reportCrossReferences(doc, file.Kind);
            // Both lists are printed before deciding. A duplicate's code comes first, otherwise
            // the cross-reference result is returned.
            return duplicates != ExitOk ? duplicates : references;
        }
    // Damage leaves the switch and is reported below.
    case TLoadOutcome::Damaged:
        break;
    }
    QString line = QStringLiteral("damaged");
    // The wording depends on where reading stopped. Any stage other than sheets, trailer or
    // variables is reported as an unreadable element list.
    if (r.Stage == TDamageStage::Sheets || r.Stage == TDamageStage::Trailer)
        line += QStringLiteral(": %1 of %2 sheets readable").arg(r.SheetsRead).arg(r.SheetsStored);
    else if (r.Stage == TDamageStage::Variables)
        line += QStringLiteral(": the user variables or document options cannot be read");
    else
        line += QStringLiteral(": the element list cannot be read");
    line += QStringLiteral(" (%1").arg(r.Reason);
    if (r.Offset >= 0) line += QStringLiteral(" at byte %1").arg(r.Offset);
    CliOut(line + QStringLiteral(")\n"));
    if (!repairTo.isEmpty()) {
        // What was read before the damage is kept; a document keeps at least one sheet.
        if (doc.SheetCount() == 0) doc.CreateSheet(false);
        if (!WriteCliFile(doc, repairTo, outKind)) return ExitCannotWrite;
        CliOut(QStringLiteral("repaired: wrote %1 with %2 sheets\n").arg(repairTo).arg(doc.SheetCount()));
    }
    // A damaged file always fails, whether or not a repaired copy was written.
    return ExitFailure;
}

const CliCommand command("check", "check FILE [--repair OUT] [--kind document|sheet|form|library]",
                         "loads the file and tells whether it is fine, not a Kavro file, of a "
                         "newer version or damaged (how many sheets are readable), or fine but "
                         "followed by bytes no reader uses; --repair writes what can be "
                         "reconstructed, without such bytes; a readable file also fails when two "
                         "components of one sheet show the same designator, a text links to a "
                         "target that is gone or a child names a parent that is gone (one line "
                         "each)",
                         check);
} // namespace
