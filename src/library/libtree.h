// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The library tree as the library menu shows it: folders and page files below the root, each
// level sorted by its shown text.

#include <QString>
#include <vector>

struct TLibEntry {
    QString Caption; // folder name, or the page's summary name followed by three spaces
    QString Path;    // full path; a folder's ends without "/"
    bool IsFolder = false;
    int Count = -1; // page: stored elements; -1 when unreadable
    std::vector<TLibEntry> Children;
};

struct TLibTree {
    bool RootExists = false;
    std::vector<TLibEntry> Entries; // the root level
};

// Scans the tree below `root` for the language. Folders named in three languages are renamed
// on disk to the language's part first (with "_1", "_2" ... when that name is taken).
TLibTree ScanLibraryTree(const QString& root, int language);

// The first page file of a depth-first walk in shown order; empty when there is none.
QString FirstPageFile(const TLibTree& tree);
// The page file before or after `current` among its siblings (folders skipped); empty at the
// end of the level or when `current` is not in the tree.
QString StepPageFile(const TLibTree& tree, const QString& current, bool forward);
// The page files of the level that holds `current`, in shown order (the root level when it is
// in none).
std::vector<QString> LevelPageFiles(const TLibTree& tree, const QString& current);
// The entry of a path, or none.
const TLibEntry* FindLibEntry(const TLibTree& tree, const QString& path);
// The entries of the level that holds `path` (the root level when none does).
const std::vector<TLibEntry>& LevelOf(const TLibTree& tree, const QString& path);
// Every page file of the tree: first a folder's own page files, then its sub-folders in turn
// (the backup dialog's list). Not sorted by caption: directory order by name.
QStringList ListPageFiles(const QString& root);
