// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli library-build ROOT [SOURCE]: writes the starter library's pages below ROOT from its
// description (the built-in one, or the text file SOURCE), as a new installation gets them.
#include "cli/cli.h"
#include "library/starter.h"

#include <QFile>

namespace {
int libraryBuild(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2) {
        CliError(QStringLiteral("usage: library-build ROOT [SOURCE]"));
        return ExitUsage;
    }
    QString source = StarterSource();
    if (args.size() == 2) {
        QFile f(args[1]);
        if (!f.open(QIODevice::ReadOnly)) {
            CliError(QStringLiteral("cannot read ") + args[1]);
            return ExitCannotRead;
        }
        source = QString::fromUtf8(f.readAll());
    }
    QString reason;
    if (!BuildStarterLibrary(source, args[0], &reason)) {
        CliError(reason);
        return reason.contains(QLatin1String("cannot write")) ? ExitCannotWrite : ExitFailure;
    }
    return ExitOk;
}
const CliCommand command("library-build", "library-build ROOT [SOURCE]",
                         "write the starter library's pages below ROOT", libraryBuild);
} // namespace
