// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/cli_run.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "platform/stream.h"

#include <QFile>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Produces the twenty-sheet benchmark document and runs external programs as child processes,
// reporting each child's peak resident memory. MakeTwentySheets copies the demo's sheet records
// through an in-memory stream; RunProgram spawns with silenced output and waits with resource
// usage; RunCli hands its arguments to RunProgram.
extern char** environ;

void MakeTwentySheets(const QString& path) {
    TDocument demo;
    QFile f(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8"));
    if (!f.open(QIODevice::ReadOnly)) return;
    ReadDocumentData(demo, f.readAll(), FileKind::Document);
    QByteArray records;
    {
        TStreamWriter w(&records);
        WriteSheetRecord(w, demo.Sheet(0));
        WriteSheetRecord(w, demo.Sheet(1));
    }
    TDocument doc;
    doc.New();
    // Sheet 0 left by New() is dropped before the read sheets are appended.
    doc.RemoveSheet(0);
    TStreamReader r(records);
    for (int i = 0; i < 10; ++i) {
        // Each pass seeks back to the start, so the two buffered records are read ten times,
        // giving twenty sheets.
        r.Seek(0);
        ReadSheetRecord(r, doc, 80);
        ReadSheetRecord(r, doc, 80);
    }
    doc.ShowSheet(0);
    SaveDocumentFile(doc, path, FileKind::Document);
}

double RunProgram(const QString& program, const QStringList& args, int expectedExit) {
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : args) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    // The argv pointers point into the QByteArrays held by bytes, which must stay alive and
    // unresized until the spawn returns.
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    // A failed wait, a death by signal or an unexpected exit code all yield -1.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != expectedExit)
        return -1;
    return double(usage.ru_maxrss) / 1024;
}

double RunCli(const QStringList& args, int expectedExit) {
    return RunProgram(QStringLiteral(KAVRO_CLI_PATH), args, expectedExit);
}
