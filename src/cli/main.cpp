// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "platform/config.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

namespace {
// What one command registers: the usage line and summary shown by --help, and the function that
// runs it.
struct Entry {
    const char* usage;
    const char* summary;
    CliHandler handler;
};
// A function-local static exists before its first use, so the CliCommand globals of other files
// can register into it whatever their initialisation order.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}

void printHelp() {
    QString text = QStringLiteral("Usage: kavro-cli COMMAND [ARGUMENTS]\n"
                                  "       kavro-cli --help | --version\n\n"
                                  "Batch tool for Kavro documents (.kav8, .kav, .blt, .sbk, .lib).\n"
                                  "Commands:\n");
    // std::map keeps the names sorted, so help lists the commands alphabetically.
    for (const auto& [name, e] : registry())
        text += QStringLiteral("  %1\n      %2\n").arg(QLatin1String(e.usage), QLatin1String(e.summary));
    text += QStringLiteral("\nExit codes: 0 success, 1 problem found, 2 usage error, 3 cannot read,\n"
                           "4 not a Kavro file, 5 newer version, 6 damaged, 7 cannot write.\n");
    CliOut(text);
}
} // namespace

// Registering a name a second time replaces the first entry.
CliCommand::CliCommand(const char* name, const char* usage, const char* summary, CliHandler handler) {
    registry()[name] = Entry{usage, summary, handler};
}

void CliError(const QString& message) {
    // simplified() turns newlines and runs of spaces into single spaces, so every error is one
    // line prefixed with the program name.
    std::fprintf(stderr, "kavro-cli: %s\n", message.simplified().toUtf8().constData());
}

// Steps i onto the value only when one follows. Returns false with i unchanged when the option is
// last.
bool TakeOptionValue(const QStringList& args, int& i, QString& into) {
    if (i + 1 >= args.size()) return false;
    into = args.at(++i);
    return true;
}

// Returns an error text, or an empty string when arg was taken as the input. A lone "-" counts as
// a file name, and a second file is refused.
QString TakeInputFile(const QString& arg, QString& input) {
    if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
        return QStringLiteral("unknown option '%1'").arg(arg);
    if (!input.isEmpty()) return QStringLiteral("more than one input file");
    input = arg;
    return {};
}

void CliOut(const QString& text) {
    const QByteArray b = text.toUtf8();
    // Writes the UTF-8 bytes as they are, with no newline added. Callers supply their own.
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

namespace {
// Qt's own warnings (platform plugin, runtime folder) would break the one-line error rule.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    // Other messages are dropped unless KAVRO_CLI_DEBUG is set. Fatal ones are always printed.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("KAVRO_CLI_DEBUG"))
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
}
} // namespace

int main(int argc, char** argv) {
    SetViewerConfiguration(false);
    // A write beyond the file-size limit then fails with its reason ("File too large") instead
    // of ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(quietMessages);
    // Without a display the offscreen platform lets QGuiApplication start. A platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Drops the program name.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        CliError(QStringLiteral("no command given; try kavro-cli --help"));
        return ExitUsage;
    }
    const QString cmd = args.takeFirst();
    // Checked before the registry, so no registered command can take over these words.
    if (cmd == QLatin1String("--help") || cmd == QLatin1String("-h") || cmd == QLatin1String("help")) {
        printHelp();
        return ExitOk;
    }
    if (cmd == QLatin1String("--version")) {
        CliOut(QStringLiteral("kavro-cli %1\n").arg(QLatin1String(KavroVersion())) +
               QLatin1String(KavroLicenceNotice()));
        return ExitOk;
    }
    const auto it = registry().find(cmd.toStdString());
    if (it == registry().end()) {
        CliError(QStringLiteral("unknown command '%1'; try kavro-cli --help").arg(cmd));
        return ExitUsage;
    }
    // The handler receives the arguments after the command name, and its return value is the exit
    // code.
    return it->second.handler(args);
}
