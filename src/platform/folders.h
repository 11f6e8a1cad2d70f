// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folders the program works in. Paths use "/" and every folder path ends with "/".

// "path/" for "path" and for "path/"; an empty path stays empty (it names no folder).
QString IncludeTrailingSlash(const QString& path);

// The folder of the program file.
QString ProgramFolder();
// The program's shared files ("share/kavro/": manual, message table, starter library, icons)
// for a program folder: the folder the installation put beside the program's "bin" folder,
// else "<program>/share/kavro/"; found relative to the program, so a moved installation and
// the build tree work alike. Empty when neither exists.
QString ShareFolder(const QString& programFolder);
// A file below ShareFolder(ProgramFolder()); empty when it is not there.
QString SharedFile(const QString& relative);
// $KAVRO_DATA_DIR when set, else the user's data location followed by "Kavro80/"; when the
// system names no data location, the program folder followed by "Kavro80/".
QString DataFolder();
// The user's documents folder; the program folder when the system names none.
QString DocumentsFolder();

// Creates the data folder (with its parents) when it is missing; false when it does not exist
// afterwards.
bool EnsureDataFolder();
