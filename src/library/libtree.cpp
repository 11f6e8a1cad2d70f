// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/libtree.h"

#include "library/libtext.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

// Copies of a library kept by the user under such a path are left as they are.
bool renameAllowed(const QString& path) {
    const QString lower = path.toLower();
    return !(lower.contains(QStringLiteral("quedal")) && lower.contains(QStringLiteral("kopie")));
}

// Returns the folder's name as it stands afterwards. The name is unchanged when it lacks either
// marker, already is the language part, lies under an excluded path, or the rename fails. A taken
// target gets the first free suffix, e.g. "Dossier" taken gives "Dossier_1".
QString renameLanguageFolder(const QString& parent, const QString& name, int language) {
    const QString target = FolderLangName(name, language);
    const QString path = parent + u'/' + name;
    if (target.isEmpty() || target == name || !renameAllowed(path)) return name;
    QDir dir(parent);
    QString candidate = target;
    for (int n = 1; QFileInfo::exists(parent + u'/' + candidate); ++n)
        candidate = target + QStringLiteral("_%1").arg(n);
    return dir.rename(name, candidate) ? candidate : name;
}

void sortLevel(std::vector<TLibEntry>& level) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A ".." caption (surrounding spaces ignored) sorts first, the rest by locale collation
    // ignoring case. The stable sort keeps directory order for captions that compare equal.
    std::stable_sort(level.begin(), level.end(), [&](const TLibEntry& a, const TLibEntry& b) {
        const bool aUp = a.Caption.trimmed() == QLatin1String("..");
        const bool bUp = b.Caption.trimmed() == QLatin1String("..");
        if (aUp != bUp) return bUp;
        return collator.compare(a.Caption, b.Caption) < 0;
    });
}

// Each folder is renamed before its path is built and scanned, so Path follows the new name.
// Hidden entries are listed, but names starting with "." are skipped. Each level is sorted after
// all its entries are in.
void scanFolder(const QString& folder, int language, std::vector<TLibEntry>& out, int depth) {
    // A link loop must not make the scan endless.
    if (depth > 64) return;
    QDir dir(folder);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : infos) {
        QString name = info.fileName();
        if (name.startsWith(u'.')) continue;
        if (info.isDir()) {
            name = renameLanguageFolder(folder, name, language);
            TLibEntry e;
            e.IsFolder = true;
            e.Caption = name;
            e.Path = folder + u'/' + name;
            scanFolder(e.Path, language, e.Children, depth + 1);
            out.push_back(std::move(e));
        } else if (info.isFile() && IsPageFileName(name)) {
            TLibEntry e;
            e.Path = info.absoluteFilePath();
            const TPageSummary summary = ReadPageSummary(e.Path, language);
            // The three spaces are part of the caption, so sorting compares them too.
            e.Caption = summary.Name + QStringLiteral("   ");
            e.Count = summary.Count;
            out.push_back(std::move(e));
        }
    }
    sortLevel(out);
}

// Walks depth-first in shown order; a folder without pages is passed over and the walk goes on
// after it.
QString firstPage(const std::vector<TLibEntry>& level) {
    for (const TLibEntry& e : level) {
        if (!e.IsFolder) return e.Path;
        const QString inner = firstPage(e.Children);
        if (!inner.isEmpty()) return inner;
    }
    return QString();
}

// Compares absolute paths exactly, letter case included.
bool samePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Only page entries match; folders are only descended into, so a folder's own path finds no level.
const std::vector<TLibEntry>* levelOf(const std::vector<TLibEntry>& level, const QString& path) {
    for (const TLibEntry& e : level) {
        if (!e.IsFolder && samePath(e.Path, path)) return &level;
        if (e.IsFolder)
            if (const auto* inner = levelOf(e.Children, path)) return inner;
    }
    return nullptr;
}

// Unlike levelOf, folder entries match too.
const TLibEntry* findEntry(const std::vector<TLibEntry>& level, const QString& path) {
    for (const TLibEntry& e : level) {
        if (samePath(e.Path, path)) return &e;
        if (e.IsFolder)
            if (const auto* inner = findEntry(e.Children, path)) return inner;
    }
    return nullptr;
}

// A folder's own files come before its sub-folders. Symbolic-link folders are not followed, and
// the walk stops below depth 64.
void listPages(const QString& folder, QStringList& out, int depth) {
    if (depth > 64) return;
    QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (IsPageFileName(f.fileName())) out << f.absoluteFilePath();
    for (const QFileInfo& d :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (!d.isSymLink()) listPages(d.absoluteFilePath(), out, depth + 1);
}

} // namespace

TLibTree ScanLibraryTree(const QString& root, int language) {
    TLibTree tree;
    QString folder = root;
    // Trailing slashes are cut, but a lone "/" stays.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    tree.RootExists = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (tree.RootExists) scanFolder(folder, language, tree.Entries, 0);
    return tree;
}

QString FirstPageFile(const TLibTree& tree) {
    return firstPage(tree.Entries);
}

QString StepPageFile(const TLibTree& tree, const QString& current, bool forward) {
    const std::vector<TLibEntry>* level = levelOf(tree.Entries, current);
    if (!level) return QString();
    const int n = int(level->size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (!(*level)[size_t(i)].IsFolder && samePath((*level)[size_t(i)].Path, current)) at = i;
    // Example: for level [P1, F, P2] and current P1, forward skips folder F at index 1 and gives
    // P2. Backward from P1 starts at -1 and gives empty.
    for (int i = at + (forward ? 1 : -1); i >= 0 && i < n; i += forward ? 1 : -1)
        if (!(*level)[size_t(i)].IsFolder) return (*level)[size_t(i)].Path;
    return QString();
}

std::vector<QString> LevelPageFiles(const TLibTree& tree, const QString& current) {
    std::vector<QString> out;
    for (const TLibEntry& e : LevelOf(tree, current))
        if (!e.IsFolder) out.push_back(e.Path);
    return out;
}

const TLibEntry* FindLibEntry(const TLibTree& tree, const QString& path) {
    return findEntry(tree.Entries, path);
}

const std::vector<TLibEntry>& LevelOf(const TLibTree& tree, const QString& path) {
    const std::vector<TLibEntry>* level = levelOf(tree.Entries, path);
    // Falls back to the root level when no level holds the path.
    return level ? *level : tree.Entries;
}

QStringList ListPageFiles(const QString& root) {
    QStringList out;
    if (QFileInfo(root).isDir()) listPages(root, out, 0);
    return out;
}
