// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The demo's two sheets ten times over, saved as a document.
void MakeTwentySheets(const QString& path);

// Runs a program with its output thrown away; the peak resident memory in MB of that process,
// -1 when it could not run or its exit code was not the expected one.
double RunProgram(const QString& program, const QStringList& args, int expectedExit = 0);
// The same for kavro-cli.
double RunCli(const QStringList& args, int expectedExit = 0);
