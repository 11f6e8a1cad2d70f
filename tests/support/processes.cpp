// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include <QProcess>
#include <QStandardPaths>

// No variables are added, so the child gets the system environment unchanged.
ProcessResult RunProgram(const QString& program, const QStringList& args, int timeoutMs) {
    return RunProgramWithEnv(program, args, {}, timeoutMs);
}

ProcessResult RunProgramWithEnv(const QString& program, const QStringList& args,
                                const QStringList& environment, int timeoutMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& assignment : environment) {
        // An assignment without "=" has eq of -1, so left() gives the whole string as the name and
        // the value is empty.
        const qsizetype eq = assignment.indexOf(u'=');
        env.insert(assignment.left(eq), eq < 0 ? QString() : assignment.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProcessResult r;
    // A program that does not start within 30 seconds gives the default result: code -1 and empty
    // output.
    if (!p.waitForStarted(30000)) return r;
    p.closeWriteChannel();
    // On timeout the child is killed and waited for, so no process outlives the call; its output
    // is dropped and the code stays -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A crash gives -1, whatever exitCode would report.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

bool HaveTool(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}
