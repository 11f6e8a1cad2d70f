// SPDX-License-Identifier: GPL-3.0-or-later
// The library backup archive and its restore, judged by unzip and by the bytes on disk; hostile
// archives change nothing.
#include "libfixture.h"

#include "library/libbackup.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using TTree = std::map<QString, QByteArray>;

// Maps each file's path, relative to the folder, to its bytes, so two trees under different roots
// compare equal exactly when they hold the same file names with the same contents.
TTree readTree(const QString& folder) {
    TTree out;
    QDir base(folder);
    // Only files, hidden ones included, become keys, so a folder shows up only through the files
    // inside it.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out[base.relativeFilePath(f)] = FileBytes(f);
    }
    return out;
}

// Creates the parent folders first. A failed open ends only this helper through the fatal
// assertion, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns false when python3 is not on the path, when the script fails, or when it runs past 30
// seconds, so callers can treat false as "cannot build the input" and skip.
bool python(const QString& script) {
    if (QStandardPaths::findExecutable("python3").isEmpty()) return false;
    QProcess p;
    p.start("python3", {"-c", script});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Builds one root with a top-level page, a page and a non-page text file inside a language-named
// folder, and a file two folders deep; out lies beside root, outside it.
class Backup : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root, out;
    void SetUp() override {
        // Both paths end in a slash, so file names are appended directly.
        root = dir.path() + "/BIBO/";
        out = dir.path() + "/out/";
        QDir().mkpath(out);
        WritePage(root + "LIB1.LIB", "Relays", 3);
        WritePage(root + "Motors_UK=_Motors/LIB1.lib", "Motors", 2);
        // This file is not a page, so it must survive the round trip but not be listed as a page.
        writeFile(root + "Motors_UK=_Motors/readme.txt", "not a page");
        // The bytes are no page, yet the name is expected among the listed pages.
        writeFile(root + "deep/er/LIB7.LIB", "x");
    }
};

TEST_F(Backup, RoundTripReproducesTheTreeAndPassesUnzip) {
    const QString zip = out + "backup.zip";
    QString reason;
    ASSERT_TRUE(WriteLibraryBackup(root, zip, &reason)) << reason.toStdString();
    // The unzip integrity check runs only where the tool exists; otherwise the round trip alone is
    // checked.
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        QProcess unzip;
        unzip.start("unzip", {"-t", zip});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    }
    QStringList pages;
    ASSERT_TRUE(ListBackupPages(zip, &pages));
    // Sorted so the comparison does not depend on the order of entries in the archive.
    pages.sort();
    EXPECT_EQ(pages, QStringList({"LIB1.LIB", "Motors_UK=_Motors/LIB1.lib", "deep/er/LIB7.LIB"}));

    const QString target = dir.path() + "/restored";
    // The target folder does not exist yet, so a merging restore has to create it.
    ASSERT_TRUE(RestoreLibraryBackup(zip, target, false, &reason)) << reason.toStdString();
    // The restored tree includes readme.txt, so the archive carries every file of the root, not
    // only the listed pages.
    EXPECT_EQ(readTree(target), readTree(root));
    EXPECT_TRUE(QFileInfo(target + "/deep/er").isDir());
}

TEST_F(Backup, ArchiveInsideTheRootIsNotPutIntoItself) {
    const QString zip = root + "self.zip";
    ASSERT_TRUE(WriteLibraryBackup(root, zip));
    ASSERT_TRUE(WriteLibraryBackup(root, zip)); // the old archive is replaced, not packed
    QStringList pages;
    ASSERT_TRUE(ListBackupPages(zip, &pages));
    const QString target = dir.path() + "/restored";
    ASSERT_TRUE(RestoreLibraryBackup(zip, target, false));
    // The archive itself is the only file of the root that the restore must not bring back.
    TTree expected = readTree(root);
    expected.erase("self.zip");
    EXPECT_EQ(readTree(target), expected);
    // No temporary file is left beside the archive.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(Backup, FailedWriteKeepsTheOldArchiveAndSaysSo) {
    const QString zip = out + "backup.zip";
    writeFile(zip, "old archive");
    QString reason;
    // A missing source folder fails with a reason, and the old archive keeps its bytes.
    EXPECT_FALSE(WriteLibraryBackup(root + "missing/", zip, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(FileBytes(zip), QByteArray("old archive"));
    // The destination folder does not exist; the check below shows no partial or temporary file is
    // left in out.
    EXPECT_FALSE(WriteLibraryBackup(root, out + "no/such/folder/backup.zip", &reason));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"backup.zip"}));
}

TEST_F(Backup, ReplacingRestoreSwapsTheTreeOnlyAfterSuccess) {
    const QString zip = out + "backup.zip";
    ASSERT_TRUE(WriteLibraryBackup(root, zip));
    const TTree original = readTree(root);
    // A file added after the backup, which a replacing restore must remove.
    writeFile(root + "extra.lib", "added after the backup");
    ASSERT_TRUE(RestoreLibraryBackup(zip, root, true));
    EXPECT_EQ(readTree(root), original);
    // Nothing of the swap is left beside the root.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"BIBO", "out"}));

    // A merging restore keeps a file the archive does not contain.
    writeFile(root + "extra.lib", "kept by a merging restore");
    ASSERT_TRUE(RestoreLibraryBackup(zip, root, false));
    EXPECT_EQ(FileBytes(root + "extra.lib"), QByteArray("kept by a merging restore"));
}

// Each case builds an archive with python3 and restores it both merging and replacing. The root
// must stay byte for byte the same and nothing may appear beside it. The first case puts a valid
// entry before the bad one, so the whole archive must be refused, not just the bad entry.
TEST_F(Backup, HostileArchivesChangeNothing) {
    struct Case {
        const char* name;
        const char* entries; // python statements on an open ZipFile z
    } cases[] = {
        {"climbing out", "z.writestr('ok.lib', b'1'); z.writestr('../x', b'evil')"},
        {"nested climb", "z.writestr('a/../../x', b'evil')"},
        {"absolute", "z.writestr('/tmp/kavro_evil_x', b'evil')"},
        {"backslash", "z.writestr('..\\\\x', b'evil')"},
        {"symbolic link", "i = zipfile.ZipInfo('link.lib'); i.create_system = 3; "
                          "i.external_attr = (0o120777 << 16); z.writestr(i, '/etc/passwd')"},
    };
    const TTree before = readTree(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = out + "hostile.zip";
        QFile::remove(zip);
        // The entries text is pasted as the indented body of the with block, so each case must be
        // one line of semicolon-separated statements.
        const QString script =
            QStringLiteral("import zipfile\nwith zipfile.ZipFile('%1', 'w') as z:\n    %2\n")
                .arg(zip, c.entries);
        // GTEST_SKIP ends the whole test, so the remaining cases are skipped too.
        if (!python(script)) GTEST_SKIP() << "python3 cannot build the archive";
        for (bool replace : {false, true}) {
            QString reason;
            EXPECT_FALSE(RestoreLibraryBackup(zip, root, replace, &reason));
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(readTree(root), before);
        }
        // "../x" resolved against the root would land here, one level above it.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x"));
        EXPECT_FALSE(QFileInfo::exists("/tmp/kavro_evil_x"));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"BIBO", "out"}));
    }
}

TEST_F(Backup, UnreadableArchiveIsReported) {
    const QString zip = out + "broken.zip";
    writeFile(zip, "PK\x03\x04 this is no archive");
    QStringList pages;
    EXPECT_FALSE(ListBackupPages(zip, &pages));
    // A replacing restore of an unreadable archive must fail rather than clear the root.
    EXPECT_FALSE(RestoreLibraryBackup(zip, root, true));
    // A missing archive file fails listing just as a damaged one does.
    EXPECT_FALSE(ListBackupPages(out + "missing.zip", &pages));
}

} // namespace
