// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Help and version exit with 0, while an unknown command and an empty command line exit with 2;
// the unknown command is named on a single stderr line.
TEST(Cli, HelpVersionAndBadCommand) {
    const ProcessResult help = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.Out().contains(QLatin1String("Usage: kavro-cli")));

    const ProcessResult version = RunCli({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.Out().startsWith(QLatin1String("kavro-cli 8.")));

    const ProcessResult bad = RunCli({QStringLiteral("frobnicate")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.count('\n'), 1) << bad.err.toStdString();
    EXPECT_TRUE(bad.Err().contains(QLatin1String("frobnicate")));

    EXPECT_EQ(RunCli({}).code, 2);
}

// Every command ends by itself while its standard input stays open, says nothing on stderr when
// it succeeds or only reports what it found, and one line when it fails.
TEST(Cli, NoCommandWaitsForInputAndEveryErrorIsOneLine) {
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo.kav8"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.kav8"));
    // Starts the tool with its own QProcess whose standard input is never closed. A command that
    // waited for input would be killed after 120 s, and r would come back untouched and fail the
    // code check.
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(KAVRO_CLI_PATH), args);
        ProcessResult r;
        if (!p.waitForStarted(30000)) return r;
        if (!p.waitForFinished(120000)) { // the write channel is never closed
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        // A crash gives -1 instead of an exit code, so it can never match an expected code.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    };
    // demo writes a complete document to this path, and the cases below use it.
    ASSERT_EQ(run({QStringLiteral("demo"), demo}).code, 0);
    {
        // damaged holds the first 3000 bytes of the demo, which is a file cut short.
        QFile in(demo), out(damaged);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.readAll().left(3000));
    }
    // Codes as the cases use them: 0 success, 1 a check that found damage, 2 bad usage, 3 a
    // missing input, 6 an unreadable input, 7 an output that cannot be written.
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{"info", demo}, 0},
        {{"dump", demo}, 0},
        {{"check", demo}, 0},
        {{"convert", demo, dir.filePath("copy.blt")}, 0},
        {{"export", demo, "-o", dir.filePath("demo.png"), "--dpi", "20"}, 0},
        {{"check", damaged, "--repair", dir.filePath("fixed.kav8")}, 1},
        {{"dump", damaged}, 6},
        {{"info", dir.filePath("missing.kav8")}, 3},
        {{"convert", demo, dir.filePath("no/folder/x.kav8")}, 7},
        {{"check", "--repair"}, 2},
        {{"export", demo}, 2},
        {{"demo"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.Err().toStdString();
        // Codes 0 and 1 mean the command ran to its end, so stderr must stay empty. Any higher
        // code must give exactly one line that starts with the program's name.
        if (c.code <= 1) {
            EXPECT_TRUE(r.err.isEmpty()) << r.Err().toStdString();
        } else {
            EXPECT_EQ(r.err.count('\n'), 1) << r.Err().toStdString();
            EXPECT_TRUE(r.err.startsWith("kavro-cli: ")) << r.Err().toStdString();
        }
    }
}

// The commands that take one input file tell apart a second file, an unknown option, a missing
// value and a lone "-" (a file name, read as such).
TEST(Cli, InputFileAndOptionMistakesAreNamed) {
    // Each case must exit with 2 and a message naming its mistake. The input files do not exist,
    // so getting 2 rather than 3 shows that arguments are refused before any file is read; the
    // last case counts two "-" as two input files.
    const struct {
        QStringList args;
        const char* why;
    } cases[] = {
        {{"export", "a.kav8", "b.kav8", "-o", "x.png"}, "more than one input file"},
        {{"print", "a.kav8", "b.kav8", "-o", "x.pdf"}, "more than one input file"},
        {{"export", "a.kav8", "--frob", "-o", "x.png"}, "unknown option '--frob'"},
        {{"print", "--frob", "a.kav8", "-o", "x.pdf"}, "unknown option '--frob'"},
        {{"export", "a.kav8", "-o"}, "-o needs a file name"},
        {{"print", "a.kav8", "--paper"}, "--paper needs a paper size"},
        {{"bom", "a.kav8", "--order"}, "--order needs frequency or alphabetical"},
        {{"renumber", "a.kav8", "--prefix"}, "--prefix needs a value"},
        {{"export", "-o", "x.png"}, "no input file"},
        {{"print", "-", "-", "-o", "x.pdf"}, "more than one input file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.Err().contains(QLatin1String(c.why))) << r.Err().toStdString();
    }
}
