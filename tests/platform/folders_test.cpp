// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Records whether the variable existed and its old bytes before changing it. A null QString
    // unsets the variable. Any other value, the empty string included, sets it. The name pointer
    // is kept, so it must outlive the object, as string literals do.
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // Restores the old bytes, or unsets the variable if it was not set before.
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

TEST(Folders, IncludeTrailingSlash) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {"/", "/"}, {"/home/u", "/home/u/"}, {"/home/u/", "/home/u/"}, {"rel", "rel/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeTrailingSlash(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Folders, DataFolderComesFromTheEnvironmentOrTheUsersDataLocation) {
    QTemporaryDir tmp;
    {
        // The ".." step is resolved: "a/../data" becomes "data" with a trailing slash.
        ScopedEnv data("KAVRO_DATA_DIR", tmp.path() + QStringLiteral("/a/../data"));
        EXPECT_EQ(DataFolder(), tmp.path() + QStringLiteral("/data/"));
    }
    {
        QTemporaryDir cwdDir;
        const QString oldCwd = QDir::currentPath();
        // A relative value resolves against the current directory at call time. The old directory
        // is restored before cwdDir is deleted.
        QDir::setCurrent(cwdDir.path());
        ScopedEnv data("KAVRO_DATA_DIR", QStringLiteral("relative/dir"));
        EXPECT_EQ(DataFolder(), QDir::currentPath() + QStringLiteral("/relative/dir/"));
        QDir::setCurrent(oldCwd);
    }
    {
        ScopedEnv data("KAVRO_DATA_DIR", QString()); // unset: the user's data location
        ScopedEnv xdg("XDG_DATA_HOME", tmp.path() + QStringLiteral("/share"));
        // With the variable unset, the folder is XDG_DATA_HOME plus "Kavro80/".
        EXPECT_EQ(DataFolder(), tmp.path() + QStringLiteral("/share/Kavro80/"));
    }
    {
        // Set but empty: DataFolder treats it like unset. The trailing slash on XDG_DATA_HOME must
        // not double up.
        ScopedEnv data("KAVRO_DATA_DIR", QString::fromLatin1("")); // empty counts as unset
        ScopedEnv xdg("XDG_DATA_HOME", tmp.path() + QStringLiteral("/share/"));
        EXPECT_EQ(DataFolder(), tmp.path() + QStringLiteral("/share/Kavro80/"));
    }
}

TEST(Folders, DocumentsAndProgramFolders) {
    QTemporaryDir home;
    // A fresh HOME and config folder fix the outcome: with no user folder settings there,
    // documents fall back to HOME/Documents/.
    ScopedEnv h("HOME", home.path());
    ScopedEnv config("XDG_CONFIG_HOME", home.path() + QStringLiteral("/.config"));
    EXPECT_EQ(DocumentsFolder(), home.path() + QStringLiteral("/Documents/"));

    const QString program = ProgramFolder();
    EXPECT_TRUE(program.endsWith(u'/'));
    // The program folder is the running test binary's folder, which holds test_platform.
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("test_platform")))
        << program.toStdString();
}

TEST(Folders, EnsureDataFolderCreatesItOrReportsFailure) {
    QTemporaryDir tmp;
    {
        const QString nested = tmp.path() + QStringLiteral("/one/two/Kavro80");
        ScopedEnv data("KAVRO_DATA_DIR", nested);
        // Missing parents are created too. A second call on an existing folder still succeeds.
        EXPECT_TRUE(EnsureDataFolder());
        EXPECT_TRUE(QFileInfo(nested).isDir());
        EXPECT_TRUE(EnsureDataFolder()); // already there
    }
    QFile plain(tmp.path() + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A path that is a regular file, or lies below one, cannot become a folder. Both calls must
    // fail and leave the file in place.
    for (const char* sub : {"/plain", "/plain/below"}) {
        ScopedEnv data("KAVRO_DATA_DIR", tmp.path() + QString::fromLatin1(sub));
        EXPECT_FALSE(EnsureDataFolder()) << sub;
    }
    EXPECT_TRUE(QFileInfo(plain.fileName()).isFile());
}

// An installation keeps its shared files in share/kavro beside bin, wherever it was moved;
// the build tree has the same layout.
TEST(Folders, ShareFolderLiesBesideTheProgramFolder) {
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath() + u'/';
    // usr puts share/kavro beside bin. flat puts it inside the program folder. both has it in both
    // places. bare has only share/other. file has a plain file named share/kavro.
    for (const char* folder : {"usr/bin", "usr/share/kavro", "flat/share/kavro", "both/bin/share/kavro",
                               "both/share/kavro", "bare/bin", "bare/share/other", "file/bin", "file/share"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1String(folder)));
    {
        QFile f(root + QStringLiteral("file/share/kavro"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        QString program;
        QString expected;
    } cases[] = {
        {"installed", root + "usr/bin/", root + "usr/share/kavro/"},
        {"program folder without a trailing slash", root + "usr/bin", root + "usr/share/kavro/"},
        {"beside the program", root + "flat/", root + "flat/share/kavro/"},
        {"the installed layout first", root + "both/bin/", root + "both/share/kavro/"},
        {"no shared files", root + "bare/bin/", QString()},
        {"a file is no folder", root + "file/bin/", QString()},
        {"no program folder", QString(), QString()},
    };
    // An empty result means no usable share folder was found.
    for (const auto& c : cases) EXPECT_EQ(ShareFolder(c.program), c.expected) << c.name;
}

TEST(Folders, SharedFilesComeFromTheBuildTreesShareFolder) {
    // The test programs sit in the build tree, whose share/kavro the build fills.
    EXPECT_FALSE(SharedFile(QStringLiteral("messages.txt")).isEmpty()) << ProgramFolder().toStdString();
    EXPECT_FALSE(SharedFile(QStringLiteral("library/symbols.txt")).isEmpty());
    // The empty name, a missing file, a path that climbs out with "..", and a folder name all
    // yield an empty result, not a path.
    for (const char* bad : {"", "missing.txt", "../kavro/messages.txt", "library"})
        EXPECT_TRUE(SharedFile(QLatin1String(bad)).isEmpty()) << bad;
}
