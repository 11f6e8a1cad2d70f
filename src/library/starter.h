// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The starter library: symbols described as text (data/library/symbols.txt, built into the
// program) and turned into library pages by this code, so the pages can be made again at any
// time. A fresh installation gets them in its library root.

#include <QString>
#include <memory>
#include <vector>

class TSheet;

// The built-in description.
QString StarterSource();

// The pages the description names, in memory: file names relative to the library root.
struct TStarterPage {
    QString File;
    std::unique_ptr<TSheet> Page;
};
bool BuildStarterPages(const QString& source, std::vector<TStarterPage>& pages,
                       QString* reason = nullptr);

// Writes the pages the description names below `root` (folders created as needed). False with
// a reason naming the line when the description is faulty or a page cannot be written.
bool BuildStarterLibrary(const QString& source, const QString& root, QString* reason = nullptr);

// When `root` holds no page file: creates it and writes the starter library there. True when
// pages were written.
bool InstallStarterLibrary(const QString& root);
