#include "platform/savefile.h"
#include "support/hostilefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// A file is replaced only by a complete one; a device or a pipe is written as it is and stays
// what it is.
TEST(WriteFileSafely, FilesAreReplacedWholeAndDevicesStayDevices) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteFileSafely(file, "first"));
    ASSERT_TRUE(WriteFileSafely(file, "second"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("missing/a.txt")), "x"));
    EXPECT_FALSE(WriteFileSafely(dir.path(), "a folder is no file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});

    // A pipe with a reader gets the bytes and remains a pipe.
    const QByteArray fifo = dir.filePath(QStringLiteral("pipe")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteFileSafely(QString::fromLocal8Bit(fifo), "through the pipe"));
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A full device reports the failure and stays a device.
    EXPECT_FALSE(WriteFileSafely(QStringLiteral("/dev/full"), "no room"));
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

namespace {
struct stat StatOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// Keeping the identity: a file with a second name stays one file with both names, rewritten in
// place; without it the save is the usual replacement, which leaves the other name on the old
// content.
TEST(WriteFileSafely, KeepingTheIdentityRewritesAHardLinkedFileInPlace) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "identity kept" : "replaced");
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.kav8"));
        const QString b = dir.filePath(QStringLiteral("b.kav8"));
        ASSERT_TRUE(WriteFileSafely(a, "old content"));
        ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
        const ino_t inode = StatOf(a).st_ino;
        TSafeWriteOptions options;
        options.KeepIdentity = keep;
        QString copy;
        options.SafetyCopy = &copy;
        ASSERT_TRUE(WriteFileSafely(a, "new", options));
        EXPECT_EQ(ReadAll(a), "new");
        EXPECT_EQ(ReadAll(b), keep ? "new" : "old content");
        EXPECT_EQ(StatOf(a).st_ino == inode, keep);
        EXPECT_EQ(StatOf(b).st_nlink, keep ? 2u : 1u);
        EXPECT_TRUE(copy.isEmpty());
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        files.sort();
        EXPECT_EQ(files, (QStringList{"a.kav8", "b.kav8"})) << "no safety copy is left";
    }
}

// A file of one name and this user's own is replaced as usual even when the identity is kept.
TEST(WriteFileSafely, KeepingTheIdentityOfAnOrdinaryFileStillReplacesItAtomically) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kav8"));
    ASSERT_TRUE(WriteFileSafely(a, "old"));
    const ino_t inode = StatOf(a).st_ino;
    TSafeWriteOptions options;
    options.KeepIdentity = true;
    ASSERT_TRUE(WriteFileSafely(a, "new", options));
    EXPECT_EQ(ReadAll(a), "new");
    EXPECT_NE(StatOf(a).st_ino, inode);
}

// When the rewrite fails half-way the safety copy holds the old content and is named; a copy
// of an earlier failure is not overwritten.
TEST(WriteFileSafely, AFailedRewriteInPlaceLeavesTheSafetyCopy) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kav8"));
    const QString b = dir.filePath(QStringLiteral("b.kav8"));
    ASSERT_TRUE(WriteFileSafely(a, "old content"));
    ASSERT_TRUE(WriteFileSafely(a + QStringLiteral(".safety"), "an earlier copy"));
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    TSafeWriteOptions options;
    options.KeepIdentity = true;
    QString copy;
    options.SafetyCopy = &copy;
    bool ok;
    {
        TFileSizeLimit limit(4096);
        ok = WriteFileSafely(a, QByteArray(20000, 'x'), options);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(copy, a + QStringLiteral(".safety2"));
    EXPECT_EQ(ReadAll(copy), "old content");
    EXPECT_EQ(ReadAll(a + QStringLiteral(".safety")), "an earlier copy");
    EXPECT_EQ(StatOf(b).st_nlink, 2u) << "still one file with two names";

    // A body that fails leaves the file untouched and makes no copy.
    copy.clear();
    EXPECT_FALSE(WriteFileSafely(a, [](QIODevice&) { return false; }, options));
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral(".safety3")));
}

// A file of another owner keeps its owner (only root can make such a file here).
TEST(WriteFileSafely, KeepingTheIdentityKeepsTheOwner) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kav8"));
    ASSERT_TRUE(WriteFileSafely(a, "old"));
    const bool root = ::geteuid() == 0;
    const uid_t other = root ? 65534 : ::geteuid();
    if (root) ASSERT_EQ(::chown(QFile::encodeName(a).constData(), other, gid_t(-1)), 0);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        TSafeWriteOptions options;
        options.KeepIdentity = keep;
        ASSERT_TRUE(WriteFileSafely(a, keep ? "kept" : "replaced", options));
        EXPECT_EQ(StatOf(a).st_uid, keep ? other : ::geteuid());
    }
    EXPECT_EQ(ReadAll(a), "replaced");
}
