// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"
#include "support/hostilefs.h"

#include "platform/filebytes.h"
#include "platform/messages.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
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

// A failed write says why, in the system's terms: the caller names the cause to the user.
TEST(WriteFileSafely, FailuresGiveTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("blocker")), "a file"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        const char* name;
        QString path;
        int error;
    } cases[] = {
        {"no such folder", dir.filePath(QStringLiteral("missing/a.txt")), ENOENT},
        {"a file where a folder should be", dir.filePath(QStringLiteral("blocker/a.txt")), ENOTDIR},
        {"the target is a folder", dir.filePath(QStringLiteral("folder")), EISDIR},
        {"a full device", QStringLiteral("/dev/full"), ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int error = -1;
        EXPECT_FALSE(WriteFileSafely(c.path, "x", {}, &error));
        EXPECT_EQ(error, c.error) << std::strerror(error);
    }

    // A full disk, as the file-size limit makes it; the old content stays.
    const QString file = dir.filePath(QStringLiteral("blocker"));
    {
        TFileSizeLimit limit(100);
        int error = 0;
        EXPECT_FALSE(WriteFileSafely(file, QByteArray(1000, 'x'), {}, &error));
        EXPECT_EQ(error, EFBIG);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a file");

    // A folder nobody may write to: denied by its mode, or (for root) by the immutable flag.
    {
        TReadOnlyFolder locked(dir.filePath(QStringLiteral("folder")));
        ASSERT_TRUE(locked.Ok());
        int error = 0;
        EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("folder/a.txt")), "x", {}, &error));
        EXPECT_TRUE(error == EACCES || error == EPERM) << std::strerror(error);
    }

    // A body that refuses without touching the system gives no reason.
    int error = -1;
    EXPECT_FALSE(WriteFileSafely(file, [](QIODevice&) { return false; }, {}, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
}

// A pipe never makes the program wait for a reader, and a reader that leaves ends the write with
// an error instead of the program.
TEST(WriteFileSafely, PipesWithoutAReaderFailAtOnce) {
    QTemporaryDir dir;
    const QByteArray fifo = dir.filePath(QStringLiteral("pipe")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QString path = QString::fromLocal8Bit(fifo);

    auto write = std::async(std::launch::async, [&] {
        int error = 0;
        const bool ok = WriteFileSafely(path, "nobody listens", {}, &error);
        return std::make_pair(ok, error);
    });
    if (write.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the write waits for a reader";
        // Let the waiting write go, so the test ends.
        const int reader = ::open(fifo.constData(), O_RDONLY);
        write.wait();
        ::close(reader);
        return;
    }
    const auto [ok, error] = write.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, ENXIO) << std::strerror(error);

    // The reader goes away before the bytes come: a broken pipe, and the process lives on.
    int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int broken = 0;
    EXPECT_FALSE(WriteFileSafely(
        path,
        [&](QIODevice& d) {
            ::close(reader);
            return d.write("too late") == 8;
        },
        {}, &broken));
    EXPECT_EQ(broken, EPIPE) << std::strerror(broken);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SystemErrorText, CommonReasonsInEveryLanguageOthersInEnglish) {
    struct Case {
        int error;
        const char* text[3];
    } cases[] = {
        {EACCES, {"Zugriff verweigert", "Permission denied", "Permission non accord\u00E9e"}},
        {ENOSPC,
         {"Auf dem Ger\u00E4t ist kein Speicherplatz mehr verf\u00FCgbar", "No space left on device",
          "Aucun espace disponible sur le p\u00E9riph\u00E9rique"}},
        {EROFS,
         {"Dateisystem ist nur lesbar", "Read-only file system",
          "Syst\u00E8me de fichiers accessible en lecture seulement"}},
        {EISDIR, {"Ist ein Verzeichnis", "Is a directory", "Est un dossier"}},
        {EXDEV,
         {"Invalid cross-device link", "Invalid cross-device link", "Invalid cross-device link"}},
    };
    for (const Case& c : cases)
        for (int language = 0; language < 3; ++language)
            EXPECT_EQ(SystemErrorText(c.error, language), QString::fromUtf8(c.text[language]))
                << c.error << " in language " << language;
    EXPECT_EQ(SystemErrorText(EFBIG), QStringLiteral("File too large"));

    const QString message = QStringLiteral("The file can not be written:\r\r\"/x\"");
    EXPECT_EQ(WithSystemCause(message, 0), message);
    SetInterfaceLanguage(LangFrench);
    EXPECT_EQ(WithSystemCause(message, EFBIG), message + QStringLiteral("\r\rFichier trop volumineux"));
    SetInterfaceLanguage(LangGerman);
}

// A reader gets the head alone, then the whole content: a regular file mapped, a file of the
// proc file system (no size, no mapping) read.
TEST(FileBytes, HeadThenContentMappedOrRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    const QByteArray content = QByteArray("\x07KAVRO80") + QByteArray(70000, 'x') + "end";
    ASSERT_TRUE(WriteFileSafely(path, content));
    TFileBytes file;
    ASSERT_TRUE(file.Open(path));
    QByteArray head;
    ASSERT_TRUE(file.Head(11, head));
    EXPECT_EQ(head, content.left(11));
    ASSERT_TRUE(file.Load());
    EXPECT_TRUE(file.Mapped());
    EXPECT_EQ(file.Data(), content);
    ASSERT_TRUE(file.Head(4, head)); // the head stays readable after loading
    EXPECT_EQ(head, content.left(4));

    TFileBytes proc;
    ASSERT_TRUE(proc.Open(QStringLiteral("/proc/self/status")));
    ASSERT_TRUE(proc.Head(5, head));
    EXPECT_EQ(head, "Name:");
    ASSERT_TRUE(proc.Load());
    EXPECT_FALSE(proc.Mapped());
    EXPECT_TRUE(proc.Data().startsWith("Name:"));
    EXPECT_TRUE(proc.Data().contains("\nPid:"));

    TFileBytes empty;
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("empty")), QByteArray()));
    ASSERT_TRUE(empty.Open(dir.filePath(QStringLiteral("empty"))));
    ASSERT_TRUE(empty.Load());
    EXPECT_TRUE(empty.Data().isEmpty());

    TFileBytes missing;
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(missing.Error().isEmpty());
}

// Writing through a link replaces the file it points at; the link stays a link. A loop of links
// is an error, not a new file in the link's place.
TEST(WriteFileSafely, LinksArePassedThrough) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(WriteFileSafely(target, "old"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WriteFileSafely(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new");

    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    ASSERT_TRUE(QFile::link(a, b) && QFile::link(b, a));
    int error = 0;
    EXPECT_FALSE(WriteFileSafely(a, "x", {}, &error));
    EXPECT_EQ(error, ELOOP);
    EXPECT_TRUE(QFileInfo(a).isSymLink());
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
